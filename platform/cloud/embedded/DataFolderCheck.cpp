#include "DataFolderCheck.h"

#include "EmbeddedAuth.h"
#include "EmbeddedBackend.h"
#include "EmbeddedFirestore.h"
#include "SqliteDb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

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

std::optional<StoreProblem> checkFolder(const QString &folder)
{
    int error = 0;
    switch (entryAt(folder, &error)) {
    case Entry::other:
        return problem(StoreProblem::Kind::isAFile, folder);
    case Entry::unreachable:
        return problem(StoreProblem::Kind::notAccessible, folder, QString::fromLocal8Bit(std::strerror(error)));
    case Entry::nothing:
        if (QDir().mkpath(folder))
            break;
        // A file on the way makes the folder impossible; name that file.
        for (QString at = QFileInfo(folder).absolutePath();; at = QFileInfo(at).absolutePath()) {
            const Entry entry = entryAt(at);
            if (entry == Entry::other)
                return problem(StoreProblem::Kind::isAFile, at);
            if (entry != Entry::nothing || QFileInfo(at).isRoot())
                break;
        }
        return problem(StoreProblem::Kind::notAccessible, folder, QStringLiteral("the folder could not be created"));
    case Entry::folder:
        break;
    }
    // Only writing shows whether writing works (permissions are not the whole story).
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    if (!probe.open())
        return problem(StoreProblem::Kind::notAccessible, folder, probe.errorString());
    return std::nullopt;
}

} // namespace

std::optional<StoreProblem> checkDataFolder(const QString &dataDir)
{
    const QString cloud = QFileInfo(documentsFile(dataDir)).absolutePath();
    for (const QString &folder : {dataDir, cloud, storageFolder(dataDir), outboxFolder(dataDir)}) {
        if (auto found = checkFolder(folder))
            return found;
    }
    if (auto found = SqliteDb::inspect(accountsFile(dataDir), EmbeddedAuth::schemaVersion()))
        return found;
    return SqliteDb::inspect(documentsFile(dataDir), EmbeddedFirestore::schemaVersion());
}

std::optional<StoreProblem> checkAccountStore(const QString &dataDir)
{
    return SqliteDb::inspect(accountsFile(dataDir), EmbeddedAuth::schemaVersion());
}

} // namespace cloud::embedded
