/*
 * Table-driven check of normalizedCourseCode: each row gives a raw code and its expected form, and
 * normalized() feeds that form back in to check it comes out unchanged. Per the rows, the result
 * is trimmed of blanks including no-break spaces and fully upper-cased. It gets exactly one space
 * between a leading run of letters and what follows, with spaces and tabs in that gap collapsed,
 * while the text after the gap is left as it stands.
 */
#include "model/CourseCode.h"

#include <QtTest>

class TestCourseCode : public QObject {
    Q_OBJECT
private slots:
    void normalized_data();
    void normalized();
};

void TestCourseCode::normalized_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("gap created") << "vorn5101"
                                 << "VORN 5101";
    QTest::newRow("blanks around and between") << "  vorn   5101  "
                                               << "VORN 5101";
    QTest::newRow("tab between") << "VORN\t5101"
                                 << "VORN 5101";
    QTest::newRow("tabs and spaces between") << "VORN \t 5101"
                                             << "VORN 5101";
    QTest::newRow("newline around") << "\nvorn 5101\r\n"
                                    << "VORN 5101";
    QTest::newRow("no-break space around") << "\u00A0VORN 5101\u00A0"
                                           << "VORN 5101";
    QTest::newRow("digits only") << "5101"
                                 << "5101";
    // A code that starts with digits gets no gap inserted, only trimming and upper-casing.
    QTest::newRow("digits then letters") << " 5101 vorn"
                                         << "5101 VORN";
    QTest::newRow("letters only") << "vorn"
                                  << "VORN";
    QTest::newRow("letters only with blanks") << "  vorn  "
                                              << "VORN";
    QTest::newRow("suffix word") << "vorn 5101 lab"
                                 << "VORN 5101 LAB";
    // The hyphen is not a letter, so the gap space goes before it and the hyphen stays attached to
    // the digits.
    QTest::newRow("hyphen stays with the number") << "VORN-5101"
                                                  << "VORN -5101";
    QTest::newRow("inner spaces of the rest kept") << "VORN 5101  A"
                                                   << "VORN 5101  A";
    // Only spaces and tabs are folded into the gap; a line break is kept and the single space is
    // inserted ahead of it.
    QTest::newRow("line break inside the gap is kept") << "VORN\n5101"
                                                       << "VORN \n5101";
    QTest::newRow("accented letters") << "écon101"
                                      << "ÉCON 101";
    // U+0301 joins the letter run, so no space lands between e and its accent.
    QTest::newRow("combining accent stays with its letter") << "e\u0301con101"
                                                            << "E\u0301CON 101";
    // Full upper-casing turns ß into SS, so the result is longer than the input.
    QTest::newRow("full upper-casing") << "straße1"
                                       << "STRASSE 1";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("spaces only") << "    "
                                 << "";
}

void TestCourseCode::normalized()
{
    QFETCH(QString, code);
    QFETCH(QString, normalized);
    QCOMPARE(normalizedCourseCode(code), normalized);
    QCOMPARE(normalizedCourseCode(normalized), normalized); // idempotent
}

QTEST_GUILESS_MAIN(TestCourseCode)
#include "tst_coursecode.moc"
