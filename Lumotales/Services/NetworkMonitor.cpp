#include "NetworkMonitor.h"

#include "platform/PathMonitor.h"

NetworkMonitor::NetworkMonitor(QObject *parent)
    : QObject(parent), m_monitor(PathMonitor::create())
{
    // One queued call per update; a monitor destroyed before its turn gets nothing (the
    // queued call dies with its receiver).
    connect(m_monitor.get(), &PathMonitor::pathUpdated, this,
            [this](PathMonitor::Status status) {
                m_isConnected = status == PathMonitor::Status::satisfied;
                Q_EMIT isConnectedChanged();
            },
            Qt::QueuedConnection);
    m_monitor->start();
}

NetworkMonitor::~NetworkMonitor() = default;
