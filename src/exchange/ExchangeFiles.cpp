#include "exchange/ExchangeFiles.h"

#include "exchange/CSV.h"
#include "exchange/CellCodecs.h"
#include "model/OutsideFile.h"
#include "model/Parallel.h"
#include "model/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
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

// writeFilesToFolder with each file's content written by its function.
Result<void, QString> writeFolder(const QString& folder,
                                  const std::vector<std::pair<QString, FileContent>>& files)
{
    const QFileInfo info(folder);
    const QString folderName = info.fileName();
    if (info.exists() && !info.isDir()) {
        return fail(u"The folder " + quotedName(folderName) +
                    u" couldn\u2019t be created because a file with the same name already exists.");
    }
    // What this write creates and removes again when it fails: the folders it makes and its
    // temporary files. Nothing that was there before is touched.
    const QStringList made = missingFolders(folder);
    std::vector<std::pair<QString, std::unique_ptr<QTemporaryFile>>> staged;
    const auto failed = [&](const QString& message) {
        staged.clear(); // removes the temporary files
        removeFolders(made);
        return Result<void, QString>(fail(message));
    };
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        // mkdir(2) rather than QDir::mkpath, which gives no reason when it fails.
        if (::mkdir(QFile::encodeName(*it).constData(), 0777) != 0) {
            const int error = errno;
            if (error != EEXIST || !QFileInfo(*it).isDir())
                return failed(u"The folder " + quotedName(folderName) + u" couldn\u2019t be created: " +
                              systemErrorText(error));
        }
    }
    const QDir dir(folder);

    // Every file in full under a temporary name first, side by side.
    for (const auto& [name, content] : files) {
        auto temp = std::make_unique<QTemporaryFile>(dir.filePath(u'.' + name + QStringLiteral(".XXXXXX")));
        if (!temp->open())
            return failed(cannotSave(name, temp->errorString()));
        staged.emplace_back(name, std::move(temp));
    }
    std::vector<std::optional<QString>> reasons(files.size());
    runParallel(int(files.size()), parallelWorkers(), [&](int i, int) {
        reasons[size_t(i)] = files[size_t(i)].second(staged[size_t(i)].second->handle());
    });
    for (size_t i = 0; i < staged.size(); ++i) {
        staged[i].second->close();
        if (reasons[i])
            return failed(cannotSave(staged[i].first, *reasons[i]));
    }

    // Then the files the new ones replace are set aside under hidden names of their own, and the
    // new ones take their names. A rename that fails undoes every rename before it, so the folder
    // holds either every new file or its previous files, never some of each; the set-aside files
    // go only once every new file is in place.
    struct Renamed {
        QByteArray target;
        std::unique_ptr<QTemporaryFile> previous; // the file set aside, if there was one
        bool placed = false;                      // the new file holds the name
    };
    std::vector<Renamed> renames;
    renames.reserve(staged.size());
    // Puts back what was renamed; false when a file set aside could not be put back (it is then
    // kept under its hidden name).
    const auto undo = [&] {
        bool whole = true;
        for (Renamed& r : renames) {
            if (r.previous) {
                r.previous->setAutoRemove(false);
                const QByteArray previous = QFile::encodeName(r.previous->fileName());
                if (std::rename(previous.constData(), r.target.constData()) != 0)
                    whole = false;
            } else if (r.placed) {
                ::unlink(r.target.constData());
            }
        }
        return whole;
    };
    const auto renameFailed = [&](const QString& name, const QString& reason) {
        const bool hadPrevious =
            std::any_of(renames.cbegin(), renames.cend(), [](const Renamed& r) { return bool(r.previous); });
        QString message = cannotSave(name, reason) + u'.';
        if (!undo())
            message += u" Not every previous file could be put back: those that could not are kept in the "
                       u"folder " +
                       quotedName(folderName) + u" as hidden files named after them.";
        else if (hadPrevious)
            message += u" The folder " + quotedName(folderName) + u" still holds the previous backup.";
        return failed(message);
    };

    for (const auto& [name, temp] : staged) {
        Renamed r{QFile::encodeName(dir.filePath(name)), nullptr};
        struct stat status {};
        // A folder in the way stays where it is (the new file's rename then fails).
        if (::lstat(r.target.constData(), &status) == 0 && !S_ISDIR(status.st_mode)) {
            auto previous = std::make_unique<QTemporaryFile>(
                dir.filePath(u'.' + name + QStringLiteral(".previous.XXXXXX")));
            if (!previous->open())
                return renameFailed(name, previous->errorString());
            previous->close();
            if (std::rename(r.target.constData(), QFile::encodeName(previous->fileName()).constData()) != 0)
                return renameFailed(name, systemErrorText(errno));
            r.previous = std::move(previous);
        }
        renames.push_back(std::move(r));
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        const QByteArray from = QFile::encodeName(staged[i].second->fileName());
        if (std::rename(from.constData(), renames[i].target.constData()) != 0)
            return renameFailed(staged[i].first, systemErrorText(errno));
        renames[i].placed = true;
        staged[i].second->setAutoRemove(false);
    }
    syncFolder(folder);
    renames.clear(); // removes the files set aside
    return {};
}

} // namespace

Result<void, QString> writeFilesToFolder(const QString& folder, const QMap<QString, QByteArray>& files)
{
    std::vector<std::pair<QString, FileContent>> contents;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        contents.emplace_back(it.key(), [&bytes = it.value()](int fd) { return writeAllAndSync(fd, bytes); });
    return writeFolder(folder, contents);
}

Result<void, QString> writeTextFilesToFolder(const QString& folder, const QMap<QString, QString>& files)
{
    std::vector<std::pair<QString, FileContent>> contents;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        contents.emplace_back(it.key(), [&text = it.value()](int fd) { return writeUtf8AndSync(fd, text); });
    return writeFolder(folder, contents);
}
