#include "Logging.h"

Q_LOGGING_CATEGORY(lcData, "lumotales.data", QtDebugMsg)
Q_LOGGING_CATEGORY(lcUi, "lumotales.ui", QtDebugMsg)
Q_LOGGING_CATEGORY(lcAuth, "lumotales.auth", QtDebugMsg)
Q_LOGGING_CATEGORY(lcStoryGen, "lumotales.storygen", QtDebugMsg)
Q_LOGGING_CATEGORY(lcShell, "lumotales.shell", QtDebugMsg)
Q_LOGGING_CATEGORY(lcLibrary, "lumotales.library", QtDebugMsg)
Q_LOGGING_CATEGORY(lcChildren, "lumotales.children", QtDebugMsg)
Q_LOGGING_CATEGORY(lcProfile, "lumotales.profile", QtDebugMsg)
