#include "Logging.h"

Q_LOGGING_CATEGORY(lcData, "lumotales.data", Logging::defaultLevel)
Q_LOGGING_CATEGORY(lcUi, "lumotales.ui", Logging::defaultLevel)
Q_LOGGING_CATEGORY(lcAuth, "lumotales.auth", Logging::defaultLevel)
Q_LOGGING_CATEGORY(lcStoryGen, "lumotales.storygen", Logging::defaultLevel)
Q_LOGGING_CATEGORY(lcShell, "lumotales.shell", Logging::defaultLevel)
Q_LOGGING_CATEGORY(lcLibrary, "lumotales.library", Logging::defaultLevel)
Q_LOGGING_CATEGORY(lcChildren, "lumotales.children", Logging::defaultLevel)
Q_LOGGING_CATEGORY(lcProfile, "lumotales.profile", Logging::defaultLevel)

namespace Logging {

void personal(const QLoggingCategory &category, const QString &line, const QString &withoutPersonalData)
{
    if (category.isDebugEnabled())
        QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, category.categoryName()).debug().noquote() << line;
    else if (category.isInfoEnabled())
        QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, category.categoryName()).info().noquote()
            << withoutPersonalData;
}

} // namespace Logging
