// The cover network: QML loads pictures through one factory whose managers keep them in a
// disk cache that every engine shares and reuses without asking the server again, and read
// no file but the file store's own.

#include "ContentTestSupport.h"

#include "Library/CoverNetwork.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using namespace testsupport;

namespace {

// An 8 by 8 picture encoded in memory. Tests compare fetched data with a fresh call, so the same
// colour has to give the same bytes within a run.
QByteArray png(const QColor &color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

// One HTTP server on a local port answers any one-segment path with a blue PNG and counts the
// requests. The tests judge the cache by that count, which they set to zero first. They use
// picture names of their own, because the disk cache is emptied just once, in initTestCase, and a
// name loaded earlier would be served without a request. The Backend, in contrast, is made anew
// around each test.
class TestCoverNetwork : public QObject
{
    Q_OBJECT

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    int m_requests = 0;
    std::unique_ptr<Backend> m_backend;

    QUrl coverUrl(const QString &name) const { return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name)); }

    // The status of an Image that loads `source` in a fresh engine with the cover network.
    int loadInFreshEngine(const QUrl &source)
    {
        // The engine dies on return, so a second call can profit only from what outlives an
        // engine, such as the disk cache.
        QQmlEngine engine;
        CoverNetwork::install(&engine);
        QQmlComponent component(&engine);
        // With `cache: false` the picture stays out of Qt Quick's pixmap cache, which could
        // otherwise answer the second load and hide whether the disk cache works.
        component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        // No Image status is -1, so the caller's comparison with 1 fails.
        if (!image)
            return -1;
        image->setProperty("source", source);
        (void)QTest::qWaitFor([&] { return image->property("status").toInt() != 2 /* Loading */; }, 5000);
        // After a timeout this is still 2, which fails the caller's comparison as well.
        return image->property("status").toInt();
    }

    std::unique_ptr<QNetworkReply> get(QNetworkAccessManager *manager, const QUrl &url)
    {
        // The reply is also a child of the manager, so callers declare the manager first: the
        // reply is then deleted before it, not twice.
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(url)));
        (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 5000);
        return reply;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server.route(QStringLiteral("/<arg>"), [this](const QString &, const QHttpServerRequest &) {
            ++m_requests;
            return QHttpServerResponse(QByteArrayLiteral("image/png"), png(Qt::blue));
        });
        // Port 0 lets the system pick a free one; listen() gives 0 when it fails.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
        // Pictures left by an earlier run would be served from disk and leave the count at 0 where
        // the tests expect 1.
        QDir(CoverNetwork::cacheDirectory()).removeRecursively();
    }

    void init() { m_backend = std::make_unique<Backend>(); }
    void cleanup() { m_backend.reset(); }

    void managersShareTheDiskCache()
    {
        m_requests = 0;
        const QUrl url = coverUrl(QStringLiteral("star.png"));
        {
            // The scope ends the first manager before the second is made, so nothing it holds in
            // memory can help the second.
            std::unique_ptr<QNetworkAccessManager> manager(CoverNetwork::shared()->create(nullptr));
            auto reply = get(manager.get(), url);
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->readAll(), png(Qt::blue));
        }
        QCOMPARE(m_requests, 1);
        std::unique_ptr<QNetworkAccessManager> manager(CoverNetwork::shared()->create(nullptr));
        auto reply = get(manager.get(), url);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), png(Qt::blue));
        QCOMPARE(reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool(), true);
        QCOMPARE(m_requests, 1);
    }

    // A cover is fetched once; another engine (a later launch) takes it from the disk cache.
    void coversComeFromTheDiskCache()
    {
        m_requests = 0;
        const QUrl url = coverUrl(QStringLiteral("moon.png"));
        QCOMPARE(loadInFreshEngine(url), 1 /* Ready */);
        QCOMPARE(m_requests, 1);
        QCOMPARE(loadInFreshEngine(url), 1);
        QCOMPARE(m_requests, 1);
        QVERIFY(!QDir(CoverNetwork::cacheDirectory()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
        // Another picture is fetched.
        QCOMPARE(loadInFreshEngine(coverUrl(QStringLiteral("sun.png"))), 1);
        QCOMPARE(m_requests, 2);
    }

    void oneFactoryForEveryEngine()
    {
        QQmlEngine first;
        QQmlEngine second;
        CoverNetwork::install(&first);
        CoverNetwork::install(&second);
        QCOMPARE(first.networkAccessManagerFactory(), CoverNetwork::shared());
        QCOMPARE(second.networkAccessManagerFactory(), CoverNetwork::shared());
        QVERIFY(first.networkAccessManager()->cache());
    }

    // Files: the file store's own, and nothing else.
    void onlyTheStoresFiles()
    {
        QQmlEngine engine;
        CoverNetwork::install(&engine);
        const QString root = m_backend->storage()->rootFolder();
        QCOMPARE(CoverNetwork::shared()->storeFolder(), root);
        QVERIFY(QDir().mkpath(root + QStringLiteral("/library")));
        QFile stored(root + QStringLiteral("/library/cover.png"));
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.write(png(Qt::red));
        stored.close();
        QFile outside(m_backend->path() + QStringLiteral("/secret.png"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write(png(Qt::green));
        outside.close();

        std::unique_ptr<QNetworkAccessManager> manager(CoverNetwork::shared()->create(nullptr));
        auto inStore = get(manager.get(), QUrl::fromLocalFile(stored.fileName()));
        QCOMPARE(inStore->error(), QNetworkReply::NoError);
        QCOMPARE(inStore->readAll(), png(Qt::red));

        // The second address begins with the store's root, but its two ".." steps climb out of
        // library and then out of the root, so a comparison of the path's beginning would not be
        // enough to refuse it.
        for (const QUrl &refused : {QUrl::fromLocalFile(outside.fileName()),
                                    QUrl::fromLocalFile(root + QStringLiteral("/library/../../secret.png")),
                                    QUrl(QStringLiteral("ftp://127.0.0.1/cover.png"))}) {
            auto reply = get(manager.get(), refused);
            QVERIFY2(reply->error() != QNetworkReply::NoError, qPrintable(refused.toString()));
            QVERIFY(reply->readAll().isEmpty());
        }
        // A link inside the store that points out of it is refused too.
        QVERIFY(QFile::link(outside.fileName(), root + QStringLiteral("/library/link.png")));
        // The link's own path lies in the store, so refusing it takes a look at where it leads.
        auto linked = get(manager.get(), QUrl::fromLocalFile(root + QStringLiteral("/library/link.png")));
        QVERIFY(linked->error() != QNetworkReply::NoError);
    }
};

QTEST_MAIN(TestCoverNetwork)
#include "tst_covernetwork.moc"
