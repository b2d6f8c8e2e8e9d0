#include "ScriptedPathMonitor.h"

#include <QMutex>

namespace {
QMutex mutex;
QList<QPointer<ScriptedPathMonitor>> monitors;
} // namespace

void ScriptedPathMonitor::install()
{
    PathMonitor::setFactory([]() -> std::unique_ptr<PathMonitor> {
        auto monitor = std::make_unique<ScriptedPathMonitor>();
        QMutexLocker lock(&mutex);
        monitors.append(monitor.get());
        return monitor;
    });
}

void ScriptedPathMonitor::uninstall()
{
    PathMonitor::setFactory({});
    QMutexLocker lock(&mutex);
    monitors.clear();
}

QList<QPointer<ScriptedPathMonitor>> ScriptedPathMonitor::created()
{
    QMutexLocker lock(&mutex);
    return monitors;
}

ScriptedPathMonitor *ScriptedPathMonitor::latest()
{
    QMutexLocker lock(&mutex);
    return monitors.isEmpty() ? nullptr : monitors.last().data();
}
