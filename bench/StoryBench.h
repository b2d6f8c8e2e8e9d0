#pragma once

// What the story generation benchmarks share: a model waiting for its network check, one
// whole story request for a new account, and a quiet offscreen run.

#include "ServerThread.h"
#include "Services/NetworkMonitor.h"
#include "StoryGeneratorVM.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>

#include <benchmark/benchmark.h>

inline const QString storyPrompt = QStringLiteral("Create a story about a fox who loves the moon.");

// Waits, at most 5 s, until the model is online (its path monitor has answered).
inline void waitUntilOnline(const StoryGeneratorVM &vm)
{
    QEventLoop wait;
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    QObject::connect(vm.networkMonitor(), &NetworkMonitor::isConnectedChanged, &wait, &QEventLoop::quit);
    if (!vm.networkMonitor()->isConnected())
        wait.exec();
}

// One whole story request for the new account U<round>; true when it stored a story.
inline bool requestStory(StoryGeneratorVM &vm, int round)
{
    UserAccount user;
    user.id = QStringLiteral("U%1").arg(round);
    user.email = QStringLiteral("bench@example.org");
    ChildAccount child;
    child.id = QStringLiteral("C1");
    vm.setStoryPrompt(QStringLiteral("loves the moon."));
    QEventLoop loop;
    bool ok = false;
    vm.generateStory(storyPrompt, StoryLanguage::english, user, child, 0, QString(), 0,
                     [&](bool success, const std::optional<Story> &) {
                         ok = success;
                         loop.quit();
                     });
    loop.exec();
    return ok;
}

// Runs the benchmarks offscreen (unless another platform is set), without the console lines
// of each request, which would drown the results.
inline int runStoryBenchmarks(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "lumotales.*=false");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
