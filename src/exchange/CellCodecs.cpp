/*
 * Converts CSV cell text to dates, decimals, whole numbers, Booleans and UUIDs and back, and
 * builds the preview messages for cells that don't convert. Date reading first tries a fixed-width
 * ISO form with a zone. If that fails, it matches the whole trimmed text against each local form
 * in turn and turns the fields it reads into a local QDateTime. dateText writes any instant back
 * in UTC with a "Z". The checks call the parsers and, on failure, quote the cell through
 * shownCell, which shortens it and spells out invisible characters.
 */
#include "exchange/CellCodecs.h"

#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace CSV {

namespace {

// Tabs and Unicode space separators (category Zs) count as space; line feeds and carriage returns
// are controls, not Zs, so trimming leaves them in place.
bool isTrimmedSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Only ASCII 0 to 9, so full-width or other script digits never read as numbers.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// ---- Date forms ---------------------------------------------------------------------------

enum class Token : char { year, month, day, hour24, hour12, minute, second, meridiem, literal };

// One element of a date form: a field to read or, for Token::literal, the one character that must
// stand at that position.
struct Step {
    Token token;
    char16_t literal = 0;
};

// The numbers read from a cell; hour holds the value as written until matchForm turns a 12-hour
// reading into 0 to 23.
struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int meridiem = -1; // -1 none, 0 AM, 1 PM
};

constexpr Step lit(char16_t c)
{
    return {Token::literal, c};
}
constexpr Step Y{Token::year}, M{Token::month}, D{Token::day}, H{Token::hour24}, h{Token::hour12},
    m{Token::minute}, s{Token::second}, a{Token::meridiem};

// The local forms, in the order they are tried.
const std::vector<std::vector<Step>>& localForms()
{
    // Built once, on first use; parseDate stops at the first form whose fields also make a valid
    // local date.
    static const std::vector<std::vector<Step>> forms = {
        {Y, lit(u'-'), M, lit(u'-'), D},                                           // yyyy-MM-dd
        {M, lit(u'/'), D, lit(u'/'), Y, lit(u' '), h, lit(u':'), m, lit(u' '), a}, // M/d/yyyy h:mm a
        {M, lit(u'/'), D, lit(u'/'), Y, lit(u' '), H, lit(u':'), m},               // M/d/yyyy H:mm
        {M, lit(u'/'), D, lit(u'/'), Y},                                           // M/d/yyyy
        {Y, lit(u'-'), M, lit(u'-'), D, lit(u' '), H, lit(u':'), m, lit(u':'), s}, // yyyy-MM-dd HH:mm:ss
        {Y, lit(u'-'), M, lit(u'-'), D, lit(u'T'), H, lit(u':'), m, lit(u':'), s}, // yyyy-MM-dd'T'HH:mm:ss
    };
    return forms;
}

// Reads between minDigits and maxDigits ASCII digits at pos.
bool readNumber(QStringView t, qsizetype& pos, int minDigits, int maxDigits, int& out)
{
    int n = 0;
    int value = 0;
    // Greedy up to maxDigits, stopping at the first non-digit; four digits at most can't overflow.
    // At "12/" a month reads 12; at "123/" it reads 12 and the next literal '/' then fails on '3'.
    while (n < maxDigits && pos < t.size() && isDigit(t[pos])) {
        value = value * 10 + (t[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    out = value;
    return n >= minDigits;
}

// Matches the whole text against a form; numbers take one or two digits, years exactly four.
std::optional<Fields> matchForm(QStringView t, const std::vector<Step>& form)
{
    Fields f;
    qsizetype pos = 0;
    for (const Step& step : form) {
        bool ok = true;
        switch (step.token) {
        case Token::year:
            // The extra test refuses a fifth digit right after the four, so a year never has more
            // than four digits.
            ok = readNumber(t, pos, 4, 4, f.year) && !(pos < t.size() && isDigit(t[pos]));
            break;
        case Token::month:
            // Month, day, minute and second are not range-checked here; fieldsToLocal's QDate and
            // QTime validation rejects 13/40/2025 or a minute of 60.
            ok = readNumber(t, pos, 1, 2, f.month);
            break;
        case Token::day:
            ok = readNumber(t, pos, 1, 2, f.day);
            break;
        case Token::hour24:
            ok = readNumber(t, pos, 1, 2, f.hour) && f.hour <= 23;
            break;
        case Token::hour12:
            // A 12-hour clock has no 0 or 13, so "0:15 PM" is refused here.
            ok = readNumber(t, pos, 1, 2, f.hour) && f.hour >= 1 && f.hour <= 12;
            break;
        case Token::minute:
            ok = readNumber(t, pos, 1, 2, f.minute);
            break;
        case Token::second:
            ok = readNumber(t, pos, 1, 2, f.second);
            break;
        case Token::meridiem: {
            // The next two characters in either case; mid gives fewer near the end, so a lone "A"
            // fails the comparison.
            const QStringView rest = t.mid(pos, 2);
            if (rest.compare(u"AM", Qt::CaseInsensitive) == 0)
                f.meridiem = 0;
            else if (rest.compare(u"PM", Qt::CaseInsensitive) == 0)
                f.meridiem = 1;
            else
                ok = false;
            pos += 2;
            break;
        }
        case Token::literal:
            ok = pos < t.size() && t[pos] == step.literal;
            ++pos;
            break;
        }
        if (!ok)
            return std::nullopt;
    }
    // Anything left after the last step, such as seconds after an H:mm form or trailing text,
    // rejects the form.
    if (pos != t.size())
        return std::nullopt;
    // 12 AM becomes 0 because 12 % 12 = 0. 12 PM stays 12 (0 + 12), and 3 PM gives 3 + 12 = 15.
    if (f.meridiem >= 0)
        f.hour = f.hour % 12 + (f.meridiem == 1 ? 12 : 0);
    return f;
}

// The wall-clock time in the local time zone. A time that a daylight-saving change skips is
// read with the offset in force before the change.
QDateTime localDateTime(const QDate& date, const QTime& time)
{
    const QDateTime direct(date, time, Qt::LocalTime);
    if (direct.isValid())
        return direct;
    // Only reached when the direct reading is invalid. It looks up to three days back for a day on
    // which the same wall-clock time exists and uses that day's UTC offset. In New York, 02:30 on
    // the spring change takes the previous day's −18000 s: 02:30 read as UTC plus 5 h is 07:30
    // UTC, which is 03:30 locally. If none of the three days works, the result is invalid and the
    // cell is not recognized.
    for (int back = 1; back <= 3; ++back) {
        const QDateTime before(date.addDays(-back), time, Qt::LocalTime);
        if (before.isValid()) {
            const QDateTime asUtc(date, time, Qt::UTC);
            return asUtc.addSecs(-before.offsetFromUtc()).toLocalTime();
        }
    }
    return {};
}

std::optional<QDateTime> fieldsToLocal(const Fields& f)
{
    // QDate and QTime do the range checks matchForm skipped: 2/30/2025 or 10:60 gives nullopt
    // here, and parseDate moves on to the next form.
    const QDate date(f.year, f.month, f.day);
    const QTime time(f.hour, f.minute, f.second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime dt = localDateTime(date, time);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

// yyyy-MM-ddTHH:mm:ss followed by Z, ±HH:MM, ±HHMM or ±HH; fixed widths, no fraction.
std::optional<QDateTime> parseIsoWithZone(QStringView t)
{
    // The date and time take 19 characters and the zone at least one ("Z"), so shorter text can't
    // match.
    if (t.size() < 20)
        return std::nullopt;
    Fields f;
    qsizetype pos = 0;
    auto fixed = [&](int digits, int& out) { return readNumber(t, pos, digits, digits, out); };
    // sep advances even past a wrong character; that is harmless because a mismatch ends the
    // parse.
    auto sep = [&](char16_t c) { return pos < t.size() && t[pos++] == c; };
    if (!(fixed(4, f.year) && sep(u'-') && fixed(2, f.month) && sep(u'-') && fixed(2, f.day) && sep(u'T') &&
          fixed(2, f.hour) && sep(u':') && fixed(2, f.minute) && sep(u':') && fixed(2, f.second)))
        return std::nullopt;
    int offsetSeconds = 0;
    const QStringView zone = t.mid(pos);
    // Only an upper-case "Z" counts. Text that ends at the seconds leaves an empty zone and is
    // refused, so parseDate then tries the local forms.
    if (zone != u"Z") {
        if (zone.isEmpty() || (zone[0] != u'+' && zone[0] != u'-'))
            return std::nullopt;
        const int sign = zone[0] == u'-' ? -1 : 1;
        qsizetype zp = 1;
        int hh = 0;
        int mm = 0;
        if (!readNumber(zone, zp, 2, 2, hh))
            return std::nullopt;
        // After the two hour digits comes either nothing (±HH) or two minute digits with an
        // optional colon (±HHMM, ±HH:MM); a tail such as "+05:" or "+05x" is refused.
        if (zp < zone.size()) {
            if (zone[zp] == u':')
                ++zp;
            if (!readNumber(zone, zp, 2, 2, mm) || zp != zone.size())
                return std::nullopt;
        }
        if (hh > 23 || mm > 59)
            return std::nullopt;
        offsetSeconds = sign * (hh * 3600 + mm * 60);
    }
    const QDate date(f.year, f.month, f.day);
    const QTime time(f.hour, f.minute, f.second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The offset is subtracted to reach UTC: 2025-01-31T14:05:00-05:00 has offsetSeconds −18000,
    // so 14:05 plus 5 hours gives 19:05 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

// Significant digits of the mantissa of a number's text: leading and trailing zeros excluded.
int significantDigits(QStringView number)
{
    // index counts digits only, so the sign and the decimal point don't separate them. In
    // "-0012.3400e5" the digits get indexes 0 to 7, the first non-zero is at 2 and the last at 5,
    // giving 4. Interior zeros count ("1002" gives 4), and all zeros give 0.
    int first = -1;
    int last = -1;
    int index = 0;
    for (QChar c : number) {
        if (c == u'e' || c == u'E')
            break;
        if (!isDigit(c))
            continue;
        if (c != u'0') {
            if (first < 0)
                first = index;
            last = index;
        }
        ++index;
    }
    return first < 0 ? 0 : last - first + 1;
}

// Pads with leading zeros up to width and never cuts: 7 at width 2 is "07", while 10000 at width 4
// stays "10000".
void appendPadded(QString& out, int value, int width)
{
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        out += u'0';
    out += digits;
}

} // namespace

QString trimmedSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text[begin]))
        ++begin;
    while (end > begin && isTrimmedSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool isWritableDate(const QDateTime& date)
{
    return date.isValid() && !outsideExchangedYears(date);
}

Parsed<QDateTime> parseDate(QStringView cell)
{
    const QString t = trimmedSpaces(cell);
    if (t.isEmpty())
        return Parsed<QDateTime>::blank();
    // The zoned ISO form goes first; a local form whose fields are out of range (February 30)
    // doesn't stop the search.
    std::optional<QDateTime> date = parseIsoWithZone(t);
    for (auto form = localForms().cbegin(); !date && form != localForms().cend(); ++form) {
        if (const auto fields = matchForm(t, *form))
            date = fieldsToLocal(*fields);
    }
    // A date that reads but lies outside the exchanged years is reported as not recognized, never
    // as blank.
    if (!date || !isWritableDate(*date))
        return Parsed<QDateTime>::notRecognized();
    return Parsed<QDateTime>::of(*date);
}

Parsed<Decimal> parseDecimal(QStringView cell)
{
    QString t = trimmedSpaces(cell);
    // Commas go before the empty test, so a cell of only commas and spaces reads as blank.
    t.remove(u',');
    if (t.isEmpty())
        return Parsed<Decimal>::blank();
    qsizetype length = 0;
    const std::optional<Decimal> value = Decimal::fromLeadingText(t, &length);
    // Only the part fromLeadingText reports as read counts toward significant digits; the ignored
    // tail never makes a number too long.
    if (!value || significantDigits(QStringView(t).left(length)) > maxSignificantDigits)
        return Parsed<Decimal>::notRecognized();
    return Parsed<Decimal>::of(*value);
}

std::optional<qint64> parseWholeNumber(QStringView cell)
{
    // No trimming here, so a space anywhere fails the digit test.
    qsizetype i = 0;
    bool negative = false;
    if (i < cell.size() && (cell[i] == u'+' || cell[i] == u'-')) {
        negative = cell[i] == u'-';
        ++i;
    }
    if (i == cell.size())
        return std::nullopt;
    // Accumulate negatively so that the most negative value fits.
    qint64 value = 0;
    for (; i < cell.size(); ++i) {
        if (!isDigit(cell[i]))
            return std::nullopt;
        const int digit = cell[i].unicode() - u'0';
        // Checks before multiplying that value * 10 − digit stays at or above the minimum. With
        // value −922337203685477580 and a last digit of 8, (min + 8) / 10 equals value, so the
        // step is allowed and gives exactly −9223372036854775808.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "9223372036854775808" is refused while
        // "-9223372036854775808" is accepted.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

Parsed<bool> parseBool(QStringView cell)
{
    const QString t = trimmedSpaces(cell).toLower();
    if (t.isEmpty())
        return Parsed<bool>::blank();
    if (t == u"yes" || t == u"true" || t == u"1" || t == u"y")
        return Parsed<bool>::of(true);
    if (t == u"no" || t == u"false" || t == u"0" || t == u"n")
        return Parsed<bool>::of(false);
    return Parsed<bool>::notRecognized();
}

QString yesNoText(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString yesNoText(std::optional<bool> value)
{
    return value ? yesNoText(*value) : QString();
}

std::optional<QUuid> parseID(QStringView cell)
{
    // The length and character checks come before QUuid::fromString, so only the bare 36-character
    // form passes, never a braced one.
    if (cell.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const QChar c = cell[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return std::nullopt;
        } else if (!isDigit(c) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F')) {
            return std::nullopt;
        }
    }
    const QUuid id = QUuid::fromString(cell);
    return id;
}

QList<QStringView> idListPieces(QStringView cell)
{
    QList<QStringView> pieces;
    // The pieces are views into cell, so cell's text must outlive the list; "a;;b;" gives "a" and
    // "b", and spaces stay part of a piece.
    for (QStringView piece : cell.tokenize(u';', Qt::SkipEmptyParts))
        pieces.append(piece);
    return pieces;
}

QString linkIDText(const Record* record)
{
    return record ? uuidText(record->id()) : QString();
}

QString dateText(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    // Converting to UTC first gives the same text for the same instant in any zone; milliseconds
    // are not written.
    const QDateTime utc = date.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    QString out;
    // The usual result, yyyy-MM-ddTHH:mm:ssZ, is exactly 20 characters.
    out.reserve(20);
    // The sign is written once and the digits are padded from the absolute value, so year −1 gives
    // "-0001".
    if (d.year() < 0)
        out += u'-';
    appendPadded(out, std::abs(d.year()), 4);
    out += u'-';
    appendPadded(out, d.month(), 2);
    out += u'-';
    appendPadded(out, d.day(), 2);
    out += u'T';
    appendPadded(out, t.hour(), 2);
    out += u':';
    appendPadded(out, t.minute(), 2);
    out += u':';
    appendPadded(out, t.second(), 2);
    out += u'Z';
    return out;
}

QString dateText(const std::optional<QDateTime>& date)
{
    return date ? dateText(*date) : QString();
}

void sortRowsByFirstCell(QList<QStringList>& rows)
{
    // An empty row compares as the empty string and sorts first; stable_sort keeps rows with equal
    // first cells in their given order.
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        const QString none;
        return (a.isEmpty() ? none : a.constFirst()) < (b.isEmpty() ? none : b.constFirst());
    });
}

QString shownCell(QStringView text)
{
    qsizetype end = std::min(text.size(), maxShownCellLength);
    // If the 200th code unit is the high half of a pair, end drops to 199, so only whole
    // characters are kept.
    if (end < text.size() && end > 0 && text[end - 1].isHighSurrogate())
        --end; // never half a character
    QString out;
    out.reserve(end + 1);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        bool invisible = false;
        // Most cells hold letters, digits and punctuation: visible, without a look-up.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += c;
            continue;
        }
        // Tab, NUL and DEL (Other_Control), U+FEFF (Other_Format) and line or paragraph separators
        // are spelled out; any other category, unassigned included, is copied as it is.
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            invisible = true;
            break;
        case QChar::Other_Surrogate: // shown only as half of a pair
            // A surrogate is visible only as part of a pair within the kept range; a lone half is
            // spelled out.
            invisible = c.isHighSurrogate() ? !(i + 1 < end && text[i + 1].isLowSurrogate())
                                            : !(i > 0 && text[i - 1].isHighSurrogate());
            break;
        default:
            break;
        }
        if (invisible) {
            // "<U+" and four upper-case hexadecimal digits: built in place, as a cell of
            // control characters makes a message of thousands of them.
            static constexpr char16_t digits[] = u"0123456789ABCDEF";
            // Each hex digit is a four-bit slice of the code: U+FEFF slices into F, E, F, F,
            // giving "<U+FEFF>", and a line feed gives "<U+000A>".
            const char16_t code = c.unicode();
            const char16_t shown[] = {u'<',
                                      u'U',
                                      u'+',
                                      digits[(code >> 12) & 0xF],
                                      digits[(code >> 8) & 0xF],
                                      digits[(code >> 4) & 0xF],
                                      digits[code & 0xF],
                                      u'>'};
            out.append(reinterpret_cast<const QChar*>(shown), 8);
        } else {
            out += c;
        }
    }
    // The ellipsis marks text that was cut; a cell of exactly 200 units shows whole without one.
    if (end < text.size())
        out += u'\u2026';
    return out;
}

QString quoted(QStringView text)
{
    return u"\u201C" + shownCell(text) + u"\u201D";
}

CheckMessage textLengthCheck(QStringView cell, qsizetype maxLength)
{
    // Length is in UTF-16 code units, so a character outside the Basic Multilingual Plane counts
    // as two.
    if (cell.size() <= maxLength)
        return std::nullopt;
    return QStringLiteral("the text is longer than %1 characters.").arg(maxLength);
}

CheckMessage optionalDateCheck(QStringView cell)
{
    // A blank cell counts as recognized, so the optional check lets it pass.
    if (parseDate(cell).isRecognized())
        return std::nullopt;
    return quoted(cell) + u" is not a recognized date.";
}

CheckMessage requiredDateCheck(QStringView header, QStringView cell)
{
    const Parsed<QDateTime> parsed = parseDate(cell);
    // Blank means empty after trimming, so a cell of spaces also gets the required message; any
    // other cell goes to the optional check, which parses it again.
    if (parsed.isBlank())
        return header.toString() + u" is required.";
    return optionalDateCheck(cell);
}

CheckMessage optionalDecimalCheck(QStringView cell)
{
    if (parseDecimal(cell).isRecognized())
        return std::nullopt;
    return quoted(cell) + u" is not a number.";
}

CheckMessage requiredDecimalCheck(QStringView header, QStringView cell)
{
    if (parseDecimal(cell).isBlank())
        return header.toString() + u" is required.";
    return optionalDecimalCheck(cell);
}

CheckMessage wholeNumberCheck(QStringView cell)
{
    // The empty cell fails here, since parseWholeNumber has no blank outcome.
    if (parseWholeNumber(cell))
        return std::nullopt;
    return quoted(cell) + u" is not a whole number.";
}

CheckMessage yesNoCheck(QStringView cell)
{
    if (parseBool(cell).isRecognized())
        return std::nullopt;
    return quoted(cell) + u" is not Yes or No.";
}

QString notOneOfMessage(QStringView cell, const QList<QString>& titles)
{
    return quoted(cell) + u" is not one of: " + titles.join(QStringLiteral(", ")) + u'.';
}

} // namespace CSV
