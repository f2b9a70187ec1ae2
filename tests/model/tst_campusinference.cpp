/*
 * Table-driven check of inferCampus, where each row pairs a free-text location with the expected
 * campus and infer() compares the function's result against it. The rows fix the matching rules.
 * Case and surrounding blanks do not matter, and a named city wins over online. Marrisford and
 * Quellby are found even inside longer words, while Tovanne and online count only as whole words.
 * Empty or unmatched text gives unknown.
 */
#include "model/CampusInference.h"

#include <QtTest>

class TestCampusInference : public QObject {
    Q_OBJECT
private slots:
    void infer_data();
    void infer();
};

void TestCampusInference::infer_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<Campus>("campus");
    QTest::newRow("city and word") << "Quellby campus" << Campus::quellby;
    QTest::newRow("upper case") << "MARRISFORD" << Campus::marrisford;
    QTest::newRow("marrisford before online") << "Online (Marrisford)" << Campus::marrisford;
    // With both city names present, the row expects Quellby.
    QTest::newRow("quellby before marrisford") << "Quellby / Marrisford" << Campus::quellby;
    QTest::newRow("marrisford inside a word") << "Marrisfordshire" << Campus::marrisford;
    QTest::newRow("quellby inside a word") << "NorthQuellbyton" << Campus::quellby;
    QTest::newRow("tovanne inside a word") << "Tovanneshire" << Campus::unknown;
    QTest::newRow("tovanne before a comma") << "Tovanne, main site" << Campus::tovanne;
    QTest::newRow("tovanne before online") << "Tovanne online" << Campus::tovanne;
    QTest::newRow("sarnholt before online") << "online from Sarnholt" << Campus::sarnholt;
    QTest::newRow("hyphen is a boundary") << "Sarnholt-North" << Campus::sarnholt;
    // A comma, blank or hyphen ends a word, but an underscore, digit, accented letter or letter
    // outside the basic plane joins it.
    QTest::newRow("underscore is a word character") << "tovanne_site" << Campus::unknown;
    QTest::newRow("digit is a word character") << "Tovanne2" << Campus::unknown;
    QTest::newRow("accented letter is a word character") << "\u00E9tovanne" << Campus::unknown;
    // U+1D400 takes two UTF-16 units in a QString, yet the expected unknown means the character
    // before tovanne must still count as a word character.
    QTest::newRow("letter outside the basic plane") << "\U0001D400tovanne" << Campus::unknown;
    // The first tovanne is rejected because an s follows it, so the search must go on and find the
    // later whole word.
    QTest::newRow("later whole occurrence counts") << "tovannes and tovanne" << Campus::tovanne;
    QTest::newRow("untrimmed blanks") << "  \tonline\n" << Campus::online;
    QTest::newRow("online upper case") << "ONLINE" << Campus::online;
    QTest::newRow("hyphenated on-line") << "on-line" << Campus::unknown;
    QTest::newRow("online run into a word") << "onlinecampus" << Campus::unknown;
    QTest::newRow("empty") << "" << Campus::unknown;
}

void TestCampusInference::infer()
{
    QFETCH(QString, location);
    QFETCH(Campus, campus);
    QCOMPARE(inferCampus(location), campus);
}

QTEST_GUILESS_MAIN(TestCampusInference)
#include "tst_campusinference.moc"
