#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// iCalendar documents built with libical (so every text is escaped and folded by the library) and the
// vdir collections they are kept in: one folder per collection, one .ics file per item, and a
// "displayname" file that calendar applications such as khal show.
namespace ICalendarFiles {

struct Item {
    QString uid;     // upper-case UUID text
    QString title;   // SUMMARY
    QString notes;   // DESCRIPTION; left out when empty
    QDateTime stamp; // DTSTAMP
};

// A VCALENDAR holding one all-day VEVENT from day to the next day (DATE values, so no clock or
// daylight-saving change can move it).
QByteArray allDayEvent(const Item& item, QDate day);

// A VCALENDAR holding one VTODO; due is written as a floating local date and time to the minute.
QByteArray todo(const Item& item, const std::optional<QDateTime>& due);

// Writes data as <folder>/<uid>.ics through QSaveFile. Returns an empty text or why it failed.
QString writeItem(const QString& folder, const QString& uid, const QByteArray& data);

} // namespace ICalendarFiles
