/*
 * Writes file bytes to disk and builds the messages shown when an export is refused or a save
 * fails. writeFileAtomically opens a QSaveFile and writes every byte through its descriptor. It
 * forces the bytes to disk and only then commits, so a failure at any step leaves the target file
 * as it was. writeUtf8AndSync writes text as UTF-8 in bounded pieces. utf8Length and
 * checkExportedSize let an export be refused before anything is written when it would exceed what
 * an import reads.
 */
#include "exchange/ExchangeFiles.h"

#include "exchange/CSV.h"
#include "exchange/CellCodecs.h"
#include "model/OutsideFile.h"
#include "model/TextRules.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <unistd.h>

QString cannotSaveMessage(const QString& name, const QString& reason)
{
    return u"The file " + quotedName(name) + u" couldn\u2019t be saved: " + reason;
}

std::optional<QString> writeToFile(int fd, const char* data, qsizetype size)
{
    // ::write may take fewer bytes than asked; the loop advances by what was written until nothing
    // is left.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            // A write interrupted by a signal is retried rather than reported.
            if (errno == EINTR)
                continue;
            return systemErrorText(errno);
        }
        // A write of zero bytes is reported as a full disk (ENOSPC) instead of looping forever.
        if (written == 0)
            return systemErrorText(ENOSPC);
        data += written;
        size -= written;
    }
    return std::nullopt;
}

std::optional<QString> syncFile(int fd)
{
    if (::fsync(fd) != 0)
        return systemErrorText(errno);
    return std::nullopt;
}

std::optional<QString> writeAllAndSync(int fd, const QByteArray& bytes)
{
    if (std::optional<QString> reason = writeToFile(fd, bytes.constData(), bytes.size()))
        return reason;
    return syncFile(fd);
}

std::optional<QString> writeUtf8AndSync(int fd, QStringView text)
{
    // Converts 32K UTF-16 code units at a time, so the UTF-8 copy stays small whatever the text's
    // size.
    constexpr qsizetype piece = 32 * 1024;
    while (!text.isEmpty()) {
        qsizetype length = std::min(piece, text.size());
        // A pair split across two pieces would be converted half by half. When the unit at the
        // cut's last index is a high surrogate and the next is its low half, the piece ends before
        // it and the pair starts the next piece.
        if (length < text.size() && text[length - 1].isHighSurrogate() && text[length].isLowSurrogate())
            --length;
        const QByteArray bytes = text.first(length).toUtf8();
        if (std::optional<QString> reason = writeToFile(fd, bytes.constData(), bytes.size()))
            return reason;
        text = text.sliced(length);
    }
    return syncFile(fd);
}

qint64 utf8Length(QStringView text)
{
    // Counts bytes without converting: "é" (U+00E9) is 2 and "€" (U+20AC) is 3.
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
    // Size is checked before row count, so only the first exceeded limit is reported.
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
    // The limit is formatted through displayLocale, so its digits follow the user's locale.
    return record + u": " + field +
           QStringLiteral(" is longer than %1 characters; shorten it and export again.")
               .arg(displayLocale().toString(qlonglong(limit)));
}

QString unwritableDateExportMessage(const QString& record, const QString& field, OutsideYears side, bool utc)
{
    const QString year = side == OutsideYears::before
                             ? QStringLiteral("before the year %1").arg(firstExchangedYear)
                             : QStringLiteral("after the year %1").arg(lastExchangedYear);
    return record + u": " + field + u" is " + year + (utc ? QStringLiteral(" (in UTC)") : QString()) +
           u", which the file can't hold; correct " + field + u" and export again.";
}

namespace {

QString unreadableStart(const QString& record, const QString& field, QStringView shown)
{
    // An empty shown value is called "nothing"; any other is quoted through CSV::quoted, which
    // shortens it and spells out invisible characters.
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
    // Messages name the file only, not its directory.
    const QString name = QFileInfo(path).fileName();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(cannotSaveMessage(name, file.errorString()));
    // Writing and fsync go to the descriptor of the QSaveFile's temporary file, so the data is on
    // disk before commit puts it in place of the target.
    if (const std::optional<QString> reason = writeAllAndSync(file.handle(), bytes)) {
        // Without a commit, nothing replaces the file at path.
        file.cancelWriting();
        return fail(cannotSaveMessage(name, *reason));
    }
    if (!file.commit())
        return fail(cannotSaveMessage(name, file.errorString()));
    return {};
}
