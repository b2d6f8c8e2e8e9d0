#pragma once

// Analytics of the embedded backend: one JSON line per event appended to a local log.
// The conversion measurement is recorded as an event without the e-mail address: nothing
// that identifies the user is written.

#include "platform/cloud/Analytics.h"

namespace cloud::embedded {

class EmbeddedAnalytics : public Analytics
{
    Q_OBJECT

public:
    explicit EmbeddedAnalytics(const QString &logFile, QObject *parent = nullptr);

    QString logFile() const { return m_logFile; }

    void logEvent(const QString &name, const QVariantMap &parameters = {}) override;
    void initiateOnDeviceConversionMeasurement(const QString &emailAddress) override;

    static constexpr const char *conversionMeasurementEvent = "on_device_conversion_measurement";

private:
    void append(const QString &name, const QVariantMap &parameters);

    QString m_logFile;
};

} // namespace cloud::embedded
