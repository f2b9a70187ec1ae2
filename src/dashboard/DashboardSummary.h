#pragma once

// DashboardSummary: the daily briefing of the Dashboard section for the students that pass its
// filters at one moment: who is overdue for contact, which open tasks are overdue, due today or
// due within the next 14 days, which matters are unresolved, whose study timing needs review, and
// which selected academic dates fall within the next 14 days, each list in its fixed order.
//
// build() reads the records it is handed (following their relationships, fetching nothing) and
// the setting "contactThresholdMonths" once, writes nothing and cannot fail. The items point at
// the context's live records: the screen builds a new summary at every change of the store and
// keeps only the last one, to draw it again in another palette (a record deleted meanwhile stays
// readable as a tombstone).
//
// Days are calendar days of the caller's time zone (local time for the screen), whatever
// representation now and the records' moments are given in: "today" is the day of now, a task's
// due day is the day of its due date, and day counts are differences between those calendar
// dates, so they stay whole across daylight-saving changes.

#include "calendar/AcademicEvent.h"
#include "interactions/ContactStatus.h"
#include "model/AcademicTerm.h"
#include "model/Moments.h"
#include "students/StudentDirectory.h"

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AdvisingMatter;
class AdvisingTask;
class Student;

struct DashboardSummary {
    struct ContactItem {
        Student* student = nullptr;
        ContactStatus status;
        qint64 daysOverdue = 0; // whole days from the due date's day to today, never negative
        QUuid id() const;       // the student's
    };

    struct TaskItem {
        AdvisingTask* task = nullptr;
        AdvisingMatter* matter = nullptr;
        Student* student = nullptr;
        QDate dueDay;            // the calendar day of the task's due date
        qint64 daysUntilDue = 0; // from today to dueDay; negative when overdue
        QUuid id() const;        // the task's
    };

    struct MatterItem {
        AdvisingMatter* matter = nullptr;
        Student* student = nullptr;
        qsizetype openTaskCount = 0;    // open tasks, dated or not
        qsizetype overdueTaskCount = 0; // of those, the ones due before today
        QUuid id() const;               // the matter's
    };

    struct CalendarItem {
        AcademicEvent event;
        qint64 daysUntil = 0; // from today to the event's day, never negative
        QUuid id() const { return event.id; }
    };

    QDateTime now;
    AcademicTerm currentTerm{0, AcademicSeason::spring};
    qsizetype totalStudentCount = 0;
    // The students that pass the filters, in directory order.
    QList<Student*> filteredStudents;
    // Earliest due date first, then directory order.
    QList<ContactItem> overdueContacts;
    // Each by due day, then next action (localized standard order), then the task id's text.
    QList<TaskItem> overdueTasks;
    QList<TaskItem> dueTodayTasks;
    QList<TaskItem> upcomingTasks; // tomorrow to the 14th day after today
    // Most overdue tasks first, then earliest opened, then the matter id's text.
    QList<MatterItem> unresolvedMatters;
    // Directory order.
    QList<Student*> timelineReviewStudents;
    // Selected dates of today and the next 14 days that apply to the filters' campus, by date,
    // then title (localized standard order), then their order in the saved list.
    QList<CalendarItem> upcomingCalendarEvents;

    // The length of the task and date window after today, in days.
    static constexpr int windowDays = 14;

    // The summary of students (all of the store, any order) and the saved academic dates at now.
    // No filters means the default ones (empty search, every campus, currently enrolled, all
    // students). The calendar is the one the contact rule and the directory filter use; the day
    // of a moment is taken in zone.
    static DashboardSummary build(const QList<Student*>& students, const QList<AcademicEvent>& events,
                                  const std::optional<StudentDirectory>& filters, const QDateTime& now,
                                  const QCalendar& calendar = QCalendar(),
                                  const QTimeZone& zone = localTimeZone());

    // The due badge of a task n days from today: "3 days overdue", "1 day overdue", "Due today",
    // "Due tomorrow", "Due in 3 days".
    static QString dueText(qint64 days);

    // Whether a date of this region ("Canada", "United States" or "All regions") applies to a
    // campus filter: the three US campuses keep the US and all-region dates, Quellby the Canadian
    // and all-region ones, Online, Unknown and no campus keep every date.
    static bool regionAppliesToCampus(const QString& region, std::optional<Campus> campus);
};
