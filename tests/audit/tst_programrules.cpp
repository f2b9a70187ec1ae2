/*
 * Data-driven Qt tests pin down the audit rules that DegreeAudit exposes as static calls: the
 * minimum-grade check, the status of a count-based requirement, the status of a credit total, the
 * GPA status, exact title parsing of statuses, and the completed-credit sum of a
 * RequirementResult. Each _data slot fills a table of named rows. Its partner slot fetches one row
 * at a time with QFETCH and compares a single call against the expected column. The
 * anonymous-namespace helpers build inputs: dec parses decimal text, and items expands a letter
 * string into audit items.
 */
#include "audit/ProgramRules.h"

#include <QTest>

// These declarations let QTest hold the two enum types in table columns and print them when a
// QCOMPARE fails.
Q_DECLARE_METATYPE(GradeRuleOutcome)
Q_DECLARE_METATYPE(RequirementStatus)

namespace {

Decimal dec(const char* text)
{
    // The optional from fromText is dereferenced unchecked, so callers pass only valid decimal
    // literals.
    return *Decimal::fromText(QString::fromLatin1(text));
}

// Items from a compact text: c completed, e exempt, u unverified, i in progress, p planned.
QList<AuditItem> items(const QString& codes)
{
    QList<AuditItem> out;
    for (QChar ch : codes) {
        AuditItem item;
        // Any letter other than c, e, u or i falls through to planned, so "p" and an unknown
        // letter both give a planned item.
        item.progress = ch == u'c'   ? AuditProgress::completed
                        : ch == u'e' ? AuditProgress::exempt
                        : ch == u'u' ? AuditProgress::unverified
                        : ch == u'i' ? AuditProgress::inProgress
                                     : AuditProgress::planned;
        // Every item carries 3 credits; completedCreditsCountEveryCompletedItem changes one of
        // them afterwards to get an uneven total.
        item.credits = Decimal(3);
        out.append(item);
    }
    return out;
}

} // namespace

class TestProgramRules : public QObject {
    Q_OBJECT

private slots:
    void gradeRule_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("year");
        QTest::addColumn<GradeRuleOutcome>("expected");
        // Only this exact year text counts as verified. The rows show that grades are trimmed and
        // case-folded, while a year with a leading or trailing blank falls back to
        // needsVerification.
        const QString verified = QStringLiteral("2025-2026");
        QTest::newRow("lower-case b+ with a trailing blank")
            << "b+ " << verified << GradeRuleOutcome::meetsMinimum;
        QTest::newRow("B- is the lowest that meets") << "B-" << verified << GradeRuleOutcome::meetsMinimum;
        QTest::newRow("padded c- is below") << "\tc-\n" << verified << GradeRuleOutcome::belowMinimum;
        QTest::newRow("C+ is below") << "C+" << verified << GradeRuleOutcome::belowMinimum;
        QTest::newRow("F is below") << "F" << verified << GradeRuleOutcome::belowMinimum;
        // Grades outside the letter scale, including A+, pass and empty, are neither met nor
        // below, so they need verification.
        QTest::newRow("A+ is unknown") << "A+" << verified << GradeRuleOutcome::needsVerification;
        QTest::newRow("empty grade") << "" << verified << GradeRuleOutcome::needsVerification;
        QTest::newRow("pass grade") << "P" << verified << GradeRuleOutcome::needsVerification;
        QTest::newRow("other catalog year") << "A"
                                            << "2024-2025" << GradeRuleOutcome::needsVerification;
        QTest::newRow("verified year after a blank") << "A"
                                                     << " 2025-2026" << GradeRuleOutcome::needsVerification;
        QTest::newRow("verified year before a blank") << "F"
                                                      << "2025-2026 " << GradeRuleOutcome::needsVerification;
        QTest::newRow("no catalog year") << "A"
                                         << "" << GradeRuleOutcome::needsVerification;
    }
    void gradeRule()
    {
        QFETCH(QString, grade);
        QFETCH(QString, year);
        QFETCH(GradeRuleOutcome, expected);
        QCOMPARE(DegreeAudit::gradeRuleOutcome(grade, year), expected);
    }

    void requirementStatus_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<RequirementStatus>("expected");
        // Only the first `needed` items decide the status: with "cpc" and 2, the pair is c then p,
        // so the result is underway even though two items are completed.
        QTest::newRow("only the prefix counts") << "cpc" << qint64(2) << RequirementStatus::underway;
        // Exempt counts like completed, while one unverified item in the prefix lowers the result
        // to unverified.
        QTest::newRow("exempt and unverified") << "eu" << qint64(2) << RequirementStatus::unverified;
        QTest::newRow("exempt counts as strong") << "ec" << qint64(2) << RequirementStatus::complete;
        QTest::newRow("all planned") << "pp" << qint64(2) << RequirementStatus::planned;
        QTest::newRow("planned then in progress") << "pi" << qint64(2) << RequirementStatus::underway;
        QTest::newRow("fewer items than needed") << "c" << qint64(2) << RequirementStatus::underway;
        QTest::newRow("nothing placed") << "" << qint64(2) << RequirementStatus::remaining;
        QTest::newRow("nothing needed") << "" << qint64(0) << RequirementStatus::complete;
        QTest::newRow("extra items do not matter") << "cu" << qint64(1) << RequirementStatus::complete;
        // A negative count is read as zero, so the planned item does not matter and the
        // requirement is complete.
        QTest::newRow("negative count reads as 0") << "p" << qint64(-3) << RequirementStatus::complete;
    }
    void requirementStatus()
    {
        QFETCH(QString, items);
        QFETCH(qint64, needed);
        QFETCH(RequirementStatus, expected);
        QCOMPARE(DegreeAudit::requirementStatus(::items(items), needed), expected);
    }

    void creditStatus_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("unverified");
        QTest::addColumn<QString>("inProgress");
        QTest::addColumn<QString>("planned");
        QTest::addColumn<bool>("inDoubt");
        QTest::addColumn<RequirementStatus>("expected");
        // The rows put the credit threshold at 33. 33.0 completed is complete, and 32.5 completed
        // plus 0.5 unverified reaches it only as unverified. 32.9 completed plus 30 in progress
        // stays underway, because in-progress credit does not complete it.
        QTest::newRow("exactly 33 completed") << "33.0"
                                              << "0"
                                              << "0"
                                              << "0" << false << RequirementStatus::complete;
        // With the catalog in doubt, a met threshold reports unverified instead of complete.
        QTest::newRow("33 completed, catalog in doubt") << "33"
                                                        << "0"
                                                        << "0"
                                                        << "0" << true << RequirementStatus::unverified;
        QTest::newRow("32.5 completed and 0.5 unverified") << "32.5"
                                                           << "0.5"
                                                           << "0"
                                                           << "0" << false << RequirementStatus::unverified;
        QTest::newRow("just short with in-progress") << "32.9"
                                                     << "0"
                                                     << "30"
                                                     << "0" << false << RequirementStatus::underway;
        QTest::newRow("only in progress") << "0"
                                          << "0"
                                          << "3"
                                          << "9" << false << RequirementStatus::underway;
        QTest::newRow("only planned") << "0"
                                      << "0"
                                      << "0"
                                      << "3" << false << RequirementStatus::planned;
        QTest::newRow("nothing") << "0"
                                 << "0"
                                 << "0"
                                 << "0" << false << RequirementStatus::remaining;
    }
    void creditStatus()
    {
        QFETCH(QString, completed);
        QFETCH(QString, unverified);
        QFETCH(QString, inProgress);
        QFETCH(QString, planned);
        QFETCH(bool, inDoubt);
        QFETCH(RequirementStatus, expected);
        // Same precondition as dec: every column must hold valid decimal text.
        const auto d = [](const QString& t) { return *Decimal::fromText(t); };
        QCOMPARE(DegreeAudit::creditStatus(d(completed), d(unverified), d(inProgress), d(planned), inDoubt),
                 expected);
    }

    void gpaStatus()
    {
        // The threshold is 3.0 inclusive; a missing GPA is unverified rather than not met.
        QCOMPARE(DegreeAudit::gpaStatus(dec("2.99")), RequirementStatus::notMet);
        QCOMPARE(DegreeAudit::gpaStatus(dec("3.0")), RequirementStatus::complete);
        QCOMPARE(DegreeAudit::gpaStatus(dec("4")), RequirementStatus::complete);
        QCOMPARE(DegreeAudit::gpaStatus(std::nullopt), RequirementStatus::unverified);
    }

    void statusTitlesParseExactly()
    {
        QCOMPARE(title(RequirementStatus::notMet), QStringLiteral("Not met"));
        // fromTitle accepts only the exact title: a lower-case or blank-padded title gives
        // nullopt.
        QCOMPARE(fromTitle<RequirementStatus>(u"Underway"), std::optional(RequirementStatus::underway));
        QCOMPARE(fromTitle<RequirementStatus>(u"complete"), std::nullopt);
        QCOMPARE(fromTitle<RequirementStatus>(u"Complete "), std::nullopt);
    }

    void completedCreditsCountEveryCompletedItem()
    {
        RequirementResult r;
        r.neededCount = 1;
        // Of "cuc", the first and third items are completed. With the third set to 1.5, the sum is
        // 3 + 1.5 = 4.5. The unverified item is left out, and a neededCount of 1 does not cut the
        // sum down to the prefix.
        r.items = items("cuc");
        r.items[2].credits = dec("1.5");
        QCOMPARE(r.completedCredits(), dec("4.5"));
        // An empty result sums to zero.
        QCOMPARE(RequirementResult().completedCredits(), Decimal(0));
    }
};

// Runs the slots without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestProgramRules)
#include "tst_programrules.moc"
