#pragma once

// The backup bundle: the whole caseload but the SOPs as one folder of text files, the student
// list ("students.csv" with its local columns), one CSV file per record table, the saved academic
// dates ("academic_calendar.json") and a README. Photos, logos, syllabi and capstone documents are
// not in it.
//
// An import is a merge, never a replacement: records are matched by their local UUID, new ones
// added, matched ones updated column by column, nothing deleted; academic dates already saved keep
// their saved values. It runs in two steps: preview reads the folder and checks it against the
// store without changing anything; apply writes a preview that can be applied into the store, in
// one save, then adds the calendar's new dates.

#include "calendar/AcademicEvent.h"
#include "exchange/BundleTable.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/StudentImport.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace BackupBundle {

// The default name of the bundle folder.
inline const QString defaultFolderName = QStringLiteral("Orvane-backup");
inline const QString studentsFileName = QStringLiteral("students.csv");
inline const QString calendarFileName = QStringLiteral("academic_calendar.json");
inline const QString readmeFileName = QStringLiteral("README.txt");

// The limits of the bundle's CSV files and of the whole folder, the same for its export and its
// import (tests lower them).
struct Limits {
    FileLimits students = backupStudentsFileLimits;
    FileLimits table = backupTableFileLimits;
    // The sixteen CSV files and the calendar together.
    FolderBudget folder = backupFolderBudget;
};

// "The files of this backup are larger than 160 MB together, the most that is read from one
// backup." and "The files of this backup hold more than 8,000,000 cells together (rows times
// columns), the most that are imported from one backup."
QString folderTooLargeMessage(qint64 bytes);
QString folderTooManyCellsMessage(qint64 cells);

// The columns a CSV file of the bundle has (32 for "students.csv"): a file's cells are its data
// rows times these. 0 for any other name.
qsizetype csvColumnCount(const QString& fileName);

// "students.csv" and the fifteen table files, in list order.
QStringList csvFileNames();

// The README: six lines, the first naming the export time (ISO 8601, UTC, whole seconds).
QString readmeText(const QDateTime& exportedAt);

// Where the saved academic dates live: by default the user settings (AcademicEvent::loadSaved
// and saveAll); tests hand in their own.
struct CalendarStore {
    std::function<QList<AcademicEvent>()> load;
    std::function<Result<void, QString>(const QList<AcademicEvent>&)> save;
    static CalendarStore saved();
};

// A previewed bundle folder: everything the apply needs, so the folder is not read again.
struct Preview {
    // The preview of "students.csv"; none when the file is missing, unreadable or not CSV.
    std::optional<StudentImportPreview> students;
    // One per table file that was read and parsed, in list order.
    QList<BundleFilePreview> files;
    // The parsed table files by name.
    QHash<QString, CSV::Table> tables;
    // The folder-level messages, in the order found.
    QStringList readErrors;
    // The events of "academic_calendar.json"; none when absent or unusable.
    std::optional<QList<AcademicEvent>> calendarEvents;
    // Set once an apply has committed the store: the preview cannot be applied again.
    bool applied = false;

    // No read error, a student preview without conflicts or invalid rows, and no file error.
    bool canApply() const;

    // Why student rows cannot be imported, in row order: "students.csv, row 3: " and the row's
    // own messages joined by "; ", for every conflict and invalid row.
    QStringList studentRowProblems() const;
};

// The message of an apply refused for errors in its preview.
inline const QString unresolvedErrorsMessage =
    QStringLiteral("Resolve the errors in the backup preview before importing.");
// The message of a second apply of one preview.
inline const QString alreadyAppliedMessage =
    QStringLiteral("This backup has already been imported. Preview the folder again to import it once more.");

// The bundle's eighteen files by name (the sixteen CSV files, the calendar JSON and the README),
// from the store as it is now. Fails with the first failing step's error (a store fetch, a text
// longer than its import takes, "Could not encode academic calendar.", a file that its import
// would refuse for its size or rows, checkExportedSize, or files over the folder's budget
// together); nothing partial is returned. The meter counts files.
Result<QMap<QString, QString>, BackupImportError>
exportFiles(ModelContext& context, const QDateTime& now,
            const CalendarStore& calendar = CalendarStore::saved(), ProgressMeter* meter = nullptr,
            const Limits& limits = {});

// Reads the folder and checks it against the store; changes neither. Only the bundle's own file
// names are read, never the hidden files an export that was cut off leaves. Every problem is a message
// of the preview; a file over its limits is one ("name: " and the reader's message). Files over
// the folder's budget together are judged before any is read, by their sizes, and as their rows
// are read: the budget's message ends the reading. Each CSV file keeps only the cells of the
// columns its table reads. The meter counts rows.
Preview preview(const QString& folder, ModelContext& context, ProgressMeter* meter = nullptr,
                const Limits& limits = {});

// Applies a preview: the students, then the fifteen tables in list order with one resolver built
// after the students, one save, then the calendar's new events appended to the saved dates.
// Returns the summary, one line per step. Fails, with nothing saved, when the preview cannot be
// applied, was applied already, is overtaken by changes to the students, or a table or the save
// fails; the students and tables applied so far are then in the context unsaved (the caller rolls
// back). Once the save succeeded the preview is marked applied; a calendar that cannot be saved
// after that is reported as the summary's last line, not as a failure (the records are stored).
Result<QString, BackupImportError> apply(Preview& preview, ModelContext& context, const QDateTime& now,
                                         const CalendarStore& calendar = CalendarStore::saved(),
                                         ProgressMeter* meter = nullptr);

} // namespace BackupBundle
