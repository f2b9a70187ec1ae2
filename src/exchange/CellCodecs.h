#pragma once

// Cell codecs: how values become CSV cell text on export and cell text becomes values on
// import, and the checks that turn a cell that does not convert into the preview's message.
// The same rules serve the student list and every backup table, so that whatever is written
// reads back to the same value.
//
// Written forms: dates in ISO 8601, UTC, "Z", whole seconds (2025-01-31T19:05:00Z); decimals by
// decimalText (no grouping, no exponent); whole numbers in digits; Booleans "Yes"/"No";
// enumeration values as their titles; ids as upper-case UUID text; id lists sorted and joined
// by ";". Absent optional values are the empty cell.
//
// Messages quote the cell as it stands, between U+201C and U+201D, through shownCell (so an
// invisible character or an endless cell shows as what it is).
//
// Every function is pure; nothing is cached or shared.

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Record.h"
#include "model/TextRules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace CSV {

// The three outcomes of reading a cell.
enum class CellOutcome { blank, value, notRecognized };

template<typename T> struct Parsed {
    CellOutcome outcome = CellOutcome::blank;
    T value{}; // meaningful only for CellOutcome::value

    static Parsed blank() { return {}; }
    static Parsed of(T v) { return {CellOutcome::value, std::move(v)}; }
    static Parsed notRecognized() { return {CellOutcome::notRecognized, T{}}; }

    bool isBlank() const { return outcome == CellOutcome::blank; }
    bool hasValue() const { return outcome == CellOutcome::value; }
    bool isRecognized() const { return outcome != CellOutcome::notRecognized; }
    friend bool operator==(const Parsed&, const Parsed&) = default;
};

// The text without leading and trailing spaces, tabs and other Unicode space separators; line
// breaks at either end stay. (The trimming of headers, dates, decimals and Booleans.)
QString trimmedSpaces(QStringView text);

// ---- Dates --------------------------------------------------------------------------------

// A date is exchanged only when its year in UTC is one of the exchanged years (model/Moments), so
// that whatever is read is written back in four digits and read again as the same instant. An
// invalid date is not writable.
bool isWritableDate(const QDateTime& date);

// Trimmed; then ISO 8601 date and time with a zone ("Z" or an offset), no fraction; then, in
// the local time zone, "yyyy-MM-dd", "M/d/yyyy h:mm a", "M/d/yyyy H:mm", "M/d/yyyy",
// "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd'T'HH:mm:ss", matching the whole text. Years have
// exactly four digits. A local time that a daylight-saving change skips reads as the same
// wall-clock time in the offset before the change (02:30 becomes 03:30). A date that is not
// isWritableDate (9999-12-31 23:59 in New York is in the year 10000 in UTC) is not recognized.
Parsed<QDateTime> parseDate(QStringView cell);

// ---- Decimals -----------------------------------------------------------------------------

// Trimmed, every comma removed (grouping: 1,234.5 is 1234.5, 3,5 is 35); then the number at the
// start of the text (sign, digits, fraction, exponent), the rest ignored. Not recognized when
// nothing numeric starts the text, when the number has more than 38 significant digits, or when
// its digits would reach beyond the range Decimal keeps (10^160 either way): such a cell is
// refused, never expanded into a huge plain text. Numbers of 35 to 38 significant digits are
// rounded to Decimal's 34.
Parsed<Decimal> parseDecimal(QStringView cell);
inline constexpr int maxSignificantDigits = 38;

// ---- Whole numbers ------------------------------------------------------------------------

// The cell exactly as it stands: an optional sign and ASCII digits, within signed 64 bits.
std::optional<qint64> parseWholeNumber(QStringView cell);
inline QString wholeNumberText(qint64 value)
{
    return QString::number(value);
}

// ---- Booleans -----------------------------------------------------------------------------

// Trimmed and lower-cased: "yes", "true", "1", "y" are true; "no", "false", "0", "n" false.
Parsed<bool> parseBool(QStringView cell);
QString yesNoText(bool value);
QString yesNoText(std::optional<bool> value);

// ---- Ids ----------------------------------------------------------------------------------

// The cell exactly as it stands in the 36-character 8-4-4-4-12 form, either letter case.
std::optional<QUuid> parseID(QStringView cell);
// The pieces of an id-list cell: split at every ";", empty pieces skipped, nothing trimmed.
QList<QStringView> idListPieces(QStringView cell);

// The linked record's id text; the empty text for no link.
QString linkIDText(const Record* record);
// The ids of the linked records, sorted ascending by text, joined by ";".
template<typename R> QString idListText(const QList<R*>& records)
{
    QStringList ids;
    ids.reserve(records.size());
    for (const R* r : records)
        ids.append(uuidText(r->id()));
    std::sort(ids.begin(), ids.end());
    return ids.join(u';');
}

// ---- Written dates ------------------------------------------------------------------------

// The instant in UTC as yyyy-MM-ddTHH:mm:ssZ (fraction of a second dropped); empty for none or
// an invalid date. Only a date of the writable years has that form (isWritableDate), and only such
// a date is exported: the exports refuse any other before they write it (cellExportRefusal in
// exchange/CSVColumns.h). One is still given with its own year ("10000-01-01T12:00:00Z",
// "-0001-12-31T12:00:00Z"), never as another date.
QString dateText(const QDateTime& date);
QString dateText(const std::optional<QDateTime>& date);

// ---- Export order -------------------------------------------------------------------------

// Stable sort of exported rows ascending by their first cell (ordinal text comparison).
void sortRowsByFirstCell(QList<QStringList>& rows);

// ---- Checks: nothing when the cell is acceptable, otherwise the one message ---------------

using CheckMessage = std::optional<QString>;

inline CheckMessage noCheck(QStringView)
{
    return std::nullopt;
}
// "the text is longer than 10000 characters." for a cell longer than maxLength.
CheckMessage textLengthCheck(QStringView cell, qsizetype maxLength);
CheckMessage optionalDateCheck(QStringView cell);
CheckMessage requiredDateCheck(QStringView header, QStringView cell);
CheckMessage optionalDecimalCheck(QStringView cell);
CheckMessage requiredDecimalCheck(QStringView header, QStringView cell);
CheckMessage wholeNumberCheck(QStringView cell);
CheckMessage yesNoCheck(QStringView cell);

// "“cell” is not one of: A, B, C." with the titles in declaration order.
QString notOneOfMessage(QStringView cell, const QList<QString>& titles);

// The cell must be exactly one of E's titles (the empty cell fails too).
template<typename E> CheckMessage titleCheck(QStringView cell)
{
    if (fromTitle<E>(cell))
        return std::nullopt;
    QList<QString> titles;
    for (E e : allCases<E>())
        titles.append(title(e));
    return notOneOfMessage(cell, titles);
}

// As titleCheck, but the empty cell passes.
template<typename E> CheckMessage optionalTitleCheck(QStringView cell)
{
    if (cell.isEmpty())
        return std::nullopt;
    return titleCheck<E>(cell);
}

// A cell as messages show it: at most maxShownCellLength characters, then "…" when the cell is
// longer; characters that would show as nothing or break the line (controls such as NUL or a
// line feed, format characters such as the byte-order mark U+FEFF, line and paragraph
// separators, a lone surrogate) as "<U+FEFF>".
inline constexpr qsizetype maxShownCellLength = 200;
QString shownCell(QStringView text);

// "“" + shownCell(text) + "”".
QString quoted(QStringView text);

} // namespace CSV
