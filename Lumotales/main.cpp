#include "LumotalesApp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

int main(int argc, char *argv[])
{
    if (const std::optional<int> exitCode = LumotalesApp::runCommandLineAction(argc, argv))
        return *exitCode;

    LumotalesApp::prepareWebView();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Lumotales"));
    QGuiApplication::setOrganizationName(QStringLiteral("Lumotales"));
    QGuiApplication::setApplicationVersion(QStringLiteral(LUMOTALES_VERSION));

    LumotalesApp::applyOptions(app.arguments());
    LumotalesApp::loadFonts();

    LumotalesApp lumotales;
    QQmlApplicationEngine engine;
    if (!lumotales.start(engine))
        return 1;
    return LumotalesApp::finish(lumotales.exitCode(app.exec()));
}
