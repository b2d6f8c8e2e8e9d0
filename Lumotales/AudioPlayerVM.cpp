#include "AudioPlayerVM.h"

namespace {
bool storyAudioPlaying = false;
} // namespace

bool AudioPlayerVM::isStoryAudioPlaying()
{
    return storyAudioPlaying;
}

void AudioPlayerVM::setIsStoryAudioPlaying(bool playing)
{
    if (storyAudioPlaying == playing)
        return;
    storyAudioPlaying = playing;
    Q_EMIT storyAudioFlag()->isStoryAudioPlayingChanged(playing);
}

StoryAudioFlag *AudioPlayerVM::storyAudioFlag()
{
    static StoryAudioFlag flag;
    return &flag;
}
