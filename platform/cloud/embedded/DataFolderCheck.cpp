#include "DataFolderCheck.h"

#include "EmbeddedAuth.h"
#include "EmbeddedBackend.h"
#include "EmbeddedFirestore.h"
#include "SqliteDb.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cloud::embedded {

namespace {

StoreProblem problem(StoreProblem::Kind kind, const QString &path, const QString &detail = {})
{
    StoreProblem p;
    p.kind = kind;
    p.path = QDir::cleanPath(path);
    p.detail = detail;
    return p;
}

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What is at a path, as far as this process can tell.
enum class Entry { nothing, folder, other, unreachable };

Entry entryAt(const QString &path, int *error = nullptr)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? Entry::folder : Entry::other;
    if (error)
        *error = errno;
    return errno == ENOENT || errno == ENOTDIR ? Entry::nothing : Entry::unreachable;
}

// Whether this process may make and remove entries in a folder, by its file rights (the
// effective ones, which the tests lower to an ordinary user's); 0 or the system's error.
int writeAccess(const QString &folder)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The folders the backend writes to, outermost first.
QStringList foldersOf(const QString &dataDir)
{
    return {dataDir, QFileInfo(documentsFile(dataDir)).absolutePath(), storageFolder(dataDir), outboxFolder(dataDir)};
}

// Above a missing path: the nearest place that is not missing (or the root), and what is there.
std::pair<QString, Entry> nearestEntryAbove(const QString &path)
{
    for (QString at = QFileInfo(path).absolutePath();; at = QFileInfo(at).absolutePath()) {
        const Entry entry = entryAt(at);
        if (entry != Entry::nothing || QFileInfo(at).isRoot())
            return {at, entry};
    }
}

// A folder that is a file, or a missing one on whose way a file lies.
std::optional<StoreProblem> fileInPlaceOf(const QString &folder)
{
    switch (entryAt(folder)) {
    case Entry::other:
        return problem(StoreProblem::Kind::isAFile, folder);
    case Entry::nothing:
        if (const auto [at, entry] = nearestEntryAbove(folder); entry == Entry::other)
            return problem(StoreProblem::Kind::isAFile, at);
        break;
    case Entry::folder:
    case Entry::unreachable:
        break;
    }
    return std::nullopt;
}

// A folder the backend can use, or can make, judged without changing anything.
std::optional<StoreProblem> lookAtFolder(const QString &folder)
{
    int error = 0;
    switch (entryAt(folder, &error)) {
    case Entry::other:
        return problem(StoreProblem::Kind::isAFile, folder);
    case Entry::unreachable:
        return problem(StoreProblem::Kind::notAccessible, folder, systemWords(error));
    case Entry::folder:
        if (const int denied = writeAccess(folder))
            return problem(StoreProblem::Kind::notAccessible, folder, systemWords(denied));
        return std::nullopt;
    case Entry::nothing:
        break;
    }
    // Missing: it is made in the nearest folder that exists, unless a file lies on its way.
    const auto [at, entry] = nearestEntryAbove(folder);
    if (entry == Entry::other)
        return problem(StoreProblem::Kind::isAFile, at);
    if (entry == Entry::folder && writeAccess(at) == 0)
        return std::nullopt;
    return problem(StoreProblem::Kind::notAccessible, folder, QStringLiteral("the folder could not be created"));
}

// Makes the missing folders and tries writing in each; on a failure the folders made here
// go again. None when all of them can be written.
std::optional<StoreProblem> prepareFolders(const QStringList &folders)
{
    QStringList made;
    auto undo = [&] {
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
    };
    for (const QString &folder : folders) {
        if (entryAt(folder) == Entry::nothing) {
            // One level at a time, so that exactly the folders made here are known.
            QStringList missing;
            for (QString at = folder; entryAt(at) == Entry::nothing && !QFileInfo(at).isRoot();
                 at = QFileInfo(at).absolutePath())
                missing.prepend(at);
            for (const QString &level : std::as_const(missing)) {
                if (!QDir().mkdir(level)) {
                    undo();
                    return problem(StoreProblem::Kind::notAccessible, folder,
                                   QStringLiteral("the folder could not be created"));
                }
                made.append(level);
            }
        }
        // Only writing shows whether writing works (file rights are not the whole story).
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
        if (!probe.open()) {
            const QString detail = probe.errorString();
            undo();
            return problem(StoreProblem::Kind::notAccessible, folder, detail);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<StoreProblem> checkDataFolder(const QString &dataDir)
{
    const QStringList folders = foldersOf(dataDir);
    for (const QString &folder : folders) {
        if (auto found = lookAtFolder(folder))
            return found;
    }
    if (auto found = checkStoreFiles(dataDir))
        return found;
    if (auto found = checkSettingsFile(dataDir))
        return found;
    return prepareFolders(folders);
}

std::optional<StoreProblem> findFileInPlaceOfFolder(const QString &dataDir)
{
    for (const QString &folder : foldersOf(dataDir)) {
        if (auto found = fileInPlaceOf(folder))
            return found;
    }
    return std::nullopt;
}

std::optional<StoreProblem> checkStoreFiles(const QString &dataDir)
{
    if (auto found = SqliteDb::inspect(accountsFile(dataDir), EmbeddedAuth::schemaVersion()))
        return found;
    return SqliteDb::inspect(documentsFile(dataDir), EmbeddedFirestore::schemaVersion());
}

std::optional<StoreProblem> checkSettingsFile(const QString &dataDir)
{
    using Kind = StoreProblem::Kind;
    const QString file = UserDefaults::fileIn(dataDir);
    const QByteArray name = QFile::encodeName(file);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return std::nullopt;
        return problem(Kind::settingsNotReadable, file, systemWords(error));
    }
    if (S_ISDIR(st.st_mode))
        return problem(Kind::settingsNotReadable, file, QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        return problem(Kind::settingsNotReadable, file, QStringLiteral("it is not a regular file"));
    // Opened for each and closed again: nothing is written.
    for (const auto &[mode, kind] :
         {std::pair{O_RDONLY, Kind::settingsNotReadable}, std::pair{O_WRONLY, Kind::settingsNotWritable}}) {
        const int fd = ::open(name.constData(), mode | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return problem(kind, file, systemWords(errno));
        ::close(fd);
    }
    return std::nullopt;
}

} // namespace cloud::embedded
