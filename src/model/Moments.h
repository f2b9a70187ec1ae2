#pragma once

// Moments: the one representation of the moments records hold, and calendar days taken in an
// explicit time zone.
//
// Records hold every moment in local time, as the store loads them: every record setter passes
// its value through localMoment(), so a moment set by an import (UTC), an editor or a load is
// the same value in the same representation, and reads the same after the store is reopened.
//
// Rules never trust the representation a value happens to carry: they take the caller's time
// zone as an argument (localTimeZone() for the screens, the sidebar and the notifier) and read
// dates, times of day and day starts through inZone(), dayIn() and startOfDayIn().

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <optional>

// moment in local time; an invalid moment stays invalid. A moment already in local time is
// returned as it is (no conversion).
QDateTime localMoment(const QDateTime& moment);
std::optional<QDateTime> localMoment(const std::optional<QDateTime>& moment);

// The years, in UTC, of the moments that the exchanged files (backups, student lists) write: in
// four digits, so that whatever is read is written back and read again as the same instant. Every
// date editor takes only the moments of those years (in New York the editors end on Dec 31, 9999
// at 6:59 PM, the last second of the year 9999 in UTC).
inline constexpr int firstExchangedYear = 1;
inline constexpr int lastExchangedYear = 9999;

// The side of those years that a year, or a moment, lies on.
enum class OutsideYears { before, after };
// None for a year within them.
inline constexpr std::optional<OutsideYears> outsideExchangedYears(int year)
{
    if (year < firstExchangedYear)
        return OutsideYears::before;
    if (year > lastExchangedYear)
        return OutsideYears::after;
    return std::nullopt;
}
// The same for a valid moment, by its year in UTC.
std::optional<OutsideYears> outsideExchangedYears(const QDateTime& moment);

// The first moment of year in UTC, in milliseconds since the epoch.
inline constexpr qint64 utcYearStartMSecs(int year)
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(sys_days(std::chrono::year(year) / January / 1).time_since_epoch())
        .count();
}

// The moments a stored date may be: a day in the exchanged years in some time zone. A stored
// moment outside the years in UTC (an earlier version's editor gave up to a day outside them) is
// read, but no export writes it: each refuses it, naming the record and the field. One further
// out is one that no backup could ever have carried, and the load names it
// (ModelContext::unreadableFields).
inline constexpr bool isStoredDateMSecs(qint64 msecs)
{
    constexpr qint64 day = 86'400'000;
    constexpr qint64 first = utcYearStartMSecs(firstExchangedYear) - day;
    constexpr qint64 end = utcYearStartMSecs(lastExchangedYear + 1) + day;
    return msecs >= first && msecs < end;
}

// The time zone of the process's local time (the caller's environment), looked up once: the
// process pins its zone at start, so a change of the system zone is seen at the next start.
const QTimeZone& localTimeZone();

// moment as a wall time of zone. For the local zone the result is in local time, like the
// moments records hold, which are returned without any conversion. Invalid stays invalid.
QDateTime inZone(const QDateTime& moment, const QTimeZone& zone);

// The calendar day of moment in zone; an invalid date for an invalid moment.
QDate dayIn(const QDateTime& moment, const QTimeZone& zone);

// The first moment of day in zone (midnight, or the first moment after a skipped midnight).
QDateTime startOfDayIn(const QDate& day, const QTimeZone& zone);
