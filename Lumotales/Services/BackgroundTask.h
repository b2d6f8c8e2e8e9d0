#pragma once

#include <QString>

#include <functional>

// Begins a background task named `name`, runs `work` on the main thread from the event loop
// (after this call has returned) and ends the task as soon as `work` returns, or earlier when
// the system's time runs out. `work` starts asynchronous work and returns; the task does not
// wait for that work to finish.
void runInBackgroundTask(const QString &name, std::function<void()> work);
