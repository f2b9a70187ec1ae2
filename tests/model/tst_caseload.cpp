/*
 * Generates a synthetic caseload of 1500 students into a temporary store at a fixed current time
 * and inspects what was written. Full names must not repeat. There must be three times as many
 * planned terms as students, each lying in the three academic terms right after the one containing
 * that time and each dated inside the term it names.
 */
#include "Caseload.h"
#include "TempStore.h"
#include "model/AcademicTerm.h"
#include "model/Records.h"

#include <QSet>
#include <QTest>

// The synthetic caseload that benchmarks and screenshots use reads like a real one.
class TestCaseload : public QObject {
    Q_OBJECT

private slots:
    void plannedTermsStartInsideTheirTermsAndNamesDoNotRepeat_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("spring") << QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        QTest::newRow("december") << QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    }

    void plannedTermsStartInsideTheirTermsAndNamesDoNotRepeat()
    {
        QFETCH(QDateTime, now);
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        caseload::Options options;
        options.students = 1500;
        options.now = now;
        caseload::generate(*ctx, options);

        QSet<QString> names;
        for (const Student* student : ctx->fetchOrEmpty<Student>())
            names.insert(student->firstName() + u' ' + student->lastName());
        // The set drops duplicates, so a size of 1500 means every first-and-last-name pair is
        // distinct.
        QCOMPARE(names.size(), 1500);

        const AcademicTerm current = AcademicTerm::containing(now.date());
        const QList<PlannedTerm*> planned = ctx->fetchOrEmpty<PlannedTerm>();
        QCOMPARE(planned.size(), 3 * 1500);
        for (const PlannedTerm* term : planned) {
            const auto named = AcademicTerm::parse(term->term());
            QVERIFY(named && term->startDate());
            // The start date is mapped back to its term and must agree with the parsed term text;
            // the message shows both.
            QVERIFY2(AcademicTerm::containing(term->startDate()->date()) == *named,
                     qPrintable(term->term() + u' ' + term->startDate()->toString(Qt::ISODate)));
            // Strictly after the current term and no further than three terms ahead.
            QVERIFY(*named > current && *named <= current.advanced(3));
        }
    }
};

QTEST_MAIN(TestCaseload)
#include "tst_caseload.moc"
