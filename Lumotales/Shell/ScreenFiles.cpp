#include "ScreenFiles.h"

#include <QFile>

QUrl ScreenFiles::url(const QString &path)
{
    const QString resource = QStringLiteral(":/Lumotales/") + path;
    if (path.isEmpty() || !QFile::exists(resource))
        return {};
    return QUrl(QStringLiteral("qrc") + resource);
}
