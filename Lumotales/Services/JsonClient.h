#pragma once

#include "platform/cloud/CloudError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The one client of the web backends' JSON scripts: a POST of a JSON object with
// "Content-Type" "application/json", answered by a JSON object whose Boolean "success"
// decides, whatever the HTTP status. Two loaders: the standard one (60 s without progress)
// and the narration one (120 s without progress and 120 s in all).
//
// Completions run on the client's (main) thread, after post() has returned, exactly once.
// Large bodies are parsed on a worker thread. The client is owned by the application object,
// so a request outlives the screen or model that started it.
class JsonClient : public QObject
{
    Q_OBJECT

public:
    enum class Loader { standard, narration };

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

        // successObject's member `key` when it is an object.
        std::optional<QJsonObject> dataObject(const QString &key = QStringLiteral("data")) const;
    };
    using Completion = std::function<void(const Reply &reply)>;

    struct Timeouts
    {
        std::chrono::milliseconds standard{60000};
        std::chrono::milliseconds narration{120000};
    };

    explicit JsonClient(QObject *parent = nullptr);
    JsonClient(Timeouts timeouts, QObject *parent);
    ~JsonClient() override;

    // The app's client, created on first use and owned by the application object.
    static JsonClient *shared();
    // Replaces the app's client (tests use short time-outs); null forgets it.
    static void setShared(JsonClient *client);

    void post(const QUrl &url, const QJsonObject &body, Completion completion, Loader loader = Loader::standard);

    // Whether the app sends requests to `url`: https with a host, or plain http only to a
    // loopback host (a development backend on this machine).
    static bool isAllowedAddress(const QUrl &url);

    // Bodies from this size on are parsed off the main thread.
    static constexpr qsizetype backgroundParseThreshold = 256 * 1024;
    // The most of a body the client reads in one turn of the event loop.
    static constexpr qint64 readChunk = 256 * 1024;
    // Room set aside up front for a body of announced length, at most.
    static constexpr qint64 maximumReservedBody = 64 * 1024 * 1024;

private:
    QNetworkAccessManager *manager(Loader loader);
    void finish(QNetworkReply *reply, QByteArray body, const Completion &completion);
    // Calls `completion` with `reply` on this thread from the event loop.
    void deliver(Reply reply, const Completion &completion);

    Timeouts m_timeouts;
    QNetworkAccessManager *m_standard = nullptr;
    QNetworkAccessManager *m_narration = nullptr;
};
