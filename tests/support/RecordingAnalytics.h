#pragma once

// An analytics client that records what the app reports.

#include "platform/cloud/Analytics.h"

#include <QStringList>

class RecordingAnalytics final : public cloud::Analytics
{
public:
    QStringList events;
    QStringList conversionMeasurements;

    void logEvent(const QString &name, const QVariantMap &) override { events.append(name); }
    void initiateOnDeviceConversionMeasurement(const QString &emailAddress) override
    {
        conversionMeasurements.append(emailAddress);
    }
};
