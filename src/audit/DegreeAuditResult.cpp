/*
 * Adds the credits of completed items only, starting from a default Decimal.
 */
#include "audit/DegreeAuditResult.h"

Decimal RequirementResult::completedCredits() const
{
    Decimal sum;
    for (const AuditItem& item : items) {
        if (item.progress == AuditProgress::completed)
            sum += item.credits;
    }
    return sum;
}
