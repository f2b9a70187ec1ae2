/*
 * Exercises PracticumPlanner: the final term derived from a graduation date, the timing rules for
 * capstone and co-op placements, the prerequisite status of a course set, and the full eligibility
 * judgement. Most tests are data driven, so each _data function adds rows that QFETCH reads back
 * in the matching test. Each test builds its own PlacementWorld or TempStore, so no state carries
 * over between tests. Eligibility rows start from the seeded clean student and apply one Tweak
 * before the planner is called. The last tests check that the clean baseline really is clean and
 * that the reusable EligibilityJudge agrees with fresh calls.
 */
#include "audit/DegreeAudit.h"
#include "placements/PracticumPlanner.h"

#include "Caseload.h"
#include "PlacementWorld.h"
#include "TempStore.h"

#include <QTest>

#include <functional>

using State = PracticumEligibility::State;
using Prerequisite = PracticumPlanner::PrerequisiteStatus;
using S = CourseAttemptStatus;
// A change to the clean student before it is judged.
using Tweak = std::function<void(PlacementWorld&, Student&)>;

// These registrations let QTest::addColumn and QFETCH carry these types, including the
// std::function Tweak and the two optionals.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Prerequisite)
Q_DECLARE_METATYPE(PracticumKind)
Q_DECLARE_METATYPE(Tweak)
Q_DECLARE_METATYPE(std::optional<AcademicTerm>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// The optional from parse is dereferenced unchecked, so callers pass only term text that parses,
// such as "Fall 2026".
AcademicTerm term(const char* text)
{
    return *AcademicTerm::parse(QString::fromLatin1(text));
}

// Matches the stored code exactly and returns the first hit, or null when none matches; tweaks
// dereference the result, so they rely on the clean student holding that code.
CourseAttempt* attemptOf(Student& s, const QString& code)
{
    for (CourseAttempt* a : s.courseAttempts()) {
        if (a->courseCode() == code)
            return a;
    }
    return nullptr;
}

// Expected explanations are compared exactly against PracticumEligibility::explanation, so any
// change in the planner's wording must be mirrored here.
const QString setUp = QStringLiteral("Set the student's catalog year and campus to check requirements.");
const QString configure = QStringLiteral(
    "Configure the introductory and health system course requirements for this catalog and campus.");
const QString complete =
    QStringLiteral("Complete the catalog's introductory and health system requirements before this term.");
const QString verify = QStringLiteral("Verify prerequisite grades and course terms.");
const QString review = QStringLiteral("Review earned credits and the student's final term.");
const QString addTerms =
    QStringLiteral("Add terms to planned and in-progress courses to project the final semester.");
const QString repeated = QStringLiteral("Review repeated planned courses before projecting credits.");
// The 33 here is the credit total the plan must reach before a final semester is projected.
const QString shortPlan = QStringLiteral("The recorded course plan does not yet reach 33 credits.");
const QString projectedFall2026 = QStringLiteral(
    "Projected eligible: final semester is Fall 2026, assuming planned courses are completed successfully.");

} // namespace

class TestPracticumPlanner : public QObject {
    Q_OBJECT

private slots:
    // Rows pin the month-to-term mapping: January belongs to the previous calendar year's fall,
    // May to spring, August to summer and September to fall.
    void finalTerm_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("graduation");
        QTest::addColumn<std::optional<AcademicTerm>>("expected");
        const QTimeZone ny("America/New_York");
        auto at = [&](int y, int m, int d, int h = 12) {
            return std::optional(QDateTime(QDate(y, m, d), QTime(h, 0), ny));
        };
        // With no graduation date there is no final term, so the expected value is an empty
        // optional.
        QTest::newRow("no date") << std::optional<QDateTime>() << std::optional<AcademicTerm>();
        QTest::newRow("January is the previous fall") << at(2027, 1, 15) << std::optional(term("Fall 2026"));
        QTest::newRow("May is spring") << at(2027, 5, 20) << std::optional(term("Spring 2027"));
        QTest::newRow("August is summer") << at(2027, 8, 31) << std::optional(term("Summer 2027"));
        QTest::newRow("September is fall") << at(2027, 9, 1) << std::optional(term("Fall 2027"));
        // Early on February 1 in UTC is still January 31 in the calendar's zone.
        QTest::newRow("read in the calendar's zone")
            << std::optional(QDateTime(QDate(2027, 2, 1), QTime(2, 0), QTimeZone::utc()))
            << std::optional(term("Fall 2026"));
    }
    // Besides the row's own case, every row also checks that a null student yields no term
    // whatever zone is passed.
    void finalTerm()
    {
        QFETCH(std::optional<QDateTime>, graduation);
        QFETCH(std::optional<AcademicTerm>, expected);
        Student s;
        s.setExpectedGraduationDate(graduation);
        QCOMPARE(PracticumPlanner::finalTerm(&s, QTimeZone("America/New_York")), expected);
        QCOMPARE(PracticumPlanner::finalTerm(nullptr, QTimeZone::utc()), std::optional<AcademicTerm>());
    }

    // The capstone window is the final term and the two before it. With Spring 2027 as final, that
    // is Summer 2026, Fall 2026 and Spring 2027, so Spring 2026 is rejected. A co-op may be any
    // earlier term but not the final one.
    void timingProblem_data()
    {
        QTest::addColumn<PracticumKind>("kind");
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QString>("finalTerm");
        QTest::addColumn<QString>("expected");
        const auto cap = PracticumKind::capstone;
        const auto coop = PracticumKind::coop;
        // An empty final term string parses to no term, and then no timing problem is reported
        // even for an old placement.
        QTest::newRow("no final term") << cap << "Spring 2020" << QString() << QString();
        QTest::newRow("capstone three terms before") << cap << "Summer 2026"
                                                     << "Spring 2027" << QString();
        QTest::newRow("capstone in the final term") << cap << "Spring 2027"
                                                    << "Spring 2027" << QString();
        QTest::newRow("capstone too early") << cap << "Spring 2026"
                                            << "Spring 2027"
                                            << "A capstone must be in one of the final three terms "
                                               "(Summer 2026 \u2013 Spring 2027).";
        QTest::newRow("co-op long before") << coop << "Fall 2020"
                                           << "Spring 2027" << QString();
        QTest::newRow("co-op the term before") << coop << "Fall 2026"
                                               << "Spring 2027" << QString();
        QTest::newRow("co-op in the final term")
            << coop << "Spring 2027"
            << "Spring 2027"
            << "A co-op can't be taken in the final semester (Spring 2027).";
        // A placement after the final term gets the same message for both kinds, so that check is
        // not specific to capstone or co-op.
        QTest::newRow("capstone after") << cap << "Summer 2027"
                                        << "Spring 2027"
                                        << "Summer 2027 is after the student's final term (Spring 2027).";
        QTest::newRow("co-op after") << coop << "Summer 2027"
                                     << "Spring 2027"
                                     << "Summer 2027 is after the student's final term (Spring 2027).";
        // Terms run Spring, Summer, Fall and then the next year's Spring, so Spring 2028 follows
        // Fall 2027.
        QTest::newRow("fall is followed by spring")
            << cap << "Spring 2028"
            << "Fall 2027"
            << "Spring 2028 is after the student's final term (Fall 2027).";
    }
    // timingProblem returns an optional message; value_or maps "no problem" to an empty string,
    // which is what the accepting rows expect.
    void timingProblem()
    {
        QFETCH(PracticumKind, kind);
        QFETCH(QString, placement);
        QFETCH(QString, finalTerm);
        QFETCH(QString, expected);
        // last stays empty when finalTerm is blank, while the placement text is always readable
        // and is dereferenced directly.
        const auto last = AcademicTerm::parse(finalTerm);
        QCOMPARE(
            PracticumPlanner::timingProblem(kind, *AcademicTerm::parse(placement), last).value_or(QString()),
            expected);
    }

    // Attempts as (code, status, term, grade) in a student of the given catalog year; the set is
    // VORN 5101 and the placement is in `placement`.
    void prerequisiteStatus_data()
    {
        // Each attempt row may carry a fourth field overriding the code. The rows show that a
        // completed attempt counts only when its term is strictly before the placement term. A
        // non-2025-2026 catalog year makes a completed pass need verification. A blank grade or
        // unreadable completed term outranks a plan. Planned or in-progress work before the
        // placement is pending. A retake in the placement term itself is missing.
        QTest::addColumn<QString>("catalogYear");
        QTest::addColumn<QStringList>("attempts"); // "status|term|grade" per attempt of VORN 5101
        QTest::addColumn<QString>("placement");
        QTest::addColumn<Prerequisite>("expected");
        const QString y = QStringLiteral("2025-2026");
        QTest::newRow("passed the term before")
            << y << QStringList{"completed|Fall 2025|B-"} << "Spring 2026" << Prerequisite::satisfied;
        QTest::newRow("passed in the placement term")
            << y << QStringList{"completed|Spring 2026|B-"} << "Spring 2026" << Prerequisite::missing;
        QTest::newRow("unverified year") << "2024-2025" << QStringList{"completed|Fall 2025|A"}
                                         << "Spring 2026" << Prerequisite::needsVerification;
        // Under the same unverified year, a plan alone gives pending rather than
        // needsVerification, so the year only affects completed attempts.
        QTest::newRow("only planned before")
            << "2024-2025" << QStringList{"planned|Fall 2025|"} << "Spring 2026" << Prerequisite::pending;
        QTest::newRow("in progress before")
            << y << QStringList{"inProgress|Fall 2025|"} << "Spring 2026" << Prerequisite::pending;
        QTest::newRow("blank grade outranks a plan")
            << y << QStringList{"completed|Fall 2024|", "planned|Fall 2025|"} << "Spring 2026"
            << Prerequisite::needsVerification;
        QTest::newRow("unreadable completed term")
            << y << QStringList{"completed|Autumn|A"} << "Spring 2026" << Prerequisite::needsVerification;
        QTest::newRow("planned in an unreadable term")
            << y << QStringList{"planned|next year|"} << "Spring 2026" << Prerequisite::missing;
        // A C does not satisfy the prerequisite here; the retake decides the result: pending when
        // it lands before the placement, missing when it lands in the placement term.
        QTest::newRow("failed then planned again")
            << y << QStringList{"completed|Fall 2025|C", "planned|Spring 2026|"} << "Fall 2026"
            << Prerequisite::pending;
        QTest::newRow("failed, retake in the placement term")
            << y << QStringList{"completed|Fall 2025|C", "planned|Spring 2026|"} << "Spring 2026"
            << Prerequisite::missing;
        QTest::newRow("withdrawn never counts")
            << y << QStringList{"withdrawn|Fall 2025|"} << "Spring 2026" << Prerequisite::missing;
        // Lower case with no space still satisfies "VORN 5101", so codes are matched after
        // normalising case and spacing.
        QTest::newRow("code typed without the space")
            << y << QStringList{"completed|Fall 2025|A|vorn5101"} << "Spring 2026" << Prerequisite::satisfied;
    }
    void prerequisiteStatus()
    {
        QFETCH(QString, catalogYear);
        QFETCH(QStringList, attempts);
        QFETCH(QString, placement);
        QFETCH(Prerequisite, expected);
        Student s;
        s.setCatalogYear(catalogYear);
        // owned keeps each attempt alive while list holds raw pointers to it, so list must not be
        // used after owned goes away.
        std::vector<std::unique_ptr<CourseAttempt>> owned;
        QList<CourseAttempt*> list;
        for (const QString& row : attempts) {
            const QStringList f = row.split(u'|');
            const QString code = f.size() > 3 ? f.at(3) : QStringLiteral("VORN 5101");
            // Any status text other than the three named ones becomes withdrawn.
            const S status = f.at(0) == u"completed"    ? S::completed
                             : f.at(0) == u"planned"    ? S::planned
                             : f.at(0) == u"inProgress" ? S::inProgress
                                                        : S::withdrawn;
            // Every attempt gets 3 credits and the term text as written, so unreadable terms reach
            // the planner unchanged.
            owned.push_back(std::make_unique<CourseAttempt>(code, QString(), f.at(1), Decimal(3), status));
            owned.back()->setCourseCode(code); // as typed: the constructor would normalise it
            owned.back()->setGrade(f.at(2));
            list.append(owned.back().get());
        }
        // The prerequisite set is always the single course VORN 5101.
        QCOMPARE(PracticumPlanner::prerequisiteStatus({QStringLiteral("VORN 5101")}, list, s,
                                                      term(qPrintable(placement))),
                 expected);
    }

    // The clean student, changed by a tweak, judged for a kind and term. Rows follow the order of
    // the checks: each tweak breaks one step and leaves the earlier ones passing.
    void eligibility_data()
    {
        QTest::addColumn<Tweak>("tweak");
        QTest::addColumn<PracticumKind>("kind");
        QTest::addColumn<QString>("placement");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("explanation");
        const auto cap = PracticumKind::capstone;
        const auto coop = PracticumKind::coop;
        // Untweaked, the clean student's plan projects Fall 2026 as the final semester. Capstone
        // is accepted in Fall 2026 and Summer 2026 but not Spring 2026 or Spring 2027, and co-op
        // is accepted in Summer 2026 but not Fall 2026.
        const Tweak none = [](PlacementWorld&, Student&) {};

        QTest::newRow("capstone in the projected final term")
            << none << cap << "Fall 2026" << State::projected << projectedFall2026;
        QTest::newRow("capstone the term before")
            << none << cap << "Summer 2026" << State::projected << projectedFall2026;
        QTest::newRow("capstone two terms before")
            << none << cap << "Spring 2026" << State::ineligible
            << "Capstone must be in the projected final or preceding semester (Fall 2026).";
        QTest::newRow("capstone after the projected final term")
            << none << cap << "Spring 2027" << State::ineligible
            << "Capstone must be in the projected final or preceding semester (Fall 2026).";
        QTest::newRow("co-op before")
            << none << coop << "Summer 2026" << State::projected << projectedFall2026;
        QTest::newRow("co-op in the projected final term")
            << none << coop << "Fall 2026" << State::ineligible
            << "Co-op must be before the projected final semester (Fall 2026).";

        // Either a missing catalog year or a location that is not a campus ("Remote") stops the
        // judgement at the set-up step.
        QTest::newRow("no catalog year")
            << Tweak([](PlacementWorld&, Student& s) { s.setCatalogYear(QString()); }) << cap << "Fall 2026"
            << State::unknown << setUp;
        QTest::newRow("no campus, catalog year set")
            << Tweak([](PlacementWorld&, Student& s) { s.setLocation(QStringLiteral("Remote")); }) << cap
            << "Fall 2026" << State::unknown << setUp;
        // A leading space makes the catalog lookup fail, so the year is compared exactly as
        // stored, not trimmed.
        QTest::newRow("catalog year compared as stored")
            << Tweak([](PlacementWorld&, Student& s) { s.setCatalogYear(QStringLiteral(" 2025-2026")); })
            << cap << "Fall 2026" << State::unknown << configure;
        // The seed catalog has no health-system course for Tovanne.
        QTest::newRow("no health-system course at the campus")
            << Tweak([](PlacementWorld&, Student& s) { s.setLocation(QStringLiteral("Tovanne")); }) << cap
            << "Fall 2026" << State::unknown << configure;
        // Withdrawing the introductory course makes the student ineligible rather than unknown.
        QTest::newRow("introductory course missing") << Tweak([](PlacementWorld&, Student& s) {
            attemptOf(s, QStringLiteral("VORN 5101"))->setStatus(S::withdrawn);
        }) << cap << "Fall 2026" << State::ineligible << complete;
        // A P grade on the health-system course only asks for verification, giving unknown.
        QTest::newRow("health-system course needs verification") << Tweak([](PlacementWorld&, Student& s) {
            attemptOf(s, QStringLiteral("VORN 5105"))->setGrade(QStringLiteral("P"));
        }) << cap << "Fall 2026" << State::unknown << verify;
        // With both faults present, the missing course decides, and the co-op row shows the rule
        // holds for either kind.
        QTest::newRow("missing outranks needs verification") << Tweak([](PlacementWorld&, Student& s) {
            attemptOf(s, QStringLiteral("VORN 5101"))->setStatus(S::withdrawn);
            attemptOf(s, QStringLiteral("VORN 5105"))->setGrade(QStringLiteral("P"));
        }) << coop << "Summer 2026" << State::ineligible << complete;
        // A P grade on a credit-bearing course moves the result to review of earned credits.
        QTest::newRow("unverified credits") << Tweak([](PlacementWorld&, Student& s) {
            attemptOf(s, QStringLiteral("VORN 6201"))->setGrade(QStringLiteral("P"));
        }) << cap << "Fall 2026" << State::unknown
                                            << review;
        // The clean student has 24 completed credits; completing these three planned courses as
        // well raises that to 33, and the planner then asks for review instead of projecting.
        QTest::newRow("33 credits completed") << Tweak([](PlacementWorld&, Student& s) {
            for (const char* code : {"VORN 6335", "VORN 6350", "VORN 7701"}) {
                CourseAttempt* a = attemptOf(s, QString::fromLatin1(code));
                a->setStatus(S::completed);
                a->setGrade(QStringLiteral("A"));
                a->setTerm(QStringLiteral("Fall 2025"));
            }
        }) << cap << "Fall 2026" << State::unknown
                                              << review;
        QTest::newRow("assumed catalog (no requirement groups for the concentration)")
            << Tweak([](PlacementWorld&, Student& s) { s.setConcentration(QStringLiteral("Analytics")); })
            << cap << "Fall 2026" << State::unknown << review;
        // One planned course with an unreadable term is enough to stop the projection.
        QTest::newRow("planned course without a readable term") << Tweak([](PlacementWorld&, Student& s) {
            attemptOf(s, QStringLiteral("VORN 6350"))->setTerm(QStringLiteral("TBD"));
        }) << cap << "Fall 2026" << State::unknown << addTerms;
        // Adding a second, in-progress attempt of VORN 6350 alongside the planned one trips the
        // repeated-course check.
        QTest::newRow("the same course planned twice") << Tweak([](PlacementWorld& w, Student& s) {
            w.attempt(&s, QStringLiteral("VORN 6350"), S::inProgress, QStringLiteral("Spring 2026"));
        }) << cap << "Fall 2026" << State::unknown << repeated;
        // The failed course earns nothing and its retake is left out of the projection (it was
        // completed, whatever the grade): 21 + 9 planned credits fall short.
        QTest::newRow("retake of a completed course is left out") << Tweak([](PlacementWorld& w, Student& s) {
            attemptOf(s, QStringLiteral("VORN 6355"))->setGrade(QStringLiteral("C"));
            // With 6355 failed, completed credits drop from 24 to 21, and its planned retake in
            // Spring 2026 is not counted.
            w.attempt(&s, QStringLiteral("VORN 6355"), S::planned, QStringLiteral("Spring 2026"));
        }) << cap << "Fall 2026" << State::unknown << shortPlan;
        QTest::newRow("planned course outside the catalog")
            << Tweak([](PlacementWorld& w, Student& s) {
                   // The message shows "HSCI 610", so the code entered in lower case is reported
                   // in upper case.
                   w.attempt(&s, QStringLiteral("hsci 610"), S::planned, QStringLiteral("Spring 2026"));
               })
            << cap << "Fall 2026" << State::unknown
            << "Review the catalog entry for HSCI 610 before projecting credits.";
        QTest::newRow("two entries for the student's campus")
            << Tweak([](PlacementWorld& w, Student&) {
                   // Two identical campus entries for the same course and year leave the credit
                   // value ambiguous, so the planner asks for review of that entry.
                   for (int i = 0; i < 2; ++i)
                       w.context().create<CatalogCourse>(QStringLiteral("2025-2026"),
                                                         QStringLiteral("VORN 6350"), QString(), Decimal(3),
                                                         Campus::marrisford);
               })
            << cap << "Fall 2026" << State::unknown
            << "Review the catalog entry for VORN 6350 before projecting credits.";
        // A 6-credit entry for Marrisford outranks the all-campus one, so the plan reaches 33 a term
        // earlier (Summer 2026).
        QTest::newRow("campus entry wins over the all-campus entry")
            << Tweak([](PlacementWorld& w, Student&) {
                   w.context().create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 6350"),
                                                     QString(), Decimal(6), Campus::marrisford);
               })
            << coop << "Summer 2026" << State::ineligible
            << "Co-op must be before the projected final semester (Summer 2026).";
        // Without 7701 the plan reaches only 30 credits, short of 33.
        QTest::newRow("plan short of 33 credits") << Tweak([](PlacementWorld&, Student& s) {
            attemptOf(s, QStringLiteral("VORN 7701"))->setStatus(S::withdrawn);
        }) << cap << "Fall 2026" << State::unknown << shortPlan;
        // Clearing the graduation date changes nothing, so the eligibility projection comes from
        // the course plan alone.
        QTest::newRow("expected graduation is not read")
            << Tweak([](PlacementWorld&, Student& s) { s.setExpectedGraduationDate(std::nullopt); }) << cap
            << "Fall 2026" << State::projected << projectedFall2026;
    }
    // Each row gets a fresh PlacementWorld, and the tweak runs after the clean student is fetched
    // and before the planner reads it. The explanation is compared first, so a wording mismatch is
    // reported before a state mismatch.
    void eligibility()
    {
        QFETCH(Tweak, tweak);
        QFETCH(PracticumKind, kind);
        QFETCH(QString, placement);
        QFETCH(State, state);
        QFETCH(QString, explanation);
        PlacementWorld w;
        QVERIFY(w.isOpen());
        Student* s = w.cleanStudent();
        tweak(w, *s);
        const PracticumEligibility result =
            PracticumPlanner::eligibility(*s, kind, term(qPrintable(placement)), w.catalog(), w.groups());
        QCOMPARE(result.explanation, explanation);
        QCOMPARE(result.state, state);
    }

    // Baseline for the eligibility rows: 24 completed credits, none unverified, and a catalog year
    // that is not assumed.
    void cleanStudentAuditIsClean()
    {
        PlacementWorld w;
        QVERIFY(w.isOpen());
        const DegreeAuditResult audit = DegreeAudit::audit(*w.cleanStudent(), w.catalog(), w.groups());
        QVERIFY(!audit.catalogYearAssumed);
        QCOMPARE(audit.completedCredits, Decimal(24));
        QCOMPARE(audit.unverifiedCredits, Decimal(0));
    }

    // The review student gets unknown with the verify message for every kind and every term from
    // Spring 2025 to Fall 2028, so its verification problem is reported regardless of placement
    // timing.
    void reviewStudentAlwaysNeedsReview()
    {
        PlacementWorld w;
        QVERIFY(w.isOpen());
        Student* s = w.reviewStudent();
        for (PracticumKind kind : allCases<PracticumKind>()) {
            // advanced(1) steps one term at a time, so every term in the range is visited.
            for (AcademicTerm t = term("Spring 2025"); t <= term("Fall 2028"); t = t.advanced(1)) {
                const PracticumEligibility r =
                    PracticumPlanner::eligibility(*s, kind, t, w.catalog(), w.groups());
                QCOMPARE(r, (PracticumEligibility{State::unknown, verify}));
            }
        }
    }

    // One judge over many students, kinds and terms gives what a fresh judgement gives each time,
    // whatever order the questions come in.
    void judgeMatchesFreshJudgements()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        caseload::Options options;
        // 150 generated students give enough variety to reach all three states.
        options.students = 150;
        caseload::generate(*ctx, options);
        const auto catalog = ctx->fetchOrEmpty<CatalogCourse>();
        const auto groups = ctx->fetchOrEmpty<RequirementGroup>();
        // fromContext returns nothing on failure, so it is checked before the single judge is
        // reused for every question below.
        auto judge = PracticumPlanner::EligibilityJudge::fromContext(*ctx);
        QVERIFY(judge);
        QSet<State> seen;
        // The terms are listed out of order, so a judge whose answers depended on earlier
        // questions would disagree with the fresh calls.
        for (const AcademicTerm t :
             {term("Fall 2026"), term("Spring 2026"), term("Summer 2027"), term("Fall 2025")}) {
            for (PracticumKind kind : allCases<PracticumKind>()) {
                for (const Student* s : ctx->fetchOrEmpty<Student>()) {
                    const PracticumEligibility fresh =
                        PracticumPlanner::eligibility(*s, kind, t, catalog, groups);
                    QCOMPARE(judge->judge(*s, kind, t), fresh);
                    seen.insert(fresh.state);
                }
            }
        }
        // The caseload reaches every state the rules produce.
        QCOMPARE(seen, (QSet<State>{State::projected, State::ineligible, State::unknown}));
    }

    // eligibilityInContext returns empty for a student with no context, returns a result for a
    // stored student, and returns empty again once fetching is made to fail.
    void eligibilityInContext()
    {
        PlacementWorld w;
        QVERIFY(w.isOpen());
        Student detached;
        QVERIFY(
            !PracticumPlanner::eligibilityInContext(detached, PracticumKind::capstone, term("Fall 2026")));
        Student* s = w.cleanStudent();
        QCOMPARE(
            PracticumPlanner::eligibilityInContext(*s, PracticumKind::capstone, term("Fall 2026"))->state,
            State::projected);
        // From here on, context fetches fail, so the same student that was projected above now
        // yields no result.
        w.context().setFetchFailureForTesting(true);
        QVERIFY(!PracticumPlanner::eligibilityInContext(*s, PracticumKind::capstone, term("Fall 2026")));
    }
};

// The test runs without a GUI application, and the moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestPracticumPlanner)
#include "tst_practicumplanner.moc"
