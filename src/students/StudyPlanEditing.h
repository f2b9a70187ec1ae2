#pragma once

// A student's study plan and leave of absence as the Study & leave tab and its two editors show
// and change them: the display orders, the date texts and the drafts with their save and delete
// transactions. Every save and delete here runs on the given (main) context; when its save is
// refused it puts back exactly what it wrote (a deleted record is back) and returns the store's
// error, and other pending changes of the context stay as they are.
//
// Timing-review notes: saving or removing a planned term always appends a note; saving a leave
// appends one when it is approved or its status, approved dates or expected return changed, and
// otherwise only stamps the student's localModified. Deleting a leave appends none.

#include "model/Enums.h"
#include "model/Moments.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class ModelContext;
class Student;
class PlannedTerm;
class LeavePeriod;

namespace StudyPlan {

// Planned terms by start date (undated last), then by term text in the localized standard order
// (case-insensitive, numeric runs by value), then by the id's upper-case text.
bool plannedTermLess(const PlannedTerm* a, const PlannedTerm* b);
QList<PlannedTerm*> sortedPlannedTerms(const Student& student);

// Leave periods newest requested first; equal request dates by the id's upper-case text.
bool leavePeriodLess(const LeavePeriod* a, const LeavePeriod* b);
QList<LeavePeriod*> sortedLeavePeriods(const Student& student);

// "Dec 15, 2026" (the local day, US English abbreviated style), or "—" for none.
QString dateText(const std::optional<QDateTime>& date);
// "<first> – <second>", each side a date text.
QString dateRangeText(const std::optional<QDateTime>& first, const std::optional<QDateTime>& second);

} // namespace StudyPlan

// The editable fields of one planned term.
struct PlannedTermDraft {
    QString term;
    std::optional<QDateTime> startDate;
    StudyPace pace = StudyPace::fullTime;
    QString notes;

    // A new term: the title of the academic term containing now's day in zone ("Fall 2025"),
    // full-time.
    static PlannedTermDraft forNewTerm(const QDateTime& now, const QTimeZone& zone = localTimeZone());
    static PlannedTermDraft from(const PlannedTerm& term);

    // The term trimmed of whitespace and newlines is not empty.
    bool canSave() const;
};

namespace PlannedTermEditing {

// "Planned term <term> added; review graduation and placement timing." ("updated" when !added).
QString savedReason(const QString& trimmedTerm, bool added);
// "Removed <term> from study plan; …", with "planned term" for an empty stored term.
QString removedReason(const QString& storedTerm);

// Writes the draft into existing (or into a new term of the student when null: inserted and
// linked), with the term trimmed and the notes as typed, appends the note (dated now) and saves;
// a term whose stored text could not be read is left as stored unless the advisor set it
// (ModelContext::keepsUnreadable). Returns the written term. A draft that cannot be saved changes nothing and
// fails with an empty text.
Result<PlannedTerm*, SaveError> save(ModelContext& context, Student& student, PlannedTerm* existing,
                                     const PlannedTermDraft& draft, const QDateTime& now);

// Deletes the term, appends the removal note (dated now) and saves.
Result<void, SaveError> remove(ModelContext& context, Student& student, PlannedTerm& term,
                               const QDateTime& now);

} // namespace PlannedTermEditing

// The editable fields of one leave period.
struct LeaveDraft {
    QDateTime requestedDate;
    std::optional<QDateTime> requestedStart;
    std::optional<QDateTime> requestedEnd;
    LeaveStatus status = LeaveStatus::requested;
    std::optional<QDateTime> decisionDate;
    std::optional<QDateTime> approvedStart;
    std::optional<QDateTime> approvedEnd;
    std::optional<QDateTime> expectedReturn;
    QString reason;
    QString notes;

    // A new request made now: status requested, no other dates, empty texts.
    static LeaveDraft forNewLeave(const QDateTime& now);
    static LeaveDraft from(const LeavePeriod& leave);

    // One of the optional dates, by member.
    using Date = std::optional<QDateTime> LeaveDraft::*;

    // The first date-order refusal (requested pair, approved pair, expected return against the
    // approved start when there is no approved end), or none. Equal dates pass. A rule that reads
    // a date in unknown (one the editor cannot tell, present or absent) is not judged: it neither
    // refuses nor takes that date as absent.
    std::optional<QString> validationMessage(const QList<Date>& unknown = {}) const;
    // Whether a leave with these values would pause contact monitoring: approved, with an approved
    // start, and an end (approved end, else expected return, else open) not before the start.
    bool pausesMonitoring() const;
    // The same, or none when the answer depends on a date in unknown.
    std::optional<bool> pausesMonitoring(const QList<Date>& unknown) const;
};

namespace LeaveEditing {

// "Leave period (<status in lower case>) updated; review graduation and placement timing."
QString savedReason(LeaveStatus status);

// Writes the draft into existing (or a new leave of the student when null), then appends the
// note when the new status is approved or the status, approved start, approved end or expected
// return changed (a new leave compares against a fresh request), else stamps localModified with
// now; then saves. A draft with a validation message changes nothing and fails with that message.
Result<LeavePeriod*, SaveError> save(ModelContext& context, Student& student, LeavePeriod* existing,
                                     const LeaveDraft& draft, const QDateTime& now);

// Deletes the leave, stamps localModified with now and saves (no note).
Result<void, SaveError> remove(ModelContext& context, Student& student, LeavePeriod& leave,
                               const QDateTime& now);

} // namespace LeaveEditing
