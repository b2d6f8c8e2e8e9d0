#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PathMonitor;

// Publishes whether the device has a usable network path. False until the first path
// update reaches the main thread; every update assigns and notifies.
class NetworkMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by view models")
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)

public:
    explicit NetworkMonitor(QObject *parent = nullptr);
    ~NetworkMonitor() override;

    bool isConnected() const { return m_isConnected; }

Q_SIGNALS:
    void isConnectedChanged();

private:
    bool m_isConnected = false;
    std::unique_ptr<PathMonitor> m_monitor;
};
