#pragma once

#include "platform/MusicTrack.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>


// The app's looping background music. It plays only while the stored setting
// "isBackgroundMusicEnabled" is on, the app is in the foreground and no story narration
// plays; it applies every new value of the setting itself.
class BackgroundMusicPlayerVM : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isBackgroundMusicEnabled READ isBackgroundMusicEnabled WRITE setIsBackgroundMusicEnabled NOTIFY isBackgroundMusicEnabledChanged)
    Q_PROPERTY(bool isAppInForeground READ isAppInForeground NOTIFY isAppInForegroundChanged)
    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY hasPlayerChanged)

public:
    static QString defaultTrackPath();

    // Keeps where the music is and how to open it; the player is set up when first needed
    // (ensurePlayer), so making the model loads no media back end.
    explicit BackgroundMusicPlayerVM(const QString &trackPath = defaultTrackPath(),
                                     MusicTrackOpener opener = openMediaTrack, QObject *parent = nullptr);
    ~BackgroundMusicPlayerVM() override;

    // The app-owned instance (QML's singleton "BackgroundMusicPlayerVM").
    static BackgroundMusicPlayerVM *shared();
    static void setShared(BackgroundMusicPlayerVM *player);

    // The music track; nullptr when it was not loaded (or not yet).
    MusicTrack *player() const { return m_player.get(); }
    bool hasPlayer() const { return m_player != nullptr; }
    // Loads the music once, playing nothing; later calls do nothing. The app calls it after
    // the window's first frame; playing calls it as well.
    void ensurePlayer();
    bool isPlayerSetUp() const { return m_playerSetUp; }

    bool isBackgroundMusicEnabled() const;
    void setIsBackgroundMusicEnabled(bool enabled);
    bool isAppInForeground() const { return m_isAppInForeground; }

    // Plays (resuming where it paused) when the setting is on, the app is in the
    // foreground and no story audio plays; otherwise nothing.
    Q_INVOKABLE void play();
    // Pauses, keeping the position.
    Q_INVOKABLE void pause();
    // Stops and rewinds to the start; the setting is left as it is.
    Q_INVOKABLE void stop();
    // Brings the music in line with the conditions: stop and rewind, or play.
    Q_INVOKABLE void toggleBackgroundMusic();

    void appDidEnterBackground();
    void appWillEnterForeground();
    // Only hidden or suspended counts as the background; losing focus does not.
    void handleApplicationState(Qt::ApplicationState state);

Q_SIGNALS:
    void isBackgroundMusicEnabledChanged();
    void isAppInForegroundChanged();
    void hasPlayerChanged();

private:
    void setupPlayer(const QString &trackPath);
    void dropPlayer(const QString &error);
    bool conditionsHold() const;

    QString m_trackPath;
    MusicTrackOpener m_opener;
    bool m_playerSetUp = false;
    std::unique_ptr<MusicTrack> m_player;
    bool m_isAppInForeground = true;
    bool m_resumeOnForeground = false;
};
