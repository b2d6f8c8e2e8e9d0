// The app against a hostile story backend on loopback (a server on a thread of its own that
// makes its bodies as it sends them): for each reply, the peak resident memory of the process
// while the app meets it, the main thread's longest stall, how long until the request failed,
// what the server got out and what the app read of it, and whether its connection is still
// open a second later. The same bodies without end from an https backend that would answer
// over HTTP/2 (a process of its own). Then a large but acceptable story
// (3 MB), its reply alone and as a whole story request: the main thread's longest stall.
//
// Run: build/bench/bench_replies [Google Benchmark options]

#include "EndlessTlsServer.h"
#include "HostileHttpServer.h"
#include "ProcessStatus.h"
#include "SocketIntake.h"
#include "Services/AppConfig.h"
#include "Services/FirebaseManager.h"
#include "Services/JsonClient.h"
#include "StallMeter.h"
#include "StoryBackendDouble.h"
#include "StoryBench.h"
#include "StoryGeneratorVM.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 MB = 1024 * 1024;

// Starts the peak resident memory (VmHWM) afresh from what is resident now.
void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The embedded backend in a temporary folder and a story model that is online, whose story
// backend is the hostile server or else `https`.
struct Stage
{
    QTemporaryDir dir;
    ServerThread<HostileHttpServer> server;
    std::unique_ptr<StoryGeneratorVM> vm;
    int round = 0;

    explicit Stage(EndlessTlsServer *https = nullptr)
    {
        FirebaseManager::resetShared(makeEmbeddedClients(dir.path()));
        AppConfig::set(AppConfig::storyBackendBaseUrl,
                       https ? https->url({}).toString()
                             : server.run([](HostileHttpServer &s) { return s.url().toString(); }));
        if (https)
            JsonClient::shared()->setSslConfiguration(EndlessTlsServer::clientConfiguration());
        answer("/lumotales/storyapi.php",
               HostileHttpServer::body(StoryBackendDouble::storyReply(storyPrompt, QStringLiteral("English"))));
        answer("/lumotales/imageapi.php", HostileHttpServer::body(StoryBackendDouble::imageReply(storyPrompt)));
        answer("/lumotales/log_request.php", HostileHttpServer::body(StoryBackendDouble::logReply()));
        vm = std::make_unique<StoryGeneratorVM>();
        waitUntilOnline(*vm);
    }
    ~Stage()
    {
        vm.reset();
        JsonClient::shared()->setSslConfiguration(QSslConfiguration::defaultConfiguration());
        AppConfig::reset();
        FirebaseManager::resetShared({});
    }

    // How the server answers requests for `path`.
    void answer(const QByteArray &path, const HostileHttpServer::Answer &reply)
    {
        server.run([&](HostileHttpServer &s) { s.setAnswer(path, reply); });
    }
    qint64 bytesSent() { return server.run([](HostileHttpServer &s) { return s.bytesSent(); }); }
    quint16 port() { return server.run([](HostileHttpServer &s) { return quint16(s.url().port()); }); }

    // One story request for a new account; true when it stored a story.
    bool story() { return requestStory(*vm, ++round); }

    // One narration; true when it stored one.
    bool narration()
    {
        UserAccount user;
        user.id = QStringLiteral("U%1").arg(++round);
        ChildAccount child;
        child.id = QStringLiteral("C1");
        Story story;
        story.id = QStringLiteral("N1");
        story.storyText = QStringLiteral("Once upon a time there was a fox.");
        story.languageName = QStringLiteral("English");
        QEventLoop loop;
        bool ok = false;
        vm->generateAudio(story, user, child, [&](bool success, const std::optional<QString> &) {
            ok = success;
            loop.quit();
        });
        loop.exec();
        return ok;
    }
};

enum class Hostile {
    story200MB,
    story200MBAnnounced,
    endless20MBps,
    notJson200MB,
    cover150MB,
    narration120MB,
    trickleToDeadline,
    storyChunked,
    coverChunked,
    narrationChunked,
};

// One hostile reply met by a whole story request (or a narration): it must fail.
void HostileReply(benchmark::State &state)
{
    const auto hostile = Hostile(state.range(0));
    Stage stage;
    constexpr auto unannounced = HostileHttpServer::Length::unannounced;
    constexpr auto chunked = HostileHttpServer::Length::chunked;
    const QByteArray storyHead = "{\"success\":true,\"data\":{\"title\":\"Long\",\"tags\":[],\"content\":\"";
    switch (hostile) {
    case Hostile::story200MB:
        stage.answer("/lumotales/storyapi.php", HostileHttpServer::streamed(storyHead, 'a', 200 * MB, "\"}}", 0, unannounced));
        state.SetLabel("valid 200 MB story, length not announced");
        break;
    case Hostile::story200MBAnnounced:
        stage.answer("/lumotales/storyapi.php", HostileHttpServer::streamed(storyHead, 'a', 200 * MB, "\"}}"));
        state.SetLabel("valid 200 MB story, length announced");
        break;
    case Hostile::endless20MBps:
        stage.answer("/lumotales/storyapi.php", HostileHttpServer::streamed(storyHead, 'a', -1, {}, 20 * MB));
        state.SetLabel("story without end at 20 MB/s");
        break;
    case Hostile::notJson200MB:
        stage.answer("/lumotales/storyapi.php", HostileHttpServer::streamed({}, 'x', 200 * MB, {}, 0, unannounced));
        state.SetLabel("200 MB story body that is not JSON");
        break;
    case Hostile::cover150MB:
        stage.answer("/lumotales/imageapi.php",
                     HostileHttpServer::streamed("{\"success\":true,\"data\":{\"image\":\"", 'A', 150 * MB, "\"}}", 0, unannounced));
        state.SetLabel("150 MB of base64 as the cover");
        break;
    case Hostile::narration120MB:
        stage.answer("/lumotales/voiceapi.php",
                     HostileHttpServer::streamed("{\"success\":true,\"data\":{\"audio\":\"", 'A', 120 * MB, "\"}}", 0, unannounced));
        state.SetLabel("120 MB narration");
        break;
    case Hostile::trickleToDeadline:
        // Within the story limit until the deadline passes.
        stage.answer("/lumotales/storyapi.php", HostileHttpServer::streamed(storyHead, 'a', -1, {}, MB));
        stage.vm->setStoryRequestDeadline(std::chrono::seconds(2));
        state.SetLabel("story at 1 MB/s past a 2 s deadline");
        break;
    case Hostile::storyChunked:
        stage.answer("/lumotales/storyapi.php", HostileHttpServer::streamed(storyHead, 'a', -1, {}, 0, chunked));
        state.SetLabel("story without end, chunked, as fast as loopback allows");
        break;
    case Hostile::coverChunked:
        stage.answer("/lumotales/imageapi.php",
                     HostileHttpServer::streamed("{\"success\":true,\"data\":{\"image\":\"", 'A', -1, {}, 0, chunked));
        state.SetLabel("cover without end, chunked, as fast as loopback allows");
        break;
    case Hostile::narrationChunked:
        stage.answer("/lumotales/voiceapi.php",
                     HostileHttpServer::streamed("{\"success\":true,\"data\":{\"audio\":\"", 'A', -1, {}, 0, chunked));
        state.SetLabel("narration without end, chunked, as fast as loopback allows");
        break;
    }
    StallMeter meter;
    SocketIntake intake(stage.port());
    double peak = 0;
    double stall = 0;
    double busy = 0;
    double failedAfter = 0;
    double sent = 0;
    double read = 0;
    int open = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 sentBefore = stage.bytesSent();
        QElapsedTimer clock;
        clock.start();
        intake.start();
        meter.start();
        const bool narration = hostile == Hostile::narration120MB || hostile == Hostile::narrationChunked;
        const bool stored = narration ? stage.narration() : stage.story();
        stall = std::max(stall, meter.stop());
        busy = std::max(busy, meter.longestBusy());
        failedAfter = double(clock.nsecsElapsed()) / 1e6;
        const qint64 sentAtEnd = stage.bytesSent();
        // A download that went on would still hold its connection.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        open = std::max(open, stage.server.run([](HostileHttpServer &s) { return s.openConnections(); }));
        read = std::max(read, double(intake.stop()) / MB);
        sent = std::max(sent, double(sentAtEnd - sentBefore) / MB);
        peak = std::max(peak, statusMB(QStringLiteral("self"), "VmHWM"));
        if (stored)
            state.SkipWithError("the hostile reply was stored");
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["longest_stall_ms"] = stall;
    state.counters["longest_busy_ms"] = busy;
    state.counters["failed_after_ms"] = failedAfter;
    state.counters["sent_MB"] = sent;
    state.counters["read_MB"] = read;
    state.counters["open_after_1s"] = open;
}
BENCHMARK(HostileReply)
    ->DenseRange(int(Hostile::story200MB), int(Hostile::narrationChunked))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A story text or a narration without end from an https backend that would answer over HTTP/2
// (the request's protocol is in `http2_used`), as fast as the app takes it in, with the main
// thread free or held up for 500 ms once the body flows (as on a busy machine): the peak
// resident memory, how long until the request failed, what the server wrote of the body and
// what the app read off the connection.
void HostileReplyOverHttps(benchmark::State &state)
{
    const bool narration = state.range(0) == 1;
    const bool heldUp = state.range(1) == 1;
    state.SetLabel(std::string(narration ? "narration" : "story") + " without end over https"
                   + (heldUp ? ", main thread held up 500 ms" : ""));
    EndlessTlsServer https;
    const std::string failure = https.start().toStdString();
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
    Stage stage(&https);
    SocketIntake intake(https.port());
    double peak = 0;
    double failedAfter = 0;
    double sent = 0;
    double read = 0;
    int http2 = 0;
    for (auto _ : state) {
        resetPeak();
        const qsizetype begunBefore = https.began().size();
        const qsizetype endedBefore = https.ended().size();
        QTimer holdUp;
        if (heldUp) {
            QObject::connect(&holdUp, &QTimer::timeout, [&] {
                if (https.began().size() > begunBefore) {
                    holdUp.stop();
                    QThread::msleep(500);
                }
            });
            holdUp.start(1);
        }
        QElapsedTimer clock;
        clock.start();
        intake.start();
        const bool stored = narration ? stage.narration() : stage.story();
        failedAfter = std::max(failedAfter, double(clock.nsecsElapsed()) / 1e6);
        // The server tells what it wrote once the answer has ended.
        QEventLoop settle;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &settle, [&] {
            if (https.ended().size() > endedBefore)
                settle.quit();
        });
        poll.start(10);
        QTimer::singleShot(10000, &settle, &QEventLoop::quit);
        settle.exec();
        read = std::max(read, double(intake.stop()) / MB);
        peak = std::max(peak, statusMB(QStringLiteral("self"), "VmHWM"));
        const QList<EndlessTlsServer::Ended> ended = https.ended();
        if (ended.size() == endedBefore) {
            state.SkipWithError("the server did not see its answer end");
            break;
        }
        sent = std::max(sent, double(ended.constLast().bytes) / MB);
        http2 = std::max(http2, ended.constLast().protocol == "h2" ? 1 : 0);
        if (stored)
            state.SkipWithError("the hostile reply was stored");
    }
    state.counters["peak_rss_MB"] = peak;
    state.counters["failed_after_ms"] = failedAfter;
    state.counters["sent_MB"] = sent;
    state.counters["read_MB"] = read;
    state.counters["http2_used"] = http2;
}
BENCHMARK(HostileReplyOverHttps)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

// A story reply of 3 MB (below the limit), as the backend would send one.
QByteArray largeStoryReply()
{
    QByteArray text;
    const QByteArray sentence = "The fox looked up at the moon and the moon looked back. ";
    while (text.size() < 3 * 1000 * 1000)
        text += sentence;
    return "{\"success\":true,\"data\":{\"title\":\"Long\",\"tags\":[],\"content\":\"" + text + "\"}}";
}

// The story-text request alone with a 3 MB story: from sending to the parsed story.
void LargeStoryReplyMainThread(benchmark::State &state)
{
    Stage stage;
    stage.answer("/lumotales/storyapi.php", HostileHttpServer::body(largeStoryReply()));
    StallMeter meter;
    std::vector<double> stalls;
    double busy = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bool ok = false;
        meter.start();
        stage.vm->requestStoryText(storyPrompt, QStringLiteral("English"),
                                   [&](const std::optional<StoryResult> &story, const std::optional<cloud::Error> &) {
                                       ok = story && story->content.size() > 2900000;
                                       loop.quit();
                                   });
        loop.exec();
        stalls.push_back(meter.stop());
        busy = std::max(busy, meter.longestBusy());
        if (!ok)
            state.SkipWithError("the story did not arrive");
    }
    std::sort(stalls.begin(), stalls.end());
    state.counters["longest_stall_ms"] = stalls.empty() ? 0 : stalls.back();
    state.counters["median_stall_ms"] = stalls.empty() ? 0 : stalls[stalls.size() / 2];
    state.counters["longest_busy_ms"] = busy;
}
BENCHMARK(LargeStoryReplyMainThread)->Unit(benchmark::kMillisecond)->Iterations(10);

// A whole story request whose story text is 3 MB (below the limit): the main thread's
// longest stall from sending to the stored story, and the peak resident memory.
void LargeStoryMainThread(benchmark::State &state)
{
    Stage stage;
    const QByteArray reply = largeStoryReply();
    stage.answer("/lumotales/storyapi.php", HostileHttpServer::body(reply));
    StallMeter meter;
    std::vector<double> stalls;
    double busy = 0;
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        meter.start();
        const bool stored = stage.story();
        stalls.push_back(meter.stop());
        busy = std::max(busy, meter.longestBusy());
        peak = std::max(peak, statusMB(QStringLiteral("self"), "VmHWM"));
        if (!stored)
            state.SkipWithError("the story was not stored");
    }
    std::sort(stalls.begin(), stalls.end());
    state.counters["longest_stall_ms"] = stalls.empty() ? 0 : stalls.back();
    state.counters["median_stall_ms"] = stalls.empty() ? 0 : stalls[stalls.size() / 2];
    state.counters["longest_busy_ms"] = busy;
    state.counters["peak_rss_MB"] = peak;
    state.counters["story_MB"] = double(reply.size()) / 1e6;
}
BENCHMARK(LargeStoryMainThread)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runStoryBenchmarks(argc, argv);
}
