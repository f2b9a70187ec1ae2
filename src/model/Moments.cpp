#include "model/Moments.h"

namespace {

// Local time converts through the C library with the pinned zone, faster than a QTimeZone, and
// a local-time value needs no memory of its own: the local zone's arithmetic stays in local time.
bool isLocal(const QTimeZone& zone)
{
    return zone == localTimeZone();
}

} // namespace

QDateTime localMoment(const QDateTime& moment)
{
    if (moment.timeSpec() == Qt::LocalTime || !moment.isValid())
        return moment;
    return QDateTime::fromMSecsSinceEpoch(moment.toMSecsSinceEpoch(), Qt::LocalTime);
}

std::optional<QDateTime> localMoment(const std::optional<QDateTime>& moment)
{
    if (!moment)
        return std::nullopt;
    return localMoment(*moment);
}

std::optional<OutsideYears> outsideExchangedYears(const QDateTime& moment)
{
    // A moment's year in its own time is at most a day away from its year in UTC: only the first
    // and last years need the conversion.
    const int own = moment.date().year();
    if (own > firstExchangedYear && own < lastExchangedYear)
        return std::nullopt;
    return outsideExchangedYears(moment.toUTC().date().year());
}

const QTimeZone& localTimeZone()
{
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

QDateTime inZone(const QDateTime& moment, const QTimeZone& zone)
{
    if (isLocal(zone))
        return localMoment(moment);
    if (!moment.isValid())
        return moment;
    if (moment.timeSpec() == Qt::TimeZone && moment.timeZone() == zone)
        return moment;
    return moment.toTimeZone(zone);
}

QDate dayIn(const QDateTime& moment, const QTimeZone& zone)
{
    if (!moment.isValid())
        return {};
    return inZone(moment, zone).date();
}

QDateTime startOfDayIn(const QDate& day, const QTimeZone& zone)
{
    return isLocal(zone) ? day.startOfDay(Qt::LocalTime) : day.startOfDay(zone);
}
