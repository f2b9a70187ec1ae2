#include "exchange/ExchangeFiles.h"

#include "exchange/CSV.h"
#include "exchange/CellCodecs.h"
#include "model/OutsideFile.h"
#include "model/Parallel.h"
#include "model/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString quotedName(const QString& name)
{
    return u"\u201C" + name + u"\u201D";
}

QString cannotSave(const QString& name, const QString& reason)
{
    return u"The file " + quotedName(name) + u" couldn\u2019t be saved: " + reason;
}

// Makes the folder's entries durable once the files in it were renamed.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes size bytes from data to the open file descriptor fd; otherwise the system's reason.
// Written here rather than through QFile: when the file system takes only part of a write (a full
// disk, a file-size limit), QFile reports the short write without a reason ("Unknown error"),
// while the next write(2) says why ("No space left on device", "File too large").
std::optional<QString> writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemErrorText(errno);
        }
        if (written == 0)
            return systemErrorText(ENOSPC);
        data += written;
        size -= written;
    }
    return std::nullopt;
}

std::optional<QString> sync(int fd)
{
    if (::fsync(fd) != 0)
        return systemErrorText(errno);
    return std::nullopt;
}

// Writes every byte to fd and makes it durable; otherwise the system's reason.
std::optional<QString> writeAllAndSync(int fd, const QByteArray& bytes)
{
    if (std::optional<QString> reason = writeAll(fd, bytes.constData(), bytes.size()))
        return reason;
    return sync(fd);
}

// Writes text to fd in UTF-8 and makes it durable; otherwise the system's reason. The text is
// converted a piece at a time (never between the two halves of a surrogate pair, so the bytes are
// those of converting it whole), so that a large file costs no second copy of itself.
std::optional<QString> writeUtf8AndSync(int fd, QStringView text)
{
    constexpr qsizetype piece = 32 * 1024;
    while (!text.isEmpty()) {
        qsizetype length = std::min(piece, text.size());
        if (length < text.size() && text[length - 1].isHighSurrogate() && text[length].isLowSurrogate())
            --length;
        const QByteArray bytes = text.first(length).toUtf8();
        if (std::optional<QString> reason = writeAll(fd, bytes.constData(), bytes.size()))
            return reason;
        text = text.sliced(length);
    }
    return sync(fd);
}

// What one file of a folder holds, written to an open file descriptor and made durable; the
// system's reason when it could not be.
using FileContent = std::function<std::optional<QString>(int fd)>;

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

} // namespace

qint64 utf8Length(QStringView text)
{
    qint64 length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is four bytes, two for each of its code units.
        length += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
    }
    return length;
}

Result<void, QString> checkExportedSize(const QString& name, qint64 bytes, qsizetype rows, FileLimits limits)
{
    if (bytes > limits.bytes)
        return fail(quotedName(name) +
                    QStringLiteral(" would be larger than %1, the most that an import reads from it, so "
                                   "nothing was exported.")
                        .arg(byteLimitText(limits.bytes)));
    if (rows > limits.rows)
        return fail(quotedName(name) +
                    QStringLiteral(" would have more than %1, the most that an import takes from it, so "
                                   "nothing was exported.")
                        .arg(CSV::rowCountText(limits.rows)));
    return {};
}

Result<void, QString> checkExportedCSV(const QString& name, const CSV::Written& written, FileLimits limits)
{
    return checkExportedSize(name, written.utf8Bytes, written.dataRows, limits);
}

QString overLongExportMessage(const QString& record, const QString& field, qsizetype limit)
{
    return record + u": " + field +
           QStringLiteral(" is longer than %1 characters; shorten it and export again.")
               .arg(displayLocale().toString(qlonglong(limit)));
}

namespace {

QString unreadableStart(const QString& record, const QString& field, QStringView shown)
{
    return record + u": the " + field + u" in the data store can't be read, and " +
           (shown.isEmpty() ? QStringLiteral("nothing") : CSV::quoted(shown)) + u" is shown in its place; ";
}

} // namespace

QString unreadableExportMessage(const QString& record, const QString& field, QStringView shown)
{
    return unreadableStart(record, field, shown) + u"correct " + field + u" and export again.";
}

QString unreadableIDExportMessage(const QString& record, const QString& field, QStringView shown)
{
    return unreadableStart(record, field, shown) +
           u"an ID can't be corrected in Orvane: add the record again, delete this one and export again.";
}

QString unreadableIDRestoreMessage(const QString& record, const QString& field)
{
    return record + u": the " + field +
           u" in the data store can't be read, so the backup can't tell whether it holds this "
           u"record, which would then be there twice; delete it and restore again (the backup adds it "
           u"back if it holds it).";
}

Result<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString name = QFileInfo(path).fileName();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(cannotSave(name, file.errorString()));
    if (const std::optional<QString> reason = writeAllAndSync(file.handle(), bytes)) {
        file.cancelWriting();
        return fail(cannotSave(name, *reason));
    }
    if (!file.commit())
        return fail(cannotSave(name, file.errorString()));
    return {};
}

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

// A file that could not take its name, once every name got back what it could: what the folder
// holds now.
QString notReplaced(const QString& name, const QString& reason, const QString& folder, bool hadPrevious,
                    const QStringList& holdingNew)
{
    QString text = cannotSave(name, reason) + u'.';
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

// The hidden names a folder write keeps files under: "." + the file's name + a mark + six letters or
// digits. The new files are written under the first mark, the files they replace kept under the
// second; ".previous." is the mark an earlier version kept replaced files under.
const QString newFileMark = QStringLiteral(".orvane-new.");
const QString previousFileMark = QStringLiteral(".orvane-previous.");
const QString earlierPreviousFileMark = QStringLiteral(".previous.");
constexpr qsizetype hiddenNameLetters = 6;

// Whether entry, a name in the folder, is one of the hidden names a write of the file name makes.
bool isHiddenNameOf(const QString& entry, const QString& name)
{
    const QStringView view(entry);
    if (!view.startsWith(u'.') || !view.sliced(1).startsWith(name))
        return false;
    const QStringView rest = view.sliced(1 + name.size());
    for (const QString& mark : {newFileMark, previousFileMark, earlierPreviousFileMark}) {
        if (!rest.startsWith(mark))
            continue;
        const QStringView letters = rest.sliced(mark.size());
        if (letters.size() == hiddenNameLetters && std::all_of(letters.begin(), letters.end(), [](QChar c) {
                return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
            }))
            return true;
    }
    return false;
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
            reason = writeAll(to, buffer.data(), read);
    }
    ::close(source);
    return reason ? reason : sync(to);
}

// One write of a backup's files into a folder (writeFilesToFolder): it stages every file under a
// hidden name, then replaces each name with its new file while keeping the file it held aside,
// and puts every name back when a step fails.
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
        if (std::optional<QString> failure = makeFolder())
            return fail(*failure);
        removeLeftovers(files);
        if (std::optional<QString> failure = stage(files))
            return failed(*failure);

        bool hadPrevious = false;
        for (Entry& entry : m_entries) {
            struct stat status {};
            // A folder in the way stays where it is (the new file's rename then fails).
            entry.hadFile = ::lstat(entry.path.constData(), &status) == 0 && !S_ISDIR(status.st_mode);
            entry.regular = entry.hadFile && S_ISREG(status.st_mode);
            hadPrevious = hadPrevious || entry.hadFile;
        }
        for (Entry& entry : m_entries) {
            if (std::optional<QString> reason = replace(entry)) {
                const QStringList holdingNew = putBack();
                syncFolder(m_folder);
                return failed(
                    message::notReplaced(entry.name, *reason, m_folderName, hadPrevious, holdingNew));
            }
        }
        syncFolder(m_folder);
        for (Entry& entry : m_entries) {
            // A file kept aside that is not removed now is removed by the next write.
            if (!entry.setAside.isEmpty() && step(FolderWriteStep::Kind::discard, entry.name) == 0)
                ::unlink(entry.setAside.constData());
        }
        return {};
    }

private:
    struct Entry {
        QString name;
        QByteArray path;      // the file's own name in the folder
        QByteArray staged;    // the new file's hidden name, until it takes the file's name
        QByteArray setAside;  // the hidden name the previous file is kept under, while it is
        bool hadFile = false; // the name held a file (not a folder) before the write
        bool regular = false; // … a regular file, which can be copied
        bool placed = false;  // the new file holds the name
    };

    int step(FolderWriteStep::Kind kind, const QString& name) const
    {
        return m_hook ? m_hook(FolderWriteStep{kind, name}) : 0;
    }

    // Makes the folder and its missing parents; the message when it cannot.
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
        return std::nullopt;
    }

    // Removes what writes of these files that were cut off left in the folder: regular files under
    // the hidden names of those files only.
    void removeLeftovers(const std::vector<std::pair<QString, FileContent>>& files) const
    {
        const QStringList entries =
            m_dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString& entry : entries) {
            const bool leftover = std::any_of(files.begin(), files.end(), [&](const auto& file) {
                return isHiddenNameOf(entry, file.first);
            });
            const QByteArray path = QFile::encodeName(m_dir.filePath(entry));
            struct stat status {};
            if (leftover && ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
                ::unlink(path.constData());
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

    // Writes every file in full under a hidden name, side by side; the message when one cannot be.
    std::optional<QString> stage(const std::vector<std::pair<QString, FileContent>>& files)
    {
        std::vector<int> fds;
        const auto closeAll = qScopeGuard([&] {
            for (const int fd : fds)
                ::close(fd);
        });
        for (const auto& [name, content] : files) {
            const auto created = createHiddenFile(name, newFileMark);
            if (!created)
                return cannotSave(name, systemErrorText(created.error()));
            fds.push_back(created->second);
            Entry entry;
            entry.name = name;
            entry.path = QFile::encodeName(m_dir.filePath(name));
            entry.staged = created->first;
            m_entries.push_back(std::move(entry));
        }
        std::vector<std::optional<QString>> reasons(files.size());
        runParallel(int(files.size()), parallelWorkers(),
                    [&](int i, int) { reasons[size_t(i)] = files[size_t(i)].second(fds[size_t(i)]); });
        for (size_t i = 0; i < files.size(); ++i) {
            if (reasons[i])
                return cannotSave(files[i].first, *reasons[i]);
        }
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

    // The new file takes the entry's name, the previous file kept aside first. The system's reason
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

    // Gives every name back the file it held, the last replaced first; the names that still hold the
    // new file, whose previous file stays under its hidden name.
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
        return holdingNew;
    }

    // Removes the new files not in place and the folders this write made, and fails with message.
    Result<void, QString> failed(const QString& message)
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
