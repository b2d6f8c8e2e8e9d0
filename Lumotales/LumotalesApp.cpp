#include "LumotalesApp.h"

#include "platform/AppPaths.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

LumotalesApp *LumotalesApp::s_instance = nullptr;

LumotalesApp::LumotalesApp(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
}

LumotalesApp::~LumotalesApp()
{
    if (s_instance == this)
        s_instance = nullptr;
}

LumotalesApp *LumotalesApp::instance()
{
    return s_instance;
}

void LumotalesApp::applyOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Bedtime stories for your children."));
    parser.addHelpOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Keep the app's data in <dir>."),
                               QStringLiteral("dir"));
    parser.addOption(dataDir);
    parser.process(arguments);
    if (parser.isSet(dataDir))
        AppPaths::setDataDir(parser.value(dataDir));
}

void LumotalesApp::loadFonts()
{
    const QDir fonts(QStringLiteral(":/Lumotales/Resources/Fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

bool LumotalesApp::start(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Lumotales/Main.qml")));
    return !engine.rootObjects().isEmpty();
}
