#include "StoryBackendDouble.h"

#include "StandInCover.h"
#include "StandInStory.h"

#include <QBuffer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>

namespace {

QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString methodName(QHttpServerRequest::Method method)
{
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QString::fromLatin1(key).toUpper() : QStringLiteral("?");
}

QString sizeText(qsizetype bytes)
{
    return bytes < 10 * 1024 ? QStringLiteral("%1 bytes").arg(bytes) : QStringLiteral("%1 KB").arg(bytes / 1024);
}

// The narration: a short reading from the app's own sample library, the same for every story.
const QByteArray &narration()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(":/standin/narration.mp3"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

} // namespace

StoryBackendDouble::StoryBackendDouble(QObject *parent)
    : QObject(parent)
{
    for (Script script : {Script::story, Script::image, Script::voice, Script::log, Script::signUp}) {
        m_server.route(path(script), QHttpServerRequest::Method::Post, [this, script](const QHttpServerRequest &request) {
            const QJsonDocument json = QJsonDocument::fromJson(request.body());
            m_requests.append({script, request.value("Content-Type"), request.body(),
                               json.isObject() ? json.object() : QJsonObject()});
            const auto scripted = m_replies.constFind(script);
            Reply reply;
            QString summary;
            if (scripted != m_replies.cend()) {
                reply = *scripted;
                summary = QStringLiteral("scripted reply, %1").arg(sizeText(reply.body.size()));
            } else {
                Answer answered = answer(script, json.object());
                reply.body = answered.body;
                summary = answered.summary;
            }
            const QString line = QStringLiteral("%1 %2 %3 %4")
                                     .arg(methodName(request.method()), path(script))
                                     .arg(int(reply.status))
                                     .arg(summary);
            QMetaObject::invokeMethod(
                this,
                [this, script, line] {
                    Q_EMIT called(line);
                    Q_EMIT requestAnswered(script);
                },
                Qt::QueuedConnection);
            return QHttpServerResponse(QByteArrayLiteral("application/json"), reply.body, reply.status);
        });
    }
    m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const auto status = QHttpServerResponder::StatusCode::NotFound;
        responder.write(status);
        const QString line = QStringLiteral("%1 %2 %3 not a script of the story backend")
                                 .arg(methodName(request.method()), request.url().path())
                                 .arg(int(status));
        QMetaObject::invokeMethod(this, [this, line] { Q_EMIT called(line); }, Qt::QueuedConnection);
    });
}

quint16 StoryBackendDouble::listen(quint16 port)
{
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port;
}

QUrl StoryBackendDouble::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void StoryBackendDouble::setReply(Script script, const Reply &reply)
{
    m_replies.insert(script, reply);
}

void StoryBackendDouble::clearReplies()
{
    m_replies.clear();
}

QList<StoryBackendDouble::Request> StoryBackendDouble::requests(Script script) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.script == script)
            found.append(request);
    }
    return found;
}

QString StoryBackendDouble::path(Script script)
{
    switch (script) {
    case Script::story:
        return QStringLiteral("/lumotales/storyapi.php");
    case Script::image:
        return QStringLiteral("/lumotales/imageapi.php");
    case Script::voice:
        return QStringLiteral("/lumotales/voiceapi.php");
    case Script::log:
        return QStringLiteral("/lumotales/log_request.php");
    case Script::signUp:
        return QStringLiteral("/lumotales/signup.php");
    }
    return {};
}

StoryBackendDouble::Answer StoryBackendDouble::answer(Script script, const QJsonObject &request)
{
    const QString prompt = request.value(QStringLiteral("prompt")).toString();
    switch (script) {
    case Script::story: {
        const QString language = request.value(QStringLiteral("language")).toString();
        const standin::Tale tale = standin::tell(prompt, language);
        QString summary = QStringLiteral("story \"%1\" in %2").arg(tale.title, tale.writtenIn);
        if (tale.fallback)
            summary += QStringLiteral(" (no template for \"%1\")").arg(language);
        return {storyReply(prompt, language), summary};
    }
    case Script::image: {
        const QByteArray png = drawCover(prompt);
        return {successReply(QJsonObject{{QStringLiteral("image"), QString::fromLatin1(png.toBase64())}}),
                QStringLiteral("cover, %1 PNG: %2").arg(sizeText(png.size()), standin::sceneFor(prompt).describe())};
    }
    case Script::voice:
        return {voiceReply(), QStringLiteral("narration, %1 MP3 (the same short reading for every story)")
                                  .arg(sizeText(narration().size()))};
    case Script::log:
        return {logReply(), QStringLiteral("story request logged")};
    case Script::signUp:
        return {signUpReply(), QStringLiteral("sign-up logged")};
    }
    return {};
}

QByteArray StoryBackendDouble::successReply(const QJsonObject &data)
{
    return toJson(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
}

QByteArray StoryBackendDouble::storyReply(const QString &prompt, const QString &language)
{
    const standin::Tale tale = standin::tell(prompt, language);
    return successReply(QJsonObject{{QStringLiteral("title"), tale.title},
                                    {QStringLiteral("content"), tale.content},
                                    {QStringLiteral("tags"), QJsonArray::fromStringList(tale.tags)}});
}

QByteArray StoryBackendDouble::imageReply(const QString &prompt)
{
    return successReply(QJsonObject{{QStringLiteral("image"), QString::fromLatin1(drawCover(prompt).toBase64())}});
}

QByteArray StoryBackendDouble::voiceReply()
{
    return successReply(QJsonObject{{QStringLiteral("audio"), QString::fromLatin1(narration().toBase64())}});
}

QByteArray StoryBackendDouble::logReply()
{
    return successReply(QJsonObject{{QStringLiteral("logged"), true}});
}

QByteArray StoryBackendDouble::signUpReply()
{
    return successReply(QJsonObject{{QStringLiteral("logged"), true}});
}

QByteArray StoryBackendDouble::drawCover(const QString &prompt, int size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    standin::drawCover(standin::sceneFor(prompt), size).save(&buffer, "PNG");
    return png;
}
