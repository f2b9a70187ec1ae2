#include "exchange/StudentImport.h"

#include "exchange/StudentCSV.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include <QHash>
#include <QSet>

namespace {

using Action = StudentImportRow::Action;

const QString idHeader = QStringLiteral("ID");
const QString firstNameHeader = QStringLiteral("First Name");
const QString lastNameHeader = QStringLiteral("Last Name");
const QString displayNameHeader = QStringLiteral("Display Name");
const QString emailHeader = QStringLiteral("HV Email Address");

// The one record into which the preview writes cells to learn how a column would store them.
// Never inserted, never saved; keeps whatever was written last.
Student& scratchStudent()
{
    static Student scratch;
    return scratch;
}

// The row's label: first and last name, else "Display Name" (when the file has that column, even
// when the cell is empty), else the e-mail (likewise), else "Row " and the number.
QString rowText(const CSV::Table& table, const CSV::Row& row, int rowNumber)
{
    QStringList parts;
    for (const QString& header : {firstNameHeader, lastNameHeader}) {
        const QStringView cell = row.view(header);
        if (!cell.isEmpty())
            parts.append(cell.toString());
    }
    if (!parts.isEmpty())
        return parts.join(u' ');
    if (table.hasHeader(displayNameHeader))
        return row.value(displayNameHeader);
    if (table.hasHeader(emailHeader))
        return row.value(emailHeader);
    return QStringLiteral("Row %1").arg(rowNumber);
}

// The label as a message shows a cell (CSV::shownCell), so an endless name is cut short.
QString rowLabel(const CSV::Table& table, const CSV::Row& row, int rowNumber)
{
    return CSV::shownCell(rowText(table, row, rowNumber));
}

// Compares every column of columns between a stored student and what the row's cell would make of
// it, handing each differing one to onChange(column, old, new).
template<typename OnChange>
void compareFields(const Student& stored, const CSV::Row& row, const QList<const Column<Student>*>& columns,
                   OnChange&& onChange)
{
    Student& scratch = scratchStudent();
    // A stored value the load could not read is a change whatever the cell holds: the value shown
    // in its place is not what the store holds.
    const ModelContext* context = stored.context();
    const QList<QByteArray> unreadable =
        context && context->hasUnreadableFields() ? context->unreadableFields(&stored) : QList<QByteArray>();
    for (const Column<Student>* c : columns) {
        QString old = c->get(stored);
        c->set(scratch, row.view(c->header), RecordResolver::empty());
        QString now = c->get(scratch);
        if (old != now || (!unreadable.isEmpty() && unreadable.contains(c->field)))
            onChange(c, std::move(old), std::move(now));
    }
}

// Decides every row of a table against the students of context (the preview's steps 3 to 8).
struct Decider {
    const CSV::Table& table;
    ModelContext* context;
    bool includeLocalColumns;

    // The preview of the table, its rows included.
    StudentImportPreview run(ProgressMeter* meter) const
    {
        StudentImportPreview preview;
        preview.rows.reserve(table.rows.size());
        decideRows(preview, meter, [&preview](StudentImportRow&& row) {
            preview.rows.append(std::move(row));
            return true;
        });
        return preview;
    }

    // Fills everything of preview but its rows, then decides the rows in file order and hands
    // each to onRow, which returns false to stop.
    template<typename OnRow>
    void decideRows(StudentImportPreview& preview, ProgressMeter* meter, OnRow&& onRow) const
    {
        preview.includeLocalColumns = includeLocalColumns;

        QList<const Column<Student>*> known;
        for (const Column<Student>& c : studentListColumns())
            known.append(&c);
        if (includeLocalColumns) {
            for (const Column<Student>& c : studentLocalColumns())
                known.append(&c);
        }
        QSet<QString> knownHeaders{orvaneIDHeader};
        for (const Column<Student>* c : known) {
            knownHeaders.insert(c->header);
            if (table.hasHeader(c->header))
                preview.columnsPresent.append(c);
        }
        for (const QString& header : table.headers) {
            if (!header.isEmpty() && !knownHeaders.contains(header))
                preview.unrecognizedHeaders.append(header);
        }

        // Lookups over the stored students, in the context's order; the first student met keeps a
        // key that several share.
        QHash<QString, Student*> byMicrosoftID;
        QHash<QString, Student*> byEmail;
        if (context) {
            for (Student* s : context->fetchOrEmpty<Student>()) {
                if (s->msItemID() && !byMicrosoftID.contains(*s->msItemID()))
                    byMicrosoftID.insert(*s->msItemID(), s);
                if (!s->hvEmailAddress().isEmpty()) {
                    const QString key = s->hvEmailAddress().toLower();
                    if (!byEmail.contains(key))
                        byEmail.insert(key, s);
                }
            }
        }

        // Identifier counts over all rows, before any row is decided; cells compared exactly.
        QHash<QStringView, int> localIDCounts;
        QHash<QStringView, int> microsoftIDCounts;
        for (const CSV::Row& row : table.rows) {
            if (const QStringView cell = row.view(orvaneIDHeader); !cell.isEmpty())
                ++localIDCounts[cell];
            if (const QStringView cell = row.view(idHeader); !cell.isEmpty())
                ++microsoftIDCounts[cell];
        }

        if (meter && meter->total() == 0)
            meter->setTotal(table.rows.size());

        QHash<QUuid, int> matchedRows; // stored student → the row that matched it first
        QHash<QUuid, int> addedIDs;    // id of a student an earlier row adds → that row
        RowErrorListing listing;
        int rowNumber = 1;
        for (const CSV::Row& row : table.rows) {
            ++rowNumber;
            StudentImportRow decided = decide(row, rowNumber, preview.columnsPresent, byMicrosoftID, byEmail,
                                              localIDCounts, microsoftIDCounts, matchedRows, addedIDs);
            // Rows with errors past the listed ones keep only their outcome: their messages and
            // labels would cost more than the row itself and are never shown.
            if (decided.hasErrors() && !listing.listsNext()) {
                decided.messages = QStringList();
                decided.displayName = QString();
                preview.unlistedErrorRows = listing.unlisted();
            }
            const bool more = onRow(std::move(decided));
            advance(meter);
            if (!more)
                return;
        }
    }

    StudentImportRow decide(const CSV::Row& row, int rowNumber, const QList<const Column<Student>*>& columns,
                            const QHash<QString, Student*>& byMicrosoftID,
                            const QHash<QString, Student*>& byEmail,
                            const QHash<QStringView, int>& localIDCounts,
                            const QHash<QStringView, int>& microsoftIDCounts, QHash<QUuid, int>& matchedRows,
                            QHash<QUuid, int>& addedIDs) const
    {
        const QStringView localCell = row.view(orvaneIDHeader);
        const QStringView microsoftCell = row.view(idHeader);

        StudentImportRow out;
        out.id = QUuid::createUuid();
        out.rowNumber = rowNumber;
        out.values = row;
        out.displayName = rowLabel(table, row, rowNumber);

        const auto conflict = [&out](QString message) {
            out.action = Action::conflict;
            out.messages = {std::move(message)};
            return out;
        };

        QStringList errors;
        for (const Column<Student>* c : columns) {
            if (const CSV::CheckMessage message = c->validate(row.view(c->header), RecordResolver::empty()))
                errors.append(c->header + u": " + *message);
        }
        std::optional<QUuid> localID;
        if (!localCell.isEmpty()) {
            localID = CSV::parseID(localCell);
            if (!localID)
                errors.append(orvaneIDHeader + u' ' + CSV::quoted(localCell) + u" is not a valid ID.");
        }
        if (!errors.isEmpty()) {
            out.action = Action::invalid;
            out.messages = errors;
            return out;
        }
        out.localID = localID;

        if ((!localCell.isEmpty() && localIDCounts.value(localCell) >= 2) ||
            (!microsoftCell.isEmpty() && microsoftIDCounts.value(microsoftCell) >= 2))
            return conflict(QStringLiteral("The same ID appears on more than one row in this file."));

        Student* byLocal = localID && context ? context->find<Student>(*localID) : nullptr;
        Student* matched = nullptr;
        if (microsoftCell.isEmpty()) {
            matched = byLocal;
        } else {
            Student* byMicrosoft = byMicrosoftID.value(microsoftCell.toString());
            if (byLocal && byMicrosoft && byMicrosoft != byLocal)
                return conflict(QStringLiteral("Orvane ID and Microsoft ID match different students."));
            matched = byLocal ? byLocal : byMicrosoft;
        }

        if (!matched) {
            const QString email = row.view(emailHeader).toString().toLower();
            if (!email.isEmpty()) {
                if (const Student* owner = byEmail.value(email)) {
                    return conflict(u"No ID match, but the email matches " + owner->fullName() +
                                    u". Add the ID to update that record.");
                }
            }
            // Two rows whose Orvane IDs differ only in letter case name one new student: the later
            // row would make a second record with the same id.
            if (localID) {
                if (addedIDs.contains(*localID))
                    return conflict(QStringLiteral("The same ID appears on more than one row in this file."));
                addedIDs.insert(*localID, rowNumber);
            }
            out.action = Action::add;
            if (localCell.isEmpty() && microsoftCell.isEmpty())
                out.warnings = {
                    QStringLiteral("No stable ID; future imports of this row cannot be matched.")};
            return out;
        }

        if (matched == byLocal && matched->msItemID() && !microsoftCell.isEmpty() &&
            *matched->msItemID() != microsoftCell) {
            return conflict(u"Microsoft ID " + CSV::shownCell(microsoftCell) +
                            u" differs from the stored ID " + *matched->msItemID() + u'.');
        }

        if (const auto earlier = matchedRows.constFind(matched->id()); earlier != matchedRows.cend())
            return conflict(QStringLiteral("Matches the same student as row %1.").arg(*earlier));
        matchedRows.insert(matched->id(), rowNumber);

        out.studentID = matched->id();
        // The changes themselves are not kept (studentFieldChanges gives them): their number,
        // and a digest by which the apply knows the same changes again.
        compareFields(*matched, row, columns,
                      [&out](const Column<Student>* c, const QString& old, const QString& now) {
                          ++out.changeCount;
                          out.changeDigest = qHashMulti(out.changeDigest, c->header, old, now);
                      });
        out.action = out.changeCount == 0 ? Action::unchanged : Action::update;
        return out;
    }
};

// Whether two decisions of one row agree on everything the apply and the sheet rely on.
bool sameOutcome(const StudentImportRow& a, const StudentImportRow& b)
{
    return a.action == b.action && a.localID == b.localID && a.studentID == b.studentID &&
           a.changeCount == b.changeCount && a.changeDigest == b.changeDigest && a.messages == b.messages;
}

} // namespace

const QList<StudentHeaderAlias>& studentHeaderAliases()
{
    static const QList<StudentHeaderAlias> aliases{
        {QStringLiteral("Title"), QStringLiteral("HVID")},
        {QStringLiteral("Reason for Withdrawal"), QStringLiteral("Reason for Withdrawl")},
    };
    return aliases;
}

QList<const StudentImportRow*> StudentImportPreview::rowsWith(Action action) const
{
    QList<const StudentImportRow*> out;
    for (const StudentImportRow& row : rows) {
        if (row.action == action)
            out.append(&row);
    }
    return out;
}

qsizetype StudentImportPreview::count(Action action) const
{
    return std::count_if(rows.begin(), rows.end(),
                         [action](const StudentImportRow& r) { return r.action == action; });
}

bool StudentImportPreview::hasApplicableRows() const
{
    return std::any_of(rows.begin(), rows.end(), [](const StudentImportRow& r) {
        return r.action == Action::add || r.action == Action::update;
    });
}

QString StudentImportPreview::unlistedErrorsLine() const
{
    return unlistedErrorRows > 0 ? unlistedRowErrorsMessage(unlistedErrorRows) : QString();
}

QList<StudentFieldChange> studentFieldChanges(const StudentImportPreview& preview,
                                              const StudentImportRow& row, ModelContext& context)
{
    QList<StudentFieldChange> changes;
    if (row.studentID.isNull())
        return changes;
    if (const Student* stored = context.find<Student>(row.studentID)) {
        compareFields(*stored, row.values, preview.columnsPresent,
                      [&changes](const Column<Student>* c, QString old, QString now) {
                          changes.append({c->header, std::move(old), std::move(now)});
                      });
    }
    return changes;
}

Result<StudentImportPreview, CSV::ParseError> previewStudentImport(const QString& csvText,
                                                                   ModelContext* context,
                                                                   bool includeLocalColumns,
                                                                   ProgressMeter* meter, qsizetype maxRows)
{
    // Only the cells of the columns a row is judged by are kept: "Orvane ID", the known columns
    // and the headers read in their place. The others are listed as unrecognized and cost nothing.
    CSV::Reading reading;
    reading.maxRows = maxRows;
    reading.maxColumns = maxCSVColumns;
    reading.keptHeaders = QStringList{orvaneIDHeader};
    for (const Column<Student>& c : studentListColumns())
        reading.keptHeaders->append(c.header);
    if (includeLocalColumns) {
        for (const Column<Student>& c : studentLocalColumns())
            reading.keptHeaders->append(c.header);
    }
    for (const StudentHeaderAlias& alias : studentHeaderAliases())
        reading.keptHeaders->append(alias.found);
    auto parsed = CSV::parse(csvText, reading);
    if (!parsed)
        return fail(parsed.error());
    CSV::Table table = std::move(*parsed);
    for (const StudentHeaderAlias& alias : studentHeaderAliases()) {
        if (!table.hasHeader(alias.found))
            continue;
        if (table.hasHeader(alias.readAs))
            return fail(CSV::ParseError{CSV::ParseError::Kind::duplicateHeader, alias.readAs});
        table.renameHeader(alias.found, alias.readAs);
    }
    StudentImportPreview preview = Decider{table, context, includeLocalColumns}.run(meter);
    preview.table = std::move(table);
    return preview;
}

Result<StudentImportCounts, QString> applyStudentImport(const StudentImportPreview& preview,
                                                        ModelContext& context, const QDateTime& now,
                                                        ProgressMeter* meter)
{
    if (meter && meter->total() == 0)
        meter->setTotal(2 * preview.rows.size());
    // Every row decided again and compared with the preview's decision as it comes, so that no
    // second set of rows is held beside the preview's.
    StudentImportPreview fresh;
    qsizetype decided = 0;
    bool same = true;
    Decider{preview.table, &context, preview.includeLocalColumns}.decideRows(
        fresh, meter, [&](StudentImportRow&& row) {
            same = decided < preview.rows.size() && sameOutcome(row, preview.rows.at(decided));
            ++decided;
            return same;
        });
    if (!same || decided != preview.rows.size() || fresh.columnsPresent != preview.columnsPresent)
        return fail(stalePreviewMessage);

    // Student columns never look at the resolver.
    const RecordResolver& resolver = RecordResolver::empty();
    StudentImportCounts counts;
    for (const StudentImportRow& row : preview.rows) {
        Student* student = nullptr;
        if (row.action == Action::add) {
            auto made = std::make_unique<Student>();
            if (row.localID)
                made->setId(*row.localID);
            student = context.insert(std::move(made));
            ++counts.added;
        } else if (row.action == Action::update) {
            student = context.find<Student>(row.studentID);
            ++counts.updated;
        }
        if (student) {
            for (const Column<Student>* c : preview.columnsPresent) {
                c->set(*student, row.values.view(c->header), resolver);
                context.writeAtNextSave(student, c->field);
            }
            student->setLocalModified(now);
        }
        advance(meter);
    }
    return counts;
}
