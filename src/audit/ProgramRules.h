#pragma once

// The programme's thresholds and small rules, defined once for the degree audit and for every
// other part of the application that judges progress (placement eligibility, the Requirements
// settings, the degree screens). All pure functions of their arguments; none can fail.

#include "audit/DegreeAuditResult.h"

#include <QStringView>

// The verdict of the grade rule on one completed course.
enum class GradeRuleOutcome { meetsMinimum, belowMinimum, needsVerification };

namespace DegreeAudit {

// Credits a student must complete.
inline constexpr Decimal minimumTotalCredits = Decimal(33);
// The lowest GPA in good standing (3.0; 3.0 itself meets it).
inline constexpr Decimal minimumGPA = Decimal(3);
// The only catalog year whose grade rules count as verified.
inline constexpr QStringView verifiedGradeRuleCatalogYear = u"2025-2026";

// The grade rule. Any catalog year other than exactly verifiedGradeRuleCatalogYear (no trimming,
// case-sensitive) gives needsVerification. Otherwise the grade, trimmed and upper-cased: A, A-, B+,
// B, B- meet the minimum; C+, C, C-, D+, D, D-, F are below it; anything else (the empty grade
// included) needs verification.
GradeRuleOutcome gradeRuleOutcome(QStringView grade, QStringView catalogYear);

// The requirement-status rule over the first neededCount items (all when there are fewer), which
// must already be in a requirement result's item order: complete when the completed and exempt
// items reach neededCount; unverified when unverified items make up the rest; otherwise remaining
// with no item considered, planned when every considered item is planned, else underway. A
// negative neededCount counts as 0 (always complete).
RequirementStatus requirementStatus(const QList<AuditItem>& items, qint64 neededCount);

// The credit-status rule against minimumTotalCredits. Reaching it with completed credits alone is
// complete, or unverified while catalogInDoubt (the catalog year was assumed or the catalog has
// duplicate entries); reaching it only with unverified credits is unverified; otherwise underway
// with any completed, unverified or in-progress credit, planned with only planned credit, else
// remaining.
RequirementStatus creditStatus(const Decimal& completed, const Decimal& unverified, const Decimal& inProgress,
                               const Decimal& planned, bool catalogInDoubt);

// The GPA-status rule: unverified when no GPA is recorded, notMet below minimumGPA, else complete.
RequirementStatus gpaStatus(const std::optional<Decimal>& gpa);

} // namespace DegreeAudit
