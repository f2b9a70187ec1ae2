/*
 * Checks the enum title helpers. title and fromTitle round-trip every PlacementStatus, and
 * allCases keeps a fixed order with known first and last entries and a known size. fromTitle on
 * MatterStatus accepts only the exact title, so a change of case, surrounding blanks or empty text
 * make it refuse.
 */
#include "model/Enums.h"

#include <QtTest>

class TestEnums : public QObject {
    Q_OBJECT
private slots:
    void titlesRoundTrip();
    void parsingIsExact_data();
    void parsingIsExact();
};

void TestEnums::titlesRoundTrip()
{
    for (PlacementStatus s : allCases<PlacementStatus>())
        QCOMPARE(fromTitle<PlacementStatus>(title(s)), s);
    QCOMPARE(allCases<PlacementStatus>().first(), PlacementStatus::notStarted);
    QCOMPARE(title(allCases<PlacementStatus>().last()), QStringLiteral("Not pursuing"));
    QCOMPARE(title(allCases<Campus>().first()), QStringLiteral("Marrisford"));
    QCOMPARE(allCases<Campus>().last(), Campus::unknown);
    QCOMPARE(allCases<HealthInformaticsInterest>().size(), 10);
    QCOMPARE(title(InteractionOutcome::completed), QStringLiteral("Completed conversation"));
}

void TestEnums::parsingIsExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::newRow("exact title") << "Open" << true;
    QTest::newRow("lower case") << "open" << false;
    QTest::newRow("leading space") << " Open" << false;
    QTest::newRow("trailing space") << "Open " << false;
    QTest::newRow("empty") << "" << false;
}

void TestEnums::parsingIsExact()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QCOMPARE(fromTitle<MatterStatus>(text).has_value(), parses);
}

QTEST_GUILESS_MAIN(TestEnums)
#include "tst_enums.moc"
