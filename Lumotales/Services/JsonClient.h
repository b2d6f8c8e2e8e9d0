#pragma once

#include "platform/cloud/CloudError.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class JsonExchange;

// The one client of the web backends' JSON scripts: a POST of a JSON object with
// "Content-Type" "application/json", answered by a JSON object whose Boolean "success"
// decides, whatever the HTTP status. Two loaders: the standard one (60 s without progress)
// and the narration one (120 s without progress and 120 s in all). An exchange whose reply is
// a few short texts also ends 60 s after it started; story texts and covers end with the story
// request that asks for them.
//
// Requests go only to addresses isAllowedAddress() accepts, redirects included, and over
// HTTP/1.1 (https too), where the network layer reads at most networkBuffer ahead. Each kind
// of reply has a size limit, checked while the body streams in: past it the exchange is ended
// at once and the reply carries no body.
//
// Completions run on the client's (main) thread, after post() has returned, exactly once.
// Large bodies are parsed on a worker thread. The client is owned by the application object,
// so a request outlives the screen or model that started it.
class JsonClient : public QObject
{
    Q_OBJECT

public:
    enum class Loader { standard, narration };
    // What a reply carries, which decides how large its body may be.
    enum class ReplyKind { small, story, cover, narration };

    struct Reply
    {
        // Set when no answer came: no connection, a time-out, an address the app may not use.
        std::optional<cloud::Error> transportError;
        std::optional<int> httpStatus;
        // The answer's body; none when no answer came.
        std::optional<QByteArray> body;
        // The answer's top-level object when the body is a JSON object whose "success" is the
        // Boolean true; none for anything else.
        std::optional<QJsonObject> successObject;
        // Set when the body grew past this limit of its kind (bytes): the exchange was ended
        // there and nothing of the body is kept.
        std::optional<qint64> bodyLimitExceeded;

        // successObject's member `key` when it is an object.
        std::optional<QJsonObject> dataObject(const QString &key = QStringLiteral("data")) const;
    };
    using Completion = std::function<void(const Reply &reply)>;

    struct Timeouts
    {
        // Without progress, on the standard loader.
        std::chrono::milliseconds standard{60000};
        // Without progress and in all, on the narration loader.
        std::chrono::milliseconds narration{120000};
        // In all, for a reply of the small kind: the request report, publishing, the sign-up log.
        std::chrono::milliseconds small{60000};
    };

    // The most bytes a reply body of each kind may have. A story is a few thousand words; a
    // cover a picture of a few MB and a narration some minutes of compressed audio, both as
    // base64 text; the other scripts answer a few short texts.
    struct Limits
    {
        qint64 small = 256 * 1024;
        qint64 story = 4 * 1024 * 1024;
        qint64 cover = 16 * 1024 * 1024;
        qint64 narration = 32 * 1024 * 1024;

        qint64 of(ReplyKind kind) const;
    };

    // A request on its way, for a caller with a deadline of its own.
    class Handle
    {
    public:
        // Ends the exchange now as timed out: the connection is closed, no further byte is
        // read, and the completion still comes once, with the time-out error. Nothing happens
        // once the reply has been received.
        void abort() const;

    private:
        friend class JsonClient;
        QPointer<QObject> m_exchange;
    };

    explicit JsonClient(QObject *parent = nullptr);
    JsonClient(Timeouts timeouts, QObject *parent);
    JsonClient(Timeouts timeouts, Limits limits, QObject *parent);
    ~JsonClient() override;

    // The app's client, created on first use and owned by the application object.
    static JsonClient *shared();
    // Replaces the app's client (tests use short time-outs and small limits); null forgets it.
    static void setShared(JsonClient *client);

    Handle post(const QUrl &url, const QJsonObject &body, Completion completion, Loader loader = Loader::standard,
                ReplyKind kind = ReplyKind::small);

    const Limits &limits() const { return m_limits; }

    // The TLS configuration of later https requests, in place of the default one (tests trust
    // their own certificate with it).
    void setSslConfiguration(const QSslConfiguration &configuration) { m_sslConfiguration = configuration; }

    // Whether the app sends requests to `url`: https with a host, or plain http only to a
    // loopback host (a development backend on this machine).
    static bool isAllowedAddress(const QUrl &url);

    // Bodies from this size on are parsed off the main thread.
    static constexpr qsizetype backgroundParseThreshold = 256 * 1024;
    // The most of a body the client reads in one turn of the event loop.
    static constexpr qint64 readChunk = 256 * 1024;
    // The most of a body the network layer holds for the client before it waits for a read.
    static constexpr qint64 networkBuffer = 1024 * 1024;

private:
    // Why the client ended an exchange before its reply was complete.
    enum class Ending { none, timedOut, refusedRedirect, tooLarge };
    friend class ::JsonExchange;

    QNetworkAccessManager *manager(Loader loader);
    // How long an exchange may take in all, when that is limited.
    std::optional<std::chrono::milliseconds> deadline(Loader loader, ReplyKind kind) const;
    void finish(QNetworkReply *reply, const JsonExchange &exchange, QByteArrayList slices, qint64 size,
                const Completion &completion);
    static cloud::Error refusedAddressError(const QUrl &url);
    // Calls `completion` with `reply` on this thread from the event loop.
    void deliver(Reply reply, const Completion &completion);

    Timeouts m_timeouts;
    Limits m_limits;
    std::optional<QSslConfiguration> m_sslConfiguration;
    QNetworkAccessManager *m_standard = nullptr;
    QNetworkAccessManager *m_narration = nullptr;
};
