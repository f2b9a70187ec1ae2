/*
 * Runs the degree audit as numbered steps. audit settles the student's campus, year and
 * concentration, keeps the catalog courses and groups that apply, and resolves one catalog course
 * per code. It then turns attempts into candidates, keeps one candidate per code, totals the
 * credits and hands the counted candidates to allocate for placement. The helpers append to the
 * result's issues and unallocated lists by reference, so messages appear in step order.
 * candidateOrder drives the stable sort of step 8.
 */
#include "audit/DegreeAudit.h"

#include "audit/AuditAllocation.h"
#include "model/CampusInference.h"
#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/CourseRecords.h"
#include "model/Student.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace DegreeAudit {

namespace {

// Stands in for a blank concentration; groups are matched against it exactly, so only groups
// stored with this text apply to such a student.
const QString noConcentration = QStringLiteral("No concentration");

// The same order as comparing the ids' upper-case UUID texts: the text writes the fields in
// big-endian hexadecimal at fixed positions, and hexadecimal digits order as their values.
bool idTextLess(const QUuid& a, const QUuid& b)
{
    // Each field is compared as an unsigned number, which matches comparing its fixed-width
    // hexadecimal digits in the text; data4's bytes are compared one by one in the same way.
    if (a.data1 != b.data1)
        return a.data1 < b.data1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2;
    if (a.data3 != b.data3)
        return a.data3 < b.data3;
    return std::lexicographical_compare(std::begin(a.data4), std::end(a.data4), std::begin(b.data4),
                                        std::end(b.data4));
}

// Step 6: at most one course per code, preferring the student's campus over all-campus entries;
// a code with several preferred entries is left out and reported.
ResolvedCatalog resolveCatalog(const QList<CatalogCourse*>& applicable, Campus campus, const QString& year,
                               QStringList& issues, bool& duplicates)
{
    ResolvedCatalog resolved;
    // Entries whose codes normalise to the same text share one list here and compete for that
    // code.
    const auto byCode = catalogByCode(applicable);
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        QList<const CatalogCourse*> campusEntries;
        QList<const CatalogCourse*> everyCampusEntries;
        for (const CatalogCourse* c : it.value()) {
            // A catalog course with Campus::unknown counts as an all-campus entry. Entries for any
            // other campus fall into neither list and are ignored.
            if (c->campus() == Campus::unknown)
                everyCampusEntries.append(c);
            else if (c->campus() == campus)
                campusEntries.append(c);
        }
        // For example, one entry for the student's campus plus two all-campus entries gives the
        // campus entry, with no issue. Two all-campus entries and no campus entry exclude the code
        // and report it.
        const auto& preferred = campusEntries.isEmpty() ? everyCampusEntries : campusEntries;
        // When neither list has an entry, preferred is empty and the code is left out without any
        // issue.
        if (preferred.size() == 1) {
            resolved.append(preferred.first());
        } else if (preferred.size() > 1) {
            duplicates = true;
            issues.append(it.key() % u": duplicate catalog entries for " % year % u" and " % title(campus) %
                          u"; course excluded pending review.");
        }
    }
    // The summary issue is added once, after all the per-code messages.
    if (duplicates)
        issues.append(QStringLiteral(
            "Duplicate catalog entries need correcting before relying on completed statuses."));
    return resolved;
}

// Step 7 for one attempt: the candidate it gives, if any. Below-minimum grades go to the
// unallocated list; withdrawn attempts count nowhere.
std::optional<Candidate> evaluate(const CourseAttempt* attempt, const Student& student,
                                  const ResolvedCatalog& catalog, QStringList& issues,
                                  QList<AuditItem>& unallocated)
{
    Candidate candidate;
    candidate.attempt = attempt;
    // The normalised code is the key for the catalog look-up and for step 8's grouping, so both
    // match the keys of catalogByCode.
    candidate.code = normalizedCourseCode(attempt->courseCode());
    candidate.credits = attempt->credits();
    // When the resolved catalog has the code, its credits replace the recorded ones. A difference
    // is reported using the attempt's code as stored.
    if (const CatalogCourse* course = catalog.find(candidate.code)) {
        candidate.credits = course->credits();
        if (course->credits() != attempt->credits()) {
            issues.append(attempt->courseCode() % u": recorded " % decimalText(attempt->credits()) %
                          u" credits; catalog lists " % decimalText(course->credits()) %
                          u". Catalog value used.");
        }
    }
    // Credits are settled before this switch, so even a withdrawn attempt can raise a
    // credit-difference issue before it is dropped.
    switch (attempt->status()) {
    case CourseAttemptStatus::withdrawn:
        return std::nullopt;
    case CourseAttemptStatus::planned:
        candidate.progress = AuditProgress::planned;
        break;
    case CourseAttemptStatus::inProgress:
        candidate.progress = AuditProgress::inProgress;
        break;
    case CourseAttemptStatus::completed:
        switch (gradeRuleOutcome(attempt->grade(), student.catalogYear())) {
        case GradeRuleOutcome::meetsMinimum:
            candidate.progress = AuditProgress::completed;
            break;
        case GradeRuleOutcome::needsVerification:
            candidate.progress = AuditProgress::unverified;
            break;
        case GradeRuleOutcome::belowMinimum:
            // The item carries 0 credits, so a below-minimum grade adds to no credit total. It
            // keeps the completed progress only as a label for the list.
            unallocated.append(AuditItem{
                QUuid::createUuid(), attempt->courseCode(), attempt->term(), Decimal(0),
                AuditProgress::completed,
                u"Grade " % attempt->grade() % u" does not meet the minimum grade; not counted.", false});
            return std::nullopt;
        }
        break;
    }
    return candidate;
}

// Step 8: ranks the candidates and counts one attempt per code, marking it repeated when the
// code had several.
QList<Candidate> countOncePerCode(QList<Candidate> candidates, QStringList& issues)
{
    // The stable sort puts each code's strongest attempt ahead of its others, so the first one met
    // in the loop below is the one counted.
    std::stable_sort(candidates.begin(), candidates.end(), candidateOrder);
    QHash<QString, int> perCode;
    // A first pass counts each code's candidates, because whether a code repeats must be known at
    // its first occurrence.
    for (const Candidate& c : std::as_const(candidates))
        ++perCode[c.code];
    QList<Candidate> counted;
    counted.reserve(candidates.size());
    QSet<QString> seen;
    for (Candidate& c : candidates) {
        // For example, two completed 3-credit attempts of one code: the one ranked first is kept,
        // marked repeated and reported once, and the other is skipped. A code with a single
        // candidate is kept with no issue.
        if (perCode.value(c.code) > 1) {
            if (seen.contains(c.code))
                continue;
            seen.insert(c.code);
            c.isRepeated = true;
            issues.append(c.code % u": multiple attempts require review; counted once provisionally.");
        }
        // counted keeps the candidateOrder order of the sort above.
        counted.append(std::move(c));
    }
    return counted;
}

} // namespace

bool candidateOrder(const Candidate& a, const Candidate& b)
{
    // The raw values of AuditProgress rank the evidence: completed (0) comes before planned (4).
    if (a.progress != b.progress)
        return a.progress < b.progress;
    if (a.credits != b.credits)
        return a.credits < b.credits;
    return idTextLess(a.attempt->id(), b.attempt->id());
}

QMap<QString, QList<CatalogCourse*>> catalogByCode(const QList<CatalogCourse*>& courses)
{
    QMap<QString, QList<CatalogCourse*>> out;
    for (CatalogCourse* c : courses)
        out[normalizedCourseCode(c->courseCode())].append(c);
    return out;
}

QList<RequirementGroup*> groupOrder(QList<RequirementGroup*> groups)
{
    // A stable sort, so groups with equal sortIndex keep the order they were given in.
    std::stable_sort(groups.begin(), groups.end(), [](const RequirementGroup* a, const RequirementGroup* b) {
        return a->sortIndex() < b->sortIndex();
    });
    return groups;
}

DegreeAuditResult audit(const Student& student, const QList<CatalogCourse*>& catalogCourses,
                        const QList<RequirementGroup*>& requirementGroups)
{
    DegreeAuditResult result;

    // 1. Student context.
    const Campus campus = inferCampus(student.location());
    // An unknown campus leaves applicable empty in step 2 and raises its own issue in step 5.
    const bool campusKnown = campus != Campus::unknown;
    const QString year = student.catalogYear().trimmed();
    const QString concentration =
        student.concentration().trimmed().isEmpty() ? noConcentration : student.concentration();

    // 2. Catalog courses of the year that serve the student's campus (none for an unknown campus).
    QList<CatalogCourse*> applicable;
    if (campusKnown) {
        for (CatalogCourse* c : catalogCourses) {
            // isOffered decides whether a course serves the campus; the year must equal the
            // trimmed student year exactly.
            if (c->catalogYear() == year && c->isOffered(campus))
                applicable.append(c);
        }
    }

    // 3. Groups of the year and concentration.
    QList<RequirementGroup*> groups;
    for (RequirementGroup* g : requirementGroups) {
        // The student's year is trimmed, but the group's year and concentration are compared as
        // stored.
        if (g->catalogYear() == year && g->concentration() == concentration)
            groups.append(g);
    }
    groups = groupOrder(std::move(groups));

    // 4. and 5. Whether the catalog applies in full, and why not.
    result.catalogYearAssumed = year.isEmpty() || !campusKnown || applicable.isEmpty() || groups.isEmpty();
    QStringList& issues = result.issues;
    if (year.isEmpty()) {
        issues.append(QStringLiteral("Select a catalog year for this student; no catalog has been applied."));
    } else if (groups.isEmpty()) {
        issues.append(u"No requirement groups are configured for " % concentration % u" in " % year %
                      u"; no catalog has been applied.");
    }
    if (!campusKnown) {
        issues.append(
            QStringLiteral("Campus could not be determined from Location; no catalog has been applied."));
    } else if (applicable.isEmpty()) {
        issues.append(u"No catalog entries exist for " % year % u" and " % title(campus) %
                      u"; no catalog has been applied.");
    }
    // Every non-blank year other than verifiedGradeRuleCatalogYear raises this issue; a blank year
    // raises only the message above.
    if (!year.isEmpty() && year != verifiedGradeRuleCatalogYear) {
        issues.append(QStringLiteral("Grade rules for the student's catalog year have not been verified; "
                                     "course grades require review."));
    }

    // 6. One catalog course per code.
    bool duplicates = false;
    // resolveCatalog sets duplicates, which later feeds both the allocation input and the credit
    // status.
    const ResolvedCatalog catalog = resolveCatalog(applicable, campus, year, issues, duplicates);

    // 7. Attempts into candidates.
    QList<Candidate> candidates;
    candidates.reserve(student.courseAttempts().size());
    for (const CourseAttempt* attempt : student.courseAttempts()) {
        // evaluate returns none for withdrawn attempts and below-minimum grades; the latter go to
        // result.unallocated instead.
        if (auto candidate = evaluate(attempt, student, catalog, issues, result.unallocated))
            candidates.append(std::move(*candidate));
    }

    // 8. Ranking and repeated attempts.
    QList<Candidate> counted = countOncePerCode(std::move(candidates), issues);

    // 9. Credit totals.
    for (const Candidate& c : counted) {
        switch (c.progress) {
        case AuditProgress::completed:
            (c.isRepeated ? result.unverifiedCredits : result.completedCredits) += c.credits;
            break;
        case AuditProgress::unverified:
            result.unverifiedCredits += c.credits;
            break;
        case AuditProgress::inProgress:
            result.inProgressCredits += c.credits;
            break;
        case AuditProgress::planned:
            result.plannedCredits += c.credits;
            break;
        // evaluate never gives an exempt candidate, so this case adds nothing.
        case AuditProgress::exempt:
            break;
        }
    }

    // 10. Decisions and allocation.
    AllocationInput input;
    input.student = &student;
    input.groups.reserve(groups.size());
    for (const RequirementGroup* g : std::as_const(groups))
        input.groups.append(g);
    input.catalog = &catalog;
    input.counted = std::move(counted);
    input.catalogYear = year;
    input.catalogYearAssumed = result.catalogYearAssumed;
    input.hasDuplicateEntries = duplicates;
    // allocate is called before creditStatus below, so the credit status is computed from the
    // totals as they stand after allocation.
    result.requirements = allocate(input, {issues, result.unallocated, result.completedCredits});

    // 11. and 12. Statuses and the rest of the result.
    result.creditStatus =
        creditStatus(result.completedCredits, result.unverifiedCredits, result.inProgressCredits,
                     result.plannedCredits, result.catalogYearAssumed || duplicates);
    result.gpaStatus = gpaStatus(student.gpa());
    result.catalogYear = year;
    result.concentration = concentration;
    // The imported total is copied unchanged, so creditComparison can later compare it with the
    // calculated one.
    result.importedCredits = student.totalCreditsEarned();
    return result;
}

} // namespace DegreeAudit
