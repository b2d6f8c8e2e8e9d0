#include "SqliteDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

namespace cloud::embedded {

namespace {

bool isBusy(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void pauseBeforeRetry()
{
    QThread::msleep(5 + QRandomGenerator::global()->bounded(10));
}

// Runs `sql`, trying again while another connection holds a lock it needs: setting up a
// new file (its page size, the write-ahead log) can answer "database is locked" at once,
// without waiting in the busy handler.
int execUntil(sqlite3 *db, const char *sql, const QDeadlineTimer &deadline)
{
    for (;;) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (!isBusy(rc) || deadline.hasExpired())
            return rc;
        pauseBeforeRetry();
    }
}

// The integer in the first column of the first row (0 without a row).
int queryIntUntil(sqlite3 *db, const char *sql, qint64 *value, const QDeadlineTimer &deadline)
{
    for (;;) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
                *value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        if (!isBusy(rc) || deadline.hasExpired())
            return rc;
        pauseBeforeRetry();
    }
}

StoreProblem problemFor(const QString &fileName, int resultCode, const QString &detail)
{
    StoreProblem problem;
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
        problem.kind = StoreProblem::Kind::notADatabase;
        break;
    case SQLITE_CORRUPT:
        problem.kind = StoreProblem::Kind::damaged;
        break;
    default:
        problem.kind = StoreProblem::Kind::notAccessible;
        break;
    }
    problem.path = fileName;
    problem.detail = detail;
    return problem;
}

StoreProblem newerVersion(const QString &fileName, qint64 version, qsizetype known)
{
    StoreProblem problem;
    problem.kind = StoreProblem::Kind::newerVersion;
    problem.path = fileName;
    problem.version = int(version);
    problem.knownVersion = int(known);
    return problem;
}

} // namespace

QString StoreProblem::description() const
{
    QString what;
    switch (kind) {
    case Kind::isAFile:
        what = QStringLiteral("%1 is a file, not a folder").arg(path);
        break;
    case Kind::notAccessible:
        what = QStringLiteral("%1 cannot be used").arg(path);
        break;
    case Kind::notADatabase:
        what = QStringLiteral("%1 is not a database").arg(path);
        break;
    case Kind::damaged:
        what = QStringLiteral("%1 is damaged").arg(path);
        break;
    case Kind::settingsNotReadable:
        what = QStringLiteral("%1 cannot be read").arg(path);
        break;
    case Kind::settingsNotWritable:
        what = QStringLiteral("%1 cannot be written").arg(path);
        break;
    case Kind::newerVersion:
        return QStringLiteral("%1 has schema version %2; this build reads up to %3").arg(path).arg(version).arg(knownVersion);
    }
    return detail.isEmpty() ? what : what + QStringLiteral(" (") + detail + u')';
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_rc(other.m_rc)
{
    other.m_stmt = nullptr;
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_rc = other.m_rc;
        other.m_stmt = nullptr;
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

SqliteStatement &SqliteStatement::bind(int index, const QString &text)
{
    return bind(index, text.toUtf8());
}

SqliteStatement &SqliteStatement::bind(int index, const QByteArray &blobOrText)
{
    if (m_stmt)
        sqlite3_bind_text64(m_stmt, index, blobOrText.constData(), sqlite3_uint64(blobOrText.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    if (m_stmt)
        sqlite3_bind_null(m_stmt, index);
    return *this;
}

bool SqliteStatement::step()
{
    if (!m_stmt) {
        m_rc = SQLITE_MISUSE;
        return false;
    }
    m_rc = sqlite3_step(m_stmt);
    return m_rc == SQLITE_ROW;
}

bool SqliteStatement::isDone() const
{
    return m_rc == SQLITE_DONE;
}

bool SqliteStatement::exec()
{
    while (step()) {
    }
    return m_rc == SQLITE_DONE;
}

void SqliteStatement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

qint64 SqliteStatement::columnInt(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

QString SqliteStatement::columnText(int column) const
{
    return QString::fromUtf8(columnBytes(column));
}

QByteArray SqliteStatement::columnBytes(int column) const
{
    if (!m_stmt)
        return {};
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return QByteArray(data, size);
}

QByteArray SqliteStatement::columnBytesUnsafe(int column) const
{
    if (!m_stmt)
        return {};
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return QByteArray::fromRawData(data, size);
}

bool SqliteStatement::columnIsNull(int column) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

SqliteDb::~SqliteDb()
{
    close();
}

bool SqliteDb::open(const QString &fileName, const Schema &schema)
{
    close();
    m_openError.clear();
    m_openProblem.reset();
    const QFileInfo info(fileName);
    if (info.isDir())
        return fail(fileName, SQLITE_NOTADB, QStringLiteral("a folder"));
    QDir().mkpath(info.absolutePath());
    const QByteArray path = QFile::encodeName(fileName);
    const int rc = sqlite3_open_v2(path.constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(fileName, rc, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // SQLite falls back to reading a file it may not write.
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return fail(fileName, SQLITE_READONLY, QStringLiteral("the file is read-only"));
    return setUp(fileName, schema);
}

bool SqliteDb::fail(const QString &fileName, int resultCode, const QString &detail)
{
    m_openProblem = problemFor(fileName, resultCode, detail);
    m_openError = m_openProblem->description();
    close();
    return false;
}

bool SqliteDb::setUp(const QString &fileName, const Schema &schema)
{
    const QDeadlineTimer deadline(busyTimeoutMs);
    // Nothing is written before the file has shown itself a database this build reads:
    // its header (the version) and its schema.
    qint64 version = 0;
    qint64 tables = 0;
    int rc = queryIntUntil(m_db, "PRAGMA user_version", &version, deadline);
    if (rc == SQLITE_OK)
        rc = queryIntUntil(m_db, "SELECT count(*) FROM sqlite_schema", &tables, deadline);
    if (rc != SQLITE_OK)
        return fail(fileName, rc, QString::fromUtf8(sqlite3_errstr(rc)));
    if (!schema.isEmpty() && version > schema.size()) {
        m_openProblem = newerVersion(fileName, version, schema.size());
        m_openError = m_openProblem->description();
        close();
        return false;
    }
    // Documents can be megabytes (a long My Stories list): large pages keep their overflow
    // chains short, and memory-mapped reads save a copy. The page size only takes effect
    // on a new file, before WAL is switched on.
    // WAL lets readers in other processes go on while one writes; NORMAL sync is durable
    // across application crashes, which is what a local store needs.
    for (const char *sql : {"PRAGMA page_size=65536", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "PRAGMA mmap_size=268435456"}) {
        rc = execUntil(m_db, sql, deadline);
        if (rc != SQLITE_OK)
            return fail(fileName, rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    if (schema.isEmpty() || version == schema.size())
        return true;
    return migrate(fileName, schema);
}

bool SqliteDb::migrate(const QString &fileName, const Schema &schema)
{
    const QDeadlineTimer deadline(busyTimeoutMs);
    int rc = execUntil(m_db, "BEGIN IMMEDIATE", deadline);
    if (rc != SQLITE_OK)
        return fail(fileName, rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
    // Another process may have upgraded the file while this one waited for the lock.
    qint64 version = 0;
    rc = queryIntUntil(m_db, "PRAGMA user_version", &version, deadline);
    if (rc != SQLITE_OK || version > schema.size()) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(fileName, rc, QString::fromUtf8(sqlite3_errstr(rc)));
        m_openProblem = newerVersion(fileName, version, schema.size());
        m_openError = m_openProblem->description();
        close();
        return false;
    }
    // One step per version, in order, and the new version with them in one commit.
    for (qsizetype step = version; step < schema.size(); ++step) {
        rc = sqlite3_exec(m_db, schema.at(step), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            break;
    }
    if (rc == SQLITE_OK) {
        const QByteArray setVersion = "PRAGMA user_version=" + QByteArray::number(schema.size());
        rc = sqlite3_exec(m_db, setVersion.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(fileName, rc, detail);
    }
    return true;
}

namespace {

// Looks at a store file through a read-only connection opened with `uriParameters`.
std::optional<StoreProblem> inspectWith(const QString &fileName, int knownVersion, const char *uriParameters)
{
    sqlite3 *db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded() + uriParameters;
    int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    const auto closeDb = qScopeGuard([&] { sqlite3_close_v2(db); });
    if (rc != SQLITE_OK)
        return problemFor(fileName, rc, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(db, SqliteDb::busyTimeoutMs);
    const QDeadlineTimer deadline(SqliteDb::busyTimeoutMs);
    qint64 version = 0;
    qint64 tables = 0;
    rc = queryIntUntil(db, "PRAGMA user_version", &version, deadline);
    if (rc == SQLITE_OK)
        rc = queryIntUntil(db, "SELECT count(*) FROM sqlite_schema", &tables, deadline);
    if (rc != SQLITE_OK)
        return problemFor(fileName, rc, QString::fromUtf8(sqlite3_errstr(rc)));
    if (version > knownVersion)
        return newerVersion(fileName, version, knownVersion);
    // The quick check reads every page; it answers "ok" or the first damage it found.
    for (;;) {
        sqlite3_stmt *stmt = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
        QString answer;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        if (isBusy(rc) && !deadline.hasExpired()) {
            pauseBeforeRetry();
            continue;
        }
        if (rc != SQLITE_OK)
            return problemFor(fileName, rc, QString::fromUtf8(sqlite3_errstr(rc)));
        if (answer != u"ok")
            return problemFor(fileName, SQLITE_CORRUPT, answer);
        return std::nullopt;
    }
}

bool hasLogFiles(const QString &fileName)
{
    return QFileInfo::exists(fileName + QStringLiteral("-wal")) || QFileInfo::exists(fileName + QStringLiteral("-shm"));
}

} // namespace

std::optional<StoreProblem> SqliteDb::inspect(const QString &fileName, int knownVersion)
{
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (info.isDir())
        return problemFor(fileName, SQLITE_NOTADB, QStringLiteral("a folder"));
    {
        // Opened for writing and closed again: nothing is written.
        QFile file(fileName);
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            return problemFor(fileName, SQLITE_CANTOPEN, file.errorString());
    }
    // Even a read-only connection makes the write-ahead log and its index of a file in WAL
    // mode, and leaves them. Without them nobody is writing, and the file alone holds all
    // of it: it is read as unchangeable, which makes nothing.
    if (!hasLogFiles(fileName)) {
        std::optional<StoreProblem> found = inspectWith(fileName, knownVersion, "?mode=ro&immutable=1");
        // A writer that came meanwhile may have changed the file under the look.
        if (!found || !hasLogFiles(fileName))
            return found;
    }
    return inspectWith(fileName, knownVersion, "?mode=ro");
}

void SqliteDb::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteDb::exec(const char *sql)
{
    if (!m_db)
        return false;
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDb::prepare(const char *sql)
{
    if (!m_db)
        return {};
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return {};
    return SqliteStatement(m_db, stmt);
}

qint64 SqliteDb::dataVersion()
{
    SqliteStatement stmt = prepare("PRAGMA data_version");
    return stmt.step() ? stmt.columnInt(0) : -1;
}

int SqliteDb::schemaVersion()
{
    SqliteStatement stmt = prepare("PRAGMA user_version");
    return stmt.step() ? int(stmt.columnInt(0)) : -1;
}

QString SqliteDb::lastError() const
{
    if (!m_db)
        return m_openError.isEmpty() ? QStringLiteral("database not open") : m_openError;
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

int SqliteDb::lastErrorCode() const
{
    return m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
}

SqliteTransaction::SqliteTransaction(SqliteDb &db, Kind kind)
    : m_db(db)
{
    m_active = m_db.exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

SqliteTransaction::~SqliteTransaction()
{
    rollback();
}

bool SqliteTransaction::commit()
{
    if (!m_active)
        return false;
    if (!m_db.exec("COMMIT"))
        return false;
    m_active = false;
    return true;
}

void SqliteTransaction::rollback()
{
    if (m_active) {
        m_db.exec("ROLLBACK");
        m_active = false;
    }
}

} // namespace cloud::embedded
