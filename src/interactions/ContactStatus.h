#pragma once

// ContactStatus: whether one student is due for contact at one moment. This is the single
// definition of "overdue", "paused" and "due date" in the application; every screen, the
// sidebar badge, the dashboard and the notifier compute it through compute().
//
// The rule, in short:
// - A qualifying contact is an interaction that countsAsContact() (not bulk; completed or
//   student responded; no response only when student initiated) and is dated at or before now.
// - The anchor is the latest qualifying contact, else the student's msCreated, else its
//   localCreated.
// - The base due date is the anchor plus the threshold in calendar months (a day the target
//   month lacks becomes its last day; the time of day stays), on the wall clock of the caller's
//   time zone, whatever representation the anchor is held in. The threshold comes from the
//   setting "contactThresholdMonths"; a value below 1 or a missing one means 3, there is no
//   upper limit.
// - Approved leave (merged, overlapping and touching periods counted once) that falls between
//   the anchor and the due date pushes the due date later by its length, including leave that
//   the extension brings into range, with at most 20 changes (open-ended leave never settles).
// - activeDaysElapsed: whole 86,400-second days from the anchor to now, leave left out, >= 0.
// - paused when an approved leave contains now (ends inclusive); else overdue when now is
//   strictly after the due date; else ok.
//
// compute() reads the student's records and writes nothing, performs no fetch and cannot fail.
// It costs one pass over the interactions and a few passes over the (usually empty) leave list.

#include "model/Moments.h"
#include "model/StudyPlan.h"

#include <QCalendar>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

class Student;

struct ContactStatus {
    enum class State { ok, overdue, paused };

    State state = State::ok;
    std::optional<QDateTime> lastQualifyingContact;
    QDateTime anchor;
    QDateTime dueDate;
    qint64 activeDaysElapsed = 0;

    // The status of student at now with a threshold as stored in the setting (normalised here:
    // below 1 counts as 3). Screens that show many students read the threshold once with
    // thresholdMonthsSetting() and pass it to every call. Months are added with calendar on the
    // dates and times of day of zone; the due date is a wall time of zone.
    static ContactStatus compute(const Student& student, const QDateTime& now, qint64 thresholdMonths,
                                 const QCalendar& calendar = QCalendar(),
                                 const QTimeZone& zone = localTimeZone());
    // The same in the local time zone, reading the setting afresh (one settings read per call).
    static ContactStatus compute(const Student& student, const QDateTime& now);

    // The threshold in months that a stored setting value means: below 1 or missing is 3.
    static int effectiveThresholdMonths(std::optional<qint64> stored);
    // The current setting "contactThresholdMonths", normalised as above.
    static int thresholdMonthsSetting();

    friend bool operator==(const ContactStatus&, const ContactStatus&) = default;
};

// Sorts by start (stably) and merges overlapping or touching intervals into disjoint ones.
QList<DateInterval> mergeLeaveIntervals(QList<DateInterval> intervals);

// Seconds that the merged intervals share with the span start..end; 0 unless end > start.
double leaveOverlap(const QList<DateInterval>& merged, const QDateTime& start, const QDateTime& end);
