// The dashboard's briefing model on a small store, with a fixed clock around the 2026 daylight-saving
// changes of the tests' time zone (America/New_York: clocks go forward on Sunday March 8 and back
// on Sunday November 1), so that day counts that measure 24-hour spans instead of calendar days
// come out wrong.

#include "dashboard/DashboardActions.h"
#include "dashboard/DashboardSummary.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include "TempStore.h"

#include <QTest>

namespace {

// Friday before the clocks go forward: the 14-day window crosses the change.
const QDateTime springNow(QDate(2026, 3, 6), QTime(17, 0));
// Monday evening after the change.
const QDateTime afterChange(QDate(2026, 3, 9), QTime(17, 0));

// Builds a wall-clock moment in the local zone at noon unless told otherwise, so each test's dates
// read as the tests' zone sees them. Around a clock change the same wall time on two days can be
// 23 or 25 hours apart.
QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Parses a fixed id from its text form so that orderings tied on every other key can be predicted
// from the id's text.
QUuid uuid(const char* text)
{
    return QUuid(QString::fromLatin1(text));
}

// Wraps a temporary store and a model context opened on it. The file member is declared first, so
// it is built before the context and destroyed after it.
struct Store {
    TempStore file;
    // The context can be null when opening fails, so every test checks it before creating records.
    std::unique_ptr<ModelContext> ctx = file.open();

    // An enrolled student in Marrisford, created a month before the spring clock (never overdue
    // in the task tests).
    Student* student(const QString& first, const QString& last = {},
                     const QString& status = QStringLiteral("Active"),
                     const QDateTime& created = at(2026, 2, 20))
    {
        // Each student gets the same location, so a campus filter only sets one apart when a test
        // changes it, as the Quellby case does.
        auto* s = ctx->create<Student>();
        s->setFirstName(first);
        s->setLastName(last);
        s->setStudentStatus(status);
        s->setLocation(QStringLiteral("Marrisford"));
        s->setMsCreated(created);
        return s;
    }
    // An empty title falls back to "Course plan". Tests that leave the title out therefore see
    // that name in the matter lists.
    AdvisingMatter* matter(Student* s, MatterStatus status = MatterStatus::open, const QString& title = {})
    {
        auto* m = ctx->create<AdvisingMatter>(title.isEmpty() ? QStringLiteral("Course plan") : title,
                                              MatterCategory::courseSelection);
        m->setStatus(status);
        m->setStudent(s);
        return m;
    }
    // A nullopt due date makes an undated task, which counts as open work but never enters the
    // overdue, today or upcoming lists.
    AdvisingTask* task(AdvisingMatter* m, const std::optional<QDateTime>& due,
                       const QString& action = QStringLiteral("Follow up"),
                       TaskStatus status = TaskStatus::toDo)
    {
        auto* t = ctx->create<AdvisingTask>(action, due, QStringLiteral("Advisor"));
        t->setStatus(status);
        t->setMatter(m);
        return t;
    }
    // Every student in the store goes to the summary; narrowing is left to the filters passed to
    // build.
    QList<Student*> all() const { return ctx->fetchOrEmpty<Student>(); }
    DashboardSummary build(const QDateTime& now,
                           const std::optional<StudentDirectory>& filters = std::nullopt,
                           const QList<AcademicEvent>& events = {}) const
    {
        // Matters, tasks and interactions are reached through the students passed in, so the
        // summary is built from whatever the context holds at the time of the call.
        return DashboardSummary::build(all(), events, filters, now);
    }
};

// The default filters admit neither leavers nor an "On exchange" student. This filter widens the
// status rule so every student passes.
StudentDirectory allStatuses()
{
    StudentDirectory f;
    f.status = StudentStatusFilter::all();
    return f;
}

// Flattens a list to its next actions, so one QCOMPARE checks both membership and order.
QStringList actions(const QList<DashboardSummary::TaskItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.task->nextAction();
    return out;
}

// Flattens matter items to titles in list order.
QStringList titles(const QList<DashboardSummary::MatterItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.matter->title();
    return out;
}

// Flattens students to full names in list order.
QStringList names(const QList<Student*>& students)
{
    QStringList out;
    for (const Student* s : students)
        out << s->fullName();
    return out;
}

// Flattens calendar items to event titles in list order.
QStringList eventTitles(const QList<DashboardSummary::CalendarItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.event.title;
    return out;
}

// Each date gets a fresh random id, so two dates with equal title and moment can still be told
// apart by id. Dates are selected unless a test says otherwise.
AcademicEvent academicDate(const QString& title, const QDateTime& date, bool selected = true)
{
    AcademicEvent e;
    e.id = QUuid::createUuid();
    e.title = title;
    e.date = date;
    e.selected = selected;
    return e;
}

} // namespace

// Each test builds its own store, so no records or clock settings carry over between tests.
class TestDashboardSummary : public QObject {
    Q_OBJECT

private slots:
    // Which list an open dated task lands in, and its day count: calendar days of the local
    // zone, counted from today's date to the due date's date.
    void tasksAreFiledByCalendarDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QString>("list");
        QTest::addColumn<qint64>("days");

        // A task due earlier today is still filed under today with 0 days, not as overdue,
        // although its moment has passed by 17:00.
        QTest::newRow("due 08:00 today, built at 17:00")
            << springNow << at(2026, 3, 6, 8) << "today" << qint64(0);
        QTest::newRow("due yesterday 23:59")
            << springNow << at(2026, 3, 5, 23, 59) << "overdue" << qint64(-1);
        QTest::newRow("due tomorrow at midnight")
            << springNow << at(2026, 3, 7, 0) << "upcoming" << qint64(1);
        // From Friday 17:00 to Monday 00:30 is about 54.5 real hours because of the lost hour.
        // That is only two whole 24-hour spans, but three calendar days.
        QTest::newRow("just after midnight beyond the spring change")
            << springNow << at(2026, 3, 9, 0, 30) << "upcoming" << qint64(3);
        // The window ends at the close of the 14th calendar day after today. The next row, on day
        // 15, is in no list.
        QTest::newRow("14th day after today, last minute")
            << springNow << at(2026, 3, 20, 23, 59) << "upcoming" << qint64(14);
        QTest::newRow("15th day after today, first minute")
            << springNow << at(2026, 3, 21, 0) << "none" << qint64(15);
        // From Sunday 00:30 to Tuesday 00:30 is only 47 real hours over the spring change, one
        // whole span, yet two calendar days late.
        QTest::newRow("due before the spring change, seen after it")
            << QDateTime(QDate(2026, 3, 10), QTime(0, 30)) << at(2026, 3, 8, 0, 30) << "overdue"
            << qint64(-2);
        // From Saturday 23:30 to Monday 09:00 is 34.5 real hours with the gained autumn hour, one
        // whole span, but two calendar days.
        QTest::newRow("due before the autumn change, seen after it")
            << at(2026, 11, 2, 9) << at(2026, 10, 31, 23, 30) << "overdue" << qint64(-2);
        QTest::newRow("14th day after the autumn change, last minute")
            << at(2026, 11, 2, 9) << at(2026, 11, 16, 23, 59) << "upcoming" << qint64(14);
        // 03:00 UTC on March 7 is 22:00 on March 6 in New York, so the task is due today. A UTC
        // date would make it tomorrow.
        QTest::newRow("a due date kept in UTC falls on its local day")
            << springNow << QDateTime(QDate(2026, 3, 7), QTime(3, 0), Qt::UTC) << "today" << qint64(0);
    }
    void tasksAreFiledByCalendarDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, due);
        QFETCH(QString, list);
        QFETCH(qint64, days);

        Store s;
        QVERIFY(s.ctx);
        // Creation is set ten days before each row's clock instead of the February default. This
        // keeps the student equally new for the autumn rows.
        AdvisingTask* task = s.task(
            s.matter(s.student(QStringLiteral("Ana"), {}, QStringLiteral("Active"), now.addDays(-10))), due);
        const DashboardSummary summary = s.build(now);

        // Names each task list and points to it, so one loop can find which list, if any, holds
        // the single task.
        const QList<QPair<QString, const QList<DashboardSummary::TaskItem>*>> lists{
            {QStringLiteral("overdue"), &summary.overdueTasks},
            {QStringLiteral("today"), &summary.dueTodayTasks},
            {QStringLiteral("upcoming"), &summary.upcomingTasks}};
        QString found = QStringLiteral("none");
        for (const auto& [name, items] : lists) {
            for (const auto& item : *items) {
                // The store holds one task, so any item found in any list must be it.
                QCOMPARE(item.task, task);
                QCOMPARE(found, QStringLiteral("none")); // in one list at most
                found = name;
                QCOMPARE(item.daysUntilDue, days);
                // dueDay is the local calendar date of the due moment. For the UTC row that date
                // is March 6, not March 7.
                QCOMPARE(item.dueDay, due.toLocalTime().date());
                QCOMPARE(item.student->firstName(), QStringLiteral("Ana"));
            }
        }
        // "none" survives only when no list held the task, as for the day-15 row.
        QCOMPARE(found, list);
        // The matter stays unresolved and counts its task as open even when the task lies outside
        // the 14-day window. Only an overdue task raises the overdue count.
        QCOMPARE(summary.unresolvedMatters.size(), 1);
        QCOMPARE(summary.unresolvedMatters.first().openTaskCount, 1);
        QCOMPARE(summary.unresolvedMatters.first().overdueTaskCount,
                 list == QLatin1String("overdue") ? 1 : 0);
    }

    void onlyOpenTasksOfUnresolvedMattersCount()
    {
        Store s;
        QVERIFY(s.ctx);
        Student* ana = s.student(QStringLiteral("Ana"));
        // A matter in waiting status still counts as unresolved.
        AdvisingMatter* open = s.matter(ana, MatterStatus::waiting, QStringLiteral("Open one"));
        s.task(open, at(2026, 3, 2), QStringLiteral("Overdue"), TaskStatus::inProgress);
        s.task(open, std::nullopt, QStringLiteral("Undated"));
        s.task(open, at(2026, 4, 30), QStringLiteral("Far off"), TaskStatus::waiting);
        // Done and cancelled tasks are dated inside or before the window, so a leak of closed
        // tasks would show up in the lists.
        s.task(open, at(2026, 3, 1), QStringLiteral("Done"), TaskStatus::done);
        s.task(open, at(2026, 3, 6), QStringLiteral("Cancelled"), TaskStatus::cancelled);
        // The tasks of resolved and cancelled matters are overdue on March 1 but must not appear.
        // The whole matter is left out.
        for (MatterStatus closed : {MatterStatus::resolved, MatterStatus::cancelled})
            s.task(s.matter(ana, closed, title(closed)), at(2026, 3, 1),
                   QStringLiteral("Of a closed matter"));

        const DashboardSummary summary = s.build(springNow);
        QCOMPARE(titles(summary.unresolvedMatters), QStringList{QStringLiteral("Open one")});
        // The open tasks are To Do, In Progress and Waiting: Overdue, Undated and Far off. Far off
        // still counts, though it is due long after the window.
        QCOMPARE(summary.unresolvedMatters.first().openTaskCount, 3);
        QCOMPARE(summary.unresolvedMatters.first().overdueTaskCount, 1);
        QCOMPARE(actions(summary.overdueTasks), QStringList{QStringLiteral("Overdue")});
        // The cancelled task falls due today, yet today's list stays empty because it is not open.
        QVERIFY(summary.dueTodayTasks.isEmpty());
        QVERIFY(summary.upcomingTasks.isEmpty());
    }

    void tasksAndMattersInTheirOrders()
    {
        Store s;
        QVERIFY(s.ctx);
        Student* ana = s.student(QStringLiteral("Ana"));
        Student* bo = s.student(QStringLiteral("Bo"));
        // Same due day: next action by localized order (case-insensitive, digits by value),
        // equal names by the task id's text; an earlier day first whatever its name.
        AdvisingMatter* plan = s.matter(ana, MatterStatus::open, QStringLiteral("Plan"));
        plan->setOpenedDate(at(2026, 1, 5));
        AdvisingMatter* bosPlan = s.matter(bo);
        bosPlan->setOpenedDate(at(2026, 1, 6));
        // The times of day are mixed on purpose, and Alpha at 23:00 still sorts before beta at
        // 08:00. Within a day the time is ignored.
        s.task(plan, at(2026, 3, 10, 9), QStringLiteral("Task 10"));
        s.task(plan, at(2026, 3, 10, 8), QStringLiteral("beta"));
        s.task(plan, at(2026, 3, 10, 18), QStringLiteral("Task 2"));
        // Bo's task joins Ana's in one list; the task list sorts across students. Its fixed id B0…
        // puts it after Ana's "Alpha", whose id begins 9F….
        s.task(bosPlan, at(2026, 3, 10, 7), QStringLiteral("alpha"))
            ->setId(uuid("B0000000-0000-0000-0000-000000000000"));
        s.task(plan, at(2026, 3, 10, 23), QStringLiteral("Alpha"))
            ->setId(uuid("9F000000-0000-0000-0000-000000000000"));
        // The Monday task comes first despite its name, because an earlier day beats any name.
        s.task(plan, at(2026, 3, 9, 23), QStringLiteral("zz earlier day"));

        // Matters: most overdue tasks first, then earliest opened, then the id's text.
        auto opened = [&](const QString& name, const QDateTime& when, int overdue, const char* id = nullptr) {
            // Each matter belongs to Bo and is in progress. Its late tasks fall due on February 1,
            // 2 and so on, all overdue on March 6.
            AdvisingMatter* m = s.matter(bo, MatterStatus::inProgress, name);
            m->setOpenedDate(when);
            if (id)
                m->setId(uuid(id));
            for (int i = 0; i < overdue; ++i)
                s.task(m, at(2026, 2, 1 + i), QStringLiteral("Late"));
        };
        // With one late task, this matter trails the matter with two late tasks, although it was
        // opened earlier.
        opened(QStringLiteral("one overdue, opened early"), at(2025, 9, 1), 1);
        opened(QStringLiteral("two overdue, opened late"), at(2026, 2, 1), 2);
        opened(QStringLiteral("none, opened Dec"), at(2025, 12, 1), 0);
        // The two October matters tie on overdue count and opening date. Only their fixed ids
        // decide, A1… before B1….
        opened(QStringLiteral("none, opened Oct, id B"), at(2025, 10, 1), 0,
               "B1000000-0000-0000-0000-000000000000");
        opened(QStringLiteral("none, opened Oct, id A"), at(2025, 10, 1), 0,
               "A1000000-0000-0000-0000-000000000000");

        const DashboardSummary summary = s.build(springNow);
        // "Alpha" and "alpha" tie when case is ignored; ids 9F… before B0… settle them. "Task 2"
        // precedes "Task 10" because digits compare by value.
        QCOMPARE(actions(summary.upcomingTasks),
                 (QStringList{"zz earlier day", "Alpha", "alpha", "beta", "Task 2", "Task 10"}));
        // Plan, opened January 5, comes before Bo's "Course plan", opened January 6. Both have no
        // overdue tasks and were opened after the December matter.
        QCOMPARE(
            titles(summary.unresolvedMatters),
            (QStringList{"two overdue, opened late", "one overdue, opened early", "none, opened Oct, id A",
                         "none, opened Oct, id B", "none, opened Dec", "Plan", "Course plan"}));
        // Only the late tasks of the lambda's matters are overdue: 1 + 2 = 3.
        QCOMPARE(actions(summary.overdueTasks).size(), 3);
    }

    // Overdue contacts after the clocks went forward: earliest due first, equal due dates by
    // name, equal names by id text; days late counted in calendar days, 0 for a due date earlier
    // today.
    void overdueContactsInOrderWithDaysLate()
    {
        Store s;
        QVERIFY(s.ctx);
        // Three months without contact from the creation date.
        s.student(QStringLiteral("Zed"), {}, QStringLiteral("Enrolled"), at(2025, 12, 1, 9));
        // Amy's contact fell due on Sunday March 8 at 01:30, just before the change, 1 day late on
        // Monday.
        s.student(QStringLiteral("Amy"), {}, QStringLiteral("Enrolled"), at(2025, 12, 8, 1, 30));
        // Cy, Bo and both Dees fell due at 08:00 on the day of the build, so they are listed with
        // 0 days late.
        s.student(QStringLiteral("Cy"), {}, QStringLiteral("Enrolled"), at(2025, 12, 9, 8));
        s.student(QStringLiteral("Bo"), {}, QStringLiteral("Enrolled"), at(2025, 12, 9, 8));
        // The two Dees tie on due moment and name, so their fixed ids order them, D1… before D2….
        s.student(QStringLiteral("Dee"), {}, QStringLiteral("Enrolled"), at(2025, 12, 9, 8))
            ->setId(uuid("D2000000-0000-0000-0000-000000000000"));
        s.student(QStringLiteral("Dee"), {}, QStringLiteral("Enrolled"), at(2025, 12, 9, 8))
            ->setId(uuid("D1000000-0000-0000-0000-000000000000"));
        // Contacted last week: current.
        Student* met = s.student(QStringLiteral("Met"), {}, QStringLiteral("Enrolled"), at(2025, 1, 1));
        auto* meeting = s.ctx->create<Interaction>(at(2026, 3, 2), InteractionKind::meeting);
        meeting->setStudent(met);

        const DashboardSummary summary = s.build(afterChange);
        QStringList order;
        QList<qint64> late;
        for (const auto& item : summary.overdueContacts) {
            // The id prefix tells the two Dees apart. The other students have random ids, so the
            // checks below compare only name prefixes for them.
            order << item.student->firstName() + QLatin1Char(' ') + uuidText(item.student->id()).left(2);
            late << item.daysOverdue;
            QCOMPARE(item.id(), item.student->id());
            QCOMPARE(item.status.state, ContactStatus::State::overdue);
        }
        QCOMPARE(order.size(), 6);
        // Due moments run Zed (March 1), Amy (March 8), then the four due today in name order: Bo,
        // Cy, Dee, Dee.
        QCOMPARE(order.at(0).left(3), QStringLiteral("Zed"));
        QCOMPARE(order.at(1).left(3), QStringLiteral("Amy"));
        QCOMPARE(order.at(2).left(2), QStringLiteral("Bo"));
        QCOMPARE(order.at(3).left(2), QStringLiteral("Cy"));
        QCOMPARE(order.mid(4), (QStringList{"Dee D1", "Dee D2"}));
        QCOMPARE(late, (QList<qint64>{8, 1, 0, 0, 0, 0}));
    }

    // A graduated or withdrawn student is never overdue for contact, yet when the filters admit
    // them their matters, tasks and timing-review note are listed.
    void leaversAreNotChasedButTheirWorkIsListed()
    {
        Store s;
        QVERIFY(s.ctx);
        // The padded lower-case " withdrawn " shows that a leaving status is recognised with
        // surrounding spaces and in any case. The student's first name is the trimmed status.
        for (const QString& status : {QStringLiteral("Graduated"), QStringLiteral(" withdrawn ")}) {
            Student* gone = s.student(status.trimmed(), {}, status, at(2024, 1, 1));
            gone->setTimelineReviewReason(QStringLiteral("Mar 1, 2026: Leave approved."));
            // Each leaver's task fell due on March 1, so it is overdue once the leaver passes the
            // filters.
            s.task(s.matter(gone), at(2026, 3, 1), status.trimmed() + QStringLiteral(" task"));
        }
        // The third student's status is neither enrolled nor leaving, so it is only admitted when
        // the filters allow every status.
        s.student(QStringLiteral("Other"), {}, QStringLiteral("On exchange"), at(2024, 1, 1));

        const DashboardSummary enrolledOnly = s.build(springNow);
        // The total counts every student in the store, even when the default filters admit none of
        // them.
        QCOMPARE(enrolledOnly.totalStudentCount, 3);
        QVERIFY(enrolledOnly.filteredStudents.isEmpty());
        QVERIFY(enrolledOnly.overdueTasks.isEmpty());

        const DashboardSummary everyone = s.build(springNow, allStatuses());
        QCOMPARE(everyone.filteredStudents.size(), 3);
        // Only the student with an "other" status is chased.
        QCOMPARE(everyone.overdueContacts.size(), 1);
        QCOMPARE(everyone.overdueContacts.first().student->firstName(), QStringLiteral("Other"));
        // Both tasks fall due on March 1, so they sort by name with case ignored: "Graduated task"
        // before "withdrawn task".
        QCOMPARE(actions(everyone.overdueTasks), (QStringList{"Graduated task", "withdrawn task"}));
        QCOMPARE(everyone.unresolvedMatters.size(), 2);
        // Both leavers carry a review note and are listed, though neither is chased for contact.
        QCOMPARE(everyone.timelineReviewStudents.size(), 2);
    }

    void timingReviewsInDirectoryOrder()
    {
        Store s;
        QVERIFY(s.ctx);
        s.student(QStringLiteral("student 10"))
            ->setTimelineReviewReason(QStringLiteral("Jan 2, 2026: Planned terms changed."));
        // A reason of only spaces still lists the student, while Student 1 without any reason is
        // left out.
        s.student(QStringLiteral("Student 2"))->setTimelineReviewReason(QStringLiteral("   "));
        s.student(QStringLiteral("Student 1"));
        const DashboardSummary summary = s.build(springNow);
        // Directory order ignores case and compares digits by value, so Student 2 comes before
        // student 10.
        QCOMPARE(names(summary.timelineReviewStudents), (QStringList{"Student 2", "student 10"}));
    }

    // The region rule: a title's marker decides its region ("can:" or "quellby only" Canada,
    // else "usa:" United States, else all regions); the campus keeps its own country's dates.
    void academicDatesFollowTheCampus_data()
    {
        QTest::addColumn<std::optional<Campus>>("campus");
        QTest::addColumn<QStringList>("listed");
        const QStringList every{"USA: Add/drop deadline", "CAN: Reading week", "Quellby only: Orientation",
                                "Convocation", "Can: also USA: joint notice"};
        const QStringList us{"USA: Add/drop deadline", "Convocation"};
        const QStringList canada{"CAN: Reading week", "Quellby only: Orientation", "Convocation",
                                 "Can: also USA: joint notice"};
        // Without a campus, or with an online or unknown one, no region is chosen and every date
        // is shown.
        QTest::newRow("no campus") << std::optional<Campus>() << every;
        QTest::newRow("Online") << std::optional(Campus::online) << every;
        QTest::newRow("Unknown") << std::optional(Campus::unknown) << every;
        QTest::newRow("Marrisford") << std::optional(Campus::marrisford) << us;
        QTest::newRow("Tovanne") << std::optional(Campus::tovanne) << us;
        QTest::newRow("Sarnholt") << std::optional(Campus::sarnholt) << us;
        QTest::newRow("Quellby") << std::optional(Campus::quellby) << canada;
    }
    void academicDatesFollowTheCampus()
    {
        QFETCH(std::optional<Campus>, campus);
        QFETCH(QStringList, listed);
        QList<AcademicEvent> events;
        int day = 7;
        for (const char* t : {"USA: Add/drop deadline", "CAN: Reading week", "Quellby only: Orientation",
                              "Convocation", "Can: also USA: joint notice"})
            events << academicDate(QString::fromUtf8(t), QDate(2026, 3, day++).startOfDay());
        StudentDirectory filters;
        filters.campus = campus;
        // No students are passed; calendar dates depend only on the events, the filters and the
        // clock.
        const DashboardSummary summary = DashboardSummary::build({}, events, filters, springNow);
        QCOMPARE(eventTitles(summary.upcomingCalendarEvents), listed);
    }

    // Selected dates from today to the 14th day after it (across the clock change), by moment,
    // then title, then their saved order.
    void academicDatesOfTheWindow()
    {
        // The dates are listed out of order, so the expected list proves that the summary sorts
        // them itself.
        const QList<AcademicEvent> events{
            academicDate(QStringLiteral("Not selected"), QDate(2026, 3, 6).startOfDay(), false),
            academicDate(QStringLiteral("Yesterday"), at(2026, 3, 5, 23, 59)),
            academicDate(QStringLiteral("Day 14"), QDate(2026, 3, 20).startOfDay()),
            academicDate(QStringLiteral("Day 15"), QDate(2026, 3, 21).startOfDay()),
            academicDate(QStringLiteral("Tonight"), at(2026, 3, 6, 23)),
            academicDate(QStringLiteral("same b"), QDate(2026, 3, 9).startOfDay()),
            academicDate(QStringLiteral("Same A"), QDate(2026, 3, 9).startOfDay()),
            academicDate(QStringLiteral("Twin"), QDate(2026, 3, 12).startOfDay()),
            academicDate(QStringLiteral("Twin"), QDate(2026, 3, 12).startOfDay()),
        };
        // With no filters there is no campus, so every region's dates are eligible.
        const DashboardSummary summary = DashboardSummary::build({}, events, std::nullopt, springNow);
        QCOMPARE(eventTitles(summary.upcomingCalendarEvents),
                 (QStringList{"Tonight", "Same A", "same b", "Twin", "Twin", "Day 14"}));
        QList<qint64> days;
        for (const auto& item : summary.upcomingCalendarEvents)
            days << item.daysUntil;
        // Monday March 9 is 3 calendar days from Friday, though fewer than 72 real hours pass
        // across the spring change. March 20 is day 14.
        QCOMPARE(days, (QList<qint64>{0, 3, 3, 6, 6, 14}));
        // The twins tie on moment and title, and their ids show they keep the order they were
        // given in.
        QCOMPARE(summary.upcomingCalendarEvents.at(3).id(), events.at(7).id);
        QCOMPARE(summary.upcomingCalendarEvents.at(4).id(), events.at(8).id);
    }

    // The summary is the same whatever representation the clock's moment comes in (local time,
    // UTC, another offset): days are those of the local zone. Late in the evening the UTC date
    // is already tomorrow; the moments sit around local midnight and the clock changes.
    void sameSummaryForNowInUtcAndLocalTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        // At 23:30 Friday in New York it is already Saturday 04:30 in UTC, so a UTC date would
        // shift every day count by one.
        QTest::newRow("late evening before the spring change") << at(2026, 3, 6, 23, 30);
        QTest::newRow("just after midnight") << at(2026, 3, 7, 0, 30);
        QTest::newRow("evening of the spring change") << at(2026, 3, 8, 22, 15);
        QTest::newRow("last minute of the day") << at(2026, 3, 9, 23, 59);
        QTest::newRow("evening before the autumn change") << at(2026, 10, 31, 21, 0);
        QTest::newRow("late evening of the autumn change") << at(2026, 11, 1, 23, 30);
        // At 22:00 on December 31 the UTC date is already January 1, so a term taken from the UTC
        // date would be next year's.
        QTest::newRow("new year's eve, next term in UTC") << at(2026, 12, 31, 22, 0);
    }
    void sameSummaryForNowInUtcAndLocalTime()
    {
        QFETCH(QDateTime, now);
        Store s;
        QVERIFY(s.ctx);
        QList<AcademicEvent> events;
        // Students whose contact fell due on each of the last days, and tasks and dates on each
        // of the days around now, at times near midnight.
        for (int offset = -3; offset <= 15; ++offset) {
            const QDate day = now.date().addDays(offset);
            const QString name = QStringLiteral("Day %1").arg(offset);
            Student* student =
                s.student(name, {}, QStringLiteral("Active"), QDateTime(day.addMonths(-3), QTime(23, 45)));
            AdvisingMatter* matter = s.matter(student);
            // Times just after midnight, at noon and just before midnight: any use of another
            // zone's date moves at least one of them.
            for (const QTime time : {QTime(0, 15), QTime(12, 0), QTime(23, 45)}) {
                s.task(matter, QDateTime(day, time), name + time.toString(QStringLiteral(" hh:mm")));
                events << academicDate(name + time.toString(QStringLiteral(" hh:mm")), QDateTime(day, time));
            }
        }

        // Renders a summary to comparable lines. Each contact's due moment is converted to UTC, so
        // the text does not depend on the offset it is stored with.
        const auto describe = [](const DashboardSummary& summary) {
            QStringList lines{summary.now.toString(Qt::ISODate), summary.currentTerm.title(),
                              QString::number(summary.filteredStudents.size())};
            for (const auto& item : summary.overdueContacts)
                lines << item.student->firstName() + QStringLiteral(" overdue ") +
                             QString::number(item.daysOverdue) + QLatin1Char(' ') +
                             item.status.dueDate.toUTC().toString(Qt::ISODate);
            const QList<QPair<QString, const QList<DashboardSummary::TaskItem>*>> lists{
                {QStringLiteral("overdue"), &summary.overdueTasks},
                {QStringLiteral("today"), &summary.dueTodayTasks},
                {QStringLiteral("upcoming"), &summary.upcomingTasks}};
            for (const auto& [list, items] : lists) {
                for (const auto& item : *items)
                    lines << list + QLatin1Char(' ') + item.task->nextAction() + QLatin1Char(' ') +
                                 item.dueDay.toString(Qt::ISODate) + QLatin1Char(' ') +
                                 QString::number(item.daysUntilDue);
            }
            for (const auto& item : summary.unresolvedMatters)
                lines << item.student->firstName() + QStringLiteral(" matter ") +
                             QString::number(item.overdueTaskCount);
            for (const auto& item : summary.upcomingCalendarEvents)
                lines << QStringLiteral("date ") + item.event.title + QLatin1Char(' ') +
                             QString::number(item.daysUntil);
            return lines;
        };

        // This is the reference: the summary built from the plain local clock.
        const QStringList local = describe(s.build(now, std::nullopt, events));
        // The guard stops two empty summaries from comparing equal. Nineteen days of tasks and
        // dates give far more than 40 lines.
        QVERIFY(local.size() > 40);
        QCOMPARE(local.first(), now.toString(Qt::ISODate)); // the day of the greeting
        // For the lists to match, the summary's own now must come out in local time, whatever
        // representation the clock arrived in.
        QCOMPARE(describe(s.build(now.toUTC(), std::nullopt, events)), local);
        QCOMPARE(describe(s.build(now.toOffsetFromUtc(9 * 3600), std::nullopt, events)), local);
        // Kiritimati is UTC+14, so its date runs at least a day ahead of New York for every row.
        QCOMPARE(describe(s.build(now.toTimeZone(QTimeZone("Pacific/Kiritimati")), std::nullopt, events)),
                 local);
    }

    void countsWithAndWithoutStudents()
    {
        // With no students or events the lists stay empty, while the clock and term are still
        // filled in: March 6, 2026 falls in spring 2026.
        const DashboardSummary empty = DashboardSummary::build({}, {}, std::nullopt, springNow);
        QCOMPARE(empty.totalStudentCount, 0);
        QVERIFY(empty.filteredStudents.isEmpty() && empty.overdueContacts.isEmpty() &&
                empty.unresolvedMatters.isEmpty());
        QCOMPARE(empty.now, springNow);
        QCOMPARE(empty.currentTerm, AcademicTerm(2026, AcademicSeason::spring));

        Store s;
        QVERIFY(s.ctx);
        // Late was created in January 2025, so the contact is long overdue. Late also has a review
        // note and a task overdue since March 1.
        Student* late = s.student(QStringLiteral("Late"), {}, QStringLiteral("Enrolled"), at(2025, 1, 1));
        late->setTimelineReviewReason(QStringLiteral("x"));
        s.task(s.matter(late), at(2026, 3, 1));
        Student* north = s.student(QStringLiteral("North"), {}, QStringLiteral("Enrolled"), at(2025, 1, 1));
        // Only North's location names Quellby, so the campus filter keeps North and drops Late,
        // who is at Marrisford.
        north->setLocation(QStringLiteral("Quellby campus"));

        StudentDirectory nobody;
        nobody.search = QStringLiteral("nobody by this name");
        const DashboardSummary none = s.build(springNow, nobody);
        // The total still counts both students when the search matches neither, and every list
        // drawn from filtered students is empty.
        QCOMPARE(none.totalStudentCount, 2);
        QVERIFY(none.filteredStudents.isEmpty() && none.overdueContacts.isEmpty() &&
                none.overdueTasks.isEmpty() && none.unresolvedMatters.isEmpty() &&
                none.timelineReviewStudents.isEmpty());

        StudentDirectory quellby;
        quellby.campus = Campus::quellby;
        const DashboardSummary narrowed = s.build(springNow, quellby);
        QCOMPARE(names(narrowed.filteredStudents), QStringList{"North"});
        QCOMPARE(narrowed.overdueContacts.size(), 1);
        // Late's task and review note go with Late, so the narrowed summary shows only North's
        // overdue contact.
        QVERIFY(narrowed.overdueTasks.isEmpty() && narrowed.timelineReviewStudents.isEmpty());

        const DashboardSummary all = s.build(springNow);
        // Without filters both enrolled students are listed by name, and only Late has an overdue
        // task.
        QCOMPARE(names(all.filteredStudents), (QStringList{"Late", "North"}));
        QCOMPARE(all.overdueContacts.size(), 2);
        QCOMPARE(all.overdueTasks.size(), 1);
    }

    void dueTexts_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("text");
        // Negative counts read as days overdue with the sign dropped. "day" stays singular only at
        // one, as the -1 row shows.
        QTest::newRow("-12") << qint64(-12) << "12 days overdue";
        QTest::newRow("-2") << qint64(-2) << "2 days overdue";
        QTest::newRow("-1") << qint64(-1) << "1 day overdue";
        // Zero and one get their own words; from two on the count is spelled out.
        QTest::newRow("0") << qint64(0) << "Due today";
        QTest::newRow("1") << qint64(1) << "Due tomorrow";
        QTest::newRow("2") << qint64(2) << "Due in 2 days";
    }
    void dueTexts()
    {
        QFETCH(qint64, days);
        QFETCH(QString, text);
        QCOMPARE(DashboardSummary::dueText(days), text);
    }

    // The two row actions change one record, save once, and put the old values back when the
    // save fails; the next summary follows.
    void rowActionsWriteAndRestore()
    {
        Store s;
        QVERIFY(s.ctx);
        Student* ana = s.student(QStringLiteral("Ana"));
        ana->setTimelineReviewReason(
            QStringLiteral("Jan 2, 2026: Planned terms changed.\nFeb 3, 2026: Leave approved."));
        // A known stamp makes it possible to check that a failed save puts the old value back.
        const QDateTime modified = at(2026, 1, 1);
        ana->setLocalModified(modified);
        AdvisingMatter* m = s.matter(ana);
        // The matter's stamp is kept to show that completing a task leaves its matter untouched.
        const QDateTime matterStamp = m->localModified();
        AdvisingTask* task = s.task(m, at(2026, 3, 1));
        // Saving first gives a clean baseline, so hasChanges at the end reflects only what the
        // actions leave behind.
        QVERIFY(s.ctx->save());

        // From here on every save in the context fails.
        s.ctx->setSaveFailureForTesting(true);
        // The result converts to false on failure and carries an error with non-empty text.
        auto failed = DashboardActions::markTaskDone(*s.ctx, task->id(), springNow);
        QVERIFY(!failed);
        QVERIFY(!failed.error().text().isEmpty());
        // Status and completion date are back to their values from before the call.
        QCOMPARE(task->status(), TaskStatus::toDo);
        QCOMPARE(task->completedDate(), std::nullopt);
        QVERIFY(!DashboardActions::markReviewed(*s.ctx, ana->id(), springNow));
        // The review note and the modified stamp are both restored after the failed save.
        QVERIFY(ana->needsTimelineReview());
        QCOMPARE(ana->localModified(), modified);
        // A summary built after the failures still lists the task and the review note.
        QCOMPARE(s.build(springNow).overdueTasks.size(), 1);
        QCOMPARE(s.build(springNow).timelineReviewStudents.size(), 1);

        s.ctx->setSaveFailureForTesting(false);
        QVERIFY(DashboardActions::markTaskDone(*s.ctx, task->id(), springNow));
        QCOMPARE(task->status(), TaskStatus::done);
        // The completion date is the clock passed to the action, not the time of the call.
        QCOMPARE(task->completedDate(), std::optional(springNow));
        QCOMPARE(m->localModified(), matterStamp);
        // Completing a task records no event on its matter.
        QVERIFY(m->events().isEmpty());
        QVERIFY(DashboardActions::markReviewed(*s.ctx, ana->id(), springNow));
        // Marking reviewed clears both dated lines of the note and stamps the student with the
        // action's clock.
        QCOMPARE(ana->timelineReviewReason(), QString());
        QCOMPARE(ana->localModified(), springNow);
        // Each successful action saved what it changed, so nothing is left pending.
        QVERIFY(!s.ctx->hasChanges());

        const DashboardSummary after = s.build(springNow);
        QVERIFY(after.overdueTasks.isEmpty() && after.timelineReviewStudents.isEmpty());
        // The matter stays unresolved with no open tasks; completing its last task does not
        // resolve it.
        QCOMPARE(after.unresolvedMatters.first().openTaskCount, 0);

        // A task that is no longer open is left as it is.
        QVERIFY(DashboardActions::markTaskDone(*s.ctx, task->id(), springNow));
        QCOMPARE(task->status(), TaskStatus::done);
    }
};

// Runs the tests with a core application only, as no widgets are needed.
QTEST_GUILESS_MAIN(TestDashboardSummary)
#include "tst_dashboardsummary.moc"
