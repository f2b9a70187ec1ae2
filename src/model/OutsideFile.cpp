/*
 * Reads files from outside the application under a size limit. openJudged checks the path with
 * stat, opens it without blocking, then checks the open descriptor again with fstat.
 * readOutsideFileInPieces then reads at most limit + 1 bytes through one reused buffer and hands
 * each piece to consume. readOutsideFile gathers those pieces into one array. Errors start from
 * errorFor, which sets the file's base name and the limit; the failing step sets the kind and any
 * system reason.
 */
#include "model/OutsideFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor it holds on leaving scope, so every early return releases the file.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString byteLimitText(qint64 bytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    // For example, 67108864 gives "64 MB", while 1572864 (one and a half megabytes) gives "1572864
    // bytes" and 0 gives "0 bytes".
    if (bytes >= megabyte && bytes % megabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / megabyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString OutsideFileError::text() const
{
    const QString name = u'\u201C' + fileName + u'\u201D';
    switch (kind) {
    case Kind::notAFile:
        return name + QStringLiteral(" is not a regular file, so it was not read.");
    case Kind::tooLarge:
        return name +
               QStringLiteral(" is larger than %1, the most that is read from it.").arg(byteLimitText(limit));
    case Kind::unreadable:
        break;
    }
    return QStringLiteral("The file %1 couldn\u2019t be read: %2.").arg(name, reason);
}

namespace {

// Opens path for reading once it is judged a regular file of at most limit bytes; fills error
// (whose file name and limit are set) and gives -1 otherwise. The size is that of the open file.
qint64 openJudged(const QString& path, qint64 limit, Descriptor& file, OutsideFileError& error)
{
    // Sets the kind, but sets a reason only for a nonzero error number, so a notAFile or tooLarge
    // error keeps the empty reason errorFor gave it.
    const auto failure = [&error](OutsideFileError::Kind kind, int errorNumber = 0) {
        error.kind = kind;
        if (errorNumber != 0)
            error.reason = systemErrorText(errorNumber);
        return qint64(-1);
    };
    if (path.isEmpty())
        return failure(OutsideFileError::Kind::unreadable, ENOENT);

    // Judged before opening, so that a pipe is never opened; then again on what was opened, in
    // case the path changed in between. Opening without blocking keeps even that case prompt.
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0)
        return failure(OutsideFileError::Kind::unreadable, errno);
    if (!S_ISREG(status.st_mode))
        return failure(OutsideFileError::Kind::notAFile);
    if (status.st_size > limit)
        return failure(OutsideFileError::Kind::tooLarge);

    // O_CLOEXEC keeps the descriptor from passing to any process started later.
    file.fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.fd < 0)
        return failure(OutsideFileError::Kind::unreadable, errno);
    if (::fstat(file.fd, &status) != 0)
        return failure(OutsideFileError::Kind::unreadable, errno);
    if (!S_ISREG(status.st_mode))
        return failure(OutsideFileError::Kind::notAFile);
    if (status.st_size > limit)
        return failure(OutsideFileError::Kind::tooLarge);
    // The size of what was opened, not of what stat saw first, is what begin receives.
    return qint64(status.st_size);
}

OutsideFileError errorFor(const QString& path, qint64 limit)
{
    return {OutsideFileError::Kind::unreadable, QFileInfo(path).fileName(), limit, {}};
}

} // namespace

Result<QByteArray, OutsideFileError> readOutsideFile(const QString& path, qint64 limit)
{
    QByteArray bytes;
    const auto read = readOutsideFileInPieces(
        path, limit, [&](qint64 size) { bytes.reserve(qsizetype(std::min(size, limit))); },
        [&](QByteArrayView piece) {
            bytes.append(piece);
            return true;
        });
    if (!read)
        return fail(read.error());
    return bytes;
}

Result<void, OutsideFileError> readOutsideFileInPieces(const QString& path, qint64 limit,
                                                       const std::function<void(qint64 size)>& begin,
                                                       const std::function<bool(QByteArrayView)>& consume)
{
    OutsideFileError error = errorFor(path, limit);
    Descriptor file;
    const qint64 size = openJudged(path, limit, file, error);
    if (size < 0)
        return fail(error);
    if (begin)
        begin(size);

    // The buffer holds at most one piece and is never larger than limit + 1: a limit of 100 gives
    // a 101-byte buffer, a limit of 64 MB a 1 MB one.
    QByteArray buffer(qsizetype(std::min(outsideFilePieceBytes, limit + 1)), Qt::Uninitialized);
    qint64 total = 0;
    bool consuming = true;
    for (;;) {
        // Never more than one byte past the limit in all.
        const qint64 wanted = std::min<qint64>(buffer.size(), limit + 1 - total);
        if (wanted <= 0)
            break;
        // With a limit of 100 and a 101-byte buffer, a 101-byte file is read in one call: total
        // becomes 101, the loop stops before consume, and the call fails as tooLarge.
        const ssize_t count = ::read(file.fd, buffer.data(), size_t(wanted));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error.reason = systemErrorText(errno);
            return fail(error);
        }
        if (count == 0)
            break;
        total += count;
        if (total > limit)
            break;
        // After consume returns false, the loop keeps reading without handing pieces on, so growth
        // past the limit or a read error still fails the call.
        if (consuming && consume)
            consuming = consume(QByteArrayView(buffer.constData(), count));
    }
    if (total > limit) {
        error.kind = OutsideFileError::Kind::tooLarge;
        return fail(error);
    }
    return {};
}
