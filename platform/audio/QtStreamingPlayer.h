#pragma once

#include "StreamingPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>

// Turns a Qt media player's reports into the item reports of a streaming player: the first
// sign of readiness is "ready" (later buffering changes are not), an error or invalid media
// is "failed" (once; nothing is reported after it), the end of the media ends the item.
class MediaReportMapper
{
public:
    enum class Report { none, ready, failed, ended };

    Report mediaStatus(QMediaPlayer::MediaStatus status);
    Report error(QMediaPlayer::Error error);

private:
    bool m_ready = false;
    bool m_failed = false;
};

// The streaming player on Qt Multimedia, playing into the default audio output. Without an
// audio output device it loads nothing and reports that it failed.
class QtStreamingPlayer final : public StreamingPlayer
{
    Q_OBJECT

public:
    explicit QtStreamingPlayer(const QUrl &url, QObject *parent = nullptr);
    ~QtStreamingPlayer() override;

    void play() override;
    void pause() override;
    void seek(double seconds, SeekCompletion completion) override;
    double currentTime() const override;
    double duration() const override;

    static QString noAudioDeviceError();

private:
    void apply(MediaReportMapper::Report report, const QString &error);
    void reportTime();
    void post(std::function<void()> work);

    QAudioOutput m_output; // outlives the player that plays into it
    QMediaPlayer m_player;
    QTimer m_ticker;
    MediaReportMapper m_mapper;
    bool m_hasDevice = false;
};
