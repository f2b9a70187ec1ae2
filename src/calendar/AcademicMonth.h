#pragma once

// The layout of one calendar month as the Academic Calendar screen draws it: week rows that start on
// the calendar's first weekday, blank cells before day 1 so that every day falls in the column of its
// weekday, no blanks after the last day, and the days that carry at least one displayed date.

#include "calendar/AcademicEvent.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

struct AcademicMonth {
    QDate firstDay;
    int dayCount = 0;
    int leadingBlanks = 0;      // empty cells before day 1
    QStringList weekdaySymbols; // seven short weekday names, starting with the first weekday
    QString heading;            // the month's full name and the year, as "September 2025"

    // The month of anyDay, with weeks starting on firstWeekday, named in locale.
    static AcademicMonth of(const QDate& anyDay, Qt::DayOfWeek firstWeekday, const QLocale& locale);

    // Cells after the weekday row: the blanks, then one per day.
    int cellCount() const { return leadingBlanks + dayCount; }
    // The day of a cell, or an invalid date for a blank.
    QDate dayOfCell(int cell) const;

    // The days of this month on which at least one of events falls, in local time.
    QSet<QDate> markedDays(const QList<AcademicEvent>& events) const;
};
