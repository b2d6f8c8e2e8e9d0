#include "EmbeddedAnalytics.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace cloud::embedded {

EmbeddedAnalytics::EmbeddedAnalytics(const QString &logFile, QObject *parent)
    : Analytics(parent), m_logFile(logFile)
{
}

void EmbeddedAnalytics::logEvent(const QString &name, const QVariantMap &parameters)
{
    append(name, parameters);
}

void EmbeddedAnalytics::initiateOnDeviceConversionMeasurement(const QString &emailAddress)
{
    // Only the fact that a measurement started is kept.
    append(QString::fromLatin1(conversionMeasurementEvent),
           {{QStringLiteral("hasEmailAddress"), !emailAddress.trimmed().isEmpty()}});
}

void EmbeddedAnalytics::append(const QString &name, const QVariantMap &parameters)
{
    QJsonObject line{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("name"), name}};
    if (!parameters.isEmpty())
        line.insert(QStringLiteral("parameters"), QJsonObject::fromVariantMap(parameters));
    QFile file(m_logFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace cloud::embedded
