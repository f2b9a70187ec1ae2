#include "students/StudyPlanEditing.h"
#include "model/TextRules.h"

#include "model/AcademicTerm.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "model/TimelineReview.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

const QCollator& standardCollator()
{
    return localizedStandardCollator();
}

// Two optional dates differ when exactly one is set or both are set and unequal.
bool differ(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a && *a != *b;
}

struct StudentNote {
    QString reason;
    QDateTime modified;

    static StudentNote of(const Student& s) { return {s.timelineReviewReason(), s.localModified()}; }
    void restore(Student& s) const
    {
        s.setTimelineReviewReason(reason);
        s.setLocalModified(modified);
    }
};

// Saves the context. On failure undoes only this save's own changes, so other pending changes
// survive: an added record is unlinked and deleted, an edited one gets its previous values back
// (restoreEdited), and the student's note and stamp are put back.
template<typename R, typename RestoreEdited>
Result<R*, QString> saveOrUndo(ModelContext& context, Student& student, R* record, bool adding,
                               const StudentNote& note, RestoreEdited restoreEdited)
{
    auto saved = context.save();
    if (saved)
        return record;
    if (adding) {
        record->setStudent(nullptr);
        context.remove(record);
    } else {
        restoreEdited();
    }
    note.restore(student);
    return fail(saved.error().text());
}
} // namespace

namespace StudyPlan {

bool plannedTermLess(const PlannedTerm* a, const PlannedTerm* b)
{
    const QDateTime far = LeavePeriod::distantFuture();
    const QDateTime da = a->startDate().value_or(far);
    const QDateTime db = b->startDate().value_or(far);
    if (da != db)
        return da < db;
    const int byTerm = standardCollator().compare(a->term(), b->term());
    if (byTerm != 0)
        return byTerm < 0;
    return uuidText(a->id()) < uuidText(b->id());
}

QList<PlannedTerm*> sortedPlannedTerms(const Student& student)
{
    QList<PlannedTerm*> terms = student.plannedTerms();
    std::sort(terms.begin(), terms.end(), plannedTermLess);
    return terms;
}

bool leavePeriodLess(const LeavePeriod* a, const LeavePeriod* b)
{
    if (a->requestedDate() != b->requestedDate())
        return a->requestedDate() > b->requestedDate();
    return uuidText(a->id()) < uuidText(b->id());
}

QList<LeavePeriod*> sortedLeavePeriods(const Student& student)
{
    QList<LeavePeriod*> leaves = student.leavePeriods();
    std::sort(leaves.begin(), leaves.end(), leavePeriodLess);
    return leaves;
}

QString dateText(const std::optional<QDateTime>& date)
{
    return abbreviatedDateText(date);
}

QString dateRangeText(const std::optional<QDateTime>& first, const std::optional<QDateTime>& second)
{
    return dateText(first) + QStringLiteral(" – ") + dateText(second);
}

Result<void, StoreError> markReviewed(ModelContext& context, Student& student, const QDateTime& now)
{
    return markTimelineReviewed(student, context, now);
}

} // namespace StudyPlan

// ---- Planned terms --------------------------------------------------------------------------

PlannedTermDraft PlannedTermDraft::forNewTerm(const QDateTime& now, const QTimeZone& zone)
{
    PlannedTermDraft draft;
    draft.term = AcademicTerm::containing(now, zone).title();
    return draft;
}

PlannedTermDraft PlannedTermDraft::from(const PlannedTerm& term)
{
    return {term.term(), term.startDate(), term.pace(), term.notes()};
}

bool PlannedTermDraft::canSave() const
{
    return !term.trimmed().isEmpty();
}

namespace PlannedTermEditing {

QString savedReason(const QString& trimmedTerm, bool added)
{
    return QStringLiteral("Planned term %1 %2; review graduation and placement timing.")
        .arg(trimmedTerm, added ? QStringLiteral("added") : QStringLiteral("updated"));
}

QString removedReason(const QString& storedTerm)
{
    const QString label = storedTerm.isEmpty() ? QStringLiteral("planned term") : storedTerm;
    return QStringLiteral("Removed %1 from study plan; review graduation and placement timing.").arg(label);
}

Result<PlannedTerm*, QString> save(ModelContext& context, Student& student, PlannedTerm* existing,
                                   const PlannedTermDraft& draft)
{
    if (!draft.canSave())
        return fail(QString());
    const bool adding = existing == nullptr;
    PlannedTerm* record = existing;
    if (adding) {
        record = context.insert(std::make_unique<PlannedTerm>(QString(), std::nullopt, StudyPace::fullTime));
        record->setStudent(&student);
    }
    const PlannedTermDraft before = PlannedTermDraft::from(*record);
    const StudentNote note = StudentNote::of(student);

    const QString trimmed = draft.term.trimmed();
    record->setTerm(trimmed);
    record->setStartDate(draft.startDate);
    record->setPace(draft.pace);
    record->setNotes(draft.notes);
    student.flagTimelineReview(savedReason(trimmed, adding));

    return saveOrUndo(context, student, record, adding, note, [&] {
        record->setTerm(before.term);
        record->setStartDate(before.startDate);
        record->setPace(before.pace);
        record->setNotes(before.notes);
    });
}

Result<void, QString> remove(ModelContext& context, Student& student, PlannedTerm& term)
{
    const StudentNote note = StudentNote::of(student);
    const QString label = term.term();
    context.remove(&term);
    student.flagTimelineReview(removedReason(label));
    auto saved = context.save();
    if (saved)
        return {};
    context.rollback();
    note.restore(student);
    return fail(saved.error().text());
}

} // namespace PlannedTermEditing

// ---- Leave periods --------------------------------------------------------------------------

LeaveDraft LeaveDraft::forNewLeave(const QDateTime& now)
{
    LeaveDraft draft;
    draft.requestedDate = now;
    return draft;
}

LeaveDraft LeaveDraft::from(const LeavePeriod& leave)
{
    return {leave.requestedDate(), leave.requestedStart(), leave.requestedEnd(), leave.status(),
            leave.decisionDate(),  leave.approvedStart(),  leave.approvedEnd(),  leave.expectedReturn(),
            leave.reason(),        leave.notes()};
}

std::optional<QString> LeaveDraft::validationMessage() const
{
    if (requestedStart && requestedEnd && *requestedEnd < *requestedStart)
        return QStringLiteral("Requested end date cannot be earlier than requested start date.");
    if (approvedStart && approvedEnd && *approvedEnd < *approvedStart)
        return QStringLiteral("Approved end date cannot be earlier than approved start date.");
    if (approvedStart && !approvedEnd && expectedReturn && *expectedReturn < *approvedStart)
        return QStringLiteral("Expected return date cannot be earlier than approved start date.");
    return std::nullopt;
}

bool LeaveDraft::pausesMonitoring() const
{
    if (status != LeaveStatus::approved || !approvedStart)
        return false;
    if (approvedEnd)
        return !(*approvedEnd < *approvedStart);
    if (expectedReturn)
        return !(*expectedReturn < *approvedStart);
    return true;
}

namespace LeaveEditing {

QString savedReason(LeaveStatus status)
{
    return QStringLiteral("Leave period (%1) updated; review graduation and placement timing.")
        .arg(title(status).toLower());
}

namespace {
void write(LeavePeriod& leave, const LeaveDraft& draft)
{
    leave.setRequestedDate(draft.requestedDate);
    leave.setRequestedStart(draft.requestedStart);
    leave.setRequestedEnd(draft.requestedEnd);
    leave.setStatus(draft.status);
    leave.setDecisionDate(draft.decisionDate);
    leave.setApprovedStart(draft.approvedStart);
    leave.setApprovedEnd(draft.approvedEnd);
    leave.setExpectedReturn(draft.expectedReturn);
    leave.setReason(draft.reason);
    leave.setNotes(draft.notes);
}
} // namespace

Result<LeavePeriod*, QString> save(ModelContext& context, Student& student, LeavePeriod* existing,
                                   const LeaveDraft& draft, const QDateTime& now)
{
    if (auto message = draft.validationMessage())
        return fail(*message);
    const bool adding = existing == nullptr;
    LeavePeriod* record = existing;
    if (adding) {
        record = context.insert(std::make_unique<LeavePeriod>());
        record->setStudent(&student);
    }
    const LeaveDraft before = LeaveDraft::from(*record);
    const StudentNote note = StudentNote::of(student);

    write(*record, draft);
    const bool flag = draft.status == LeaveStatus::approved || draft.status != before.status ||
                      differ(draft.approvedStart, before.approvedStart) ||
                      differ(draft.approvedEnd, before.approvedEnd) ||
                      differ(draft.expectedReturn, before.expectedReturn);
    if (flag)
        student.flagTimelineReview(savedReason(draft.status));
    else
        student.setLocalModified(now);

    return saveOrUndo(context, student, record, adding, note, [&] { write(*record, before); });
}

Result<void, QString> remove(ModelContext& context, Student& student, LeavePeriod& leave,
                             const QDateTime& now)
{
    context.remove(&leave);
    student.setLocalModified(now);
    auto saved = context.save();
    if (saved)
        return {};
    context.rollback();
    return fail(saved.error().text());
}

} // namespace LeaveEditing
