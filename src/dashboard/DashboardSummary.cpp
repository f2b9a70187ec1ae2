#include "dashboard/DashboardSummary.h"

#include "model/Advising.h"
#include "model/OpenStatus.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "model/TextRules.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The calendar day of moment in reference's time zone. Moments already in that zone (the store's
// dates are local time, like the screen's clock) are read without any conversion.
QDate dayIn(const QDateTime& moment, const QDateTime& reference)
{
    if (!moment.isValid())
        return {};
    switch (reference.timeSpec()) {
    case Qt::LocalTime:
        return moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toLocalTime().date();
    case Qt::UTC:
        return moment.timeSpec() == Qt::UTC ? moment.date() : moment.toUTC().date();
    case Qt::OffsetFromUTC:
        return moment.toOffsetFromUtc(reference.offsetFromUtc()).date();
    case Qt::TimeZone:
        return moment.toTimeZone(reference.timeZone()).date();
    }
    return moment.date();
}

// Whole calendar days from one day to another; 0 when either is unknown.
qint64 daysBetween(const QDate& from, const QDate& to)
{
    return from.isValid() && to.isValid() ? from.daysTo(to) : 0;
}

// The order of two ids' upper-case text, without making the text: the text is the id's fields
// as fixed-width hexadecimal digits, and '0'-'9' sort before 'A'-'F', so it orders as the fields
// do numerically, field by field.
int compareIdText(const QUuid& a, const QUuid& b)
{
    if (a.data1 != b.data1)
        return a.data1 < b.data1 ? -1 : 1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2 ? -1 : 1;
    if (a.data3 != b.data3)
        return a.data3 < b.data3 ? -1 : 1;
    return std::memcmp(a.data4, b.data4, sizeof a.data4);
}

// Ranks texts by localized standard comparison: texts that compare the same share a rank, so
// sorting by rank is sorting by the collator while comparing each distinct text only a few times.
class TextRanks {
public:
    void add(const QString& text) { m_ranks.insert(text, 0); }

    void assign()
    {
        std::vector<QString> texts;
        texts.reserve(std::size_t(m_ranks.size()));
        for (auto it = m_ranks.cbegin(); it != m_ranks.cend(); ++it)
            texts.push_back(it.key());
        const QCollator& collator = localizedStandardCollator();
        std::sort(texts.begin(), texts.end(),
                  [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        int rank = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0 && collator.compare(texts[i - 1], texts[i]) != 0)
                ++rank;
            m_ranks[texts[i]] = rank;
        }
    }

    int rank(const QString& text) const { return m_ranks.value(text); }

private:
    QHash<QString, int> m_ranks;
};

void sortTasks(QList<DashboardSummary::TaskItem>& tasks, const TextRanks& ranks)
{
    struct Keyed {
        qint64 day;
        int name;
        const DashboardSummary::TaskItem* item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(tasks.size()));
    for (const DashboardSummary::TaskItem& item : std::as_const(tasks))
        keyed.push_back({item.dueDay.toJulianDay(), ranks.rank(item.task->nextAction()), &item});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.day != b.day)
            return a.day < b.day;
        if (a.name != b.name)
            return a.name < b.name;
        return compareIdText(a.item->task->id(), b.item->task->id()) < 0;
    });
    QList<DashboardSummary::TaskItem> sorted;
    sorted.reserve(tasks.size());
    for (const Keyed& k : keyed)
        sorted.append(*k.item);
    tasks = std::move(sorted);
}

} // namespace

QUuid DashboardSummary::ContactItem::id() const
{
    return student ? student->id() : QUuid();
}

QUuid DashboardSummary::TaskItem::id() const
{
    return task ? task->id() : QUuid();
}

QUuid DashboardSummary::MatterItem::id() const
{
    return matter ? matter->id() : QUuid();
}

bool DashboardSummary::regionAppliesToCampus(const QString& region, std::optional<Campus> campus)
{
    if (!campus)
        return true;
    switch (*campus) {
    case Campus::marrisford:
    case Campus::tovanne:
    case Campus::sarnholt:
        return region != QLatin1String("Canada");
    case Campus::quellby:
        return region != QLatin1String("United States");
    case Campus::online:
    case Campus::unknown:
        return true;
    }
    return true;
}

DashboardSummary DashboardSummary::build(const QList<Student*>& students, const QList<AcademicEvent>& events,
                                         const std::optional<StudentDirectory>& filters, const QDateTime& now,
                                         const QCalendar& calendar)
{
    const StudentDirectory directory = filters.value_or(StudentDirectory{});
    const qint64 thresholdMonths = ContactStatus::thresholdMonthsSetting();
    const QDate today = dayIn(now, now);
    QDate windowEnd = today.addDays(windowDays);
    if (!windowEnd.isValid())
        windowEnd = today;

    DashboardSummary summary;
    summary.now = now;
    summary.currentTerm = AcademicTerm::containing(today);
    summary.totalStudentCount = students.size();
    summary.filteredStudents = directory.filter(students, now, thresholdMonths, calendar);

    TextRanks nextActions;
    for (Student* student : std::as_const(summary.filteredStudents)) {
        const StudentStatusCategory category = studentStatusCategory(student->studentStatus());
        if (category != StudentStatusCategory::graduated && category != StudentStatusCategory::withdrawn) {
            ContactStatus status = ContactStatus::compute(*student, now, thresholdMonths, calendar);
            if (status.state == ContactStatus::State::overdue) {
                const qint64 late = daysBetween(dayIn(status.dueDate, now), today);
                summary.overdueContacts.append({student, std::move(status), std::max<qint64>(late, 0)});
            }
        }

        if (!student->timelineReviewReason().isEmpty())
            summary.timelineReviewStudents.append(student);

        for (AdvisingMatter* matter : student->matters()) {
            if (!isOpen(matter->status()))
                continue;
            MatterItem matterItem{matter, student, 0, 0};
            for (AdvisingTask* task : matter->tasks()) {
                if (!isOpen(task->status()))
                    continue;
                ++matterItem.openTaskCount;
                const std::optional<QDateTime>& due = task->dueDate();
                if (!due)
                    continue;
                const QDate dueDay = dayIn(*due, now);
                const qint64 days = daysBetween(today, dueDay);
                const TaskItem item{task, matter, student, dueDay, days};
                if (days < 0) {
                    summary.overdueTasks.append(item);
                    ++matterItem.overdueTaskCount;
                } else if (days == 0) {
                    summary.dueTodayTasks.append(item);
                } else if (dueDay <= windowEnd) {
                    summary.upcomingTasks.append(item);
                } else {
                    continue;
                }
                nextActions.add(task->nextAction());
            }
            summary.unresolvedMatters.append(matterItem);
        }
    }

    // The filtered students come in directory order (full name, then id text), which is what
    // breaks ties between equal due dates, so a stable sort by the due date alone is enough.
    std::stable_sort(summary.overdueContacts.begin(), summary.overdueContacts.end(),
                     [](const ContactItem& a, const ContactItem& b) {
                         return a.status.dueDate.toMSecsSinceEpoch() < b.status.dueDate.toMSecsSinceEpoch();
                     });

    nextActions.assign();
    sortTasks(summary.overdueTasks, nextActions);
    sortTasks(summary.dueTodayTasks, nextActions);
    sortTasks(summary.upcomingTasks, nextActions);

    struct KeyedMatter {
        qsizetype overdue;
        qint64 opened;
        const MatterItem* item;
    };
    std::vector<KeyedMatter> matters;
    matters.reserve(std::size_t(summary.unresolvedMatters.size()));
    for (const MatterItem& item : std::as_const(summary.unresolvedMatters))
        matters.push_back({item.overdueTaskCount, item.matter->openedDate().toMSecsSinceEpoch(), &item});
    std::stable_sort(matters.begin(), matters.end(), [](const KeyedMatter& a, const KeyedMatter& b) {
        if (a.overdue != b.overdue)
            return a.overdue > b.overdue;
        if (a.opened != b.opened)
            return a.opened < b.opened;
        return compareIdText(a.item->matter->id(), b.item->matter->id()) < 0;
    });
    QList<MatterItem> sortedMatters;
    sortedMatters.reserve(summary.unresolvedMatters.size());
    for (const KeyedMatter& k : matters)
        sortedMatters.append(*k.item);
    summary.unresolvedMatters = std::move(sortedMatters);

    // Academic dates: selected, of a region the campus keeps, from today to the window's end.
    for (const AcademicEvent& event : events) {
        if (!event.selected || !regionAppliesToCampus(event.region(), directory.campus))
            continue;
        const QDate day = dayIn(event.date, now);
        if (!day.isValid() || day < today || day > windowEnd)
            continue;
        summary.upcomingCalendarEvents.append({event, std::max<qint64>(daysBetween(today, day), 0)});
    }
    const QCollator& collator = localizedStandardCollator();
    std::stable_sort(summary.upcomingCalendarEvents.begin(), summary.upcomingCalendarEvents.end(),
                     [&collator](const CalendarItem& a, const CalendarItem& b) {
                         const qint64 am = a.event.date.toMSecsSinceEpoch();
                         const qint64 bm = b.event.date.toMSecsSinceEpoch();
                         if (am != bm)
                             return am < bm;
                         return collator.compare(a.event.title, b.event.title) < 0;
                     });
    return summary;
}

QString DashboardSummary::dueText(qint64 days)
{
    if (days < -1)
        return QString::number(-days) + QStringLiteral(" days overdue");
    if (days == -1)
        return QStringLiteral("1 day overdue");
    if (days == 0)
        return QStringLiteral("Due today");
    if (days == 1)
        return QStringLiteral("Due tomorrow");
    return QStringLiteral("Due in ") + QString::number(days) + QStringLiteral(" days");
}
