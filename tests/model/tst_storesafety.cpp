// What keeps the store whole when more than one writer, a full disk, a damaged or read-only file
// or a damaged stored value meet it.
#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/StoreLock.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const childVariable = "ORVANE_STORE_HOLDER";
// Set for a child that takes its lock as on a file system without advisory locks.
const char* const withoutLocksVariable = "ORVANE_STORE_HOLDER_WITHOUT_LOCKS";
// Set (to a user id) for a child started by root that runs as another user.
const char* const userVariable = "ORVANE_STORE_HOLDER_USER";

// The user a test runs a child as to meet files it cannot write ("nobody").
constexpr uid_t otherUser = 65534;

// The child: holds the store open until its standard input closes.
int runHolder(const QString& path)
{
    if (qEnvironmentVariableIsSet(userVariable)) {
        const auto user = uid_t(qEnvironmentVariableIntValue(userVariable));
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            return 3;
    }
    std::optional<StoreLock::AdvisoryLocksUnsupported> withoutLocks;
    if (qEnvironmentVariableIsSet(withoutLocksVariable))
        withoutLocks.emplace();
    auto opened = ModelContext::open(path);
    if (!opened) {
        std::printf("refused\n%s\n", qPrintable(opened.error().text()));
        std::fflush(stdout);
        return 2;
    }
    std::printf("open\n");
    std::fflush(stdout);
    char buffer[16];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}

// The store file and everything SQLite or the lock may put beside it, by name: a missing file
// hashes as "absent".
QMap<QString, QByteArray> filesOf(const QString& path)
{
    QMap<QString, QByteArray> out;
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock", "-creating"}) {
        QFile f(path + QLatin1String(suffix));
        out.insert(QLatin1String(suffix),
                   f.open(QIODevice::ReadOnly)
                       ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                       : QByteArray("absent"));
    }
    return out;
}

// A process that holds the store at path (a child running runHolder) until it is killed or
// ends with the test.
// A child started as root may run as another user (asUser).
class StoreHolder {
public:
    bool start(const QString& path, bool withoutLocks, std::optional<uid_t> asUser = std::nullopt)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), path);
        if (withoutLocks)
            env.insert(QString::fromLatin1(withoutLocksVariable), QStringLiteral("1"));
        if (asUser)
            env.insert(QString::fromLatin1(userVariable), QString::number(*asUser));
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {});
        if (!m_process.waitForReadyRead(20000))
            return false;
        if (m_process.readLine().trimmed() == "open")
            return true;
        m_process.waitForFinished(20000);
        m_refusal = QString::fromUtf8(m_process.readAll().trimmed());
        return false;
    }
    QProcess& process() { return m_process; }
    // The message of a child that was refused the store.
    QString refusal() const { return m_refusal; }

private:
    QProcess m_process;
    QString m_refusal;
};

// What stands at a name (never following a link): its type, its file and a link's target.
struct NameState {
    mode_t type = 0;
    ino_t inode = 0;
    QString target;
    bool operator==(const NameState&) const = default;
};

NameState nameState(const QString& path)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(path).constData(), &s) != 0)
        return {};
    return {mode_t(s.st_mode & S_IFMT), s.st_ino, QFileInfo(path).symLinkTarget()};
}

// Hands the store's folder and every file in it to user.
bool giveFolder(const QString& folder, uid_t user)
{
    bool ok = ::chown(QFile::encodeName(folder).constData(), user, user) == 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        ok = ok && ::chown(QFile::encodeName(QDir(folder).filePath(name)).constData(), user, user) == 0;
    return ok;
}

// The id of a process that has ended: a child that exited at once.
qint64 endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QByteArray lockText(qint64 pid, const QByteArray& host, const QByteArray& boot)
{
    return QByteArray::number(pid) + "\nOrvane\n" + host + '\n' + boot + '\n';
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
}

bool execSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

qint64 scalar(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    qint64 value = -1;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

// A store with a few hundred students, closed, so that its tables and indexes span many pages.
QUuid fillStore(const TempStore& store, int students = 300)
{
    auto ctx = store.open();
    QUuid first;
    for (int i = 0; i < students; ++i) {
        auto* s = ctx->create<Student>();
        s->setFirstName(QStringLiteral("Student %1").arg(i));
        if (i == 0)
            first = s->id();
    }
    return ctx->save() ? first : QUuid();
}

// A small file system of its own (root only), so that the disk can be filled and made read-only.
class SmallDisk {
public:
    explicit SmallDisk(int kib)
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0700";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    qint64 freeBytes() const
    {
        struct statvfs s {};
        ::statvfs(QFile::encodeName(m_dir.path()).constData(), &s);
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }
    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", flags, nullptr) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// A file made unchangeable (the immutable attribute, as chattr +i sets it) until clear() or the
// end of the scope. Needs root and a file system that keeps the attribute.
class Unchangeable {
public:
    explicit Unchangeable(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        m_set = setFlag(true);
    }
    ~Unchangeable() { clear(); }
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;
    bool isSet() const { return m_set; }
    void clear()
    {
        if (m_set)
            m_set = !setFlag(false);
    }

private:
    bool setFlag(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    QByteArray m_path;
    bool m_set = false;
};

} // namespace

class TestStoreSafety : public QObject {
    Q_OBJECT
private slots:
    void secondProcessIsRefusedUntilTheFirstEnds_data()
    {
        QTest::addColumn<bool>("withoutLocks");
        QTest::newRow("advisory locks") << false;
        QTest::newRow("no advisory locks") << true;
    }
    // A second process on the same store is refused and changes nothing; once the first has
    // ended, even killed, the store opens.
    void secondProcessIsRefusedUntilTheFirstEnds()
    {
        QFETCH(bool, withoutLocks);
        std::optional<StoreLock::AdvisoryLocksUnsupported> noLocks;
        if (withoutLocks)
            noLocks.emplace();
        TempStore store;
        const QUuid id = fillStore(store, 3);
        StoreHolder holder;
        QVERIFY(holder.start(store.path(), withoutLocks));

        const auto before = filesOf(store.path());
        auto refused = ModelContext::open(store.path());
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::AlreadyOpen);
        QCOMPARE(refused.error().text(),
                 QStringLiteral("Orvane is already open with this advising data (“%1”) and holds its lock "
                                "file “%2”. Switch to the Orvane window that is open, or quit it and try "
                                "again.")
                     .arg(store.path(), StoreLock::lockPathFor(store.path())));
        QCOMPARE(filesOf(store.path()), before);

        holder.process().kill(); // SIGKILL: its lock file stays behind
        QVERIFY(holder.process().waitForFinished());
        QVERIFY(QFile::exists(store.path() + QStringLiteral(".lock")));
        auto ctx = store.open();
        QVERIFY(ctx);
        QVERIFY(ctx->find<Student>(id));
        // ...and while this context holds it, a second one in this process is refused too.
        QCOMPARE(ModelContext::open(store.path()).error().kind, StoreError::Kind::AlreadyOpen);
    }

    void lockNoRunningProcessHoldsIsTakenOver_data()
    {
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        const QByteArray boot = QSysInfo::bootUniqueId();
        const qint64 ended = endedProcessId();
        const qint64 running = qint64(::getppid());
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("withoutLocks");
        const QList<std::pair<const char*, QByteArray>> contents = {
            {"zero bytes", QByteArray()},
            {"garbage text", QByteArray("orvane was here\nand left this\n")},
            {"binary junk", QByteArray("\x00\xff\xfe\x01\n\x7f\x80\n\x00\n\n", 11)},
            {"a host line cut short", QByteArray::number(running) + "\nOrvane\n" + host.left(1)},
            {"a process that has ended", lockText(ended, host, boot)},
            {"a running process of an earlier boot", lockText(running, host, "not-this-boot")},
            {"another program's lock naming a running process",
             QByteArray::number(running) + "\nkwrite\n" + host + '\n' + boot + '\n'},
            {"a running process that is not Orvane", lockText(1, host, boot)},
        };
        for (const auto& [name, content] : contents) {
            QTest::addRow("%s, advisory locks", name) << content << false;
            QTest::addRow("%s, no advisory locks", name) << content << true;
        }
    }
    // A lock file that no running process holds is taken over whatever it holds, and names the
    // new holder while the store is open.
    void lockNoRunningProcessHoldsIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, withoutLocks);
        std::optional<StoreLock::AdvisoryLocksUnsupported> noLocks;
        if (withoutLocks)
            noLocks.emplace();
        TempStore store;
        const QUuid id = fillStore(store, 1);
        const QString lockPath = store.path() + QStringLiteral(".lock");
        QVERIFY(writeFile(lockPath, content));

        auto opened = ModelContext::open(store.path());
        QVERIFY2(opened, qPrintable(opened ? QString() : opened.error().text()));
        QVERIFY((*opened)->find<Student>(id));
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readLine(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        QCOMPARE(ModelContext::open(store.path()).error().kind, StoreError::Kind::AlreadyOpen);
        opened->reset();
        QVERIFY(!QFile::exists(lockPath));
    }

    void lockFileHeldByWhatNamesNoRunningOrvaneIsRefused_data()
    {
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        const QByteArray boot = QSysInfo::bootUniqueId().trimmed();
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("zero bytes (a shell's flock, or an Orvane yet to write its lines)") << QByteArray();
        QTest::newRow("another program's bytes") << QByteArray("rsync was here\n");
        QTest::newRow("a process id not seen here (an Orvane that has ended, or one in a sandbox)")
            << lockText(endedProcessId(), host, boot);
        QTest::newRow("a running process of another name (not Orvane, or Orvane renamed)")
            << lockText(qint64(::getppid()), host, boot);
    }
    // A lock file held by a process it does not name as a running Orvane is refused naming the
    // file, with what to do whether the holder is another program (a backup tool that locks what
    // it copies, a shell's flock) or an Orvane that cannot be seen from here, and is left as it
    // is; once the holder lets it go, the store opens.
    void lockFileHeldByWhatNamesNoRunningOrvaneIsRefused()
    {
        QFETCH(QByteArray, content);
        TempStore store;
        const QUuid id = fillStore(store, 1);
        const QString lockPath = StoreLock::lockPathFor(store.path());
        QVERIFY(writeFile(lockPath, content));
        const int other = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        const NameState before = nameState(lockPath);

        auto refused = ModelContext::open(store.path());
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::CannotOpen);
        QCOMPARE(refused.error().text(),
                 QStringLiteral("Couldn't open the data store at “%1”: The lock file “%2” is held, either "
                                "by another program (a backup or sync tool may be copying it) or by an "
                                "Orvane that cannot be seen from here (one still starting, or one started "
                                "in a sandbox). If Orvane is open with this data, switch to its window or "
                                "quit it; otherwise wait until that program has finished with it, or quit "
                                "it. Then try again.")
                     .arg(store.path(), lockPath));
        QCOMPARE(nameState(lockPath), before);
        QCOMPARE(readFile(lockPath), content);

        ::close(other); // the holder has let it go
        auto opened = ModelContext::open(store.path());
        QVERIFY2(opened, qPrintable(opened ? QString() : opened.error().text()));
        QVERIFY((*opened)->find<Student>(id));
    }

    void lockOfAnotherComputerIsLeftAlone_data()
    {
        QTest::addColumn<bool>("withoutLocks");
        QTest::newRow("advisory locks") << false;
        QTest::newRow("no advisory locks") << true;
    }
    // Whether Orvane still runs on another computer cannot be known from here: the store is
    // refused, the lock file stays as it is, and the message says which file to delete once
    // Orvane is closed there.
    void lockOfAnotherComputerIsLeftAlone()
    {
        QFETCH(bool, withoutLocks);
        std::optional<StoreLock::AdvisoryLocksUnsupported> noLocks;
        if (withoutLocks)
            noLocks.emplace();
        TempStore store;
        fillStore(store, 1);
        const QString lockPath = store.path() + QStringLiteral(".lock");
        QVERIFY(writeFile(lockPath, lockText(endedProcessId(), "far-away.example.edu", "another-boot")));
        const auto before = filesOf(store.path());

        auto refused = ModelContext::open(store.path());
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::OpenElsewhere);
        QCOMPARE(filesOf(store.path()), before);
        QCOMPARE(refused.error().text(),
                 QStringLiteral("The advising data at “%1” is in use by Orvane on another computer, "
                                "“far-away.example.edu”. Quit Orvane on that computer, then try again. If "
                                "Orvane is not open there (it may have ended without closing the data), "
                                "delete the lock file “%2” and try again.")
                     .arg(store.path(), lockPath));

        QVERIFY(QFile::remove(lockPath)); // as the message says
        QVERIFY(ModelContext::open(store.path()));
    }

    void whatIsNoRegularFileAtTheLockNameIsLeftAlone_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("withoutLocks");
        const QList<std::pair<const char*, const char*>> shapes = {
            {"a link to a file of the advisor's", "a symbolic link"},
            {"a dangling link", "a symbolic link"},
            {"a link to a folder", "a symbolic link"},
            {"a folder", "a folder"},
            {"a pipe", "a special file"},
        };
        for (const auto& [shape, named] : shapes) {
            QTest::addRow("%s, advisory locks", shape)
                << QString::fromUtf8(shape) << QString::fromUtf8(named) << false;
            QTest::addRow("%s, no advisory locks", shape)
                << QString::fromUtf8(shape) << QString::fromUtf8(named) << true;
        }
    }
    // A link, folder or pipe at the lock file's name is never written through, waited on or
    // removed: the store is refused with a message that names the lock file and what to do, and
    // opens once that is done. A file a link points at keeps its text throughout.
    void whatIsNoRegularFileAtTheLockNameIsLeftAlone()
    {
        QFETCH(QString, shape);
        QFETCH(QString, named);
        QFETCH(bool, withoutLocks);
        std::optional<StoreLock::AdvisoryLocksUnsupported> noLocks;
        if (withoutLocks)
            noLocks.emplace();
        TempStore store;
        const QUuid id = fillStore(store, 1);
        const QDir folder = QFileInfo(store.path()).absoluteDir();
        const QString lockPath = StoreLock::lockPathFor(store.path());
        const QString notes = folder.filePath(QStringLiteral("notes.txt"));
        const QByteArray text = "The advisor's own notes.\n";
        QVERIFY(writeFile(notes, text));
        QVERIFY(folder.mkdir(QStringLiteral("papers")));
        if (shape == u"a link to a file of the advisor's")
            QVERIFY(QFile::link(notes, lockPath));
        else if (shape == u"a dangling link")
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone.txt")), lockPath));
        else if (shape == u"a link to a folder")
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("papers")), lockPath));
        else if (shape == u"a folder")
            QVERIFY(folder.mkdir(lockPath));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
        const NameState before = nameState(lockPath);
        const QByteArray storeBytes = readFile(store.path());

        auto refused = ModelContext::open(store.path());
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::CannotOpen);
        QCOMPARE(
            refused.error().text(),
            QStringLiteral("Couldn't open the data store at “%1”: The lock file “%2” is %3, not a regular "
                           "file. It has been left as it is; move it elsewhere or delete it, then try again.")
                .arg(store.path(), lockPath, named));
        QCOMPARE(nameState(lockPath), before);
        QCOMPARE(readFile(notes), text);
        QVERIFY(QDir(folder.filePath(QStringLiteral("papers"))).isEmpty());
        QCOMPARE(readFile(store.path()), storeBytes);

        QVERIFY(shape == u"a folder" ? folder.rmdir(lockPath) : QFile::remove(lockPath)); // as it says
        {
            auto opened = ModelContext::open(store.path());
            QVERIFY2(opened, qPrintable(opened ? QString() : opened.error().text()));
            QVERIFY((*opened)->find<Student>(id));
        }
        QCOMPARE(nameState(lockPath), NameState());
        QCOMPARE(readFile(notes), text);
    }

    void lockFileThatMayNotBeWrittenIsReplaced_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<bool>("withoutLocks");
        QTest::newRow("read-only, advisory locks") << false << false;
        QTest::newRow("read-only, no advisory locks") << false << true;
        QTest::newRow("a hard link, advisory locks") << true << false;
        QTest::newRow("a hard link, no advisory locks") << true << true;
    }
    // A lock file that no running Orvane holds is taken over even when it is only readable, or
    // when its content has another name too (a hard link to a file of the advisor's), and it is
    // never written: its name is given a new file, and the other name keeps its text.
    void lockFileThatMayNotBeWrittenIsReplaced()
    {
        QFETCH(bool, hardLink);
        QFETCH(bool, withoutLocks);
        TempStore store;
        fillStore(store, 1);
        const QDir folder = QFileInfo(store.path()).absoluteDir();
        const QString lockPath = StoreLock::lockPathFor(store.path());
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        const QByteArray boot = QSysInfo::bootUniqueId().trimmed();
        const QString notes = folder.filePath(QStringLiteral("notes.txt"));
        const QByteArray text = "The advisor's own notes.\n";
        if (hardLink) {
            QVERIFY(writeFile(notes, text));
            QCOMPARE(::link(QFile::encodeName(notes).constData(), QFile::encodeName(lockPath).constData()),
                     0);
        } else {
            QVERIFY(writeFile(lockPath, lockText(endedProcessId(), host, boot)));
            QVERIFY(QFile::setPermissions(lockPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // Root may write any file: the holder then runs as another user, who owns the folder.
        std::optional<uid_t> user;
        if (::geteuid() == 0) {
            user = otherUser;
            QVERIFY(giveFolder(folder.path(), otherUser));
        }

        StoreHolder holder;
        QVERIFY2(holder.start(store.path(), withoutLocks, user), qPrintable(holder.refusal()));
        QCOMPARE(nameState(lockPath).type, mode_t(S_IFREG));
        QCOMPARE(readFile(lockPath), lockText(holder.process().processId(), host, boot));
        if (hardLink)
            QCOMPARE(readFile(notes), text);
        holder.process().closeWriteChannel();
        QVERIFY(holder.process().waitForFinished());
        QCOMPARE(holder.process().exitCode(), 0);
        QCOMPARE(nameState(lockPath), NameState());
        if (hardLink)
            QCOMPARE(readFile(notes), text);
    }

    void lockFileThatCannotBeUsedIsNamedWithTheReason_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("detail"); // %1: the lock file
        QTest::newRow("another user's lock file")
            << QStringLiteral("another user's")
            << QStringLiteral(
                   "The lock file “%1” could not be opened: Permission denied. It has been left as it "
                   "is; if no one has Orvane open with this data, delete it and try again.");
        QTest::newRow("a full disk") << QStringLiteral("full disk")
                                     << QStringLiteral(
                                            "The lock file “%1” could not be written: No space left "
                                            "on device. Check available disk space and that its folder "
                                            "can be written, then try again.");
        QTest::newRow("a lock file made unchangeable")
            << QStringLiteral("immutable")
            << QStringLiteral("The lock file “%1” could not be replaced: Operation not permitted. It has "
                              "been left as it is; if no one has Orvane open with this data, allow it and "
                              "its folder to be changed, or delete it, then try again.");
    }
    // A lock file that cannot be opened, written or replaced refuses the store with the file's
    // name, the system's reason and what to do; one that was there is left as it is, one made
    // here is removed again. Once the cause has gone, the store opens.
    void lockFileThatCannotBeUsedIsNamedWithTheReason()
    {
        QFETCH(QString, cause);
        QFETCH(QString, detail);
        if (::geteuid() != 0)
            QSKIP("needs root, to act as another user, to mount a small file system and to make a file "
                  "unchangeable");
        const bool fullDisk = cause == u"full disk";
        std::optional<SmallDisk> disk;
        TempStore temporary;
        QString path = temporary.path();
        if (fullDisk) {
            disk.emplace(1024);
            if (!disk->isMounted())
                QSKIP("cannot mount a small file system here");
            path = disk->path(QStringLiteral("default.store"));
        }
        QVERIFY(ModelContext::open(path));
        const QString lockPath = StoreLock::lockPathFor(path);
        const QString expected =
            QStringLiteral("Couldn't open the data store at “%1”: %2").arg(path, detail.arg(lockPath));
        const QByteArray lockBytes = lockText(endedProcessId(), QSysInfo::machineHostName().toUtf8(), "boot");

        StoreHolder holder;
        if (fullDisk) {
            QFile filler(disk->path(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
            auto refused = ModelContext::open(path);
            QVERIFY(!refused);
            QCOMPARE(refused.error().kind, StoreError::Kind::CannotOpen);
            QCOMPARE(refused.error().text(), expected);
            QCOMPARE(nameState(lockPath), NameState());
            QVERIFY(filler.remove());
            QVERIFY(ModelContext::open(path));
        } else if (cause == u"immutable") {
            QVERIFY(writeFile(lockPath, lockBytes));
            Unchangeable lock(lockPath);
            if (!lock.isSet())
                QSKIP("this file system cannot make a file unchangeable");
            auto refused = ModelContext::open(path);
            QVERIFY(!refused);
            QCOMPARE(refused.error().kind, StoreError::Kind::CannotOpen);
            QCOMPARE(refused.error().text(), expected);
            QCOMPARE(readFile(lockPath), lockBytes);
            lock.clear(); // as the message says
            QVERIFY(ModelContext::open(path));
        } else {
            const QString folder = QFileInfo(path).absolutePath();
            QVERIFY(giveFolder(folder, otherUser));
            QVERIFY(writeFile(lockPath, lockBytes)); // root's, readable only by root
            QVERIFY(QFile::setPermissions(lockPath, QFile::ReadOwner | QFile::WriteOwner));
            QVERIFY(!holder.start(path, false, otherUser));
            QCOMPARE(holder.refusal(), expected);
            QCOMPARE(readFile(lockPath), lockBytes);
            QVERIFY(QFile::remove(lockPath)); // as the message says
            StoreHolder again;
            QVERIFY2(again.start(path, false, otherUser), qPrintable(again.refusal()));
        }
    }

    // Closing at the end of a run folds in what was saved and lets the store go, while the
    // records stay readable; a change made after it is refused, never half written.
    void closedContextKeepsItsRecordsAndLetsTheStoreGo()
    {
        TempStore store;
        const QUuid id = fillStore(store, 2);
        auto ctx = store.open();
        QVERIFY(ctx);
        Student* student = ctx->find<Student>(id);
        QVERIFY(student);
        student->setLastName(QStringLiteral("Saved"));
        QVERIFY(ctx->save());

        ctx->close();
        QCOMPARE(student->lastName(), QStringLiteral("Saved"));
        QVERIFY(!QFile::exists(store.path() + QStringLiteral(".lock")));
        student->setLastName(QStringLiteral("After close"));
        const auto refused = ctx->save();
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, StoreError::Kind::SaveFailed);

        auto again = store.open();
        QVERIFY(again);
        QCOMPARE(again->find<Student>(id)->lastName(), QStringLiteral("Saved"));
    }

    // Two contexts that both write (one having escaped the lock) keep each other's work: each
    // update writes only what it changed, links are added and removed one by one, new records
    // never collide, and an edit of a record the other deleted fails instead of vanishing.
    void twoWritersNeverUndoEachOther()
    {
        TempStore store;
        const QUuid id = fillStore(store, 2);
        QUuid planId, clinicId, hospitalId;
        {
            auto ctx = store.open();
            auto* plan = ctx->create<PlacementPlan>();
            plan->setStudent(ctx->find<Student>(id));
            auto* clinic = ctx->create<Partner>(QStringLiteral("Clinic"));
            auto* hospital = ctx->create<Partner>(QStringLiteral("Hospital"));
            ctx->create<Partner>(QStringLiteral("Library"));
            plan->setPotentialPartners({clinic});
            planId = plan->id();
            clinicId = clinic->id();
            hospitalId = hospital->id();
            QVERIFY(ctx->save());
        }
        auto a = store.open();
        auto b = store.open(ModelContext::LockMode::unlockedForTesting);
        QVERIFY(a && b);

        a->find<Student>(id)->setFirstName(QStringLiteral("Ada"));
        b->find<Student>(id)->setLocation(QStringLiteral("Quellby"));
        // A adds a partner to the plan's list, B drops one from it.
        auto* planA = a->find<PlacementPlan>(planId);
        planA->setPotentialPartners({a->find<Partner>(clinicId), a->find<Partner>(hospitalId)});
        b->find<PlacementPlan>(planId)->setPotentialPartners({});
        a->create<Student>()->setFirstName(QStringLiteral("New in A"));
        b->create<Student>()->setFirstName(QStringLiteral("New in B"));
        QVERIFY(a->save());
        auto savedB = b->save();
        QVERIFY2(savedB, savedB ? "" : qPrintable(savedB.error().text()));
        b->create<Student>()->setFirstName(QStringLiteral("Second in B"));
        QVERIFY(b->save()); // B can go on saving

        // A deletes a student that B then edits.
        const QUuid doomed = a->fetchOrEmpty<Student>().first()->id() == id
                                 ? a->fetchOrEmpty<Student>()[1]->id()
                                 : a->fetchOrEmpty<Student>()[0]->id();
        a->remove(a->find<Student>(doomed));
        QVERIFY(a->save());
        b->find<Student>(doomed)->setTitle(QStringLiteral("HV9"));
        auto lost = b->save();
        QVERIFY(!lost);
        QCOMPARE(lost.error().kind, StoreError::Kind::SaveFailed);
        QVERIFY(lost.error().text().contains(u"another program deleted it"));
        b->rollback();
        a.reset();
        b.reset();

        auto ctx = store.open();
        Student* s = ctx->find<Student>(id);
        QCOMPARE(s->firstName(), QStringLiteral("Ada"));
        QCOMPARE(s->location(), QStringLiteral("Quellby"));
        QStringList names;
        for (Partner* p : ctx->find<PlacementPlan>(planId)->potentialPartners())
            names << p->name();
        QCOMPARE(names, QStringList{QStringLiteral("Hospital")});
        QStringList firstNames;
        for (Student* st : ctx->fetchOrEmpty<Student>())
            firstNames << st->firstName();
        QVERIFY(firstNames.contains(u"New in A"));
        QVERIFY(firstNames.contains(u"New in B"));
        QVERIFY(firstNames.contains(u"Second in B"));
        QVERIFY(!ctx->find<Student>(doomed));
    }

    // A first launch that runs out of space leaves nothing at the store's place (a temporary
    // file at most, removed by the next launch); once space is freed, the store opens.
    void firstLaunchOnAFullDiskOpensOnceSpaceIsFreed()
    {
        SmallDisk disk(1024);
        if (!disk.isMounted())
            QSKIP("needs root to mount a small file system");
        const QString path = disk.path(QStringLiteral("default.store"));
        const QString filler = disk.path(QStringLiteral("filler"));
        int refusedLevels = 0;
        for (int freeKib : {0, 4, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384}) {
            for (const QString& name : QDir(disk.path(QString())).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(disk.path(name));
            {
                QFile f(filler);
                QVERIFY(f.open(QIODevice::WriteOnly));
                const qint64 size = std::max<qint64>(0, disk.freeBytes() - qint64(freeKib) * 1024);
                const QByteArray block(4096, 'x');
                for (qint64 written = 0; written + block.size() <= size; written += block.size())
                    f.write(block);
            }
            if (!ModelContext::open(path)) {
                ++refusedLevels;
                QVERIFY2(!QFile::exists(path), qPrintable(QStringLiteral("%1 KiB free").arg(freeKib)));
                QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
            }
            QVERIFY(QFile::remove(filler));
            auto ctx = ModelContext::open(path);
            QVERIFY2(ctx, qPrintable(QStringLiteral("%1 KiB free: %2")
                                         .arg(freeKib)
                                         .arg(ctx ? QString() : ctx.error().text())));
            (*ctx)->create<Student>();
            QVERIFY((*ctx)->save());
        }
        QVERIFY(refusedLevels > 0); // the levels did reach a full disk
    }

    void damagedStoreIsRefusedAndLeftAsItIs_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("one index page overwritten") << "index";
        QTest::newRow("cut at half its length") << "truncate";
    }
    void damagedStoreIsRefusedAndLeftAsItIs()
    {
        QFETCH(QString, damage);
        TempStore store;
        QVERIFY(!fillStore(store).isNull());
        const qint64 pageSize = scalar(store.path(), "PRAGMA page_size");
        if (damage == u"index") {
            const qint64 page = scalar(store.path(), "SELECT rootpage FROM sqlite_schema WHERE name = "
                                                     "'sqlite_autoindex_Student_1'");
            QVERIFY(page > 1);
            QFile f(store.path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek((page - 1) * pageSize + 8));
            f.write(QByteArray(int(pageSize) - 8, char(0x5a)));
        } else {
            QVERIFY(QFile::resize(store.path(), QFileInfo(store.path()).size() / 2));
        }
        const auto before = filesOf(store.path());
        auto opened = ModelContext::open(store.path());
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, StoreError::Kind::Damaged);
        QVERIFY(opened.error().text().startsWith(u"The advising data is damaged"));
        QCOMPARE(filesOf(store.path()), before);
    }

    void storeThatCannotBeWrittenIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only file") << "file";
        QTest::newRow("read-only folder") << "folder";
        QTest::newRow("read-only file system") << "mount";
    }
    void storeThatCannotBeWrittenIsRefused()
    {
        QFETCH(QString, how);
        const bool root = ::geteuid() == 0;
        if (root && how != u"mount")
            QSKIP("permissions do not stop root");
        if (!root && how == u"mount")
            QSKIP("needs root to mount a file system");
        SmallDisk disk(4096);
        TempStore temp;
        const QString path = how == u"mount" ? disk.path(QStringLiteral("default.store")) : temp.path();
        const QString folder = QFileInfo(path).absolutePath();
        {
            auto ctx = ModelContext::open(path);
            QVERIFY(ctx);
            (*ctx)->create<Student>();
            QVERIFY((*ctx)->save());
        }
        if (how == u"file")
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        else if (how == u"folder")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        else
            QVERIFY(disk.setReadOnly(true));
        const auto before = filesOf(path);
        auto opened = ModelContext::open(path);
        const auto after = filesOf(path);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, StoreError::Kind::ReadOnly);
        QVERIFY(opened.error().text().contains(u"read-only"));
        QCOMPARE(after, before);
    }

    // Telling a foreign or other-version file apart creates nothing beside it, not even when
    // its -shm already exists.
    void identifyingAFileCreatesNothingBesideIt()
    {
        TempStore store;
        QVERIFY(execSql(store.path(), "PRAGMA journal_mode=WAL; CREATE TABLE notes(x); "
                                      "INSERT INTO notes VALUES (1);"));
        QCOMPARE(filesOf(store.path()).value(QStringLiteral("-shm")), QByteArray("absent"));
        auto before = filesOf(store.path());
        QCOMPARE(ModelContext::open(store.path()).error().kind, StoreError::Kind::NotAStore);
        QCOMPARE(filesOf(store.path()), before);

        {
            QFile shm(store.path() + QStringLiteral("-shm"));
            QVERIFY(shm.open(QIODevice::WriteOnly));
            shm.write(QByteArray(32768, char(7)));
        }
        before = filesOf(store.path());
        QCOMPARE(ModelContext::open(store.path()).error().kind, StoreError::Kind::NotAStore);
        QCOMPARE(filesOf(store.path()), before);
    }

    void leftoverOfAnInterruptedCreationIsRemoved()
    {
        TempStore store;
        const QString leftover = store.path() + QStringLiteral("-creating");
        QVERIFY(QDir().mkpath(QFileInfo(store.path()).absolutePath()));
        QVERIFY(execSql(leftover, "PRAGMA application_id=1330796110; CREATE TABLE Student(x);"));
        QVERIFY(store.open());
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(store.path()));
    }

    // Stored bytes that cannot be read are an error, never an empty photo; the next read tries
    // again.
    // A process that ended while copying its journal into the file (the header already counts
    // the new pages, the file is still short) leaves a store that opens with every change.
    void storeLeftMidCheckpointOpensWithEveryChange()
    {
        TempStore store;
        QVERIFY(!fillStore(store, 20).isNull());
        // A reader from before the changes keeps them in the journal when the writer closes.
        sqlite3* reader = nullptr;
        QCOMPARE(sqlite3_open(store.path().toUtf8().constData(), &reader), SQLITE_OK);
        QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Student;", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        {
            auto ctx = ModelContext::open(store.path(), ModelContext::LockMode::unlockedForTesting);
            QVERIFY(ctx);
            for (int i = 0; i < 300; ++i)
                (*ctx)->create<Student>()->setFirstName(QStringLiteral("Added %1").arg(i));
            QVERIFY((*ctx)->save());
        }
        QTemporaryDir aside;
        const QString file = aside.filePath(QStringLiteral("file")), journal = file + QStringLiteral("-wal");
        QVERIFY(QFile::copy(store.path(), file) &&
                QFile::copy(store.path() + QStringLiteral("-wal"), journal));
        // The header as the finished copy writes it, on the file as it was before the copy.
        sqlite3_exec(reader, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        QFile finished(store.path());
        QVERIFY(finished.open(QIODevice::ReadOnly));
        const QByteArray firstPage = finished.read(scalar(store.path(), "PRAGMA page_size"));
        finished.close();
        QFile partial(file);
        QVERIFY(partial.open(QIODevice::ReadWrite));
        QVERIFY(partial.size() < finished.size());
        partial.write(firstPage);
        partial.close();

        TempStore left;
        QFile::remove(left.path());
        QVERIFY(QFile::copy(file, left.path()) && QFile::copy(journal, left.path() + QStringLiteral("-wal")));
        auto opened = ModelContext::open(left.path());
        QVERIFY2(opened, qPrintable(opened ? QString() : opened.error().text()));
        QCOMPARE((*opened)->fetchCount<Student>().value(), qsizetype(320));
    }

    // A table that cannot be read refuses the open with SQLite's own reason, not "not an error"
    // (the reason must be read before anything else runs on the connection).
    void unreadableTableNamesItsReason()
    {
        TempStore store;
        QVERIFY(!fillStore(store, 5).isNull());
        QVERIFY(execSql(store.path(), "ALTER TABLE Interaction RENAME TO hidden"));
        auto opened = ModelContext::open(store.path());
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, StoreError::Kind::CannotOpen);
        QVERIFY2(opened.error().text().contains(u"no such table"), qPrintable(opened.error().text()));
        QVERIFY(!opened.error().text().contains(u"not an error"));
    }

    void unreadablePhotoIsAnError()
    {
        TempStore store;
        QUuid id;
        {
            auto ctx = store.open();
            auto* s = ctx->create<Student>();
            s->setPhotoData(QByteArray("\xff\xd8 photo", 8));
            id = s->id();
            QVERIFY(ctx->save());
        }
        auto ctx = store.open();
        Student* s = ctx->find<Student>(id);
        // The bytes' table goes missing under the open context.
        QVERIFY(execSql(store.path(), "ALTER TABLE Student_photoData RENAME TO hidden"));
        QCOMPARE(s->photoData(), std::nullopt);
        QVERIFY(s->blobReadError());
        QCOMPARE(s->blobReadError()->kind, StoreError::Kind::ReadFailed);
        QVERIFY(!s->blobReadError()->text().contains(u"not an error"));
        QVERIFY(execSql(store.path(), "ALTER TABLE hidden RENAME TO Student_photoData"));
        QCOMPARE(s->photoData(), std::optional(QByteArray("\xff\xd8 photo", 8)));
        QCOMPARE(s->blobReadError(), std::nullopt);
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(childVariable))
        return runHolder(qEnvironmentVariable(childVariable));
    QCoreApplication app(argc, argv);
    TestStoreSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storesafety.moc"
