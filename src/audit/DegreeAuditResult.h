#pragma once

// The plain value a degree audit hands back (DegreeAudit::audit), and the two enumerations it is
// made of. Every value here is built afresh by each audit run, owned by the caller, and never
// stored, exported or compared across runs (item ids differ on every run).

#include "model/Decimal.h"
#include "model/Enums.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The strength of one piece of evidence; lower is stronger. The audit ranks candidate attempts
// and orders the items of every requirement by this order, so the raw values are fixed.
// No title of its own: screens label it.
enum class AuditProgress : int {
    completed = 0,  // completed with a grade that meets the minimum, or approved transfer credit
    exempt = 1,     // approved course exemption (fills a place, awards no credits)
    unverified = 2, // completed, but the grade needs verification
    inProgress = 3,
    planned = 4,
};

// The status of one requirement, of the credit total and of the GPA. Its title is its raw value
// (title(), fromTitle<RequirementStatus>() of model/Enums.h; exact titles only).
enum class RequirementStatus { complete, unverified, underway, planned, remaining, notMet };

template<> struct EnumTitles<RequirementStatus> {
    static constexpr auto titles = std::to_array<QStringView>(
        {u"Complete", u"Unverified", u"Underway", u"Planned", u"Remaining", u"Not met"});
};

// One line of evidence, placed in a requirement or left unallocated.
struct AuditItem {
    QUuid id;        // fresh for every item of every run
    QString label;   // course code and title joined by " — ", or "Transfer: …" / "Exemption…"
    QString term;    // the attempt's term; empty for transfer credit and exemptions
    Decimal credits; // 0 for exemptions and for grades below the minimum
    AuditProgress progress = AuditProgress::planned;
    QString explanation;
    // Provisional placement: eligible for several requirements, or the one counted of several
    // attempts of one course. Unallocated items are never ambiguous.
    bool isAmbiguous = false;
};

// The audit of one requirement group.
struct RequirementResult {
    QUuid id; // the requirement group's id
    QString name;
    // How many courses the requirement needs: the group's requiredCount, a negative count read
    // as 0.
    qint64 neededCount = 0;
    // Placed evidence, strongest progress first and, within one level, in placement order. May
    // hold more than neededCount items when recorded decisions add to a full group.
    QList<AuditItem> items;
    RequirementStatus status = RequirementStatus::remaining;
    // "<code> needs an allocation decision." per provisional placement, then the hold-back note.
    QStringList notes;

    // Credits of every completed item (not only the first neededCount); 0 for none.
    Decimal completedCredits() const;
};

// The audit of one student.
struct DegreeAuditResult {
    QString catalogYear;   // the student's catalog year, trimmed; empty when none is set
    QString concentration; // the concentration applied, or "No concentration"
    // No catalog could be applied in full: blank catalog year, unknown campus, no catalog course
    // or no requirement group applies.
    bool catalogYearAssumed = false;
    QList<RequirementResult> requirements; // one per applicable group, in sortIndex order
    Decimal completedCredits;
    Decimal unverifiedCredits;
    Decimal inProgressCredits;
    Decimal plannedCredits;
    RequirementStatus creditStatus = RequirementStatus::remaining;
    RequirementStatus gpaStatus = RequirementStatus::unverified;
    std::optional<Decimal> importedCredits; // the student's totalCreditsEarned, unchanged
    QList<AuditItem> unallocated;           // evidence that counts toward no requirement
    QStringList issues;                     // messages for the advisor, in the order raised
};
