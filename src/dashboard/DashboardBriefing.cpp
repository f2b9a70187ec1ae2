/*
 * Turns a DashboardSummary and the advisor-name setting into the dashboard's strings and
 * BriefingTint choices. Every function reads only its arguments, apart from the shared date locale
 * and the abbreviated date text used in the subtitle and dates, and writes nothing. Counts become
 * text through one helper, and several functions pick among fixed phrases by thresholds on a count
 * or day difference. The screen calls them per row while drawing, in any order.
 */
#include "dashboard/DashboardBriefing.h"

#include "model/Advising.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "students/StudentDraft.h"

namespace DashboardBriefing {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

// Scans one index past the end so that a word running to the end is still closed. start is -1
// between words, so runs of whitespace yield no empty words; for example " a  bc" gives ["a",
// "bc"].
QStringList splitAtWhitespace(const QString& text)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

QString count(qsizetype n)
{
    return QString::number(n);
}

} // namespace

// A comma is read as "Last, First" style, so "Smith, Jane" gives "Smith". Otherwise the last word
// is taken, so "Dr. Jane Smith" gives "Smith". SkipEmptyParts means ", Smith" still yields
// "Smith".
QString greetingName(const QString& advisorName)
{
    const QString trimmed = trimmedWhitespace(advisorName);
    if (trimmed.isEmpty())
        return {};
    if (trimmed.contains(QLatin1Char(','))) {
        const QStringList pieces = trimmed.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!pieces.isEmpty()) {
            const QString first = trimmedWhitespace(pieces.first());
            if (!first.isEmpty())
                return first;
        }
    }
    const QStringList words = splitAtWhitespace(trimmed);
    return words.isEmpty() ? QString() : words.last();
}

QString title(const QString& advisorName)
{
    const QString name = greetingName(advisorName);
    return name.isEmpty() ? QStringLiteral("Daily advising briefing")
                          : QStringLiteral("Hello Professor ") + name;
}

QString subtitle(const DashboardSummary& summary)
{
    // The first count is the students left after the directory filters and the second is every
    // student, so an unfiltered dashboard shows two equal numbers.
    return displayLocale().toString(summary.now.date(), QStringLiteral("dddd, MMM d")) + kSeparator +
           summary.currentTerm.title() + kSeparator + count(summary.filteredStudents.size()) +
           QStringLiteral(" of ") + count(summary.totalStudentCount) + QStringLiteral(" students");
}

QString MetricTile::accessibleText() const
{
    return title + QStringLiteral(": ") + value + QStringLiteral(", ") + caption;
}

QList<MetricTile> metricTiles(const DashboardSummary& summary, int thresholdMonths)
{
    const qsizetype contacts = summary.overdueContacts.size();
    const qsizetype overdue = summary.overdueTasks.size();
    const qsizetype today = summary.dueTodayTasks.size();
    const qsizetype upcoming = summary.upcomingTasks.size();
    const qsizetype dates = summary.upcomingCalendarEvents.size();
    const qsizetype matters = summary.unresolvedMatters.size();
    const qsizetype reviews = summary.timelineReviewStudents.size();
    // A setting below 1 is shown as 3, matching how the contact rule counts it, so the caption
    // never reads "Over 0 mo".
    const int months = thresholdMonths < 1 ? 3 : thresholdMonths;

    // Red outranks berry. With 2 overdue and 3 due today the tile reads "5" with the caption "2
    // overdue · 3 today" in red; with 0 overdue and 1 due today it is berry; with neither it is
    // green.
    const BriefingTint tasksTint = overdue > 0 ? BriefingTint::red
                                   : today > 0 ? BriefingTint::berry
                                               : BriefingTint::green;
    return {
        {QStringLiteral("Needs contact"), QStringLiteral("bell.badge"), count(contacts),
         contacts > 0 ? QStringLiteral("Over ") + count(months) + QStringLiteral(" mo threshold")
                      : QStringLiteral("All monitored current"),
         contactsTint(contacts), SidebarSection::needsContact},
        {QStringLiteral("Tasks due now"), QStringLiteral("exclamationmark.circle"), count(overdue + today),
         count(overdue) + QStringLiteral(" overdue \u00B7 ") + count(today) + QStringLiteral(" today"),
         tasksTint, SidebarSection::tracker},
        {QStringLiteral("Next 14 days"), QStringLiteral("calendar.badge.clock"), count(upcoming + dates),
         count(upcoming) + QStringLiteral(" tasks \u00B7 ") + count(dates) +
             QStringLiteral(" academic dates"),
         BriefingTint::blue, SidebarSection::academicCalendar},
        {QStringLiteral("Timing & matters"),
         reviews > 0 ? QStringLiteral("calendar.badge.exclamationmark") : QStringLiteral("tray"),
         count(matters),
         reviews > 0 ? count(reviews) + QStringLiteral(" timing review") +
                           (reviews == 1 ? QString() : QStringLiteral("s"))
                     : QStringLiteral("No timing flags"),
         reviews > 0 ? BriefingTint::berry : BriefingTint::teal, SidebarSection::tracker},
    };
}

BriefingTint contactsTint(qsizetype overdueContacts)
{
    return overdueContacts > 0 ? BriefingTint::red : BriefingTint::green;
}

QString contactBadgeText(qint64 daysOverdue)
{
    // Zero and negative day counts both read "Due today", so a contact only just past its due date
    // is never shown as 0 days overdue.
    if (daysOverdue <= 0)
        return QStringLiteral("Due today");
    if (daysOverdue == 1)
        return QStringLiteral("1 day overdue");
    return QString::number(daysOverdue) + QStringLiteral(" days overdue");
}

QString contactLine(const DashboardSummary::ContactItem& item)
{
    // A missing student is treated like an empty location.
    const QString location = item.student && !item.student->location().isEmpty()
                                 ? item.student->location()
                                 : QStringLiteral("No location");
    if (!item.status.lastQualifyingContact)
        return location + QStringLiteral(" \u00B7 No qualifying contact yet");
    return location + QStringLiteral(" \u00B7 Last contact ") +
           abbreviatedDateText(item.status.lastQualifyingContact);
}

QString moreContactsText(qsizetype overdueContacts)
{
    // Counts only the rows beyond the contactRowLimit (6) that are drawn, so 9 overdue contacts
    // give "See 3 more in Needs Contact…". With 6 or fewer the number is 0 or below.
    return QStringLiteral("See ") + count(overdueContacts - contactRowLimit) +
           QStringLiteral(" more in Needs Contact\u2026");
}

BriefingTint tasksTint(qsizetype overdueTasks)
{
    return overdueTasks > 0 ? BriefingTint::red : BriefingTint::teal;
}

QString comingUpHeading(qsizetype upcomingTasks)
{
    return QStringLiteral("Coming up in the next 14 days (") + count(upcomingTasks) + QLatin1Char(')');
}

QString taskTitle(const AdvisingTask& task)
{
    return task.nextAction().isEmpty() ? QStringLiteral("Untitled task") : task.nextAction();
}

QString markTaskDoneAccessibleName(const AdvisingTask& task)
{
    // Gives the button a distinct accessible name per task whenever a next action exists, for
    // example "Mark Email registrar done".
    return QStringLiteral("Mark ") +
           (task.nextAction().isEmpty() ? QStringLiteral("task") : task.nextAction()) +
           QStringLiteral(" done");
}

QString matterTitle(const AdvisingMatter& matter)
{
    return matter.title().isEmpty() ? QStringLiteral("Untitled matter") : matter.title();
}

BriefingTint dueTint(qint64 daysUntilDue)
{
    // For example, -1 gives red, 0 gives berry and 5 gives blue.
    if (daysUntilDue < 0)
        return BriefingTint::red;
    return daysUntilDue == 0 ? BriefingTint::berry : BriefingTint::blue;
}

QString expectedGraduationText(const Student& student)
{
    return QStringLiteral("Expected graduation: ") + abbreviatedDateText(student.expectedGraduationDate());
}

BriefingTint matterStatusTint(MatterStatus status)
{
    // Only in-progress and waiting have their own colours; open, resolved and cancelled all fall
    // through to teal.
    switch (status) {
    case MatterStatus::inProgress:
        return BriefingTint::blue;
    case MatterStatus::waiting:
        return BriefingTint::berry;
    case MatterStatus::open:
    case MatterStatus::resolved:
    case MatterStatus::cancelled:
        break;
    }
    return BriefingTint::teal;
}

QString openTaskText(qsizetype openTasks)
{
    if (openTasks < 1)
        return {};
    return count(openTasks) + (openTasks == 1 ? QStringLiteral(" open task") : QStringLiteral(" open tasks"));
}

QString dateBadgeText(qint64 daysUntil)
{
    // Beyond tomorrow the badge uses a compact day count, so 5 gives "In 5d".
    if (daysUntil == 0)
        return QStringLiteral("Today");
    if (daysUntil == 1)
        return QStringLiteral("Tomorrow");
    return QStringLiteral("In ") + QString::number(daysUntil) + QLatin1Char('d');
}

BriefingTint dateTint(qint64 daysUntil)
{
    // Days 0, 1 and 2 are berry and day 3 onward is teal.
    return daysUntil <= 2 ? BriefingTint::berry : BriefingTint::teal;
}

} // namespace DashboardBriefing
