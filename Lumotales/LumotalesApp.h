#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class BackgroundMusicPlayerVM;
class ContentVM;
class QCommandLineParser;
class QQmlApplicationEngine;
class QTextStream;
class StartupCheck;
class StoryGeneratorVM;
class UserVM;
class WindowGoneWatch;

// The app type: owns the process-wide models and starts the window.
class LumotalesApp : public QObject
{
    Q_OBJECT

public:
    explicit LumotalesApp(QObject *parent = nullptr);
    ~LumotalesApp() override;

    static LumotalesApp *instance();

    struct LaunchOptions
    {
        QString actionCode; // --apply-action-code CODE
    };
    // Applies the command-line options that choose the data folder and returns the rest.
    static LaunchOptions applyOptions(const QStringList &arguments);

    // Runs a command-line mode instead of the window when the arguments ask for one
    // (--help, --version, --apply-action-code CODE), with neither a display nor the web
    // engine; its exit code, or none to start the app. Arguments it can't use are told on
    // the terminal before anything needs a display, with usageErrorExitCode.
    static std::optional<int> runCommandLineAction(int &argc, char **argv);
    static constexpr int usageErrorExitCode = 2;
    // What is wrong with the arguments (argument 0 is the program), in the parser's words, or
    // the first word that is no option (the app takes none); none when the app can use them.
    // The window system's own options (-platform NAME, -reverse, ...) are left to it.
    static std::optional<QString> commandLineError(const QStringList &arguments);

    // Applies an action code from a mail of the embedded backend in the data folder:
    // completes a verification, an e-mail change or a password reset (asking for the new
    // password through `readSecret`). Writes what it did to `out`; returns the exit code.
    using SecretReader = std::function<QString(const QString &prompt)>;
    static int applyActionCode(const QString &code, QTextStream &out, const SecretReader &readSecret);
    // Reads a line from the terminal without echo.
    static QString readSecretFromTerminal(const QString &prompt);
    // Registers the bundled fonts with the font database and sets the app font.
    static void loadFonts();
    // Prepares for the embedded web page, whose engine loads with the first page shown;
    // call before the QGuiApplication is created.
    static void prepareWebView();

    // Looks at the data folder before anything opens it; false when it has a problem,
    // which the window then shows in place of the app.
    bool checkDataFolder();
    StartupCheck *startupCheck() const { return m_startupCheck.get(); }

    // Creates the app-wide models once, in their order (the user model first: creating it
    // configures the cloud services), and makes them QML's singletons.
    void createSharedModels();
    UserVM *userVM();
    ContentVM *contentVM();
    StoryGeneratorVM *storyGeneratorVM();
    BackgroundMusicPlayerVM *backgroundMusicPlayer();

    // Checks the data folder and, when it is fine, creates the shared models; then the
    // window from the root QML. Players are set up after the window's first frame. The event
    // loop ends when the window closes, or when another program destroys it. False when
    // the window fails to load.
    bool start(QQmlApplicationEngine &engine);

    // A start refused for the data folder ends with this status, however the window went.
    static constexpr int refusedStartExitCode = 1;
    // The process's exit status once the event loop has returned `eventLoopExitCode`.
    int exitCode(int eventLoopExitCode) const;

    // Ends the app once its event loop has returned: the writes already handed to the local
    // store are finished first (PendingWork::finish), then the process ends at once with
    // `exitCode`, without tearing down the scene, the web engine and the media back end,
    // which kept it alive for up to seconds after its window had closed. In a sanitizer
    // build it returns `exitCode` instead, so that the teardown is checked.
    static int finish(int exitCode);

private:
    static void addOptions(QCommandLineParser &parser);
    void afterFirstFrame();

    static LumotalesApp *s_instance;

    std::unique_ptr<StartupCheck> m_startupCheck;
    std::unique_ptr<WindowGoneWatch> m_windowGoneWatch;

    std::unique_ptr<UserVM> m_userVM;
    std::unique_ptr<ContentVM> m_contentVM;
    std::unique_ptr<StoryGeneratorVM> m_storyGeneratorVM;
    std::unique_ptr<BackgroundMusicPlayerVM> m_backgroundMusicPlayer;
};
