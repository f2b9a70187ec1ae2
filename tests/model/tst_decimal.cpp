/*
 * Tests Decimal: strict parsing with fromText, prefix parsing with fromLeadingText, writing back
 * with decimalText, addition, subtraction, multiplication, division, ordering, hashing and
 * construction from integers. The rows imply 34 significant digits, with longer results rounded
 * half away from zero. The exponent range reaches 1e160 while 1e161 and 1e-161 are refused, and
 * zero is allowed at any exponent. Values compare by number, not by how they were written. Each
 * slot fetches and checks the rows of its _data table.
 */
#include "model/Decimal.h"

#include <QtTest>

#include <limits>

namespace {
// Fixture helper: a text that fromText refuses aborts the whole run with qFatal instead of
// yielding a wrong value.
Decimal dec(const char* text)
{
    const auto d = Decimal::fromText(QString::fromLatin1(text));
    if (!d)
        qFatal("bad decimal fixture %s", text);
    return *d;
}
} // namespace

class TestDecimal : public QObject {
    Q_OBJECT
private slots:
    void parsesAndWrites_data();
    void parsesAndWrites();
    void leadingText_data();
    void leadingText();
    void arithmetic_data();
    void arithmetic();
    void division_data();
    void division();
    void ordering_data();
    void ordering();
    void integersAndNone();
};

// Each row: the text read with fromText and the plain text written back ("<none>": refused).
void TestDecimal::parsesAndWrites_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written");
    // Marks a refused input, so refusals and written values share one string column.
    const QString none = QStringLiteral("<none>");
    QTest::newRow("whole") << "3"
                           << "3";
    QTest::newRow("half") << "3.5"
                          << "3.5";
    QTest::newRow("negative quarter") << "-0.25"
                                      << "-0.25";
    QTest::newRow("no grouping") << "1234.5"
                                 << "1234.5";
    QTest::newRow("trailing zeros dropped") << "3.50"
                                            << "3.5";
    QTest::newRow("whole with zero fraction") << "3.0"
                                              << "3";
    QTest::newRow("tens keep their zero") << "330"
                                          << "330";
    QTest::newRow("leading zeros") << "007.10"
                                   << "7.1";
    QTest::newRow("plus sign") << "+2"
                               << "2";
    QTest::newRow("negative zero is zero") << "-0.00"
                                           << "0";
    QTest::newRow("point then digits") << ".5"
                                       << "0.5";
    QTest::newRow("digits then point") << "5."
                                       << "5";
    QTest::newRow("exponent") << "1e3"
                              << "1000";
    QTest::newRow("negative exponent") << "2.5E-3"
                                       << "0.0025";
    QTest::newRow("small fraction") << "0.000001"
                                    << "0.000001";
    // 35 digits after the point: the 35th, a 5, is dropped and the 34th rounds from 4 up to 5.
    QTest::newRow("35 digits round half up") << "0.12345678901234567890123456789012345"
                                             << "0.1234567890123456789012345678901235";
    // 34 nines and a half round up to a 1 followed by 34 zeros, one digit longer than the input's
    // integer part.
    QTest::newRow("rounding carries into a new digit") << "9999999999999999999999999999999999.5"
                                                       << "10000000000000000000000000000000000";
    QTest::newRow("largest accepted digit") << "1e160" << QString(QStringLiteral("1") + QString(160, u'0'));
    QTest::newRow("beyond the range") << "1e161" << none;
    QTest::newRow("below the range") << "1e-161" << none;
    // Zero is taken whatever its exponent, even though 1e161 is refused.
    QTest::newRow("zero with huge exponent") << "0e999999"
                                             << "0";
    QTest::newRow("empty") << "" << none;
    QTest::newRow("sign only") << "-" << none;
    QTest::newRow("point only") << "." << none;
    QTest::newRow("comma") << "1,5" << none;
    QTest::newRow("grouping") << "1,234.5" << none;
    QTest::newRow("leading blank") << " 3" << none;
    QTest::newRow("trailing blank") << "3 " << none;
    QTest::newRow("two points") << "1.2.3" << none;
    QTest::newRow("dangling exponent") << "1e" << none;
    // Arabic-Indic digits are refused; only ASCII digits count.
    QTest::newRow("non-ASCII digits") << "\u0661\u0662" << none;
    QTest::newRow("words") << "three" << none;
}

void TestDecimal::parsesAndWrites()
{
    QFETCH(QString, input);
    QFETCH(QString, written);
    const auto value = Decimal::fromText(input);
    // decimalText takes the optional itself, and an empty one would write an empty string, so the
    // refused case is spelled out here.
    QCOMPARE(value ? decimalText(value) : QStringLiteral("<none>"), written);
}

void TestDecimal::leadingText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("length");
    QTest::newRow("number then words") << "3 credits"
                                       << "3" << 1;
    QTest::newRow("exponent then letters") << "-2.5e+1x"
                                           << "-25" << 7;
    // An e is taken only when digits follow it, so reading stops before it with one character
    // read.
    QTest::newRow("e without digits is not read") << "1e"
                                                  << "1" << 1;
    QTest::newRow("e with sign only is not read") << "4E-"
                                                  << "4" << 1;
    QTest::newRow("second point stops") << "1.2.3"
                                        << "1.2" << 3;
    QTest::newRow("letters first") << "abc"
                                   << "" << 0;
    QTest::newRow("exponent alone") << "e5"
                                    << "" << 0;
}

void TestDecimal::leadingText()
{
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(int, length);
    // Starts at -1 so that a read length left unset shows up as a mismatch.
    qsizetype read = -1;
    const auto d = Decimal::fromLeadingText(input, &read);
    QCOMPARE(decimalText(d), value);
    // When nothing is read, the length is not checked, only that the value is empty.
    if (d)
        QCOMPARE(read, qsizetype(length));
}

void TestDecimal::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    QTest::newRow("tenths add exactly") << "0.1" << QChar(u'+') << "0.2"
                                        << "0.3";
    QTest::newRow("credits sum") << "3" << QChar(u'+') << "1.5"
                                 << "4.5";
    QTest::newRow("cancel to zero") << "3" << QChar(u'-') << "3.0"
                                    << "0";
    QTest::newRow("below zero") << "1.5" << QChar(u'-') << "3"
                                << "-1.5";
    QTest::newRow("negative plus positive") << "-2.25" << QChar(u'+') << "0.25"
                                            << "-2";
    // 1e33 has 34 digits, so adding 0.5 needs a 35th; the half rounds up, giving a final 1.
    QTest::newRow("sum past 34 digits rounds half up") << "1e33" << QChar(u'+') << "0.5"
                                                       << "1000000000000000000000000000000001";
    // The same sum negated rounds away from zero, so its last digit also becomes 1.
    QTest::newRow("negative sum rounds away from zero") << "-1e33" << QChar(u'-') << "0.5"
                                                        << "-1000000000000000000000000000000001";
    // 33 nines and the 5 make exactly 34 digits, so nothing is rounded.
    QTest::newRow("difference at 34 digits stays exact") << "1e33" << QChar(u'-') << "0.5"
                                                         << "999999999999999999999999999999999.5";
    // The exact sum would need 61 digits; the tiny part falls below the 34th and vanishes.
    QTest::newRow("tiny addend far below") << "1e30" << QChar(u'+') << "1e-30"
                                           << "1000000000000000000000000000000";
    QTest::newRow("tiny subtrahend far below") << "1" << QChar(u'-') << "1e-80"
                                               << "1";
    QTest::newRow("small minus large, far apart") << "1e-80" << QChar(u'-') << "1"
                                                  << "-1";
    QTest::newRow("product") << "1.5" << QChar(u'*') << "2"
                             << "3";
    QTest::newRow("product of signs") << "123.456" << QChar(u'*') << "-0.001"
                                      << "-0.123456";
    // The exact product is 10^34 + 2·10^17 + 1, which has 35 digits; the final 1 is dropped and
    // rounds nothing up.
    QTest::newRow("product past 34 digits") << "100000000000000001" << QChar(u'*') << "100000000000000001"
                                            << "10000000000000000200000000000000000";
    QTest::newRow("product with zero") << "-4.5" << QChar(u'*') << "0"
                                       << "0";
}

void TestDecimal::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QChar, op);
    QFETCH(QString, b);
    QFETCH(QString, result);
    const Decimal x = *Decimal::fromText(a);
    const Decimal y = *Decimal::fromText(b);
    Decimal r;
    if (op == u'+')
        r = x + y;
    else if (op == u'-')
        r = x - y;
    else
        r = x * y;
    QCOMPARE(decimalText(r), result);
    // Parsing the expected text must give an equal value, so the zero from 3 - 3.0 must equal a
    // parsed "0".
    QCOMPARE(r, *Decimal::fromText(result));
}

void TestDecimal::division_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("quotient");
    QTest::newRow("terminating") << "1"
                                 << "4"
                                 << "0.25";
    QTest::newRow("negative dividend") << "-7"
                                       << "2"
                                       << "-3.5";
    QTest::newRow("both negative") << "-10"
                                   << "-4"
                                   << "2.5";
    QTest::newRow("thirds round down") << "1"
                                       << "3"
                                       << "0.3333333333333333333333333333333333";
    QTest::newRow("two thirds round up") << "2"
                                         << "3"
                                         << "0.6666666666666666666666666666666667";
    QTest::newRow("negative two thirds round away from zero") << "-2"
                                                              << "3"
                                                              << "-0.6666666666666666666666666666666667";
    QTest::newRow("sevenths") << "1"
                              << "7"
                              << "0.1428571428571428571428571428571429";
    // 11.1 / 3 comes out exactly 3.7 and is written without padding to 34 digits.
    QTest::newRow("GPA average") << "11.1"
                                 << "3"
                                 << "3.7";
    // A full 34-digit divisor still gives a quotient rounded to 34 significant digits.
    QTest::newRow("long divisor") << "1"
                                  << "0.1234567890123456789012345678901234"
                                  << "8.100000072900000663390006036849059";
    QTest::newRow("zero dividend") << "0"
                                   << "5"
                                   << "0";
    // Division by zero yields an empty optional rather than a value.
    QTest::newRow("zero divisor") << "1"
                                  << "0"
                                  << "<none>";
}

void TestDecimal::division()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, quotient);
    // Both texts are dereferenced unchecked, so every row's operands must parse.
    const auto q = Decimal::fromText(a)->dividedBy(*Decimal::fromText(b));
    QCOMPARE(q ? decimalText(q) : QStringLiteral("<none>"), quotient);
}

void TestDecimal::ordering_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    // The same number written with a different scale compares equal.
    QTest::newRow("33 equals 33.0") << "33"
                                    << "33.0" << 0;
    QTest::newRow("negative below positive") << "-1"
                                             << "0.5" << -1;
    QTest::newRow("more negative is less") << "-2"
                                           << "-1" << -1;
    QTest::newRow("zero above negative") << "0"
                                         << "-0.001" << 1;
    QTest::newRow("close fractions") << "0.1"
                                     << "0.10000001" << -1;
    QTest::newRow("longer integer part wins") << "12"
                                              << "9.99" << 1;
    QTest::newRow("GPA below minimum") << "2.99"
                                       << "3" << -1;
    QTest::newRow("exponent form") << "1e3"
                                   << "999.9999" << 1;
}

void TestDecimal::ordering()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const Decimal x = *Decimal::fromText(a);
    const Decimal y = *Decimal::fromText(b);
    // Only the sign of the three-way result is checked, and the swapped comparison below must give
    // the opposite sign.
    QCOMPARE((x <=> y) < 0, order < 0);
    QCOMPARE((x <=> y) > 0, order > 0);
    QCOMPARE(x == y, order == 0);
    QCOMPARE((y <=> x) < 0, order > 0);
    // Equal values must hash alike under the same seed, whatever scale they were parsed with.
    if (order == 0)
        QCOMPARE(qHash(x, 7), qHash(y, 7));
}

void TestDecimal::integersAndNone()
{
    // A Decimal built from an integer equals a parsed one with trailing zeros.
    QCOMPARE(Decimal(3), dec("3.00"));
    QCOMPARE(decimalText(Decimal(-250)), QStringLiteral("-250"));
    // The extreme 64-bit values, 19 and 20 digits long, fit within 34 digits and are written
    // exactly.
    QCOMPARE(decimalText(Decimal(std::numeric_limits<qint64>::min())),
             QStringLiteral("-9223372036854775808"));
    QCOMPARE(decimalText(Decimal(std::numeric_limits<quint64>::max())),
             QStringLiteral("18446744073709551615"));
    // An empty optional writes as an empty string, unlike zero, which writes as 0.
    QCOMPARE(decimalText(std::optional<Decimal>()), QString());
    QCOMPARE(decimalText(std::optional<Decimal>(Decimal(0))), QStringLiteral("0"));
    QCOMPARE(dec("0.1").toDouble(), 0.1);
    QCOMPARE(dec("-1234.5").toDouble(), -1234.5);
    // Default-constructed, so it starts at zero; ending at exactly 1 after ten additions of 0.1
    // shows this.
    Decimal total;
    for (int i = 0; i < 10; ++i)
        total += dec("0.1");
    // Ten tenths sum to exactly one, which the same sum in double does not reach.
    QCOMPARE(total, Decimal(1));
}

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
