#pragma once

// "students.csv": the university's student list as a Microsoft list exports it, kept column by
// column on the Student record and written back in the same schema.
//
// Every students.csv starts with "Orvane ID" (the student's own record id, written by the export
// and read by the import's matching rule, never set through a column), then the 23 list columns,
// then, only inside a backup bundle, the 8 local columns whose headers start with "Orvane ".
// The import also reads "Title" as "HVID" and "Reason for Withdrawal" as "Reason for Withdrawl"
// (the list's own spelling, which the export keeps).

#include "exchange/CSV.h"
#include "exchange/CSVColumns.h"
#include "model/Result.h"

#include <QList>
#include <QString>

class Student;

// The header of the record-id column.
inline const QString orvaneIDHeader = QStringLiteral("Orvane ID");

// The 23 columns of the university's list, in the list's order. Built once, shared, never changed.
const QList<Column<Student>>& studentListColumns();
// The 8 local columns of the backup bundle's students.csv, in order.
const QList<Column<Student>>& studentLocalColumns();

// The order of exported students: by last name, then first name, each compared by Unicode
// scalar values after canonical (NFC) normalisation: case-sensitive and not locale-aware (every
// "Z…" before any "a…"; an empty name first). Students it does not tell apart are equal.
bool studentExportOrder(const Student& a, const Student& b);

// The whole students.csv text: "Orvane ID", the list columns and, with includeLocalColumns, the
// local columns; one row per student in studentExportOrder (stable: equal students keep the
// order they came in), with its rows and bytes as written. Touches no store. Fails, naming the
// student and the field, when a text is longer than the import takes or a date is outside the
// years the file holds (cellExportRefusal), so that nothing is written that the import would
// refuse or read as another date, and when the students' context could not
// read a value the row shows from the store (unreadableFieldMessage), so that nothing is written
// in place of a stored value.
Result<CSV::Written, QString> exportStudentsCSV(const QList<Student*>& students, bool includeLocalColumns);

// Compares two texts by Unicode scalar values (UTF-16 code units put in code point order).
int compareScalarValues(QStringView a, QStringView b);
