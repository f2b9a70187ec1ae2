#include "model/StoreFile.h"

#include "model/OutsideFile.h"
#include "model/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace StoreFile {

namespace {

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

bool isCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What the metadata table of an open database says. ours: the header carries our application id.
Identity readMetadata(const sqlite::Database& db, bool ours)
{
    using Kind = Identity::Kind;
    sqlite::Statement s = db.prepare("SELECT key, value FROM orvane_metadata");
    if (!s.isValid()) {
        const int code = db.errorCode();
        if (ours && (code & 0xff) == SQLITE_ERROR && db.scalar("SELECT count(*) FROM sqlite_schema", -1) == 0)
            return {Kind::Empty, {}}; // its creation was cut short before a single table
        if (isCorruption(code))
            return {ours ? Kind::Damaged : Kind::NotAStore, {}};
        // No metadata table to read (dropped, or of another shape): even with our mark and sound
        // pages, nothing says this is a store of ours, so it is not called damaged.
        if ((code & 0xff) == SQLITE_ERROR)
            return {Kind::NotAStore, {}};
        return {Kind::Unreadable, db.errorText()};
    }
    QString format, version;
    while (s.step()) {
        const QString key = s.columnText(0);
        if (key == u"format")
            format = s.columnText(1);
        else if (key == u"schemaVersion")
            version = s.columnText(1);
    }
    if (s.failed()) {
        if (isCorruption(s.lastResult()) || isCorruption(db.errorCode()))
            return {ours ? Kind::Damaged : Kind::NotAStore, {}};
        return {Kind::Unreadable, db.errorText()};
    }
    if (format != QLatin1String(formatName))
        return {Kind::NotAStore, {}};
    return {Kind::Ours, {}, version};
}

// Identifies path together with its -wal file from copies in a private folder, so that SQLite's
// recovery of the journal happens there and not beside the original.
std::optional<Identity> identifyCopy(const QString& path)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const QString copy = dir.filePath(QStringLiteral("probe"));
    if (!QFile::copy(path, copy) ||
        !QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return std::nullopt;
    sqlite::Database db;
    if (!db.open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX))
        return std::nullopt;
    const bool ours = db.scalar("PRAGMA application_id", 0) == applicationId;
    return readMetadata(db, ours);
}

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Moves from into place at to; an existing file at to is replaced only with replace.
bool moveIntoPlace(const QString& from, const QString& to, bool replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (replace)
        return ::rename(source.constData(), target.constData()) == 0;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails just as well when the
    // target exists.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

QString temporaryPath(const QString& path)
{
    return path + QStringLiteral("-creating");
}

void removeWithSideFiles(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

Identity identify(const QString& path)
{
    using Kind = Identity::Kind;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Kind::Unreadable, file.errorString()};
    const qint64 size = file.size();
    if (size == 0)
        return {Kind::Empty, {}};
    const QByteArray header = file.read(100);
    file.close();
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return {Kind::NotAStore, {}};
    const bool ours = bigEndian32(header, 68) == quint32(applicationId);
    // Changes that wait in the journal (a process that ended without closing, perhaps in the
    // middle of copying them into the file) make the file alone an unfinished picture: it may be
    // shorter than its header says and its pages may not fit together yet. Then the file and
    // its journal are read together, from copies.
    const bool journalWaiting = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    if (ours && !journalWaiting) {
        // A file shorter than its own header says it is (cut while copied, or a disk that lost
        // its end). The size in the header counts only while its change counter matches.
        const quint32 rawPageSize = (quint32(quint8(header[16])) << 8) | quint8(header[17]);
        const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
        const qint64 pageCount = bigEndian32(header, 28);
        if (bigEndian32(header, 92) == bigEndian32(header, 24) && pageCount > 0 &&
            size < pageSize * pageCount)
            return {Kind::Damaged, {}};
    }

    std::optional<Identity> fromCopy = journalWaiting ? identifyCopy(path) : std::nullopt;
    Identity identity;
    if (fromCopy) {
        identity = *fromCopy;
    } else {
        sqlite::Database db;
        if (!db.openImmutable(path))
            return {Kind::Unreadable, db.errorText()};
        identity = readMetadata(db, ours);
    }
    if (!ours && identity.kind == Kind::Ours) // a copy of our tables without our mark
        identity = {Kind::NotAStore, {}};
    return identity;
}

std::optional<QString> create(const QString& path, const QByteArray& schemaSql, bool replaceExisting)
{
    const QString temporary = temporaryPath(path);
    removeWithSideFiles(temporary);
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.errorString();
        file.close();
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner);
    }

    QString error;
    {
        sqlite::Database db;
        const QByteArray setup = "PRAGMA application_id=" + QByteArray::number(applicationId) +
                                 "; PRAGMA synchronous=FULL; BEGIN IMMEDIATE;";
        if (!db.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX)) {
            error = db.errorText();
        } else if (!db.exec(setup.constData()) || !db.exec(schemaSql.constData()) || !db.exec("COMMIT")) {
            error = db.errorText();
            db.exec("ROLLBACK");
        } else {
            sqlite::Statement mode = db.prepare("PRAGMA journal_mode=WAL");
            if (!mode.isValid() || !mode.step() || mode.columnText(0) != u"wal")
                error = db.errorText();
        }
        if (!db.close() && error.isEmpty())
            error = db.errorText();
    }
    if (error.isEmpty() && QFileInfo::exists(temporary + QStringLiteral("-wal")))
        error = QStringLiteral("The new data store could not be completed.");
    if (error.isEmpty() && !syncPath(temporary, O_RDONLY))
        error = systemErrorText(errno);
    if (error.isEmpty() && !moveIntoPlace(temporary, path, replaceExisting))
        error = systemErrorText(errno);
    if (!error.isEmpty()) {
        if (error == u"not an error")
            error = QStringLiteral("The new data store could not be written.");
        removeWithSideFiles(temporary);
        return error;
    }
    syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
    return std::nullopt;
}

void removeLeftovers(const QString& path)
{
    removeWithSideFiles(temporaryPath(path));
}

CheckResult quickCheck(const QString& path)
{
    sqlite::Database db;
    if (!db.open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX))
        return {false, db.errorText()};
    sqlite::Statement s = db.prepare("PRAGMA quick_check(1)");
    if (!s.isValid())
        return {isCorruption(db.errorCode()), db.errorText()};
    if (!s.step())
        return {isCorruption(s.lastResult()) || isCorruption(db.errorCode()), db.errorText()};
    const QString first = s.columnText(0);
    return {true, first == u"ok" ? QString() : first};
}

bool isWritable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace StoreFile
