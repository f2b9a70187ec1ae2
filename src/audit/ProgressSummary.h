#pragma once

// What the compact "Academic progress" card of the student overview derives from a degree audit
// result: why no catalog applies, the credit meter's fraction, the credit breakdown line, and for
// each requirement tile its slot counts, pie segments, aggregate status and summary text. Pure
// functions; the tiles take the first neededCount items as the result lists them (unsorted), unlike
// the requirement cards of the degree screen.

#include "audit/DegreeProgress.h"

class Student;

namespace ProgressSummary {

// Why the audit applied no catalog, first match wins: no catalog year (trimmed) set; the location
// names no campus; otherwise no catalog entries for the trimmed year at the campus.
QString catalogApplicabilityMessage(const Student& student);

// "Selected student · Catalog <year> · <concentration> · <campus> campus".
QString catalogLine(const Student& student, const DegreeAuditResult& result);

// Completed credits over the 33-credit minimum, clamped to 0…1.
double creditFraction(const DegreeAuditResult& result);

// "<completed> of 33".
QString creditCountText(const DegreeAuditResult& result);

// The credits awaiting evidence, underway and planned, each only when above 0, joined by " · "
// ("3 credits need evidence review · 6 underway"); empty when none is above 0.
QString breakdownText(const DegreeAuditResult& result);

// The course slots of a list of requirement results.
struct SlotCounts {
    qint64 verified = 0;
    qint64 needingVerification = 0;
    qint64 underway = 0;
    qint64 planned = 0;

    friend bool operator==(const SlotCounts&, const SlotCounts&) = default;
};

// For each result, its first min(neededCount, items) items in the result's order: completed and
// exempt count as verified, or as needing verification when the result is withheld (catalog
// assumed, status unverified, or one of those items ambiguous); unverified as needing
// verification; in progress as underway; planned as planned.
SlotCounts slotCounts(const QList<RequirementResult>& results, bool catalogAssumed);

// One sector of a tile's pie; the label is its identity. Planned and Remaining are drawn in the
// secondary tone at opacity 0.45 and 0.2.
struct PieSegment {
    QString label;
    qint64 count = 0;
    ProgressTone tone = ProgressTone::secondary;
    qreal opacity = 1.0;
    bool isVerified = false;
};

// The slots needed by the results (sum of neededCount, negatives as 0).
qint64 totalSlots(const QList<RequirementResult>& results);
// Verified, Needs verification, Underway, Planned and Remaining (the slots not yet counted), each
// only when its count is above 0, in that order.
QList<PieSegment> segments(const SlotCounts& counts, const QList<RequirementResult>& results);

// Remaining for no result; otherwise the first status some result has among unverified, not met,
// underway, planned, remaining; otherwise complete.
RequirementStatus aggregateStatus(const QList<RequirementResult>& results);

// "<verified> of <total> verified", then " · <n> awaiting verification", " · <n> underway" and
// " · <n> planned" for the counts above 0.
QString summaryText(const QList<RequirementResult>& results, bool catalogAssumed);

} // namespace ProgressSummary
