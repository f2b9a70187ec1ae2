#include "exchange/ExchangeFiles.h"

#include "exchange/CSV.h"
#include "model/OutsideFile.h"
#include "model/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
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

// Writes every byte to the open file descriptor fd and makes it durable; otherwise the system's
// reason. Written here rather than through QFile: when the file system takes only part of a write
// (a full disk, a file-size limit), QFile reports the short write without a reason ("Unknown
// error"), while the next write(2) says why ("No space left on device", "File too large").
std::optional<QString> writeAllAndSync(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemErrorText(errno);
        }
        if (written == 0)
            return systemErrorText(ENOSPC);
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        return systemErrorText(errno);
    return std::nullopt;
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

Result<void, QString> writeTextFilesToFolder(const QString& folder, const QMap<QString, QString>& files)
{
    QMap<QString, QByteArray> bytes;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        bytes.insert(it.key(), it.value().toUtf8());
    return writeFilesToFolder(folder, bytes);
}

Result<void, QString> writeFilesToFolder(const QString& folder, const QMap<QString, QByteArray>& files)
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
    if (!QDir().mkpath(folder))
        return failed(u"The folder " + quotedName(folderName) + u" couldn\u2019t be created.");
    const QDir dir(folder);

    // Every file in full under a temporary name first.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        auto temp =
            std::make_unique<QTemporaryFile>(dir.filePath(u'.' + it.key() + QStringLiteral(".XXXXXX")));
        if (!temp->open())
            return failed(cannotSave(it.key(), temp->errorString()));
        const std::optional<QString> reason = writeAllAndSync(temp->handle(), it.value());
        temp->close();
        staged.emplace_back(it.key(), std::move(temp));
        if (reason)
            return failed(cannotSave(it.key(), *reason));
    }

    for (auto& [name, temp] : staged) {
        const QByteArray from = QFile::encodeName(temp->fileName());
        const QByteArray to = QFile::encodeName(dir.filePath(name));
        if (std::rename(from.constData(), to.constData()) != 0)
            return failed(cannotSave(name, systemErrorText(errno)));
        temp->setAutoRemove(false);
    }
    syncFolder(folder);
    return {};
}
