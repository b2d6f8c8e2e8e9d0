#include "EndlessTlsServer.h"

#include <QFile>
#include <QSslCertificate>

namespace {

QString script()
{
    return QStringLiteral(LUMOTALES_TEST_SUPPORT_DIR "/endless_tls_server.py");
}

// The tests' certificate for 127.0.0.1 (the web page's showcase uses it too).
QString certificateFile(const char *name)
{
    return QStringLiteral(LUMOTALES_LOOPBACK_CERT_DIR "/") + QLatin1String(name);
}

} // namespace

EndlessTlsServer::~EndlessTlsServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString EndlessTlsServer::start()
{
    // The Debian interpreter, where python3-h2 installs the h2 module.
    const QString python = QStringLiteral(LUMOTALES_SYSTEM_PYTHON3);
    m_process.start(python, {script(), QStringLiteral("--cert"), certificateFile("loopback-cert.pem"),
                             QStringLiteral("--key"), certificateFile("loopback-key.pem")});
    if (!m_process.waitForStarted())
        return QStringLiteral("%1 did not start: %2").arg(python, m_process.errorString());
    while (m_port == 0) {
        if (!m_process.waitForReadyRead(30000)) {
            m_process.waitForFinished(1000);
            return QStringLiteral("The https test server did not start (it needs python3-h2: scripts/setup installs "
                                  "it): %1")
                .arg(QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed());
        }
        readOutput();
    }
    return {};
}

QUrl EndlessTlsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QSslConfiguration EndlessTlsServer::clientConfiguration()
{
    QFile file(certificateFile("loopback-cert.pem"));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(
        file.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(file.readAll()) : QList<QSslCertificate>());
    return configuration;
}

QList<QByteArray> EndlessTlsServer::began()
{
    readOutput();
    return m_began;
}

QList<EndlessTlsServer::Ended> EndlessTlsServer::ended()
{
    readOutput();
    return m_ended;
}

void EndlessTlsServer::readOutput()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QList<QByteArray> words = m_pending.left(end).trimmed().split(' ');
        m_pending.remove(0, end + 1);
        if (words.size() == 2 && words[0] == "port")
            m_port = words[1].toUShort();
        else if (words.size() == 2 && words[0] == "began")
            m_began.append(words[1]);
        else if (words.size() == 3 && words[0] == "ended")
            m_ended.append({words[1], words[2].toLongLong()});
    }
}
