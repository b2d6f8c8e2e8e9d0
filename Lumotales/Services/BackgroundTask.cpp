#include "BackgroundTask.h"

#include "platform/BackgroundTasks.h"

#include <QCoreApplication>

#include <memory>

void runInBackgroundTask(const QString &name, std::function<void()> work)
{
    BackgroundTasks *tasks = BackgroundTasks::shared();
    // Ends the task once, whichever comes first: the work's return or the expiration.
    auto holder = std::make_shared<BackgroundTasks::Identifier>(BackgroundTasks::invalid);
    auto endTask = [tasks, holder] {
        if (*holder == BackgroundTasks::invalid)
            return;
        const BackgroundTasks::Identifier task = *holder;
        *holder = BackgroundTasks::invalid;
        tasks->end(task);
    };
    *holder = tasks->begin(name, endTask);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [work = std::move(work), endTask] {
            if (work)
                work();
            endTask();
        },
        Qt::QueuedConnection);
}
