#pragma once

// Values derived from a stored procedure, and the day format of the SOP file.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

class ProgramSOP;

namespace ProgramSOPValues {

// The steps of stepsText as shown and exported: split at every line break (LF, VT, FF, CR, CR LF,
// NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR), each piece trimmed of white space, blank pieces left
// out; the rest in order.
QStringList steps(const QString& stepsText);
QStringList steps(const ProgramSOP& sop);

// The procedure's link: the url trimmed of white space and newlines, parsed as a URL; none when it
// does not parse or has no scheme (a bare host name).
std::optional<QUrl> resolvedURL(const QString& url);
std::optional<QUrl> resolvedURL(const ProgramSOP& sop);

// Whether a resolved link may be opened without asking: http, https and mailto. Any other scheme
// (file, a custom application's scheme, …) is opened only after the advisor confirms it.
bool opensWithoutAsking(const QUrl& url);

// The moment's local calendar day as "yyyy-MM-dd" (Gregorian, the process's time zone).
QString sopDateText(const QDateTime& moment);

// The reading counterpart: the text trimmed; none when empty; an internet date-time
// ("2025-03-01T14:30:00Z", "…+02:00"; no fractional seconds) gives that instant; otherwise a
// "yyyy-MM-dd" day gives local midnight at its start; anything else gives none.
std::optional<QDateTime> parseSOPDate(QStringView text);

} // namespace ProgramSOPValues
