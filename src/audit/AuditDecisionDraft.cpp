/*
 * Edits one audit decision of a student. of() turns a stored decision, or none, into a form, and
 * setDecision, parsedCredits and validationMessage keep the form consistent while it is edited.
 * save writes the form into the decision, or into a new one, and then saves the context.
 * Requirement choices come from availableGroups, and save links a group only if it is in that
 * offered list; groupOutsideCatalogNote explains what happens to a stored group that is not. Both
 * save and remove stamp the student's localModified with the given moment.
 */
#include "audit/AuditDecisionDraft.h"

#include "audit/CreditsText.h"
#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include <QSet>
#include <QStringBuilder>

#include <algorithm>

AuditDecisionDraft AuditDecisionDraft::of(const AuditAdjustment* decision, const QString& advisorName)
{
    AuditDecisionDraft form;
    // A new form keeps the default kind and status, with decidedBy prefilled from the advisor's
    // name; all other fields stay empty.
    if (!decision) {
        form.decidedBy = advisorName;
        return form;
    }
    form.kind = decision->kind();
    // selectedGroupID is left unset when the decision has no group.
    if (decision->group())
        form.selectedGroupID = decision->group()->id();
    form.sourceCourse = decision->sourceCourse();
    // Credits are held as decimal text, which save parses back.
    form.creditsText = decimalText(decision->credits());
    form.decision = decision->decision();
    form.decisionDate = decision->decisionDate();
    form.decidedBy = decision->decidedBy();
    form.rationale = decision->rationale();
    return form;
}

void AuditDecisionDraft::setDecision(DecisionStatus status, const QDateTime& startOfToday)
{
    // Only a move into approved from another status sets a date, and only when the form has none.
    // Re-approving, or approving with an existing date, keeps that date, and other statuses leave
    // the date as it is.
    const bool approving = status == DecisionStatus::approved && decision != DecisionStatus::approved;
    decision = status;
    if (approving && !decisionDate)
        decisionDate = startOfToday;
}

std::optional<Decimal> AuditDecisionDraft::parsedCredits() const
{
    // Other kinds carry no credits, so any credits text passes for them.
    if (kind != AdjustmentKind::transferCredit)
        return Decimal(0);
    return parseCreditsText(creditsText);
}

std::optional<QString> AuditDecisionDraft::validationMessage() const
{
    // An exemption may name no course; every other kind needs one.
    if (kind != AdjustmentKind::exemption && sourceCourse.trimmed().isEmpty())
        return AuditDecisionEditing::missingCourseMessage;
    if (kind == AdjustmentKind::transferCredit && !parsedCredits())
        return AuditDecisionEditing::creditsMessage;
    return std::nullopt;
}

QString AuditDecisionDraft::sourceCourseLabel() const
{
    return kind == AdjustmentKind::transferCredit ? QStringLiteral("External / transfer course")
                                                  : QStringLiteral("Course code");
}

QString AuditDecisionDraft::helpText(AdjustmentKind kind)
{
    switch (kind) {
    case AdjustmentKind::transferCredit:
        return QStringLiteral("Awards credit from another institution toward a requirement.");
    case AdjustmentKind::substitution:
        return QStringLiteral(
            "Counts a specific course toward a requirement it would not otherwise satisfy.");
    case AdjustmentKind::exemption:
        return QStringLiteral("Waives a requirement without awarding credit.");
    case AdjustmentKind::allocation:
        return QStringLiteral("Records which requirement an ambiguous course counts toward.");
    }
    // Reached only for a value outside the four kinds, and gives empty text.
    return {};
}

namespace AuditDecisionEditing {

QList<RequirementGroup*> availableGroups(const Student& student, const QList<RequirementGroup*>& groups)
{
    const QString year = student.catalogYear().trimmed();
    // A blank concentration matches groups stored as "No concentration". A non-blank one is
    // compared untrimmed, as stored, while the year is trimmed.
    const QString concentration = student.concentration().trimmed().isEmpty()
                                      ? QStringLiteral("No concentration")
                                      : student.concentration();
    QList<RequirementGroup*> offered;
    for (RequirementGroup* group : groups) {
        if (group->catalogYear() == year && group->concentration() == concentration)
            offered.append(group);
    }
    // The sort is stable, so groups with equal sortIndex keep their input order.
    std::stable_sort(
        offered.begin(), offered.end(),
        [](const RequirementGroup* a, const RequirementGroup* b) { return a->sortIndex() < b->sortIndex(); });
    return offered;
}

QStringList attemptCodes(const Student& student)
{
    // The set drops codes that are equal after normalising, and blank codes are left out.
    QSet<QString> codes;
    for (const CourseAttempt* attempt : student.courseAttempts()) {
        const QString code = normalizedCourseCode(attempt->courseCode());
        if (!code.isEmpty())
            codes.insert(code);
    }
    QStringList sorted(codes.cbegin(), codes.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QString groupOutsideCatalogNote(const AuditAdjustment* decision, const QList<RequirementGroup*>& offered)
{
    const RequirementGroup* group = decision ? decision->group() : nullptr;
    // The const_cast is needed because the list holds non-const pointers; contains compares the
    // pointers only.
    if (!group || offered.contains(const_cast<RequirementGroup*>(group)))
        return {};
    return u"This decision was recorded for \u201C" % group->name() % u"\u201D (" % group->catalogYear() %
           u", " % group->concentration() %
           u"), which is not a requirement of the student\u2019s current catalog year and concentration. "
           u"Saving without choosing a requirement leaves the decision unassigned.";
}

Result<void, SaveError> save(ModelContext& context, Student& student, AuditAdjustment* decision,
                             const AuditDecisionDraft& form, const QList<RequirementGroup*>& offeredGroups,
                             const QDateTime& now)
{
    if (const auto message = form.validationMessage())
        return fail(SaveError(*message));
    const auto credits = form.parsedCredits();
    if (!credits)
        return fail(SaveError(creditsMessage));

    // Taken before the first write, so saveOrRestore is handed the state from before this call.
    const ContextSnapshot before = context.snapshot();
    AuditAdjustment* target = decision;
    if (!target) {
        target = context.create<AuditAdjustment>(form.kind);
        target->setStudent(&student);
    }
    target->setKind(form.kind);
    RequirementGroup* group = nullptr;
    // With no selection, or a selected id not in offeredGroups, the decision is left with no
    // group, which drops a stored group outside the offered list.
    if (form.selectedGroupID) {
        const auto it =
            std::find_if(offeredGroups.cbegin(), offeredGroups.cend(),
                         [&](const RequirementGroup* g) { return g->id() == *form.selectedGroupID; });
        if (it != offeredGroups.cend())
            group = *it;
    }
    target->setGroup(group);
    const bool codeKind =
        form.kind == AdjustmentKind::substitution || form.kind == AdjustmentKind::allocation;
    // A course whose stored text could not be read stays as stored while the form holds the text
    // shown in its place, unless the advisor set it: normalised, that text would be another.
    if (!decision || form.sourceCourse != decision->sourceCourse() ||
        !context.keepsUnreadable(decision, "sourceCourse"))
        target->setSourceCourse(codeKind ? normalizedCourseCode(form.sourceCourse)
                                         : form.sourceCourse.trimmed());
    // Credits are stored only for transfer credit; other kinds store 0 whatever the form says.
    target->setCredits(form.kind == AdjustmentKind::transferCredit ? *credits : Decimal(0));
    target->setDecision(form.decision);
    // The date is written as the form has it, including none.
    target->setDecisionDate(form.decisionDate);
    // So does who decided: trimmed, the text shown in its place would be another.
    if (!decision || form.decidedBy != decision->decidedBy() ||
        !context.keepsUnreadable(decision, "decidedBy"))
        target->setDecidedBy(form.decidedBy.trimmed());
    // The rationale is written as typed, untrimmed.
    target->setRationale(form.rationale);
    student.setLocalModified(now);

    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return {};
}

Result<void, SaveError> remove(ModelContext& context, Student& student, AuditAdjustment& decision,
                               const QDateTime& now)
{
    // The removal and the stamp are the writes handed to writeAndSave, whose result is returned as
    // is.
    return writeAndSave(context, [&] {
        context.remove(&decision);
        student.setLocalModified(now);
    });
}

} // namespace AuditDecisionEditing
