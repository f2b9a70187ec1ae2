/*
 * Tests how single CSV cells are read and written: dates, decimals, whole numbers, yes/no values,
 * IDs, ID lists, check messages and the sorting of rows by their first cell. Most slots take a
 * table from their _data slot and turn each parse result into one string with describe, so a
 * value, a blank cell and a refused cell are all compared as text. The date tests depend on the
 * process's time zone, and ZoneScope switches it for the rows that name one. verifyRoundTrip is
 * shared by the edge-year tests and checks that a read instant is written, read back and written
 * again unchanged.
 */
#include "exchange/CellCodecs.h"
#include "model/Partner.h"

#include "ZoneScope.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace CSV;

namespace {

// These marks fill the expected column for the two outcomes that carry no value, so one string
// column covers every row.
const QString blankMark = QStringLiteral("<blank>");
const QString refusedMark = QStringLiteral("<not recognized>");

// The formatter is called only when the outcome is a value; the empty string after the switch is
// returned only if outcome holds none of the three listed cases.
template<typename T, typename F> QString describe(const Parsed<T>& parsed, F text)
{
    switch (parsed.outcome) {
    case CellOutcome::blank:
        return blankMark;
    case CellOutcome::notRecognized:
        return refusedMark;
    case CellOutcome::value:
        return text(parsed.value);
    }
    return {};
}

// A check with no message has passed; value_or turns that into "<passes>" so passing and failing
// rows compare as plain text.
QString messageOf(const CheckMessage& m)
{
    return m.value_or(QStringLiteral("<passes>"));
}

// A date accepted by parseDate is written in four-digit years and reads back as the same instant,
// and its written form is written again unchanged.
void verifyRoundTrip(const QDateTime& read)
{
    // The written form is always twenty characters, as in "2025-01-31T19:05:00Z": a four-digit
    // year, a T, whole seconds and Z.
    const QString written = dateText(read);
    QCOMPARE(written.size(), 20);
    const Parsed<QDateTime> back = parseDate(written);
    QVERIFY2(back.hasValue(), qPrintable(written));
    // Compares instants in milliseconds, not text, so a different zone or offset with the same
    // moment still passes.
    QCOMPARE(back.value.toMSecsSinceEpoch(), read.toMSecsSinceEpoch());
    // Writing the read-back value again must give the same text, so a second export of an imported
    // file doesn't change it.
    QCOMPARE(dateText(back.value), written);
}

} // namespace

// QtTest runs each private slot; a slot whose name ends in _data fills the table that the slot of
// the same name reads with QFETCH, and that slot runs once per row.
class TestCellCodecs : public QObject {
    Q_OBJECT
private slots:
    void readsDates_data();
    void readsDates();
    void writesDatesInUtcWholeSeconds();
    void writtenDatesReadBackToTheSameInstant();
    void datesAtTheEdgesOfTheYearsRoundTrip_data();
    void datesAtTheEdgesOfTheYearsRoundTrip();
    void datesOutsideTheYearsAreNeverWrittenAsAnother();
    void messagesShowInvisibleCharactersAndCutLongCells_data();
    void messagesShowInvisibleCharactersAndCutLongCells();
    void readsDecimals_data();
    void readsDecimals();
    void readsWholeNumbers_data();
    void readsWholeNumbers();
    void readsBooleans_data();
    void readsBooleans();
    void checkMessages_data();
    void checkMessages();
    void readsIDs_data();
    void readsIDs();
    void writesLinksAndIDLists();
    void sortsRowsByFirstCell();
};

// Test runs use TZ=America/New_York: UTC-5 in winter, UTC-4 in summer.
void TestCellCodecs::readsDates_data()
{
    QTest::addColumn<QString>("cell");
    // The expected text is dateText of the parsed value, or blankMark or refusedMark.
    QTest::addColumn<QString>("read"); // the instant as written back, or a mark

    QTest::newRow("written form") << "2025-01-31T19:05:00Z"
                                  << "2025-01-31T19:05:00Z";
    // Spaces, tabs and the no-break space U+00A0 around the cell are trimmed; a line feed is not
    // (see the row further down).
    QTest::newRow("written form with surrounding spaces and tabs") << " \t2025-01-31T19:05:00Z\u00A0"
                                                                   << "2025-01-31T19:05:00Z";
    // The offset is applied: 14:05 at -05:00 is 14:05 + 5 h = 19:05 UTC.
    QTest::newRow("offset with colon") << "2025-01-31T14:05:00-05:00"
                                       << "2025-01-31T19:05:00Z";
    // 20:05 at +01:00 is 20:05 - 1 h = 19:05 UTC.
    QTest::newRow("offset without colon") << "2025-01-31T20:05:00+0100"
                                          << "2025-01-31T19:05:00Z";
    // A date with no time is local midnight; in New York's winter (UTC-5) that is 05:00 UTC.
    QTest::newRow("date only, local midnight") << "2025-01-31"
                                               << "2025-01-31T05:00:00Z";
    // In summer the offset is -4, so the same local midnight is 04:00 UTC.
    QTest::newRow("date only in summer time") << "2025-07-04"
                                              << "2025-07-04T04:00:00Z";
    QTest::newRow("US date") << "1/31/2025"
                             << "2025-01-31T05:00:00Z";
    QTest::newRow("US date with zeros") << "01/31/2025"
                                        << "2025-01-31T05:00:00Z";
    QTest::newRow("US date, 12-hour time") << "1/31/2025 2:05 PM"
                                           << "2025-01-31T19:05:00Z";
    QTest::newRow("lower-case pm") << "1/31/2025 2:05 pm"
                                   << "2025-01-31T19:05:00Z";
    // 12 AM is hour 0: 00:05 local, which is 05:05 UTC.
    QTest::newRow("12 AM is midnight") << "1/31/2025 12:05 AM"
                                       << "2025-01-31T05:05:00Z";
    // 12 PM stays hour 12: 12:05 local, which is 17:05 UTC.
    QTest::newRow("12 PM is noon") << "1/31/2025 12:05 PM"
                                   << "2025-01-31T17:05:00Z";
    QTest::newRow("US date, 24-hour time") << "1/31/2025 14:05"
                                           << "2025-01-31T19:05:00Z";
    QTest::newRow("date and time with space") << "2025-01-31 14:05:00"
                                              << "2025-01-31T19:05:00Z";
    QTest::newRow("date and time with T, no zone") << "2025-01-31T14:05:00"
                                                   << "2025-01-31T19:05:00Z";
    // 02:30 doesn't exist on that night in New York; it is read with the winter offset, giving
    // 07:30 UTC, which is 03:30 local summer time.
    QTest::newRow("time skipped by the clock change moves on") << "2025-03-09 02:30:00"
                                                               << "2025-03-09T07:30:00Z";
    // An empty or space-only cell is blank, not refused.
    QTest::newRow("empty") << "" << blankMark;
    QTest::newRow("spaces only") << "   " << blankMark;
    // Only month-first order is read, even where the first number can't be a month.
    QTest::newRow("day first") << "31/01/2025" << refusedMark;
    QTest::newRow("month name") << "January 31, 2025" << refusedMark;
    // Years must have exactly four digits: two digits aren't widened and five are refused.
    QTest::newRow("two-digit year") << "1/31/25" << refusedMark;
    QTest::newRow("five-digit year") << "12025-01-31" << refusedMark;
    QTest::newRow("no such day") << "2025-02-30" << refusedMark;
    QTest::newRow("13 PM") << "1/31/2025 13:05 PM" << refusedMark;
    // A fraction of a second is refused on reading, though the writer drops milliseconds (see
    // writesDatesInUtcWholeSeconds).
    QTest::newRow("fraction of a second") << "2025-01-31T19:05:00.250Z" << refusedMark;
    QTest::newRow("line break is not trimmed") << "2025-01-31\n" << refusedMark;
    // The whole trimmed cell must be a date; trailing words aren't ignored, unlike with decimals.
    QTest::newRow("text after the date") << "2025-01-31 noon" << refusedMark;
}

void TestCellCodecs::readsDates()
{
    QFETCH(QString, cell);
    QFETCH(QString, read);
    // Each row goes through the parser and, when it yields a value, through the writer.
    QCOMPARE(describe(parseDate(cell), [](const QDateTime& d) { return dateText(d); }), read);
}

void TestCellCodecs::writesDatesInUtcWholeSeconds()
{
    // An absent optional and an invalid QDateTime both write an empty cell.
    QCOMPARE(dateText(std::optional<QDateTime>()), QString());
    QCOMPARE(dateText(QDateTime()), QString());
    // Milliseconds are dropped, not rounded: 19:05:00.999 writes as 19:05:00.
    QCOMPARE(dateText(QDateTime(QDate(2025, 1, 31), QTime(19, 5, 0, 999), Qt::UTC)),
             QStringLiteral("2025-01-31T19:05:00Z"));
    // A local time is converted to UTC: 09:00 in July in New York (UTC-4) is 13:00Z.
    QCOMPARE(dateText(QDateTime(QDate(2025, 7, 4), QTime(9, 0), Qt::LocalTime)),
             QStringLiteral("2025-07-04T13:00:00Z"));
    // Years below 1000 are padded with zeros to four digits.
    QCOMPARE(dateText(QDateTime(QDate(987, 3, 4), QTime(5, 6, 7), Qt::UTC)),
             QStringLiteral("0987-03-04T05:06:07Z"));
}

// Whatever instant is written reads back as the same instant (to the second).
void TestCellCodecs::writtenDatesReadBackToTheSameInstant()
{
    // The fixed seed gives the same 2000 instants on every run, so a failure can be repeated.
    QRandomGenerator random(31);
    const qint64 from = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < 2000; ++i) {
        // bounded(double) returns a fraction of the span; the cast to qint64 drops it, so every
        // instant is a whole second between 1900 and 2100.
        const QDateTime instant =
            QDateTime::fromSecsSinceEpoch(from + qint64(random.bounded(double(to - from))));
        const Parsed<QDateTime> back = parseDate(dateText(instant));
        QVERIFY(back.hasValue());
        // Seconds are compared because the instants have no milliseconds to keep.
        QCOMPARE(back.value.toSecsSinceEpoch(), instant.toSecsSinceEpoch());
    }
}

// One rule in both directions: a date is read only when its year in UTC is 1 to 9999, whatever
// the zone's offset (±14:00, and the local mean time of the year 1), and then it round-trips.
void TestCellCodecs::datesAtTheEdgesOfTheYearsRoundTrip_data()
{
    // The zone is applied with ZoneScope before the cell is parsed.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("read");

    const struct {
        const char* zone;
        const char* cell;
        const char* read;
    } rows[] = {
        // The "no end" placeholder: in the year 10000 in UTC west of Greenwich.
        {"America/New_York", "9999-12-31 23:59:59", "<not recognized>"},
        {"America/New_York", "9999-12-31", "9999-12-31T05:00:00Z"},
        {"Pacific/Kiritimati", "9999-12-31 23:59:59", "9999-12-31T09:59:59Z"},
        {"Pacific/Pago_Pago", "9999-12-31 23:59:59", "<not recognized>"},
        {"Pacific/Pago_Pago", "9999-12-31 12:59:59", "9999-12-31T23:59:59Z"},
        {"Asia/Tokyo", "12/31/9999 11:59 PM", "9999-12-31T14:59:00Z"},
        // The first day: in the year 0 in UTC east of Greenwich (local mean time of the year 1).
        {"Asia/Tokyo", "1/1/0001", "<not recognized>"},
        {"America/New_York", "0001-01-01", "0001-01-01T04:56:02Z"},
        {"Pacific/Kiritimati", "0001-01-01T00:00:00", "0001-01-01T10:29:20Z"},
        {"Pacific/Pago_Pago", "0001-01-01", "<not recognized>"},
        // Offsets of ±14:00 in the cell, whatever the zone.
        {"Pacific/Kiritimati", "0001-01-01T00:00:00+14:00", "<not recognized>"},
        {"Pacific/Pago_Pago", "0001-01-01T00:00:00-14:00", "0001-01-01T14:00:00Z"},
        {"Asia/Tokyo", "0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"Asia/Tokyo", "0001-01-01T00:00:00+00:01", "<not recognized>"},
        {"America/New_York", "9999-12-31T23:59:59+14:00", "9999-12-31T09:59:59Z"},
        {"America/New_York", "9999-12-31T09:59:59-14:00", "9999-12-31T23:59:59Z"},
        {"Pacific/Kiritimati", "9999-12-31T10:00:00-14:00", "<not recognized>"},
        {"UTC", "10000-01-01T00:00:00Z", "<not recognized>"},
        {"UTC", "0000-12-31T23:59:59Z", "<not recognized>"},
        // Leap days.
        {"Pacific/Kiritimati", "2/29/2024", "2024-02-28T10:00:00Z"},
        {"Pacific/Pago_Pago", "9996-02-29", "9996-02-29T11:00:00Z"},
        {"America/New_York", "2000-02-29T23:30:00-14:00", "2000-03-01T13:30:00Z"},
        {"UTC", "0004-02-29T00:00:00Z", "0004-02-29T00:00:00Z"},
        {"Asia/Tokyo", "2023-02-29", "<not recognized>"},
        {"Asia/Tokyo", "1900-02-29T00:00:00Z", "<not recognized>"},
    };
    // Each row is named by its zone and cell, so a failure shows both.
    for (const auto& row : rows)
        QTest::addRow("%s %s", row.zone, row.cell)
            << QByteArray(row.zone) << QString::fromLatin1(row.cell) << QString::fromLatin1(row.read);
}

void TestCellCodecs::datesAtTheEdgesOfTheYearsRoundTrip()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, cell);
    QFETCH(QString, read);
    // Set before any parse so that cells without an offset are read as local time in the row's
    // zone.
    const ZoneScope scope(zone);

    const Parsed<QDateTime> parsed = parseDate(cell);
    QCOMPARE(describe(parsed, [](const QDateTime& d) { return dateText(d); }), read);
    // optionalDateCheck gives a message exactly when parseDate has no value, so checking and
    // reading share one rule.
    QCOMPARE(optionalDateCheck(cell).has_value(), !parsed.hasValue());
    if (parsed.hasValue())
        verifyRoundTrip(parsed.value);

    // Every second around the cell's day, written as local text in this zone: either refused or
    // written back and read again exactly.
    QRandomGenerator random(qHash(cell));
    // The day to probe: the parsed date, or for a refused cell 1 January of year 1 when the text
    // starts with '0', otherwise 1 January 9999.
    const QDate day = parsed.hasValue() ? parsed.value.date() : QDate(cell.startsWith(u'0') ? 1 : 9999, 1, 1);
    // Each pass picks a day from two before to two after (bounded(-2, 3) yields -2..2) and a whole
    // second of that day.
    for (int i = 0; i < 200; ++i) {
        const QDateTime local(day.addDays(random.bounded(-2, 3)),
                              QTime::fromMSecsSinceStartOfDay(random.bounded(86'400) * 1000), Qt::LocalTime);
        // Written with no offset, so parseDate reads it in the zone set by ZoneScope.
        const Parsed<QDateTime> again = parseDate(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Near the edges some of these seconds fall outside years 1 to 9999 in UTC and are
        // refused; only accepted ones must round-trip.
        if (again.hasValue())
            verifyRoundTrip(again.value);
    }
}

// What a record holds beyond the years (never read from a file; the exports refuse it before they
// write it) is given with its own year, never as the nearest edge or another date, and no import
// reads it. A second inside the years is written as it is.
void TestCellCodecs::datesOutsideTheYearsAreNeverWrittenAsAnother()
{
    const ZoneScope scope("America/New_York");
    // 23:59:59 local on the last day is 04:59:59 on 1 January 10000 in UTC (New York is UTC-5
    // then), past the last writable second.
    const QDateTime late(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    QVERIFY(!isWritableDate(late));
    // The writer gives the real five-digit year rather than clamping it to 9999.
    QCOMPARE(dateText(late), QStringLiteral("10000-01-01T04:59:59Z"));
    QVERIFY(!parseDate(dateText(late)).isRecognized());
    // Five hours earlier is 23:59:59 UTC on the last day, the last writable second.
    QVERIFY(isWritableDate(late.addSecs(-5 * 3600)));
    QCOMPARE(dateText(late.addSecs(-5 * 3600)), QStringLiteral("9999-12-31T23:59:59Z"));

    const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    QVERIFY(!isWritableDate(first.addSecs(-1)));
    // One second before year 1 writes as year -1 with a minus sign, and the parser refuses that
    // text.
    QCOMPARE(dateText(first.addSecs(-1)), QStringLiteral("-0001-12-31T23:59:59Z"));
    QVERIFY(!parseDate(dateText(first.addSecs(-1))).isRecognized());
    QVERIFY(isWritableDate(first));
    QCOMPARE(dateText(first), QStringLiteral("0001-01-01T00:00:00Z"));
    // An invalid QDateTime is never writable.
    QVERIFY(!isWritableDate(QDateTime()));
}

void TestCellCodecs::messagesShowInvisibleCharactersAndCutLongCells_data()
{
    QTest::addColumn<QString>("cell");
    // The full message optionalDateCheck returns for the cell.
    QTest::addColumn<QString>("message");

    // Invisible characters are shown as <U+XXXX> with four hex digits, so the user can see why a
    // cell that looks like a date is refused.
    QTest::newRow("byte-order mark") << u"\uFEFF2025-01-31"_qs
                                     << u"“<U+FEFF>2025-01-31” is not a recognized date."_qs;
    QTest::newRow("NUL") << u"20"_qs + QChar(0) + u"2" << u"“20<U+0000>2” is not a recognized date."_qs;
    QTest::newRow("line feed and zero width space")
        << u"soon\n\u200B"_qs << u"“soon<U+000A><U+200B>” is not a recognized date."_qs;
    // A character outside the Basic Multilingual Plane is a surrogate pair and is shown as it is,
    // not as two code points.
    QTest::newRow("emoji kept whole") << u"\U0001F600"_qs << u"“\U0001F600” is not a recognized date."_qs;
    // A cell longer than maxShownCellLength is cut to that many characters and ends with an
    // ellipsis.
    QTest::newRow("long cell cut") << QString(300, u'x')
                                   << u"“"_qs + QString(maxShownCellLength, u'x') +
                                          u"…” is not a recognized date."_qs;
    // The first maxShownCellLength - 1 characters are y, so the emoji's two halves fill positions
    // maxShownCellLength - 1 and maxShownCellLength; a cut at maxShownCellLength would split it,
    // so the whole pair is dropped.
    QString pairAtTheCut(maxShownCellLength - 1, u'y');
    pairAtTheCut += u"\U0001F600tail"_qs;
    QTest::newRow("never half a character")
        << pairAtTheCut
        << u"“"_qs + QString(maxShownCellLength - 1, u'y') + u"…” is not a recognized date."_qs;
}

void TestCellCodecs::messagesShowInvisibleCharactersAndCutLongCells()
{
    QFETCH(QString, cell);
    QFETCH(QString, message);
    // optionalDateCheck is used because it gives the not-recognized message for any non-blank cell
    // it refuses.
    QCOMPARE(messageOf(optionalDateCheck(cell)), message);
}

void TestCellCodecs::readsDecimals_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("read");

    QTest::newRow("whole") << "3"
                           << "3";
    // Trailing zeros in the fraction aren't kept in the written form.
    QTest::newRow("trailing zeros") << "3.50"
                                    << "3.5";
    QTest::newRow("surrounding spaces") << " 3.5\t"
                                        << "3.5";
    // Commas are grouping marks and are removed wherever they are, so "3,5" reads as 35.
    QTest::newRow("grouping commas") << "1,234.50"
                                     << "1234.5";
    QTest::newRow("comma is never a decimal separator") << "3,5"
                                                        << "35";
    QTest::newRow("negative") << "-0.25"
                              << "-0.25";
    QTest::newRow("plus sign") << "+2"
                               << "2";
    QTest::newRow("point first") << ".5"
                                 << "0.5";
    QTest::newRow("exponent") << "2.5E-1"
                              << "0.25";
    // Reading stops at the end of the number, so a trailing unit doesn't refuse the cell.
    QTest::newRow("text after the number is ignored") << "3 credits"
                                                      << "3";
    // The first 34 digits are kept and the rest round: ...1234 followed by 5678 rounds up to
    // ...1235, and four zeros keep the magnitude.
    QTest::newRow("38 significant digits, rounded to 34") << "12345678901234567890123456789012345678"
                                                          << "12345678901234567890123456789012350000";
    // Only the leading 1 is significant, so 49 digits are accepted in full.
    QTest::newRow("trailing zeros are not significant")
        << "1000000000000000000000000000000000000000000000000"
        << "1000000000000000000000000000000000000000000000000";
    // Zero stays zero whatever its exponent, while 1e999999999 is refused.
    QTest::newRow("zero with a huge exponent") << "0e999999999"
                                               << "0";
    QTest::newRow("spaces only") << "   " << blankMark;
    // Removing the commas leaves nothing, so the cell is blank.
    QTest::newRow("commas only") << " ,, " << blankMark;
    QTest::newRow("letters") << "abc" << refusedMark;
    QTest::newRow("sign alone") << "-" << refusedMark;
    QTest::newRow("exponent alone") << "e5" << refusedMark;
    // A leading line break isn't trimmed, as with dates.
    QTest::newRow("line break first") << "\n3" << refusedMark;
    // One significant digit more than the rounded row above is refused rather than rounded.
    QTest::newRow("39 significant digits") << "123456789012345678901234567890123456789" << refusedMark;
    QTest::newRow("many fraction digits") << "0.1000000000000000000000000000000000000001" << refusedMark;
    QTest::newRow("absurd exponent") << "1e999999999" << refusedMark;
    // Exponents of 200 and -200 are refused, while 1e999999999 applies only to zero.
    QTest::newRow("exponent beyond the kept range") << "1e200" << refusedMark;
    QTest::newRow("tiny beyond the kept range") << "1e-200" << refusedMark;
}

void TestCellCodecs::readsDecimals()
{
    QFETCH(QString, cell);
    QFETCH(QString, read);
    // The accepted value is written with decimalText.
    QCOMPARE(describe(parseDecimal(cell), [](const Decimal& d) { return decimalText(d); }), read);
}

void TestCellCodecs::readsWholeNumbers_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("read");

    QTest::newRow("plus") << "+7"
                          << "7";
    QTest::newRow("minus") << "-3"
                           << "-3";
    QTest::newRow("leading zeros") << "007"
                                   << "7";
    // The signed 64-bit bounds are accepted; one step beyond either is refused.
    QTest::newRow("largest") << "9223372036854775807"
                             << "9223372036854775807";
    QTest::newRow("smallest") << "-9223372036854775808"
                              << "-9223372036854775808";
    QTest::newRow("beyond 64 bits") << "9223372036854775808" << refusedMark;
    QTest::newRow("below 64 bits") << "-9223372036854775809" << refusedMark;
    QTest::newRow("fraction") << "3.0" << refusedMark;
    // Unlike decimals, whole numbers are not trimmed, and empty is refused, not blank.
    QTest::newRow("space before") << " 3" << refusedMark;
    QTest::newRow("empty") << "" << refusedMark;
    QTest::newRow("sign alone") << "+" << refusedMark;
    // Only ASCII digits are read.
    QTest::newRow("non-ASCII digit") << u"\u0663"_qs << refusedMark;
}

void TestCellCodecs::readsWholeNumbers()
{
    QFETCH(QString, cell);
    QFETCH(QString, read);
    const std::optional<qint64> v = parseWholeNumber(cell);
    // parseWholeNumber has no blank outcome, so a missing value is compared with refusedMark.
    QCOMPARE(v ? wholeNumberText(*v) : refusedMark, read);
}

void TestCellCodecs::readsBooleans_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("read");

    // Case and surrounding spaces are ignored for the yes forms, and each writes back as "Yes".
    for (const char* yes : {"Y", "yes", "TRUE", "1", " y ", "Yes"})
        QTest::addRow("true: '%s'", yes) << yes << "Yes";
    for (const char* no : {"N", "No", "false", "0", "\tn"})
        QTest::addRow("false: '%s'", no) << no << "No";
    QTest::newRow("empty") << "" << blankMark;
    QTest::newRow("spaces") << "  " << blankMark;
    // A leading line feed isn't trimmed, and numbers other than 1 and 0 are refused.
    for (const char* other : {"maybe", "yess", "\ny", "2"})
        QTest::addRow("refused: '%s'", other) << other << refusedMark;
}

void TestCellCodecs::readsBooleans()
{
    QFETCH(QString, cell);
    QFETCH(QString, read);
    // The value is written back with yesNoText.
    QCOMPARE(describe(parseBool(cell), [](bool b) { return yesNoText(b); }), read);
}

void TestCellCodecs::checkMessages_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("message");

    // Matches what messageOf returns for a check that passed.
    const QString passes = QStringLiteral("<passes>");
    QTest::newRow("optional date, bad") << "optionalDate"
                                        << "31/01/2025" << u"“31/01/2025” is not a recognized date."_qs;
    QTest::newRow("optional date, blank") << "optionalDate"
                                          << "  " << passes;
    // The required checks take the field's name and use it in the blank message.
    QTest::newRow("required date, empty") << "requiredDate"
                                          << "" << u"Opened is required."_qs;
    QTest::newRow("required date, spaces") << "requiredDate"
                                           << " " << u"Opened is required."_qs;
    QTest::newRow("required date, bad") << "requiredDate"
                                        << "soon" << u"“soon” is not a recognized date."_qs;
    QTest::newRow("required date, good") << "requiredDate"
                                         << "2025-01-31" << passes;
    // The message quotes the cell untrimmed, spaces included.
    QTest::newRow("optional decimal, letters") << "optionalDecimal"
                                               << " x1 " << u"“ x1 ” is not a number."_qs;
    QTest::newRow("optional decimal, blank") << "optionalDecimal"
                                             << "" << passes;
    QTest::newRow("required decimal, blank") << "requiredDecimal"
                                             << "   " << u"Credits is required."_qs;
    QTest::newRow("required decimal, letters") << "requiredDecimal"
                                               << "three" << u"“three” is not a number."_qs;
    QTest::newRow("required decimal, good") << "requiredDecimal"
                                            << "3.5" << passes;
    // The whole-number check has no blank pass: an empty cell gets the same message as a fraction.
    QTest::newRow("whole number, empty") << "wholeNumber"
                                         << "" << u"“” is not a whole number."_qs;
    QTest::newRow("whole number, fraction") << "wholeNumber"
                                            << "2.0" << u"“2.0” is not a whole number."_qs;
    QTest::newRow("whole number, signed") << "wholeNumber"
                                          << "+2" << passes;
    QTest::newRow("yes/no, other") << "yesNo"
                                   << "maybe" << u"“maybe” is not Yes or No."_qs;
    QTest::newRow("yes/no, blank") << "yesNo"
                                   << "" << passes;
    // Titles must match exactly, in case and spacing; the message lists every allowed title in
    // order.
    QTest::newRow("title, other case")
        << "matterStatus"
        << "In Progress"
        << u"“In Progress” is not one of: Open, In progress, Waiting, Resolved, "
           u"Cancelled."_qs;
    QTest::newRow("title, trailing space") << "matterStatus"
                                           << "Open "
                                           << u"“Open ” is not one of: Open, In progress, Waiting, Resolved, "
                                              u"Cancelled."_qs;
    QTest::newRow("title, empty") << "matterStatus"
                                  << ""
                                  << u"“” is not one of: Open, In progress, Waiting, Resolved, Cancelled."_qs;
    QTest::newRow("title, exact") << "matterStatus"
                                  << "In progress" << passes;
    QTest::newRow("contact type, lower case")
        << "contactType"
        << "finance"
        << u"“finance” is not one of: PI / project lead, Finance, Junior / "
           u"day-to-day, Other."_qs;
    // The optional variant accepts an empty cell and refuses other text like titleCheck.
    QTest::newRow("optional title, empty") << "modality"
                                           << "" << passes;
    QTest::newRow("optional title, other") << "modality"
                                           << "Hybrid"
                                           << u"“Hybrid” is not one of: On-ground, Asynchronous online, "
                                              u"Synchronous online."_qs;
}

void TestCellCodecs::checkMessages()
{
    QFETCH(QString, check);
    QFETCH(QString, cell);
    QFETCH(QString, message);

    // Left without a message only if no branch sets it; QFAIL ends the slot before the comparison.
    CheckMessage got;
    if (check == u"optionalDate")
        got = optionalDateCheck(cell);
    else if (check == u"requiredDate")
        got = requiredDateCheck(u"Opened", cell);
    else if (check == u"optionalDecimal")
        got = optionalDecimalCheck(cell);
    else if (check == u"requiredDecimal")
        got = requiredDecimalCheck(u"Credits", cell);
    else if (check == u"wholeNumber")
        got = wholeNumberCheck(cell);
    else if (check == u"yesNo")
        got = yesNoCheck(cell);
    else if (check == u"matterStatus")
        got = titleCheck<MatterStatus>(cell);
    else if (check == u"contactType")
        got = titleCheck<PartnerContactType>(cell);
    else if (check == u"modality")
        got = optionalTitleCheck<CourseModality>(cell);
    else
        QFAIL("unknown check");
    QCOMPARE(messageOf(got), message);
}

void TestCellCodecs::readsIDs_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("isID");

    // Only the hyphenated 8-4-4-4-12 hex form is read, in either case; braces, spaces, missing or
    // moved hyphens and non-hex letters are refused.
    QTest::newRow("upper case") << "0F8FAD5B-D9CB-469F-A165-70867728950E" << true;
    QTest::newRow("lower case") << "0f8fad5b-d9cb-469f-a165-70867728950e" << true;
    QTest::newRow("braces") << "{0F8FAD5B-D9CB-469F-A165-70867728950E}" << false;
    QTest::newRow("leading space") << " 0F8FAD5B-D9CB-469F-A165-70867728950E" << false;
    QTest::newRow("no hyphens") << "0F8FAD5BD9CB469FA16570867728950E" << false;
    QTest::newRow("hyphen misplaced") << "0F8FAD5-BD9CB-469F-A165-70867728950E" << false;
    QTest::newRow("not hexadecimal") << "0F8FAD5B-D9CB-469F-A165-70867728950G" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCellCodecs::readsIDs()
{
    QFETCH(QString, cell);
    QFETCH(bool, isID);
    const std::optional<QUuid> id = parseID(cell);
    QCOMPARE(id.has_value(), isID);
    // uuidText writes upper case, so a lower-case cell compares with its upper-case form.
    if (isID)
        QCOMPARE(uuidText(*id), cell.toUpper());
}

void TestCellCodecs::writesLinksAndIDLists()
{
    // The IDs are set so that the list order a, b, c differs from the order of their texts.
    Partner a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
    a.setId(QUuid::fromString(u"c0000000-0000-4000-8000-000000000000"));
    b.setId(QUuid::fromString(u"10000000-0000-4000-8000-00000000000a"));
    c.setId(QUuid::fromString(u"a0000000-0000-4000-8000-000000000000"));

    // A missing link writes an empty cell.
    QCOMPARE(linkIDText(nullptr), QString());
    QCOMPARE(linkIDText(&b), QStringLiteral("10000000-0000-4000-8000-00000000000A"));
    QCOMPARE(idListText(QList<Partner*>()), QString());
    // The list is written in ascending order of its ID texts (1..., A..., C...), not in list
    // order, joined by semicolons.
    const QString list = idListText(QList<Partner*>{&a, &b, &c});
    QCOMPARE(list, QStringLiteral("10000000-0000-4000-8000-00000000000A;A0000000-0000-4000-8000-000000000000;"
                                  "C0000000-0000-4000-8000-000000000000"));

    // Reading back: empty pieces skipped, nothing trimmed.
    QList<QString> pieces;
    // Leading, trailing and doubled separators give empty pieces that the reader skips.
    const QString cell = u";" + list + u";;";
    for (QStringView p : idListPieces(cell))
        pieces.append(p.toString());
    QCOMPARE(pieces, list.split(u';'));
    QCOMPARE(idListPieces(u"A; B").size(), 2);
    // Pieces aren't trimmed, so the space before B stays.
    QCOMPARE(idListPieces(u"A; B").at(1), u" B");
    QVERIFY(idListPieces(u"").isEmpty());
}

void TestCellCodecs::sortsRowsByFirstCell()
{
    // Expected order: the row with no cells first, then by code unit ("9" before "A" before "B"
    // before "b"), with the two "b" rows kept in their input order.
    QList<QStringList> rows{{"b", "1"}, {"B", "2"}, {"9", "3"}, {"b", "4"}, {"A", "5"}, {}};
    sortRowsByFirstCell(rows);
    const QList<QStringList> expected{{}, {"9", "3"}, {"A", "5"}, {"B", "2"}, {"b", "1"}, {"b", "4"}};
    QCOMPARE(rows, expected);
}

// Builds a main that runs every slot without a GUI application.
QTEST_GUILESS_MAIN(TestCellCodecs)
#include "tst_cellcodecs.moc"
