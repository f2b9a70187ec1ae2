#include "model/StoreLock.h"

#include "model/OutsideFile.h"

#include <QDir>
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

// The name path itself (never a link's target) is still the file described by opened (its holder
// may have removed it while ending, or put another in its place).
bool stillNamed(const QByteArray& path, const struct stat& opened)
{
    struct stat now {};
    return ::lstat(path.constData(), &now) == 0 && identity(now) == identity(opened);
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
    failed,      // errno says why
};

// writable: fd was opened for writing. Where flock(2) is carried out with byte-range locks (NFS),
// an exclusive lock needs a file open for writing; a file opened only for reading is then judged
// as on a file system without advisory locks.
Locking lockFile(int fd, bool writable)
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
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP || errno == ENOSYS || errno == EINVAL ||
        (errno == EBADF && !writable))
        return Locking::unsupported;
    return Locking::failed;
}

QByteArray thisHost()
{
    return QSysInfo::machineHostName().toUtf8();
}

constexpr char programLine[] = "Orvane";

// What a lock file says of its holder, one line each: the process id, the program, the host name
// and the boot (the layout QLockFile writes too).
struct Holder {
    qint64 pid = 0;  // 0: the file names no Orvane (empty, cut off, or another program's)
    QByteArray host; // empty when unknown
    QByteArray boot; // empty when unknown
};

QByteArray holderText()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + programLine + '\n' + thisHost() + '\n' +
           QSysInfo::bootUniqueId().trimmed() + '\n';
}

bool isPlainLine(const QByteArray& line, qsizetype maxLength)
{
    if (line.size() > maxLength)
        return false;
    return std::all_of(line.cbegin(), line.cend(), [](char c) { return uchar(c) >= 0x20 && c != 0x7f; });
}

// Reads the holder from the file's start. Only a whole pid line, the program line of Orvane and a
// whole host line name one: anything else (nothing, a line cut off by a power cut, another
// program's lock or bytes) names none.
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
    if (pid <= 0 || pid > INT_MAX || lines[1] != QByteArrayView(programLine) || lines[2].isEmpty() ||
        !isPlainLine(lines[2], 255))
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

// The command name the kernel keeps for process pid; empty when it cannot be read.
QByteArray commandName(const QByteArray& pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64).trimmed();
}

// Where there are no advisory locks: the holder is a process of this machine's current boot that
// still runs, and is an Orvane as far as can be seen (a process id taken again by another program
// runs under another command name). This process's own locks are in heldHere(), so its id in a
// file is an earlier process's.
bool runsHere(const Holder& holder)
{
    if (holder.pid <= 0 || holder.host != thisHost() || holder.pid == qint64(::getpid()))
        return false;
    if (!holder.boot.isEmpty() && holder.boot != QSysInfo::bootUniqueId().trimmed())
        return false;
    if (::kill(pid_t(holder.pid), 0) != 0 && errno != EPERM)
        return false;
    const QByteArray theirs = commandName(QByteArray::number(holder.pid));
    const QByteArray ours = commandName("self");
    return theirs.isEmpty() || ours.isEmpty() || theirs == ours;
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
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// What stands at the lock file's name when it is not a regular file.
QString kindOfFile(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("a special file");
}

} // namespace

QString StoreLock::lockPathFor(const QString& storePath)
{
    return storePath + QStringLiteral(".lock");
}

Result<std::unique_ptr<StoreLock>, StoreError> StoreLock::acquire(const QString& storePath)
{
    const QString lockPath = lockPathFor(storePath);
    const QByteArray path = QFile::encodeName(lockPath);
    const QString shownPath = QDir::toNativeSeparators(lockPath);
    const auto refuse = [&](StoreError::Kind kind, const QString& detail = {}) {
        return fail(StoreError{kind, storePath, detail});
    };
    // step: what could not be done to the lock file ("created", "written", …); error: errno;
    // then: what the advisor can do about it.
    const auto failed = [&](const char* step, int error, const QString& then) {
        return refuse(StoreError::Kind::CannotOpen,
                      QStringLiteral("The lock file “%1” could not be %2: %3. %4")
                          .arg(shownPath, QLatin1String(step), systemErrorText(error), then));
    };
    const QString checkFolder =
        QStringLiteral("Check that its folder can be read and written, then try again.");
    const QString checkSpace =
        QStringLiteral("Check available disk space and that its folder can be written, "
                       "then try again.");
    const QString deleteIfUnused = QStringLiteral(
        "It has been left as it is; if no one has Orvane open with this data, delete it and try again.");
    // How often the file was found held by a process that it does not name as a running Orvane.
    int heldByAnother = 0;

    std::lock_guard guard(heldMutex);
    // Each pass either settles, or finds the file gone or replaced under it (its holder ended, or
    // a stale file was removed here) and looks again.
    for (int pass = 0; pass < 16; ++pass) {
        // O_EXCL never follows a link at the name, not even a dangling one.
        bool created = true;
        bool writable = true;
        int opening = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (opening < 0) {
            if (errno != EEXIST)
                return failed("created", errno, checkSpace);
            created = false;
            // Only a regular file is opened: a link, folder, pipe or device at the name is left as
            // it is and named, never written through nor waited on.
            struct stat found {};
            if (::lstat(path.constData(), &found) != 0) {
                if (errno == ENOENT)
                    continue;
                return failed("read", errno, checkFolder);
            }
            if (!S_ISREG(found.st_mode))
                return refuse(StoreError::Kind::CannotOpen,
                              QStringLiteral("The lock file “%1” is %2, not a regular file. It has been left "
                                             "as it is; move it elsewhere or delete it, then try again.")
                                  .arg(shownPath, kindOfFile(found.st_mode)));
            const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
            opening = ::open(path.constData(), O_RDWR | flags);
            // One that cannot be written is still read and locked, so that it can be taken over.
            if (opening < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
                writable = false;
                opening = ::open(path.constData(), O_RDONLY | flags);
            }
            if (opening < 0) {
                // Gone, or put in its place by something else, since it was looked at.
                if (errno == ENOENT || errno == ELOOP)
                    continue;
                return failed("opened", errno, deleteIfUnused);
            }
        }
        FileDescriptor fd(opening);
        struct stat opened {};
        if (::fstat(fd.get(), &opened) != 0)
            return failed("read", errno, checkFolder);
        if (!S_ISREG(opened.st_mode))
            continue; // replaced since it was looked at: judged again by its name
        if (heldHere().count(identity(opened)))
            return refuse(StoreError::Kind::AlreadyOpen);

        const Locking locking = lockFile(fd.get(), writable);
        if (locking == Locking::failed) {
            const int error = errno;
            const bool removed = created && stillNamed(path, opened) && ::unlink(path.constData()) == 0;
            return failed("locked", error, removed ? checkFolder : deleteIfUnused);
        }
        if (locking == Locking::held) {
            const Holder holder = readHolder(fd.get());
            if (namesAnotherHost(holder))
                return refuse(StoreError::Kind::OpenElsewhere, QString::fromUtf8(holder.host));
            if (runsHere(holder))
                return refuse(StoreError::Kind::AlreadyOpen);
            // Held, but naming no Orvane that runs: an Orvane that took it a moment ago may not
            // have written its lines yet, so it is looked at again a few times first.
            if (++heldByAnother < 5) {
                ::usleep(20'000);
                continue;
            }
            // Whoever holds it cannot be told from here: another program, or an Orvane this
            // process cannot see (in another process namespace, under another command name, or
            // one that has still not written its lines), so the text covers both.
            return refuse(StoreError::Kind::CannotOpen,
                          QStringLiteral("The lock file “%1” is held, either by another program (a backup or "
                                         "sync tool may be copying it) or by an Orvane that cannot be seen "
                                         "from here (one still starting, or one started in a sandbox). If "
                                         "Orvane is open with this data, switch to its window or quit it; "
                                         "otherwise wait until that program has finished with it, or quit "
                                         "it. Then try again.")
                              .arg(shownPath));
        }
        if (locking == Locking::taken && !stillNamed(path, opened))
            continue;
        if (!created) {
            const Holder holder = readHolder(fd.get());
            if (namesAnotherHost(holder))
                return refuse(StoreError::Kind::OpenElsewhere, QString::fromUtf8(holder.host));
            if (locking == Locking::unsupported && runsHere(holder))
                return refuse(StoreError::Kind::AlreadyOpen);
            // No running Orvane holds it. A file that cannot be written, or whose content has
            // another name too (a hard link), is not written: its name is removed and the file
            // made anew on the next pass. So is one where the content is the only lock.
            if (locking == Locking::unsupported || !writable || opened.st_nlink != 1) {
                if (stillNamed(path, opened) && ::unlink(path.constData()) != 0 && errno != ENOENT)
                    return failed(
                        "replaced", errno,
                        QStringLiteral("It has been left as it is; if no one has Orvane open with "
                                       "this data, allow it and its folder to be changed, or delete "
                                       "it, then try again."));
                continue;
            }
        }
        if (!writeHolder(fd.get())) {
            const int error = errno;
            if (stillNamed(path, opened))
                ::unlink(path.constData());
            return failed("written", error, checkSpace);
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
    // Removed while still locked, so that no other launch takes a lock on a file about to go; only
    // the name itself, and only while it is still this lock's file.
    struct stat now {};
    if (::lstat(m_path.constData(), &now) == 0 && identity(now) == std::pair(m_device, m_inode))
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
