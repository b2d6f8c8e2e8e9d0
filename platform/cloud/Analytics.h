#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace cloud {

// The analytics client: named events, and the conversion measurement started with the
// signed-in user's e-mail address (never kept in the clear).
class Analytics : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void logEvent(const QString &name, const QVariantMap &parameters = {}) = 0;
    virtual void initiateOnDeviceConversionMeasurement(const QString &emailAddress) = 0;
};

} // namespace cloud
