#pragma once

#include <QObject>

// Announces changes of AudioPlayerVM::isStoryAudioPlaying.
class StoryAudioFlag : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void isStoryAudioPlayingChanged(bool playing);
};

// The narrated-story player.
class AudioPlayerVM : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Process-wide: true from the start of story playback until the player screen closes.
    // While it is set, nothing restarts the background music.
    static bool isStoryAudioPlaying();
    static void setIsStoryAudioPlaying(bool playing);
    // Emits when the flag changes value.
    static StoryAudioFlag *storyAudioFlag();
};
