#include "ServiceConfig.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace cloud {

std::optional<ServiceConfig> ServiceConfig::read(const QString &fileName, QString *error)
{
    auto fail = [&](const QString &message) -> std::optional<ServiceConfig> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 could not be read").arg(fileName));

    // The top-level dict's string entries: <key>NAME</key><string>VALUE</string>.
    QHash<QString, QString> entries;
    QXmlStreamReader xml(&file);
    int depth = 0;
    QString key;
    bool sawPlist = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"plist")
                sawPlist = true;
            if (name == u"dict") {
                ++depth;
            } else if (depth == 1 && name == u"key") {
                key = xml.readElementText();
            } else if (depth == 1 && name == u"string" && !key.isEmpty()) {
                entries.insert(key, xml.readElementText().trimmed());
                key.clear();
            } else if (depth == 1 && name != u"plist") {
                key.clear();
            }
        } else if (xml.isEndElement() && xml.name() == u"dict") {
            --depth;
        }
    }
    if (xml.hasError() || !sawPlist)
        return fail(QStringLiteral("%1 is not a property list: %2").arg(fileName, xml.errorString()));

    ServiceConfig config;
    config.bundleId = entries.value(QStringLiteral("BUNDLE_ID"));
    config.projectId = entries.value(QStringLiteral("PROJECT_ID"));
    config.storageBucket = entries.value(QStringLiteral("STORAGE_BUCKET"));
    config.apiKey = entries.value(QStringLiteral("API_KEY"));
    return config;
}

} // namespace cloud
