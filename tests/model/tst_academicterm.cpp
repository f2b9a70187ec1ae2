/*
 * Unit tests for AcademicTerm, a year paired with a season, run without a GUI. They check ordering
 * through a linear index, stepping terms across years, the two rules that map a day to a term and
 * how those rules use a time zone, parsing of free text, that every title from 1000 to 9999 parses
 * back, and conversion from raw season values. The data-driven slots pair a _data table of rows
 * with a test that reads each row through QFETCH.
 */
#include "model/AcademicTerm.h"

#include <QtTest>

namespace {
// These constexpr helpers let the data rows read as fall(2025) instead of full constructor calls.
constexpr AcademicTerm spring(int year)
{
    return {year, AcademicSeason::spring};
}
constexpr AcademicTerm summer(int year)
{
    return {year, AcademicSeason::summer};
}
constexpr AcademicTerm fall(int year)
{
    return {year, AcademicSeason::fall};
}
} // namespace

class TestAcademicTerm : public QObject {
    Q_OBJECT
private slots:
    void orderingAndIdentity();
    void advanced_data();
    void advanced();
    void monthRules_data();
    void monthRules();
    void momentsUseTheGivenZone();
    void parse_data();
    void parse();
    void titlesParseBack();
    void seasons();
};

void TestAcademicTerm::orderingAndIdentity()
{
    // The indexes fit year times 3 plus the season's raw value (spring 0, summer 1, fall 2): 2025
    // times 3 plus 2 gives 6077, and the next term has index 6078.
    QCOMPARE(fall(2025).index(), 6077);
    QCOMPARE(spring(2026).index(), 6078);
    QVERIFY(spring(2026) > fall(2025));
    QVERIFY(summer(2025) < fall(2025));
    QVERIFY(fall(2024) < spring(2025));
    QVERIFY(fall(2025) <= fall(2025));
    QCOMPARE(fall(2025), AcademicTerm(2025, AcademicSeason::fall));
    QVERIFY(fall(2025) != spring(2025));
    // Equal terms hash equally under the same seed, 3.
    QCOMPARE(qHash(fall(2025), 3), qHash(AcademicTerm(2025, AcademicSeason::fall), 3));
    QCOMPARE(fall(2025).title(), QStringLiteral("Fall 2025"));
    // Five-digit years are written with no digit grouping.
    QCOMPARE(summer(12025).title(), QStringLiteral("Summer 12025")); // no grouping
}

void TestAcademicTerm::advanced_data()
{
    QTest::addColumn<AcademicTerm>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<AcademicTerm>("to");
    QTest::newRow("fall into next spring") << fall(2024) << 1 << spring(2025);
    QTest::newRow("spring back into fall") << spring(2025) << -1 << fall(2024);
    QTest::newRow("a year on") << summer(2025) << 3 << summer(2026);
    QTest::newRow("no step") << summer(2025) << 0 << summer(2025);
    QTest::newRow("several years back") << spring(2025) << -7 << fall(2022);
    // Stepping works below year zero: index 0 minus 1 gives -1, which is -1 times 3 plus 2, that
    // is fall of -1.
    QTest::newRow("back past year zero") << spring(0) << -1 << fall(-1);
}

void TestAcademicTerm::advanced()
{
    QFETCH(AcademicTerm, from);
    QFETCH(int, steps);
    QFETCH(AcademicTerm, to);
    QCOMPARE(from.advanced(steps), to);
    // Every row also checks that advancing by n moves the index by exactly n.
    QCOMPARE(from.advanced(steps).index(), from.index() + steps);
}

// The two rules differ: the term containing a day goes by four-month blocks, the session term
// puts January in the previous fall and May in spring.
void TestAcademicTerm::monthRules_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<AcademicTerm>("containing");
    QTest::addColumn<AcademicTerm>("session");
    // On 1 January the term containing the day is spring, while the session term is still the
    // previous fall.
    QTest::newRow("1 January") << QDate(2026, 1, 1) << spring(2026) << fall(2025);
    QTest::newRow("15 January") << QDate(2026, 1, 15) << spring(2026) << fall(2025);
    QTest::newRow("1 February") << QDate(2026, 2, 1) << spring(2026) << spring(2026);
    QTest::newRow("30 April") << QDate(2025, 4, 30) << spring(2025) << spring(2025);
    QTest::newRow("1 May") << QDate(2025, 5, 1) << summer(2025) << spring(2025);
    QTest::newRow("31 May") << QDate(2025, 5, 31) << summer(2025) << spring(2025);
    QTest::newRow("1 June") << QDate(2025, 6, 1) << summer(2025) << summer(2025);
    QTest::newRow("31 August") << QDate(2025, 8, 31) << summer(2025) << summer(2025);
    QTest::newRow("1 September") << QDate(2025, 9, 1) << fall(2025) << fall(2025);
    QTest::newRow("31 December") << QDate(2025, 12, 31) << fall(2025) << fall(2025);
    // An invalid date gives spring 0 as the containing term and fall -1 as the session term.
    QTest::newRow("invalid day") << QDate() << spring(0) << fall(-1);
}

void TestAcademicTerm::monthRules()
{
    QFETCH(QDate, day);
    QFETCH(AcademicTerm, containing);
    QFETCH(AcademicTerm, session);
    QCOMPARE(AcademicTerm::containing(day), containing);
    QCOMPARE(AcademicTerm::sessionTerm(day), session);
}

void TestAcademicTerm::momentsUseTheGivenZone()
{
    // 1 September 02:00 UTC is still 31 August in New York.
    const QDateTime moment(QDate(2025, 9, 1), QTime(2, 0), Qt::UTC);
    // Named by IANA id, so the machine needs its time zone data for this test.
    const QTimeZone newYork("America/New_York");
    QCOMPARE(AcademicTerm::containing(moment, newYork), summer(2025));
    QCOMPARE(AcademicTerm::containing(moment, QTimeZone::utc()), fall(2025));
    // 1 February 03:00 UTC is 31 January 22:00 in New York, which is still in the previous fall.
    QCOMPARE(AcademicTerm::sessionTerm(QDateTime(QDate(2026, 2, 1), QTime(3, 0), Qt::UTC), newYork),
             fall(2025));
}

void TestAcademicTerm::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<AcademicTerm>>("term");
    // An empty optional marks text that must be rejected.
    const std::optional<AcademicTerm> none;
    QTest::newRow("title") << "Fall 2025" << std::optional(fall(2025));
    QTest::newRow("lower case") << "fall 2025" << std::optional(fall(2025));
    QTest::newRow("upper case") << "FALL 2025" << std::optional(fall(2025));
    QTest::newRow("year first") << "2025 Fall" << std::optional(fall(2025));
    QTest::newRow("two blanks") << "Fall  2025" << std::optional(fall(2025));
    QTest::newRow("season word after a stored-looking title")
        << "Winter Fall 2025" << std::optional(fall(2025));
    QTest::newRow("hyphen separates") << "Fall-2025" << std::optional(fall(2025));
    QTest::newRow("catalog year takes the first year") << "Fall 2025-2026" << std::optional(fall(2025));
    QTest::newRow("spring wins over fall") << "Spring/Fall 2025" << std::optional(spring(2025));
    QTest::newRow("spring wins wherever it stands") << "Fall or Spring 2025" << std::optional(spring(2025));
    QTest::newRow("summer session number") << "Summer 1 2025" << std::optional(summer(2025));
    // The first four-digit number is taken as the year, even when it is really a course number.
    QTest::newRow("course number taken as year") << "VORN 5101 Fall 2025" << std::optional(fall(5101));
    QTest::newRow("year zero") << "Spring 0000" << std::optional(spring(0));
    QTest::newRow("surrounded by blanks and punctuation") << "  (Summer, 2024)\n"
                                                          << std::optional(summer(2024));
    // The rejected rows show the limits: the season must be a whole word, and the year must be
    // exactly four ASCII digits set apart from it.
    QTest::newRow("season and year run together") << "Fall2025" << none;
    QTest::newRow("two-digit year") << "Fall 25" << none;
    QTest::newRow("five-digit year") << "Fall 20255" << none;
    QTest::newRow("unknown season word") << "Autumn 2025" << none;
    QTest::newRow("season inside a word") << "Fallow 2025" << none;
    QTest::newRow("non-ASCII digits") << "Fall \u0662\u0660\u0662\u0665" << none;
    QTest::newRow("no year") << "Spring" << none;
    QTest::newRow("empty") << "" << none;
}

void TestAcademicTerm::parse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<AcademicTerm>, term);
    QCOMPARE(AcademicTerm::parse(text), term);
}

void TestAcademicTerm::titlesParseBack()
{
    // Round-trips every four-digit year in every season, which is 27,000 parses. A loop keeps them
    // out of a row table, and QFAIL names the first title that fails.
    for (int year = 1000; year <= 9999; ++year) {
        for (const AcademicSeason season : allCases<AcademicSeason>()) {
            const AcademicTerm term(year, season);
            if (AcademicTerm::parse(term.title()) != term)
                QFAIL(qPrintable(term.title()));
        }
    }
}

void TestAcademicTerm::seasons()
{
    // Raw value 1 maps to summer; 3 and -1 are out of range and give nullopt.
    QCOMPARE(academicSeasonFromRaw(1), AcademicSeason::summer);
    QCOMPARE(academicSeasonFromRaw(3), std::nullopt);
    QCOMPARE(academicSeasonFromRaw(-1), std::nullopt);
    QCOMPARE(allCases<AcademicSeason>(),
             QList<AcademicSeason>({AcademicSeason::spring, AcademicSeason::summer, AcademicSeason::fall}));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application, since nothing here needs one.
QTEST_GUILESS_MAIN(TestAcademicTerm)
#include "tst_academicterm.moc"
