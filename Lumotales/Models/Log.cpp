#include "Log.h"

qint64 logTypeKey(LogType type)
{
    switch (type) {
    case LogType::general:
        return 0;
    case LogType::error:
        return 1;
    case LogType::success:
        return 2;
    }
    return 0;
}

QString logTypeName(LogType type)
{
    switch (type) {
    case LogType::general:
        return QStringLiteral("General");
    case LogType::error:
        return QStringLiteral("Error");
    case LogType::success:
        return QStringLiteral("Success");
    }
    return QStringLiteral("General");
}
