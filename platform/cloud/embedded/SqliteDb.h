#pragma once

// A thin owner of one SQLite connection and its prepared statements. Values always go to
// SQLite as bound parameters.

#include <QByteArray>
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

    // One step: true when a row is ready, false when done. An error is kept in lastError().
    bool step();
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

    // Opens (creating) the file in WAL mode with a busy timeout; false on failure.
    bool open(const QString &fileName);
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Runs statements without parameters (schema, pragmas, BEGIN/COMMIT).
    bool exec(const char *sql);
    SqliteStatement prepare(const char *sql);

    // PRAGMA data_version: changes when another connection commits.
    qint64 dataVersion();

    QString lastError() const;
    int lastErrorCode() const;

private:
    sqlite3 *m_db = nullptr;
    QString m_openError;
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
