/*
 * Keeps one process-wide pointer to the background-task layer and falls back to a static desktop
 * layer, which lists running tasks until end() removes them by identifier.
 */
#include "BackgroundTasks.h"

#include <QList>
#include <QStringList>

namespace {
BackgroundTasks *&installed()
{
    static BackgroundTasks *tasks = nullptr;
    return tasks;
}
} // namespace

BackgroundTasks::~BackgroundTasks() = default;

BackgroundTasks *BackgroundTasks::shared()
{
    static DesktopBackgroundTasks desktop;
    BackgroundTasks *tasks = installed();
    return tasks ? tasks : &desktop;
}

void BackgroundTasks::setShared(BackgroundTasks *tasks)
{
    installed() = tasks;
}

BackgroundTasks::Identifier DesktopBackgroundTasks::begin(const QString &name, std::function<void()>)
{
    // Counting starts at 1, so the first identifiers differ from invalid (0), and two tasks of the
    // same name stay distinct.
    const Identifier task = m_next++;
    m_running.append({task, name});
    return task;
}

void DesktopBackgroundTasks::end(Identifier task)
{
    // An unknown or already ended identifier matches no entry and changes nothing.
    m_running.removeIf([task](const auto &entry) { return entry.first == task; });
}

QStringList DesktopBackgroundTasks::running() const
{
    QStringList names;
    for (const auto &entry : m_running)
        names.append(entry.second);
    return names;
}
