#include "calendar/AcademicMonth.h"

AcademicMonth AcademicMonth::of(const QDate& anyDay, Qt::DayOfWeek firstWeekday, const QLocale& locale)
{
    AcademicMonth month;
    if (!anyDay.isValid())
        return month;
    month.firstDay = QDate(anyDay.year(), anyDay.month(), 1);
    month.dayCount = month.firstDay.daysInMonth();
    month.leadingBlanks = (month.firstDay.dayOfWeek() - int(firstWeekday) + 7) % 7;
    for (int i = 0; i < 7; ++i) {
        const int weekday = (int(firstWeekday) - 1 + i) % 7 + 1;
        month.weekdaySymbols << locale.dayName(weekday, QLocale::ShortFormat);
    }
    month.heading = locale.toString(month.firstDay, QStringLiteral("MMMM yyyy"));
    return month;
}

QDate AcademicMonth::dayOfCell(int cell) const
{
    if (cell < leadingBlanks || cell >= cellCount())
        return {};
    return firstDay.addDays(cell - leadingBlanks);
}

QSet<QDate> AcademicMonth::markedDays(const QList<AcademicEvent>& events) const
{
    QSet<QDate> days;
    if (!firstDay.isValid())
        return days;
    for (const AcademicEvent& event : events) {
        const QDate day = event.date.toLocalTime().date();
        if (day.year() == firstDay.year() && day.month() == firstDay.month())
            days.insert(day);
    }
    return days;
}
