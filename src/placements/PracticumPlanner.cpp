/*
 * Implements the placement rule book. finalTerm and timingProblem compare a placement term with
 * the student's last term, and prerequisiteStatus reads one required course set from the attempts.
 * EligibilityJudge runs the numbered steps. factsFor caches the setup checks and the applicable
 * catalog per student address. judge checks prerequisites on every call, then calls project at
 * most once per student to run the degree audit and find the first term in which credits reach the
 * minimum, and compares the placement term with that term. eligibility and eligibilityInContext
 * wrap a fresh judge or one that is given.
 */
#include "placements/PracticumPlanner.h"

#include "audit/DegreeAudit.h"
#include "audit/ProgramRules.h"
#include "model/CampusInference.h"
#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include <QStringBuilder>

#include <algorithm>

namespace PracticumPlanner {

namespace {

using State = PracticumEligibility::State;

PracticumEligibility unknown(const QString& text)
{
    return {State::unknown, text};
}

bool before(const QString& termText, AcademicTerm term)
{
    // An unreadable term is never before anything, so a planned attempt without a readable term
    // cannot make a prerequisite pending.
    const auto parsed = AcademicTerm::parse(termText);
    return parsed && *parsed < term;
}

} // namespace

std::optional<AcademicTerm> finalTerm(const Student* student, const QTimeZone& zone)
{
    // A missing student or date gives none, which switches off every timing check in
    // timingProblem.
    if (!student || !student->expectedGraduationDate())
        return std::nullopt;
    return AcademicTerm::sessionTerm(*student->expectedGraduationDate(), zone);
}

std::optional<QString> timingProblem(PracticumKind kind, AcademicTerm term,
                                     const std::optional<AcademicTerm>& finalTerm)
{
    if (!finalTerm)
        return std::nullopt;
    const AcademicTerm last = *finalTerm;
    // The checks are ordered. With final term F, any placement after F is refused first. A co-op
    // may then be taken in any term before F. A capstone may be taken in F.advanced(-2),
    // F.advanced(-1) or F.
    if (term > last)
        return term.title() % u" is after the student's final term (" % last.title() % u").";
    if (kind == PracticumKind::coop && term == last)
        return u"A co-op can't be taken in the final semester (" % last.title() % u").";
    // earliest is two terms before the final term, so a capstone has exactly three allowed terms
    // counting the final one.
    const AcademicTerm earliest = last.advanced(-2);
    if (kind == PracticumKind::capstone && term < earliest) {
        return u"A capstone must be in one of the final three terms (" % earliest.title() % u" \u2013 " %
               last.title() % u").";
    }
    return std::nullopt;
}

PrerequisiteStatus prerequisiteStatus(const QSet<QString>& codes, const QList<CourseAttempt*>& attempts,
                                      const Student& student, AcademicTerm term)
{
    bool needsVerification = false;
    bool pending = false;
    // A satisfying completed attempt returns at once. Otherwise the flags collected over all
    // attempts decide, with needsVerification beating pending and pending beating missing.
    for (const CourseAttempt* attempt : attempts) {
        if (!codes.contains(normalizedCourseCode(attempt->courseCode())))
            continue;
        switch (attempt->status()) {
        case CourseAttemptStatus::completed: {
            const auto parsed = AcademicTerm::parse(attempt->term());
            const GradeRuleOutcome grade =
                DegreeAudit::gradeRuleOutcome(attempt->grade(), student.catalogYear());
            // A passing grade counts only in a readable term strictly before the placement term. A
            // pass in the placement term or later, with a readable term, raises no flag and is
            // ignored, and so is a failing grade.
            if (grade == GradeRuleOutcome::meetsMinimum && parsed && *parsed < term)
                return PrerequisiteStatus::satisfied;
            // An unreadable term raises the flag whatever the grade, even a failing one.
            if (grade == GradeRuleOutcome::needsVerification || !parsed)
                needsVerification = true;
            break;
        }
        case CourseAttemptStatus::inProgress:
        case CourseAttemptStatus::planned:
            // Planned and in-progress attempts count as pending only in a readable term before the
            // placement term.
            pending = pending || before(attempt->term(), term);
            break;
        case CourseAttemptStatus::withdrawn:
            break;
        }
    }
    // Example: one completed attempt with an unreadable term plus one planned attempt before the
    // placement term gives needsVerification, not pending.
    if (needsVerification)
        return PrerequisiteStatus::needsVerification;
    return pending ? PrerequisiteStatus::pending : PrerequisiteStatus::missing;
}

// What the judgement of one student keeps between kinds and terms.
struct EligibilityJudge::StudentFacts {
    // Steps 1 and 2: a missing catalog year or campus, or unconfigured requirement courses.
    std::optional<PracticumEligibility> setupProblem;
    Campus campus = Campus::unknown;
    // Every course of the student's year that is offered at the campus, required or not, goes
    // here. Step 8 looks up credits in this list, and the stored code saves normalising again.
    QList<std::pair<const CatalogCourse*, QString>> applicable; // with its normalised code
    // Holds at most the introductory code. healthSystemCodes holds whichever listed health-system
    // codes this catalog offers, and an attempt of any one of them satisfies the set.
    QSet<QString> introductoryCodes;
    QSet<QString> healthSystemCodes;
    // Steps 4 to 9, worked out on first need: the final semester the course plan reaches, or the
    // reason it cannot be projected.
    bool projected = false;
    std::optional<PracticumEligibility> projectionProblem;
    // Meaningful only when projected is true and projectionProblem is none.
    AcademicTerm projectedFinalTerm{0, AcademicSeason::spring};
};

EligibilityJudge::EligibilityJudge(QList<CatalogCourse*> catalog, QList<RequirementGroup*> groups)
    : m_catalog(std::move(catalog))
    , m_groups(std::move(groups))
{}

std::optional<EligibilityJudge> EligibilityJudge::fromContext(const ModelContext& context)
{
    // Each fetch returns an optional. A failure of either fetch gives no judge, so judging never
    // runs on a catalog without its groups or the reverse.
    auto catalog = context.fetch<CatalogCourse>();
    if (!catalog)
        return std::nullopt;
    auto groups = context.fetch<RequirementGroup>();
    if (!groups)
        return std::nullopt;
    return EligibilityJudge(std::move(*catalog), std::move(*groups));
}

EligibilityJudge::StudentFacts& EligibilityJudge::factsFor(const Student& student)
{
    // operator[] inserts an empty slot the first time a student address is seen. The shared_ptr
    // keeps the facts at a fixed address when the hash grows, so the returned reference stays
    // valid across later calls.
    auto& slot = m_facts[&student];
    if (slot)
        return *slot;
    slot = std::make_shared<StudentFacts>();
    StudentFacts& facts = *slot;

    // 1. Catalog year and campus.
    facts.campus = inferCampus(student.location());
    // An empty catalog year or a campus that cannot be inferred stops here with applicable left
    // empty. judge then returns this unknown for every kind and term.
    if (student.catalogYear().isEmpty() || facts.campus == Campus::unknown) {
        facts.setupProblem =
            unknown(QStringLiteral("Set the student's catalog year and campus to check requirements."));
        return facts;
    }

    // 2. The requirement courses among the catalog courses of the year (exactly as stored) that
    // are offered at the student's campus.
    for (CatalogCourse* course : m_catalog) {
        if (course->catalogYear() != student.catalogYear() || !course->isOffered(facts.campus))
            continue;
        const QString code = normalizedCourseCode(course->courseCode());
        facts.applicable.append({course, code});
        // Only the introductory code and the listed health-system codes enter the prerequisite
        // sets.
        if (code == introductoryCourseCode)
            facts.introductoryCodes.insert(code);
        else if (healthSystemCourseCodes.contains(code))
            facts.healthSystemCodes.insert(code);
    }
    // Both sets must be non-empty. A catalog offering only one of the health-system codes still
    // passes, since either one satisfies that requirement.
    if (facts.introductoryCodes.isEmpty() || facts.healthSystemCodes.isEmpty()) {
        facts.setupProblem = unknown(QStringLiteral(
            "Configure the introductory and health system course requirements for this catalog and campus."));
    }
    return facts;
}

void EligibilityJudge::project(const Student& student, StudentFacts& facts)
{
    facts.projected = true;

    // 4. The audit must leave a clean count of completed credits below the minimum.
    const DegreeAuditResult audit = DegreeAudit::audit(student, m_catalog, m_groups);
    // An assumed catalog year or any unverified credit makes the count unreliable. A student
    // already at or over the minimum has nothing left to project. All of these send the advisor to
    // review.
    if (audit.catalogYearAssumed || audit.unverifiedCredits > Decimal(0) ||
        audit.completedCredits >= DegreeAudit::minimumTotalCredits) {
        facts.projectionProblem =
            unknown(QStringLiteral("Review earned credits and the student's final term."));
        return;
    }

    // 5. The planned and in-progress courses not yet completed, in attempt order.
    const QList<CourseAttempt*>& attempts = student.courseAttempts();
    // Any completed attempt, whatever its grade, removes its code from the plan below. A retake
    // that is planned after a completed attempt therefore adds no credits.
    QSet<QString> completedCodes;
    for (const CourseAttempt* attempt : attempts) {
        if (attempt->status() == CourseAttemptStatus::completed)
            completedCodes.insert(normalizedCourseCode(attempt->courseCode()));
    }
    struct Remaining {
        const CourseAttempt* attempt;
        QString code;
        std::optional<AcademicTerm> term;
    };
    QList<Remaining> remaining;
    for (const CourseAttempt* attempt : attempts) {
        if (attempt->status() != CourseAttemptStatus::planned &&
            attempt->status() != CourseAttemptStatus::inProgress)
            continue;
        QString code = normalizedCourseCode(attempt->courseCode());
        if (!completedCodes.contains(code))
            remaining.append({attempt, std::move(code), AcademicTerm::parse(attempt->term())});
    }

    // 6. Every remaining course needs a readable term.
    for (const Remaining& r : std::as_const(remaining)) {
        if (!r.term) {
            facts.projectionProblem = unknown(QStringLiteral(
                "Add terms to planned and in-progress courses to project the final semester."));
            return;
        }
    }

    // 7. No course planned twice.
    QSet<QString> seen;
    for (const Remaining& r : std::as_const(remaining)) {
        // Two remaining attempts with one normalised code, such as a planned and an in-progress
        // attempt of the same course, stop the projection.
        if (seen.contains(r.code)) {
            facts.projectionProblem =
                unknown(QStringLiteral("Review repeated planned courses before projecting credits."));
            return;
        }
        seen.insert(r.code);
    }

    // 8. One catalog entry per remaining course: the student's own campus wins over all-campus
    // entries (an unrecognised campus counts as all campuses).
    struct Pair {
        AcademicTerm term;
        Decimal credits;
    };
    QList<Pair> pairs;
    pairs.reserve(remaining.size());
    for (const Remaining& r : std::as_const(remaining)) {
        QList<const CatalogCourse*> ownCampus;
        QList<const CatalogCourse*> everyCampus;
        for (const auto& [course, code] : std::as_const(facts.applicable)) {
            if (code != r.code)
                continue;
            // An entry counts for its own campus, or for all campuses when its campus is unknown.
            // Own-campus entries win whenever at least one exists.
            if (course->campus() == facts.campus)
                ownCampus.append(course);
            else if (course->campus() == Campus::unknown)
                everyCampus.append(course);
        }
        const auto& candidates = ownCampus.isEmpty() ? everyCampus : ownCampus;
        // No entry, or several, leaves the credits ambiguous. For example, two own-campus entries
        // for one code stop the projection rather than picking one.
        if (candidates.size() != 1) {
            facts.projectionProblem = unknown(u"Review the catalog entry for " % r.attempt->courseCode() %
                                              u" before projecting credits.");
            return;
        }
        pairs.append({*r.term, candidates.first()->credits()});
    }

    // 9. The first term in which the completed and planned credits reach the minimum.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.term < b.term; });
    // Example with minimum M: completed credits of M-10, then 6 credits planned in term A and 6 in
    // a later term B. After A the total is M-4 and after B it is M+2, so B becomes the projected
    // final term.
    Decimal total = audit.completedCredits;
    for (const Pair& pair : std::as_const(pairs)) {
        total += pair.credits;
        if (total >= DegreeAudit::minimumTotalCredits) {
            facts.projectedFinalTerm = pair.term;
            return;
        }
    }
    // Running out of planned courses before the minimum leaves projectedFinalTerm unset and gives
    // this unknown.
    facts.projectionProblem = unknown(u"The recorded course plan does not yet reach " %
                                      decimalText(DegreeAudit::minimumTotalCredits) % u" credits.");
}

PracticumEligibility EligibilityJudge::judge(const Student& student, PracticumKind kind, AcademicTerm term)
{
    StudentFacts& facts = factsFor(student);
    // Setup problems come before everything else, so a missing campus hides the prerequisite and
    // projection results.
    if (facts.setupProblem)
        return *facts.setupProblem;

    // 3. Prerequisites before the placement term.
    const QList<CourseAttempt*>& attempts = student.courseAttempts();
    // Prerequisites depend on the term, so they are checked on every call, unlike the cached setup
    // and projection.
    const PrerequisiteStatus intro = prerequisiteStatus(facts.introductoryCodes, attempts, student, term);
    const PrerequisiteStatus system = prerequisiteStatus(facts.healthSystemCodes, attempts, student, term);
    // Missing on either set refuses outright. Pending passes, so a prerequisite planned before the
    // placement term is enough to continue.
    if (intro == PrerequisiteStatus::missing || system == PrerequisiteStatus::missing) {
        return {State::ineligible,
                QStringLiteral(
                    "Complete the catalog's introductory and health system requirements before this term.")};
    }
    // Checked only after missing, so a missing set together with a set that needs verification
    // still gives ineligible.
    if (intro == PrerequisiteStatus::needsVerification || system == PrerequisiteStatus::needsVerification)
        return unknown(QStringLiteral("Verify prerequisite grades and course terms."));

    // 4.–9. The audit and the projected final semester.
    if (!facts.projected)
        project(student, facts);
    if (facts.projectionProblem)
        return *facts.projectionProblem;

    // 10. and 11. The placement term against the projected final semester.
    const AcademicTerm last = facts.projectedFinalTerm;
    const QString projected = u"Projected eligible: final semester is " % last.title() %
                              u", assuming planned courses are completed successfully.";
    // With projected final term L, a co-op is allowed in any term before L. A capstone is allowed
    // only in L or L.advanced(-1), so a capstone two terms before L is refused.
    if (kind == PracticumKind::coop) {
        if (term < last)
            return {State::projected, projected};
        return {State::ineligible,
                u"Co-op must be before the projected final semester (" % last.title() % u")."};
    }
    if (term == last || term == last.advanced(-1))
        return {State::projected, projected};
    return {State::ineligible,
            u"Capstone must be in the projected final or preceding semester (" % last.title() % u")."};
}

PracticumEligibility eligibility(const Student& student, PracticumKind kind, AcademicTerm term,
                                 const QList<CatalogCourse*>& catalog, const QList<RequirementGroup*>& groups)
{
    // A fresh judge on every call throws its cache away, so repeated calls each run a full audit.
    return EligibilityJudge(catalog, groups).judge(student, kind, term);
}

std::optional<PracticumEligibility> eligibilityInContext(const Student& student, PracticumKind kind,
                                                         AcademicTerm term, EligibilityJudge* judge)
{
    // A student outside any context gives none even when a judge is given.
    if (!student.context())
        return std::nullopt;
    if (judge)
        return judge->judge(student, kind, term);
    auto fetched = EligibilityJudge::fromContext(*student.context());
    if (!fetched)
        return std::nullopt;
    return fetched->judge(student, kind, term);
}

QString stateText(PracticumEligibility::State state)
{
    switch (state) {
    case State::eligible:
        return QStringLiteral("Eligible");
    case State::projected:
        return QStringLiteral("Projected eligible");
    case State::ineligible:
        return QStringLiteral("Not eligible");
    case State::unknown:
        // unknown breaks out of the switch to the shared return after it.
        break;
    }
    return QStringLiteral("Needs review");
}

} // namespace PracticumPlanner
