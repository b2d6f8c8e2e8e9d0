#pragma once

// A stand-in for the story backend on the loopback address: the four scripts under
// /lumotales/, answering with stories of our own writing, a drawn cover and a short
// narration, unless a test has scripted another answer. Every request is recorded.
// Tests use it in-process; story-backend-double runs it on its own for trying the app.

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>

class StoryBackendDouble : public QObject
{
    Q_OBJECT

public:
    enum class Script { story, image, voice, log };

    struct Request
    {
        Script script;
        QByteArray contentType;
        QByteArray body;
        QJsonObject json; // the body when it is a JSON object

        friend bool operator==(const Request &, const Request &) = default;
    };

    struct Reply
    {
        QByteArray body;
        QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
    };

    explicit StoryBackendDouble(QObject *parent = nullptr);

    // Listens on 127.0.0.1 (`port` 0: any free port); the port, or 0 when it cannot listen.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>", the value for the storyBackendBaseUrl setting.
    QUrl baseUrl() const;

    // From now on `script` answers `reply`; clearReplies() returns to the default answers.
    void setReply(Script script, const Reply &reply);
    void clearReplies();

    QList<Request> requests() const { return m_requests; }
    QList<Request> requests(Script script) const;
    void clearRequests() { m_requests.clear(); }

    static QString path(Script script);

    // The default answers.
    static QByteArray storyReply(const QString &prompt);
    static QByteArray imageReply(const QString &prompt);
    static QByteArray voiceReply();
    static QByteArray logReply();

    // Replies of the scripts' shape around `data`.
    static QByteArray successReply(const QJsonObject &data);

    // The stories the double tells, and the cover it draws for one of them (PNG).
    static int storyCount();
    static int storyIndexFor(const QString &prompt);
    static QByteArray drawCover(int storyIndex, int size = 768);

Q_SIGNALS:
    // After a request was answered.
    void requestAnswered(StoryBackendDouble::Script script);

private:
    QByteArray answer(Script script, const QJsonObject &request) const;

    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<Script, Reply> m_replies;
    QList<Request> m_requests;
};
