#include "PendingWork.h"

#include "Services/FirebaseManager.h"
#include "Services/Logging.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace {

// A step waiting on its timer; it belongs to its context, and goes with it.
class LaterStep : public QObject
{
public:
    LaterStep(int delayMs, QObject *context, std::function<void()> step, bool held)
        : QObject(context)
        , m_step(std::move(step))
        , m_delayMs(delayMs)
    {
        m_timer.setSingleShot(true);
        // A coarse timer may fire up to 5 % early; a step asked for in a second waits a second.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &LaterStep::run);
        if (!held)
            startTimer();
    }

    void startTimer() { m_timer.start(m_delayMs); }
    bool isTimed() const { return m_timer.isActive(); }
    int remainingMs() const { return m_timer.isActive() ? m_timer.remainingTime() : m_delayMs; }

    // Runs the step once, whether its time has come or the app ends first.
    void run();

private:
    QTimer m_timer;
    std::function<void()> m_step;
    int m_delayMs;
};

bool s_held = false;

// The steps not yet run, in the order they were asked for.
QList<QPointer<LaterStep>> &waitingSteps()
{
    static QList<QPointer<LaterStep>> steps;
    return steps;
}

void LaterStep::run()
{
    m_timer.stop();
    waitingSteps().removeAll(this);
    const std::function<void()> step = std::move(m_step);
    deleteLater();
    if (step)
        step();
}

// Runs the steps that wait, the earliest first; whether there were any.
bool runWaitingSteps()
{
    QList<QPointer<LaterStep>> steps = waitingSteps();
    steps.removeAll(nullptr);
    std::stable_sort(steps.begin(), steps.end(), [](const auto &a, const auto &b) { return a->remainingMs() < b->remainingMs(); });
    for (const QPointer<LaterStep> &step : std::as_const(steps)) {
        // A step run before may have ended another one's context.
        if (step)
            step->run();
    }
    waitingSteps().removeAll(nullptr);
    return !steps.isEmpty();
}

// Counts the events delivered while it is installed on the application.
class DeliveryCounter : public QObject
{
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++delivered;
        return false;
    }
};

} // namespace

namespace PendingWork {

void later(int delayMs, QObject *context, std::function<void()> step)
{
    Q_ASSERT(context);
    waitingSteps().append(new LaterStep(delayMs, context, std::move(step), s_held));
}

void holdSteps(bool held)
{
    s_held = held;
    if (held)
        return;
    for (const QPointer<LaterStep> &step : std::as_const(waitingSteps())) {
        if (step && !step->isTimed())
            step->startTimer();
    }
}

int waitingCount()
{
    QList<QPointer<LaterStep>> &steps = waitingSteps();
    steps.removeAll(nullptr);
    return int(steps.size());
}

void finish()
{
    constexpr int limitMs = 10000;
    QElapsedTimer elapsed;
    elapsed.start();
    DeliveryCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (;;) {
        // A pass delivers what was queued before it; what that queues waits for the next.
        counter.delivered = 0;
        QCoreApplication::sendPostedEvents();
        bool busy = counter.delivered > 0;
        busy = FirebaseManager::waitForBackgroundWork() || busy;
        if (QThreadPool *pool = QThreadPool::globalInstance(); pool->activeThreadCount() > 0) {
            pool->waitForDone();
            busy = true;
        }
        // The steps waiting for their time run once everything before them is done, as
        // their timers would have.
        if (!busy)
            busy = runWaitingSteps();
        if (!busy)
            break;
        if (elapsed.elapsed() > limitMs) {
            qCWarning(lcShell, "Quit - work still under way after %d ms is left unfinished", limitMs);
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
}

} // namespace PendingWork
