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

// Takes a reply's body in slices of at most JsonClient::readChunk bytes, one slice per turn of
// the event loop, so a large body never holds the main thread up in one long copy; hands the
// whole body over once the reply has finished and all of it is read.
class BodyIntake : public QObject
{
public:
    BodyIntake(QNetworkReply *reply, std::function<void(QByteArray body)> done)
        : QObject(reply)
        , m_reply(reply)
        , m_done(std::move(done))
    {
        connect(reply, &QNetworkReply::readyRead, this, &BodyIntake::schedule);
        connect(reply, &QNetworkReply::finished, this, [this] {
            m_finished = true;
            schedule();
        });
        if (reply->isFinished()) {
            m_finished = true;
            schedule();
        }
    }

private:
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
        if (!m_reserved) {
            m_reserved = true;
            const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (length > 0 && length <= JsonClient::maximumReservedBody)
                m_body.reserve(length);
        }
        // An aborted reply is closed: what it still counts as available can't be read.
        const bool readable = m_reply->isOpen();
        const qint64 slice = readable ? std::min(m_reply->bytesAvailable(), JsonClient::readChunk) : 0;
        if (slice > 0) {
            const qsizetype start = m_body.size();
            m_body.resize(start + slice);
            const qint64 got = m_reply->read(m_body.data() + start, slice);
            m_body.resize(start + std::max<qint64>(got, 0));
        }
        if (readable && m_reply->bytesAvailable() > 0)
            return schedule();
        if (m_finished && m_done)
            std::exchange(m_done, {})(std::move(m_body));
    }

    QNetworkReply *m_reply;
    std::function<void(QByteArray body)> m_done;
    QByteArray m_body;
    bool m_scheduled = false;
    bool m_finished = false;
    bool m_reserved = false;
};

} // namespace

std::optional<QJsonObject> JsonClient::Reply::dataObject(const QString &key) const
{
    if (!successObject)
        return std::nullopt;
    const QJsonValue value = successObject->value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

JsonClient::JsonClient(QObject *parent)
    : JsonClient(Timeouts(), parent)
{
}

JsonClient::JsonClient(Timeouts timeouts, QObject *parent)
    : QObject(parent)
    , m_timeouts(timeouts)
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

void JsonClient::post(const QUrl &url, const QJsonObject &body, Completion completion, Loader loader)
{
    if (!isAllowedAddress(url)) {
        Reply refused;
        refused.transportError = transportError(
            QNetworkReply::ProtocolUnknownError,
            QStringLiteral("The address %1 can't be used: only https addresses, or http on this machine, are allowed.")
                .arg(url.toDisplayString()));
        deliver(std::move(refused), completion);
        return;
    }

    const std::chrono::milliseconds timeout = loader == Loader::narration ? m_timeouts.narration : m_timeouts.standard;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(int(timeout.count()));
    QNetworkReply *reply = manager(loader)->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));

    if (loader == Loader::narration) {
        // The narration loader also limits the whole exchange, not only the silence.
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, reply, [reply] {
            if (reply->isRunning())
                reply->abort();
        });
        deadline->start(timeout);
    }

    new BodyIntake(reply, [this, reply, completion = std::move(completion)](QByteArray received) {
        finish(reply, std::move(received), completion);
    });
}

void JsonClient::finish(QNetworkReply *reply, QByteArray body, const Completion &completion)
{
    reply->deleteLater();
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A time-out, or a failure without any HTTP answer, is a transport error; an answer's
    // status is not looked at, its body decides.
    const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
                          || reply->error() == QNetworkReply::TimeoutError;
    if (timedOut || (reply->error() != QNetworkReply::NoError && !status.isValid())) {
        result.transportError = transportError(
            reply->error(), timedOut ? QStringLiteral("The request timed out.") : reply->errorString());
        deliver(std::move(result), completion);
        return;
    }
    result.httpStatus = status.toInt();
    result.body = std::move(body);

    if (result.body->size() < backgroundParseThreshold) {
        result.successObject = successObjectOf(*result.body);
        deliver(std::move(result), completion);
        return;
    }

    const QByteArray received = *result.body;
    auto *watcher = new QFutureWatcher<std::optional<QJsonObject>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QJsonObject>>::finished, this,
            [this, watcher, result = std::move(result), completion]() mutable {
                watcher->deleteLater();
                result.successObject = watcher->result();
                deliver(std::move(result), completion);
            });
    watcher->setFuture(QtConcurrent::run([received] { return successObjectOf(received); }));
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
