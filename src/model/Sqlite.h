#pragma once

// A thin RAII layer over SQLite's C API: one open database and its prepared statements.
// Nothing here logs or throws; failures come back as false/-1 with the database's message
// available from Database::errorText().

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

class Statement;

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept
        : m_db(std::exchange(other.m_db, nullptr))
    {}
    Database& operator=(Database&& other) noexcept;

    // Opens path with the given sqlite3_open_v2 flags. On failure the handle is closed and
    // errorText() keeps the reason.
    bool open(const QString& path, int flags);
    // Opens path read-only as an immutable file: no lock is taken and nothing is created or
    // changed beside it (no -wal or -shm); whatever a -wal file holds is not seen.
    bool openImmutable(const QString& path);
    // Closes the handle; false when SQLite reported an error while closing (a failed checkpoint).
    bool close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    // Runs one or more statements without bound values (schema text, pragmas, BEGIN/COMMIT).
    bool exec(const char* sql);
    // Prepares one statement; an invalid Statement on failure.
    Statement prepare(const char* sql) const;
    // Runs a statement that yields one integer (PRAGMA user_version, SELECT count(*)...);
    // fallback on failure.
    qint64 scalar(const char* sql, qint64 fallback = -1) const;

    QString errorText() const;
    // SQLite's extended result code of the last failure on this handle (0 when closed).
    int errorCode() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;
    // The connection was opened read-only (or fell back to it because the file cannot be written).
    bool isReadOnly() const;
    // On close, leave the -wal file as it is instead of folding it into the database.
    void keepWalOnClose();
    // How long a statement waits for another connection's lock before it fails with SQLITE_BUSY
    // (5 s after open; 0 fails at once).
    void setBusyTimeout(int milliseconds);
    // The last failure was another connection's lock (SQLITE_BUSY or SQLITE_LOCKED).
    bool isBusy() const;

private:
    sqlite3* m_db = nullptr;
    QString m_openError;
};

class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* s)
        : m_stmt(s)
    {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept
        : m_stmt(std::exchange(other.m_stmt, nullptr))
    {}
    Statement& operator=(Statement&& other) noexcept;

    bool isValid() const { return m_stmt != nullptr; }

    // Binding, 1-based like SQLite.
    void bindNull(int i);
    void bindInt(int i, qint64 v);
    void bindText(int i, const QString& v);
    void bindBlob(int i, const QByteArray& v);

    // Steps once: true while a row is available. Check done()/failed() after false.
    bool step();
    // Steps to completion (for writes); true on success.
    bool run();
    bool failed() const { return m_lastRc != 100 && m_lastRc != 101 && m_lastRc != 0; }
    void reset();

    // Column reading, 0-based like SQLite.
    bool isNull(int i) const;
    // The column holds an integer (not a real number, a text or bytes that columnInt would convert).
    bool isInteger(int i) const;
    qint64 columnInt(int i) const;
    QString columnText(int i) const;
    // The result code of the last step (SQLITE_ROW, SQLITE_DONE or an error).
    int lastResult() const { return m_lastRc; }
    // UTF-8 bytes of a text column without copying; valid until the next step.
    std::pair<const char*, int> columnUtf8(int i) const;
    QByteArray columnBlob(int i) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_lastRc = 0;
};

} // namespace sqlite
