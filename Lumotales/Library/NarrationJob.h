#pragma once

#include "Models/Records.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class StoryGeneratorVM;
class UserVM;

// One narration asked for on a reading screen: the countdown the screen shows while it runs
// and the outcome of the request. It belongs to no screen. When the screen goes, the
// countdown still runs out and a stored narration still sets off the confetti; the job
// deletes itself once its outcome has come and its countdown has stopped (or nobody
// watches it any more).
class NarrationJob : public QObject
{
    Q_OBJECT

public:
    static constexpr int countdownStart = 59;
    static constexpr int defaultTickMilliseconds = 1000;
    // How long one second of the countdown takes (tests make it shorter).
    static int tickMilliseconds();
    static void setTickMilliseconds(int milliseconds);

    // `userVM`: the model whose confetti trigger a stored narration raises.
    explicit NarrationJob(UserVM *userVM);
    ~NarrationJob() override;

    int countdown() const { return m_countdown; }
    bool isCountingDown() const { return m_timer.isActive(); }
    bool hasFinished() const { return m_finished; }

    // Starts the countdown at 59 and asks `generator` for the narration of `story`.
    void start(StoryGeneratorVM *generator, const Story &story, const UserAccount &user, const ChildAccount &child);
    // A newer narration takes over the screen: this countdown stops.
    void stopCountdown();
    // The screen no longer watches this job.
    void release();

Q_SIGNALS:
    void countdownChanged(int countdown);
    // `stored`: the narration's address was stored on the story; `audioURL` is then that
    // address. Emitted once, after the request's completion.
    void finished(bool stored, const QString &audioURL);

private:
    void tick();
    void complete(bool success, const std::optional<QString> &audioURL);
    void deleteWhenDone();

    QPointer<UserVM> m_userVM;
    QTimer m_timer;
    int m_countdown = countdownStart;
    bool m_finished = false;
    bool m_released = false;
};
