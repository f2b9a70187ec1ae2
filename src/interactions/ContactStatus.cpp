#include "interactions/ContactStatus.h"

#include "model/Interaction.h"
#include "model/Student.h"
#include "shell/AppSettings.h"

#include <QTimeZone>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 msPerDay = 86'400'000;
constexpr int maxDueDateChanges = 20;

// Leave as milliseconds since the epoch: dates carry millisecond precision, so sums and
// differences are exact.
struct Span {
    qint64 start;
    qint64 end;
};
using Spans = QVarLengthArray<Span, 4>;

void mergeSpans(Spans& spans)
{
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    qsizetype out = 0;
    for (const Span& s : spans) {
        if (out == 0 || s.start > spans[out - 1].end) {
            spans[out++] = s;
        } else {
            spans[out - 1].end = std::max(spans[out - 1].end, s.end);
        }
    }
    spans.resize(out);
}

// Milliseconds that the spans share with from..to; 0 unless to > from. A span that only
// touches from..to shares nothing.
qint64 overlapMs(const Spans& merged, qint64 from, qint64 to)
{
    if (to <= from)
        return 0;
    qint64 sum = 0;
    for (const Span& s : merged) {
        const qint64 lo = std::max(s.start, from);
        const qint64 hi = std::min(s.end, to);
        if (hi > lo)
            sum += hi - lo;
    }
    return sum;
}

// The anchor's time of day on day when the clocks skip that time (spring forward): read with
// the offset in force before the jump, so 02:30 becomes 03:30, as the calendar's own month
// addition gives it. Without this the due date would fall back to the anchor.
QDateTime atSkippedWallTime(const QDateTime& anchor, QDate day, const QTimeZone& zone)
{
    return startOfDayIn(day, zone).addMSecs(anchor.time().msecsSinceStartOfDay());
}

} // namespace

int ContactStatus::effectiveThresholdMonths(std::optional<qint64> stored)
{
    if (!stored || *stored < 1)
        return AppSettings::kDefaultContactThresholdMonths;
    // No upper limit in the rule; a value beyond int makes the month addition fail, which
    // leaves the due date at the anchor, as for any month count the calendar cannot add.
    return int(std::min<qint64>(*stored, std::numeric_limits<int>::max()));
}

int ContactStatus::thresholdMonthsSetting()
{
    return effectiveThresholdMonths(AppSettings::readInteger(AppSettings::kContactThresholdMonths));
}

ContactStatus ContactStatus::compute(const Student& student, const QDateTime& now)
{
    return compute(student, now, thresholdMonthsSetting());
}

ContactStatus ContactStatus::compute(const Student& student, const QDateTime& now, qint64 thresholdMonths,
                                     const QCalendar& calendar, const QTimeZone& zone)
{
    ContactStatus status;
    const qint64 nowMs = now.toMSecsSinceEpoch();

    // Latest qualifying contact: counts as contact and is not dated after now.
    const QDateTime* latest = nullptr;
    qint64 latestMs = 0;
    for (const Interaction* interaction : student.interactions()) {
        if (!interaction->countsAsContact())
            continue;
        const qint64 ms = interaction->date().toMSecsSinceEpoch();
        if (ms > nowMs)
            continue;
        if (!latest || ms > latestMs) {
            latest = &interaction->date();
            latestMs = ms;
        }
    }
    if (latest) {
        status.lastQualifyingContact = *latest;
        status.anchor = *latest;
    } else {
        status.anchor = student.msCreated() ? *student.msCreated() : student.localCreated();
    }
    const qint64 anchorMs = latest ? latestMs : status.anchor.toMSecsSinceEpoch();

    Spans leave;
    for (const LeavePeriod* period : student.leavePeriods()) {
        if (const auto interval = period->approvedInterval())
            leave.append({interval->start.toMSecsSinceEpoch(), interval->end.toMSecsSinceEpoch()});
    }
    mergeSpans(leave);

    // Base due date: calendar months added to the anchor's date in the caller's zone, same time
    // of day there.
    const QDateTime anchor = inZone(status.anchor, zone);
    QDateTime base = anchor;
    const int months = effectiveThresholdMonths(thresholdMonths);
    const QDate shifted = anchor.date().addMonths(months, calendar);
    if (shifted.isValid()) {
        base.setDate(shifted);
        if (!base.isValid())
            base = atSkippedWallTime(anchor, shifted, zone);
        if (!base.isValid())
            base = anchor;
    }
    const qint64 baseMs = base.toMSecsSinceEpoch();

    // Leave extension: always base + overlap(anchor..due), until it settles or has changed
    // 20 times (leave without an end never settles).
    qint64 dueMs = baseMs;
    if (!leave.isEmpty()) {
        const qint64 distantFutureMs = LeavePeriod::distantFuture().toMSecsSinceEpoch();
        for (int changes = 0; changes < maxDueDateChanges;) {
            const qint64 candidate = baseMs + overlapMs(leave, anchorMs, dueMs);
            if (candidate == dueMs)
                break;
            dueMs = candidate;
            ++changes;
            if (dueMs == distantFutureMs)
                break;
        }
    }
    status.dueDate = dueMs == baseMs ? base : base.addMSecs(dueMs - baseMs);

    const qint64 activeMs = nowMs - anchorMs - overlapMs(leave, anchorMs, nowMs);
    status.activeDaysElapsed = std::max<qint64>(0, activeMs / msPerDay);

    const bool onLeave = std::any_of(leave.begin(), leave.end(),
                                     [nowMs](const Span& s) { return s.start <= nowMs && nowMs <= s.end; });
    if (onLeave)
        status.state = State::paused;
    else if (nowMs > dueMs)
        status.state = State::overdue;
    else
        status.state = State::ok;
    return status;
}

QList<DateInterval> mergeLeaveIntervals(QList<DateInterval> intervals)
{
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const DateInterval& a, const DateInterval& b) { return a.start < b.start; });
    QList<DateInterval> merged;
    for (const DateInterval& interval : intervals) {
        if (merged.isEmpty() || interval.start > merged.last().end)
            merged.append(interval);
        else if (interval.end > merged.last().end)
            merged.last().end = interval.end;
    }
    return merged;
}

double leaveOverlap(const QList<DateInterval>& merged, const QDateTime& start, const QDateTime& end)
{
    Spans spans;
    for (const DateInterval& interval : merged)
        spans.append({interval.start.toMSecsSinceEpoch(), interval.end.toMSecsSinceEpoch()});
    return double(overlapMs(spans, start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch())) / 1000.0;
}
