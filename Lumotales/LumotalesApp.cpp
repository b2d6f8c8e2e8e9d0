#include "LumotalesApp.h"

#include "BackgroundMusicPlayerVM.h"
#include "Components/TextStyle.h"
#include "Services/Logging.h"
#include "platform/AppPaths.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebView/QtWebView>

#include <unistd.h>

LumotalesApp *LumotalesApp::s_instance = nullptr;

LumotalesApp::LumotalesApp(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
}

LumotalesApp::~LumotalesApp()
{
    m_backgroundMusicPlayer.reset();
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
    if (QCoreApplication::instance())
        QGuiApplication::setFont(TextStyle::roundedFont(TextStyle::body, QFont::Normal));
}

void LumotalesApp::initializeWebView()
{
    // The web engine's sandbox cannot run for the root user; it refuses to start instead.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine shares its GL context with the scene graph.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
}

void LumotalesApp::createSharedModels()
{
    if (!m_backgroundMusicPlayer)
        m_backgroundMusicPlayer = std::make_unique<BackgroundMusicPlayerVM>();
}

BackgroundMusicPlayerVM *LumotalesApp::backgroundMusicPlayer()
{
    createSharedModels();
    return m_backgroundMusicPlayer.get();
}

bool LumotalesApp::start(QQmlApplicationEngine &engine)
{
    createSharedModels();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Lumotales/Main.qml")));
    return !engine.rootObjects().isEmpty();
}
