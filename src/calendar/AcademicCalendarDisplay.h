#pragma once

// What the Academic Calendar screen and its review sheet show of the saved dates: the region filter,
// the displayed and upcoming lists, the caption and source link of a date, the review's filter and
// count, and what sending one date to the calendar writes and reports.

#include "calendar/AcademicEvent.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace AcademicCalendarDisplay {

// The region filter's choices: "All", "Canada", "United States".
const QStringList& regionFilters();

// The selected dates that the region filter lets through ("All" every one; a region its own dates and
// those of "All regions"), sorted by date (same day: their order in events).
QList<AcademicEvent> displayedEvents(const QList<AcademicEvent>& events, const QString& filter);

// The displayed dates at or after startOfToday, in their order.
QList<AcademicEvent> upcomingEvents(const QList<AcademicEvent>& displayed, const QDateTime& startOfToday);

// "Sep 2, 2025 · Add/drop · All regions": the local day, the category and the region.
QString captionText(const AcademicEvent& event);

// The date's source as a link to offer, only for an absolute http or https address with a host.
std::optional<QUrl> officialSource(const AcademicEvent& event);

// The review filter: whether title contains search, ignoring case; an empty search matches all.
bool matchesSearch(const QString& title, const QString& search);
// "3 selected": how many dates of the list are selected.
QString selectedCountText(const QList<AcademicEvent>& events);

// The notes of the calendar event sent for a date: the category and region line, then the source
// address when there is one.
QString calendarNotes(const AcademicEvent& event);
// Added “title” to your Calendar.
QString sentMessage(const QString& title);

} // namespace AcademicCalendarDisplay
