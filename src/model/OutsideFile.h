#pragma once

// Reading a file that comes from outside the application (an import, a backup, a document or a
// picture the advisor chose). Only a regular file is read: a link is followed only to a regular
// file, and a device, pipe, socket or folder is refused without waiting on it. The size the file
// system reports is judged before anything is read, and never more than limit + 1 bytes are
// read, so a file that grows while it is read is refused like one that was too large.

#include "model/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

struct OutsideFileError {
    enum class Kind { notAFile, tooLarge, unreadable };
    Kind kind = Kind::unreadable;
    QString fileName; // the file's name without its folder
    qint64 limit = 0; // the largest size read, in bytes
    QString reason;   // unreadable: the file system's reason

    // "“name” is not a regular file, so it was not read.",
    // "“name” is larger than 64 MB, the most that is read from it." or
    // "The file “name” couldn’t be read: reason."
    QString text() const;
};

// A limit in bytes as the messages write it: whole megabytes as "64 MB", else "1234 bytes".
QString byteLimitText(qint64 bytes);

// What the system says of the error number error (an errno value), as a message's reason.
QString systemErrorText(int error);

// The whole file at path when it is a regular file of at most limit bytes. Never blocks on a
// pipe or device and never holds more than limit + 1 bytes.
Result<QByteArray, OutsideFileError> readOutsideFile(const QString& path, qint64 limit);

// The most bytes handed over at once by readOutsideFileInPieces.
inline constexpr qint64 outsideFilePieceBytes = 1024 * 1024;

// The same file judged the same way, but handed to the caller a piece at a time, in order, so
// that the whole file is never held: begin gets the size the file system reports once the file
// is open, then consume gets every piece read (at most outsideFilePieceBytes each). When consume returns
// false it is handed no more pieces, but the file is still read to its end (never past limit + 1 bytes), so
// that a file that grew past the limit or cannot be read fails as with readOutsideFile; the caller keeps its
// own reason for stopping.
Result<void, OutsideFileError> readOutsideFileInPieces(const QString& path, qint64 limit,
                                                       const std::function<void(qint64 size)>& begin,
                                                       const std::function<bool(QByteArrayView)>& consume);
