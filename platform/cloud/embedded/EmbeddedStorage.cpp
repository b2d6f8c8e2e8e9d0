#include "EmbeddedStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cloud::embedded {

namespace {

Error storageError(int code, const QString &description)
{
    return Error{QString::fromLatin1(StorageErrorCode::domain), code, description};
}

Error invalidPath(const QString &path)
{
    return storageError(StorageErrorCode::InvalidArgument,
                        QStringLiteral("The object path \"%1\" is not valid.").arg(path));
}

bool isInside(const QString &canonicalPath, const QString &canonicalRoot)
{
    return canonicalPath.startsWith(canonicalRoot + u'/') && canonicalPath.size() > canonicalRoot.size() + 1;
}

Error notStored(const QString &path, bool outOfSpace)
{
    if (outOfSpace)
        return storageError(StorageErrorCode::NoSpaceOnDevice,
                            QStringLiteral("There is not enough free space on this device to store the object %1.").arg(path));
    return storageError(StorageErrorCode::Unknown, QStringLiteral("Could not store the object %1.").arg(path));
}

// A path as a person can read it: control characters written as escapes.
QString shownPath(const QString &path)
{
    QString shown;
    for (QChar c : path) {
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

Error notDeleted(const QString &file, int cause)
{
    const int code = cause == EACCES || cause == EPERM || cause == EROFS ? StorageErrorCode::Unauthorized
                                                                          : StorageErrorCode::Unknown;
    return storageError(code, QStringLiteral("Could not delete %1: %2.")
                                  .arg(shownPath(file), QString::fromLocal8Bit(std::strerror(cause))));
}

// The names in an open folder, sorted; none (with errno set) when it can't be read.
std::optional<QList<QByteArray>> entryNames(DIR *dir)
{
    QList<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    if (errno != 0)
        return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

EmbeddedStorage::EmbeddedStorage(const QString &rootFolder, QObject *parent)
    : Storage(parent)
{
    QDir().mkpath(rootFolder);
    m_root = QFileInfo(rootFolder).canonicalFilePath();
}

bool EmbeddedStorage::isValidPath(const QString &path)
{
    if (path.isEmpty() || path.size() > 1024)
        return false;
    const QStringList segments = path.split(u'/');
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
        for (QChar c : segment) {
            if (c == u'\\' || c.category() == QChar::Other_Control)
                return false;
        }
    }
    return true;
}

std::optional<QString> EmbeddedStorage::fileFor(const QString &path, bool forWriting, Error *error) const
{
    if (m_root.isEmpty()) {
        *error = storageError(StorageErrorCode::Unknown, QStringLiteral("The local file store is not available."));
        return std::nullopt;
    }
    if (!isValidPath(path)) {
        *error = invalidPath(path);
        return std::nullopt;
    }
    const QString file = m_root + u'/' + path;
    const QString parent = QFileInfo(file).absolutePath();
    if (forWriting && !makeParentFolders(path, error))
        return std::nullopt;
    // The folder the file sits in must resolve to a place inside the root (a symbolic link
    // inside the store must not lead out of it), and so must the file itself if it exists.
    const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
    if (canonicalParent.isEmpty()) {
        *error = storageError(StorageErrorCode::ObjectNotFound, QStringLiteral("Object %1 does not exist.").arg(path));
        return std::nullopt;
    }
    if (canonicalParent != m_root && !isInside(canonicalParent, m_root)) {
        *error = invalidPath(path);
        return std::nullopt;
    }
    const QFileInfo info(file);
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        *error = invalidPath(path);
        return std::nullopt;
    }
    return canonicalParent + u'/' + info.fileName();
}

bool EmbeddedStorage::makeParentFolders(const QString &path, Error *error) const
{
    // One folder at a time, and each one that exists must lead to a place inside the root
    // before anything is made in it: a symbolic link inside the store never gets a folder
    // made outside it.
    const QStringList segments = path.split(u'/');
    QString folder = m_root;
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        folder += u'/' + segments.at(i);
        const QFileInfo info(folder);
        if (info.exists() || info.isSymLink()) {
            const QString canonical = info.canonicalFilePath();
            if (canonical.isEmpty() || !info.isDir() || (canonical != m_root && !isInside(canonical, m_root))) {
                *error = invalidPath(path);
                return false;
            }
            continue;
        }
        if (!QDir().mkdir(folder)) {
            const int cause = errno;
            *error = notStored(path, cause == ENOSPC);
            removeEmptyFolders(path);
            return false;
        }
    }
    return true;
}

void EmbeddedStorage::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

std::optional<EmbeddedStorage::Addressed> EmbeddedStorage::addressed(const QUrl &downloadURL) const
{
    if (!downloadURL.isValid() || !downloadURL.isLocalFile() || m_root.isEmpty() || downloadURL.hasQuery()
        || downloadURL.hasFragment())
        return std::nullopt;
    const QString file = downloadURL.toLocalFile();
    const QFileInfo info(file);
    // An address in this folder: resolve the folder (the file itself may be gone already).
    const QString canonicalParent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!canonicalParent.isEmpty() && (canonicalParent == m_root || isInside(canonicalParent, m_root))) {
        if (info.isSymLink())
            return std::nullopt;
        const QString canonical = canonicalParent + u'/' + info.fileName();
        const QString relative = canonical.mid(m_root.size() + 1);
        if (!isValidPath(relative))
            return std::nullopt;
        // What fileFor() would find: the same entry, unless something other than a file is there.
        const bool isFileOrNothing = !info.exists() || info.isFile();
        return Addressed{relative, isFileOrNothing ? std::optional<QString>(canonical) : std::nullopt};
    }
    // An address from before a move: the object path after the marker, read in this folder
    // only. Nothing with "." or ".." is taken, and fileFor() checks links as for any object.
    const QStringList segments = file.split(u'/');
    if (segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral("..")))
        return std::nullopt;
    const QString marker = folderMarker();
    QStringList candidates;
    for (qsizetype at = file.indexOf(marker); at >= 0; at = file.indexOf(marker, at + 1)) {
        const QString candidate = file.mid(at + marker.size());
        if (isValidPath(candidate))
            candidates.append(candidate);
    }
    // A data folder whose own path holds the marker gives several; the one whose file
    // exists wins, else the first whose folder does.
    std::optional<Addressed> usable;
    for (const QString &candidate : std::as_const(candidates)) {
        Error error;
        const std::optional<QString> found = fileFor(candidate, false, &error);
        if (found && QFileInfo(*found).isFile())
            return Addressed{candidate, found};
        if (found && !usable)
            usable = Addressed{candidate, found};
    }
    return usable;
}

std::optional<StorageReference> EmbeddedStorage::reference(const QUrl &downloadURL, Error *error)
{
    if (const std::optional<Addressed> object = addressed(downloadURL))
        return StorageReference(this, object->path);
    if (error)
        *error = storageError(StorageErrorCode::InvalidArgument,
                              QStringLiteral("The URL %1 is not a download address of this store.")
                                  .arg(downloadURL.toDisplayString()));
    return std::nullopt;
}

std::optional<QUrl> EmbeddedStorage::readableURL(const QUrl &downloadURL)
{
    const std::optional<Addressed> object = addressed(downloadURL);
    if (!object || !object->file)
        return std::nullopt;
    return QUrl::fromLocalFile(*object->file);
}

void EmbeddedStorage::putData(const QString &path, const QByteArray &data, const QString &contentType,
                              StorageUploadCallback completion)
{
    post([this, path, data, contentType, completion = std::move(completion)] {
        auto answer = [&](const std::optional<StorageMetadata> &metadata, const std::optional<Error> &error) {
            if (completion)
                completion(metadata, error);
        };
        if (m_faultInjector) {
            if (auto e = m_faultInjector(path))
                return answer(std::nullopt, e);
        }
        Error error;
        const std::optional<QString> file = fileFor(path, true, &error);
        if (!file)
            return answer(std::nullopt, error);
        if (const QFileDevice::FileError writeError = m_fileWriter(*file, data); writeError != QFileDevice::NoError) {
            removeEmptyFolders(path);
            const QStorageInfo volume(m_root);
            return answer(std::nullopt, notStored(path, isOutOfSpace(writeError, data.size(),
                                                                     volume.isValid() ? volume.bytesAvailable() : -1)));
        }
        answer(StorageMetadata{path, data.size(),
                               contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType},
               std::nullopt);
    });
}

void EmbeddedStorage::downloadURL(const QString &path, StorageURLCallback completion)
{
    post([this, path, completion = std::move(completion)] {
        auto answer = [&](const std::optional<QUrl> &url, const std::optional<Error> &error) {
            if (completion)
                completion(url, error);
        };
        if (m_faultInjector) {
            if (auto e = m_faultInjector(path))
                return answer(std::nullopt, e);
        }
        Error error;
        const std::optional<QString> file = fileFor(path, false, &error);
        if (!file)
            return answer(std::nullopt, error);
        if (!QFileInfo(*file).isFile())
            return answer(std::nullopt, storageError(StorageErrorCode::ObjectNotFound,
                                                     QStringLiteral("Object %1 does not exist.").arg(path)));
        answer(QUrl::fromLocalFile(*file), std::nullopt);
    });
}

void EmbeddedStorage::deleteFile(const QString &path, StorageErrorCallback completion)
{
    post([this, path, completion = std::move(completion)] {
        auto answer = [&](const std::optional<Error> &error) {
            if (completion)
                completion(error);
        };
        if (m_faultInjector) {
            if (auto e = m_faultInjector(path))
                return answer(e);
        }
        Error error;
        const std::optional<QString> file = fileFor(path, false, &error);
        if (!file)
            return answer(error);
        if (!QFileInfo(*file).isFile())
            return answer(storageError(StorageErrorCode::ObjectNotFound,
                                       QStringLiteral("Object %1 does not exist.").arg(path)));
        if (!QFile::remove(*file))
            return answer(storageError(StorageErrorCode::Unknown,
                                       QStringLiteral("Could not delete the object %1.").arg(path)));
        removeEmptyFolders(path);
        answer(std::nullopt);
    });
}

void EmbeddedStorage::listAll(const QString &path, StorageListCallback completion)
{
    post([this, path, completion = std::move(completion)] {
        auto answer = [&](const std::optional<StorageListResult> &result, const std::optional<Error> &error) {
            if (completion)
                completion(result, error);
        };
        if (m_faultInjector) {
            if (auto e = m_faultInjector(path))
                return answer(std::nullopt, e);
        }
        Error error;
        const std::optional<QString> folder = folderFor(path, &error);
        if (!folder)
            return answer(std::nullopt, error);
        StorageListResult result;
        const QFileInfoList entries = QDir(*folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString child = path + u'/' + entry.fileName();
            if (entry.isSymLink() || !isValidPath(child))
                continue;
            if (entry.isDir())
                result.prefixes.append(StorageReference(this, child));
            else if (entry.isFile())
                result.items.append(StorageReference(this, child));
        }
        answer(result, std::nullopt);
    });
}

void EmbeddedStorage::deleteFolder(const QString &path, StorageErrorCallback completion)
{
    post([this, path, completion = std::move(completion)] {
        auto answer = [&](const std::optional<Error> &error) {
            if (completion)
                completion(error);
        };
        if (m_faultInjector) {
            if (auto e = m_faultInjector(path))
                return answer(e);
        }
        if (!isValidPath(path))
            return answer(invalidPath(path));
        // The folder holding it must lie inside the store once links are resolved; from
        // there on no link is followed.
        Error error;
        const QString above = path.section(u'/', 0, -2);
        const std::optional<QString> parent = above.isEmpty() && !m_root.isEmpty() ? std::optional(m_root)
                                                                                   : folderFor(above, &error);
        if (!parent)
            return answer(error);
        const int parentFd = ::open(QFile::encodeName(*parent).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (parentFd < 0) {
            if (errno == ENOENT)
                return answer(std::nullopt);
            return answer(notDeleted(*parent, errno));
        }
        const std::optional<Error> failure = removeTree(parentFd, QFile::encodeName(path.section(u'/', -1)), path);
        ::close(parentFd);
        if (failure)
            return answer(failure);
        removeEmptyFolders(path);
        answer(std::nullopt);
    });
}

std::optional<Error> EmbeddedStorage::removeTree(int parentFd, const QByteArray &name, const QString &path) const
{
    const QString file = m_root + u'/' + path;
    struct stat seen;
    if (::fstatat(parentFd, name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(notDeleted(file, errno));
    if (S_ISDIR(seen.st_mode)) {
        const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return notDeleted(file, errno);
        // The folder looked at, not one put in its place since.
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
            ::close(fd);
            return notDeleted(file, EAGAIN);
        }
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            const int cause = errno;
            ::close(fd);
            return notDeleted(file, cause);
        }
        const std::optional<QList<QByteArray>> names = entryNames(dir);
        if (!names) {
            const int cause = errno;
            ::closedir(dir);
            return notDeleted(file, cause);
        }
        for (const QByteArray &entry : *names) {
            const QString entryPath = path + u'/' + QFile::decodeName(entry);
            std::optional<Error> failure;
            if (m_faultInjector)
                failure = m_faultInjector(entryPath);
            if (!failure)
                failure = removeTree(::dirfd(dir), entry, entryPath);
            if (failure) {
                ::closedir(dir);
                return failure;
            }
        }
        ::closedir(dir);
        if (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            return notDeleted(file, errno);
        return std::nullopt;
    }
    if (::unlinkat(parentFd, name.constData(), 0) != 0 && errno != ENOENT)
        return notDeleted(file, errno);
    return std::nullopt;
}

std::optional<QString> EmbeddedStorage::folderFor(const QString &path, Error *error) const
{
    if (m_root.isEmpty()) {
        *error = storageError(StorageErrorCode::Unknown, QStringLiteral("The local file store is not available."));
        return std::nullopt;
    }
    if (!isValidPath(path)) {
        *error = invalidPath(path);
        return std::nullopt;
    }
    const QString folder = m_root + u'/' + path;
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return folder;
    // An existing folder must lie inside the root once links are resolved.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isDir() || !isInside(canonical, m_root)) {
        *error = invalidPath(path);
        return std::nullopt;
    }
    return canonical;
}

void EmbeddedStorage::removeEmptyFolders(const QString &path) const
{
    QStringList segments = path.split(u'/');
    segments.removeLast();
    const QDir root(m_root);
    for (; !segments.isEmpty(); segments.removeLast()) {
        const QString folder = segments.join(u'/');
        const QFileInfo info(root.filePath(folder));
        if (!info.exists() && !info.isSymLink())
            continue;
        // rmdir removes only an empty folder, and never one behind a link.
        if (info.isSymLink() || !root.rmdir(folder))
            return;
    }
}

QFileDevice::FileError EmbeddedStorage::writeFile(const QString &file, const QByteArray &data)
{
    QSaveFile out(file);
    // Unbuffered, so a write that finds no room fails with its own cause.
    if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && out.write(data) == data.size() && out.commit())
        return QFileDevice::NoError;
    return out.error() != QFileDevice::NoError ? out.error() : QFileDevice::WriteError;
}

bool EmbeddedStorage::isOutOfSpace(QFileDevice::FileError error, qint64 needed, qint64 available)
{
    // Qt reports a write that ran out of space (ENOSPC) as a resource error. Creating the
    // file or committing it may fail for the same cause under another name, so any failure
    // on a volume without room for the data counts too.
    if (error == QFileDevice::NoError)
        return false;
    return error == QFileDevice::ResourceError || (available >= 0 && available < needed);
}

} // namespace cloud::embedded
