// The app, with a session played through its screens before its window is closed, for
// bench_exit. It starts as the app does; after the first frame it goes through the session and
// then prints "Session - Done" on the console and waits, as the app would, for its window to
// close:
//   stories  three stories made on Create Story (against the story backend that config.ini
//            names), the last one's narration made and played for a few seconds in the player
//            screen, the player and the story closed;
//   webpage  the page of our other apps opened, left to load for a few seconds, and closed.
//
//   bench_session_app --session=stories|webpage --data-dir DIR
//
// The data folder starts signed in on the home screen (bench_seed_home).

#include "LumotalesApp.h"
#include "StoryGeneratorVM.h"
#include "UserVM.h"
#include "Services/NetworkMonitor.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

namespace {

QQuickWindow *s_window = nullptr;

void say(const char *line)
{
    std::fprintf(stderr, "Session - %s\n", line);
    std::fflush(stderr);
}

// Runs the event loop for `ms`.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done`, at most 3 minutes (a narration takes a minute); whether
// it came.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 180000)
            return false;
        pause(20);
    }
    return true;
}

// The visible item named `name` in the window, through items and the objects they own.
QObject *findVisible(QObject *root, const QString &name)
{
    if (root->objectName() == name) {
        auto *item = qobject_cast<QQuickItem *>(root);
        if (!item || item->isVisible())
            return root;
    }
    QObjectList children = root->children();
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (!children.contains(child))
                children.append(child);
        }
    }
    for (QObject *child : std::as_const(children)) {
        if (QObject *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

// The visible items named `name` in the window.
int countVisible(QObject *root, const QString &name)
{
    auto *item = qobject_cast<QQuickItem *>(root);
    if (item && !item->isVisible())
        return 0;
    int count = root->objectName() == name ? 1 : 0;
    QObjectList children = root->children();
    if (item) {
        for (QQuickItem *child : item->childItems()) {
            if (!children.contains(child))
                children.append(child);
        }
    }
    for (QObject *child : std::as_const(children))
        count += countVisible(child, name);
    return count;
}

QObject *waitForVisible(const QString &name, QObject *within = nullptr)
{
    QObject *found = nullptr;
    waitFor([&] { return (found = findVisible(within ? within : s_window->contentItem(), name)) != nullptr; });
    return found;
}

// Presses the control as a tap would.
bool press(const QString &name, QObject *within = nullptr)
{
    QObject *control = waitForVisible(name, within);
    if (!control)
        std::fprintf(stderr, "Session - %s not found\n", qPrintable(name));
    return control && QMetaObject::invokeMethod(control, "clicked");
}

bool makeStory(int round)
{
    UserVM *user = UserVM::shared();
    StoryGeneratorVM *generator = StoryGeneratorVM::shared();
    user->setNavPath({});
    user->setSelectedTab(TabBarTab::createStory);
    if (!waitFor([] { return countVisible(s_window->contentItem(), QStringLiteral("storyDetailView")) == 0; }))
        return false;
    QObject *prompt = waitForVisible(QStringLiteral("promptField"));
    if (!prompt || !waitFor([&] { return generator->networkMonitor()->isConnected(); }))
        return false;
    QQmlProperty::write(prompt, QStringLiteral("text"), QStringLiteral("loves the moon, night %1.").arg(round));
    if (!press(QStringLiteral("generateButton")))
        return false;
    return waitFor([&] {
        return user->selectedTab() == TabBarTab::myStories && user->navigation()->navPathCount() == 1
            && !generator->isLoading();
    });
}

// The player screen, once the story's Loader has made it.
QObject *playerScreen()
{
    QObject *cover = findVisible(s_window->contentItem(), QStringLiteral("audioPlayerCover"));
    return cover ? cover->property("item").value<QObject *>() : nullptr;
}

bool playNarration()
{
    // The new story's page alone, once the earlier ones have gone.
    if (!waitFor([] { return countVisible(s_window->contentItem(), QStringLiteral("storyDetailView")) == 1; }))
        return false;
    QObject *page = findVisible(s_window->contentItem(), QStringLiteral("storyDetailView"));
    if (!press(QStringLiteral("generateAudioButton"), page) || !press(QStringLiteral("readAloudButton"), page))
        return false;
    if (!waitFor([] { return playerScreen() != nullptr; }))
        return false;
    // Played for a while; without an audio device the player says so and closes.
    pause(3000);
    if (QObject *screen = playerScreen()) {
        QObject *close = findVisible(screen, QStringLiteral("closeButton"));
        if (!close || !QMetaObject::invokeMethod(close, "clicked"))
            return false;
    }
    if (!waitFor([] { return playerScreen() == nullptr; }))
        return false;
    UserVM::shared()->setNavPath({});
    return true;
}

bool openWebPage()
{
    UserVM *user = UserVM::shared();
    user->setShowRecommendedApps(true);
    if (!waitForVisible(QStringLiteral("recommendedAppsView")))
        return false;
    pause(4000);
    user->setShowRecommendedApps(false);
    return waitFor([] { return !findVisible(s_window->contentItem(), QStringLiteral("recommendedAppsView")); });
}

bool playSession(const QString &session)
{
    if (session == u"stories") {
        for (int round = 1; round <= 3; ++round) {
            if (!makeStory(round))
                return false;
        }
        return playNarration();
    }
    if (session == u"webpage")
        return openWebPage();
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QString session;
    QList<char *> appArguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--session="))
            session = QString::fromLocal8Bit(argument.mid(10));
        else
            appArguments.append(argv[i]);
    }
    int appArgc = int(appArguments.size());
    appArguments.append(nullptr);

    LumotalesApp::prepareWebView();
    QGuiApplication app(appArgc, appArguments.data());
    QGuiApplication::setApplicationName(QStringLiteral("Lumotales"));
    QGuiApplication::setOrganizationName(QStringLiteral("Lumotales"));
    LumotalesApp::applyOptions(app.arguments());
    LumotalesApp::loadFonts();

    LumotalesApp lumotales;
    QQmlApplicationEngine engine;
    if (!lumotales.start(engine))
        return 1;
    s_window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(
        s_window, &QQuickWindow::frameSwapped, &app,
        [session] {
            if (!playSession(session)) {
                say("Failed");
                QCoreApplication::exit(3);
                return;
            }
            say("Done");
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return LumotalesApp::finish(app.exec());
}
