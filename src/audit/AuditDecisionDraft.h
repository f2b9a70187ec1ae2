#pragma once

// Recording one audit decision of a student (transfer credit, substitution, course exemption or
// allocation decision): the editor's fields, what they offer and require, and the two writes,
// save and removal. A failed write rolls the model context back.

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"
#include "model/StoreError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class AuditAdjustment;
class ModelContext;
class RequirementGroup;
class Student;

struct AuditDecisionDraft {
    AdjustmentKind kind = AdjustmentKind::transferCredit;
    std::optional<QUuid> selectedGroupID;
    QString sourceCourse;
    QString creditsText = QStringLiteral("3");
    DecisionStatus decision = DecisionStatus::pending;
    std::optional<QDateTime> decisionDate;
    QString decidedBy;
    QString rationale;

    // The fields of a recorded decision (its group's id, its credits as plain decimal text), or
    // of a new transfer-credit decision: no group, credits "3", pending, undated, "Decided by"
    // the advisor's name as stored.
    static AuditDecisionDraft of(const AuditAdjustment* decision, const QString& advisorName);

    // Changes the status; approving a decision that has no date dates it startOfToday.
    void setDecision(DecisionStatus status, const QDateTime& startOfToday);

    // 0 for every kind but transfer credit; for transfer credit creditsText trimmed must be digits
    // with an optional fraction after a period, or a period and digits, else none.
    std::optional<Decimal> parsedCredits() const;
    // "Enter the course or transfer course name for this decision." while a transfer credit,
    // substitution or allocation decision has no course; then "Transfer credits must be a
    // nonnegative decimal using a period, such as 3 or 1.5." for unreadable transfer credits.
    std::optional<QString> validationMessage() const;

    // "External / transfer course" for transfer credit, "Course code" for the others.
    QString sourceCourseLabel() const;
    // The help line under "Decision type".
    static QString helpText(AdjustmentKind kind);
};

namespace AuditDecisionEditing {

inline const QString missingCourseMessage =
    QStringLiteral("Enter the course or transfer course name for this decision.");
inline const QString creditsMessage =
    QStringLiteral("Transfer credits must be a nonnegative decimal using a period, such as 3 or 1.5.");

// The requirement groups offered for the student: those of the student's catalog year (trimmed)
// and concentration (as stored, "No concentration" when blank), compared exactly, by sortIndex
// (equal indices keep the given order).
QList<RequirementGroup*> availableGroups(const Student& student, const QList<RequirementGroup*>& groups);

// The normalised codes of the student's course attempts: empty ones dropped, each once, sorted.
QStringList attemptCodes(const Student& student);

// The note the editor shows while a recorded decision's requirement lies outside the groups
// offered for the student (another catalog year or concentration): saving leaves it unassigned.
// Empty when the decision has no group or its group is offered.
QString groupOutsideCatalogNote(const AuditAdjustment* decision, const QList<RequirementGroup*>& offered);

// Writes the form into decision (or into a new decision of the student when null), stamps the
// student's localModified with now and saves the context. The group is the offered group with the
// selected id, else none; a substitution or allocation keeps its course normalised, the others
// trimmed (a course whose stored text could not be read is left as stored while the form holds the
// text shown in its place, unless the advisor set it: ModelContext::keepsUnreadable, and so is who
// decided); only transfer credit keeps credits. An invalid form writes nothing and fails with its
// message; a refused save puts back what the call wrote and fails with the store's error.
Result<void, SaveError> save(ModelContext& context, Student& student, AuditAdjustment* decision,
                             const AuditDecisionDraft& form, const QList<RequirementGroup*>& offeredGroups,
                             const QDateTime& now);

// Deletes the decision, stamps the student's localModified with now and saves; a refused save
// puts the decision and the stamp back and fails with the store's error.
Result<void, SaveError> remove(ModelContext& context, Student& student, AuditAdjustment& decision,
                               const QDateTime& now);

} // namespace AuditDecisionEditing
