#include "dashboard/DashboardSummary.h"

#include "model/Advising.h"
#include "model/Moments.h"
#include "model/OpenStatus.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "model/TextRules.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Whole calendar days from one day to another; 0 when either is unknown.
qint64 daysBetween(const QDate& from, const QDate& to)
{
    return from.isValid() && to.isValid() ? from.daysTo(to) : 0;
}

// An id as a sort key that orders as its upper-case text does, without making the text: the text
// is the id's fields as fixed-width hexadecimal digits, and '0'-'9' sort before 'A'-'F', so the
// text orders as the fields do numerically, one after the other.
struct IdKey {
    quint64 high = 0;
    quint64 low = 0;

    explicit IdKey(const QUuid& id)
        : high((quint64(id.data1) << 32) | (quint64(id.data2) << 16) | id.data3)
    {
        for (uchar byte : id.data4)
            low = (low << 8) | byte;
    }
    friend auto operator<=>(const IdKey&, const IdKey&) = default;
};

// Numbers the distinct texts it is given, then ranks them by localized standard comparison (texts
// that compare the same share a rank), so that a list can be sorted by text while each distinct
// text is looked up once and compared only a few times.
class TextRanks {
public:
    int indexOf(const QString& text)
    {
        const auto it = m_indexes.constFind(text);
        if (it != m_indexes.cend())
            return *it;
        const int index = int(m_texts.size());
        m_indexes.insert(text, index);
        m_texts.push_back(text);
        return index;
    }

    // The rank of every index, in index order.
    std::vector<int> ranks() const
    {
        std::vector<int> order(m_texts.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        const QCollator& collator = localizedStandardCollator();
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(m_texts[std::size_t(a)], m_texts[std::size_t(b)]) < 0;
        });
        std::vector<int> ranks(m_texts.size());
        int rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 &&
                collator.compare(m_texts[std::size_t(order[i - 1])], m_texts[std::size_t(order[i])]) != 0)
                ++rank;
            ranks[std::size_t(order[i])] = rank;
        }
        return ranks;
    }

private:
    QHash<QString, int> m_indexes;
    std::vector<QString> m_texts;
};

// A task list with the sort keys of its items, gathered in the one pass over the records.
struct TaskList {
    struct Key {
        qint64 day;
        int name; // index in the TextRanks of next actions
        IdKey id;
    };
    QList<DashboardSummary::TaskItem> items;
    std::vector<Key> keys;

    void append(const DashboardSummary::TaskItem& item, int name)
    {
        items.append(item);
        keys.push_back({item.dueDay.toJulianDay(), name, IdKey(item.task->id())});
    }

    // By due day, then next action, then id text.
    QList<DashboardSummary::TaskItem> sorted(const std::vector<int>& nameRanks) const
    {
        std::vector<std::size_t> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const Key& x = keys[a];
            const Key& y = keys[b];
            if (x.day != y.day)
                return x.day < y.day;
            const int xr = nameRanks[std::size_t(x.name)];
            const int yr = nameRanks[std::size_t(y.name)];
            if (xr != yr)
                return xr < yr;
            return x.id < y.id;
        });
        QList<DashboardSummary::TaskItem> out;
        out.reserve(items.size());
        for (std::size_t i : order)
            out.append(items.at(qsizetype(i)));
        return out;
    }
};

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
                                         const QCalendar& calendar, const QTimeZone& zone)
{
    const StudentDirectory directory = filters.value_or(StudentDirectory{});
    const qint64 thresholdMonths = ContactStatus::thresholdMonthsSetting();
    const QDate today = dayIn(now, zone);
    QDate windowEnd = today.addDays(windowDays);
    if (!windowEnd.isValid())
        windowEnd = today;

    DashboardSummary summary;
    summary.now = inZone(now, zone); // the greeting reads its date
    summary.currentTerm = AcademicTerm::containing(today);
    summary.totalStudentCount = students.size();
    summary.filteredStudents = directory.filter(students, now, thresholdMonths, calendar, zone);

    // Every filtered student passed the status facet; with "Currently enrolled" that already
    // says they are enrolled, so only the other facets need the status classified again.
    const bool allEnrolled = directory.status == StudentStatusFilter::currentlyEnrolled();
    TextRanks nextActions;
    TaskList overdueTasks;
    TaskList dueTodayTasks;
    TaskList upcomingTasks;
    struct MatterKey {
        qsizetype overdue;
        qint64 opened;
        IdKey id;
    };
    std::vector<MatterKey> matterKeys;
    std::vector<qint64> contactDue;

    for (Student* student : std::as_const(summary.filteredStudents)) {
        const StudentStatusCategory category =
            allEnrolled ? StudentStatusCategory::enrolled : studentStatusCategory(student->studentStatus());
        if (category != StudentStatusCategory::graduated && category != StudentStatusCategory::withdrawn) {
            ContactStatus status = ContactStatus::compute(*student, now, thresholdMonths, calendar, zone);
            if (status.state == ContactStatus::State::overdue) {
                const qint64 late = daysBetween(dayIn(status.dueDate, zone), today);
                contactDue.push_back(status.dueDate.toMSecsSinceEpoch());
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
                const QDate dueDay = dayIn(*due, zone);
                const qint64 days = daysBetween(today, dueDay);
                TaskList* list = nullptr;
                if (days < 0) {
                    list = &overdueTasks;
                    ++matterItem.overdueTaskCount;
                } else if (days == 0) {
                    list = &dueTodayTasks;
                } else if (dueDay <= windowEnd) {
                    list = &upcomingTasks;
                }
                if (list)
                    list->append({task, matter, student, dueDay, days},
                                 nextActions.indexOf(task->nextAction()));
            }
            matterKeys.push_back(
                {matterItem.overdueTaskCount, matter->openedDate().toMSecsSinceEpoch(), IdKey(matter->id())});
            summary.unresolvedMatters.append(matterItem);
        }
    }

    // The filtered students come in directory order (full name, then id text), which is what
    // breaks ties between equal due dates, so a stable sort by the due date alone is enough.
    {
        std::vector<std::size_t> order(contactDue.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return contactDue[a] < contactDue[b]; });
        QList<ContactItem> sorted;
        sorted.reserve(summary.overdueContacts.size());
        for (std::size_t i : order)
            sorted.append(summary.overdueContacts.at(qsizetype(i)));
        summary.overdueContacts = std::move(sorted);
    }

    const std::vector<int> nameRanks = nextActions.ranks();
    summary.overdueTasks = overdueTasks.sorted(nameRanks);
    summary.dueTodayTasks = dueTodayTasks.sorted(nameRanks);
    summary.upcomingTasks = upcomingTasks.sorted(nameRanks);

    {
        std::vector<std::size_t> order(matterKeys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const MatterKey& x = matterKeys[a];
            const MatterKey& y = matterKeys[b];
            if (x.overdue != y.overdue)
                return x.overdue > y.overdue;
            if (x.opened != y.opened)
                return x.opened < y.opened;
            return x.id < y.id;
        });
        QList<MatterItem> sorted;
        sorted.reserve(summary.unresolvedMatters.size());
        for (std::size_t i : order)
            sorted.append(summary.unresolvedMatters.at(qsizetype(i)));
        summary.unresolvedMatters = std::move(sorted);
    }

    // Academic dates: selected, of a region the campus keeps, from today to the window's end.
    for (const AcademicEvent& event : events) {
        if (!event.selected || !regionAppliesToCampus(event.region(), directory.campus))
            continue;
        const QDate day = dayIn(event.date, zone);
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
