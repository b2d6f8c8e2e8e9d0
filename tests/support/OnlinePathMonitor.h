#pragma once

#include "platform/PathMonitor.h"

#include <QMetaObject>

// A network path that reports itself once started, after the call returns: usable unless a
// test sets `online` to false first.
class OnlinePathMonitor : public PathMonitor
{
public:
    static inline bool online = true;

    void start() override
    {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT pathUpdated(online ? Status::satisfied : Status::unsatisfied); },
            Qt::QueuedConnection);
    }
};
