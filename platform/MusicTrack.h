#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// A looping music file: what the music players need of an audio player.
class MusicTrack : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 position() const = 0;
    virtual bool isPlaying() const = 0;

Q_SIGNALS:
    // The track cannot be played (unreadable file, no audio device); reported once.
    void failed(const QString &error);
};

// Opens `source` as a track repeating `loops` times (-1: for ever) at `volume`; on failure
// returns nullptr and sets `error`.
using MusicTrackOpener =
    std::function<std::unique_ptr<MusicTrack>(const QUrl &source, int loops, float volume, QString *error)>;

// The Qt Multimedia player on the default audio output.
std::unique_ptr<MusicTrack> openMediaTrack(const QUrl &source, int loops, float volume, QString *error);
