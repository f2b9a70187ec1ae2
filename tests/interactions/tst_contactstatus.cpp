/*
 * Checks ContactStatus::compute, which turns a student's interactions, leave periods and creation
 * times into a last qualifying contact, an anchor, a due date some months after the anchor, a
 * count of active days and a state of ok, overdue or paused. Each test builds a detached Caseload,
 * calls compute with a fixed now, and compares the fields. Data-driven tests pair a _data slot,
 * which declares named columns and adds rows, with a slot that reads them back through QFETCH.
 * Several expectations assume that the process's local zone follows New York's daylight-saving
 * rules, as the rows built with newYork show.
 */
#include "interactions/ContactStatus.h"
#include "model/Interaction.h"
#include "model/Student.h"
#include "model/StudyPlan.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A "day" here is 86,400 elapsed seconds and not a calendar day, so adding it across a
// daylight-saving change moves the wall time by an hour.
constexpr qint64 day = 86'400;

// Builds a local-time QDateTime at 09:00:00 unless the hour, minute or second is given.
QDateTime local(int y, int m, int d, int h = 9, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Start and end are optional so that rows can describe a leave with no start, which is ignored,
// and an open-ended leave.
struct LeaveSpec {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    LeaveStatus status = LeaveStatus::approved;
    std::optional<QDateTime> expectedReturn = std::nullopt;
};

// A detached student with its own interactions and leave periods (no store needed).
struct Caseload {
    // The Interaction and LeavePeriod objects point at this student through setStudent, so it has
    // to outlive them.
    std::unique_ptr<Student> student = std::make_unique<Student>();
    std::vector<std::unique_ptr<Interaction>> interactions;
    std::vector<std::unique_ptr<LeavePeriod>> leaves;

    explicit Caseload(const QDateTime& created) { student->setLocalCreated(created); }
    // Empties interactions and then leaves while student is still alive. Without this body the
    // members would be destroyed leaves first and interactions second, and in either case before
    // student, which is declared first.
    ~Caseload()
    {
        interactions.clear();
        leaves.clear();
    }

    // Creates a meeting dated date, links it to the student, and keeps ownership in interactions.
    // The returned pointer stays valid for as long as the Caseload does.
    Interaction* contact(const QDateTime& date, InteractionOutcome outcome = InteractionOutcome::completed,
                         InteractionDirection direction = InteractionDirection::advisorOutreach,
                         bool bulk = false)
    {
        auto interaction = std::make_unique<Interaction>(date, InteractionKind::meeting);
        interaction->setOutcome(outcome);
        interaction->setDirection(direction);
        interaction->setIsBulk(bulk);
        interaction->setStudent(student.get());
        interactions.push_back(std::move(interaction));
        return interactions.back().get();
    }
    // Copies every field of spec into a new LeavePeriod linked to the student, and keeps ownership
    // in leaves.
    void leave(const LeaveSpec& spec)
    {
        auto period = std::make_unique<LeavePeriod>();
        period->setStatus(spec.status);
        period->setApprovedStart(spec.start);
        period->setApprovedEnd(spec.end);
        period->setExpectedReturn(spec.expectedReturn);
        period->setStudent(student.get());
        leaves.push_back(std::move(period));
    }
};

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the enum, optional and list types
// through QVariant.
Q_DECLARE_METATYPE(InteractionOutcome)
Q_DECLARE_METATYPE(InteractionDirection)
Q_DECLARE_METATYPE(ContactStatus::State)
Q_DECLARE_METATYPE(QList<LeaveSpec>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestContactStatus : public QObject {
    Q_OBJECT

private slots:
    void qualification_data();
    void qualification();
    void latestQualifyingContactWinsWhateverTheOrder();
    void anchorFallsBackToListThenLocalCreation();
    void threshold_data();
    void threshold();
    void thresholdSettingIsReadAfresh();
    void dueDateOnASkippedWallTime();
    void monthsAreAddedInTheCallersZone_data();
    void monthsAreAddedInTheCallersZone();
    void dueDateBoundary();
    void leave_data();
    void leave();
    void activeDays_data();
    void activeDays();
    void mergeAndOverlapHelpers();
};

// The rows spell out the qualification rule. Completed and studentResponded qualify. noResponse
// qualifies only when the student initiated the contact. Scheduled and bulk contacts never
// qualify. A date after now fails even by one second, while a date equal to now qualifies.
void TestContactStatus::qualification_data()
{
    QTest::addColumn<qint64>("offsetSecs");
    QTest::addColumn<InteractionOutcome>("outcome");
    QTest::addColumn<InteractionDirection>("direction");
    QTest::addColumn<bool>("bulk");
    QTest::addColumn<bool>("qualifies");

    using O = InteractionOutcome;
    using D = InteractionDirection;
    QTest::newRow("completed yesterday") << -day << O::completed << D::advisorOutreach << false << true;
    QTest::newRow("student responded") << -day << O::studentResponded << D::advisorOutreach << false << true;
    QTest::newRow("no response, student initiated")
        << -day << O::noResponse << D::studentInitiated << false << true;
    QTest::newRow("no response, advisor outreach")
        << -day << O::noResponse << D::advisorOutreach << false << false;
    QTest::newRow("scheduled, student initiated")
        << -day << O::scheduled << D::studentInitiated << false << false;
    QTest::newRow("bulk student responded")
        << -day << O::studentResponded << D::advisorOutreach << true << false;
    QTest::newRow("completed tomorrow") << day << O::completed << D::advisorOutreach << false << false;
    QTest::newRow("completed one second ahead")
        << qint64(1) << O::completed << D::advisorOutreach << false << false;
    QTest::newRow("completed exactly now")
        << qint64(0) << O::completed << D::advisorOutreach << false << true;
}

void TestContactStatus::qualification()
{
    QFETCH(qint64, offsetSecs);
    QFETCH(InteractionOutcome, outcome);
    QFETCH(InteractionDirection, direction);
    QFETCH(bool, bulk);
    QFETCH(bool, qualifies);

    const QDateTime now = local(2025, 3, 1, 12);
    const QDateTime created = local(2024, 6, 1);
    Caseload c(created);
    const QDateTime date = now.addSecs(offsetSecs);
    c.contact(date, outcome, direction, bulk);

    // A non-qualifying contact leaves no last contact, so the anchor falls back to the local
    // creation time set by Caseload.
    const ContactStatus status = ContactStatus::compute(*c.student, now, 3);
    if (qualifies) {
        QCOMPARE(status.lastQualifyingContact, std::optional<QDateTime>(date));
        QCOMPARE(status.anchor, date);
    } else {
        QCOMPARE(status.lastQualifyingContact, std::optional<QDateTime>());
        QCOMPARE(status.anchor, created);
    }
}

// The contacts are added out of date order. Of the six, Mar 5 is after now, Feb 26 is bulk and Feb
// 25 is scheduled, which leaves Feb 20 as the latest qualifying contact. Its due date is Feb 20
// plus 3 months, May 20 09:00. The 9 days 3 hours that elapse up to now count as 9 whole days.
void TestContactStatus::latestQualifyingContactWinsWhateverTheOrder()
{
    const QDateTime now = local(2025, 3, 1, 12);
    Caseload c(local(2024, 1, 1));
    c.contact(local(2025, 1, 10));
    c.contact(local(2025, 2, 20), InteractionOutcome::studentResponded);
    c.contact(local(2024, 12, 1));
    c.contact(local(2025, 2, 25), InteractionOutcome::scheduled);
    c.contact(local(2025, 2, 26), InteractionOutcome::completed, InteractionDirection::advisorOutreach, true);
    c.contact(local(2025, 3, 5));

    const ContactStatus status = ContactStatus::compute(*c.student, now, 3);
    QCOMPARE(status.lastQualifyingContact, std::optional<QDateTime>(local(2025, 2, 20)));
    QCOMPARE(status.dueDate, local(2025, 5, 20));
    QCOMPARE(status.activeDaysElapsed, qint64(9)); // Feb 20 09:00 to Mar 1 12:00
    QCOMPARE(status.state, ContactStatus::State::ok);

    // The future-dated one takes over once now reaches it.
    QCOMPARE(ContactStatus::compute(*c.student, local(2025, 3, 5), 3).lastQualifyingContact,
             std::optional<QDateTime>(local(2025, 3, 5)));
}

// The only contact is unanswered outreach, so it does not qualify. The anchor is therefore the
// local creation time, Nov 15, and the due date, Feb 15, is already past on Mar 1. Once msCreated
// is set it becomes the anchor, Dec 20 14:30, and is preferred over the local creation time. This
// moves the due date to Mar 20 14:30, after now.
void TestContactStatus::anchorFallsBackToListThenLocalCreation()
{
    const QDateTime now = local(2025, 3, 1, 12);
    Caseload c(local(2024, 11, 15));
    c.contact(local(2025, 2, 1), InteractionOutcome::noResponse);

    ContactStatus status = ContactStatus::compute(*c.student, now, 3);
    QCOMPARE(status.anchor, local(2024, 11, 15));
    QCOMPARE(status.dueDate, local(2025, 2, 15));
    QCOMPARE(status.state, ContactStatus::State::overdue);

    c.student->setMsCreated(local(2024, 12, 20, 14, 30));
    status = ContactStatus::compute(*c.student, now, 3);
    QCOMPARE(status.lastQualifyingContact, std::optional<QDateTime>());
    QCOMPARE(status.anchor, local(2024, 12, 20, 14, 30));
    QCOMPARE(status.dueDate, local(2025, 3, 20, 14, 30));
    QCOMPARE(status.state, ContactStatus::State::ok);
}

// effectiveThresholdMonths turns a missing, zero or negative stored value into 3 and keeps any
// positive value, with 12 accepted as it is. Adding months clamps the day to the end of the target
// month: Jan 31 plus one gives Feb 28, or Feb 29 in 2024, and Nov 30 plus three gives Feb 28. From
// Feb 9 09:00 EST one month gives Mar 9 09:00 EDT, one hour less than 28 whole days.
void TestContactStatus::threshold_data()
{
    QTest::addColumn<std::optional<qint64>>("stored");
    QTest::addColumn<QDateTime>("anchor");
    QTest::addColumn<QDateTime>("dueDate");

    const QDateTime mid = local(2025, 1, 15, 8, 45);
    QTest::newRow("missing is three") << std::optional<qint64>() << mid << local(2025, 4, 15, 8, 45);
    QTest::newRow("zero is three") << std::optional<qint64>(0) << mid << local(2025, 4, 15, 8, 45);
    QTest::newRow("negative is three") << std::optional<qint64>(-4) << mid << local(2025, 4, 15, 8, 45);
    QTest::newRow("one") << std::optional<qint64>(1) << mid << local(2025, 2, 15, 8, 45);
    QTest::newRow("twelve, no upper limit") << std::optional<qint64>(12) << mid << local(2026, 1, 15, 8, 45);
    QTest::newRow("Jan 31 plus one clamps to Feb 28")
        << std::optional<qint64>(1) << local(2025, 1, 31, 23, 30) << local(2025, 2, 28, 23, 30);
    QTest::newRow("leap year clamps to Feb 29")
        << std::optional<qint64>(1) << local(2024, 1, 31, 23, 30) << local(2024, 2, 29, 23, 30);
    QTest::newRow("Nov 30 plus three is Feb 28")
        << std::optional<qint64>(3) << local(2024, 11, 30, 7) << local(2025, 2, 28, 7);
    QTest::newRow("across the spring DST change keeps the wall time")
        << std::optional<qint64>(1) << local(2025, 2, 9, 9) << local(2025, 3, 9, 9);
}

// With no contacts and now equal to the creation time, the anchor is the creation time itself. The
// last comparison checks that the wall-clock time of day survives the month addition.
void TestContactStatus::threshold()
{
    QFETCH(std::optional<qint64>, stored);
    QFETCH(QDateTime, anchor);
    QFETCH(QDateTime, dueDate);

    Caseload c(anchor);
    const int months = ContactStatus::effectiveThresholdMonths(stored);
    const ContactStatus status = ContactStatus::compute(*c.student, anchor, months);
    QCOMPARE(status.anchor, anchor);
    QCOMPARE(status.dueDate, dueDate);
    QCOMPARE(status.dueDate.time(), anchor.time());
}

// When compute gets no months argument, it reads contactThresholdMonths from QSettings on every
// call. sync writes each new value out before the next call reads it. A value that is not a
// number, such as "soon", falls back to 3 months.
void TestContactStatus::thresholdSettingIsReadAfresh()
{
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    const QDateTime anchor = local(2025, 1, 10);
    Caseload c(anchor);

    // Clears any value left over from an earlier run, so the first expectation is the default of 3
    // months.
    settings.remove(QStringLiteral("contactThresholdMonths"));
    QCOMPARE(ContactStatus::compute(*c.student, anchor).dueDate, local(2025, 4, 10));
    settings.setValue(QStringLiteral("contactThresholdMonths"), 2);
    settings.sync();
    QCOMPARE(ContactStatus::compute(*c.student, anchor).dueDate, local(2025, 3, 10));
    settings.setValue(QStringLiteral("contactThresholdMonths"), 9);
    settings.sync();
    QCOMPARE(ContactStatus::compute(*c.student, anchor).dueDate, local(2025, 10, 10));
    settings.setValue(QStringLiteral("contactThresholdMonths"), QStringLiteral("soon"));
    settings.sync();
    QCOMPARE(ContactStatus::compute(*c.student, anchor).dueDate, local(2025, 4, 10));
    // Removes the key again so that later runs start with it missing.
    settings.remove(QStringLiteral("contactThresholdMonths"));
}

void TestContactStatus::dueDateOnASkippedWallTime()
{
    // 02:30 does not exist on Mar 9, 2025 in New York: the due date is 03:30 EDT, the same
    // moment as 02:30 EST, not the anchor (which would make the student overdue at once). It is
    // worked out without a warning from Qt (the screens redraw it every minute).
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QDateTime anchor = local(2024, 12, 9, 2, 30);
    Caseload c(anchor);
    // Now, Jan 2, is well before the Mar 9 due date, so the state stays ok.
    const ContactStatus status = ContactStatus::compute(*c.student, local(2025, 1, 2), 3);
    QCOMPARE(status.dueDate, local(2025, 3, 9, 3, 30));
    QCOMPARE(status.state, ContactStatus::State::ok);
}

// The months are added on the calendar of the zone the caller passes, whatever representation
// the anchor or now is given in: near midnight the anchor's day differs between zones, and at a
// month's end that changes the due date by more than the hours between the zones.
void TestContactStatus::monthsAreAddedInTheCallersZone_data()
{
    QTest::addColumn<QDateTime>("created"); // any representation
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDateTime>("due"); // a wall time of zone

    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone newYork("America/New_York");
    const QDateTime lastOfAugust(QDate(2024, 8, 31), QTime(23, 30)); // local: 2024-09-01 03:30 UTC
    // Aug 31 23:30 in New York plus one month clamps to Sep 30 23:30. The UTC form of the same
    // instant gives the same result.
    QTest::newRow("local anchor, local zone") << lastOfAugust << QByteArray("America/New_York") << 1
                                              << QDateTime(QDate(2024, 9, 30), QTime(23, 30), newYork);
    QTest::newRow("UTC anchor, local zone") << lastOfAugust.toUTC() << QByteArray("America/New_York") << 1
                                            << QDateTime(QDate(2024, 9, 30), QTime(23, 30), newYork);
    // The same instant in Tokyo falls on Sep 1 at 12:30, so one month later is Oct 1 12:30 Tokyo
    // time, not the end of September.
    QTest::newRow("local anchor, Tokyo") // 2024-09-01 12:30 in Tokyo
        << lastOfAugust << QByteArray("Asia/Tokyo") << 1
        << QDateTime(QDate(2024, 10, 1), QTime(12, 30), tokyo);
    // Jan 2 04:30 UTC is Jan 1 23:30 EST. Adding 3 months on New York's calendar gives Apr 1 23:30
    // EDT.
    QTest::newRow("UTC anchor over the spring change, local zone")
        << QDateTime(QDate(2024, 1, 2), QTime(4, 30), Qt::UTC) << QByteArray("America/New_York") << 3
        << QDateTime(QDate(2024, 4, 1), QTime(23, 30), newYork);
    // Jan 1 08:00 Tokyo is Dec 31, 2023 18:00 in New York, so 12 months later is Dec 31, 2024
    // 18:00, not Jan 1, 2025.
    QTest::newRow("Tokyo anchor, local zone")
        << QDateTime(QDate(2024, 1, 1), QTime(8, 0), tokyo) << QByteArray("America/New_York") << 12
        << QDateTime(QDate(2024, 12, 31), QTime(18, 0), newYork);
}

void TestContactStatus::monthsAreAddedInTheCallersZone()
{
    QFETCH(QDateTime, created);
    QFETCH(QByteArray, zone);
    QFETCH(int, months);
    QFETCH(QDateTime, due);

    Caseload c(created);
    // Passes the same now, two days before the due date, as itself, as UTC and as local time. All
    // three must give the same due date, leave the anchor unchanged and report ok.
    const QDateTime now = due.addDays(-2);
    for (const QDateTime& asGiven : {now, now.toUTC(), now.toLocalTime()}) {
        const ContactStatus status =
            ContactStatus::compute(*c.student, asGiven, months, QCalendar(), QTimeZone(zone));
        QCOMPARE(status.dueDate, due);
        QCOMPARE(status.anchor, created);
        QCOMPARE(status.state, ContactStatus::State::ok);
    }
    // One second past the due date the state turns overdue, so the due moment itself is the last
    // one that counts as ok.
    QCOMPARE(ContactStatus::compute(*c.student, due.addSecs(1), months, QCalendar(), QTimeZone(zone)).state,
             ContactStatus::State::overdue);
}

// The contact carries 250 ms, and the due date keeps them. At exactly the due moment the state is
// ok. 999 ms later it is already overdue, so the comparison works at millisecond resolution rather
// than whole seconds.
void TestContactStatus::dueDateBoundary()
{
    Caseload c(local(2024, 1, 1));
    c.contact(QDateTime(QDate(2025, 1, 10), QTime(9, 0, 0, 250)));
    const QDateTime due(QDate(2025, 4, 10), QTime(9, 0, 0, 250));

    const ContactStatus atDue = ContactStatus::compute(*c.student, due, 3);
    QCOMPARE(atDue.dueDate, due);
    QCOMPARE(atDue.state, ContactStatus::State::ok);
    QCOMPARE(ContactStatus::compute(*c.student, due.addMSecs(999), 3).state, ContactStatus::State::overdue);
    QCOMPARE(ContactStatus::compute(*c.student, due.addSecs(1), 3).state, ContactStatus::State::overdue);
}

// Every row anchors at the creation time, Jan 1 09:00, with a 3-month threshold. Approved leave
// that overlaps the span from the anchor to the due date pushes the due date out by the length of
// the overlap. A now inside an approved leave gives paused, with both ends of the leave included.
void TestContactStatus::leave_data()
{
    QTest::addColumn<QList<LeaveSpec>>("leaves");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("dueDate");
    QTest::addColumn<ContactStatus::State>("state");

    // Anchor Jan 1 09:00, three months: base due date Apr 1 09:00 (across the DST change).
    const QDateTime a = local(2025, 1, 1);
    const QDateTime b = local(2025, 4, 1);
    // Whole 86,400-second days, so a date built across the DST change is an hour off the 09:00
    // wall time.
    const auto at = [](const QDateTime& t, qint64 days) { return t.addSecs(days * day); };
    const auto approved = [](const QDateTime& s, std::optional<QDateTime> e) { return LeaveSpec{s, e}; };
    using S = ContactStatus::State;

    QTest::newRow("no leave") << QList<LeaveSpec>{} << at(b, 1) << b << S::overdue;
    QTest::newRow("30 days between anchor and due date")
        << QList<LeaveSpec>{approved(at(a, 10), at(a, 40))} << at(b, 29) << at(b, 30) << S::ok;
    QTest::newRow("30 days of leave, one second past the extended due date")
        << QList<LeaveSpec>{approved(at(a, 10), at(a, 40))} << at(b, 30).addSecs(1) << at(b, 30)
        << S::overdue;
    QTest::newRow("wholly before the anchor")
        << QList<LeaveSpec>{approved(at(a, -40), at(a, -10))} << at(b, 1) << b << S::overdue;
    QTest::newRow("wholly after the due date, now inside it pauses")
        << QList<LeaveSpec>{approved(at(b, 5), at(b, 15))} << at(b, 6) << b << S::paused;
    QTest::newRow("now at the leave's start pauses")
        << QList<LeaveSpec>{approved(at(b, 5), at(b, 15))} << at(b, 5) << b << S::paused;
    QTest::newRow("now at the leave's end pauses")
        << QList<LeaveSpec>{approved(at(b, 5), at(b, 15))} << at(b, 15) << b << S::paused;
    // The base overlap is only the 10 days before b. Extending the due date by 10 days brings the
    // 10 days after b into the span, so all 20 days count and the due date becomes b + 20.
    QTest::newRow("10 days either side of the base due date count whole")
        << QList<LeaveSpec>{approved(at(b, -10), at(b, 10))} << at(b, 20) << at(b, 20) << S::ok;
    // Only one day of this leave falls before b, so the due date moves to b + 1. That brings in a
    // second day and moves it to b + 2, and so on. The iteration stops after 20 rounds, at b + 20,
    // and now is still inside the leave, so the state is paused.
    QTest::newRow("60 days from a day before: 20 changes of one day")
        << QList<LeaveSpec>{approved(at(b, -1), at(b, 59))} << at(b, 20) << at(b, 20) << S::paused;
    // The leaves at days 20–40 and 10–30 merge into days 10–40. That is 30 days, not 40.
    QTest::newRow("overlapping leaves count once")
        << QList<LeaveSpec>{approved(at(a, 20), at(a, 40)), approved(at(a, 10), at(a, 30))} << at(b, 1)
        << at(b, 30) << S::ok;
    QTest::newRow("touching leaves count once")
        << QList<LeaveSpec>{approved(at(a, 10), at(a, 20)), approved(at(a, 20), at(a, 30))} << at(b, 1)
        << at(b, 20) << S::ok;
    // With no approved end, the expected return closes the leave: days 10 to 25 give 15 days.
    QTest::newRow("expected return closes the leave")
        << QList<LeaveSpec>{LeaveSpec{at(a, 10), std::nullopt, LeaveStatus::approved, at(a, 25)}} << at(b, 1)
        << at(b, 15) << S::ok;
    // Open-ended from s: each change sets due = b + (due - s), so after 20 changes
    // due - s = 21 * (b - s); the student stays paused however late it is.
    QTest::newRow("open-ended leave stops after 20 changes")
        << QList<LeaveSpec>{approved(at(a, 80), std::nullopt)} << local(2031, 1, 1)
        << at(a, 80).addSecs(21 * at(a, 80).secsTo(b)) << S::paused;
    QTest::newRow("requested leave plays no part")
        << QList<LeaveSpec>{LeaveSpec{at(a, 10), at(a, 40), LeaveStatus::requested}} << at(b, 1) << b
        << S::overdue;
    QTest::newRow("denied leave plays no part")
        << QList<LeaveSpec>{LeaveSpec{at(a, 10), at(b, 40), LeaveStatus::denied}} << at(b, 1) << b
        << S::overdue;
    QTest::newRow("withdrawn leave plays no part")
        << QList<LeaveSpec>{LeaveSpec{at(a, 10), at(b, 40), LeaveStatus::withdrawn}} << at(b, 1) << b
        << S::overdue;
    QTest::newRow("approved without a start plays no part")
        << QList<LeaveSpec>{LeaveSpec{std::nullopt, at(b, 40)}} << at(b, 1) << b << S::overdue;
    QTest::newRow("approved with an end before its start plays no part")
        << QList<LeaveSpec>{approved(at(a, 40), at(a, 10))} << at(b, 1) << b << S::overdue;
}

// The anchor is the Caseload creation time, Jan 1 09:00, because no contacts are added.
void TestContactStatus::leave()
{
    QFETCH(QList<LeaveSpec>, leaves);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, dueDate);
    QFETCH(ContactStatus::State, state);

    Caseload c(local(2025, 1, 1));
    for (const LeaveSpec& spec : leaves)
        c.leave(spec);
    const ContactStatus status = ContactStatus::compute(*c.student, now, 3);
    QCOMPARE(status.dueDate, dueDate);
    QCOMPARE(status.state, state);
}

// Active days are the elapsed time from the anchor to now, minus the leave inside that span,
// truncated to whole days and never below zero. For example, 10 days 1 hour minus 3 days of leave
// gives 7. An open leave from day 8 counts up to now, removing 2 days 1 hour and leaving 8.
void TestContactStatus::activeDays_data()
{
    QTest::addColumn<QList<LeaveSpec>>("leaves");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("days");

    const QDateTime a = local(2025, 6, 1);
    const auto approved = [](const QDateTime& s, std::optional<QDateTime> e) { return LeaveSpec{s, e}; };
    QTest::newRow("10 days and an hour") << QList<LeaveSpec>{} << a.addSecs(10 * day + 3600) << qint64(10);
    QTest::newRow("3 days of leave inside")
        << QList<LeaveSpec>{approved(a.addSecs(2 * day), a.addSecs(5 * day))} << a.addSecs(10 * day + 3600)
        << qint64(7);
    QTest::newRow("leave still running counts up to now")
        << QList<LeaveSpec>{approved(a.addSecs(8 * day), std::nullopt)} << a.addSecs(10 * day + 3600)
        << qint64(8);
    QTest::newRow("now before the anchor") << QList<LeaveSpec>{} << a.addSecs(-5 * day) << qint64(0);
    QTest::newRow("one second short of a day") << QList<LeaveSpec>{} << a.addSecs(day - 1) << qint64(0);
}

void TestContactStatus::activeDays()
{
    QFETCH(QList<LeaveSpec>, leaves);
    QFETCH(QDateTime, now);
    QFETCH(qint64, days);

    Caseload c(local(2025, 6, 1));
    for (const LeaveSpec& spec : leaves)
        c.leave(spec);
    QCOMPARE(ContactStatus::compute(*c.student, now, 3).activeDaysElapsed, days);
}

// mergeLeaveIntervals sorts the intervals by start and joins any that overlap or touch: 0–10,
// 10–20 and 15–18 become 0–20. leaveOverlap adds up the seconds each merged interval shares with a
// window, so 5–55 gives 15 + 10 + 5. A reversed window gives zero. Fractions are kept: 19.5–31
// gives 0.5 + 1 = 1.5.
void TestContactStatus::mergeAndOverlapHelpers()
{
    const QDateTime t = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    const auto iv = [&](qint64 s, qint64 e) { return DateInterval{t.addSecs(s), t.addSecs(e)}; };

    const QList<DateInterval> merged =
        mergeLeaveIntervals({iv(50, 60), iv(0, 10), iv(10, 20), iv(15, 18), iv(30, 40)});
    QCOMPARE(merged, (QList<DateInterval>{iv(0, 20), iv(30, 40), iv(50, 60)}));

    QCOMPARE(leaveOverlap(merged, t.addSecs(5), t.addSecs(55)), 15.0 + 10.0 + 5.0);
    QCOMPARE(leaveOverlap(merged, t.addSecs(20), t.addSecs(30)), 0.0); // touches both, shares nothing
    QCOMPARE(leaveOverlap(merged, t.addSecs(55), t.addSecs(5)), 0.0);
    QCOMPARE(leaveOverlap(merged, t.addMSecs(19'500), t.addSecs(31)), 1.5);
}

// Runs the tests with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestContactStatus)
#include "tst_contactstatus.moc"
