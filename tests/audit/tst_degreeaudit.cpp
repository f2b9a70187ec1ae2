/*
 * Checks DegreeAudit end to end. Each test builds a small catalog, some requirement groups and a
 * student's course attempts in an AuditWorld, or in a freshly seeded store. It then runs the audit
 * and compares the DegreeAuditResult: its issue list, credit totals by progress, overall statuses,
 * and the items placed in each requirement or left unallocated. Data-driven cases pair an X_data
 * slot, which declares columns and adds rows, with a slot X that fetches the same columns by name
 * and type. The expected strings are compared whole, so they pin down the audit's exact wording as
 * well as its decisions.
 */
#include "audit/DegreeAudit.h"
#include "model/CatalogSeed.h"
#include "model/ModelContext.h"

#include "AuditWorld.h"
#include "TempStore.h"

#include <QTest>

// Needed before RequirementStatus can be held in a QVariant, which is how QTest data columns carry
// their values.
Q_DECLARE_METATYPE(RequirementStatus)

namespace {

using S = CourseAttemptStatus;

// Dereferences the parsed optional directly, so only well-formed literals such as "3.4" or "4.5"
// may be passed.
Decimal dec(const char* text)
{
    return *Decimal::fromText(QString::fromLatin1(text));
}

// Issue texts shared by several cases; QCOMPARE on whole QStringLists means they must match the
// audit's wording character for character, including punctuation.
const QString noCatalogYear =
    QStringLiteral("Select a catalog year for this student; no catalog has been applied.");
const QString noCampus =
    QStringLiteral("Campus could not be determined from Location; no catalog has been applied.");
const QString unverifiedGrades = QStringLiteral(
    "Grade rules for the student's catalog year have not been verified; course grades require review.");
const QString duplicateSummary =
    QStringLiteral("Duplicate catalog entries need correcting before relying on completed statuses.");

} // namespace

// QTest runs each private slot as a test case; a slot whose name ends in _data supplies rows for
// the slot of the same name without the suffix.
class TestDegreeAudit : public QObject {
    Q_OBJECT

private slots:
    // Eleven courses in three groups, all completed with grades that meet the minimum.
    void completeProgramme()
    {
        AuditWorld w;
        // GPA 3.4 is what turns gpaStatus complete; the 30 imported credits are only echoed in
        // importedCredits, while completedCredits comes from the attempts (33 below).
        w.student().setGpa(dec("3.4"));
        w.student().setTotalCreditsEarned(dec("30"));
        QStringList electives;
        // Builds the nine codes VORN 6200 through VORN 6208, since arg(i) fills the last digit.
        for (int i = 0; i < 9; ++i)
            electives << QStringLiteral("VORN 62%1").arg(i);
        // A Campus::unknown entry applies to every campus, so it resolves for the default student;
        // the title given here and to the attempt shows up in the item label checked below.
        w.course(QStringLiteral("VORN 5101"), Decimal(3), Campus::unknown, QStringLiteral("2025-2026"),
                 QStringLiteral("Foundations"));
        w.course(QStringLiteral("VORN 7701"));
        for (const QString& code : electives)
            w.course(code);
        // The last argument orders the groups: added as Capstone, Core, Electives with 2, 0, 1,
        // they come back as Core, Electives, Capstone.
        w.group(QStringLiteral("Capstone"), 1, {QStringLiteral("VORN 7701")}, 2);
        // The code is written in lower case without the space, yet it must still match the
        // catalog's "VORN 5101" for Core to complete.
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("vorn5101")}, 0);
        w.group(QStringLiteral("Electives"), 9, electives, 1);
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"), Decimal(3),
                  QStringLiteral("Fall 2025"), QStringLiteral("Foundations"));
        w.attempt(QStringLiteral("VORN 7701"), S::completed, QStringLiteral("B"));
        for (const QString& code : electives)
            w.attempt(code, S::completed, QStringLiteral("A-"));

        const DegreeAuditResult r = w.audit();
        QCOMPARE(r.issues, QStringList());
        QVERIFY(!r.catalogYearAssumed);
        QCOMPARE(r.catalogYear, QStringLiteral("2025-2026"));
        QCOMPARE(r.concentration, QStringLiteral("No concentration"));
        // Eleven attempts at 3 credits each: the explicit 3 for VORN 5101 plus ten attempts at the
        // default.
        QCOMPARE(r.completedCredits, Decimal(33));
        QCOMPARE(r.unverifiedCredits + r.inProgressCredits + r.plannedCredits, Decimal(0));
        QCOMPARE(r.creditStatus, RequirementStatus::complete);
        QCOMPARE(r.gpaStatus, RequirementStatus::complete);
        // importedCredits is set only when the student has a recorded total; compare
        // noCourseworkYet, where it stays nullopt.
        QCOMPARE(r.importedCredits, std::optional(dec("30")));
        QVERIFY(r.unallocated.isEmpty());

        QStringList names;
        for (const RequirementResult& req : r.requirements) {
            names << req.name;
            QCOMPARE(req.status, RequirementStatus::complete);
            QVERIFY(req.notes.isEmpty());
        }
        QCOMPARE(names, (QStringList{"Core", "Electives", "Capstone"}));
        const RequirementResult core = r.requirements.first();
        QCOMPARE(core.neededCount, qint64(1));
        QCOMPARE(itemLabels(core.items), QStringList{QStringLiteral("VORN 5101 — Foundations")});
        // The explanation reads as term, status, grade, then the group and catalog year the item
        // satisfies.
        QCOMPARE(itemExplanations(core.items),
                 QStringList{QStringLiteral(
                     "Fall 2025, Completed, grade A. Satisfies Core in the 2025-2026 catalog.")});
        QCOMPARE(core.items.first().term, QStringLiteral("Fall 2025"));
        QVERIFY(!core.items.first().isAmbiguous);
        // Nine electives at 3 credits each give 27.
        QCOMPARE(r.requirements.at(1).completedCredits(), Decimal(27));
    }

    // When no catalog applies in full, the reasons come first and every attempt ends unallocated
    // with its recorded credits.
    void catalogContext_data()
    {
        // Column order must match the order of the << chains in each row and the QFETCH calls
        // below.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("concentration");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<bool>("assumed");
        QTest::addColumn<QString>("resultConcentration");

        QTest::newRow("applies cleanly")
            << "Marrisford"
            << "2025-2026"
            << "No concentration" << QStringList() << false << "No concentration";
        // With both the year and the campus unusable, both reasons are listed, year first, and the
        // year is marked assumed.
        QTest::newRow("blank catalog year and unknown campus")
            << "Elsewhere"
            << "  "
            << "No concentration" << QStringList{noCatalogYear, noCampus} << true << "No concentration";
        // A year with no groups, no catalog entries and unverified grade rules yields three issues
        // in this fixed order.
        QTest::newRow("year without groups or catalog")
            << "Marrisford"
            << "2023-2024"
            << "No concentration"
            << QStringList{"No requirement groups are configured for No concentration in 2023-2024; no "
                           "catalog has been applied.",
                           "No catalog entries exist for 2023-2024 and Marrisford; no catalog has been "
                           "applied.",
                           unverifiedGrades}
            << true << "No concentration";
        // The campus is recognised but has no entries of its own in 2025-2026; the only course is
        // Marrisford-specific, so nothing applies.
        QTest::newRow("campus without catalog entries")
            << "Tovanne"
            << "2025-2026"
            << "No concentration"
            << QStringList{"No catalog entries exist for 2025-2026 and Tovanne; no catalog has been applied."}
            << true << "No concentration";
        // Whitespace-only concentration text is reported as "No concentration" and selects the
        // plain Core group.
        QTest::newRow("blank concentration reads as none") << "Marrisford"
                                                           << "2025-2026"
                                                           << " \n"
                                                           << QStringList() << false << "No concentration";
        // Trailing blanks are not trimmed from a concentration, so "Analytics " misses the
        // "Analytics" group; the issue text shows the two spaces.
        QTest::newRow("concentration matched as stored")
            << "Marrisford"
            << "2025-2026"
            << "Analytics "
            << QStringList{"No requirement groups are configured for Analytics  in 2025-2026; no catalog has "
                           "been "
                           "applied."}
            << true << "Analytics ";
    }
    void catalogContext()
    {
        QFETCH(QString, location);
        QFETCH(QString, year);
        QFETCH(QString, concentration);
        QFETCH(QStringList, issues);
        QFETCH(bool, assumed);
        QFETCH(QString, resultConcentration);

        AuditWorld w;
        // A Marrisford-only entry, so the catalog applies only when the location resolves to
        // Marrisford.
        w.course(QStringLiteral("VORN 5101"), Decimal(4), Campus::marrisford);
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        // A group limited to the Analytics concentration, so that concentration matching is
        // exercised next to the general Core group.
        w.group(QStringLiteral("Analytics core"), 1, {QStringLiteral("VORN 5101")}, 0,
                QStringLiteral("2025-2026"), QStringLiteral("Analytics"));
        w.student().setLocation(location);
        w.student().setCatalogYear(year);
        w.student().setConcentration(concentration);
        // The recorded 4 credits equal the catalog's, so no credit-difference issue joins the
        // list.
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"), dec("4"));

        const DegreeAuditResult r = w.audit();
        // Compares only the leading issues, since later ones may follow; for rows expecting none,
        // both sides are empty lists.
        QCOMPARE(r.issues.mid(0, issues.size()), issues);
        QCOMPARE(r.catalogYearAssumed, assumed);
        QCOMPARE(r.concentration, resultConcentration);
        // catalogYear is always the trimmed text, even when the catalog was not applied.
        QCOMPARE(r.catalogYear, year.trimmed());
        if (assumed) {
            // Without an applied catalog, the attempt stays unallocated with its recorded 4
            // credits, and credits are underway rather than complete.
            QCOMPARE(r.unallocated.size(), 1);
            QCOMPARE(r.unallocated.first().credits, dec("4"));
            QCOMPARE(r.creditStatus, RequirementStatus::underway);
        } else {
            // Only Core appears, because the Analytics group belongs to another concentration.
            QCOMPARE(r.requirements.size(), 1);
            QCOMPARE(r.requirements.first().status, RequirementStatus::complete);
        }
    }

    // A year stored with a trailing blank selects the catalog by its trimmed text, but the grade
    // rule sees the stored text, so grades need verification without the grade-rules issue.
    void storedYearGoesToTheGradeRule()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        // The trailing blank still selects the 2025-2026 catalog, as the trimmed catalogYear below
        // shows.
        w.student().setCatalogYear(QStringLiteral("2025-2026 "));
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"));
        // Not in the catalog and graded F, yet with grades unverifiable it is counted as
        // unverified, not rejected.
        w.attempt(QStringLiteral("VORN 6000"), S::completed, QStringLiteral("F"));

        const DegreeAuditResult r = w.audit();
        // Unlike the 2023-2024 row, no grade-rules issue is raised here even though grades need
        // verification.
        QCOMPARE(r.issues, QStringList());
        QCOMPARE(r.catalogYear, QStringLiteral("2025-2026"));
        // Both 3-credit attempts land in unverified: 3 + 3 = 6, with nothing completed.
        QCOMPARE(r.unverifiedCredits, Decimal(6));
        QCOMPARE(r.completedCredits, Decimal(0));
        QCOMPARE(r.requirements.first().status, RequirementStatus::unverified);
        QCOMPARE(r.requirements.first().items.first().explanation,
                 QStringLiteral(
                     "Fall 2025, Completed, grade A, grade requires verification. Satisfies Core in the "
                     "2025-2026 catalog."));
    }

    // Which catalog entry stands for a code: the student's campus beats every campus; two entries
    // at the preferred level exclude the code.
    void catalogResolution_data()
    {
        // Counts of VORN 5105 entries for Marrisford, for every campus (Campus::unknown), and for
        // Quellby.
        QTest::addColumn<int>("campusEntries");
        QTest::addColumn<int>("everyCampusEntries");
        QTest::addColumn<int>("otherCampusEntries");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("campus entry beats all-campus") << 1 << 1 << 0 << false;
        QTest::newRow("campus entry beats two all-campus") << 1 << 2 << 0 << false;
        // With no Marrisford entry, the single all-campus entry applies and the two Quellby
        // entries are ignored.
        QTest::newRow("another campus is not offered here") << 0 << 1 << 2 << false;
        QTest::newRow("two campus entries") << 2 << 1 << 0 << true;
        // Two all-campus entries at the preferred level count as duplicates; the Quellby entry
        // does not rescue the code.
        QTest::newRow("two all-campus entries") << 0 << 2 << 1 << true;
    }
    void catalogResolution()
    {
        QFETCH(int, campusEntries);
        QFETCH(int, everyCampusEntries);
        QFETCH(int, otherCampusEntries);
        QFETCH(bool, duplicate);

        AuditWorld w;
        // The preferred entry lists 4 credits; every other one 3.
        for (int i = 0; i < campusEntries; ++i)
            w.course(QStringLiteral("VORN 5105"), Decimal(4), Campus::marrisford);
        for (int i = 0; i < everyCampusEntries; ++i)
            w.course(QStringLiteral("VORN 5105"), campusEntries ? Decimal(3) : Decimal(4), Campus::unknown);
        for (int i = 0; i < otherCampusEntries; ++i)
            w.course(QStringLiteral("VORN 5105"), Decimal(3), Campus::quellby);
        w.course(QStringLiteral("VORN 5101"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        // Order 1 keeps this group after Core in the results.
        w.group(QStringLiteral("Health care system"), 1, {QStringLiteral("VORN 5105")}, 1);
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"));
        // Recorded at 4 credits to match whichever entry is preferred.
        w.attempt(QStringLiteral("VORN 5105"), S::completed, QStringLiteral("A"), dec("4"));

        const DegreeAuditResult r = w.audit();
        const RequirementResult core = requirementNamed(r, QStringLiteral("Core"));
        const RequirementResult system = requirementNamed(r, QStringLiteral("Health care system"));
        // 3 + 4 = 7 in every row; even the excluded duplicate keeps its 4 credits in the completed
        // total.
        QCOMPARE(r.completedCredits, Decimal(7));
        QVERIFY(!r.catalogYearAssumed);
        if (!duplicate) {
            QCOMPARE(r.issues, QStringList());
            QCOMPARE(system.status, RequirementStatus::complete);
            QCOMPARE(core.status, RequirementStatus::complete);
            return;
        }
        // The per-course duplicate issue comes first, followed by the one-line summary.
        QCOMPARE(
            r.issues,
            (QStringList{"VORN 5105: duplicate catalog entries for 2025-2026 and Marrisford; course excluded "
                         "pending review.",
                         duplicateSummary}));
        QCOMPARE(itemLabels(r.unallocated), QStringList{QStringLiteral("VORN 5105")});
        QCOMPARE(r.unallocated.first().credits, dec("4"));
        // The excluded code cannot satisfy its group, which therefore remains.
        QCOMPARE(system.status, RequirementStatus::remaining);
        // Duplicates anywhere hold back every complete group.
        QCOMPARE(core.status, RequirementStatus::unverified);
        // Groups held back by issues carry this fixed note.
        QCOMPARE(core.notes, QStringList{QStringLiteral("Marked unverified pending the issues above.")});
    }

    // VORN 9000 is entered twice and has no attempt; that duplicate alone turns creditStatus
    // unverified, although 33 completed credits make it complete in completeProgramme.
    void duplicatesKeepThirtyThreeCreditsUnverified()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 9000"));
        w.course(QStringLiteral("VORN 9000"));
        w.course(QStringLiteral("VORN 5101"), dec("33"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"), dec("33"));
        const DegreeAuditResult r = w.audit();
        QCOMPARE(r.completedCredits, Decimal(33));
        QCOMPARE(r.creditStatus, RequirementStatus::unverified);
    }

    // The catalog's credits replace the recorded ones, reported for every status, in attempt order.
    void creditDifferences()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"), Decimal(3));
        w.course(QStringLiteral("VORN 6201"), dec("4.5"));
        w.group(QStringLiteral("Core"), 2, {QStringLiteral("VORN 5101"), QStringLiteral("VORN 6201")});
        // Withdrawn and written in lower case; its recorded 4 still differs from the catalog's 4.5
        // and is reported.
        w.attempt(QStringLiteral("vorn6201"), S::withdrawn, {}, Decimal(4));
        // 3.50 differs from the catalog's 3 and is reported as 3.5, so trailing zeros are dropped
        // in the text.
        w.attempt(QStringLiteral("VORN 5101"), S::planned, {}, dec("3.50"));
        // 4.50 equals 4.5, so this attempt raises no issue.
        w.attempt(QStringLiteral("VORN 6201"), S::inProgress, {}, dec("4.50"));

        const DegreeAuditResult r = w.audit();
        // Issues follow the attempts' order, and each names the catalog's spelling of the code.
        QCOMPARE(r.issues,
                 (QStringList{"VORN 6201: recorded 4 credits; catalog lists 4.5. Catalog value used.",
                              "VORN 5101: recorded 3.5 credits; catalog lists 3. Catalog value used."}));
        // The catalog's 3 replaces the recorded 3.50 in the planned total.
        QCOMPARE(r.plannedCredits, Decimal(3));
        QCOMPARE(r.inProgressCredits, dec("4.5"));
        const RequirementResult core = r.requirements.first();
        // The withdrawn attempt contributes no item; the in-progress one is listed before the
        // planned one, though it was recorded later.
        QCOMPARE(core.items.size(), 2);
        QCOMPARE(core.items.at(0).progress, AuditProgress::inProgress);
        QCOMPARE(core.items.at(1).progress, AuditProgress::planned);
        QCOMPARE(core.status, RequirementStatus::underway);
    }

    // Of several attempts of one course, the strongest evidence is counted once, its credits as
    // unverified, and the rest vanish from the result.
    void repeatedAttempts_data()
    {
        QTest::addColumn<QString>("firstGrade");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<QString>("firstCredits");
        QTest::addColumn<QString>("secondGrade");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QString>("secondCredits");
        QTest::addColumn<QString>("countedTerm");
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<QString>("secondId");

        // Id texts chosen so that low sorts before high.
        const QString low = QStringLiteral("10000000-0000-4000-8000-000000000000");
        const QString high = QStringLiteral("20000000-0000-4000-8000-000000000000");
        // Columns hold the status as int, and S(...) turns it back in the test slot.
        const int completed = int(S::completed);
        // "P" leaves the first completion unverified, while "A" meets the minimum, so the second
        // attempt is counted.
        QTest::newRow("met grade beats unverified") << "P" << completed << "3"
                                                    << "A" << completed << "3"
                                                    << "second" << low << high;
        // A completed attempt with no grade is unverified, which still outranks one in progress.
        QTest::newRow("unverified beats in progress") << "" << int(S::inProgress) << "3"
                                                      << "" << completed << "3"
                                                      << "second" << low << high;
        // The in-progress attempt wins even though it carries the higher id.
        QTest::newRow("in progress beats planned") << "" << int(S::inProgress) << "3"
                                                   << "" << int(S::planned) << "3"
                                                   << "first" << high << low;
        // Both grades meet the minimum, so the 3.5-credit attempt beats the 4-credit one.
        QTest::newRow("fewer credits at equal progress") << "A" << completed << "4"
                                                         << "B" << completed << "3.5"
                                                         << "second" << low << high;
        // Everything else equal, the attempt whose id text sorts first is counted.
        QTest::newRow("id text breaks the tie") << "A" << completed << "3"
                                                << "B" << completed << "3"
                                                << "first" << low << high;
        // The text order, not QUuid's own order, which compares the variant first.
        QTest::newRow("id text, not the variant, breaks the tie") << "A" << completed << "3"
                                                                  << "B" << completed << "3"
                                                                  << "second"
                                                                  << "f0000000-0000-4000-0000-000000000000"
                                                                  << "10000000-0000-4000-8000-000000000000";
    }
    // Term strings "first" and "second" identify which attempt the audit counted.
    void repeatedAttempts()
    {
        QFETCH(QString, firstGrade);
        QFETCH(int, firstStatus);
        QFETCH(QString, firstCredits);
        QFETCH(QString, secondGrade);
        QFETCH(int, secondStatus);
        QFETCH(QString, secondCredits);
        QFETCH(QString, countedTerm);
        QFETCH(QString, firstId);
        QFETCH(QString, secondId);

        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        // Not in the catalog, so the recorded credits count.
        CourseAttempt* first = w.attempt(QStringLiteral("HSCI 500"), S(firstStatus), firstGrade,
                                         *Decimal::fromText(firstCredits), QStringLiteral("first"));
        // Lower case without the space names the same course as "HSCI 500", so the two attempts
        // form a repeat.
        CourseAttempt* second = w.attempt(QStringLiteral("hsci500"), S(secondStatus), secondGrade,
                                          *Decimal::fromText(secondCredits), QStringLiteral("second"));
        // Ids are overwritten after creation so each row controls the final tie-break.
        first->setId(QUuid(firstId));
        second->setId(QUuid(secondId));

        const DegreeAuditResult r = w.audit();
        // One issue, naming the code as first recorded.
        QCOMPARE(r.issues, QStringList{QStringLiteral(
                               "HSCI 500: multiple attempts require review; counted once provisionally.")});
        QCOMPARE(r.unallocated.size(), 1);
        const AuditItem& item = r.unallocated.first();
        QCOMPARE(item.term, countedTerm);
        QVERIFY(!item.isAmbiguous);
        const CourseAttempt* counted = countedTerm == u"first" ? first : second;
        // The four totals add up to exactly the counted attempt's credits, so the other attempt
        // contributes nothing anywhere.
        const Decimal total =
            r.completedCredits + r.unverifiedCredits + r.inProgressCredits + r.plannedCredits;
        QCOMPARE(total, counted->credits());
        QCOMPARE(r.completedCredits, Decimal(0)); // a repeated completed course counts as unverified
    }

    void repeatedAttemptPlacedIsProvisional()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"), Decimal(3),
                  QStringLiteral("Spring 2026"));
        // The earlier, ungraded attempt loses to the graded one from Spring 2026.
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QString(), Decimal(3),
                  QStringLiteral("Fall 2025"));

        const DegreeAuditResult r = w.audit();
        // The counted attempt's 3 credits are unverified because the course was repeated.
        QCOMPARE(r.unverifiedCredits, Decimal(3));
        QCOMPARE(r.completedCredits, Decimal(0));
        QVERIFY(r.unallocated.isEmpty());
        const RequirementResult core = r.requirements.first();
        QCOMPARE(core.items.size(), 1);
        // The item keeps its completed progress but is flagged ambiguous, with the review sentence
        // appended to its explanation.
        QCOMPARE(core.items.first().progress, AuditProgress::completed);
        QVERIFY(core.items.first().isAmbiguous);
        QCOMPARE(core.items.first().explanation,
                 QStringLiteral(
                     "Spring 2026, Completed, grade A. Satisfies Core in the 2025-2026 catalog. Multiple "
                     "attempts require review."));
        QCOMPARE(core.status, RequirementStatus::unverified);
        QCOMPARE(core.notes, QStringList{QStringLiteral("Marked unverified pending the issues above.")});
    }

    void belowMinimumGradeIsNotCounted()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        // Not in the catalog, so it stays unallocated after allocation.
        w.attempt(QStringLiteral("HSCI 500"), S::planned);
        // The grade carries surrounding blanks, and the explanation below quotes it exactly as
        // stored.
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral(" c "), Decimal(3),
                  QStringLiteral("Fall 2025"), QStringLiteral("Foundations"));

        const DegreeAuditResult r = w.audit();
        // Below-minimum items come before the ones allocation leaves over.
        QCOMPARE(itemLabels(r.unallocated), (QStringList{"VORN 5101", "HSCI 500"}));
        const AuditItem& below = r.unallocated.first();
        QCOMPARE(below.explanation,
                 QStringLiteral("Grade  c  does not meet the minimum grade; not counted."));
        // Zero credits, although progress stays completed and the term is kept.
        QCOMPARE(below.credits, Decimal(0));
        QCOMPARE(below.progress, AuditProgress::completed);
        QCOMPARE(below.term, QStringLiteral("Fall 2025"));
        // The below-minimum 3 credits appear in none of these totals; the planned attempt is not
        // part of this sum.
        QCOMPARE(r.completedCredits + r.unverifiedCredits + r.inProgressCredits, Decimal(0));
        QCOMPARE(r.requirements.first().status, RequirementStatus::remaining);
        // A below-minimum grade is reported on its item, not as an issue.
        QCOMPARE(r.issues, QStringList());
    }

    void noCourseworkYet()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        // Needs zero courses and lists none, so it completes with no coursework.
        w.group(QStringLiteral("Orientation"), 0, {}, 1);
        const DegreeAuditResult r = w.audit();
        QCOMPARE(r.creditStatus, RequirementStatus::remaining);
        // No GPA has been set, so its status cannot be confirmed.
        QCOMPARE(r.gpaStatus, RequirementStatus::unverified);
        // No imported total was recorded, so importedCredits stays empty.
        QCOMPARE(r.importedCredits, std::nullopt);
        QCOMPARE(requirementNamed(r, QStringLiteral("Core")).status, RequirementStatus::remaining);
        QCOMPARE(requirementNamed(r, QStringLiteral("Orientation")).status, RequirementStatus::complete);
    }

    // A negative required count (possible through a backup file) needs nothing and shows 0.
    void negativeRequiredCountReadsAsZero()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        // With -2 needed, the group is shown as needing 0.
        w.group(QStringLiteral("Core"), -2, {QStringLiteral("VORN 5101")});
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"));
        const DegreeAuditResult r = w.audit();
        const RequirementResult core = r.requirements.first();
        QCOMPARE(core.neededCount, qint64(0));
        QCOMPARE(core.status, RequirementStatus::complete);
        // The group takes no items; the attempt is unallocated and counts only toward total
        // credits.
        QVERIFY(core.items.isEmpty());
        QCOMPARE(
            itemExplanations(r.unallocated),
            QStringList{QStringLiteral("Requirement already satisfied; counts toward total credits only.")});
    }

    void groupOrderIsStable()
    {
        AuditWorld w;
        RequirementGroup* a = w.group(QStringLiteral("A"), 1, {}, 2);
        RequirementGroup* b = w.group(QStringLiteral("B"), 1, {}, 1);
        RequirementGroup* c = w.group(QStringLiteral("C"), 1, {}, 2);
        // Orders 2, 1, 2, -1: the negative order sorts first.
        RequirementGroup* d = w.group(QStringLiteral("D"), 1, {}, -1);
        // Ascending by order, with a kept ahead of c because it came first.
        QCOMPARE(DegreeAudit::groupOrder({a, b, c, d}), (QList<RequirementGroup*>{d, b, a, c}));
        // Equal orders keep their input order, so c stays before a.
        QCOMPARE(DegreeAudit::groupOrder({c, a}), (QList<RequirementGroup*>{c, a}));
    }

    // The first launch's seed catalog with a student part-way through the programme.
    void seedCatalogWithTypicalStudent()
    {
        // Each run gets its own store; a null context fails the test before seeding.
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        // Populates the catalog and groups used on a first launch.
        seedCatalogIfNeeded(*ctx);
        auto* s = ctx->create<Student>();
        // The campus is read from this free text; the empty issue list shows that it resolved.
        s->setLocation(QStringLiteral("Quellby campus"));
        s->setCatalogYear(QStringLiteral("2025-2026"));
        s->setGpa(dec("3.6"));
        s->setTotalCreditsEarned(Decimal(9));
        struct Row {
            const char* code;
            S status;
            const char* grade;
            const char* term;
            const char* id;
        };
        // Ids are fixed so that any tie-breaks by id are repeatable; VORN 6240 is given the higher
        // id than VORN 6205.
        const Row rows[] = {
            {"VORN 5101", S::completed, "A", "Fall 2025", "10000000-0000-4000-8000-000000000000"},
            {"VORN 5106", S::completed, "B+", "Fall 2025", "20000000-0000-4000-8000-000000000000"},
            {"VORN 6201", S::completed, "A-", "Fall 2025", "30000000-0000-4000-8000-000000000000"},
            {"VORN 6240", S::inProgress, "", "Spring 2026", "50000000-0000-4000-8000-000000000000"},
            {"VORN 6205", S::inProgress, "", "Spring 2026", "40000000-0000-4000-8000-000000000000"},
            {"VORN 6220", S::planned, "", "Summer 2026", "60000000-0000-4000-8000-000000000000"},
            {"VORN 6355", S::planned, "", "Summer 2026", "70000000-0000-4000-8000-000000000000"},
        };
        for (const Row& row : rows) {
            // Every attempt is recorded at 3 credits with an empty title.
            auto* a = ctx->create<CourseAttempt>(QLatin1String(row.code), QString(), QLatin1String(row.term),
                                                 Decimal(3), row.status);
            a->setGrade(QLatin1String(row.grade));
            a->setId(QUuid(QLatin1String(row.id)));
            a->setStudent(s);
        }

        // Calls the audit directly with every seeded catalog course and group, not through
        // AuditWorld.
        const DegreeAuditResult r =
            DegreeAudit::audit(*s, ctx->fetchOrEmpty<CatalogCourse>(), ctx->fetchOrEmpty<RequirementGroup>());
        QCOMPARE(r.issues, QStringList());
        QVERIFY(!r.catalogYearAssumed);
        // Three completed attempts at 3 credits make 9; two in progress make 6; two planned make
        // 6.
        QCOMPARE(r.completedCredits, Decimal(9));
        QCOMPARE(r.inProgressCredits, Decimal(6));
        QCOMPARE(r.plannedCredits, Decimal(6));
        QCOMPARE(r.unverifiedCredits, Decimal(0));
        QCOMPARE(r.creditStatus, RequirementStatus::underway);
        // GPA 3.6 meets the requirement.
        QCOMPARE(r.gpaStatus, RequirementStatus::complete);
        QVERIFY(r.unallocated.isEmpty());

        struct Expected {
            const char* name;
            RequirementStatus status;
            QStringList labels;
            QStringList notes;
        };
        // Seven groups in result order; the first is named by its course code as seeded.
        const Expected expected[] = {
            {"VORN 5101", RequirementStatus::complete, {"VORN 5101"}, {}},
            {"Health care system", RequirementStatus::complete, {"VORN 5106"}, {}},
            {"Capstone", RequirementStatus::remaining, {}, {}},
            {"Business Management",
             RequirementStatus::underway,
             {"VORN 6201"},
             {"VORN 6201 needs an allocation decision."}},
            {"Health Informatics",
             RequirementStatus::underway,
             {"VORN 6205", "VORN 6240"},
             {"VORN 6205 needs an allocation decision.", "VORN 6240 needs an allocation decision."}},
            {"Technical",
             RequirementStatus::planned,
             {"VORN 6220", "VORN 6355"},
             {"VORN 6220 needs an allocation decision.", "VORN 6355 needs an allocation decision."}},
            {"Electives", RequirementStatus::remaining, {}, {}},
        };
        // A count check first, so the loop cannot index past the expected array.
        QCOMPARE(r.requirements.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < r.requirements.size(); ++i) {
            const RequirementResult& req = r.requirements.at(i);
            const Expected& e = expected[i];
            QCOMPARE(req.name, QLatin1String(e.name));
            QCOMPARE(req.status, e.status);
            QCOMPARE(itemLabels(req.items), e.labels);
            QCOMPARE(req.notes, e.notes);
        }
        // An item eligible for two groups is placed provisionally in the first one and asks for a
        // decision.
        QCOMPARE(
            r.requirements.at(3).items.first().explanation,
            QStringLiteral("Fall 2025, Completed, grade A-. Eligible for Business Management, Electives; "
                           "provisionally placed in Business Management. Record an allocation decision."));
    }
};

// QTEST_GUILESS_MAIN builds a main without a GUI application; the moc include that follows is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDegreeAudit)
#include "tst_degreeaudit.moc"
