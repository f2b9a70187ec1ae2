#pragma once

// Syllabus files of course offerings. The bytes and the file name live on the CourseOffering;
// this namespace reads a file the advisor chose (refusing empty and over-large ones) and writes
// a stored syllabus to a private temporary copy that the desktop can open.
//
// Temporary copies go to <temporary folder>/OrvaneSyllabi-<user id>/<OFFERING-ID>/<name>. The
// folders are the user's own, owner-only (0700); a folder that is a symbolic link, is not a folder
// or belongs to someone else is refused, never used. Copies are owner-only (0600), never
// executable, and a stored file name can only name a file inside its offering's folder. Nothing
// deletes the copies.

#include "model/Result.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <optional>

class CourseOffering;

namespace SyllabusStore {

// 25 MB: the largest syllabus file taken in.
inline constexpr qint64 maximumBytes = 26'214'400;

// A refused file. text() is the message shown, naming the file.
struct StoreError {
    enum class Kind { empty, tooLarge, unreadable };
    Kind kind = Kind::unreadable;
    QString fileName;

    QString text() const;
    friend bool operator==(const StoreError&, const StoreError&) = default;
};

struct LoadedFile {
    QByteArray data;
    QString fileName; // the last path component of the chosen location
};

// Reads the file at path: refused as tooLarge when the file system reports more than
// maximumBytes (before reading), unreadable when it cannot be read or is not a regular file (a
// pipe or device is never waited on), empty when it holds no byte,
// tooLarge when more than maximumBytes were read. Never holds more than maximumBytes + 1 bytes.
// Touches no record.
Result<LoadedFile, StoreError> load(const QString& path);

// The name the temporary copy of a stored syllabus takes: the last part of the stored name after
// any "/", with NUL characters dropped; "Syllabus" when that is empty, "." or "..".
QString copyFileName(const QString& storedName);

// The private folder of this user's copies under tempRoot.
QString copiesFolder(const QString& tempRoot = QDir::tempPath());

// Writes the offering's syllabus to its temporary copy (replacing an earlier copy of the same
// name) and returns the copy's path; none when the offering has no syllabus bytes. Fails with a
// message when a folder is unsafe or cannot be created, or the file cannot be written.
Result<std::optional<QString>, QString> temporaryCopy(const CourseOffering& offering,
                                                      const QString& tempRoot = QDir::tempPath());

} // namespace SyllabusStore
