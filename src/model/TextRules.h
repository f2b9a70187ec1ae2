#pragma once

// Text rules shared by every screen and rule: how ids are written, the locale dates and names
// are shown and ordered in, and the abbreviated date style. Never rely on the process locale.

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

// A UUID as upper-case text without braces, the form shown, stored in files and compared as text.
QString uuidText(const QUuid& id);

// Ordering by id text, ascending: the tie-break of every list ordered by name or date.
inline bool uuidTextLess(const QUuid& a, const QUuid& b)
{
    return uuidText(a) < uuidText(b);
}

// A file's or folder's name as messages quote it, between U+201C and U+201D: “students.csv”.
QString quotedName(const QString& name);

// English (United States): the locale of every date and number shown.
const QLocale& displayLocale();

// "Localized standard" comparison of names and titles: English (United States), case-insensitive,
// numeric ("Student 2" before "Student 10"). Main thread only.
const QCollator& localizedStandardCollator();

// The abbreviated date style, "MMM d, yyyy" (e.g. "Jan 5, 2025"), and its date-and-time variant.
inline const QString abbreviatedDateFormat = QStringLiteral("MMM d, yyyy");
inline const QString abbreviatedDateTimeFormat = QStringLiteral("MMM d, yyyy h:mm AP");

QString abbreviatedDateText(const QDate& date);

// An optional moment's local day in the abbreviated style, or "—" when there is none.
QString abbreviatedDateText(const std::optional<QDateTime>& moment);
