#include "JsonClient.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

QPointer<JsonClient> &sharedSlot()
{
    static QPointer<JsonClient> client;
    return client;
}

std::optional<QJsonObject> successObjectOf(const QByteArray &body)
{
    const QJsonDocument json = QJsonDocument::fromJson(body);
    if (!json.isObject())
        return std::nullopt;
    QJsonObject object = json.object();
    const QJsonValue success = object.value(QStringLiteral("success"));
    if (!success.isBool() || !success.toBool())
        return std::nullopt;
    return object;
}

cloud::Error transportError(QNetworkReply::NetworkError code, const QString &description)
{
    return {QStringLiteral("QNetworkReply"), int(code), description};
}

} // namespace

// One exchange of the client: takes the reply's body in slices of at most
// JsonClient::readChunk bytes, one slice per turn of the event loop, and hands the slices over
// once the reply has finished and all of it is read (a large body is joined off the main
// thread, so it never holds the main thread up in one long copy). It ends the exchange at once
// when the body, as announced or as it streams in, grows past its limit, when a redirect leads
// to an address the app may not use, or when its owner gives up on it.
class JsonExchange : public QObject
{
public:
    using Ending = JsonClient::Ending;
    // Called once the exchange has ended, with the body read (none when it was ended early).
    using Done = std::function<void(JsonExchange *exchange, QByteArrayList slices, qint64 size)>;

    JsonExchange(QNetworkReply *reply, qint64 limit, Done done)
        : QObject(reply)
        , m_reply(reply)
        , m_limit(limit)
        , m_done(std::move(done))
    {
        limitNetworkBuffer();
        connect(reply, &QNetworkReply::metaDataChanged, this, &JsonExchange::checkAnnouncedLength);
        connect(reply, &QNetworkReply::redirected, this, &JsonExchange::checkRedirect);
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            if (withinLimit())
                schedule();
        });
        connect(reply, &QNetworkReply::finished, this, [this] {
            m_finished = true;
            schedule();
        });
        if (reply->isFinished()) {
            m_finished = true;
            schedule();
        }
    }

    // Ends the exchange now: the connection closes and nothing more is read. A reply that
    // has been received in full no longer times out.
    void stop(Ending why)
    {
        if (m_ending != Ending::none || (why == Ending::timedOut && m_finished))
            return;
        m_ending = why;
        m_slices.clear();
        m_received = 0;
        if (m_reply->isRunning())
            m_reply->abort();
        if (m_finished)
            schedule();
    }

    Ending ending() const { return m_ending; }
    qint64 limit() const { return m_limit; }
    // The address of a redirect that was refused.
    QUrl refusedTarget() const { return m_refusedTarget; }

private:
    void checkAnnouncedLength()
    {
        bool known = false;
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // The announcement of a redirect's own body says nothing about the reply's.
        if (known && length > m_limit && !isRedirect())
            stop(Ending::tooLarge);
    }

    bool isRedirect() const
    {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 300 && status < 400 && m_reply->hasRawHeader("Location");
    }

    void checkRedirect(const QUrl &target)
    {
        if (!JsonClient::isAllowedAddress(target)) {
            m_refusedTarget = target;
            return stop(Ending::refusedRedirect);
        }
        Q_EMIT m_reply->redirectAllowed();
        // The redirected request is a new one in the network layer's thread.
        limitNetworkBuffer();
    }

    // Limits how much of the body the network layer reads ahead of the exchange. Qt's HTTP
    // thread takes the size only while it holds the request, which happens a turn or two of the
    // event loop after post() or after a redirect is allowed: a size set before is lost, and that
    // thread then reads on without waiting for the exchange (a fast chunked body without pause,
    // past every limit). So the size is set again on each of the next few turns.
    void limitNetworkBuffer(int turns = 3)
    {
        if (m_ending != Ending::none || !m_reply->isRunning())
            return;
        m_reply->setReadBufferSize(std::min(m_limit + 1, JsonClient::networkBuffer));
        if (turns > 0)
            QMetaObject::invokeMethod(this, [this, turns] { limitNetworkBuffer(turns - 1); }, Qt::QueuedConnection);
    }

    // Whether all the body received so far is within the limit; ends the exchange when not.
    bool withinLimit()
    {
        if (m_ending != Ending::none)
            return false;
        const qint64 received = m_received + (m_reply->isOpen() ? m_reply->bytesAvailable() : 0);
        if (received <= m_limit)
            return true;
        stop(Ending::tooLarge);
        return false;
    }

    void schedule()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(this, [this] { readSlice(); }, Qt::QueuedConnection);
    }

    void readSlice()
    {
        m_scheduled = false;
        // An aborted reply is closed: what it still counts as available can't be read.
        const bool readable = m_ending == Ending::none && m_reply->isOpen() && withinLimit();
        const qint64 slice = readable ? std::min(m_reply->bytesAvailable(), JsonClient::readChunk) : 0;
        if (slice > 0) {
            QByteArray piece = m_reply->read(slice);
            m_received += piece.size();
            m_slices.append(std::move(piece));
        }
        if (readable && m_reply->bytesAvailable() > 0)
            return schedule();
        if (m_finished && m_done)
            std::exchange(m_done, {})(this, std::exchange(m_slices, {}), m_received);
    }

    QNetworkReply *m_reply;
    qint64 m_limit;
    Done m_done;
    QByteArrayList m_slices;
    qint64 m_received = 0;
    QUrl m_refusedTarget;
    Ending m_ending = Ending::none;
    bool m_scheduled = false;
    bool m_finished = false;
};

std::optional<QJsonObject> JsonClient::Reply::dataObject(const QString &key) const
{
    if (!successObject)
        return std::nullopt;
    const QJsonValue value = successObject->value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

qint64 JsonClient::Limits::of(ReplyKind kind) const
{
    switch (kind) {
    case ReplyKind::small:
        return small;
    case ReplyKind::story:
        return story;
    case ReplyKind::cover:
        return cover;
    case ReplyKind::narration:
        return narration;
    }
    return small;
}

void JsonClient::Handle::abort() const
{
    if (auto *exchange = static_cast<JsonExchange *>(m_exchange.data()))
        exchange->stop(Ending::timedOut);
}

JsonClient::JsonClient(QObject *parent)
    : JsonClient(Timeouts(), Limits(), parent)
{
}

JsonClient::JsonClient(Timeouts timeouts, QObject *parent)
    : JsonClient(timeouts, Limits(), parent)
{
}

JsonClient::JsonClient(Timeouts timeouts, Limits limits, QObject *parent)
    : QObject(parent)
    , m_timeouts(timeouts)
    , m_limits(limits)
{
}

JsonClient::~JsonClient() = default;

JsonClient *JsonClient::shared()
{
    QPointer<JsonClient> &client = sharedSlot();
    if (!client)
        client = new JsonClient(QCoreApplication::instance());
    return client;
}

void JsonClient::setShared(JsonClient *client)
{
    sharedSlot() = client;
}

bool JsonClient::isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QNetworkAccessManager *JsonClient::manager(Loader loader)
{
    QNetworkAccessManager *&slot = loader == Loader::narration ? m_narration : m_standard;
    if (!slot)
        slot = new QNetworkAccessManager(this);
    return slot;
}

cloud::Error JsonClient::refusedAddressError(const QUrl &url)
{
    return transportError(
        QNetworkReply::ProtocolUnknownError,
        QStringLiteral("The address %1 can't be used: only https addresses, or http on this machine, are allowed.")
            .arg(url.toDisplayString()));
}

JsonClient::Handle JsonClient::post(const QUrl &url, const QJsonObject &body, Completion completion, Loader loader,
                                    ReplyKind kind)
{
    Handle handle;
    if (!isAllowedAddress(url)) {
        Reply refused;
        refused.transportError = refusedAddressError(url);
        deliver(std::move(refused), completion);
        return handle;
    }

    const std::chrono::milliseconds timeout = loader == Loader::narration ? m_timeouts.narration : m_timeouts.standard;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(int(timeout.count()));
    // Each redirect is checked like the first address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // HTTP/1.1 also over https: Qt's HTTP/2 layer reads on and widens the server's window
    // whatever the reply's read-buffer size, so only HTTP/1.1 keeps the body's read-ahead bounded.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);
    QNetworkReply *reply = manager(loader)->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));

    auto *exchange = new JsonExchange(reply, m_limits.of(kind),
                                      [this, reply, completion = std::move(completion)](
                                          JsonExchange *ended, QByteArrayList slices, qint64 size) {
                                          finish(reply, *ended, std::move(slices), size, completion);
                                      });
    handle.m_exchange = exchange;

    // Some exchanges are also limited in all, not only in their silence.
    if (const std::optional<std::chrono::milliseconds> inAll = deadline(loader, kind)) {
        auto *timer = new QTimer(exchange);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, exchange, [exchange] { exchange->stop(Ending::timedOut); });
        timer->start(*inAll);
    }
    return handle;
}

std::optional<std::chrono::milliseconds> JsonClient::deadline(Loader loader, ReplyKind kind) const
{
    if (loader == Loader::narration)
        return m_timeouts.narration;
    if (kind == ReplyKind::small)
        return m_timeouts.small;
    // Story texts and covers: the story request's own deadline.
    return std::nullopt;
}

void JsonClient::finish(QNetworkReply *reply, const JsonExchange &exchange, QByteArrayList slices, qint64 size,
                        const Completion &completion)
{
    reply->deleteLater();
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (exchange.ending() == Ending::refusedRedirect) {
        result.transportError = refusedAddressError(exchange.refusedTarget());
        deliver(std::move(result), completion);
        return;
    }
    if (exchange.ending() == Ending::tooLarge) {
        if (status.isValid())
            result.httpStatus = status.toInt();
        result.bodyLimitExceeded = exchange.limit();
        deliver(std::move(result), completion);
        return;
    }
    // A time-out, or a failure without any HTTP answer, is a transport error; an answer's
    // status is not looked at, its body decides.
    const bool timedOut = exchange.ending() == Ending::timedOut
                          || reply->error() == QNetworkReply::OperationCanceledError
                          || reply->error() == QNetworkReply::TimeoutError;
    if (timedOut || (reply->error() != QNetworkReply::NoError && !status.isValid())) {
        result.transportError = transportError(
            reply->error(), timedOut ? QStringLiteral("The request timed out.") : reply->errorString());
        deliver(std::move(result), completion);
        return;
    }
    result.httpStatus = status.toInt();

    if (size < backgroundParseThreshold) {
        result.body = slices.join();
        result.successObject = successObjectOf(*result.body);
        deliver(std::move(result), completion);
        return;
    }

    using Parsed = std::pair<QByteArray, std::optional<QJsonObject>>;
    auto *watcher = new QFutureWatcher<Parsed>(this);
    connect(watcher, &QFutureWatcher<Parsed>::finished, this,
            [this, watcher, result = std::move(result), completion]() mutable {
                watcher->deleteLater();
                Parsed parsed = watcher->result();
                result.body = std::move(parsed.first);
                result.successObject = std::move(parsed.second);
                deliver(std::move(result), completion);
            });
    watcher->setFuture(QtConcurrent::run([slices = std::move(slices)]() mutable {
        QByteArray body = slices.join();
        slices.clear();
        std::optional<QJsonObject> object = successObjectOf(body);
        return Parsed(std::move(body), std::move(object));
    }));
}

void JsonClient::deliver(Reply reply, const Completion &completion)
{
    QMetaObject::invokeMethod(
        this, [reply = std::move(reply), completion] {
            if (completion)
                completion(reply);
        },
        Qt::QueuedConnection);
}
