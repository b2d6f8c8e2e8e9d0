#include "WebEngine.h"

#include "Services/Logging.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QThread>

namespace {
bool loaded = false;
} // namespace

bool WebEngine::prepare()
{
    static bool tried = false;
    if (tried)
        return loaded;
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qCWarning(lcUi, "The web engine can only be prepared on the GUI thread");
        return false;
    }
    tried = true;
    // Loading the web view library prepares its engine on the loading thread, which has to
    // be the GUI thread: QML would otherwise load it on its own loader thread.
    QLibrary library(QStringLiteral("Qt6WebView"), 6);
    library.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    loaded = library.load();
    if (!loaded)
        qCWarning(lcUi, "Web page - the web engine could not be loaded: %s", qPrintable(library.errorString()));
    return loaded;
}

bool WebEngine::isLoaded()
{
    return loaded;
}
