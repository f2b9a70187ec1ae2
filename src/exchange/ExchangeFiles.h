#pragma once

// Exchanged files. Reading: every file is read through readOutsideFile (model/OutsideFile.h) with
// the limit below for its kind. Writing, for the user: a file is written whole or not at all:
// never half a file, and an existing file of that name is replaced only once the new one is
// complete. A backup's files are written into their folder by writeFilesToFolder
// (exchange/FolderWriter.h).

#include "exchange/CSV.h"
#include "model/Moments.h"
#include "model/Result.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The largest files read: a larger file is refused with a message naming it and the limit. A
// backup of 10,000 students (about 520,000 records) measured 89 MB in all, its largest file
// (interactions.csv) 31 MB and its students.csv a few MB. Each limit is also what memory allows:
// an import holds the file's text (two bytes a character), its rows, the preview and every record
// it adds until the one save, and the largest file admitted must import (read, preview, apply,
// save) within 1.5 GB resident, whatever its shape. The figures below are the bench's
// exchange.*.import_peak, on files made of the synthetic caseload's own exported rows and on the
// shapes that bytes and rows alone do not bound (bench_import_shapes.cpp). The files of one
// backup are held together: besides these per-file limits, a backup folder has one budget for all
// its files (below).
// students.csv, alone or in a backup: every row may add a student, whose record is some 1.1 KB
// even when the row is all but empty, so the rows cost more than their bytes. Rows like the
// list's own (about 190 bytes) hold about 14 MB resident per MB of file; rows that carry nothing
// but their two ids (about 65 bytes, ORVANE_BENCH_ROWS=ids) about 29 MB. 32 MB of rows like the
// list's own (179,000 rows) imports with a peak of 0.47 GB; 200,000 bare rows, 0.39 GB; that is
// still more than ten times the list of a 10,000-student caseload.
inline constexpr qint64 maxStudentsFileBytes = 32LL * 1024 * 1024;
// Each table file of a backup: 5.5 to 7 MB resident per MB of file (course_attempts.csv the
// most); 128 MB imported with a peak of 0.9 GB. Four times the largest table of the
// 10,000-student caseload. (The folder's budget of 160 MB is what bounds a whole backup.)
inline constexpr qint64 maxBackupTableFileBytes = 128LL * 1024 * 1024;

// The most data rows read from one file. Rows, not bytes, are what an import's memory grows with:
// every row that adds a record costs about the same whatever its length, so a file of nearly
// empty rows holds many times the rows of a real one of its size. Past the limit the file is
// refused as soon as the row after the last one admitted is read.
// students.csv: twenty times the list of a 10,000-student caseload (10,000 rows). 200,000 rows that
// carry nothing but their ids (ORVANE_BENCH_ROWS=ids, 12.7 MB) import with a peak of 0.4 GB; rows
// like the list's own reach the byte limit first.
inline constexpr qsizetype maxStudentsFileRows = 200'000;
// Each table file of a backup: more than six times the largest table of a 10,000-student caseload
// (interactions.csv, 154,000 rows; matter_events.csv 114,000, course_attempts.csv 95,000). A
// million bare rows (ORVANE_BENCH_ROWS=ids) import with a peak of 0.63 GB (planned_terms.csv,
// 112 MB) and 0.65 GB (matter_events.csv, 122 MB); bare interactions reach the byte limit first
// (864,000 rows, 0.7 GB). (A million rows of a table of more than 8 columns are more cells than
// the folder's budget: that budget refuses them first.)
inline constexpr qsizetype maxBackupTableFileRows = 1'000'000;

// students.csv in a backup: every student that one students.csv import at its limits can add must
// fit, so that such a store can be backed up and restored. A backup's row of a student carries
// more than the list's row did: its Orvane ID (37 bytes when the list had none), the 8 local
// columns (64 bytes for a student the list added: two dates, "No concentration", 8 commas), every
// date written in full (12 bytes more for a date read as "1/1/2025", 4 of them), every number
// written in full (155 bytes more for "1e159", 2 of them), "Yes" for "y" and CR LF for LF: 462
// bytes more a row at most (and 166 more in the header row). 200,000 such rows add 88 MB to the
// list's 32 MB. A list at its limit in rows like its own backs up into 43 MB; 200,000 of the rows
// that grow the most (13.6 MB) into 102 MB, restored with a peak of 0.61 GB. 128 MB of students
// (200,000 rows, long texts) imports in a backup with a peak of 0.92 GB.
inline constexpr qint64 maxBackupStudentRowGrowth = 462;
inline constexpr qint64 maxBackupStudentsFileBytes = 128LL * 1024 * 1024;
static_assert(maxStudentsFileBytes + 1024 + maxStudentsFileRows * maxBackupStudentRowGrowth <=
              maxBackupStudentsFileBytes);

// The limits an import applies to one file.
struct FileLimits {
    qint64 bytes = 0;
    qsizetype rows = 0;
};
inline constexpr FileLimits studentsFileLimits{maxStudentsFileBytes, maxStudentsFileRows};
inline constexpr FileLimits backupStudentsFileLimits{maxBackupStudentsFileBytes, maxStudentsFileRows};
inline constexpr FileLimits backupTableFileLimits{maxBackupTableFileBytes, maxBackupTableFileRows};

// The most cells of a CSV file's header row. Its cells are held whole, so a header row of nothing
// but commas would hold millions of columns; the university's list has 24 columns, a backup table
// at most 13, and SharePoint lets a list have a few hundred. The cells of columns the import does
// not read are dropped as they are read (CSV::Reading), so a file's cells are at most its rows
// times the columns its import reads (32 for students.csv in a backup, 13 for a table), however
// wide the file: a students.csv of 1,000 columns and 200,000 one-cell rows imports with a peak of
// 0.38 GB (it took 3.2 GB when every cell was kept), one whose 1,000 columns are filled to 32 MB
// 0.13 GB.
inline constexpr qsizetype maxCSVColumns = 1'000;

// One budget for a whole backup folder (its sixteen CSV files and its calendar), besides each
// file's own limits: the preview holds every file's text and rows at once, and the apply adds
// every record before the one save, so the files' costs add up (four tables at 128 MB took
// 2.9 GB). Memory grows with the bytes (a text is held in the file's text and again in its
// record, some 3 bytes a byte) and with the cells, rows times the columns each file has (a record
// holds every field, and the reading a position for every cell, empty or not): 50 to 110 bytes a
// cell, the most when every cell holds one letter and every row adds a record. A backup of
// 10,000 students holds 89 MB and 4.9 million cells: the budget is 1.8 and 1.6 times that. At
// the budget: students.csv at its limit, then partners of one-letter cells to 8 million cells,
// the last of them with notes to 160 MB, imports with a peak of 1.14 GB; the same partners
// without the students 1.14 GB; the synthetic caseload's rows 0.76 GB (135 MB, 833,000 rows);
// rows whose every cell is refused 0.22 GB.
struct FolderBudget {
    qint64 bytes = 0;
    qint64 cells = 0;
};
inline constexpr qint64 maxBackupFolderBytes = 160LL * 1024 * 1024;
inline constexpr qint64 maxBackupFolderCells = 8'000'000;
inline constexpr FolderBudget backupFolderBudget{maxBackupFolderBytes, maxBackupFolderCells};

// A backup's academic_calendar.json: a calendar of a few hundred dates is some hundred kilobytes.
// It is read one event at a time (model/JsonReader): 16 MB of the shortest events imports with a
// peak of 0.11 GB, 16 MB of nested lists is refused at 0.05 GB (it took 0.96 GB as a document).
inline constexpr qint64 maxCalendarFileBytes = 16LL * 1024 * 1024;

// The number of bytes of text in UTF-8.
qint64 utf8Length(QStringView text);

// Whether an export may write a file of bytes bytes and rows data rows (none counted when
// negative) named name: refused with "“name” would be larger than 32 MB, the most that an import
// reads from it, so nothing was exported." or "“name” would have more than 200,000 rows, …" when
// its import would refuse it.
Result<void, QString> checkExportedSize(const QString& name, qint64 bytes, qsizetype rows, FileLimits limits);
// The same for a CSV text with the bytes and rows its writer counted.
Result<void, QString> checkExportedCSV(const QString& name, const CSV::Written& written, FileLimits limits);

// The refusal of an export that would write a text longer than its import takes, naming the
// record (as "Student “Ada Lovelace”"), the field and the limit: "Student “Ada Lovelace”: Last
// Name is longer than 10,000 characters; shorten it and export again."
QString overLongExportMessage(const QString& record, const QString& field, qsizetype limit);

// The refusal of an export that would write a date outside the years its file holds (before the
// year 1 or after the year 9999, in UTC where the file writes dates in UTC: utc), where the cell
// would hold another date or one the import refuses; naming the record and the field:
// "Interaction of student “Ada Lovelace” on Jan 1, 10000: Date is after the year 9999 (in UTC),
// which the file can't hold; correct Date and export again."
QString unwritableDateExportMessage(const QString& record, const QString& field, OutsideYears side, bool utc);

// The refusal of an export that would write, for a value the data store holds but that could not
// be read as its field's type, the value shown in its place (see
// ModelContext::unreadableFields): naming the record, the field and what is shown (as a cell,
// CSV::quoted): "Interaction of student “Ada Lovelace” on Jan 5, 2025: the Kind in the data store
// can't be read, and “Meeting” is shown in its place; correct Kind and export again."
// (“nothing is shown” for an empty value).
QString unreadableExportMessage(const QString& record, const QString& field, QStringView shown);
// The same for a record's id, which Orvane cannot correct: "…: the ID in the data store can't be
// read, and “00000000-0000-0000-0000-000000000000” is shown in its place; an ID can't be corrected
// in Orvane: add the record again, delete this one and export again."
QString unreadableIDExportMessage(const QString& record, const QString& field, QStringView shown);
// The refusal of a restore that would add records of a kind while the store holds one of that
// kind whose id could not be read (it may be one of them, and would be there twice).
QString unreadableIDRestoreMessage(const QString& record, const QString& field);

// "The file “name” couldn’t be saved: " and reason, the message of a file that could not be written.
QString cannotSaveMessage(const QString& name, const QString& reason);

// Writes size bytes from data to the open file descriptor fd; otherwise the system's reason.
// Written here rather than through QFile: when the file system takes only part of a write (a full
// disk, a file-size limit), QFile reports the short write without a reason ("Unknown error"),
// while the next write(2) says why ("No space left on device", "File too large").
std::optional<QString> writeToFile(int fd, const char* data, qsizetype size);
// Makes what was written to fd durable (fsync(2)); otherwise the system's reason.
std::optional<QString> syncFile(int fd);
// Writes every byte to fd and makes it durable; otherwise the system's reason.
std::optional<QString> writeAllAndSync(int fd, const QByteArray& bytes);
// Writes text to fd in UTF-8 and makes it durable; otherwise the system's reason. The text is
// converted a piece at a time (never between the two halves of a surrogate pair, so the bytes are
// those of converting it whole), so that a large file costs no second copy of itself.
std::optional<QString> writeUtf8AndSync(int fd, QStringView text);

// Writes bytes to path through QSaveFile. Fails with "The file “name” couldn’t be saved: " and
// the file system's reason ("File too large", "No space left on device", …); an existing file of
// that name is then left as it was.
Result<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes);
