#include "CoverNetwork.h"

#include "Services/FirebaseManager.h"
#include "platform/cloud/embedded/EmbeddedStorage.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QStandardPaths>

void CoverNetwork::install(QQmlEngine *engine)
{
    CoverNetwork *factory = shared();
    QString folder;
    if (FirebaseManager *manager = FirebaseManager::shared()) {
        if (auto *store = qobject_cast<cloud::embedded::EmbeddedStorage *>(manager->storage()))
            folder = store->rootFolder();
    }
    factory->setStoreFolder(folder);
    if (engine && engine->networkAccessManagerFactory() != factory)
        engine->setNetworkAccessManagerFactory(factory);
}

CoverNetwork *CoverNetwork::shared()
{
    // Engines keep a pointer to it until they go, so it lives as long as the process.
    static CoverNetwork factory;
    return &factory;
}

QString CoverNetwork::cacheDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("covers"));
}

QString CoverNetwork::storeFolder() const
{
    QMutexLocker lock(&m_mutex);
    return m_storeFolder;
}

void CoverNetwork::setStoreFolder(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_storeFolder = folder;
}

QNetworkAccessManager *CoverNetwork::create(QObject *parent)
{
    auto *manager = new CoverNetworkAccessManager(storeFolder(), parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(maximumCacheSize);
    manager->setCache(cache);
    return manager;
}

CoverNetworkAccessManager::CoverNetworkAccessManager(const QString &storeFolder, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_storeFolder(storeFolder.isEmpty() ? QString() : QFileInfo(storeFolder).canonicalFilePath())
{
}

bool CoverNetworkAccessManager::isStoreFile(const QUrl &url, const QString &storeFolder)
{
    if (storeFolder.isEmpty() || !url.isLocalFile() || url.hasQuery() || url.hasFragment())
        return false;
    const QFileInfo info(url.toLocalFile());
    if (info.isSymLink())
        return false;
    // Links and ".." are resolved before the comparison.
    const QString canonical = info.canonicalFilePath();
    return !canonical.isEmpty() && canonical.startsWith(storeFolder + u'/') && info.isFile();
}

QNetworkReply *CoverNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                        QIODevice *outgoingData)
{
    const QString scheme = request.url().scheme().toLower();
    if (scheme == u"https" || scheme == u"http") {
        // A picture already in the cache is taken from there, however old (an address names
        // one picture); the others come from the network and go into the cache.
        QNetworkRequest cached(request);
        if (op == GetOperation && cache() && cache()->metaData(request.url()).isValid())
            cached.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
        return QNetworkAccessManager::createRequest(op, cached, outgoingData);
    }
    const bool allowed = (scheme == u"file" && op == GetOperation && isStoreFile(request.url(), m_storeFolder))
        || scheme == u"qrc" || scheme == u"data";
    if (allowed)
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    // Anything else ends in the manager's own error reply for an address it cannot load.
    QNetworkRequest refused(request);
    refused.setUrl(QUrl(QStringLiteral("lumotales-refused:")));
    return QNetworkAccessManager::createRequest(op, refused, outgoingData);
}
