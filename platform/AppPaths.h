#pragma once

#include <QString>

// Where the app keeps its local data (settings, the embedded backend's store, outbox).
namespace AppPaths {

// The data folder: the one set with setDataDir, else $LUMOTALES_DATA_DIR, else the
// platform's app-data location. Created on first use.
QString dataDir();
// The same folder, absolute, without creating it.
QString dataDirPath();
void setDataDir(const QString &path);

} // namespace AppPaths
