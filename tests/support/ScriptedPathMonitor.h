#pragma once

// A path monitor whose updates a test delivers. install() makes every NetworkMonitor
// created afterwards use one; the test finds them through created() or latest().

#include "platform/PathMonitor.h"

#include <QList>
#include <QPointer>

class ScriptedPathMonitor : public PathMonitor
{
    Q_OBJECT

public:
    using PathMonitor::PathMonitor;

    void start() override { m_started = true; }
    bool isStarted() const { return m_started; }

    // Delivers one update, on the calling thread (any thread, as the real monitor does).
    void deliver(Status status) { Q_EMIT pathUpdated(status); }

    static void install();
    static void uninstall();
    static QList<QPointer<ScriptedPathMonitor>> created();
    static ScriptedPathMonitor *latest();

private:
    bool m_started = false;
};
