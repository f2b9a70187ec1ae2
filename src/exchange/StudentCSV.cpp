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
    return {QStringLiteral("ID"), [](const Student& s) { return s.msItemID().value_or(QString()); },
            [](QStringView cell, const RecordResolver&) {
                return CSV::textLengthCheck(cell, textLimit(Student::staticType, "msItemID"));
            },
            [](Student& s, QStringView cell, const RecordResolver&) {
                s.setMsItemID(cell.isEmpty() ? std::nullopt : std::optional<QString>(cell.toString()));
            },
            textLimit(Student::staticType, "msItemID")};
}

QList<Column<Student>> makeListColumns()
{
    using namespace columns;
    return {
        microsoftItemIDColumn(),
        text<Student>(QStringLiteral("HVID"), &Student::title, &Student::setTitle,
                      textLimit(Student::staticType, "title")),
        text<Student>(QStringLiteral("First Name"), &Student::firstName, &Student::setFirstName,
                      textLimit(Student::staticType, "firstName")),
        text<Student>(QStringLiteral("Last Name"), &Student::lastName, &Student::setLastName,
                      textLimit(Student::staticType, "lastName")),
        text<Student>(QStringLiteral("HV Email Address"), &Student::hvEmailAddress,
                      &Student::setHvEmailAddress, textLimit(Student::staticType, "hvEmailAddress")),
        text<Student>(QStringLiteral("Start Term"), &Student::startTerm, &Student::setStartTerm,
                      textLimit(Student::staticType, "startTerm")),
        optionalDate<Student>(QStringLiteral("Expected Graduation Date"), &Student::expectedGraduationDate,
                              &Student::setExpectedGraduationDate),
        optionalDecimal<Student>(QStringLiteral("Total Credits Earned"), &Student::totalCreditsEarned,
                                 &Student::setTotalCreditsEarned),
        text<Student>(QStringLiteral("Location"), &Student::location, &Student::setLocation,
                      textLimit(Student::staticType, "location")),
        optionalDecimal<Student>(QStringLiteral("GPA"), &Student::gpa, &Student::setGpa),
        text<Student>(QStringLiteral("Student Status"), &Student::studentStatus, &Student::setStudentStatus,
                      textLimit(Student::staticType, "studentStatus")),
        optionalDate<Student>(QStringLiteral("Graduation Date"), &Student::graduationDate,
                              &Student::setGraduationDate),
        text<Student>(QStringLiteral("Reason for Withdrawl"), &Student::reasonForWithdrawal,
                      &Student::setReasonForWithdrawal,
                      textLimit(Student::staticType, "reasonForWithdrawal")),
        text<Student>(QStringLiteral("Courses Taken"), &Student::coursesTaken, &Student::setCoursesTaken,
                      textLimit(Student::staticType, "coursesTaken")),
        text<Student>(QStringLiteral("Display Name"), &Student::displayName, &Student::setDisplayName,
                      textLimit(Student::staticType, "displayName")),
        text<Student>(QStringLiteral("First Semester"), &Student::firstSemester, &Student::setFirstSemester,
                      textLimit(Student::staticType, "firstSemester")),
        text<Student>(QStringLiteral("Preferred Name"), &Student::preferredName, &Student::setPreferredName,
                      textLimit(Student::staticType, "preferredName")),
        optionalYesNo<Student>(QStringLiteral("Co-op Interested"), &Student::coopInterested,
                               &Student::setCoopInterested),
        text<Student>(QStringLiteral("Support Requested"), &Student::supportRequested,
                      &Student::setSupportRequested, textLimit(Student::staticType, "supportRequested")),
        optionalDate<Student>(QStringLiteral("Modified"), &Student::msModified, &Student::setMsModified),
        optionalDate<Student>(QStringLiteral("Created"), &Student::msCreated, &Student::setMsCreated),
        text<Student>(QStringLiteral("Created By"), &Student::msCreatedBy, &Student::setMsCreatedBy,
                      textLimit(Student::staticType, "msCreatedBy")),
        text<Student>(QStringLiteral("Modified By"), &Student::msModifiedBy, &Student::setMsModifiedBy,
                      textLimit(Student::staticType, "msModifiedBy")),
    };
}

QList<Column<Student>> makeLocalColumns()
{
    using namespace columns;
    return {
        text<Student>(QStringLiteral("Orvane Catalog Year"), &Student::catalogYear, &Student::setCatalogYear,
                      textLimit(Student::staticType, "catalogYear")),
        text<Student>(QStringLiteral("Orvane Concentration"), &Student::concentration,
                      &Student::setConcentration, textLimit(Student::staticType, "concentration")),
        text<Student>(QStringLiteral("Orvane Interests"), &Student::interestsRaw, &Student::setInterestsRaw,
                      textLimit(Student::staticType, "interestsRaw")),
        text<Student>(QStringLiteral("Orvane Capstone Title"), &Student::capstoneTitle,
                      &Student::setCapstoneTitle, textLimit(Student::staticType, "capstoneTitle")),
        text<Student>(QStringLiteral("Orvane Preceptor"), &Student::preceptor, &Student::setPreceptor,
                      textLimit(Student::staticType, "preceptor")),
        text<Student>(QStringLiteral("Orvane Timeline Review"), &Student::timelineReviewReason,
                      &Student::setTimelineReviewReason,
                      textLimit(Student::staticType, "timelineReviewReason")),
        date<Student>(QStringLiteral("Orvane Created"), &Student::localCreated, &Student::setLocalCreated),
        date<Student>(QStringLiteral("Orvane Modified"), &Student::localModified, &Student::setLocalModified),
    };
}

// Code point order of one UTF-16 code unit: surrogates (U+D800–U+DFFF, the halves of code points
// above U+FFFF) sort after U+E000–U+FFFF.
inline uint scalarRank(char16_t unit)
{
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

} // namespace

const QList<Column<Student>>& studentListColumns()
{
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
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return scalarRank(x) < scalarRank(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool studentExportOrder(const Student& a, const Student& b)
{
    const QString aLast = a.lastName().normalized(QString::NormalizationForm_C);
    const QString bLast = b.lastName().normalized(QString::NormalizationForm_C);
    if (const int c = compareScalarValues(aLast, bLast))
        return c < 0;
    return compareScalarValues(a.firstName().normalized(QString::NormalizationForm_C),
                               b.firstName().normalized(QString::NormalizationForm_C)) < 0;
}

Result<CSV::Written, QString> exportStudentsCSV(const QList<Student*>& students, bool includeLocalColumns)
{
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
    std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
        if (const int c = compareScalarValues(a.last, b.last))
            return c < 0;
        return compareScalarValues(a.first, b.first) < 0;
    });

    CSV::Writer writer(headers, qsizetype(order.size()) * (40 + 16 * columns.size()));
    for (const Keyed& k : order) {
        writer.cell(uuidText(k.student->id()));
        for (const Column<Student>* c : columns) {
            const QString cell = c->get(*k.student);
            if (c->maxLength > 0 && cell.size() > c->maxLength)
                return fail(overLongExportMessage(u"Student " + CSV::quoted(k.student->fullName()), c->header,
                                                  c->maxLength));
            writer.cell(cell);
        }
        writer.endRow();
    }
    CSV::Written out;
    out.dataRows = writer.dataRows();
    out.utf8Bytes = writer.utf8Bytes();
    out.text = writer.take();
    return out;
}
