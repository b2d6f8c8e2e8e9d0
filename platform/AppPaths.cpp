/*
 * Works out the data folder afresh on each call, so a newly set override applies from the next
 * call on.
 */
#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}
} // namespace

void setDataDir(const QString &path)
{
    // Made absolute now, so a later change of working directory does not move the folder.
    overridePath() = QDir(path).absolutePath();
}

QString dataDirPath()
{
    QString path = overridePath();
    if (path.isEmpty())
        path = qEnvironmentVariable("LUMOTALES_DATA_DIR");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(path).absolutePath();
}

QString dataDir()
{
    const QString path = dataDirPath();
    QDir().mkpath(path);
    return path;
}

} // namespace AppPaths
