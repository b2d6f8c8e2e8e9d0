#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

// An https server on loopback, in a process of its own (endless_tls_server.py, on python3-h2),
// that answers every request with a JSON body without end as fast as the client takes it:
// over HTTP/2 when the client offers it in the TLS handshake, over HTTP/1.1 otherwise. Its
// certificate is the tests' own, for 127.0.0.1.
class EndlessTlsServer
{
public:
    // One answer that ended: the protocol it went over ("h2" or "http/1.1") and the bytes of
    // body the server wrote to the connection.
    struct Ended
    {
        QByteArray protocol;
        qint64 bytes = 0;
    };

    EndlessTlsServer() = default;
    ~EndlessTlsServer();
    EndlessTlsServer(const EndlessTlsServer &) = delete;
    EndlessTlsServer &operator=(const EndlessTlsServer &) = delete;

    // Starts the server and waits until it listens; empty then, or else why it could not start.
    QString start();
    quint16 port() const { return m_port; }
    QUrl url(const QString &path) const;

    // A client configuration that trusts the server's certificate, and no other.
    static QSslConfiguration clientConfiguration();

    // The protocols of the answers begun so far, oldest first, and the answers that ended (as
    // far as the event loop has read the server's output).
    QList<QByteArray> began();
    QList<Ended> ended();

private:
    void readOutput();

    QProcess m_process;
    QByteArray m_pending;
    QList<QByteArray> m_began;
    QList<Ended> m_ended;
    quint16 m_port = 0;
};
