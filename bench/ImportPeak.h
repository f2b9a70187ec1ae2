#pragma once

// What the import_peak scenarios share (bench_import_peak.cpp, bench_import_shapes.cpp): writing
// large files from sample rows, running an import in a fresh child process, and reporting its
// peak resident memory.

#include "exchange/BackupBundle.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace bench::peak {

inline constexpr qint64 megabyte = 1024 * 1024;

// The saved academic dates of the bench: none, and nothing is ever saved to the settings.
extern const BackupBundle::CalendarStore noCalendar;

// How writeRepeated fills the copies of the sample rows (by default: a fresh id in the first
// column of every copy, every cell kept).
struct Repeat {
    qsizetype idColumn = 0;      // a fresh id in every copy
    qsizetype uniqueColumn = -1; // a fresh unique number in every copy (or none)
    bool keepFirstCopy = false;  // the first copy keeps its ids, so that other files' links hold
    bool bare = false;           // every cell empty but the ids (and, keepColumns, those kept)
    QList<bool> keepColumns;     // bare: the columns kept besides the ids
};

// Writes the header and then the sample rows over and over, as repeat says, until the file holds
// at most bytes bytes and at most maxRows data rows. Returns the number of data rows and the
// bytes written, or none when the file cannot be written.
struct Written {
    qint64 rows = 0;
    qint64 bytes = 0;
};
std::optional<Written> writeRepeated(const QString& path, const QString& sampleText, const Repeat& repeat,
                                     qint64 bytes, qsizetype maxRows);

// Runs this program with --import-peak kind path store and returns what it printed.
std::optional<QJsonObject> importInChild(const QString& kind, const QString& path, const QString& store);

// Prints one line: the scenario, the shape, the file (or folder) and its size, the child's peak
// and start resident memory, its steps, the limit it is judged by and whether it was admitted, and
// the import's outcome.
void reportPeak(const QString& scenario, const QString& shape, const QString& path, qint64 bytes,
                qint64 limit, const QJsonObject& result);

// The total size of the files in a folder.
qint64 folderBytes(const QString& folder);

// Removes a store the child made, with its journal files, so that the runs of a scenario do not
// fill the disk.
void removeStore(const QString& store);

} // namespace bench::peak
