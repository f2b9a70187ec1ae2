/*
 * Provides the display orders, date texts and save and delete transactions for a student's planned
 * terms and leave periods. Each save refuses an invalid draft first. It then takes a context
 * snapshot and writes the draft into the existing record, or into a newly inserted one linked to
 * the student. Next it appends a timeline-review note or stamps localModified, and calls
 * saveOrRestore with that snapshot. Deletes run their changes inside writeAndSave instead.
 * LeaveDraft's checks name dates by member pointer, so an editor can pass the dates it cannot tell
 * and have the rules that read them skipped.
 */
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
    // When both are unset, `a` is false, so the result is false without dereferencing. `*a` and
    // `*b` are only compared once both are known to be set.
    if (a.has_value() != b.has_value())
        return true;
    return a && *a != *b;
}

} // namespace

namespace StudyPlan {

bool plannedTermLess(const PlannedTerm* a, const PlannedTerm* b)
{
    // Undated terms take the distant future, so they sort after every dated term. Two undated
    // terms compare equal here and fall through to the term text.
    const QDateTime far = LeavePeriod::distantFuture();
    const QDateTime da = a->startDate().value_or(far);
    const QDateTime db = b->startDate().value_or(far);
    if (da != db)
        return da < db;
    const int byTerm = standardCollator().compare(a->term(), b->term());
    if (byTerm != 0)
        return byTerm < 0;
    // The id text is the last tie-break, so two terms with the same date and title still have a
    // strict, repeatable order.
    return uuidText(a->id()) < uuidText(b->id());
}

QList<PlannedTerm*> sortedPlannedTerms(const Student& student)
{
    QList<PlannedTerm*> terms = student.plannedTerms();
    // std::sort is not stable, so the order of equal entries is fixed only by the comparator's id
    // tie-break.
    std::sort(terms.begin(), terms.end(), plannedTermLess);
    return terms;
}

bool leavePeriodLess(const LeavePeriod* a, const LeavePeriod* b)
{
    // The greater-than comparison puts the newest requested date first.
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
    // Each side goes through dateText. For example, no start and an end of Dec 15, 2026 gives "— –
    // Dec 15, 2026".
    return dateText(first) + QStringLiteral(" – ") + dateText(second);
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
    // A term of only spaces or newlines cannot be saved.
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

Result<PlannedTerm*, SaveError> save(ModelContext& context, Student& student, PlannedTerm* existing,
                                     const PlannedTermDraft& draft, const QDateTime& now)
{
    // The check runs before the snapshot and the insert, so a refused draft leaves the context
    // untouched.
    if (!draft.canSave())
        return fail(SaveError(QString()));
    // The snapshot is taken before the insert, so a refused save also takes a newly inserted term
    // back out.
    const ContextSnapshot before = context.snapshot();
    PlannedTerm* record = existing;
    if (!record) {
        // The new term starts with an empty term text and no date. Every field is then overwritten
        // from the draft below, except a term text the context keeps as unreadable.
        record = context.insert(std::make_unique<PlannedTerm>(QString(), std::nullopt, StudyPace::fullTime));
        record->setStudent(&student);
    }
    const QString trimmed = draft.term.trimmed();
    // A term whose stored text could not be read stays as stored unless the advisor set it:
    // trimmed, the text shown in its place would be written as another.
    if (!context.keepsUnreadable(record, "term"))
        record->setTerm(trimmed);
    record->setStartDate(draft.startDate);
    record->setPace(draft.pace);
    record->setNotes(draft.notes);
    // The note says "added" only when no existing term was passed in.
    student.flagTimelineReview(savedReason(trimmed, existing == nullptr), now);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return record;
}

Result<void, SaveError> remove(ModelContext& context, Student& student, PlannedTerm& term,
                               const QDateTime& now)
{
    return writeAndSave(context, [&] {
        // The label is read before context.remove, so the note is built from the term's stored
        // text while the record is still in the context.
        const QString label = term.term();
        context.remove(&term);
        student.flagTimelineReview(removedReason(label), now);
    });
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

std::optional<QString> LeaveDraft::validationMessage(const QList<Date>& unknown) const
{
    // A rule is judged only when none of the dates it reads is in unknown. For example, with
    // approvedEnd unknown, both approved rules are skipped, but the requested pair is still
    // checked.
    const auto judged = [&unknown](std::initializer_list<Date> read) {
        return std::none_of(read.begin(), read.end(),
                            [&unknown](Date date) { return unknown.contains(date); });
    };
    if (judged({&LeaveDraft::requestedStart, &LeaveDraft::requestedEnd}) && requestedStart && requestedEnd &&
        *requestedEnd < *requestedStart)
        return QStringLiteral("Requested end date cannot be earlier than requested start date.");
    if (judged({&LeaveDraft::approvedStart, &LeaveDraft::approvedEnd}) && approvedStart && approvedEnd &&
        *approvedEnd < *approvedStart)
        return QStringLiteral("Approved end date cannot be earlier than approved start date.");
    // The expected return is checked against the approved start only when there is no approved
    // end.
    if (judged({&LeaveDraft::approvedStart, &LeaveDraft::approvedEnd, &LeaveDraft::expectedReturn}) &&
        approvedStart && !approvedEnd && expectedReturn && *expectedReturn < *approvedStart)
        return QStringLiteral("Expected return date cannot be earlier than approved start date.");
    return std::nullopt;
}

bool LeaveDraft::pausesMonitoring() const
{
    // With nothing unknown, the overload never reaches a nullopt return, so the dereference holds.
    return *pausesMonitoring({});
}

std::optional<bool> LeaveDraft::pausesMonitoring(const QList<Date>& unknown) const
{
    // Any status other than approved gives false, even when dates are unknown.
    if (status != LeaveStatus::approved)
        return false;
    if (unknown.contains(&LeaveDraft::approvedStart))
        return std::nullopt;
    if (!approvedStart)
        return false;
    // The end is the approved end, else the expected return, else none: each date read on the way
    // has to be known.
    for (const Date end : {&LeaveDraft::approvedEnd, &LeaveDraft::expectedReturn}) {
        if (unknown.contains(end))
            return std::nullopt;
        if (this->*end)
            return !(*(this->*end) < *approvedStart);
    }
    // With neither end set, the leave is open-ended and pauses monitoring.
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

Result<LeavePeriod*, SaveError> save(ModelContext& context, Student& student, LeavePeriod* existing,
                                     const LeaveDraft& draft, const QDateTime& now)
{
    // Validation runs with no unknown dates, before the snapshot, so a refused draft changes
    // nothing.
    if (auto message = draft.validationMessage())
        return fail(SaveError(*message));
    const ContextSnapshot before = context.snapshot();
    LeavePeriod* record = existing;
    if (!record) {
        record = context.insert(std::make_unique<LeavePeriod>());
        record->setStudent(&student);
    }
    // The old values are read before the write. A new leave is compared against a freshly
    // constructed one.
    const LeaveDraft previous = LeaveDraft::from(*record);

    write(*record, draft);
    // Approved always flags: saving an approved leave with only its notes edited still appends a
    // note. Editing only the reason of a requested leave just stamps localModified.
    const bool flag = draft.status == LeaveStatus::approved || draft.status != previous.status ||
                      differ(draft.approvedStart, previous.approvedStart) ||
                      differ(draft.approvedEnd, previous.approvedEnd) ||
                      differ(draft.expectedReturn, previous.expectedReturn);
    if (flag)
        student.flagTimelineReview(savedReason(draft.status), now);
    else
        student.setLocalModified(now);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return record;
}

Result<void, SaveError> remove(ModelContext& context, Student& student, LeavePeriod& leave,
                               const QDateTime& now)
{
    return writeAndSave(context, [&] {
        // Deleting a leave appends no review note; the student is only stamped as modified.
        context.remove(&leave);
        student.setLocalModified(now);
    });
}

} // namespace LeaveEditing
