/*
 * Plays a music file with Qt Multimedia behind the MusicTrack interface. Opening returns null only
 * when there is no audio output; errors the player signals afterwards go out through failed().
 */
#include "MusicTrack.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

namespace {
class MediaTrack final : public MusicTrack
{
public:
    MediaTrack(const QUrl &source, int loops, float volume)
    {
        m_output.setVolume(volume);
        m_player.setAudioOutput(&m_output);
        // Any negative count means endless: -1 becomes QMediaPlayer::Infinite, while 3 is passed
        // on as 3.
        m_player.setLoops(loops < 0 ? QMediaPlayer::Infinite : loops);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error error, const QString &text) {
                             // The player can signal several errors for one source; the flag lets
                             // only the first through, which keeps failed() to one report per
                             // track.
                             if (error == QMediaPlayer::NoError || m_failed)
                                 return;
                             m_failed = true;
                             Q_EMIT failed(text);
                         });
        // Set last, so the error handler, output and loop count are in place before loading
        // begins.
        m_player.setSource(source);
    }

    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(qint64 ms) override { m_player.setPosition(ms); }
    qint64 position() const override { return m_player.position(); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

private:
    QAudioOutput m_output; // outlives the player that plays into it
    QMediaPlayer m_player;
    bool m_failed = false;
};
} // namespace

std::unique_ptr<MusicTrack> openMediaTrack(const QUrl &source, int loops, float volume, QString *error)
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        if (error)
            *error = QStringLiteral("No audio output device is available.");
        return nullptr;
    }
    return std::make_unique<MediaTrack>(source, loops, volume);
}
