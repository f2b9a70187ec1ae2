#include "model/Sqlite.h"

#include "model/Utf8Validation.h"

#include <QUrl>

#include <sqlite3.h>

namespace sqlite {

Database::~Database()
{
    close();
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

namespace {

// Before SQLite first starts: no memory statistics, which would take one process-wide lock for
// every allocation and make connections on several threads wait for each other.
void configureOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configured);
}

} // namespace

bool Database::open(const QString& path, int flags)
{
    configureOnce();
    close();
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_openError = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    return true;
}

bool Database::openImmutable(const QString& path)
{
    close();
    // A URI keeps any character of the path literal.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    return open(QString::fromUtf8(uri), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
}

bool Database::close()
{
    if (!m_db)
        return true;
    const int rc = sqlite3_close(m_db);
    if (rc != SQLITE_OK) {
        // Statements still open: let SQLite finish closing once they are finalised.
        sqlite3_close_v2(m_db);
    }
    m_db = nullptr;
    if (rc != SQLITE_OK)
        m_openError = QString::fromUtf8(sqlite3_errstr(rc));
    return rc == SQLITE_OK;
}

int Database::errorCode() const
{
    return m_db ? sqlite3_extended_errcode(m_db) : 0;
}

qint64 Database::changes() const
{
    return m_db ? sqlite3_changes64(m_db) : 0;
}

bool Database::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Database::keepWalOnClose()
{
    if (m_db)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void Database::setBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

bool Database::isBusy() const
{
    const int code = errorCode() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool Database::exec(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement Database::prepare(const char* sql) const
{
    sqlite3_stmt* s = nullptr;
    if (!m_db || sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return Statement();
    }
    return Statement(s);
}

qint64 Database::scalar(const char* sql, qint64 fallback) const
{
    Statement s = prepare(sql);
    if (!s.isValid() || !s.step())
        return fallback;
    return s.columnInt(0);
}

QString Database::errorText() const
{
    if (!m_db)
        return m_openError;
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void Statement::bindNull(int i)
{
    sqlite3_bind_null(m_stmt, i);
}

void Statement::bindInt(int i, qint64 v)
{
    sqlite3_bind_int64(m_stmt, i, v);
}

void Statement::bindText(int i, const QString& v)
{
    const QByteArray utf8 = v.toUtf8();
    sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindBlob(int i, const QByteArray& v)
{
    // A present but empty blob must stay distinguishable from NULL.
    sqlite3_bind_blob(m_stmt, i, v.isEmpty() ? "" : v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

bool Statement::step()
{
    m_lastRc = sqlite3_step(m_stmt);
    return m_lastRc == SQLITE_ROW;
}

bool Statement::run()
{
    do {
        m_lastRc = sqlite3_step(m_stmt);
    } while (m_lastRc == SQLITE_ROW);
    const bool ok = m_lastRc == SQLITE_DONE;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return ok;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

bool Statement::isInteger(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_INTEGER;
}

qint64 Statement::columnInt(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

QString Statement::columnText(int i) const
{
    const auto [p, n] = columnUtf8(i);
    return n ? textFromUtf8(QByteArrayView(p, n)) : QString();
}

std::pair<const char*, int> Statement::columnUtf8(int i) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return {p, p ? sqlite3_column_bytes(m_stmt, i) : 0};
}

QByteArray Statement::columnBlob(int i) const
{
    const void* p = sqlite3_column_blob(m_stmt, i);
    const int n = sqlite3_column_bytes(m_stmt, i);
    if (!p || n == 0)
        return QByteArray("", 0);
    return QByteArray(static_cast<const char*>(p), n);
}

} // namespace sqlite
