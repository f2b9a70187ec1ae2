#pragma once

// What the Dashboard screen writes from a DashboardSummary: the greeting, the subtitle, the four
// metric tiles, and the texts and tints of the briefing's rows. Plain functions of their inputs;
// the screen draws them.

#include "dashboard/DashboardSummary.h"
#include "shell/SidebarSection.h"

#include <QList>
#include <QString>

class AdvisingMatter;
class AdvisingTask;
class Student;

// The palette colours of the briefing (the screen maps them to its theme).
enum class BriefingTint { red, berry, blue, green, teal };

namespace DashboardBriefing {

// How many rows each section draws at most; headers and tiles give the full counts.
inline constexpr int contactRowLimit = 6;
inline constexpr int dueTaskRowLimit = 7;
inline constexpr int comingUpRowLimit = 4;
inline constexpr int timingReviewRowLimit = 5;
inline constexpr int matterRowLimit = 5;
inline constexpr int academicDateRowLimit = 6;

// The name the greeting uses from the setting "advisorName": trimmed; when it holds a comma, the
// first non-empty piece before a comma (trimmed); otherwise, or when that is empty, the last
// whitespace-separated word. Empty for a blank setting.
QString greetingName(const QString& advisorName);
// "Hello Professor <name>", or "Daily advising briefing" when the name is empty.
QString title(const QString& advisorName);
// "Monday, Mar 2 · Spring 2026 · 12 of 60 students".
QString subtitle(const DashboardSummary& summary);

struct MetricTile {
    QString title;
    QString symbol;
    QString value;
    QString caption;
    BriefingTint tint;
    SidebarSection target; // the section pressing the tile shows

    // "<title>: <value>, <caption>", the tile's one accessible text.
    QString accessibleText() const;
};

// Needs contact, Tasks due now, Next 14 days, Timing & matters. thresholdMonths is the setting
// as the contact rule counts it (below 1 is 3).
QList<MetricTile> metricTiles(const DashboardSummary& summary, int thresholdMonths);

// Needs contact: the header's tint, a contact's badge ("Due today", "1 day overdue", "4 days
// overdue"), its line ("Quellby · Last contact Jan 5, 2026", "No location · No qualifying contact
// yet") and the link to the rest ("See 3 more in Needs Contact…").
BriefingTint contactsTint(qsizetype overdueContacts);
QString contactBadgeText(qint64 daysOverdue);
QString contactLine(const DashboardSummary::ContactItem& item);
QString moreContactsText(qsizetype overdueContacts);

// Tasks: the header's tint (red with any overdue task, else teal), the coming-up heading, a row's
// title ("Untitled task" for an empty next action), the done button's accessible name ("Mark
// <next action> done", "Mark task done"), the matter's title as shown ("Untitled matter") and the
// due badge's tint (red overdue, berry today, blue later).
BriefingTint tasksTint(qsizetype overdueTasks);
QString comingUpHeading(qsizetype upcomingTasks);
QString taskTitle(const AdvisingTask& task);
QString markTaskDoneAccessibleName(const AdvisingTask& task);
QString matterTitle(const AdvisingMatter& matter);
BriefingTint dueTint(qint64 daysUntilDue);

// Timing review: "Expected graduation: Mar 2, 2027" or "Expected graduation: —".
QString expectedGraduationText(const Student& student);

// Matters: the status badge's tint (Open teal, In progress blue, Waiting berry) and the open
// task count ("1 open task", "3 open tasks"; empty for none).
BriefingTint matterStatusTint(MatterStatus status);
QString openTaskText(qsizetype openTasks);

// Academic dates: the badge ("Today", "Tomorrow", "In 5d") and its tint (berry up to 2 days,
// teal later).
QString dateBadgeText(qint64 daysUntil);
BriefingTint dateTint(qint64 daysUntil);

} // namespace DashboardBriefing
