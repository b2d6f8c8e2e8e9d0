#include "EndlessTlsServer.h"
#include "HostileHttpServer.h"
#include "SocketIntake.h"
#include "ServerThread.h"
#include "Services/JsonClient.h"

#include <QHttpServer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// What the app may read off its connection beyond a reply's limit: the network layer's buffer
// and the reply's (and, over https, a TLS record or two). What the server wrote beyond that
// waits in the sockets' buffers, which the kernel lets grow to tens of MiB on loopback.
constexpr qint64 readAhead = 8 * 1024 * 1024;

// The loader the app asks a reply of this kind with.
JsonClient::Loader loaderFor(JsonClient::ReplyKind kind)
{
    return kind == JsonClient::ReplyKind::narration ? JsonClient::Loader::narration : JsonClient::Loader::standard;
}

struct Outcome
{
    int calls = 0;
    bool calledBeforeReturn = false;
    bool onMainThread = false;
    JsonClient::Reply reply;
};

} // namespace

class TestJsonClient : public QObject
{
    Q_OBJECT

    QHttpServer m_server;
    quint16 m_port = 0;
    QByteArray m_answer;
    QHttpServerResponder::StatusCode m_status = QHttpServerResponder::StatusCode::Ok;
    QByteArray m_received;
    QByteArray m_contentType;

    QUrl address(const QString &path = QStringLiteral("/script.php")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    Outcome post(JsonClient &client, const QUrl &url, const QJsonObject &body,
                 JsonClient::Loader loader = JsonClient::Loader::standard,
                 JsonClient::ReplyKind kind = JsonClient::ReplyKind::small)
    {
        Outcome outcome;
        bool returned = false;
        client.post(
            url, body,
            [&](const JsonClient::Reply &reply) {
                ++outcome.calls;
                outcome.calledBeforeReturn = !returned;
                outcome.onMainThread = QThread::currentThread() == qApp->thread();
                outcome.reply = reply;
            },
            loader, kind);
        returned = true;
        (void)QTest::qWaitFor([&] { return outcome.calls > 0; }, 10000);
        QTest::qWait(30); // a second call would land here
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server.route(QStringLiteral("/script.php"), QHttpServerRequest::Method::Post,
                       [this](const QHttpServerRequest &request) {
                           m_received = request.body();
                           m_contentType = request.value("Content-Type");
                           return QHttpServerResponse(QByteArrayLiteral("application/json"), m_answer, m_status);
                       });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }

    // The body alone decides, whatever the status.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("hasData");

        QTest::newRow("success with data") << QByteArray(R"({"success":true,"data":{"a":1}})") << 200 << true << true;
        QTest::newRow("success on an error status") << QByteArray(R"({"success":true,"data":{}})") << 500 << true << true;
        QTest::newRow("success without data") << QByteArray(R"({"success":true,"story_url":"x"})") << 200 << true << false;
        QTest::newRow("data not an object") << QByteArray(R"({"success":true,"data":[1]})") << 200 << true << false;
        QTest::newRow("success false") << QByteArray(R"({"success":false,"data":{}})") << 200 << false << false;
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":{}})") << 200 << false << false;
        QTest::newRow("success as number") << QByteArray(R"({"success":1,"data":{}})") << 200 << false << false;
        QTest::newRow("top level a list") << QByteArray(R"([{"success":true}])") << 200 << false << false;
        QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << 502 << false << false;
        QTest::newRow("empty body") << QByteArray() << 200 << false << false;
    }

    void replies()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(bool, hasData);
        m_answer = answer;
        m_status = QHttpServerResponder::StatusCode(status);

        JsonClient client;
        const Outcome outcome = post(client, address(), QJsonObject{{QStringLiteral("prompt"), QStringLiteral("a fox")}});
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.calledBeforeReturn);
        QVERIFY(outcome.onMainThread);
        QVERIFY(!outcome.reply.transportError);
        QCOMPARE(outcome.reply.httpStatus, std::optional<int>(status));
        QCOMPARE(outcome.reply.body, std::optional<QByteArray>(answer));
        QCOMPARE(outcome.reply.successObject.has_value(), success);
        QCOMPARE(outcome.reply.dataObject().has_value(), hasData);

        QCOMPARE(m_contentType, QByteArray("application/json"));
        QCOMPARE(QJsonDocument::fromJson(m_received).object(),
                 QJsonObject({{QStringLiteral("prompt"), QStringLiteral("a fox")}}));
    }

    // A body above the threshold is parsed off the main thread and arrives the same way; one
    // of several read slices arrives whole.
    void largeBody()
    {
        const QString image(int(std::max<qint64>(JsonClient::backgroundParseThreshold * 2, JsonClient::readChunk * 5)),
                            QLatin1Char('A'));
        m_answer = QJsonDocument(QJsonObject{{QStringLiteral("success"), true},
                                             {QStringLiteral("data"), QJsonObject{{QStringLiteral("image"), image}}}})
                       .toJson(QJsonDocument::Compact);
        m_status = QHttpServerResponder::StatusCode::Ok;
        JsonClient client;
        const Outcome outcome = post(client, address(), {}, JsonClient::Loader::standard, JsonClient::ReplyKind::cover);
        QCOMPARE(outcome.calls, 1);
        QVERIFY(outcome.onMainThread);
        QVERIFY(outcome.reply.dataObject());
        QCOMPARE(outcome.reply.dataObject()->value(QStringLiteral("image")).toString().size(), image.size());
        QCOMPARE(outcome.reply.body, m_answer);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.example.org/lumotales/storyapi.php" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http localhost") << "http://localhost:8080/x" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:8080/x" << true;
        QTest::newRow("http elsewhere") << "http://api.example.org/x" << false;
        QTest::newRow("http private network") << "http://192.168.1.2/x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://example.org/x" << false;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(JsonClient::isAllowedAddress(QUrl(url)), allowed);
    }

    // A refused address never reaches the network and still completes once, later.
    void refusedAddress()
    {
        JsonClient client;
        const Outcome outcome = post(client, QUrl(QStringLiteral("http://example.org/x")), {});
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.calledBeforeReturn);
        QVERIFY(outcome.reply.transportError);
        QVERIFY(!outcome.reply.body);
    }

    void noServer()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        JsonClient client;
        const Outcome outcome = post(client, QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), {});
        QCOMPARE(outcome.calls, 1);
        QVERIFY(outcome.reply.transportError);
        QCOMPARE(outcome.reply.transportError->domain, QStringLiteral("QNetworkReply"));
    }

    // Silence ends a standard request; a narration request, and one whose reply is a few short
    // texts, also end at their overall deadline even while bytes keep trickling in (the trickling
    // rows' standard silence is far off, so only the deadline can end them).
    void timeouts_data()
    {
        QTest::addColumn<bool>("trickle");
        QTest::addColumn<int>("loader");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("silenceMs");
        QTest::newRow("silent, standard") << false << int(JsonClient::Loader::standard)
                                          << int(JsonClient::ReplyKind::story) << 300;
        QTest::newRow("trickling, narration") << true << int(JsonClient::Loader::narration)
                                              << int(JsonClient::ReplyKind::narration) << 60000;
        QTest::newRow("trickling, standard, small reply") << true << int(JsonClient::Loader::standard)
                                                          << int(JsonClient::ReplyKind::small) << 60000;
    }

    void timeouts()
    {
        QFETCH(bool, trickle);
        QFETCH(int, loader);
        QFETCH(int, kind);
        QFETCH(int, silenceMs);
        QTcpServer slow;
        QVERIFY(slow.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket *> sockets;
        QTimer drip;
        connect(&slow, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = slow.nextPendingConnection();
            sockets.append(socket);
            if (trickle)
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
        });
        connect(&drip, &QTimer::timeout, this, [&] {
            for (QTcpSocket *socket : sockets)
                socket->write(" ");
        });
        if (trickle)
            drip.start(50);

        // The trickling body would take over an hour: an answer at all is the deadline's.
        JsonClient client(JsonClient::Timeouts{std::chrono::milliseconds(silenceMs), 400ms, 400ms}, nullptr);
        const Outcome outcome =
            post(client, QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(slow.serverPort())), {},
                 JsonClient::Loader(loader), JsonClient::ReplyKind(kind));
        QCOMPARE(outcome.calls, 1);
        QVERIFY(outcome.reply.transportError);
        QCOMPARE(outcome.reply.transportError->localizedDescription, QStringLiteral("The request timed out."));
        QVERIFY(!sockets.isEmpty());
        // The exchange is over: the connection is closed, nothing more is taken in.
        QVERIFY(QTest::qWaitFor([&] {
            return std::all_of(sockets.cbegin(), sockets.cend(),
                               [](QTcpSocket *socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
        }, 10000));
    }

    // Each kind of reply has its own limit: a body of that size is taken, one byte more ends
    // the exchange whether the size was announced or only shows as the body streams in.
    void bodyLimits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("overBy");
        QTest::addColumn<bool>("announced");
        const QList<std::pair<const char *, JsonClient::ReplyKind>> kinds{{"small", JsonClient::ReplyKind::small},
                                                                          {"story", JsonClient::ReplyKind::story},
                                                                          {"cover", JsonClient::ReplyKind::cover},
                                                                          {"narration", JsonClient::ReplyKind::narration}};
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s at its limit", name) << int(kind) << 0 << true;
            QTest::addRow("%s one byte over, announced", name) << int(kind) << 1 << true;
            QTest::addRow("%s one byte over, streamed", name) << int(kind) << 1 << false;
        }
    }

    void bodyLimits()
    {
        QFETCH(int, kind);
        QFETCH(int, overBy);
        QFETCH(bool, announced);
        const JsonClient::Limits limits{1000, 2000, 3000, 4000};
        const qint64 limit = limits.of(JsonClient::ReplyKind(kind));
        HostileHttpServer server;
        QVERIFY(server.listen());
        const QByteArray head = "{\"success\":true,\"data\":{\"text\":\"";
        const QByteArray tail = "\"}}";
        const HostileHttpServer::Answer answer = HostileHttpServer::streamed(
            head, 'a', limit + overBy - head.size() - tail.size(), tail, 0,
            announced ? HostileHttpServer::Length::announced : HostileHttpServer::Length::unannounced);
        server.setDefaultAnswer(answer);

        JsonClient client(JsonClient::Timeouts{}, limits, nullptr);
        const JsonClient::Loader loader = loaderFor(JsonClient::ReplyKind(kind));
        const Outcome outcome = post(client, server.url(QStringLiteral("/x")), {}, loader, JsonClient::ReplyKind(kind));
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!outcome.calledBeforeReturn);
        QVERIFY(!outcome.reply.transportError);
        if (overBy == 0) {
            QVERIFY(!outcome.reply.bodyLimitExceeded);
            QCOMPARE(outcome.reply.body->size(), limit);
            QCOMPARE(outcome.reply.dataObject()->value(QStringLiteral("text")).toString().size(),
                     answer.body.fillCount);
            return;
        }
        QCOMPARE(outcome.reply.bodyLimitExceeded, std::optional<qint64>(limit));
        QCOMPARE(outcome.reply.httpStatus, std::optional<int>(200));
        QVERIFY(!outcome.reply.body);
        QVERIFY(!outcome.reply.successObject);
    }

    // A body without end, and one far too large that announces itself: the exchange ends as
    // soon as the limit is passed (or announced to be), and the connection is closed.
    void oversizedBodyClosesTheConnection_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("endless") << false;
        QTest::newRow("announced") << true;
    }

    void oversizedBodyClosesTheConnection()
    {
        QFETCH(bool, announced);
        HostileHttpServer server;
        QVERIFY(server.listen());
        // Slow enough that an announced body is refused long before its limit could arrive.
        server.setDefaultAnswer(HostileHttpServer::streamed("{\"success\":true,\"data\":{\"text\":\"", ' ',
                                                            announced ? qint64(1) << 40 : -1, {}, announced ? 100 : 200 * 1024));

        JsonClient client(JsonClient::Timeouts{}, JsonClient::Limits{16 * 1024, 16 * 1024, 16 * 1024, 16 * 1024}, nullptr);
        const Outcome outcome = post(client, server.url(QStringLiteral("/x")), {});
        QCOMPARE(outcome.calls, 1);
        QVERIFY(outcome.reply.bodyLimitExceeded);
        QVERIFY(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 10000));
        const qint64 sent = server.bytesSent();
        QTest::qWait(100);
        QCOMPARE(server.bytesSent(), sent);
        if (announced) // ended on the announcement, before the body was taken in
            QVERIFY2(sent < 16 * 1024, qPrintable(QString::number(sent)));
    }

    // A body without end, as fast as loopback allows, while the main thread is held up for a
    // moment (as on a busy machine): chunked for each kind, also after a redirect, and without
    // chunks. The network layer reads no further ahead than its buffer, so what the server gets
    // out before the exchange ends is the kind's limit and what the buffers and sockets hold; the
    // exchange ends there, and the connection is closed.
    void fastBodyWithoutEnd_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("redirected");
        QTest::newRow("small, chunked") << int(JsonClient::ReplyKind::small) << true << false;
        QTest::newRow("story, chunked") << int(JsonClient::ReplyKind::story) << true << false;
        QTest::newRow("cover, chunked") << int(JsonClient::ReplyKind::cover) << true << false;
        QTest::newRow("narration, chunked") << int(JsonClient::ReplyKind::narration) << true << false;
        QTest::newRow("story, chunked, redirected") << int(JsonClient::ReplyKind::story) << true << true;
        QTest::newRow("story, length not announced") << int(JsonClient::ReplyKind::story) << false << false;
    }

    void fastBodyWithoutEnd()
    {
        QFETCH(int, kind);
        QFETCH(bool, chunked);
        QFETCH(bool, redirected);
        // The server on a thread of its own keeps sending while this one is held up.
        ServerThread<HostileHttpServer> server;
        const QUrl url = server.run([&](HostileHttpServer &s) {
            s.setAnswer("/endless", HostileHttpServer::streamed("{\"success\":true,\"data\":{\"text\":\"", 'a', -1, {}, 0,
                                                                chunked ? HostileHttpServer::Length::chunked
                                                                        : HostileHttpServer::Length::unannounced));
            s.setAnswer("/moved", HostileHttpServer::redirect(s.url(QStringLiteral("/endless"))));
            return s.url(redirected ? QStringLiteral("/moved") : QStringLiteral("/endless"));
        });
        auto sent = [&] { return server.run([](HostileHttpServer &s) { return s.bytesSent(); }); };

        JsonClient client;
        const qint64 limit = client.limits().of(JsonClient::ReplyKind(kind));
        const JsonClient::Loader loader = loaderFor(JsonClient::ReplyKind(kind));
        int calls = 0;
        JsonClient::Reply received;
        SocketIntake intake(url.port());
        intake.start();
        client.post(
            url, {},
            [&](const JsonClient::Reply &reply) {
                ++calls;
                received = reply;
            },
            loader, JsonClient::ReplyKind(kind));
        QVERIFY(QTest::qWaitFor([&] { return sent() > 0; }, 30000));
        QThread::msleep(500);
        QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 60000));
        QCOMPARE(received.bodyLimitExceeded, std::optional<qint64>(limit));
        QVERIFY(!received.body);
        const qint64 read = intake.stop();
        QVERIFY2(read <= limit + readAhead,
                 qPrintable(QStringLiteral("%1 bytes read for a limit of %2").arg(read).arg(limit)));
        QVERIFY(QTest::qWaitFor([&] { return server.run([](HostileHttpServer &s) { return s.openConnections(); }) == 0; },
                                10000));
        QTest::qWait(30);
        QCOMPARE(calls, 1);
    }

    // The same over https, from a server that speaks HTTP/2 to a client that offers it (Qt's
    // HTTP/2 layer reads on whatever the read-buffer size): the scripts are asked over HTTP/1.1,
    // where the network layer reads no more than its buffer ahead of the client, so the app
    // reads little more than the limit off the connection.
    void fastBodyWithoutEndOverHttps_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("story") << int(JsonClient::ReplyKind::story);
        QTest::newRow("cover") << int(JsonClient::ReplyKind::cover);
        QTest::newRow("narration") << int(JsonClient::ReplyKind::narration);
    }

    void fastBodyWithoutEndOverHttps()
    {
        QFETCH(int, kind);
        EndlessTlsServer server;
        const QString failure = server.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        JsonClient client;
        client.setSslConfiguration(EndlessTlsServer::clientConfiguration());
        const qint64 limit = client.limits().of(JsonClient::ReplyKind(kind));
        const JsonClient::Loader loader = loaderFor(JsonClient::ReplyKind(kind));
        int calls = 0;
        JsonClient::Reply received;
        SocketIntake intake(server.port());
        intake.start();
        client.post(
            server.url(QStringLiteral("/endless")), {},
            [&](const JsonClient::Reply &reply) {
                ++calls;
                received = reply;
            },
            loader, JsonClient::ReplyKind(kind));
        // The main thread held up while the body flows: the network layer must not read on.
        QVERIFY(QTest::qWaitFor([&] { return !server.began().isEmpty(); }, 30000));
        QThread::msleep(500);
        QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 60000));
        QVERIFY(!received.transportError);
        QCOMPARE(received.bodyLimitExceeded, std::optional<qint64>(limit));
        QVERIFY(!received.body);
        const qint64 read = intake.stop();
        // The protocol agreed on, from the server once the client has ended the answer.
        QVERIFY(QTest::qWaitFor([&] { return !server.ended().isEmpty(); }, 30000));
        const EndlessTlsServer::Ended ended = server.ended().constFirst();
        QVERIFY2(read <= limit + readAhead,
                 qPrintable(QStringLiteral("%1 bytes read over %2 for a limit of %3 (the server wrote %4)")
                                .arg(read)
                                .arg(QString::fromLatin1(ended.protocol))
                                .arg(limit)
                                .arg(ended.bytes)));
        QCOMPARE(ended.protocol, QByteArray("http/1.1"));
        QTest::qWait(30);
        QCOMPARE(calls, 1);
    }

    // The https server of the test above does answer over HTTP/2 a client that offers it.
    void httpsServerSpeaksHttp2()
    {
        EndlessTlsServer server;
        const QString failure = server.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QNetworkAccessManager manager;
        QNetworkRequest request(server.url(QStringLiteral("/endless")));
        request.setSslConfiguration(EndlessTlsServer::clientConfiguration());
        QNetworkReply *reply = manager.get(request);
        QVERIFY(QTest::qWaitFor([&] { return reply->bytesAvailable() > 0 || reply->isFinished(); }, 30000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QVERIFY(reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool());
        reply->abort();
        delete reply;
        QVERIFY(QTest::qWaitFor([&] { return !server.ended().isEmpty(); }, 30000));
        QCOMPARE(server.ended().constFirst().protocol, QByteArray("h2"));
    }

    // A caller that gives up (its own deadline) ends the exchange there: the completion comes
    // once, as a time-out, and the connection is closed; later aborts change nothing.
    void abortEndsTheExchange()
    {
        HostileHttpServer server;
        QVERIFY(server.listen());
        server.setDefaultAnswer(HostileHttpServer::streamed({}, ' ', -1, {}, 20 * 1024));

        JsonClient client;
        int calls = 0;
        JsonClient::Reply received;
        const JsonClient::Handle handle = client.post(server.url(QStringLiteral("/x")), {}, [&](const JsonClient::Reply &reply) {
            ++calls;
            received = reply;
        });
        QVERIFY(QTest::qWaitFor([&] { return server.bytesSent() > 4096; }, 10000));
        QCOMPARE(calls, 0);
        handle.abort();
        QCOMPARE(calls, 0); // never inside the call
        QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 10000));
        QVERIFY(received.transportError);
        QCOMPARE(received.transportError->localizedDescription, QStringLiteral("The request timed out."));
        QVERIFY(!received.body);
        QVERIFY(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 10000));
        handle.abort();
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // A redirect's target passes the same address rule as the first address: one elsewhere
    // over plain http fails as that address itself would, and no request goes there; one on
    // this machine is followed, with the body sent again.
    void redirects_data()
    {
        QTest::addColumn<QString>("target"); // "%1": the port of a second server on this machine
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("followed");
        QTest::newRow("307 to plain http elsewhere") << "http://192.0.2.1/lumotales/storyapi.php" << 307 << false;
        QTest::newRow("308 to plain http elsewhere") << "http://192.0.2.1/x" << 308 << false;
        QTest::newRow("302 to plain http elsewhere") << "http://192.0.2.1/x" << 302 << false;
        QTest::newRow("307 to the any-address, which reaches this machine") << "http://0.0.0.0:%1/landing" << 307 << false;
        QTest::newRow("307 to another loopback port") << "http://127.0.0.1:%1/landing" << 307 << true;
        QTest::newRow("307 to localhost") << "http://localhost:%1/landing" << 307 << true;
    }

    void redirects()
    {
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(bool, followed);
        HostileHttpServer landing;
        QVERIFY(landing.listen());
        landing.setDefaultAnswer(HostileHttpServer::body(R"({"success":true,"data":{"landed":true}})"));
        const QUrl targetUrl(target.contains(QStringLiteral("%1")) ? target.arg(landing.url().port()) : target);
        HostileHttpServer first;
        QVERIFY(first.listen());
        first.setDefaultAnswer(HostileHttpServer::redirect(targetUrl, status));

        JsonClient client;
        const QJsonObject body{{QStringLiteral("prompt"), QStringLiteral("a story for Ava")}};
        const Outcome outcome = post(client, first.url(QStringLiteral("/lumotales/storyapi.php")), body);
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(first.requests().size(), 1);
        if (followed) {
            QVERIFY(!outcome.reply.transportError);
            QVERIFY(outcome.reply.dataObject());
            QCOMPARE(landing.requests().size(), 1);
            QCOMPARE(QJsonDocument::fromJson(landing.requests().first().body).object(), body);
            return;
        }
        const Outcome refused = post(client, targetUrl, body);
        QVERIFY(refused.reply.transportError);
        QCOMPARE(outcome.reply.transportError, refused.reply.transportError);
        QVERIFY(!outcome.reply.body);
        QTest::qWait(100);
        QCOMPARE(landing.requests().size(), 0);
    }

    // The app's client outlives a caller; tests can swap it.
    void sharedClient()
    {
        JsonClient *app = JsonClient::shared();
        QCOMPARE(JsonClient::shared(), app);
        QCOMPARE(app->parent(), qApp);
        JsonClient mine;
        JsonClient::setShared(&mine);
        QCOMPARE(JsonClient::shared(), &mine);
        JsonClient::setShared(nullptr);
        QVERIFY(JsonClient::shared() != &mine);
    }
};

QTEST_MAIN(TestJsonClient)
#include "tst_jsonclient.moc"
