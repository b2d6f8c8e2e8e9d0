/*
 * Derives each store's path from one data folder and builds the four cloud clients on those paths.
 * The path functions only join strings and touch no disk; makeEmbeddedClients creates the folder
 * the stores share, then hands each client its own path.
 */
#include "EmbeddedBackend.h"

#include "EmbeddedAnalytics.h"
#include "EmbeddedAuth.h"
#include "EmbeddedFirestore.h"
#include "EmbeddedStorage.h"

#include <QDir>

namespace cloud::embedded {

namespace {
QString cloudFolder(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("cloud"));
}
} // namespace

QString documentsFile(const QString &dataDir)
{
    return QDir(cloudFolder(dataDir)).filePath(QStringLiteral("documents.sqlite"));
}

QString accountsFile(const QString &dataDir)
{
    return QDir(cloudFolder(dataDir)).filePath(QStringLiteral("accounts.sqlite"));
}

QString storageFolder(const QString &dataDir)
{
    return QDir(cloudFolder(dataDir)).filePath(QStringLiteral("storage"));
}

QString analyticsLogFile(const QString &dataDir)
{
    return QDir(cloudFolder(dataDir)).filePath(QStringLiteral("analytics.log"));
}

// Sits beside cloud/, not in it: "/d" gives "/d/outbox".
QString outboxFolder(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("outbox"));
}

} // namespace cloud::embedded

CloudClients makeEmbeddedClients(const QString &dataDir)
{
    using namespace cloud::embedded;
    // Must come before the clients: SQLite creates a missing database file but not its folder.
    // mkpath also creates dataDir itself, but not the outbox.
    QDir().mkpath(cloudFolder(dataDir));
    CloudClients clients;
    clients.auth = std::make_unique<EmbeddedAuth>(accountsFile(dataDir), outboxFolder(dataDir));
    clients.storage = std::make_unique<EmbeddedStorage>(storageFolder(dataDir));
    clients.firestore = std::make_unique<EmbeddedFirestore>(documentsFile(dataDir));
    clients.analytics = std::make_unique<EmbeddedAnalytics>(analyticsLogFile(dataDir));
    return clients;
}
