#pragma once

// The second phase of the degree audit, run by DegreeAudit::audit once it knows which groups and
// which catalog courses apply and which attempts count: it applies the student's recorded audit
// decisions, fills the requirement groups in two passes, lists the counted attempts that filled
// no group as unallocated, and builds one RequirementResult per group. Exposed for the audit and
// for the texts that the decision screens share with it; other callers run DegreeAudit::audit.

#include "audit/DegreeAudit.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

namespace DegreeAudit {

// The catalog resolved for one student: at most one course per normalised code.
class ResolvedCatalog {
public:
    // Courses in ascending code order; each code once.
    void append(const CatalogCourse* course);
    const QList<const CatalogCourse*>& courses() const { return m_courses; }
    // The first course whose stored courseCode equals normalizedCode (already normalised), or
    // nullptr: the resolved-catalog form of firstCourseWithCode.
    const CatalogCourse* find(const QString& normalizedCode) const
    {
        return m_byStoredCode.value(normalizedCode);
    }

private:
    QList<const CatalogCourse*> m_courses;
    QHash<QString, const CatalogCourse*> m_byStoredCode;
};

// What the first phase hands over; every pointer is borrowed for the call.
struct AllocationInput {
    const Student* student = nullptr;
    QList<const RequirementGroup*> groups; // the applicable groups, in sortIndex order
    const ResolvedCatalog* catalog = nullptr;
    QList<Candidate> counted; // in ranked order
    QString catalogYear;      // trimmed, for texts
    bool catalogYearAssumed = false;
    bool hasDuplicateEntries = false;
};

// What the phase appends to and adds to.
struct AllocationOutput {
    QStringList& issues;
    QList<AuditItem>& unallocated;
    Decimal& completedCredits;
};

// Runs the phase; returns one result per applicable group in the groups' order. Never fails.
QList<RequirementResult> allocate(const AllocationInput& input, const AllocationOutput& output);

// The text that opens the explanation of a placed attempt: its term (when set), its status title,
// "grade " and the grade (when set), and "grade requires verification" for unverified evidence,
// joined with ", ".
QString attemptDetail(const Candidate& candidate);

// " on " and the moment's local day in the abbreviated date style ("Mar 3, 2026").
QString decisionDateSuffix(const QDateTime& moment);

} // namespace DegreeAudit
