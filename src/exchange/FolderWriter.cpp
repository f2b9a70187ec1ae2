#include "exchange/FolderWriter.h"

#include "exchange/ExchangeFiles.h"
#include "model/OutsideFile.h"
#include "model/Parallel.h"
#include "model/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The messages of a folder write.
namespace message {

QString folderIsAFile(const QString& folder)
{
    return u"The folder " + quotedName(folder) +
           u" couldn\u2019t be created because a file with the same name already exists.";
}

QString folderNotMade(const QString& folder, const QString& reason)
{
    return u"The folder " + quotedName(folder) + u" couldn\u2019t be created: " + reason;
}

QString folderNotSaved(const QString& folder, const QString& reason)
{
    return u"The folder " + quotedName(folder) + u" couldn\u2019t be saved: " + reason;
}

// failure (what could not be done, without its full stop), once every name got back what it could:
// what the folder holds now.
QString putBack(const QString& failure, const QString& folder, bool hadPrevious,
                const QStringList& holdingNew)
{
    QString text = failure + u'.';
    if (!holdingNew.isEmpty()) {
        QStringList quoted;
        for (const QString& file : holdingNew)
            quoted.append(quotedName(file));
        text += u" Not every previous file could be put back: " +
                displayLocale().createSeparatedList(quoted) + u" in the folder " + quotedName(folder) +
                (holdingNew.size() == 1 ? QStringLiteral(" now holds the new export\u2019s file.")
                                        : QStringLiteral(" now hold the new export\u2019s files."));
    } else if (hadPrevious) {
        text += u" The folder " + quotedName(folder) + u" still holds the previous backup.";
    }
    return text;
}

} // namespace message

// What one file of a folder holds, written to an open file descriptor and made durable; the
// system's reason when it could not be.
using FileContent = std::function<std::optional<QString>(int fd)>;

// The hidden names a folder write keeps files under: "." + the file's name + a mark + six letters or
// digits. The new files are written under the first mark, the files they replace kept under the
// second; ".previous." is the mark an earlier version kept replaced files under.
const QString newFileMark = QStringLiteral(".orvane-new.");
const QString previousFileMark = QStringLiteral(".orvane-previous.");
const QString earlierPreviousFileMark = QStringLiteral(".previous.");
constexpr qsizetype hiddenNameLetters = 6;

// What a name in the folder is to a write of the file name: none of its hidden names, a new file
// written under one, or a previous file kept aside under one.
enum class HiddenName { none, newFile, keptAside };

HiddenName hiddenNameOf(const QString& entry, const QString& name)
{
    const QStringView view(entry);
    if (!view.startsWith(u'.') || !view.sliced(1).startsWith(name))
        return HiddenName::none;
    const QStringView rest = view.sliced(1 + name.size());
    for (const QString& mark : {newFileMark, previousFileMark, earlierPreviousFileMark}) {
        if (!rest.startsWith(mark))
            continue;
        const QStringView letters = rest.sliced(mark.size());
        if (letters.size() == hiddenNameLetters && std::all_of(letters.begin(), letters.end(), [](QChar c) {
                return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
            }))
            return mark == newFileMark ? HiddenName::newFile : HiddenName::keptAside;
    }
    return HiddenName::none;
}

// Whether link(2) failed because the file system makes no second name for a file (FAT, exFAT
// and some network and FUSE file systems), rather than for a reason a copy would meet too.
bool linksRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// errno when a system call's result says it failed, else 0.
int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

// The folders that making folder would create, the deepest first (none when it exists).
QStringList missingFolders(const QString& folder)
{
    QStringList missing;
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        missing.append(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return missing;
}

// Removes the folders a failed write made, deepest first. rmdir(2) removes only an empty folder, so
// nothing that another program put there meanwhile is lost.
void removeFolders(const QStringList& made)
{
    for (const QString& folder : made)
        ::rmdir(QFile::encodeName(folder).constData());
}

// Makes the names in folder durable (fsync(2)); the errno value when it cannot.
int syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = errorOf(::fsync(fd));
    ::close(fd);
    return error;
}

// Copies the file at from to the file descriptor to and makes the copy durable; otherwise the
// system's reason.
std::optional<QString> copyFile(const QByteArray& from, int to)
{
    const int source = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (source < 0)
        return systemErrorText(errno);
    std::vector<char> buffer(1024 * 1024);
    std::optional<QString> reason;
    while (!reason) {
        const ssize_t read = ::read(source, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            reason = systemErrorText(errno);
        else if (read == 0)
            break;
        else
            reason = writeToFile(to, buffer.data(), read);
    }
    ::close(source);
    return reason ? reason : syncFile(to);
}

// One write of a backup's files into a folder (writeFilesToFolder). Its steps follow below in the
// order they run.
class FolderWriter {
public:
    FolderWriter(const QString& folder, FolderWriteHook hook)
        : m_folder(folder)
        , m_folderName(QFileInfo(folder).fileName())
        , m_dir(folder)
        , m_hook(std::move(hook))
    {}

    Result<void, QString> write(const std::vector<std::pair<QString, FileContent>>& files)
    {
        for (const auto& file : files) {
            Entry entry;
            entry.name = file.first;
            entry.path = QFile::encodeName(m_dir.filePath(file.first));
            m_entries.push_back(std::move(entry));
        }
        if (std::optional<QString> failure = makeFolder())
            return fail(*failure);
        removeLeftoverNewFilesAndNoteKeptOnes();
        if (std::optional<QString> failure = stage(files))
            return cleanUpAndFail(*failure);
        const bool hadPrevious = noteWhatNamesHold();
        for (Entry& entry : m_entries) {
            if (std::optional<QString> reason = replace(entry)) {
                const QStringList holdingNew = putBack();
                return cleanUpAndFail(message::putBack(cannotSaveMessage(entry.name, *reason), m_folderName,
                                                       hadPrevious, holdingNew));
            }
        }
        if (const int error = syncNames(m_folder)) {
            const QStringList holdingNew = putBack();
            return cleanUpAndFail(
                message::putBack(message::folderNotSaved(m_folderName, systemErrorText(error)), m_folderName,
                                 hadPrevious, holdingNew));
        }
        discardKeptAside();
        return {};
    }

private:
    struct Entry {
        QString name;
        QByteArray path;            // the file's own name in the folder
        QByteArray staged;          // the new file's hidden name, until it takes the file's name
        QByteArray setAside;        // the hidden name the previous file is kept under, while it is
        QByteArrayList keptEarlier; // files earlier writes kept aside for the name and left
        bool hadFile = false;       // the name held a file (not a folder) before the write
        bool regular = false;       // … a regular file, which can be copied
        bool placed = false;        // the new file holds the name
    };

    int step(FolderWriteStep::Kind kind, const QString& name) const
    {
        return m_hook ? m_hook(FolderWriteStep{kind, name}) : 0;
    }

    // Makes the names in folder durable; the errno value when it cannot. Where the file system offers
    // no fsync(2) for a folder (EINVAL, EOPNOTSUPP), nothing else could make its names durable: the
    // write goes on, every file in it made durable as it was written.
    int syncNames(const QString& folder) const
    {
        int error = step(FolderWriteStep::Kind::sync, QFileInfo(folder).fileName());
        if (error == 0)
            error = syncFolder(folder);
        return error == EINVAL || error == EOPNOTSUPP ? 0 : error;
    }

    // 1. Makes the folder and its missing parents, each durable in the folder it was made in; the
    // message when it cannot.
    std::optional<QString> makeFolder()
    {
        const QFileInfo info(m_folder);
        if (info.exists() && !info.isDir())
            return message::folderIsAFile(m_folderName);
        m_made = missingFolders(m_folder);
        for (auto it = m_made.crbegin(); it != m_made.crend(); ++it) {
            // mkdir(2) rather than QDir::mkpath, which gives no reason when it fails.
            if (::mkdir(QFile::encodeName(*it).constData(), 0777) != 0) {
                const int error = errno;
                if (error != EEXIST || !QFileInfo(*it).isDir()) {
                    removeFolders(m_made);
                    return message::folderNotMade(m_folderName, systemErrorText(error));
                }
            }
        }
        // The shallowest first: each folder's own name in its parent (the backup folder's names are
        // made durable once its files hold them).
        for (auto it = m_made.crbegin(); it != m_made.crend(); ++it) {
            if (const int error = syncNames(QFileInfo(*it).path())) {
                removeFolders(m_made);
                return message::folderNotMade(m_folderName, systemErrorText(error));
            }
        }
        return std::nullopt;
    }

    // 2. Finds what writes of these files that were cut off or could not put a file back left in
    // the folder (regular files under the hidden names of those files only): their new files are
    // removed now, the files they kept aside noted, to be removed only once this write has put
    // every new file in place (discardKeptAside).
    void removeLeftoverNewFilesAndNoteKeptOnes()
    {
        const QStringList names =
            m_dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString& name : names) {
            for (Entry& entry : m_entries) {
                const HiddenName hidden = hiddenNameOf(name, entry.name);
                if (hidden == HiddenName::none)
                    continue;
                const QByteArray path = QFile::encodeName(m_dir.filePath(name));
                struct stat status {};
                if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
                    break;
                if (hidden == HiddenName::newFile)
                    ::unlink(path.constData());
                else
                    entry.keptEarlier.append(path);
                break;
            }
        }
    }

    // A new hidden name of name with mark, made by make (which returns 0 or an errno value); another
    // is tried while the name is taken. The path made, or the errno value it could not be made with.
    Result<QByteArray, int> makeHiddenName(const QString& name, const QString& mark,
                                           const std::function<int(const QByteArray&)>& make) const
    {
        static constexpr char16_t letters[] =
            u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString suffix;
            for (qsizetype i = 0; i < hiddenNameLetters; ++i)
                suffix += QChar(letters[QRandomGenerator::global()->bounded(int(std::size(letters)) - 1)]);
            const QByteArray path = QFile::encodeName(m_dir.filePath(u'.' + name + mark + suffix));
            const int error = make(path);
            if (error == 0)
                return path;
            if (error != EEXIST)
                return fail(error);
        }
        return fail(EEXIST);
    }

    // Creates an empty file, readable by its owner only, under a new hidden name of name with mark:
    // its path and open file descriptor, or the errno value it could not be made with.
    Result<std::pair<QByteArray, int>, int> createHiddenFile(const QString& name, const QString& mark) const
    {
        int fd = -1;
        const auto made = makeHiddenName(name, mark, [&](const QByteArray& path) {
            fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return fd < 0 ? errno : 0;
        });
        if (!made)
            return fail(made.error());
        return std::pair{*made, fd};
    }

    // 3. Writes every file in full under a hidden name, side by side, each made durable; the message
    // when one cannot be.
    std::optional<QString> stage(const std::vector<std::pair<QString, FileContent>>& files)
    {
        std::vector<int> fds;
        const auto closeAll = qScopeGuard([&] {
            for (const int fd : fds)
                ::close(fd);
        });
        for (Entry& entry : m_entries) {
            const auto created = createHiddenFile(entry.name, newFileMark);
            if (!created)
                return cannotSaveMessage(entry.name, systemErrorText(created.error()));
            entry.staged = created->first;
            fds.push_back(created->second);
        }
        std::vector<std::optional<QString>> reasons(files.size());
        runParallel(int(files.size()), parallelWorkers(),
                    [&](int i, int) { reasons[size_t(i)] = files[size_t(i)].second(fds[size_t(i)]); });
        for (size_t i = 0; i < files.size(); ++i) {
            if (reasons[i])
                return cannotSaveMessage(files[i].first, *reasons[i]);
        }
        return std::nullopt;
    }

    // 4. Notes what each name holds before it is replaced; whether any held a file (the folder then
    // held a previous backup).
    bool noteWhatNamesHold()
    {
        bool hadPrevious = false;
        for (Entry& entry : m_entries) {
            struct stat status {};
            // A folder in the way stays where it is (the new file's rename then fails).
            entry.hadFile = ::lstat(entry.path.constData(), &status) == 0 && !S_ISDIR(status.st_mode);
            entry.regular = entry.hadFile && S_ISREG(status.st_mode);
            hadPrevious = hadPrevious || entry.hadFile;
        }
        return hadPrevious;
    }

    // 4. The new file takes the entry's name, the previous file kept aside first. The system's reason
    // when it cannot.
    std::optional<QString> replace(Entry& entry)
    {
        if (entry.hadFile) {
            if (std::optional<QString> reason = keepAside(entry))
                return reason;
        }
        int error = step(FolderWriteStep::Kind::replace, entry.name);
        if (error == 0)
            error = errorOf(std::rename(entry.staged.constData(), entry.path.constData()));
        if (error != 0)
            return systemErrorText(error);
        entry.staged.clear();
        entry.placed = true;
        return std::nullopt;
    }

    // Keeps the file the entry's name holds under a hidden name: a second link to it, or a copy
    // where the file system refuses links. The system's reason when it cannot be kept.
    std::optional<QString> keepAside(Entry& entry)
    {
        int error = step(FolderWriteStep::Kind::link, entry.name);
        if (error == 0) {
            const auto linked = makeHiddenName(entry.name, previousFileMark, [&](const QByteArray& path) {
                return errorOf(::link(entry.path.constData(), path.constData()));
            });
            if (linked) {
                entry.setAside = *linked;
                return std::nullopt;
            }
            error = linked.error();
        }
        if (!linksRefused(error) || !entry.regular)
            return systemErrorText(error);

        if (const int refused = step(FolderWriteStep::Kind::copy, entry.name))
            return systemErrorText(refused);
        const auto copy = createHiddenFile(entry.name, previousFileMark);
        if (!copy)
            return systemErrorText(copy.error());
        const auto& [path, fd] = *copy;
        std::optional<QString> reason = copyFile(entry.path, fd);
        ::close(fd);
        if (reason) {
            ::unlink(path.constData());
            return reason;
        }
        entry.setAside = path;
        return std::nullopt;
    }

    // 4, when a step failed, or 5, when the folder's names could not be made durable: gives every
    // name back the file it held, the last replaced first, and makes that durable as far as it can;
    // the names that still hold the new file, whose previous file stays under its hidden name. What
    // earlier writes kept aside stays where it is.
    QStringList putBack()
    {
        QStringList holdingNew;
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            Entry& entry = *it;
            if (!entry.placed) {
                // The name still holds its file: what was kept aside is a second copy of it.
                if (!entry.setAside.isEmpty())
                    ::unlink(entry.setAside.constData());
                entry.setAside.clear();
                continue;
            }
            int error = step(FolderWriteStep::Kind::putBack, entry.name);
            if (error == 0)
                error = entry.setAside.isEmpty()
                            ? errorOf(::unlink(entry.path.constData()))
                            : errorOf(std::rename(entry.setAside.constData(), entry.path.constData()));
            if (error != 0) {
                holdingNew.prepend(entry.name);
                continue;
            }
            entry.setAside.clear();
            entry.placed = false;
        }
        // The write has failed already: a folder that cannot be made durable now changes nothing of
        // what it reports.
        syncNames(m_folder);
        return holdingNew;
    }

    // 6. Once every new file holds its name durably: removes the files kept aside for each name,
    // this write's and those earlier writes left. One that is not removed now is by the next write.
    void discardKeptAside()
    {
        for (const Entry& entry : m_entries) {
            if (entry.setAside.isEmpty() && entry.keptEarlier.isEmpty())
                continue;
            if (step(FolderWriteStep::Kind::discard, entry.name) != 0)
                continue;
            if (!entry.setAside.isEmpty())
                ::unlink(entry.setAside.constData());
            for (const QByteArray& path : entry.keptEarlier)
                ::unlink(path.constData());
        }
    }

    // After a failed step: removes the new files not in place and the folders this write made, and
    // fails with message.
    Result<void, QString> cleanUpAndFail(const QString& message)
    {
        for (const Entry& entry : m_entries) {
            if (!entry.staged.isEmpty())
                ::unlink(entry.staged.constData());
        }
        removeFolders(m_made);
        return fail(message);
    }

    const QString m_folder;
    const QString m_folderName;
    const QDir m_dir;
    const FolderWriteHook m_hook;
    QStringList m_made; // the folders this write made, the deepest first
    std::vector<Entry> m_entries;
};

} // namespace

Result<void, QString> writeFilesToFolder(const QString& folder, const QMap<QString, QByteArray>& files,
                                         const FolderWriteHook& hook)
{
    std::vector<std::pair<QString, FileContent>> contents;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        contents.emplace_back(it.key(), [&bytes = it.value()](int fd) { return writeAllAndSync(fd, bytes); });
    return FolderWriter(folder, hook).write(contents);
}

Result<void, QString> writeTextFilesToFolder(const QString& folder, const QMap<QString, QString>& files)
{
    std::vector<std::pair<QString, FileContent>> contents;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        contents.emplace_back(it.key(), [&text = it.value()](int fd) { return writeUtf8AndSync(fd, text); });
    return FolderWriter(folder, {}).write(contents);
}
