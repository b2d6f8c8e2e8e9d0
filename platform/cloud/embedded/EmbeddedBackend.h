#pragma once

// The embedded backend: the cloud clients on local files, so the app runs with no cloud.
//
// Layout under the data folder:
//   cloud/documents.sqlite   documents
//   cloud/accounts.sqlite    accounts, the signed-in session, action codes (hashed)
//   cloud/storage/           stored files
//   cloud/analytics.log      analytics events, one JSON line each
//   outbox/                  mails the service sends, one file each

#include "platform/cloud/CloudClients.h"

#include <QString>

namespace cloud::embedded {

QString documentsFile(const QString &dataDir);
QString accountsFile(const QString &dataDir);
QString storageFolder(const QString &dataDir);
QString analyticsLogFile(const QString &dataDir);
QString outboxFolder(const QString &dataDir);

} // namespace cloud::embedded

// The clients of the embedded backend with its data in `dataDir` (created when missing).
CloudClients makeEmbeddedClients(const QString &dataDir);
