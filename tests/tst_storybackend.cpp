#include "StoryGenTestSupport.h"

#include "CreateStory/ReplyMedia.h"
#include "HostileHttpServer.h"
#include "Services/JsonClient.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QTcpServer>

using namespace storygen;
using Script = StoryBackendDouble::Script;

namespace {

template<class T>
struct Answer
{
    int calls = 0;
    bool beforeReturn = false;
    std::optional<T> value;
    std::optional<cloud::Error> error;
};

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray imageReplyOf(const QByteArray &base64)
{
    return StoryBackendDouble::successReply(QJsonObject{{QStringLiteral("image"), QString::fromLatin1(base64)}});
}

} // namespace

Q_DECLARE_METATYPE(Script)

class TestStoryBackend : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<World> m_world;

    template<class T, class Send>
    Answer<T> ask(Send send)
    {
        auto answer = std::make_shared<Answer<T>>();
        auto returned = std::make_shared<bool>(false);
        send([answer, returned](const std::optional<T> &value, const std::optional<cloud::Error> &error) {
            ++answer->calls;
            answer->beforeReturn = !*returned;
            answer->value = value;
            answer->error = error;
        });
        *returned = true;
        (void)QTest::qWaitFor([&] { return answer->calls > 0; }, 10000);
        QTest::qWait(20);
        return *answer;
    }

    // Sends the script's request and waits for its one answer; `error` is what it failed with.
    static bool failureOf(StoryGeneratorVM &vm, Script script, std::optional<cloud::Error> &error)
    {
        int calls = 0;
        auto failed = [&](const std::optional<cloud::Error> &e) { ++calls; error = e; };
        auto bytes = [&](const std::optional<QByteArray> &, const std::optional<cloud::Error> &e) { failed(e); };
        switch (script) {
        case Script::story:
            vm.requestStoryText(QStringLiteral("a fox"), QStringLiteral("English"),
                                [&](const std::optional<StoryResult> &, const std::optional<cloud::Error> &e) { failed(e); });
            break;
        case Script::image:
            vm.requestCoverImage(QStringLiteral("a fox"), 1, bytes);
            break;
        case Script::voice:
            vm.requestStoryAudio(QStringLiteral("Once."), QString(), bytes);
            break;
        case Script::log:
            vm.logStoryRequest(QStringLiteral("x@example.org"), QStringLiteral("a fox"), failed);
            break;
        case Script::signUp:
            return false; // not a request of story creation
        }
        return QTest::qWaitFor([&] { return calls == 1; }, 10000) && calls == 1;
    }

    Answer<StoryResult> story(StoryGeneratorVM &vm)
    {
        return ask<StoryResult>([&](auto done) { vm.requestStoryText(QStringLiteral("a fox"), QStringLiteral("English"), done); });
    }
    Answer<QByteArray> cover(StoryGeneratorVM &vm)
    {
        return ask<QByteArray>([&](auto done) { vm.requestCoverImage(QStringLiteral("a fox"), 1, done); });
    }
    Answer<QByteArray> audio(StoryGeneratorVM &vm)
    {
        return ask<QByteArray>([&](auto done) { vm.requestStoryAudio(QStringLiteral("Once."), QStringLiteral("Dutch"), done); });
    }

private Q_SLOTS:
    void init() { m_world = std::make_unique<World>(); }
    void cleanup()
    {
        QTest::qWait(20);
        m_world.reset();
    }

    void strictBase64_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QByteArray>>("decoded");
        using Bytes = std::optional<QByteArray>;
        QTest::newRow("padded") << QStringLiteral("aGVsbG8=") << Bytes("hello");
        QTest::newRow("two pads") << QStringLiteral("YQ==") << Bytes("a");
        QTest::newRow("no pad needed") << QStringLiteral("YWJj") << Bytes("abc");
        QTest::newRow("empty") << QString() << Bytes(QByteArray());
        QTest::newRow("padding left out") << QStringLiteral("aGVsbG8") << Bytes();
        QTest::newRow("line break inside") << QStringLiteral("aGVs\nbG8=") << Bytes();
        QTest::newRow("line break at the end") << QStringLiteral("aGVsbG8=\n") << Bytes();
        QTest::newRow("blank inside") << QStringLiteral("aGVs bG8=") << Bytes();
        QTest::newRow("pad in the middle") << QStringLiteral("aG=sbG8=") << Bytes();
        QTest::newRow("three pads") << QStringLiteral("Y===") << Bytes();
        QTest::newRow("URL alphabet") << QStringLiteral("-_8=") << Bytes();
        QTest::newRow("non-ASCII") << QStringLiteral("aGVsbG8é") << Bytes();
    }
    void strictBase64()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QByteArray>, decoded);
        QCOMPARE(ReplyMedia::decodeStrictBase64(text), decoded);
    }

    void storyResultCoding()
    {
        const StoryResult result{QStringLiteral("T"), QStringLiteral("C"), {QStringLiteral("a"), QStringLiteral("b")}};
        QCOMPARE(StoryResult::fromJson(result.toJson()), result);
        QCOMPARE(result.toJson().keys(), (QStringList{QStringLiteral("content"), QStringLiteral("tags"), QStringLiteral("title")}));
    }

    void storyReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("tags");
        const QStringList none;
        QTest::newRow("with tags") << QByteArray(R"({"success":true,"data":{"title":"T","content":"C","tags":["a","b"]}})") << 200 << true << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("without tags") << QByteArray(R"({"success":true,"data":{"title":"T","content":"C"}})") << 200 << true << none;
        QTest::newRow("tags not a list") << QByteArray(R"({"success":true,"data":{"title":"T","content":"C","tags":"a"}})") << 200 << true << none;
        QTest::newRow("tags not all texts") << QByteArray(R"({"success":true,"data":{"title":"T","content":"C","tags":["a",2]}})") << 200 << true << none;
        QTest::newRow("error status, good body") << QByteArray(R"({"success":true,"data":{"title":"T","content":"C"}})") << 500 << true << none;
        QTest::newRow("success false") << QByteArray(R"({"success":false,"data":{"title":"T","content":"C"}})") << 200 << false << none;
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":{"title":"T","content":"C"}})") << 200 << false << none;
        QTest::newRow("success missing") << QByteArray(R"({"data":{"title":"T","content":"C"}})") << 200 << false << none;
        QTest::newRow("no content") << QByteArray(R"({"success":true,"data":{"title":"T"}})") << 200 << false << none;
        QTest::newRow("title a number") << QByteArray(R"({"success":true,"data":{"title":1,"content":"C"}})") << 200 << false << none;
        QTest::newRow("data a list") << QByteArray(R"({"success":true,"data":[]})") << 200 << false << none;
        QTest::newRow("not JSON") << QByteArray("Bad Gateway") << 502 << false << none;
        QTest::newRow("a list") << QByteArray("[]") << 200 << false << none;
        QTest::newRow("empty body") << QByteArray() << 200 << false << none;
    }
    void storyReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, valid);
        QFETCH(QStringList, tags);
        m_world->server().setReply(Script::story, {body, QHttpServerResponder::StatusCode(status)});
        StoryGeneratorVM vm;
        const Answer<StoryResult> answer = story(vm);
        QCOMPARE(answer.calls, 1);
        QVERIFY(!answer.beforeReturn);
        if (valid) {
            QCOMPARE(answer.value, (StoryResult{QStringLiteral("T"), QStringLiteral("C"), tags}));
            QCOMPARE(answer.error, std::nullopt);
            QVERIFY(m_world->console().contains(QStringLiteral("[StoryGeneratorVM] - Generate Story - Success -  title: T, content: C")));
        } else {
            QCOMPARE(answer.value, std::nullopt);
            QCOMPARE(answer.error, StoryBackendClient::invalidReplyError(QStringLiteral("InvalidResponse")));
            QCOMPARE(answer.error->code, 0);
            QCOMPARE(m_world->console().last(), QStringLiteral("[StoryGeneratorVM] - Generate Story - Invalid Response: Optional(%1 bytes)").arg(body.size()));
        }
    }

    void coverIsDeliveredAsJpeg()
    {
        QImage picture(300, 200, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int x = 100; x < 200; ++x)
            for (int y = 50; y < 150; ++y)
                picture.setPixelColor(x, y, QColor(200, 40, 40));
        m_world->server().setReply(Script::image, {imageReplyOf(png(picture).toBase64())});
        StoryGeneratorVM vm;
        const Answer<QByteArray> answer = cover(vm);
        QCOMPARE(answer.calls, 1);
        QVERIFY(!answer.beforeReturn);
        QVERIFY(answer.value);
        QVERIFY(isJpeg(*answer.value));
        const QImage jpeg = QImage::fromData(*answer.value, "JPEG");
        QCOMPARE(jpeg.size(), picture.size());
        // What was see-through shows white, not black.
        QVERIFY(qGray(jpeg.pixel(5, 5)) > 240);
        QVERIFY(qRed(jpeg.pixel(150, 100)) > 170);
        const QStringList console = m_world->console();
        QVERIFY(console.contains(QStringLiteral("[StoryGeneratorVM] - Generate Image - HTTP Status: 200")));
        QVERIFY(console.contains(QStringLiteral("[StoryGeneratorVM] - Generate Image - Successs - passed the compressed image: %1 bytes").arg(answer.value->size())));
        QCOMPARE(m_world->server().requests().at(0).json.value(QStringLiteral("scene_number")), QJsonValue(QStringLiteral("1")));
    }

    void unusableCover_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("lastLine");
        const QByteArray picture = StoryBackendDouble::drawCover(QStringLiteral("a fox"), 32).toBase64();
        QByteArray broken = picture;
        broken.insert(8, "\n");
        const QString invalid = QStringLiteral("[StoryGeneratorVM] - Generate Image - Invalid Response: Optional(%1 bytes)");
        QTest::newRow("no picture in the bytes") << imageReplyOf(QByteArray("not a picture at all").toBase64()) << invalid;
        QTest::newRow("line break in the base64") << imageReplyOf(broken) << invalid;
        QTest::newRow("image a number") << QByteArray(R"({"success":true,"data":{"image":5}})") << invalid;
        QTest::newRow("success false") << QByteArray(R"({"success":false,"data":{"image":""}})") << invalid;
        // Small as a file, but more pixels than a cover may have once decoded.
        QImage huge(4100, 4100, QImage::Format_Mono);
        huge.fill(0);
        QTest::newRow("a picture above the pixel limit") << imageReplyOf(png(huge).toBase64()) << invalid;
    }
    void unusableCover()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, lastLine);
        m_world->server().setReply(Script::image, {body});
        StoryGeneratorVM vm;
        const Answer<QByteArray> answer = cover(vm);
        QCOMPARE(answer.calls, 1);
        QCOMPARE(answer.value, std::nullopt);
        QCOMPARE(answer.error, StoryBackendClient::invalidReplyError(QStringLiteral("InvalidImageResponse")));
        QCOMPARE(m_world->console().last(), lastLine.arg(body.size()));
    }

    void audioIsDeliveredAsDecoded()
    {
        StoryGeneratorVM vm;
        const Answer<QByteArray> answer = audio(vm);
        QVERIFY(answer.value);
        QVERIFY(answer.value->startsWith("ID3") || answer.value->startsWith("\xFF\xFB"));
        const QByteArray expected = QByteArray::fromBase64(QJsonDocument::fromJson(StoryBackendDouble::voiceReply())
                                                               .object()[QStringLiteral("data")][QStringLiteral("audio")]
                                                               .toString()
                                                               .toLatin1());
        QCOMPARE(*answer.value, expected);
        QCOMPARE(m_world->server().requests().at(0).json,
                 (QJsonObject{{QStringLiteral("prompt"), QStringLiteral("Once.")}, {QStringLiteral("language"), QStringLiteral("Dutch")}}));
        QCOMPARE(m_world->console().last(), QStringLiteral("[StoryGeneratorVM] - Generate Audio - Success"));

        m_world->server().setReply(Script::voice, {R"({"success":true,"data":{"audio":"AAA"}})"});
        const Answer<QByteArray> invalid = audio(vm);
        QCOMPARE(invalid.error, StoryBackendClient::invalidReplyError(QStringLiteral("InvalidAudioResponse")));
    }

    void requestReport_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::newRow("answered") << QByteArray(R"({"success":true,"data":{}})") << true;
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << false;
        QTest::newRow("refused") << QByteArray(R"({"success":false,"data":{}})") << false;
    }
    void requestReport()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        m_world->server().setReply(Script::log, {body});
        StoryGeneratorVM vm;
        auto answer = std::make_shared<Answer<bool>>();
        vm.logStoryRequest(QStringLiteral("ada@example.org"), QStringLiteral("a fox"), [answer](const std::optional<cloud::Error> &error) {
            ++answer->calls;
            answer->error = error;
        });
        QVERIFY(QTest::qWaitFor([&] { return answer->calls == 1; }, 5000));
        QCOMPARE(m_world->server().requests().at(0).json,
                 (QJsonObject{{QStringLiteral("email"), QStringLiteral("ada@example.org")}, {QStringLiteral("prompt"), QStringLiteral("a fox")}}));
        if (valid) {
            QCOMPARE(answer->error, std::nullopt);
            QCOMPARE(m_world->console().last(), QStringLiteral("[StoryGeneratorVM] - Log Request - Success - userEmail: ada@example.org, prompt: a fox"));
        } else {
            QCOMPARE(answer->error, StoryBackendClient::invalidReplyError(QStringLiteral("InvalidLogResponse")));
            QCOMPARE(m_world->console().last(), QStringLiteral("[StoryGeneratorVM] - Log Request - Invalid Response"));
        }
    }

    // No backend at the address: the transport error itself reaches the completion.
    void transportErrorsPassUnchanged_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("label");
        QTest::newRow("story") << Script::story << QStringLiteral("Generate Story");
        QTest::newRow("image") << Script::image << QStringLiteral("Generate Image");
        QTest::newRow("voice") << Script::voice << QStringLiteral("Generate Audio");
        QTest::newRow("log") << Script::log << QStringLiteral("Log Request");
    }
    void transportErrorsPassUnchanged()
    {
        QFETCH(Script, script);
        QFETCH(QString, label);
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        AppConfig::set(AppConfig::storyBackendBaseUrl, QStringLiteral("http://127.0.0.1:%1").arg(port));
        StoryGeneratorVM vm;
        std::optional<cloud::Error> error;
        QVERIFY(failureOf(vm, script, error));
        QVERIFY(error);
        QCOMPARE(error->domain, QStringLiteral("QNetworkReply"));
        QCOMPARE(m_world->console().last(), QStringLiteral("[StoryGeneratorVM] - %1 - Error: ").arg(label) + error->description());
    }

    // A reply past its kind's limit is not read on: the script's unusable-reply error, with
    // the console saying how far it got.
    void oversizedRepliesAreUnusable_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("story") << Script::story << QStringLiteral("InvalidResponse")
                               << QStringLiteral("[StoryGeneratorVM] - Generate Story - Invalid Response: more than 2048 bytes, not read");
        QTest::newRow("image") << Script::image << QStringLiteral("InvalidImageResponse")
                               << QStringLiteral("[StoryGeneratorVM] - Generate Image - Invalid Response: more than 3072 bytes, not read");
        QTest::newRow("voice") << Script::voice << QStringLiteral("InvalidAudioResponse")
                               << QStringLiteral("[StoryGeneratorVM] - Generate Audio - Invalid Response: more than 4096 bytes, not read");
        QTest::newRow("log") << Script::log << QStringLiteral("InvalidLogResponse")
                             << QStringLiteral("[StoryGeneratorVM] - Log Request - Invalid Response");
    }
    void oversizedRepliesAreUnusable()
    {
        QFETCH(Script, script);
        QFETCH(QString, domain);
        QFETCH(QString, lastLine);
        const SharedJsonClient client(JsonClient::Timeouts{}, JsonClient::Limits{1024, 2048, 3072, 4096});
        HostileHttpServer backend;
        QVERIFY(backend.listen());
        backend.setDefaultAnswer(HostileHttpServer::streamed(
            "{\"success\":true,\"data\":{\"title\":\"T\",\"content\":\"C\",\"image\":\"", 'A', -1));
        AppConfig::set(AppConfig::storyBackendBaseUrl, backend.url().toString());
        StoryGeneratorVM vm;
        std::optional<cloud::Error> error;
        QVERIFY(failureOf(vm, script, error));
        QCOMPARE(error, StoryBackendClient::invalidReplyError(domain));
        QCOMPARE(m_world->console().last(), lastLine);
        QVERIFY(QTest::qWaitFor([&] { return backend.openConnections() == 0; }, 10000));
    }

    // A request report answered a byte at a time ends at its deadline (the silence it never
    // reaches is far off): a time-out, and the connection is closed.
    void reportEndsAtItsDeadline()
    {
        using namespace std::chrono_literals;
        const SharedJsonClient client(JsonClient::Timeouts{60000ms, 120000ms, 300ms});
        HostileHttpServer backend;
        QVERIFY(backend.listen());
        backend.setDefaultAnswer(HostileHttpServer::streamed("{\"success\":true,\"data\":{\"pad\":\"", ' ', -1, {}, 100));
        AppConfig::set(AppConfig::storyBackendBaseUrl, backend.url().toString());
        StoryGeneratorVM vm;
        std::optional<cloud::Error> error;
        QVERIFY(failureOf(vm, Script::log, error));
        QVERIFY(error);
        QCOMPARE(error->localizedDescription, QStringLiteral("The request timed out."));
        QCOMPARE(m_world->console().last(), QStringLiteral("[StoryGeneratorVM] - Log Request - Error: ") + error->description());
        QVERIFY(QTest::qWaitFor([&] { return backend.openConnections() == 0; }, 10000));
    }

    // Plain http only to this machine: any other host needs https.
    void plainHttpToAnotherHostIsRefused()
    {
        AppConfig::set(AppConfig::storyBackendBaseUrl, QStringLiteral("http://stories.example.org"));
        StoryGeneratorVM vm;
        const Answer<StoryResult> answer = story(vm);
        QCOMPARE(answer.calls, 1);
        QVERIFY(answer.error);
        QVERIFY(answer.error->localizedDescription.contains(QStringLiteral("https")));
    }
};

QTEST_MAIN(TestStoryBackend)
#include "tst_storybackend.moc"
