#pragma once

// The file storage client: references by slash-separated path, upload of bytes, download
// address, reference from a download address, listing of a folder, deletion of a file or of
// a folder with everything in it.
//
// Every callback runs on the main thread, later than the call that started the work.

#include "CloudError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace cloud {

class Storage;

struct StorageMetadata
{
    QString path;
    qint64 size = 0;
    QString contentType;
};

class StorageReference;
struct StorageListResult;

using StorageUploadCallback = std::function<void(const std::optional<StorageMetadata> &metadata, const std::optional<Error> &error)>;
using StorageURLCallback = std::function<void(const std::optional<QUrl> &url, const std::optional<Error> &error)>;
using StorageErrorCallback = std::function<void(const std::optional<Error> &error)>;
using StorageListCallback = std::function<void(const std::optional<StorageListResult> &result, const std::optional<Error> &error)>;

class StorageReference
{
public:
    StorageReference(Storage *storage, const QString &fullPath) : m_storage(storage), m_fullPath(fullPath) {}

    const QString &fullPath() const { return m_fullPath; }
    QString name() const { return m_fullPath.section(u'/', -1); }
    // A reference to `path` below this one ("a/b" adds two segments).
    StorageReference child(const QString &path) const
    {
        return StorageReference(m_storage, m_fullPath.isEmpty() ? path : m_fullPath + u'/' + path);
    }

    void putData(const QByteArray &data, const QString &contentType, StorageUploadCallback completion) const;
    void downloadURL(StorageURLCallback completion) const;
    void deleteFile(StorageErrorCallback completion) const;
    // The files and folders directly below this reference (a folder that holds nothing, or
    // does not exist, lists nothing).
    void listAll(StorageListCallback completion) const;
    // Deletes whatever is at this reference, a folder with everything below it, listed or
    // not; nothing that a link leads to is touched. Nothing there counts as deleted.
    void deleteFolder(StorageErrorCallback completion) const;

private:
    Storage *m_storage;
    QString m_fullPath;
};

struct StorageListResult
{
    QList<StorageReference> items;    // files
    QList<StorageReference> prefixes; // folders
};

class Storage : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    StorageReference reference() { return StorageReference(this, QString()); }
    // The reference a download address names, or an error when the address is not one of
    // this store's files.
    virtual std::optional<StorageReference> reference(const QUrl &downloadURL, Error *error) = 0;
    // Where the file a download address names is read from now, or none when the address
    // is not one of this store's files. A store whose folder can move (with the data it
    // lives in) answers with the file's place in its current folder; by default the
    // address itself.
    virtual std::optional<QUrl> readableURL(const QUrl &downloadURL)
    {
        return reference(downloadURL, nullptr) ? std::optional<QUrl>(downloadURL) : std::nullopt;
    }

    // Implementation side of the references. Paths are checked segment by segment.
    virtual void putData(const QString &path, const QByteArray &data, const QString &contentType,
                         StorageUploadCallback completion) = 0;
    virtual void downloadURL(const QString &path, StorageURLCallback completion) = 0;
    virtual void deleteFile(const QString &path, StorageErrorCallback completion) = 0;
    virtual void listAll(const QString &path, StorageListCallback completion) = 0;
    virtual void deleteFolder(const QString &path, StorageErrorCallback completion) = 0;
};

inline void StorageReference::putData(const QByteArray &data, const QString &contentType,
                                      StorageUploadCallback completion) const
{
    m_storage->putData(m_fullPath, data, contentType, std::move(completion));
}

inline void StorageReference::downloadURL(StorageURLCallback completion) const
{
    m_storage->downloadURL(m_fullPath, std::move(completion));
}

inline void StorageReference::deleteFile(StorageErrorCallback completion) const
{
    m_storage->deleteFile(m_fullPath, std::move(completion));
}

inline void StorageReference::listAll(StorageListCallback completion) const
{
    m_storage->listAll(m_fullPath, std::move(completion));
}

inline void StorageReference::deleteFolder(StorageErrorCallback completion) const
{
    m_storage->deleteFolder(m_fullPath, std::move(completion));
}

} // namespace cloud
