#include "model/StoreLock.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <set>
#include <utility>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> advisoryLocksUnsupported{0};

// The lock files this process holds, by file identity, so that a second context of this process
// is refused even where the file system has no advisory locks. Taking and letting go of a lock
// happen under the mutex.
std::mutex heldMutex;
std::set<std::pair<quint64, quint64>>& heldHere()
{
    static std::set<std::pair<quint64, quint64>> held;
    return held;
}

std::pair<quint64, quint64> identity(const struct stat& s)
{
    return {quint64(s.st_dev), quint64(s.st_ino)};
}

// The file at path is still the one described by opened (its holder may have removed it while
// ending, or put another in its place).
bool stillNamed(const QByteArray& path, const struct stat& opened)
{
    struct stat now {};
    return ::stat(path.constData(), &now) == 0 && identity(now) == identity(opened);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

enum class Locking {
    taken,       // this process holds it now
    held,        // another open file holds it: a living process
    unsupported, // the file system has no advisory locks
    failed,
};

Locking lockFile(int fd)
{
    if (advisoryLocksUnsupported.load() > 0)
        return Locking::unsupported;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return Locking::taken;
    if (errno == EWOULDBLOCK)
        return Locking::held;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP || errno == ENOSYS || errno == EINVAL)
        return Locking::unsupported;
    return Locking::failed;
}

QByteArray thisHost()
{
    return QSysInfo::machineHostName().toUtf8();
}

// What a lock file says of its holder, one line each: the process id, the program, the host name
// and the boot (the layout QLockFile writes too).
struct Holder {
    qint64 pid = 0;  // 0: the file names no holder (empty, cut off or not a lock file's)
    QByteArray host; // empty when unknown
    QByteArray boot; // empty when unknown
};

QByteArray holderText()
{
    return QByteArray::number(qint64(::getpid())) + "\nOrvane\n" + thisHost() + '\n' +
           QSysInfo::bootUniqueId().trimmed() + '\n';
}

bool isPlainLine(const QByteArray& line, qsizetype maxLength)
{
    if (line.size() > maxLength)
        return false;
    return std::all_of(line.cbegin(), line.cend(), [](char c) { return uchar(c) >= 0x20 && c != 0x7f; });
}

// Reads the holder from the file's start. Only a whole pid line and a whole host line name one:
// anything else (nothing, a line cut off by a power cut, another program's bytes) names none.
Holder readHolder(int fd)
{
    constexpr qsizetype maxBytes = 1024;
    char buffer[maxBytes];
    ssize_t n;
    do {
        n = ::pread(fd, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return {};
    const QList<QByteArray> lines = QByteArray(buffer, qsizetype(n)).split('\n');
    // pid, program, host and the empty rest after the host's newline
    if (lines.size() < 4)
        return {};
    const QByteArray& pidLine = lines[0];
    if (pidLine.isEmpty() || pidLine.size() > 10 ||
        !std::all_of(pidLine.cbegin(), pidLine.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const qint64 pid = pidLine.toLongLong();
    if (pid <= 0 || pid > INT_MAX || lines[2].isEmpty() || !isPlainLine(lines[2], 255))
        return {};
    Holder holder{pid, lines[2], {}};
    if (lines.size() >= 5 && isPlainLine(lines[3], 64))
        holder.boot = lines[3];
    return holder;
}

bool namesAnotherHost(const Holder& holder)
{
    return holder.pid > 0 && holder.host != thisHost();
}

// Where there are no advisory locks: the holder is a process of this machine's current boot that
// still runs. This process's own locks are in heldHere(), so its id in a file is an earlier
// process's.
bool runsHere(const Holder& holder)
{
    if (holder.pid <= 0 || holder.host != thisHost() || holder.pid == qint64(::getpid()))
        return false;
    if (!holder.boot.isEmpty() && holder.boot != QSysInfo::bootUniqueId().trimmed())
        return false;
    return ::kill(pid_t(holder.pid), 0) == 0 || errno == EPERM;
}

bool writeHolder(int fd)
{
    const QByteArray text = holderText();
    if (::ftruncate(fd, 0) != 0)
        return false;
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.constData() + done, size_t(text.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString StoreLock::lockPathFor(const QString& storePath)
{
    return storePath + QStringLiteral(".lock");
}

Result<std::unique_ptr<StoreLock>, StoreError> StoreLock::acquire(const QString& storePath)
{
    const QByteArray path = QFile::encodeName(lockPathFor(storePath));
    const auto refuse = [&](StoreError::Kind kind, const QString& detail = {}) {
        return fail(StoreError{kind, storePath, detail});
    };
    const auto cannotWrite = [&] {
        return refuse(StoreError::Kind::CannotOpen,
                      QStringLiteral("The lock file beside the data store could not be written."));
    };

    std::lock_guard guard(heldMutex);
    // Each pass either settles, or finds the file gone or replaced under it (its holder ended, or
    // a stale file was removed here) and looks again.
    for (int pass = 0; pass < 16; ++pass) {
        bool created = true;
        int opening = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (opening < 0 && errno == EEXIST) {
            created = false;
            opening = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            if (opening < 0 && errno == ENOENT)
                continue;
        }
        if (opening < 0)
            return cannotWrite();
        FileDescriptor fd(opening);
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0)
            return cannotWrite();
        if (heldHere().count(identity(opened)))
            return refuse(StoreError::Kind::AlreadyOpen);

        const Locking locking = lockFile(fd.get());
        if (locking == Locking::failed) {
            if (created && stillNamed(path, opened))
                ::unlink(path.constData());
            return cannotWrite();
        }
        if (locking == Locking::held) {
            const Holder holder = readHolder(fd.get());
            if (namesAnotherHost(holder))
                return refuse(StoreError::Kind::OpenElsewhere, QString::fromUtf8(holder.host));
            return refuse(StoreError::Kind::AlreadyOpen);
        }
        if (locking == Locking::taken && !stillNamed(path, opened))
            continue;
        if (!created) {
            const Holder holder = readHolder(fd.get());
            if (namesAnotherHost(holder))
                return refuse(StoreError::Kind::OpenElsewhere, QString::fromUtf8(holder.host));
            if (locking == Locking::unsupported) {
                if (runsHere(holder))
                    return refuse(StoreError::Kind::AlreadyOpen);
                // Left by a process that has ended: removed, and made anew on the next pass.
                if (stillNamed(path, opened) && ::unlink(path.constData()) != 0 && errno != ENOENT)
                    return cannotWrite();
                continue;
            }
        }
        if (!writeHolder(fd.get())) {
            if (stillNamed(path, opened))
                ::unlink(path.constData());
            return cannotWrite();
        }
        heldHere().insert(identity(opened));
        return std::unique_ptr<StoreLock>(
            new StoreLock(fd.release(), path, quint64(opened.st_dev), quint64(opened.st_ino)));
    }
    // Other launches keep making and removing the file.
    return refuse(StoreError::Kind::AlreadyOpen);
}

StoreLock::StoreLock(int fd, QByteArray path, quint64 device, quint64 inode)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_device(device)
    , m_inode(inode)
{}

StoreLock::~StoreLock()
{
    std::lock_guard guard(heldMutex);
    // Removed while still locked, so that no other launch takes a lock on a file about to go.
    struct stat now {};
    if (::stat(m_path.constData(), &now) == 0 && identity(now) == std::pair(m_device, m_inode))
        ::unlink(m_path.constData());
    heldHere().erase({m_device, m_inode});
    ::close(m_fd);
}

StoreLock::AdvisoryLocksUnsupported::AdvisoryLocksUnsupported()
{
    ++advisoryLocksUnsupported;
}

StoreLock::AdvisoryLocksUnsupported::~AdvisoryLocksUnsupported()
{
    --advisoryLocksUnsupported;
}
