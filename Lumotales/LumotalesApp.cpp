#include "LumotalesApp.h"

#include "BackgroundMusicPlayerVM.h"
#include "ContentVM.h"
#include "Shell/IntroMusicPlayerVM.h"
#include "Components/TextStyle.h"
#include "Library/CoverNetwork.h"
#include "Services/FirebaseManager.h"
#include "Services/Logging.h"
#include "Shell/PendingWork.h"
#include "Shell/StartupCheck.h"
#include "Shell/WindowGoneWatch.h"
#include "StoryGeneratorVM.h"
#include "UserVM.h"
#include "platform/AppPaths.h"
#include "platform/cloud/embedded/DataFolderCheck.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

LumotalesApp *LumotalesApp::s_instance = nullptr;

LumotalesApp::LumotalesApp(QObject *parent)
    : QObject(parent)
    , m_startupCheck(std::make_unique<StartupCheck>())
{
    s_instance = this;
    StartupCheck::setShared(m_startupCheck.get());
}

LumotalesApp::~LumotalesApp()
{
    if (m_windowGoneWatch && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_windowGoneWatch.get());
    // The models go in the reverse order of their creation.
    BackgroundMusicPlayerVM::setShared(nullptr);
    m_backgroundMusicPlayer.reset();
    StoryGeneratorVM::setShared(nullptr);
    m_storyGeneratorVM.reset();
    ContentVM::setShared(nullptr);
    m_contentVM.reset();
    UserVM::setShared(nullptr);
    m_userVM.reset();
    if (StartupCheck::shared() == m_startupCheck.get())
        StartupCheck::setShared(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

LumotalesApp *LumotalesApp::instance()
{
    return s_instance;
}

void LumotalesApp::addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Bedtime stories for your children."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("data-dir"), QStringLiteral("Keep the app's data in <dir>."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("apply-action-code"),
                      QStringLiteral("Apply the action code of a mail in the outbox of the app's local account "
                                     "service (verify an email address, change it, or reset the password), then "
                                     "exit."),
                      QStringLiteral("code")});
}

LumotalesApp::LaunchOptions LumotalesApp::applyOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(arguments);
    if (parser.isSet(QStringLiteral("data-dir")))
        AppPaths::setDataDir(parser.value(QStringLiteral("data-dir")));
    return LaunchOptions{parser.value(QStringLiteral("apply-action-code"))};
}

namespace {

// The arguments without the options QGuiApplication takes out of them before the app sees
// them (where there is no QGuiApplication, nobody else does).
QStringList withoutWindowSystemOptions(const QStringList &arguments)
{
    // Each with whether a value follows. It takes them with one dash or two.
    static const QHash<QString, bool> windowSystemOptions{
        {QStringLiteral("platform"), true},        {QStringLiteral("platformpluginpath"), true},
        {QStringLiteral("platformtheme"), true},   {QStringLiteral("plugin"), true},
        {QStringLiteral("qwindowgeometry"), true}, {QStringLiteral("qwindowicon"), true},
        {QStringLiteral("qwindowtitle"), true},    {QStringLiteral("session"), true},
        {QStringLiteral("display"), true},         {QStringLiteral("geometry"), true},
        {QStringLiteral("reverse"), false},        {QStringLiteral("qmljsdebugger"), false},
    };
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--") {
            ours += arguments.mid(i);
            break;
        }
        if (i > 0 && argument.startsWith(u'-')) {
            QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
            if (name.startsWith(u"qmljsdebugger="))
                continue;
            const auto option = windowSystemOptions.constFind(name);
            if (option != windowSystemOptions.cend()) {
                if (*option)
                    ++i;
                continue;
            }
        }
        ours.append(argument);
    }
    return ours;
}

} // namespace

std::optional<QString> LumotalesApp::commandLineError(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(withoutWindowSystemOptions(arguments)))
        return parser.errorText();
    // The app takes no words of its own.
    if (const QStringList words = parser.positionalArguments(); !words.isEmpty())
        return QStringLiteral("Unexpected argument '%1'.").arg(words.constFirst());
    return std::nullopt;
}

std::optional<int> LumotalesApp::runCommandLineAction(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QString> error = commandLineError(arguments)) {
        const QString program = QFileInfo(arguments.value(0, QStringLiteral("lumotales"))).fileName();
        std::fprintf(stderr, "%s: %s\nRun '%s --help' to see the options.\n", qPrintable(program),
                     qPrintable(*error), qPrintable(program));
        return usageErrorExitCode;
    }
    static const QList<QByteArray> modes{"-h", "-?", "--help", "--help-all", "-v", "--version", "--apply-action-code"};
    bool wanted = false;
    for (int i = 1; i < argc && !wanted; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        const qsizetype value = argument.indexOf('=');
        wanted = modes.contains(value < 0 ? argument : argument.left(value));
    }
    if (!wanted)
        return std::nullopt;
    // No window: a plain core application, so it runs on a terminal without a display,
    // and nothing loads the web engine.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumotales"));
    QCoreApplication::setOrganizationName(QStringLiteral("Lumotales"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMOTALES_VERSION));
    // --help and --version print and exit here.
    const LaunchOptions options = applyOptions(withoutWindowSystemOptions(core.arguments()));
    QTextStream out(stdout);
    return applyActionCode(options.actionCode, out, readSecretFromTerminal);
}

int LumotalesApp::applyActionCode(const QString &code, QTextStream &out, const SecretReader &readSecret)
{
    using cloud::embedded::EmbeddedAuth;
    const QString dataDir = AppPaths::dataDirPath();
    const QString accountsFile = cloud::embedded::accountsFile(dataDir);
    // Nothing is made or changed before the account store opens: a missing folder or store
    // is said to be so, and a file in place of a folder, or a store or settings file the
    // window would refuse, is named as the window names it.
    if (const std::optional<cloud::embedded::StoreProblem> file = cloud::embedded::findFileInPlaceOfFolder(dataDir)) {
        out << "The code was not applied: " << StartupCheck::consoleLine(*file) << Qt::endl;
        return 1;
    }
    if (!QFileInfo::exists(dataDir)) {
        out << "The code was not applied: the data folder " << dataDir
            << " does not exist. Add --data-dir DIR with the folder the app uses." << Qt::endl;
        return 1;
    }
    std::optional<cloud::embedded::StoreProblem> problem = cloud::embedded::checkStoreFiles(dataDir);
    if (!problem)
        problem = cloud::embedded::checkSettingsFile(dataDir);
    if (!problem && !QFileInfo::exists(accountsFile)) {
        out << "The code was not applied: there are no Lumotales accounts in " << dataDir
            << ". Add --data-dir DIR with the folder the app uses." << Qt::endl;
        return 1;
    }
    std::optional<EmbeddedAuth> auth;
    if (!problem) {
        auth.emplace(accountsFile, cloud::embedded::outboxFolder(dataDir));
        if (!auth->isOpen())
            problem = auth->openProblem().value_or(cloud::embedded::StoreProblem{
                cloud::embedded::StoreProblem::Kind::notAccessible, accountsFile, {}, 0, 0});
    }
    if (problem) {
        out << "The code was not applied: " << StartupCheck::consoleLine(*problem) << Qt::endl;
        return 1;
    }
    cloud::Error error;
    const std::optional<EmbeddedAuth::ActionCodeInfo> info = auth->checkActionCode(code, &error);
    if (!info) {
        out << "The code was not applied: " << error.localizedDescription << Qt::endl;
        return 1;
    }
    switch (info->operation) {
    case EmbeddedAuth::ActionCodeInfo::Operation::verifyEmail:
        if (!auth->applyActionCode(code, &error))
            break;
        out << "Verified the email address " << info->email << "." << Qt::endl;
        return 0;
    case EmbeddedAuth::ActionCodeInfo::Operation::verifyAndChangeEmail:
        if (!auth->applyActionCode(code, &error))
            break;
        out << "Changed the account's email address from " << info->email << " to " << info->newEmail
            << ". Sign in again with the new address." << Qt::endl;
        return 0;
    case EmbeddedAuth::ActionCodeInfo::Operation::passwordReset: {
        out << "Choose a new password for " << info->email << "." << Qt::endl;
        const QString password = readSecret(QStringLiteral("New password: "));
        const QString repeated = readSecret(QStringLiteral("Repeat the new password: "));
        if (password != repeated) {
            out << "The passwords do not match; nothing was changed." << Qt::endl;
            return 1;
        }
        if (!auth->confirmPasswordReset(code, password, &error))
            break;
        out << "Changed the password of " << info->email << ". Sign in with the new password." << Qt::endl;
        return 0;
    }
    }
    out << "The code was not applied: " << error.localizedDescription << Qt::endl;
    return 1;
}

QString LumotalesApp::readSecretFromTerminal(const QString &prompt)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    QString secret = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return secret;
}

void LumotalesApp::loadFonts()
{
    const QDir fonts(QStringLiteral(":/Lumotales/Resources/Fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    if (QCoreApplication::instance())
        QGuiApplication::setFont(TextStyle::roundedFont(TextStyle::body, QFont::Normal));
}

void LumotalesApp::prepareWebView()
{
    // The web engine's sandbox cannot run for the root user; it refuses to start instead.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine shares its GL context with the scene graph, which has to be asked for
    // before the application object exists; the engine itself loads with the first page.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool LumotalesApp::checkDataFolder()
{
    return m_startupCheck->run(AppPaths::dataDir());
}

void LumotalesApp::createSharedModels()
{
    if (m_userVM)
        return;
    m_userVM = std::make_unique<UserVM>();
    UserVM::setShared(m_userVM.get());
    m_contentVM = std::make_unique<ContentVM>();
    ContentVM::setShared(m_contentVM.get());
    // Once nobody is signed in, the last account's stories go with it.
    connect(m_userVM.get(), &UserVM::currentUserChanged, m_contentVM.get(), [this] {
        if (!m_userVM->hasCurrentUser())
            m_contentVM->forgetMyStories();
    });
    m_storyGeneratorVM = std::make_unique<StoryGeneratorVM>();
    StoryGeneratorVM::setShared(m_storyGeneratorVM.get());
    m_backgroundMusicPlayer = std::make_unique<BackgroundMusicPlayerVM>();
    BackgroundMusicPlayerVM::setShared(m_backgroundMusicPlayer.get());
}

UserVM *LumotalesApp::userVM()
{
    createSharedModels();
    return m_userVM.get();
}

ContentVM *LumotalesApp::contentVM()
{
    createSharedModels();
    return m_contentVM.get();
}

StoryGeneratorVM *LumotalesApp::storyGeneratorVM()
{
    createSharedModels();
    return m_storyGeneratorVM.get();
}

BackgroundMusicPlayerVM *LumotalesApp::backgroundMusicPlayer()
{
    createSharedModels();
    return m_backgroundMusicPlayer.get();
}

bool LumotalesApp::start(QQmlApplicationEngine &engine)
{
    // The shared models exist before anything in QML asks for them, and only for a data
    // folder they can use; otherwise the window says what is wrong with it, and nothing
    // opens the folder (the cover network would open the file store).
    if (checkDataFolder()) {
        createSharedModels();
        CoverNetwork::install(&engine);
        // The embedded backend's mails name this program, so their command runs as written.
        if (auto *auth = dynamic_cast<cloud::embedded::EmbeddedAuth *>(FirebaseManager::shared()->auth()))
            auth->setCommandProgram(QCoreApplication::applicationFilePath());
    }
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Lumotales/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        connect(window, &QQuickWindow::frameSwapped, this, &LumotalesApp::afterFirstFrame,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        m_windowGoneWatch = std::make_unique<WindowGoneWatch>(window);
        QCoreApplication::instance()->installNativeEventFilter(m_windowGoneWatch.get());
    }
    return true;
}

int LumotalesApp::exitCode(int eventLoopExitCode) const
{
    return m_startupCheck->hasProblem() ? refusedStartExitCode : eventLoopExitCode;
}

int LumotalesApp::finish(int exitCode)
{
    PendingWork::finish();
#if defined(__SANITIZE_ADDRESS__)
    return exitCode;
#else
    // Every write is on its way to the disk: stored settings are written as they are set,
    // the stores commit as they go, and nothing else keeps data of its own.
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
}

void LumotalesApp::afterFirstFrame()
{
    qCDebug(lcShell, "Start-up - First frame");
    // The music player loads its media back end now, not before the window is up.
    if (m_backgroundMusicPlayer)
        m_backgroundMusicPlayer->ensurePlayer();
    IntroMusicPlayerVM::shared()->allowMedia();
}
