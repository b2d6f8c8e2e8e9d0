#include "ClosedPort.h"
#include "ContentTestSupport.h"
#include "HostileHttpServer.h"
#include "SharedJsonClient.h"

#include "MyStoriesVM.h"
#include "Services/AppConfig.h"
#include "Services/JsonClient.h"

#include <QHttpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;

namespace {

const QString prefix = QStringLiteral("[MyStoriesVM] - Upload Story");

Story story()
{
    Story s;
    s.id = QStringLiteral("S1");
    s.name = QStringLiteral("The Sleepy Moon");
    s.storyText = QStringLiteral("Once upon a time…");
    s.imageURL = QStringLiteral("https://cdn.example.org/moon.jpeg");
    s.audioURL = QStringLiteral("https://cdn.example.org/moon.mp3");
    return s;
}

struct Published
{
    int calls = 0;
    bool calledBeforeReturn = false;
    bool loadingAtCompletion = false;
    std::optional<QUrl> url;
};

} // namespace

class TestPublishing : public QObject
{
    Q_OBJECT

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    // What the endpoint answers, and what it received.
    QHttpServerResponder::StatusCode m_status = QHttpServerResponder::StatusCode::Ok;
    QByteArray m_reply;
    QList<QByteArray> m_bodies;
    QByteArray m_contentType;
    std::unique_ptr<ConsoleCapture> m_console;

    // Starts a publication and waits for its completion (or `waitMs` when none is expected).
    Published publish(MyStoriesVM &vm, const Story &s, const std::optional<QString> &audio, int waitMs = 5000)
    {
        auto result = std::make_shared<Published>();
        auto returned = std::make_shared<bool>(false);
        vm.uploadStory(s, audio, [result, returned, &vm](const std::optional<QUrl> &url) {
            ++result->calls;
            result->calledBeforeReturn = !*returned;
            result->loadingAtCompletion = vm.isLoading();
            result->url = url;
        });
        *returned = true;
        (void)QTest::qWaitFor([&] { return result->calls > 0; }, waitMs);
        QTest::qWait(20);
        return *result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ScriptedPathMonitor::install();
        m_server.route(QStringLiteral("/ios/uploadstory.php"), QHttpServerRequest::Method::Post,
                       [this](const QHttpServerRequest &request) {
                           m_bodies.append(request.body());
                           m_contentType = request.value("Content-Type");
                           return QHttpServerResponse(QByteArrayLiteral("application/json"), m_reply, m_status);
                       });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }

    void init()
    {
        AppConfig::set(AppConfig::webSiteUrl, QStringLiteral("http://127.0.0.1:%1").arg(m_port));
        m_status = QHttpServerResponder::StatusCode::Ok;
        m_reply = "{\"success\":true,\"story_url\":\"https://lumotales.example/s/S1\"}";
        m_bodies.clear();
        m_contentType.clear();
        m_console = std::make_unique<ConsoleCapture>();
    }

    void cleanup()
    {
        ScriptedPathMonitor::uninstall();
        m_console.reset();
        AppConfig::reset();
    }

    void endpointIsASetting()
    {
        MyStoriesVM vm;
        QCOMPARE(vm.uploadStoryURL(), QUrl(QStringLiteral("http://127.0.0.1:%1/ios/uploadstory.php").arg(m_port)));
    }

    void requestCarriesExactlyFourTexts_data()
    {
        QTest::addColumn<QVariant>("storyAudio");
        QTest::addColumn<QVariant>("callerAudio");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("title");
        QTest::newRow("story's own narration") << QVariant(QStringLiteral("https://cdn.example.org/own.mp3")) << QVariant()
                                                << QStringLiteral("https://cdn.example.org/own.mp3") << QStringLiteral("Moon");
        QTest::newRow("caller's narration wins") << QVariant(QStringLiteral("https://cdn.example.org/own.mp3"))
                                                 << QVariant(QStringLiteral("https://cdn.example.org/new.mp3"))
                                                 << QStringLiteral("https://cdn.example.org/new.mp3") << QStringLiteral("Moon");
        QTest::newRow("story without narration") << QVariant() << QVariant(QStringLiteral("https://cdn.example.org/new.mp3"))
                                                 << QStringLiteral("https://cdn.example.org/new.mp3") << QStringLiteral("Moon");
        QTest::newRow("empty title") << QVariant(QStringLiteral("https://cdn.example.org/own.mp3")) << QVariant()
                                     << QStringLiteral("https://cdn.example.org/own.mp3") << QString();
    }
    void requestCarriesExactlyFourTexts()
    {
        QFETCH(QVariant, storyAudio);
        QFETCH(QVariant, callerAudio);
        QFETCH(QString, sent);
        QFETCH(QString, title);
        MyStoriesVM vm;
        Story s = story();
        s.name = title;
        s.audioURL = storyAudio.isNull() ? std::nullopt : std::optional<QString>(storyAudio.toString());
        const Published result =
            publish(vm, s, callerAudio.isNull() ? std::nullopt : std::optional<QString>(callerAudio.toString()));
        QCOMPARE(result.calls, 1);
        QCOMPARE(m_bodies.size(), 1);
        QCOMPARE(m_contentType, QByteArrayLiteral("application/json"));
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(m_bodies.first(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(!m_bodies.first().contains('\n')); // compact
        const QJsonObject expected{{QStringLiteral("story_title"), title},
                                   {QStringLiteral("story_text"), *s.storyText},
                                   {QStringLiteral("image_url"), *s.imageURL},
                                   {QStringLiteral("audio_url"), sent}};
        QCOMPARE(json.object(), expected);
    }

    void replyIsJudgedByItsBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("url"); // empty: none
        QTest::addColumn<QString>("line");
        const QString ok = QStringLiteral("https://lumotales.example/s/S1");
        const QString invalid = prefix + QStringLiteral(" - Invalid Response");
        QTest::newRow("success") << 200 << QByteArray("{\"success\":true,\"story_url\":\"https://lumotales.example/s/S1\",\"x\":1}")
                                 << ok << prefix + QStringLiteral(" - Success: ") + ok;
        QTest::newRow("status 500 ignored") << 500 << QByteArray("{\"success\":true,\"story_url\":\"https://lumotales.example/s/S1\"}")
                                            << ok << prefix + QStringLiteral(" - Success: ") + ok;
        QTest::newRow("http page") << 200 << QByteArray("{\"success\":true,\"story_url\":\"http://lumotales.example/s/2\"}")
                                   << QStringLiteral("http://lumotales.example/s/2")
                                   << prefix + QStringLiteral(" - Success: http://lumotales.example/s/2");
        QTest::newRow("success as text") << 200 << QByteArray("{\"success\":\"true\",\"story_url\":\"https://x.example/s\"}") << QString() << invalid;
        QTest::newRow("success as number") << 200 << QByteArray("{\"success\":1,\"story_url\":\"https://x.example/s\"}") << QString() << invalid;
        QTest::newRow("success false") << 200 << QByteArray("{\"success\":false,\"story_url\":\"https://x.example/s\"}") << QString() << invalid;
        QTest::newRow("no success") << 200 << QByteArray("{\"story_url\":\"https://x.example/s\"}") << QString() << invalid;
        QTest::newRow("no address") << 200 << QByteArray("{\"success\":true}") << QString() << invalid;
        QTest::newRow("address not a text") << 200 << QByteArray("{\"success\":true,\"story_url\":7}") << QString() << invalid;
        QTest::newRow("array") << 200 << QByteArray("[{\"success\":true,\"story_url\":\"https://x.example/s\"}]") << QString() << invalid;
        QTest::newRow("not json") << 200 << QByteArray("<html>oops</html>") << QString() << invalid;
        QTest::newRow("empty body") << 200 << QByteArray() << QString() << invalid;
        QTest::newRow("empty address") << 200 << QByteArray("{\"success\":true,\"story_url\":\"\"}") << QString()
                                       << prefix + QStringLiteral(" - Success: ");
        QTest::newRow("file address") << 200 << QByteArray("{\"success\":true,\"story_url\":\"file:///etc/passwd\"}") << QString()
                                      << prefix + QStringLiteral(" - Success: file:///etc/passwd");
        QTest::newRow("script address") << 200 << QByteArray("{\"success\":true,\"story_url\":\"javascript:alert(1)\"}") << QString()
                                        << prefix + QStringLiteral(" - Success: javascript:alert(1)");
    }
    void replyIsJudgedByItsBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, url);
        QFETCH(QString, line);
        m_status = QHttpServerResponder::StatusCode(status);
        m_reply = reply;
        MyStoriesVM vm;
        QSignalSpy loading(&vm, &MyStoriesVM::isLoadingChanged);
        QSignalSpy finished(&vm, &MyStoriesVM::uploadFinished);
        const Published result = publish(vm, story(), std::nullopt);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.calledBeforeReturn);
        QCOMPARE(result.url, url.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(url)));
        QCOMPARE(ConsoleCapture::lines(), QStringList{line});
        // True on the turn after the call, false only after the completion.
        QVERIFY(result.loadingAtCompletion);
        QTRY_VERIFY(!vm.isLoading());
        QCOMPARE(loading.count(), 2);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toUrl(), url.isEmpty() ? QUrl() : QUrl(url));
    }

    void busyFlagWaitsForTheNextTurn()
    {
        MyStoriesVM vm;
        QSignalSpy loading(&vm, &MyStoriesVM::isLoadingChanged);
        vm.uploadStory(story(), std::nullopt, {});
        QCOMPARE(loading.count(), 0);
        QTRY_COMPARE(loading.count(), 2);
        QVERIFY(!vm.isLoading());
    }

    void missingDetailsSendNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("title") << QStringLiteral("name");
        QTest::newRow("text") << QStringLiteral("storyText");
        QTest::newRow("image") << QStringLiteral("imageURL");
        QTest::newRow("narration") << QStringLiteral("audioURL");
    }
    void missingDetailsSendNothing()
    {
        QFETCH(QString, missing);
        Story s = story();
        if (missing == u"name")
            s.name.reset();
        else if (missing == u"storyText")
            s.storyText.reset();
        else if (missing == u"imageURL")
            s.imageURL.reset();
        else
            s.audioURL.reset();
        MyStoriesVM vm;
        QSignalSpy loading(&vm, &MyStoriesVM::isLoadingChanged);
        const Published result = publish(vm, s, std::nullopt, 300);
        // Refused without a request, and still answered once, with none, after the call
        // returned.
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.calledBeforeReturn);
        QVERIFY(!result.url);
        QCOMPARE(loading.count(), 0);
        QVERIFY(m_bodies.isEmpty());
        QCOMPARE(ConsoleCapture::lines(),
                 QStringList{prefix + QStringLiteral(" - Failed: Failed to get all the required story details")});
    }

    void localMediaIsNotPublished_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("audio");
        QTest::newRow("local cover") << QStringLiteral("file:///data/storage/customGeneratedStories/images/U1/C1/S1.jpeg")
                                     << QStringLiteral("https://cdn.example.org/moon.mp3");
        QTest::newRow("local narration") << QStringLiteral("https://cdn.example.org/moon.jpeg")
                                         << QStringLiteral("file:///data/storage/customGeneratedStories/audio/U1/C1/S1.mp3");
        QTest::newRow("no scheme") << QStringLiteral("/data/storage/S1.jpeg") << QStringLiteral("https://cdn.example.org/moon.mp3");
    }
    void localMediaIsNotPublished()
    {
        QFETCH(QString, image);
        QFETCH(QString, audio);
        Story s = story();
        s.imageURL = image;
        MyStoriesVM vm;
        QSignalSpy loading(&vm, &MyStoriesVM::isLoadingChanged);
        const Published result = publish(vm, s, audio);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.calledBeforeReturn);
        QVERIFY(!result.url);
        QCOMPARE(loading.count(), 0);
        QVERIFY(m_bodies.isEmpty());
        QCOMPARE(ConsoleCapture::lines(),
                 QStringList{prefix + QStringLiteral(" - Failed: The story's cover image or narration is only stored "
                                                     "on this device and can't be published")});
    }

    void transportFailureGivesNone()
    {
        // A port with nobody listening.
        const quint16 closed = testsupport::closedLoopbackPort();
        QVERIFY(closed != 0);
        AppConfig::set(AppConfig::webSiteUrl, QStringLiteral("http://127.0.0.1:%1").arg(closed));
        MyStoriesVM vm;
        const Published result = publish(vm, story(), std::nullopt);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.url);
        const QStringList lines = ConsoleCapture::lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(prefix + QStringLiteral(" - Error: ")), qPrintable(lines.first()));
        QVERIFY(lines.first().size() > (prefix + QStringLiteral(" - Error: ")).size());
        QTRY_VERIFY(!vm.isLoading());
    }

    // The endpoint sends the story on to plain http elsewhere: nothing is sent there, and
    // publishing fails as for an address the app may not use.
    void redirectElsewhereIsRefused()
    {
        HostileHttpServer landing;
        QVERIFY(landing.listen());
        HostileHttpServer endpoint;
        QVERIFY(endpoint.listen());
        endpoint.setDefaultAnswer(
            HostileHttpServer::redirect(QUrl(QStringLiteral("http://0.0.0.0:%1/ios/uploadstory.php").arg(landing.url().port()))));
        AppConfig::set(AppConfig::webSiteUrl, endpoint.url().toString());
        MyStoriesVM vm;
        const Published result = publish(vm, story(), std::nullopt);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.url);
        QCOMPARE(endpoint.requests().size(), 1);
        QTest::qWait(50);
        QCOMPARE(landing.requests().size(), 0);
        const QStringList lines = ConsoleCapture::lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(prefix + QStringLiteral(" - Error: The address http://0.0.0.0:")),
                 qPrintable(lines.first()));
        QTRY_VERIFY(!vm.isLoading());
    }

    // An answer without end is cut off at the small replies' limit: an invalid response, the
    // connection closed.
    void endlessAnswerIsCutOff()
    {
        HostileHttpServer endpoint;
        QVERIFY(endpoint.listen());
        endpoint.setDefaultAnswer(HostileHttpServer::streamed(
            "{\"success\":true,\"story_url\":\"https://lumotales.example/s/S1\",\"pad\":\"", ' ', -1));
        AppConfig::set(AppConfig::webSiteUrl, endpoint.url().toString());
        MyStoriesVM vm;
        const Published result = publish(vm, story(), std::nullopt);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.url);
        QCOMPARE(ConsoleCapture::lines(), QStringList{prefix + QStringLiteral(" - Invalid Response")});
        QVERIFY(QTest::qWaitFor([&] { return endpoint.openConnections() == 0; }, 10000));
        QVERIFY(endpoint.bytesSent() > JsonClient::shared()->limits().small);
    }

    // An answer that trickles in a byte at a time ends at publishing's deadline (the silence it
    // never reaches is far off): a time-out, the connection closed.
    void tricklingAnswerEndsAtTheDeadline()
    {
        using namespace std::chrono_literals;
        const SharedJsonClient client(JsonClient::Timeouts{60000ms, 120000ms, 300ms});
        HostileHttpServer endpoint;
        QVERIFY(endpoint.listen());
        endpoint.setDefaultAnswer(HostileHttpServer::streamed("{\"success\":true,\"story_url\":\"", ' ', -1, {}, 100));
        AppConfig::set(AppConfig::webSiteUrl, endpoint.url().toString());
        MyStoriesVM vm;
        const Published result = publish(vm, story(), std::nullopt);
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.url);
        QCOMPARE(ConsoleCapture::lines(), QStringList{prefix + QStringLiteral(" - Error: The request timed out.")});
        QVERIFY(QTest::qWaitFor([&] { return endpoint.openConnections() == 0; }, 10000));
        QTRY_VERIFY(!vm.isLoading());
    }

    void modelGoingAwayDropsTheCompletion()
    {
        auto vm = std::make_unique<MyStoriesVM>();
        int calls = 0;
        vm->uploadStory(story(), std::nullopt, [&](const std::optional<QUrl> &) { ++calls; });
        vm.reset();
        QTRY_COMPARE(m_bodies.size(), 1);
        QTRY_COMPARE(ConsoleCapture::lines().size(), 1);
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestPublishing)
#include "tst_publishing.moc"
