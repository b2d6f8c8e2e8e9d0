#pragma once

#include <QMutex>
#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

// How QML loads pictures from the network: one factory for the whole app, whose managers
// keep what they load in a disk cache shared by every engine and reuse it without asking
// the server again (a cover's address names one picture), so covers seen once also show
// offline. Besides web addresses (https, http) they read the files of the app's own file
// store; any other file is refused.
class CoverNetwork : public QQmlNetworkAccessManagerFactory
{
public:
    // Makes `engine` use the app's factory; also notes where the file store keeps its
    // files. Call on the main thread once the cloud clients are set up.
    static void install(QQmlEngine *engine);
    // The factory every engine of the app uses.
    static CoverNetwork *shared();

    // The folder of the disk cache.
    static QString cacheDirectory();
    static constexpr qint64 maximumCacheSize = 100 * 1024 * 1024;

    // The file store's folder as noted by the last install(); empty when its files live
    // elsewhere (then no file is read through the network managers).
    QString storeFolder() const;
    void setStoreFolder(const QString &folder);

    // Called by QML on the thread that will use the manager.
    QNetworkAccessManager *create(QObject *parent) override;

private:
    mutable QMutex m_mutex;
    QString m_storeFolder;
};

// A network manager of the cover factory (see CoverNetwork).
class CoverNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    CoverNetworkAccessManager(const QString &storeFolder, QObject *parent = nullptr);

    // Whether a file: address names a file inside the store folder.
    static bool isStoreFile(const QUrl &url, const QString &storeFolder);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    QString m_storeFolder;
};
