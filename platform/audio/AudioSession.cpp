#include "AudioSession.h"

#include <QPointer>

namespace {
QPointer<AudioSession> &installed()
{
    static QPointer<AudioSession> session;
    return session;
}
} // namespace

AudioSession *AudioSession::shared()
{
    if (AudioSession *session = installed())
        return session;
    // Lives to the end of the process, past the application object.
    static AudioSession *const desktop = new AudioSession;
    return desktop;
}

void AudioSession::setShared(AudioSession *session)
{
    installed() = session;
}

bool AudioSession::configureForPlayback(QString *)
{
    return true;
}
