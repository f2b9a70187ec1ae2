/*
 * Orders a student's audit decisions and builds each row's texts. sortedAdjustments filters out
 * deleted decisions and sorts the rest by date, then by id text. headline and detailsLine read
 * only the decision's own fields and its group. decisionTone maps a status to a colour.
 */
#include "audit/DecisionList.h"

#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>

namespace DecisionList {

QList<AuditAdjustment*> sortedAdjustments(const Student& student)
{
    QList<AuditAdjustment*> decisions;
    for (AuditAdjustment* decision : student.auditAdjustments()) {
        if (!decision->isDeleted())
            decisions.append(decision);
    }
    std::sort(decisions.begin(), decisions.end(), [](const AuditAdjustment* a, const AuditAdjustment* b) {
        const auto& da = a->decisionDate();
        const auto& db = b->decisionDate();
        // When exactly one of the two is dated, the dated one sorts first: da.has_value() is true
        // only when a is the dated one.
        if (da.has_value() != db.has_value())
            return da.has_value();
        // Past the check above, both are dated or both are undated, so when da is set, db is set
        // too. A later date compares greater and sorts first.
        if (da && *da != *db)
            return *da > *db;
        // Both undated, or the same date: the id text settles the order so it does not vary
        // between calls.
        return uuidTextLess(a->id(), b->id());
    });
    return decisions;
}

QString headline(const AuditAdjustment& decision)
{
    const RequirementGroup* group = decision.group();
    return title(decision.kind()) % u" \u2192 " %
           (group ? group->name() : QStringLiteral("Unassigned requirement"));
}

QString detailsLine(const AuditAdjustment& decision)
{
    QStringList parts;
    if (!decision.sourceCourse().isEmpty())
        parts.append(decision.sourceCourse());
    if (decision.kind() == AdjustmentKind::transferCredit)
        parts.append(decimalText(decision.credits()) % u" credits");
    if (decision.decisionDate())
        parts.append(u"Decided " % abbreviatedDateText(decision.decisionDate()));
    if (!decision.decidedBy().isEmpty())
        parts.append(u"by " % decision.decidedBy());
    return parts.join(QStringLiteral(" \u00B7 "));
}

ProgressTone decisionTone(DecisionStatus status)
{
    switch (status) {
    case DecisionStatus::pending:
        return ProgressTone::berry;
    case DecisionStatus::approved:
        return ProgressTone::green;
    case DecisionStatus::denied:
        return ProgressTone::red;
    }
    // Reached only for a value outside the three enumerators.
    return ProgressTone::secondary;
}

} // namespace DecisionList
