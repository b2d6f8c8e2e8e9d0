#pragma once

// A loopback HTTP server that answers the way a hostile or broken backend could: a body of
// any size streamed at a chosen pace or without end, a length announced up front, chunked
// transfer encoding, or a redirect. Bodies are made as they are sent, so even an endless one takes no memory here.
// It records each request and whether its connection is still open. Tests use it in their
// own thread; a benchmark can run it on a thread of its own (one server per thread).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class HostileHttpServer : public QObject
{
    Q_OBJECT

public:
    // The body of an answer: `head`, then `fill` repeated `fillCount` times (without end when
    // negative), then `tail`.
    struct Body
    {
        QByteArray head;
        char fill = ' ';
        qint64 fillCount = 0;
        QByteArray tail;
        // Whether a Content-Length header announces the size (never for an endless or a
        // chunked body).
        bool announceLength = true;
        // Whether the body is sent with Transfer-Encoding chunked, each piece a chunk of its own.
        bool chunked = false;
        // The pace, 0 for as fast as the client takes it.
        qint64 bytesPerSecond = 0;

        qint64 size() const { return fillCount < 0 ? -1 : head.size() + fillCount + tail.size(); }
    };

    // The answer to requests for one path.
    struct Answer
    {
        int status = 200;
        Body body;
        QUrl location; // a redirect's target
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    explicit HostileHttpServer(QObject *parent = nullptr);
    ~HostileHttpServer() override;

    // Listens on 127.0.0.1 (any free port); the port, or 0 when it cannot listen.
    quint16 listen();
    // "http://127.0.0.1:<port>" followed by `path`.
    QUrl url(const QString &path = QString()) const;

    // How requests for `path` are answered; other paths get the default answer (200, empty).
    void setAnswer(const QByteArray &path, const Answer &answer);
    void setDefaultAnswer(const Answer &answer) { m_default = answer; }
    static Answer body(const QByteArray &bytes);
    static Answer redirect(const QUrl &location, int status = 307);
    // `head`, `fill` `count` times (without end when negative) and `tail`, at `bytesPerSecond`
    // (0 for as fast as the client takes it); a finite body's length is announced unless
    // `length` says otherwise; a chunked body comes in chunks of 64 KiB at most.
    enum class Length { announced, unannounced, chunked };
    static Answer streamed(const QByteArray &head, char fill, qint64 count, const QByteArray &tail = {},
                           qint64 bytesPerSecond = 0, Length length = Length::announced);

    QList<Request> requests() const { return m_requests; }
    // Connections whose peer has not closed them (nor this server, after a complete answer).
    int openConnections() const;
    // Body bytes handed to the network so far (without the chunks' framing).
    qint64 bytesSent() const { return m_bytesSent; }

Q_SIGNALS:
    void requestReceived();

private:
    struct Connection;

    void onReadyRead(QTcpSocket *socket);
    void startAnswer(Connection &connection, const Answer &answer);
    void pump(QTcpSocket *socket);
    void pace();

    QTcpServer m_server;
    QHash<QTcpSocket *, Connection *> m_connections;
    QHash<QByteArray, Answer> m_answers;
    Answer m_default;
    QList<Request> m_requests;
    qint64 m_bytesSent = 0;
};
