/*
 * Creates path monitors, from the installed factory if there is one, otherwise one that translates
 * QNetworkInformation's state into a Status. Its start() queues the first status to the monitor's
 * own thread; with a backend loaded, later ones follow each reachability or captive-portal change.
 */
#include "PathMonitor.h"

#include <QMetaObject>
#include <QMutex>
#include <QNetworkInformation>

namespace {

QMutex factoryMutex;
PathMonitor::Factory &installedFactory()
{
    static PathMonitor::Factory factory;
    return factory;
}

PathMonitor::Status statusOf(QNetworkInformation *info)
{
    // Tested before reachability, because a network behind a portal may still read as Online and
    // would then be reported as satisfied.
    if (info->supports(QNetworkInformation::Feature::CaptivePortal) && info->isBehindCaptivePortal())
        return PathMonitor::Status::requiresConnection;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown: // the backend cannot tell: do not block
        return PathMonitor::Status::satisfied;
    // Site and Local reach only nearby networks, not the internet, so they count as unsatisfied.
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Disconnected:
        return PathMonitor::Status::unsatisfied;
    }
    return PathMonitor::Status::unsatisfied;
}

// Reachability from QNetworkInformation; with no backend available, a satisfied path
// reported once after start().
class NetworkInformationMonitor : public PathMonitor
{
public:
    void start() override
    {
        QNetworkInformation *info = nullptr;
        // Only reachability is demanded of the backend; captive-portal support is optional and
        // checked in statusOf().
        if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            info = QNetworkInformation::instance();
        if (!info) {
            // The monitor is the context object, so the queued call is dropped if the monitor is
            // destroyed first.
            QMetaObject::invokeMethod(this, [this] { Q_EMIT pathUpdated(Status::satisfied); }, Qt::QueuedConnection);
            return;
        }
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this, info] { Q_EMIT pathUpdated(statusOf(info)); });
        connect(info, &QNetworkInformation::isBehindCaptivePortalChanged, this,
                [this, info] { Q_EMIT pathUpdated(statusOf(info)); });
        // The current path, as the first update.
        QMetaObject::invokeMethod(this, [this, info] { Q_EMIT pathUpdated(statusOf(info)); }, Qt::QueuedConnection);
    }
};

} // namespace

void PathMonitor::setFactory(Factory factory)
{
    QMutexLocker lock(&factoryMutex);
    installedFactory() = std::move(factory);
}

std::unique_ptr<PathMonitor> PathMonitor::create()
{
    Factory factory;
    {
        QMutexLocker lock(&factoryMutex);
        // Copied under the lock but called after its release, so a factory that itself calls
        // setFactory() does not deadlock on this non-recursive mutex.
        factory = installedFactory();
    }
    if (factory)
        return factory();
    return std::make_unique<NetworkInformationMonitor>();
}
