#pragma once

#include <QString>

#include <optional>

namespace cloud {

// The service configuration file (a property list): which cloud project the app talks to.
// A file that names no project selects the embedded backend.
struct ServiceConfig
{
    QString bundleId;
    QString projectId;
    QString storageBucket;
    QString apiKey;

    bool namesCloudProject() const { return !projectId.isEmpty(); }

    // std::nullopt with `error` set when the file is missing or not a property list.
    static std::optional<ServiceConfig> read(const QString &fileName, QString *error = nullptr);
};

} // namespace cloud
