#pragma once

// Importing a students.csv in two steps. The preview reads the file and decides, row by row and
// without writing anything, what the apply would do: add a student, update a stored one, leave
// one unchanged, or refuse the row as a conflict or as invalid. The apply then carries out the
// additions and updates. Students the file does not mention are never touched.
//
// Matching: by "Orvane ID" (the student's record id), else by "ID" (the Microsoft list item id).
// The e-mail address never matches a row by itself; a row that matches nothing by id but whose
// e-mail belongs to a stored student is a conflict asking for the id.
//
// A preview keeps ids, never records. The apply decides every row again against the store as it
// is then, and refuses to write anything when any row would come out differently (a student was
// changed, added or deleted in between): the advisor previews the file again.
//
// A preview keeps no text it will not show: the messages and labels of the first
// maxListedRowErrors rows with errors (conflicts and invalid rows) only, the others counted; and
// of an update row the number of fields it changes and a digest of the changes, which the apply
// compares (studentFieldChanges() gives the changes themselves, from the store as it is).

#include "exchange/CSV.h"
#include "exchange/CSVColumns.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/ExchangeProgress.h"
#include "exchange/RowErrorListing.h"
#include "model/Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class ModelContext;
class Student;

// One field of an update row that differs: the column's header, the stored value and the file's
// value, both as the export would write them.
struct StudentFieldChange {
    QString field;
    QString old;
    QString newValue;
    friend bool operator==(const StudentFieldChange&, const StudentFieldChange&) = default;
};

// One previewed data row.
struct StudentImportRow {
    enum class Action { update, unchanged, conflict, invalid, add };

    QUuid id;                     // new for every row of every preview (identity in lists on screen)
    int rowNumber = 0;            // the header is row 1, the first data row row 2
    CSV::Row values;              // the cells by header, after the header aliases
    std::optional<QUuid> localID; // from "Orvane ID"; none when empty or absent, and on invalid rows
    QString displayName;          // the row's label; empty on a row with errors that is not listed
    Action action = Action::add;
    QUuid studentID;         // update, unchanged: the matched student
    int changeCount = 0;     // update: the number of differing fields (never 0)
    size_t changeDigest = 0; // update: a digest of the differing fields, their old and new values
    // Conflict: its one message; invalid: the cell and id messages. Empty on a row with errors
    // past the first maxListedRowErrors (it is counted in StudentImportPreview::unlistedErrorRows).
    QStringList messages;
    QStringList warnings; // remarks that do not stop the row (only on additions)

    // A conflict or invalid row.
    bool hasErrors() const { return action == Action::conflict || action == Action::invalid; }
};

// The previewed file.
struct StudentImportPreview {
    using Action = StudentImportRow::Action;

    QList<StudentImportRow> rows; // in file order
    // The file's non-empty headers (after the aliases) that are neither "Orvane ID" nor a known
    // column's, in file order.
    QStringList unrecognizedHeaders;
    // The known columns whose header is in the file, in the order of the column lists.
    QList<const Column<Student>*> columnsPresent;
    bool includeLocalColumns = false;
    // The file as read (after the aliases), decided again by the apply.
    CSV::Table table;
    // The rows with errors past the first maxListedRowErrors, which keep no messages or label.
    qsizetype unlistedErrorRows = 0;

    QList<const StudentImportRow*> rowsWith(Action action) const;
    qsizetype count(Action action) const;
    QList<const StudentImportRow*> additionRows() const { return rowsWith(Action::add); }
    QList<const StudentImportRow*> updateRows() const { return rowsWith(Action::update); }
    QList<const StudentImportRow*> unchangedRows() const { return rowsWith(Action::unchanged); }
    QList<const StudentImportRow*> conflictRows() const { return rowsWith(Action::conflict); }
    QList<const StudentImportRow*> invalidRows() const { return rowsWith(Action::invalid); }
    // Whether the apply would add or update anything.
    bool hasApplicableRows() const;
    // How many more rows have errors than are listed ("1,234 more rows have errors; the first
    // 1,000 are listed."), or empty when every one is.
    QString unlistedErrorsLine() const;
};

// The fields that an update or unchanged row of preview would change in its stored student, as
// the preview decides them, from the row's cells and the student as context holds it now. Empty
// when the row matches no student of context.
QList<StudentFieldChange> studentFieldChanges(const StudentImportPreview& preview,
                                              const StudentImportRow& row, ModelContext& context);

// The header read in place of another, in the order applied.
struct StudentHeaderAlias {
    QString found;
    QString readAs;
};
const QList<StudentHeaderAlias>& studentHeaderAliases();

// Reads a students.csv text and previews it against the students of context (null: no stored
// students). includeLocalColumns adds the 8 local columns (backup bundle). Fails with the CSV
// reader's error (tooManyRows past maxRows data rows, tooManyColumns past maxCSVColumns header
// cells), or with duplicateHeader when a file has both spellings of an aliased header. The rows
// keep the cells of the known columns only (CSV::Reading::keptHeaders).
// Reads the store, writes nothing. The meter counts rows (its total is set to the row count when
// the caller left it at 0).
Result<StudentImportPreview, CSV::ParseError>
previewStudentImport(const QString& csvText, ModelContext* context, bool includeLocalColumns,
                     ProgressMeter* meter = nullptr, qsizetype maxRows = maxStudentsFileRows);

struct StudentImportCounts {
    int added = 0;
    int updated = 0;
};

// The apply's refusal of a preview that the store has overtaken.
inline const QString stalePreviewMessage =
    QStringLiteral("The store changed since the preview; preview the file again.");

// Carries out a preview's additions and updates in context: an added student takes the row's
// Orvane ID when it has one; every column present writes its cell; localModified becomes now.
// Saves nothing (the caller saves, and rolls back when that fails). Fails with
// stalePreviewMessage, changing nothing, when deciding the rows again against the store gives
// any other outcome. The meter counts rows twice (deciding, then writing).
Result<StudentImportCounts, QString> applyStudentImport(const StudentImportPreview& preview,
                                                        ModelContext& context, const QDateTime& now,
                                                        ProgressMeter* meter = nullptr);
