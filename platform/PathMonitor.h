#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Reports the device's network path. start() begins delivery; each update is delivered
// through pathUpdated, from any thread.
class PathMonitor : public QObject
{
    Q_OBJECT

public:
    enum class Status { satisfied, unsatisfied, requiresConnection };
    Q_ENUM(Status)

    using QObject::QObject;
    virtual void start() = 0;

    // Makes the monitors that new NetworkMonitors use (tests install a scripted one).
    using Factory = std::function<std::unique_ptr<PathMonitor>()>;
    static void setFactory(Factory factory);
    static std::unique_ptr<PathMonitor> create();

Q_SIGNALS:
    void pathUpdated(PathMonitor::Status status);
};
