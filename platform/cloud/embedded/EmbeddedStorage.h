#pragma once

// The file storage of the embedded backend: files in one folder, addressed by file: URLs.
// Every path segment is checked, and every file touched must lie inside the folder after
// symbolic links are resolved; nothing outside it is ever read, written or deleted.
//
// A download address holds the file's absolute path, and stored documents keep it. When
// the data folder has moved since (another disk, a restored backup, another user name),
// an address whose path holds the store's place in a data folder ("/cloud/storage/")
// names the object after it, in the store's current folder.

#include "platform/cloud/Storage.h"

#include <QDir>
#include <QFileDevice>

namespace cloud::embedded {

class EmbeddedStorage : public Storage
{
    Q_OBJECT

public:
    explicit EmbeddedStorage(const QString &rootFolder, QObject *parent = nullptr);

    QString rootFolder() const { return m_root; }

    using Storage::reference;

    std::optional<StorageReference> reference(const QUrl &downloadURL, Error *error) override;
    std::optional<QUrl> readableURL(const QUrl &downloadURL) override;
    void putData(const QString &path, const QByteArray &data, const QString &contentType,
                 StorageUploadCallback completion) override;
    void downloadURL(const QString &path, StorageURLCallback completion) override;
    // Deleting a file also removes the folders it leaves empty (folders exist only while
    // they hold files, as in the cloud store).
    void deleteFile(const QString &path, StorageErrorCallback completion) override;
    // Only real files and folders are listed: symbolic links are never followed.
    void listAll(const QString &path, StorageListCallback completion) override;
    // Removes every entry below the folder, whatever its kind or name (a link goes as a
    // link, a FIFO or socket as any file), then the folder and the folders above it that it
    // leaves empty. The first entry that can't go stops the deletion with an error naming it.
    void deleteFolder(const QString &path, StorageErrorCallback completion) override;

    // Makes operations fail (tests): asked before each one with the object path, and in a
    // folder deletion also before each entry below the folder goes.
    using FaultInjector = std::function<std::optional<Error>(const QString &path)>;
    void setFaultInjector(FaultInjector injector) { m_faultInjector = std::move(injector); }

    // Writes `data` as `file`, whole or not at all, and tells why it failed (NoError on
    // success). writeFile() by default; tests put a writer in its place that fails the way
    // a full disk does.
    using FileWriter = std::function<QFileDevice::FileError(const QString &file, const QByteArray &data)>;
    void setFileWriter(FileWriter writer) { m_fileWriter = writer ? std::move(writer) : FileWriter(&writeFile); }
    static QFileDevice::FileError writeFile(const QString &file, const QByteArray &data);
    // Whether a write that failed with `error`, needing `needed` bytes on a volume with
    // `available` bytes free (negative when unknown), failed for lack of space.
    static bool isOutOfSpace(QFileDevice::FileError error, qint64 needed, qint64 available);

    // Checks an object path: segments separated by '/', none empty, "." or "..", none with
    // a backslash or a control character.
    static bool isValidPath(const QString &path);

    // The store's folder inside a data folder, between slashes.
    static QString folderMarker() { return QStringLiteral("/cloud/storage/"); }

private:
    // The object a download address names: its path, and its file as fileFor() finds it
    // (none when that refuses it, as for a folder).
    struct Addressed
    {
        QString path;
        std::optional<QString> file;
    };
    // The object a download address names, in this folder or, after a move, by the path
    // after the folder marker; none when it names no object of this store.
    std::optional<Addressed> addressed(const QUrl &downloadURL) const;
    // The file of an object path inside the root, or an error. `forWriting` creates the
    // parent folders first.
    std::optional<QString> fileFor(const QString &path, bool forWriting, Error *error) const;
    bool makeParentFolders(const QString &path, Error *error) const;
    // The folder of a folder path inside the root (it may not exist), or an error.
    std::optional<QString> folderFor(const QString &path, Error *error) const;
    // Removes the folders above `path` that hold nothing, deepest first.
    void removeEmptyFolders(const QString &path) const;
    // Removes the entry `name` of the open folder `parentFd` with everything below it,
    // without following links; `path` is its object path.
    std::optional<Error> removeTree(int parentFd, const QByteArray &name, const QString &path) const;
    void post(std::function<void()> work);

    QString m_root;          // canonical
    FaultInjector m_faultInjector;
    FileWriter m_fileWriter = &writeFile;
};

} // namespace cloud::embedded
