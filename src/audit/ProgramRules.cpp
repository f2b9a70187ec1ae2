/*
 * Implements the programme's grade, requirement-status, credit-status and GPA-status rules as
 * stateless checks over values the caller has already gathered. Each function returns one verdict
 * and touches no shared state, so the functions can be called in any order.
 */
#include "audit/ProgramRules.h"

#include <algorithm>

namespace DegreeAudit {

GradeRuleOutcome gradeRuleOutcome(QStringView grade, QStringView catalogYear)
{
    // The catalog year is compared exactly as a string view. A year with surrounding spaces or
    // different letter case returns needsVerification before the grade is looked at.
    if (catalogYear != verifiedGradeRuleCatalogYear)
        return GradeRuleOutcome::needsVerification;
    const QString g = grade.toString().trimmed().toUpper();
    static constexpr QStringView meets[] = {u"A", u"A-", u"B+", u"B", u"B-"};
    static constexpr QStringView below[] = {u"C+", u"C", u"C-", u"D+", u"D", u"D-", u"F"};
    if (std::find(std::begin(meets), std::end(meets), g) != std::end(meets))
        return GradeRuleOutcome::meetsMinimum;
    if (std::find(std::begin(below), std::end(below), g) != std::end(below))
        return GradeRuleOutcome::belowMinimum;
    return GradeRuleOutcome::needsVerification;
}

RequirementStatus requirementStatus(const QList<AuditItem>& items, qint64 neededCount)
{
    const qint64 needed = std::max<qint64>(neededCount, 0);
    // Missing items never count toward the needed total. With neededCount 3 and two completed
    // items, considered is 2 and strong is 2, so the result cannot be complete.
    const qsizetype considered = qsizetype(std::min<qint64>(needed, items.size()));
    qint64 strong = 0;
    qint64 weak = 0;
    bool allPlanned = true;
    for (qsizetype i = 0; i < considered; ++i) {
        const AuditProgress p = items.at(i).progress;
        if (p == AuditProgress::completed || p == AuditProgress::exempt)
            ++strong;
        else if (p == AuditProgress::unverified)
            ++weak;
        if (p != AuditProgress::planned)
            allPlanned = false;
    }
    // With needed 0, strong 0 already reaches it, so complete is returned before the empty-list
    // check below.
    if (strong >= needed)
        return RequirementStatus::complete;
    if (strong + weak >= needed)
        return RequirementStatus::unverified;
    // This check is reached only when needed is above 0 and there are no items.
    if (considered == 0)
        return RequirementStatus::remaining;
    if (allPlanned)
        return RequirementStatus::planned;
    return RequirementStatus::underway;
}

RequirementStatus creditStatus(const Decimal& completed, const Decimal& unverified, const Decimal& inProgress,
                               const Decimal& planned, bool catalogInDoubt)
{
    // For example, completed 33 gives complete, or unverified while in doubt. Completed 30 plus
    // unverified 3 gives unverified. Only planned credit gives planned.
    if (completed >= minimumTotalCredits)
        return catalogInDoubt ? RequirementStatus::unverified : RequirementStatus::complete;
    if (completed + unverified >= minimumTotalCredits)
        return RequirementStatus::unverified;
    if (completed + unverified + inProgress > Decimal(0))
        return RequirementStatus::underway;
    if (planned > Decimal(0))
        return RequirementStatus::planned;
    return RequirementStatus::remaining;
}

RequirementStatus gpaStatus(const std::optional<Decimal>& gpa)
{
    if (!gpa)
        return RequirementStatus::unverified;
    // A GPA of exactly 3 is not below the minimum, so it is complete.
    return *gpa < minimumGPA ? RequirementStatus::notMet : RequirementStatus::complete;
}

} // namespace DegreeAudit
