#include "students/StudentDirectory.h"

#include "interactions/ContactStatus.h"
#include "model/Advising.h"
#include "model/CampusInference.h"
#include "model/Student.h"
#include "students/StudentDraft.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {

QCollator& nameCollator()
{
    static QCollator collator = [] {
        QCollator c{QLocale(QLocale::English, QLocale::UnitedStates)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

QString idText(const Student* s)
{
    return s->id().toString(QUuid::WithoutBraces).toUpper();
}

QDateTime startOfDay(const QDateTime& now)
{
    if (now.timeSpec() == Qt::TimeZone)
        return now.date().startOfDay(now.timeZone());
    return now.date().startOfDay(now.timeSpec(), now.offsetFromUtc());
}

bool hasOverdueTask(const Student& s, const QDateTime& todayStart)
{
    const QList<AdvisingTask*> tasks = s.openTasks();
    return std::any_of(tasks.begin(), tasks.end(),
                       [&](const AdvisingTask* t) { return t->dueDate() && *t->dueDate() < todayStart; });
}

} // namespace

bool StudentDirectory::isFiltering() const
{
    return !trimmedWhitespace(search).isEmpty() || campus.has_value() ||
           status != StudentStatusFilter::currentlyEnrolled() || attention != StudentAttention::all;
}

QList<Student*> StudentDirectory::filter(const QList<Student*>& students, const QDateTime& now,
                                         const QCalendar& calendar) const
{
    const bool needsContactRule =
        attention == StudentAttention::needsContact || attention == StudentAttention::approvedLeave;
    return filter(students, now, needsContactRule ? ContactStatus::thresholdMonthsSetting() : 3, calendar);
}

QList<Student*> StudentDirectory::filter(const QList<Student*>& students, const QDateTime& now,
                                         qint64 thresholdMonths, const QCalendar& calendar) const
{
    const QString query = trimmedWhitespace(search);
    const QDateTime todayStart = startOfDay(now);
    QList<Student*> out;
    for (Student* s : students) {
        if (!s->matchesSearch(query))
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
            keep = ContactStatus::compute(*s, now, thresholdMonths, calendar).state ==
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
            keep = ContactStatus::compute(*s, now, thresholdMonths, calendar).state ==
                   ContactStatus::State::paused;
            break;
        }
        if (keep)
            out.append(s);
    }
    sortInDirectoryOrder(out);
    return out;
}

bool studentDirectoryOrder(const Student* a, const Student* b)
{
    const int byName = nameCollator().compare(a->fullName(), b->fullName());
    if (byName != 0)
        return byName < 0;
    return idText(a) < idText(b);
}

void sortInDirectoryOrder(QList<Student*>& students)
{
    struct Keyed {
        QCollatorSortKey key;
        QString id;
        Student* student;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(students.size());
    const QCollator& collator = nameCollator();
    for (Student* s : students)
        keyed.push_back({collator.sortKey(s->fullName()), idText(s), s});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int byName = a.key.compare(b.key);
        if (byName != 0)
            return byName < 0;
        return a.id < b.id;
    });
    for (qsizetype i = 0; i < students.size(); ++i)
        students[i] = keyed[std::size_t(i)].student;
}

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
    if (count <= 0)
        return {};
    return QString::number(count) + (count == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks"));
}
