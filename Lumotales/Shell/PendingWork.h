#pragma once

#include <QObject>

#include <functional>

// What is under way when the app ends.
namespace PendingWork {

// Runs `step` on the event loop `delayMs` from now, or when the app ends (finish()) if that
// comes first, so that a step already asked for is never lost to the exit. Nothing runs once
// `context` is gone. Main thread only.
void later(int delayMs, QObject *context, std::function<void()> step);

// How many steps wait for their time.
int waitingCount();

// While held, steps wait for finish() however long it takes to come: their timers start
// when the hold ends. For tests that show the exit runs a step, on a machine of any speed.
void holdSteps(bool held);

// Runs the work already under way to its end, as far as it needs no network: the steps
// waiting to run later, what waits in the event queue (the local store's operations, each
// for its turn, and those they start in turn) and the worker threads whose results go there
// (the document store's commits, password hashes, story covers made ready to be stored, the
// write-ahead log's checkpoint). Work that queues itself again and again is left after ten
// seconds.
void finish();

} // namespace PendingWork
