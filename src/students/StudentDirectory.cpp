/*
 * Filters and orders the student directory and formats the text of its rows. filter() tests each
 * student by search, campus, status and attention, in that order, and then passes the survivors to
 * sortInDirectoryOrder. That sort orders by cached collator sort keys, with the id text breaking
 * name ties; studentDirectoryOrder compares a single pair the same way. The key cache is static
 * state shared across calls, and it is emptied only when a sort begins with more than 100000 names
 * in it.
 */
#include "students/StudentDirectory.h"
#include "model/TextRules.h"

#include "interactions/ContactStatus.h"
#include "model/Advising.h"
#include "model/CampusInference.h"
#include "model/Student.h"
#include "students/StudentDraft.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <unordered_map>

namespace {

const QCollator& nameCollator()
{
    return localizedStandardCollator();
}

QString idText(const Student* s)
{
    return uuidText(s->id());
}

// Sort keys of names already seen, so that redraws of a large caseload do not rebuild them.
// Node-based, so a key's address stays valid until the cache is emptied (only between sorts).
// Main thread only, like every reader of the records.
std::unordered_map<QString, QCollatorSortKey>& sortKeyCache()
{
    static std::unordered_map<QString, QCollatorSortKey> cache;
    return cache;
}

const QCollatorSortKey& sortKeyFor(const QString& name)
{
    auto& cache = sortKeyCache();
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, nameCollator().sortKey(name)).first;
    return it->second;
}

// Tasks without a due date never count. The test is strictly before the start of today, so at
// 15:00 a task due at 09:00 today is not overdue, while one due at any time yesterday is.
bool hasOverdueTask(const Student& s, const QDateTime& todayStart)
{
    const QList<AdvisingTask*> tasks = s.openTasks();
    return std::any_of(tasks.begin(), tasks.end(),
                       [&](const AdvisingTask* t) { return t->dueDate() && *t->dueDate() < todayStart; });
}

} // namespace

bool StudentDirectory::isFiltering() const
{
    // The search is trimmed first, so a search made only of spaces does not count as filtering.
    return !trimmedWhitespace(search).isEmpty() || campus.has_value() ||
           status != StudentStatusFilter::currentlyEnrolled() || attention != StudentAttention::all;
}

QList<Student*> StudentDirectory::filter(const QList<Student*>& students, const QDateTime& now,
                                         const QCalendar& calendar, const QTimeZone& zone) const
{
    const bool needsContactRule =
        attention == StudentAttention::needsContact || attention == StudentAttention::approvedLeave;
    // Only the needsContact and approvedLeave facets pass the threshold on to ContactStatus, so
    // the stored setting is read only when one of them is chosen.
    return filter(students, now, needsContactRule ? ContactStatus::thresholdMonthsSetting() : 3, calendar,
                  zone);
}

QList<Student*> StudentDirectory::filter(const QList<Student*>& students, const QDateTime& now,
                                         qint64 thresholdMonths, const QCalendar& calendar,
                                         const QTimeZone& zone) const
{
    const QString query = trimmedWhitespace(search);
    const QString foldedQuery = Student::caseFolded(query);
    // Computed once per call so that every student's overdue test uses the same boundary: the
    // midnight that starts the day now falls on in zone.
    const QDateTime todayStart = startOfDayIn(dayIn(now, zone), zone);
    QList<Student*> out;
    for (Student* s : students) {
        if (!foldedQuery.isEmpty() && !s->foldedSearchText().contains(foldedQuery))
            continue;
        if (campus && inferCampus(s->location()) != *campus)
            continue;
        if (!status.matches(s->studentStatus()))
            continue;
        bool keep = true;
        switch (attention) {
        case StudentAttention::all:
            break;
        case StudentAttention::needsContact:
            keep = ContactStatus::compute(*s, now, thresholdMonths, calendar, zone).state ==
                   ContactStatus::State::overdue;
            break;
        case StudentAttention::overdueTasks:
            keep = hasOverdueTask(*s, todayStart);
            break;
        case StudentAttention::unresolvedMatters:
            keep = !s->openMatters().isEmpty();
            break;
        case StudentAttention::timelineReview:
            keep = s->needsTimelineReview();
            break;
        case StudentAttention::approvedLeave:
            keep = ContactStatus::compute(*s, now, thresholdMonths, calendar, zone).state ==
                   ContactStatus::State::paused;
            break;
        }
        if (keep)
            out.append(s);
    }
    // Sorting here gives callers directory order whatever order the students arrived in.
    sortInDirectoryOrder(out);
    return out;
}

bool studentDirectoryOrder(const Student* a, const Student* b)
{
    const int byName = nameCollator().compare(a->fullName(), b->fullName());
    if (byName != 0)
        return byName < 0;
    // Equal names fall back to the id text, so two students with the same name keep one fixed
    // order from one redraw to the next.
    return idText(a) < idText(b);
}

void sortInDirectoryOrder(QList<Student*>& students)
{
    struct Keyed {
        const QCollatorSortKey* key;
        Student* student;
    };
    // The clear runs before this sort takes any key address, and later inserts into the map do not
    // move existing nodes, so every pointer in keyed stays valid until the sort ends.
    if (sortKeyCache().size() > 100000)
        sortKeyCache().clear();
    std::vector<Keyed> keyed;
    keyed.reserve(students.size());
    for (Student* s : students)
        keyed.push_back({&sortKeyFor(s->fullName()), s});
    // This is the same comparison as studentDirectoryOrder, but it works on precomputed keys, so
    // each name is keyed once rather than once per comparison.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int byName = a.key->compare(*b.key);
        if (byName != 0)
            return byName < 0;
        return idText(a.student) < idText(b.student);
    });
    for (qsizetype i = 0; i < students.size(); ++i)
        students[i] = keyed[std::size_t(i)].student;
}

// The first occurrence of each exact text is kept; std::sort then orders by character code, so
// "Enrolled" and "enrolled" are both kept and the upper-case one comes first.
QStringList studentStatusOptions(const QList<Student*>& students)
{
    QSet<QString> seen;
    QStringList out;
    for (const Student* s : students) {
        const QString& status = s->studentStatus();
        if (!status.isEmpty() && !seen.contains(status)) {
            seen.insert(status);
            out.append(status);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString studentDirectorySubtitle(const Student& student)
{
    QStringList parts;
    if (!student.location().isEmpty())
        parts.append(student.location());
    if (!student.startTerm().isEmpty())
        parts.append(student.startTerm());
    if (!parts.isEmpty())
        return parts.join(QStringLiteral(" \u00B7 "));
    return student.hvEmailAddress();
}

QString openTaskCountText(qsizetype count)
{
    // Zero and negative counts give the empty text; 1 gives "1 task" and 5 gives "5 tasks".
    if (count <= 0)
        return {};
    return QString::number(count) + (count == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks"));
}
