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

Result<QByteArray, OutsideFileError> readOutsideFile(const QString& path, qint64 limit)
{
    OutsideFileError error{OutsideFileError::Kind::unreadable, QFileInfo(path).fileName(), limit, {}};
    const auto failure = [&error](OutsideFileError::Kind kind, int errorNumber = 0) {
        error.kind = kind;
        if (errorNumber != 0)
            error.reason = systemErrorText(errorNumber);
        return fail(error);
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

    Descriptor file{::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (file.fd < 0)
        return failure(OutsideFileError::Kind::unreadable, errno);
    if (::fstat(file.fd, &status) != 0)
        return failure(OutsideFileError::Kind::unreadable, errno);
    if (!S_ISREG(status.st_mode))
        return failure(OutsideFileError::Kind::notAFile);
    if (status.st_size > limit)
        return failure(OutsideFileError::Kind::tooLarge);

    // To the end, but never more than one byte past the limit.
    const qsizetype ceiling = qsizetype(limit) + 1;
    QByteArray bytes(std::min<qsizetype>(qsizetype(status.st_size) + 1, ceiling), Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total == ceiling)
                break;
            bytes.resize(std::min<qsizetype>(std::max<qsizetype>(total * 2, 64 * 1024), ceiling));
        }
        const ssize_t count = ::read(file.fd, bytes.data() + total, size_t(bytes.size() - total));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return failure(OutsideFileError::Kind::unreadable, errno);
        }
        if (count == 0)
            break;
        total += count;
    }
    if (total > limit)
        return failure(OutsideFileError::Kind::tooLarge);
    bytes.truncate(total);
    return bytes;
}
