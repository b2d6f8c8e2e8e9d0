#pragma once

// An audio session whose interruptions a test posts, from the main thread or another one,
// and whose configuration can be made to fail. install() makes it the shared session.

#include "platform/audio/AudioSession.h"

#include <QThread>

class ScriptedAudioSession : public AudioSession
{
    Q_OBJECT

public:
    using AudioSession::AudioSession;
    ~ScriptedAudioSession() override
    {
        if (AudioSession::shared() == this)
            AudioSession::setShared(nullptr);
    }

    void install() { AudioSession::setShared(this); }

    int configureCount() const { return m_configureCount; }
    // Empty: configuring succeeds.
    void failConfigurationWith(const QString &error) { m_failure = error; }

    bool configureForPlayback(QString *error) override
    {
        ++m_configureCount;
        if (m_failure.isEmpty())
            return true;
        if (error)
            *error = m_failure;
        return false;
    }

    void post(Interruption type, bool shouldResume = false) { Q_EMIT interrupted(type, shouldResume); }
    // Posts it from a thread of its own, as the system may.
    void postFromAnotherThread(Interruption type, bool shouldResume = false)
    {
        QThread *thread = QThread::create([this, type, shouldResume] { post(type, shouldResume); });
        thread->start();
        thread->wait();
        delete thread;
    }

private:
    int m_configureCount = 0;
    QString m_failure;
};
