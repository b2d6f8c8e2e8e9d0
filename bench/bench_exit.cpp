// Shutting down: the time from closing the app's window (as a window manager does, with
// WM_DELETE_WINDOW) to the end of its process, on a fresh data folder (the onboarding with
// its intro tune), on a signed-in home screen, after a long session (three stories made
// against the story backend double, a narration made and played) and after a web page was
// opened and closed; each closed a while after its first frame (or its session) so that what
// loads after it (the media back end, the network check) is up. The sessions are played by
// bench_session_app, the app with a script of its own.
//
//   xvfb-run -a build/bench/bench_exit [--baseline=PATH] [--settle-ms=N] [Google Benchmark options]
//
// It needs an X server (DISPLAY). --baseline measures another build of the app the same way.

#include "AppProcess.h"
#include "X11Windows.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include <cstdio>
#include <optional>

namespace {

QString appPath;
QString baselinePath;
QString seedHomePath;
QString sessionAppPath;
QString storyBackendPath;
int settleMs = 2000;
// One connection for the whole run: the X server resets when its last client leaves.
xcb_connection_t *connection = nullptr;

enum class Start { freshApp, signedInHome, longSession, afterWebPage };

// The story backend double, listening on a free port; its address, or empty.
QString startStoryBackend(QProcess &backend)
{
    backend.start(storyBackendPath, {QStringLiteral("--port"), QStringLiteral("0")});
    QByteArray out;
    QElapsedTimer waiting;
    waiting.start();
    while (!out.contains('\n') && backend.state() != QProcess::NotRunning && waiting.elapsed() < 30000) {
        backend.waitForReadyRead(20);
        out += backend.readAllStandardOutput();
    }
    const qsizetype at = out.indexOf("http://");
    return at < 0 ? QString() : QString::fromUtf8(out.mid(at, out.indexOf('\n', at) - at)).trimmed();
}

void exitAfterClose(benchmark::State &state, const QString &program, Start start)
{
    if (program.isEmpty() || !QFile::exists(program)) {
        state.SkipWithError("program not found");
        return;
    }
    if (!connection) {
        state.SkipWithError("no X server: run under xvfb-run");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        QTemporaryDir data;
        QProcessEnvironment env = appEnvironment(data, QStringLiteral("lumotales.shell.debug=true"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const QString dataDir = data.filePath(QStringLiteral("lumo"));
        if (start != Start::freshApp && !seedSignedInHome(seedHomePath, env, dataDir)) {
            state.SkipWithError("the data folder could not be prepared");
            break;
        }
        QProcess backend;
        const auto stopBackend = qScopeGuard([&backend] {
            backend.kill();
            backend.waitForFinished();
        });
        QStringList arguments{QStringLiteral("--data-dir"), dataDir};
        QByteArray ready = "First frame";
        if (start == Start::longSession || start == Start::afterWebPage) {
            const bool stories = start == Start::longSession;
            if (stories) {
                const QString address = startStoryBackend(backend);
                QFile config(QDir(dataDir).filePath(QStringLiteral("config.ini")));
                if (address.isEmpty() || !config.open(QIODevice::WriteOnly)
                    || config.write("storyBackendBaseUrl=" + address.toUtf8() + '\n') < 0) {
                    state.SkipWithError("the story backend double did not start");
                    break;
                }
            }
            arguments.prepend(stories ? QStringLiteral("--session=stories") : QStringLiteral("--session=webpage"));
            ready = "Session - Done";
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.start(program, arguments);
        QElapsedTimer waiting;
        waiting.start();
        QByteArray err;
        while (!err.contains(ready) && !err.contains("Session - Failed") && process.state() != QProcess::NotRunning
               && waiting.elapsed() < 300000) {
            process.waitForReadyRead(5);
            err += process.readAllStandardError();
        }
        if (!err.contains(ready)) {
            std::fputs(err.right(3000).constData(), stderr);
            process.kill();
            process.waitForFinished();
            state.SkipWithError("the app did not get ready");
            break;
        }
        std::optional<xcb_window_t> window;
        waiting.restart();
        while (!window && process.state() != QProcess::NotRunning && waiting.elapsed() < 30000) {
            window = x11windows::windowOf(connection, process.processId());
            if (!window)
                QThread::msleep(5);
        }
        if (!window) {
            process.kill();
            process.waitForFinished();
            state.SkipWithError("no window");
            break;
        }
        // Settled on the first screen; its output is drained so that it never blocks.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < settleMs && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(20);
            process.readAllStandardError();
        }

        QElapsedTimer closing;
        closing.start();
        x11windows::requestClose(connection, *window);
        while (process.state() != QProcess::NotRunning && closing.elapsed() < 20000) {
            process.waitForFinished(1);
            process.readAllStandardError();
        }
        const double ms = double(closing.nsecsElapsed()) / 1e6;
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            state.SkipWithError("still running 20 s after its window closed");
            break;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError("the app did not end normally");
            break;
        }
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    appPath = builtProgram(QStringLiteral("../Lumotales/lumotales"));
    seedHomePath = builtProgram(QStringLiteral("bench_seed_home"));
    sessionAppPath = builtProgram(QStringLiteral("bench_session_app"));
    storyBackendPath = builtProgram(QStringLiteral("../tests/support/story-backend-double"));
    std::vector<char *> rest;
    const QHash<QByteArray, QByteArray> options = takeOptions(argc, argv, {"baseline", "settle-ms"}, rest);
    baselinePath = QString::fromLocal8Bit(options.value("baseline"));
    if (options.contains("settle-ms"))
        settleMs = options.value("settle-ms").toInt();
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
    }

    auto add = [](const char *name, const QString &program, Start start) {
        addTimedRuns(name, [program, start](benchmark::State &state) { exitAfterClose(state, program, start); });
    };
    add("ExitAfterClose/Onboarding", appPath, Start::freshApp);
    add("ExitAfterClose/SignedInHome", appPath, Start::signedInHome);
    add("ExitAfterClose/LongSession", sessionAppPath, Start::longSession);
    add("ExitAfterClose/AfterWebPage", sessionAppPath, Start::afterWebPage);
    if (!baselinePath.isEmpty()) {
        add("ExitAfterClose/Baseline/Onboarding", baselinePath, Start::freshApp);
        add("ExitAfterClose/Baseline/SignedInHome", baselinePath, Start::signedInHome);
    }
    runBenchmarks(rest);
    if (connection)
        xcb_disconnect(connection);
    return 0;
}
