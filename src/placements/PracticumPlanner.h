#pragma once

// The placement rule book: whether a student may take a capstone or a co-op in a term.
//
// - finalTerm: the student's last term, from the expected graduation date (the session-term rule:
//   January belongs to the previous fall).
// - timingProblem: the term-order check of a placement term against that final term.
// - prerequisiteStatus: the status of one required course set before a term.
// - eligibility: the judgement from catalog, prerequisites, the degree audit and the projection
//   of the final semester from the recorded course plan.
//
// All are pure reads of the records they are given, on the main thread; none fails and none
// writes. Every refusal is one plain sentence for the advisor, shown unchanged by the screens.
// The card operations that apply these rules are in placements/PracticumCards.h.

#include "model/AcademicTerm.h"
#include "model/Decimal.h"
#include "model/Enums.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>

class CatalogCourse;
class CourseAttempt;
class ModelContext;
class RequirementGroup;
class Student;

// The judgement of one student for one kind of placement in one term. Recomputed whenever it is
// shown, never stored. The rules produce only projected, ineligible and unknown; eligible exists
// for the screens' labels.
struct PracticumEligibility {
    enum class State { eligible, projected, ineligible, unknown };

    State state = State::unknown;
    QString explanation; // one sentence for the advisor

    friend bool operator==(const PracticumEligibility&, const PracticumEligibility&) = default;
};

namespace PracticumPlanner {

// The status of one required course set before a placement term.
enum class PrerequisiteStatus {
    satisfied,         // passed, in a readable term before the placement term
    pending,           // in progress or planned in a readable term before it
    missing,           // neither
    needsVerification, // a completed attempt whose grade or term cannot be relied on
};

// Normalised codes of the introductory course and of the two health-system courses (either one
// of which satisfies that requirement).
inline const QString introductoryCourseCode = QStringLiteral("VORN 5101");
inline const QStringList healthSystemCourseCodes = {QStringLiteral("VORN 5105"), QStringLiteral("VORN 5106")};

// The student's final term: the term in session at the expected graduation date in zone
// (February–May spring, June–August summer, September–December fall, January the previous
// fall). None without a student or without a date.
std::optional<AcademicTerm> finalTerm(const Student* student, const QTimeZone& zone);

// The broken timing rule for a placement of kind in term, given the student's final term, or
// none. Without a final term nothing is refused. In order: a term after the final term; a co-op
// in the final term; a capstone before the last three terms.
std::optional<QString> timingProblem(PracticumKind kind, AcademicTerm term,
                                     const std::optional<AcademicTerm>& finalTerm);

// The status of the course set codes (normalised) among attempts for a placement in term. Grades
// are judged by the audit's grade rule under the student's catalog year.
PrerequisiteStatus prerequisiteStatus(const QSet<QString>& codes, const QList<CourseAttempt*>& attempts,
                                      const Student& student, AcademicTerm term);

// Judges students against one catalog and one set of requirement groups, remembering for each
// student what does not depend on the kind or the term (the applicable catalog and the degree
// audit with its projection of the final semester), so that judging many kinds and terms costs
// one audit per student. The lists and the records must not change while the judge is in use:
// make one for one redraw of a screen and drop it afterwards. Results are exactly those of
// eligibility() below.
class EligibilityJudge {
public:
    // Borrows nothing: the lists are copied (the records themselves are borrowed).
    EligibilityJudge(QList<CatalogCourse*> catalog, QList<RequirementGroup*> groups);

    // A judge over every catalog course and requirement group of context (no filter, no order),
    // or none when either fetch fails.
    static std::optional<EligibilityJudge> fromContext(const ModelContext& context);

    PracticumEligibility judge(const Student& student, PracticumKind kind, AcademicTerm term);

private:
    struct StudentFacts;
    StudentFacts& factsFor(const Student& student);
    void project(const Student& student, StudentFacts& facts);

    QList<CatalogCourse*> m_catalog;
    QList<RequirementGroup*> m_groups;
    QHash<const Student*, std::shared_ptr<StudentFacts>> m_facts;
};

// The eligibility of student for a placement of kind in term. Pass every catalog course (any year
// and campus) and every requirement group, unfiltered: the rules select what applies. Runs a full
// degree audit when the prerequisites allow it; caches nothing.
PracticumEligibility eligibility(const Student& student, PracticumKind kind, AcademicTerm term,
                                 const QList<CatalogCourse*>& catalog,
                                 const QList<RequirementGroup*>& groups);

// The eligibility judged with the catalog and groups fetched from the student's own context, as
// the card rules and the board's menus check it: none when the student belongs to no context or
// a fetch fails. With a judge, the judge is used instead of fetching (it must hold every catalog
// course and group of that context).
std::optional<PracticumEligibility> eligibilityInContext(const Student& student, PracticumKind kind,
                                                         AcademicTerm term,
                                                         EligibilityJudge* judge = nullptr);

// The label of a state: "Eligible", "Projected eligible", "Not eligible", "Needs review".
QString stateText(PracticumEligibility::State state);

} // namespace PracticumPlanner
