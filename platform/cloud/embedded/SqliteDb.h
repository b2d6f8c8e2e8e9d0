#pragma once

// A thin owner of one SQLite connection and its prepared statements. Values always go to
// SQLite as bound parameters.

#include "StoreProblem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace cloud::embedded {

class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    bool isValid() const { return m_stmt != nullptr; }

    // Parameters are numbered from 1.
    SqliteStatement &bind(int index, const QString &text);
    SqliteStatement &bind(int index, const QByteArray &blobOrText);
    SqliteStatement &bind(int index, qint64 value);
    SqliteStatement &bindNull(int index);

    // One step: true when a row is ready, false when done or on an error (isDone() tells
    // which).
    bool step();
    // The last step ran to the end without an error.
    bool isDone() const;
    // Steps to the end; false on an error.
    bool exec();
    void reset();

    qint64 columnInt(int column) const;
    QString columnText(int column) const;
    QByteArray columnBytes(int column) const;
    // The column's bytes without a copy, valid until the next step, reset or destruction.
    QByteArray columnBytesUnsafe(int column) const;
    bool columnIsNull(int column) const;

    int lastResultCode() const { return m_rc; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = 0;
};

class SqliteDb
{
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    // The schema of a store, one script per version: schema[0] turns a file without a
    // version (new, or made before versions were kept) into version 1, schema[1] version 1
    // into version 2, and so on. Scripts keep working on a file that a crash left between
    // versions (CREATE ... IF NOT EXISTS).
    using Schema = QList<const char *>;

    // Opens (creating) the file in WAL mode with a busy time-out and brings its schema to
    // the newest version. An existing file is checked before anything is written to it: a
    // file that is no database, is damaged where it is read first, or comes from a newer
    // schema is left as it is, and openProblem() says why. False on failure.
    bool open(const QString &fileName, const Schema &schema = {});
    bool isOpen() const { return m_db != nullptr; }
    void close();
    // Why the last open failed.
    std::optional<StoreProblem> openProblem() const { return m_openProblem; }

    // Looks at an existing store file without changing it: a database this build reads
    // (schema version up to `knownVersion`), no damage found by SQLite's quick check, and
    // writable. None for a file that does not exist yet.
    static std::optional<StoreProblem> inspect(const QString &fileName, int knownVersion);

    // How long a connection waits for another one's lock, also while it sets a file up.
    static constexpr int busyTimeoutMs = 5000;

    // Runs statements without parameters (schema, pragmas, BEGIN/COMMIT).
    bool exec(const char *sql);
    SqliteStatement prepare(const char *sql);

    // PRAGMA data_version: changes when another connection commits.
    qint64 dataVersion();
    // PRAGMA user_version: the schema version; -1 on an error.
    int schemaVersion();

    QString lastError() const;
    int lastErrorCode() const;

private:
    bool setUp(const QString &fileName, const Schema &schema);
    bool migrate(const QString &fileName, const Schema &schema);
    bool fail(const QString &fileName, int resultCode, const QString &detail);

    sqlite3 *m_db = nullptr;
    QString m_openError;
    std::optional<StoreProblem> m_openProblem;
};

// Rolls back an open transaction unless commit() succeeded.
class SqliteTransaction
{
public:
    enum class Kind { Deferred, Immediate };
    explicit SqliteTransaction(SqliteDb &db, Kind kind = Kind::Immediate);
    ~SqliteTransaction();
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    SqliteDb &m_db;
    bool m_active = false;
};

} // namespace cloud::embedded
