#include "DataFolderFixtures.h"

#include "platform/cloud/embedded/DocumentJson.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"
#include "platform/cloud/embedded/EmbeddedFirestore.h"
#include "platform/cloud/embedded/SqliteDb.h"
#include "platform/UserDefaults.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using cloud::embedded::StoreProblem;

namespace DataFolderFixtures {

namespace {

void write(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(file));
}

void overwrite(const QString &file, qint64 offset, const QByteArray &bytes)
{
    QFile out(file);
    if (!out.open(QIODevice::ReadWrite) || !out.seek(offset) || out.write(bytes) != bytes.size())
        qFatal("could not change %s", qPrintable(file));
}

void execOrDie(cloud::embedded::SqliteDb &db, const char *sql)
{
    if (!db.exec(sql))
        qFatal("%s: %s", sql, qPrintable(db.lastError()));
}

const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
const QFileDevice::Permissions readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

void makeNewerDocumentsFile(const QString &file)
{
    makeDocumentsFile(file);
    cloud::embedded::SqliteDb db;
    db.open(file);
    const QByteArray sql = "PRAGMA user_version=" + QByteArray::number(cloud::embedded::EmbeddedFirestore::schemaVersion() + 1);
    execOrDie(db, sql.constData());
}

// An account store as a running app leaves it, or one that was stopped: its latest rows
// only in its write-ahead log, beside the log's index.
void makeAccountsFileInUse(const QString &file)
{
    makeAccountsFile(file);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        qFatal("could not open %s", qPrintable(file));
    // Closed without folding the log into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char *message = nullptr;
    const char *sql = "PRAGMA journal_mode=WAL;"
                      "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                      "INSERT INTO accounts(uid, email, passwordHash, providers, createdAt) "
                      "SELECT 'u' || i, 'parent' || i || '@example.com', hex(randomblob(64)), 'password', 0 FROM n";
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("could not fill %s: %s", qPrintable(file), message);
    sqlite3_close(db);
    if (!QFileInfo::exists(file + QStringLiteral("-wal")) || !QFileInfo::exists(file + QStringLiteral("-shm")))
        qFatal("no log beside %s", qPrintable(file));
}

} // namespace

QByteArray stampOf(const QString &file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return QByteArray::number(st.st_mode) + ' ' + QByteArray::number(qint64(st.st_size)) + ' '
           + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

QByteArray readAll(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QStringList names()
{
    return {QStringLiteral("data folder is a file"),      QStringLiteral("cloud folder is a file"),
            QStringLiteral("data folder inside a file"),  QStringLiteral("data folder not writable"),
            QStringLiteral("accounts file not a database"), QStringLiteral("documents file not a database"),
            QStringLiteral("accounts file damaged"),      QStringLiteral("documents file damaged"),
            QStringLiteral("documents file from a newer version"), QStringLiteral("accounts file is a folder"),
            QStringLiteral("accounts file read-only"),
            QStringLiteral("documents file damaged beside accounts in use"),
            QStringLiteral("documents file from a newer version beside accounts in use"),
            QStringLiteral("outbox folder is a file"),
            QStringLiteral("settings file unreadable"), QStringLiteral("settings file write-only"),
            QStringLiteral("settings file read-only"), QStringLiteral("settings file is a folder")};
}

BadFolder make(const QString &name, const QString &base)
{
    using Kind = StoreProblem::Kind;
    QDir().mkpath(base);
    // Ordinary users reach the folders below.
    QFile::setPermissions(base, everyone);
    BadFolder f;
    f.dataDir = QDir(base).filePath(QStringLiteral("lumotales"));
    const QString accounts = cloud::embedded::accountsFile(f.dataDir);
    const QString documents = cloud::embedded::documentsFile(f.dataDir);
    if (name == u"data folder is a file") {
        f.culprit = f.dataDir;
        f.kind = Kind::isAFile;
        write(f.culprit, "Not a folder: notes about bedtime.\n");
    } else if (name == u"cloud folder is a file") {
        f.culprit = QFileInfo(documents).absolutePath();
        f.kind = Kind::isAFile;
        write(f.culprit, "cloud");
    } else if (name == u"outbox folder is a file") {
        // The folders checked before it are missing: none of them may be made.
        f.culprit = cloud::embedded::outboxFolder(f.dataDir);
        f.kind = Kind::isAFile;
        write(f.culprit, "sent mails");
    } else if (name == u"data folder inside a file") {
        f.culprit = QDir(base).filePath(QStringLiteral("plain-file"));
        f.dataDir = f.culprit + QStringLiteral("/lumotales");
        f.kind = Kind::isAFile;
        write(f.culprit, "a file where a folder should be");
    } else if (name == u"data folder not writable") {
        f.culprit = f.dataDir;
        f.kind = Kind::notAccessible;
        f.needsOrdinaryUser = true;
        QDir().mkpath(f.dataDir);
        QFile::setPermissions(f.dataDir, readAndEnter);
    } else if (name == u"accounts file not a database") {
        f.culprit = accounts;
        f.kind = Kind::notADatabase;
        write(f.culprit, "These are my notes, not a database.\n");
    } else if (name == u"documents file not a database") {
        f.culprit = documents;
        f.kind = Kind::notADatabase;
        QByteArray noise(8192, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 131 + 7) % 251);
        write(f.culprit, noise);
    } else if (name == u"accounts file damaged") {
        f.culprit = accounts;
        f.kind = Kind::damaged;
        makeAccountsFile(f.culprit);
        damageFirstPage(f.culprit);
    } else if (name == u"documents file damaged") {
        f.culprit = documents;
        f.kind = Kind::damaged;
        makeDocumentsFile(f.culprit);
        damageTable(f.culprit, QStringLiteral("documents"));
    } else if (name == u"documents file damaged beside accounts in use") {
        f.culprit = documents;
        f.kind = Kind::damaged;
        makeAccountsFile(accounts);
        makeDocumentsFile(f.culprit);
        damageTable(f.culprit, QStringLiteral("documents"));
    } else if (name == u"documents file from a newer version") {
        f.culprit = documents;
        f.kind = Kind::newerVersion;
        makeNewerDocumentsFile(f.culprit);
    } else if (name == u"documents file from a newer version beside accounts in use") {
        f.culprit = documents;
        f.kind = Kind::newerVersion;
        makeAccountsFileInUse(accounts);
        makeNewerDocumentsFile(f.culprit);
    } else if (name == u"accounts file is a folder") {
        f.culprit = accounts;
        f.kind = Kind::notADatabase;
        QDir().mkpath(f.culprit);
    } else if (name == u"accounts file read-only") {
        f.culprit = accounts;
        f.kind = Kind::notAccessible;
        f.needsOrdinaryUser = true;
        makeAccountsFile(f.culprit);
        for (const QString &folder : {f.dataDir, QFileInfo(accounts).absolutePath(), cloud::embedded::storageFolder(f.dataDir),
                                      cloud::embedded::outboxFolder(f.dataDir)}) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, everyone);
        }
        QFile::setPermissions(f.culprit, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    } else if (name.startsWith(u"settings file ")) {
        // A data folder in use whose settings hold the story counts (5 today, 30 in all),
        // in a data folder everyone may write.
        f.culprit = UserDefaults::fileIn(f.dataDir);
        f.kind = Kind::settingsNotReadable;
        QDir().mkpath(f.dataDir);
        QFile::setPermissions(f.dataDir, everyone);
        if (name == u"settings file is a folder") {
            QDir().mkpath(f.culprit);
        } else {
            write(f.culprit, "[General]\nisOnboardingCompleted=true\ndailyStoryGenCount=5\nlastStoryGenDate="
                                 + QDate::currentDate().toString(Qt::ISODate).toLatin1()
                                 + "\nalltimeStoryGenCount=30\n");
            f.bytes = readAll(f.culprit);
            f.needsOrdinaryUser = true;
            // Rights for everyone alike, so that they hold for the tests' ordinary user too.
            const QFileDevice::Permissions readable =
                QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
            const QFileDevice::Permissions writable =
                QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
            if (name == u"settings file unreadable") {
                QFile::setPermissions(f.culprit, {});
            } else if (name == u"settings file write-only") {
                QFile::setPermissions(f.culprit, writable);
            } else if (name == u"settings file read-only") {
                f.kind = Kind::settingsNotWritable;
                QFile::setPermissions(f.culprit, readable);
            } else {
                qFatal("no bad folder named %s", qPrintable(name));
            }
        }
    } else {
        qFatal("no bad folder named %s", qPrintable(name));
    }
    if (QFileInfo(f.culprit).isFile() && f.bytes.isEmpty())
        f.bytes = readAll(f.culprit);
    if (QFileInfo(f.culprit).isFile())
        f.stamp = stampOf(f.culprit);
    return f;
}

bool unchanged(const BadFolder &folder)
{
    const QFileInfo info(folder.culprit);
    if (info.isFile() && stampOf(folder.culprit) != folder.stamp)
        return false;
    // (A file the tests may not read is judged by its stamp alone.)
    if (info.isFile() && !info.isReadable())
        return true;
    if (info.isFile())
        return readAll(folder.culprit) == folder.bytes;
    return info.isDir() && QDir(folder.culprit).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

void asOrdinaryUser(const std::function<void()> &work)
{
    if (::geteuid() != 0) {
        work();
        return;
    }
    // The file-system user of this thread only; root's rights come back afterwards.
    const int previous = setfsuid(65534);
    const auto restore = qScopeGuard([previous] { setfsuid(uid_t(previous)); });
    work();
}

void asOrdinaryUserIf(bool needed, const std::function<void()> &work)
{
    if (needed)
        asOrdinaryUser(work);
    else
        work();
}

void makeDocumentsFile(const QString &file, int documents)
{
    cloud::embedded::SqliteDb db;
    if (!db.open(file, cloud::embedded::EmbeddedFirestore::schema()))
        qFatal("could not make %s", qPrintable(file));
    for (int i = 1; i <= documents; ++i) {
        cloud::embedded::SqliteStatement stmt =
            db.prepare("INSERT INTO documents(path, version, updateTime, fields) VALUES(?1, ?2, 0, ?3)");
        stmt.bind(1, QStringLiteral("stories/s%1").arg(i))
            .bind(2, qint64(i))
            .bind(3, cloud::embedded::encodeDocument({{QStringLiteral("name"), QStringLiteral("Story %1").arg(i)}}));
        if (!stmt.exec())
            qFatal("could not fill %s", qPrintable(file));
    }
}

void makeAccountsFile(const QString &file)
{
    cloud::embedded::SqliteDb db;
    if (!db.open(file, cloud::embedded::EmbeddedAuth::schema()))
        qFatal("could not make %s", qPrintable(file));
    execOrDie(db, "INSERT INTO accounts(uid, email, passwordHash, providers, createdAt) "
                  "VALUES('u1', 'mia@example.com', 'x', 'password', 0)");
}

void damageFirstPage(const QString &file)
{
    // The first page's table of contents starts after the 100-byte file header.
    overwrite(file, 100, QByteArray(64, '\xA5'));
}

void damageTable(const QString &file, const QString &table)
{
    qint64 pageSize = 0;
    QList<qint64> roots;
    {
        cloud::embedded::SqliteDb db;
        if (!db.open(file))
            qFatal("could not open %s", qPrintable(file));
        cloud::embedded::SqliteStatement size = db.prepare("PRAGMA page_size");
        if (size.step())
            pageSize = size.columnInt(0);
        cloud::embedded::SqliteStatement pages = db.prepare("SELECT rootpage FROM sqlite_schema WHERE tbl_name = ?1");
        pages.bind(1, table);
        while (pages.step())
            roots.append(pages.columnInt(0));
    }
    if (pageSize <= 0 || roots.isEmpty())
        qFatal("no table %s in %s", qPrintable(table), qPrintable(file));
    for (qint64 root : std::as_const(roots))
        overwrite(file, (root - 1) * pageSize, QByteArray(16, '\xA5'));
}

} // namespace DataFolderFixtures
