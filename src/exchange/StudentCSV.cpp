/*
 * Defines the students.csv columns and writes the file. Two static column lists, list columns then
 * local ones, are built once and shared. exportStudentsCSV takes pointers into them, sorts the
 * students by NFC-normalised last name and then first name, compared in code point order, and
 * writes each row cell by cell with the record id first. Before a row is written it is checked for
 * unreadable stored values, and before a cell is written it is checked for values the import would
 * refuse. The first failure ends the export with its message and no text.
 */
#include "exchange/StudentCSV.h"

#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <algorithm>
#include <vector>

namespace {

// "ID": the list item's own id. The empty cell (no characters at all) is none; any other cell is
// kept exactly as read, spaces included.
Column<Student> microsoftItemIDColumn()
{
    // With no id the getter gives the empty cell, which the setter reads back as none, so none
    // survives an export and re-import; the check only holds the cell to the field's text limit,
    // which is also the column's own limit.
    return {QStringLiteral("ID"),
            [](const Student& s) { return s.msItemID().value_or(QString()); },
            [](QStringView cell, const RecordResolver&) {
                return CSV::textLengthCheck(cell, textLimit(Student::staticType, "msItemID"));
            },
            [](Student& s, QStringView cell, const RecordResolver&) {
                s.setMsItemID(cell.isEmpty() ? std::nullopt : std::optional<QString>(cell.toString()));
            },
            textLimit(Student::staticType, "msItemID"),
            QByteArrayLiteral("msItemID")};
}

// The 23 columns in the list's order. The HVID column holds the record's title, "Modified" and
// "Created" hold the list's own dates, and "Reason for Withdrawl" keeps the list's spelling.
QList<Column<Student>> makeListColumns()
{
    using namespace columns;
    return {
        microsoftItemIDColumn(),
        text<Student>(QStringLiteral("HVID"), &Student::title, &Student::setTitle,
                      textField(Student::staticType, "title")),
        text<Student>(QStringLiteral("First Name"), &Student::firstName, &Student::setFirstName,
                      textField(Student::staticType, "firstName")),
        text<Student>(QStringLiteral("Last Name"), &Student::lastName, &Student::setLastName,
                      textField(Student::staticType, "lastName")),
        text<Student>(QStringLiteral("HV Email Address"), &Student::hvEmailAddress,
                      &Student::setHvEmailAddress, textField(Student::staticType, "hvEmailAddress")),
        text<Student>(QStringLiteral("Start Term"), &Student::startTerm, &Student::setStartTerm,
                      textField(Student::staticType, "startTerm")),
        optionalDate<Student>(QStringLiteral("Expected Graduation Date"), "expectedGraduationDate",
                              &Student::expectedGraduationDate, &Student::setExpectedGraduationDate),
        optionalDecimal<Student>(QStringLiteral("Total Credits Earned"), "totalCreditsEarned",
                                 &Student::totalCreditsEarned, &Student::setTotalCreditsEarned),
        text<Student>(QStringLiteral("Location"), &Student::location, &Student::setLocation,
                      textField(Student::staticType, "location")),
        optionalDecimal<Student>(QStringLiteral("GPA"), "gpa", &Student::gpa, &Student::setGpa),
        text<Student>(QStringLiteral("Student Status"), &Student::studentStatus, &Student::setStudentStatus,
                      textField(Student::staticType, "studentStatus")),
        optionalDate<Student>(QStringLiteral("Graduation Date"), "graduationDate", &Student::graduationDate,
                              &Student::setGraduationDate),
        text<Student>(QStringLiteral("Reason for Withdrawl"), &Student::reasonForWithdrawal,
                      &Student::setReasonForWithdrawal,
                      textField(Student::staticType, "reasonForWithdrawal")),
        text<Student>(QStringLiteral("Courses Taken"), &Student::coursesTaken, &Student::setCoursesTaken,
                      textField(Student::staticType, "coursesTaken")),
        text<Student>(QStringLiteral("Display Name"), &Student::displayName, &Student::setDisplayName,
                      textField(Student::staticType, "displayName")),
        text<Student>(QStringLiteral("First Semester"), &Student::firstSemester, &Student::setFirstSemester,
                      textField(Student::staticType, "firstSemester")),
        text<Student>(QStringLiteral("Preferred Name"), &Student::preferredName, &Student::setPreferredName,
                      textField(Student::staticType, "preferredName")),
        optionalYesNo<Student>(QStringLiteral("Co-op Interested"), "coopInterested", &Student::coopInterested,
                               &Student::setCoopInterested),
        text<Student>(QStringLiteral("Support Requested"), &Student::supportRequested,
                      &Student::setSupportRequested, textField(Student::staticType, "supportRequested")),
        optionalDate<Student>(QStringLiteral("Modified"), "msModified", &Student::msModified,
                              &Student::setMsModified),
        optionalDate<Student>(QStringLiteral("Created"), "msCreated", &Student::msCreated,
                              &Student::setMsCreated),
        text<Student>(QStringLiteral("Created By"), &Student::msCreatedBy, &Student::setMsCreatedBy,
                      textField(Student::staticType, "msCreatedBy")),
        text<Student>(QStringLiteral("Modified By"), &Student::msModifiedBy, &Student::setMsModifiedBy,
                      textField(Student::staticType, "msModifiedBy")),
    };
}

// The eight backup-only columns, each header starting "Orvane " so that none collides with a list
// header; the two dates go through date, not optionalDate.
QList<Column<Student>> makeLocalColumns()
{
    using namespace columns;
    return {
        text<Student>(QStringLiteral("Orvane Catalog Year"), &Student::catalogYear, &Student::setCatalogYear,
                      textField(Student::staticType, "catalogYear")),
        text<Student>(QStringLiteral("Orvane Concentration"), &Student::concentration,
                      &Student::setConcentration, textField(Student::staticType, "concentration")),
        text<Student>(QStringLiteral("Orvane Interests"), &Student::interestsRaw, &Student::setInterestsRaw,
                      textField(Student::staticType, "interestsRaw")),
        text<Student>(QStringLiteral("Orvane Capstone Title"), &Student::capstoneTitle,
                      &Student::setCapstoneTitle, textField(Student::staticType, "capstoneTitle")),
        text<Student>(QStringLiteral("Orvane Preceptor"), &Student::preceptor, &Student::setPreceptor,
                      textField(Student::staticType, "preceptor")),
        text<Student>(QStringLiteral("Orvane Timeline Review"), &Student::timelineReviewReason,
                      &Student::setTimelineReviewReason,
                      textField(Student::staticType, "timelineReviewReason")),
        date<Student>(QStringLiteral("Orvane Created"), "localCreated", &Student::localCreated,
                      &Student::setLocalCreated),
        date<Student>(QStringLiteral("Orvane Modified"), "localModified", &Student::localModified,
                      &Student::setLocalModified),
    };
}

// Code point order of one UTF-16 code unit: surrogates (U+D800–U+DFFF, the halves of code points
// above U+FFFF) sort after U+E000–U+FFFF.
inline uint scalarRank(char16_t unit)
{
    // Units below U+D800 keep their value, U+E000–U+FFFF map to 0xD800–0xF7FF, and surrogates map
    // to 0xF800–0xFFFF, so ranks stay distinct. For example, U+FF21 ranks 0xF721, while 0xD83D,
    // the high half of U+1F600, ranks 0xF83D, so the emoji sorts after it even though its raw unit
    // is smaller.
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

} // namespace

const QList<Column<Student>>& studentListColumns()
{
    // A function-local static, built on the first call (once, even across threads) and kept for
    // the program's life, so the pointers exportStudentsCSV takes into it stay valid.
    static const QList<Column<Student>> list = makeListColumns();
    return list;
}

const QList<Column<Student>>& studentLocalColumns()
{
    static const QList<Column<Student>> list = makeLocalColumns();
    return list;
}

int compareScalarValues(QStringView a, QStringView b)
{
    // Only the common length is walked and the first differing unit decides. Low surrogates keep
    // their order under scalarRank, so a difference in the second half of a pair still orders by
    // code point.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return scalarRank(x) < scalarRank(y) ? -1 : 1;
    }
    // A text that is a prefix of the other sorts first: "Lee" before "Leeds", and an empty name
    // before any other.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool studentExportOrder(const Student& a, const Student& b)
{
    // NFC makes "e" followed by U+0301 and the single "é" compare equal; here the names are
    // normalised on every call.
    const QString aLast = a.lastName().normalized(QString::NormalizationForm_C);
    const QString bLast = b.lastName().normalized(QString::NormalizationForm_C);
    if (const int c = compareScalarValues(aLast, bLast))
        return c < 0;
    // First names decide only when the last names are equal; when both are equal the result is
    // false either way, so the sort treats such students as equal.
    return compareScalarValues(a.firstName().normalized(QString::NormalizationForm_C),
                               b.firstName().normalized(QString::NormalizationForm_C)) < 0;
}

Result<CSV::Written, QString> exportStudentsCSV(const QList<Student*>& students, bool includeLocalColumns)
{
    // Pointers into the static lists, list columns first, so one loop writes either schema; the
    // header row follows the same order.
    QList<const Column<Student>*> columns;
    for (const Column<Student>& c : studentListColumns())
        columns.append(&c);
    if (includeLocalColumns) {
        for (const Column<Student>& c : studentLocalColumns())
            columns.append(&c);
    }

    QStringList headers{orvaneIDHeader};
    for (const Column<Student>* c : columns)
        headers.append(c->header);

    // The names are normalised once per student, not once per comparison.
    struct Keyed {
        QString last;
        QString first;
        const Student* student;
    };
    std::vector<Keyed> order;
    order.reserve(size_t(students.size()));
    for (const Student* s : students) {
        order.push_back({s->lastName().normalized(QString::NormalizationForm_C),
                         s->firstName().normalized(QString::NormalizationForm_C), s});
    }
    // The same rule as studentExportOrder, applied to the names normalised above.
    std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
        if (const int c = compareScalarValues(a.last, b.last))
            return c < 0;
        return compareScalarValues(a.first, b.first) < 0;
    });

    // The writer's size estimate grows with rows and columns: 100 students with all 31 columns
    // give 100 × (40 + 16 × 31) = 53,600.
    CSV::Writer writer(headers, qsizetype(order.size()) * (40 + 16 * columns.size()));
    for (const Keyed& k : order) {
        // Names the student by full name, quoted, in either failure message.
        const auto label = [&]() -> QString { return u"Student " + CSV::quoted(k.student->fullName()); };
        // Checked before any cell of the row is written; a failure returns at once, and the text
        // written so far is dropped with the writer.
        if (std::optional<QString> unreadable =
                unreadableFieldMessage(*k.student, orvaneIDHeader, columns, label))
            return fail(std::move(*unreadable));
        // The id cell comes first, under the "Orvane ID" header; the other cells then follow the
        // columns in header order.
        writer.cell(uuidText(k.student->id()));
        for (const Column<Student>* c : columns) {
            const QString cell = c->get(*k.student);
            // The check sees exactly the text the cell is about to get.
            if (std::optional<QString> refused = cellExportRefusal(*c, *k.student, cell, label))
                return fail(std::move(*refused));
            writer.cell(cell);
        }
        // The row is closed after its last cell, so each row has one cell per header.
        writer.endRow();
    }
    // The row and byte counts come from the writer, and the text is taken out of it last.
    CSV::Written out;
    out.dataRows = writer.dataRows();
    out.utf8Bytes = writer.utf8Bytes();
    out.text = writer.take();
    return out;
}
