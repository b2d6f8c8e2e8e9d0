#include "HostileHttpServer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// How much of a body is handed to a socket at once, and how much may wait in its buffer.
constexpr qint64 pieceSize = 64 * 1024;
constexpr qint64 socketBacklog = 256 * 1024;
constexpr int paceMilliseconds = 10;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    default:
        return "Status";
    }
}

} // namespace

struct HostileHttpServer::Connection
{
    QTcpSocket *socket = nullptr;
    QByteArray inbox;
    bool answering = false;
    bool done = false;
    Body body;
    qint64 position = 0; // body bytes sent
    qint64 budget = 0;   // bytes the pace allows now

    // Up to `most` bytes of the body from the current position.
    QByteArray next(qint64 most)
    {
        QByteArray piece;
        while (most > 0) {
            if (position < body.head.size()) {
                const qint64 take = std::min<qint64>(most, body.head.size() - position);
                piece += body.head.mid(position, take);
                position += take;
                most -= take;
                continue;
            }
            const qint64 intoFill = position - body.head.size();
            if (body.fillCount < 0 || intoFill < body.fillCount) {
                const qint64 take = body.fillCount < 0 ? most : std::min(most, body.fillCount - intoFill);
                piece += QByteArray(take, body.fill);
                position += take;
                most -= take;
                continue;
            }
            const qint64 intoTail = intoFill - body.fillCount;
            if (intoTail < body.tail.size()) {
                const qint64 take = std::min<qint64>(most, body.tail.size() - intoTail);
                piece += body.tail.mid(intoTail, take);
                position += take;
                most -= take;
                continue;
            }
            break;
        }
        return piece;
    }
};

HostileHttpServer::HostileHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto *connection = new Connection;
            connection->socket = socket;
            m_connections.insert(socket, connection);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (Connection *c = m_connections.value(socket))
                    c->done = true;
            });
        }
    });
    auto *timer = new QTimer(this);
    timer->setInterval(paceMilliseconds);
    connect(timer, &QTimer::timeout, this, &HostileHttpServer::pace);
    timer->start();
}

HostileHttpServer::~HostileHttpServer()
{
    for (Connection *connection : std::as_const(m_connections)) {
        connection->socket->abort();
        delete connection;
    }
}

quint16 HostileHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0) ? m_server.serverPort() : 0;
}

QUrl HostileHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void HostileHttpServer::setAnswer(const QByteArray &path, const Answer &answer)
{
    m_answers.insert(path, answer);
}

HostileHttpServer::Answer HostileHttpServer::body(const QByteArray &bytes)
{
    Answer answer;
    answer.body.head = bytes;
    return answer;
}

HostileHttpServer::Answer HostileHttpServer::streamed(const QByteArray &head, char fill, qint64 count,
                                                      const QByteArray &tail, qint64 bytesPerSecond, Length length)
{
    Answer answer;
    answer.body.head = head;
    answer.body.fill = fill;
    answer.body.fillCount = count;
    answer.body.tail = tail;
    answer.body.announceLength = length == Length::announced;
    answer.body.chunked = length == Length::chunked;
    answer.body.bytesPerSecond = bytesPerSecond;
    return answer;
}

HostileHttpServer::Answer HostileHttpServer::redirect(const QUrl &location, int status)
{
    Answer answer;
    answer.status = status;
    answer.location = location;
    return answer;
}

int HostileHttpServer::openConnections() const
{
    return int(std::count_if(m_connections.cbegin(), m_connections.cend(), [](const Connection *c) {
        return c->socket->state() != QAbstractSocket::UnconnectedState;
    }));
}

void HostileHttpServer::onReadyRead(QTcpSocket *socket)
{
    Connection *connection = m_connections.value(socket);
    if (!connection)
        return;
    connection->inbox += socket->readAll();
    if (connection->answering)
        return;
    const qsizetype end = connection->inbox.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = connection->inbox.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    qint64 length = 0;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (connection->inbox.size() < end + 4 + length)
        return;
    Request request{requestLine.value(0), requestLine.value(1), connection->inbox.mid(end + 4, length)};
    m_requests.append(request);
    startAnswer(*connection, m_answers.value(request.path, m_default));
    Q_EMIT requestReceived();
}

void HostileHttpServer::startAnswer(Connection &connection, const Answer &answer)
{
    connection.answering = true;
    connection.body = answer.body;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    head += "Content-Type: application/json\r\nConnection: close\r\n";
    if (answer.location.isValid()) {
        head += "Location: " + answer.location.toEncoded() + "\r\n";
        connection.body = Body();
    }
    if (connection.body.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (connection.body.announceLength && connection.body.size() >= 0)
        head += "Content-Length: " + QByteArray::number(connection.body.size()) + "\r\n";
    head += "\r\n";
    connection.socket->write(head);
    pump(connection.socket);
}

void HostileHttpServer::pump(QTcpSocket *socket)
{
    Connection *connection = m_connections.value(socket);
    if (!connection || !connection->answering || connection->done)
        return;
    const bool paced = connection->body.bytesPerSecond > 0;
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < socketBacklog) {
        const qint64 allowance = paced ? std::min(pieceSize, connection->budget) : pieceSize;
        if (allowance <= 0)
            return;
        const QByteArray piece = connection->next(allowance);
        if (piece.isEmpty()) {
            if (connection->body.chunked)
                socket->write("0\r\n\r\n");
            connection->done = true;
            socket->disconnectFromHost();
            return;
        }
        if (connection->body.chunked)
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        else
            socket->write(piece);
        m_bytesSent += piece.size();
        if (paced)
            connection->budget -= piece.size();
    }
}

void HostileHttpServer::pace()
{
    for (Connection *connection : std::as_const(m_connections)) {
        if (!connection->answering || connection->done || connection->body.bytesPerSecond <= 0)
            continue;
        // At most one tick's worth waits unused.
        const qint64 perTick = std::max<qint64>(1, connection->body.bytesPerSecond * paceMilliseconds / 1000);
        connection->budget = std::min(connection->budget + perTick, perTick);
        pump(connection->socket);
    }
}
