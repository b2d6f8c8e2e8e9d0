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
    overridePath() = QDir(path).absolutePath();
}

QString dataDir()
{
    QString path = overridePath();
    if (path.isEmpty())
        path = qEnvironmentVariable("LUMOTALES_DATA_DIR");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return QDir(path).absolutePath();
}

} // namespace AppPaths
