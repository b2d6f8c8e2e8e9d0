#pragma once

#include <QObject>
#include <QString>

// The app's audio session: how its sound mixes with the rest of the system, and the
// interruptions the system announces (a call, an alarm). The desktop has none of that:
// the default session configures nothing and never interrupts.
class AudioSession : public QObject
{
    Q_OBJECT

public:
    enum class Interruption { began, ended };
    Q_ENUM(Interruption)

    using QObject::QObject;

    // The session the app uses (tests install a scripted one; nullptr restores the default).
    static AudioSession *shared();
    static void setShared(AudioSession *session);

    // Sets the playback category (default mode, no options) and activates the session,
    // letting others resume when it deactivates. False, with `error` set, when a step fails.
    virtual bool configureForPlayback(QString *error);

Q_SIGNALS:
    // Posted by the system on any thread; `shouldResume` is meaningful only when it ended.
    void interrupted(AudioSession::Interruption type, bool shouldResume);
};
