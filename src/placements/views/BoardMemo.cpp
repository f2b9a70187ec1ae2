/*
 * Keeps one BoardMemo as a direct child of the model context, found again on each call to of().
 * of() recomputes a stamp from the change counts of the judged record types. When the stamp
 * differs, or on first use, it rebuilds the judge and the name-sorted student lists and empties
 * every lazy cache. The caches are keyed by Student pointer or term index and fill only when a
 * caller first asks.
 */
#include "placements/views/BoardMemo.h"

#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/StudentStatus.h"
#include "model/TextRules.h"
#include "placements/PlanningBoard.h"

#include <QStringList>

namespace {

// What the eligibility rules read, as one number: the change counts of the students, course
// attempts, audit adjustments, planned terms, catalog courses, offerings and requirement groups.
// Any insert, delete, change, restore or rollback of one of them changes it.
quint64 judgedRecordsStamp(const ModelContext& context)
{
    // Each count is XORed in and then multiplied, so a count's position matters and a change to
    // any one type alters the result.
    quint64 stamp = 14695981039346656037ull;
    for (const RecordType type : {Student::staticType, CourseAttempt::staticType, AuditAdjustment::staticType,
                                  PlannedTerm::staticType, CatalogCourse::staticType,
                                  CourseOffering::staticType, RequirementGroup::staticType})
        stamp = (stamp ^ context.changeCount(type)) * 1099511628211ull;
    return stamp;
}

// The students' names, as a column's tooltip lists them.
QString namesText(const QList<Student*>& students)
{
    QStringList names;
    names.reserve(students.size());
    for (const Student* s : students)
        names << s->fullName();
    return names.join(QStringLiteral(", "));
}

} // namespace

BoardMemo::BoardMemo(ModelContext* context)
    : QObject(context)
{}

BoardMemo& BoardMemo::of(ModelContext& context)
{
    // Creates the memo on first use; parenting it to the context ties its lifetime to the context.
    auto* memo = context.findChild<BoardMemo*>(QString(), Qt::FindDirectChildrenOnly);
    if (!memo)
        memo = new BoardMemo(&context);
    const quint64 stamp = judgedRecordsStamp(context);
    // m_fresh starts false, so the first call always builds, even if the stamp happened to equal
    // the initial zero.
    if (memo->m_fresh && stamp == memo->m_stamp)
        return *memo;
    memo->m_fresh = true;
    memo->m_stamp = stamp;
    auto judge = PracticumPlanner::EligibilityJudge::fromContext(context);
    // Held in a shared pointer, so a copy taken before a rebuild stays alive after the memo points
    // at a new judge.
    memo->judge = judge ? std::make_shared<PracticumPlanner::EligibilityJudge>(std::move(*judge)) : nullptr;
    memo->studentsByName = PlanningBoard::studentsByName(context.fetchOrEmpty<Student>());
    memo->enrolledByName.clear();
    // Filters the already sorted list, so the enrolled ones keep the name order with no second
    // sort.
    for (Student* s : std::as_const(memo->studentsByName)) {
        if (studentStatusCategory(s->studentStatus()) == StudentStatusCategory::enrolled)
            memo->enrolledByName.append(s);
    }
    // The caches hold results computed from the old records and keyed by pointers that may no
    // longer be valid, so they are emptied on every rebuild.
    memo->m_finalTerms.clear();
    memo->m_states.clear();
    memo->m_nameKeys.clear();
    memo->m_graduatingNames.clear();
    return *memo;
}

QCollatorSortKey BoardMemo::nameKey(const Student& student)
{
    const auto it = m_nameKeys.constFind(&student);
    if (it != m_nameKeys.cend())
        return *it;
    return *m_nameKeys.insert(&student, localizedStandardCollator().sortKey(student.fullName()));
}

// Keyed by term alone: after the first call for a term, later calls return the stored text
// whatever list they pass, until the next rebuild.
QString BoardMemo::graduatingNames(AcademicTerm term, const QList<Student*>& graduating)
{
    const auto it = m_graduatingNames.constFind(term.index());
    if (it != m_graduatingNames.cend())
        return *it;
    return *m_graduatingNames.insert(term.index(), namesText(graduating));
}

std::optional<AcademicTerm> BoardMemo::finalTerm(const Student* student, const QTimeZone& zone)
{
    const auto it = m_finalTerms.constFind(student);
    if (it != m_finalTerms.cend())
        return *it;
    // Stores an empty result too, so a student with no final term is not worked out again.
    return *m_finalTerms.insert(student, PracticumPlanner::finalTerm(student, zone));
}

BoardMemo::State BoardMemo::state(const Student& student, PracticumKind kind, AcademicTerm term,
                                  PracticumPlanner::EligibilityJudge* judge)
{
    // Only states from the memo's own judge are cached; another judge's answer is computed every
    // time and never stored.
    if (judge != this->judge.get())
        return judge->judge(student, kind, term).state;
    // Example: term index 7 with a kind whose value is 1 gives the key (student, 15).
    const std::pair<const Student*, qint64> key{&student, term.index() * 2 + int(kind)};
    const auto it = m_states.constFind(key);
    if (it != m_states.cend())
        return *it;
    return *m_states.insert(key, judge->judge(student, kind, term).state);
}
