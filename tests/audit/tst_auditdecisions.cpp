/*
 * Tests how DegreeAudit applies recorded decisions (transfer credit, exemption, substitution,
 * allocation) and how its placement passes put attempts that fit one group or several. Each test
 * builds its own AuditWorld of catalog courses, requirement groups, attempts and decisions, runs
 * audit() once, and checks the resulting DegreeAuditResult: top-level issues, item labels and
 * explanations, group statuses and notes, and the credit totals. No state is shared between tests.
 * The last test calls DegreeAudit::attemptDetail directly to check how an attempt's term, status
 * and grade are rendered.
 */
#include "audit/AuditAllocation.h"
#include "audit/DegreeAudit.h"

#include "AuditWorld.h"

#include <QTest>

// These declarations let the enums serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(RequirementStatus)
Q_DECLARE_METATYPE(AdjustmentKind)
Q_DECLARE_METATYPE(DecisionStatus)

namespace {

using S = CourseAttemptStatus;
using K = AdjustmentKind;
using D = DecisionStatus;
using RS = RequirementStatus;

// Expected issue when an approved adjustment's group is null or belongs to another catalog year,
// as the "Old core" and empty-name rows show.
const QString noGroup = QStringLiteral(
    "An approved adjustment has no matching requirement group for this catalog and concentration.");
// Expected last note of a group whose status is held back to unverified, both after an ambiguous
// placement and when the catalog year is assumed.
const QString held = QStringLiteral("Marked unverified pending the issues above.");

} // namespace

// Each slot builds a fresh world and audits it once, so the tests can run in any order.
class TestAuditDecisions : public QObject {
    Q_OBJECT

private slots:
    // One decision of each kind and status against Core (VORN 5101) and Electives (VORN 6201,
    // VORN 6202), with a completed VORN 6201 on record.
    void decisions_data()
    {
        // kind and status choose the decision, and groupName is looked up in the test's group map.
        QTest::addColumn<AdjustmentKind>("kind");
        QTest::addColumn<DecisionStatus>("status");
        // An empty or unknown groupName makes groups.value() return nullptr, so the decision gets
        // no group.
        QTest::addColumn<QString>("groupName");
        QTest::addColumn<QString>("source");
        // dated controls whether a decision date is set, which decides whether the explanation
        // ends with "on" and the day.
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QStringList>("issues");
        // coreItems holds the expected Core labels; coreExplanation is checked only when that list
        // is non-empty.
        QTest::addColumn<QStringList>("coreItems");
        QTest::addColumn<QString>("coreExplanation");
        QTest::addColumn<RequirementStatus>("coreStatus");
        QTest::addColumn<RequirementStatus>("electivesStatus");
        // Whole credits are compared after conversion to Decimal. For example, an approved
        // transfer gives 3 (the completed VORN 6201) + 6 (the decision's credits) = 9.
        QTest::addColumn<int>("completedCredits");

        const QStringList none;
        const QString course = QStringLiteral("VORN 6201 — Health Care Management");
        // The transfer fills Core, and VORN 6201 still fills Electives, so both groups are
        // complete.
        QTest::newRow("transfer approved")
            << K::transferCredit << D::approved << "Core"
            << "HSCI 540" << true << none << QStringList{"Transfer: HSCI 540"}
            << "Approved transfer credit on Mar 3, 2026." << RS::complete << RS::complete << 9;
        // An empty source still gives the label "Transfer: ", and without a date the explanation
        // stops at "Approved transfer credit."
        QTest::newRow("transfer approved, undated, no source")
            << K::transferCredit << D::approved << "Core"
            << "" << false << none << QStringList{"Transfer: "} << "Approved transfer credit." << RS::complete
            << RS::complete << 9;
        // "Old core" belongs to another catalog year, so nothing is applied: Core stays remaining
        // and only the attempt's 3 credits count.
        QTest::newRow("transfer toward another year's group")
            << K::transferCredit << D::approved << "Old core"
            << "HSCI 540" << true << QStringList{noGroup} << none << "" << RS::remaining << RS::complete << 3;
        // The empty name looks up no group, and the result matches the wrong-year case.
        QTest::newRow("transfer toward no group")
            << K::transferCredit << D::approved << ""
            << "HSCI 540" << true << QStringList{noGroup} << none << "" << RS::remaining << RS::complete << 3;
        // A pending transfer names its group in the issue. The empty source does not matter,
        // because pending decisions are never applied.
        QTest::newRow("transfer pending without source")
            << K::transferCredit << D::pending << "Core"
            << "" << true << QStringList{"Pending transfer credit for Core is not applied until decided."}
            << none << "" << RS::remaining << RS::complete << 3;
        // A denied decision is dropped silently: no issue and no item.
        QTest::newRow("transfer denied")
            << K::transferCredit << D::denied << "Core"
            << "HSCI 540" << true << none << none << "" << RS::remaining << RS::complete << 3;
        // An exemption fills Core but adds no credit, so the total stays at the attempt's 3.
        QTest::newRow("exemption approved")
            << K::exemption << D::approved << "Core"
            << "HSCI 510" << true << none << QStringList{"Exemption: HSCI 510"}
            << "Approved exemption on Mar 3, 2026. No credit awarded; credits must be earned elsewhere."
            << RS::complete << RS::complete << 3;
        // Without a source the label is just "Exemption".
        QTest::newRow("exemption approved without source")
            << K::exemption << D::approved << "Core"
            << "" << false << none << QStringList{"Exemption"}
            << "Approved exemption. No credit awarded; credits must be earned elsewhere." << RS::complete
            << RS::complete << 3;
        // A pending exemption names its source course in the issue, not its group.
        QTest::newRow("exemption pending")
            << K::exemption << D::pending << "Core"
            << "HSCI 510" << true
            << QStringList{"Pending course exemption for HSCI 510 is not applied until decided."} << none
            << "" << RS::remaining << RS::complete << 3;
        // With neither a source nor a group, the issue falls back to "a requirement".
        QTest::newRow("exemption pending, no source or group")
            << K::exemption << D::pending << ""
            << "" << false
            << QStringList{"Pending course exemption for a requirement is not applied until decided."} << none
            << "" << RS::remaining << RS::complete << 3;
        QTest::newRow("exemption denied")
            << K::exemption << D::denied << "Core"
            << "HSCI 510" << true << none << none << "" << RS::remaining << RS::complete << 3;
        // The lower-case, unspaced source still matches the VORN 6201 attempt. Moving that attempt
        // into Core empties Electives, and the decision's 6 credits are not used, so the total
        // stays 3.
        QTest::newRow("substitution approved")
            << K::substitution << D::approved << "Core"
            << "vorn6201" << true << none << QStringList{course}
            << "Fall 2025, Completed, grade A. Approved substitution on Mar 3, 2026." << RS::complete
            << RS::remaining << 3;
        // A source that matches no attempt is reported, and Core stays remaining.
        QTest::newRow("substitution without attempt")
            << K::substitution << D::approved << "Core"
            << "vorn 9999" << true
            << QStringList{"Substitution for vorn 9999 has no matching course attempt."} << none << ""
            << RS::remaining << RS::complete << 3;
        // A pending substitution quotes the source exactly as typed.
        QTest::newRow("substitution pending")
            << K::substitution << D::pending << "Core"
            << "vorn6201" << true
            << QStringList{"Pending substitution for vorn6201 is not applied until decided."} << none << ""
            << RS::remaining << RS::complete << 3;
        QTest::newRow("substitution denied")
            << K::substitution << D::denied << "Core"
            << "VORN 6201" << true << none << none << "" << RS::remaining << RS::complete << 3;
        // An approved allocation moves the one completed attempt from Electives to Core, just as a
        // substitution does, but with different explanation text.
        QTest::newRow("allocation approved")
            << K::allocation << D::approved << "Core"
            << "VORN 6201" << true << none << QStringList{course}
            << "Fall 2025, Completed, grade A. Allocated by recorded decision on Mar 3, 2026." << RS::complete
            << RS::remaining << 3;
        // A wrong-year target is ignored, so the passes place VORN 6201 in Electives as usual.
        QTest::newRow("allocation toward another year's group")
            << K::allocation << D::approved << "Old core"
            << "VORN 6201" << true << QStringList{noGroup} << none << "" << RS::remaining << RS::complete
            << 3;
        // A pending allocation is reported even when its target is the group the attempt would
        // reach anyway.
        QTest::newRow("allocation pending")
            << K::allocation << D::pending << "Electives"
            << "VORN 6201" << true
            << QStringList{"Pending allocation decision for VORN 6201 is not applied until decided."} << none
            << "" << RS::remaining << RS::complete << 3;
        QTest::newRow("allocation denied")
            << K::allocation << D::denied << "Core"
            << "VORN 6201" << true << none << none << "" << RS::remaining << RS::complete << 3;
    }
    // Every row runs against the same three courses, three groups and one attempt; only the single
    // decision changes.
    void decisions()
    {
        QFETCH(AdjustmentKind, kind);
        QFETCH(DecisionStatus, status);
        QFETCH(QString, groupName);
        QFETCH(QString, source);
        QFETCH(bool, dated);
        QFETCH(QStringList, issues);
        QFETCH(QStringList, coreItems);
        QFETCH(QString, coreExplanation);
        QFETCH(RequirementStatus, coreStatus);
        QFETCH(RequirementStatus, electivesStatus);
        QFETCH(int, completedCredits);

        // For w.group, the second argument is the number of items needed and the fourth is the
        // sort index. Core (index 0) and Electives (index 1) each need one item.
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.course(QStringLiteral("VORN 6201"));
        w.course(QStringLiteral("VORN 6202"));
        QHash<QString, RequirementGroup*> groups;
        groups.insert(QStringLiteral("Core"),
                      w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")}, 0));
        groups.insert(QStringLiteral("Electives"),
                      w.group(QStringLiteral("Electives"), 1,
                              {QStringLiteral("VORN 6201"), QStringLiteral("VORN 6202")}, 1));
        // The fifth argument gives this group the 2024-2025 catalog year, which is what makes
        // decisions toward it unmatched.
        groups.insert(QStringLiteral("Old core"),
                      w.group(QStringLiteral("Old core"), 1, {QStringLiteral("VORN 5101")}, 0,
                              QStringLiteral("2024-2025")));
        // The attempt's term, status and grade begin every attempt-based explanation ("Fall 2025,
        // Completed, grade A."), and its title completes the label checked in the course constant.
        w.attempt(QStringLiteral("VORN 6201"), S::completed, QStringLiteral("A"), Decimal(3),
                  QStringLiteral("Fall 2025"), QStringLiteral("Health Care Management"));
        // The decision's 6 credits matter only for an approved transfer. Other kinds either award
        // nothing or carry the attempt's own 3.
        AuditAdjustment* d = w.decision(kind, status, groups.value(groupName), source, Decimal(6));
        // The expected explanations show only the day, so the late time of day must not show up in
        // them.
        if (dated)
            d->setDecisionDate(QDateTime(QDate(2026, 3, 3), QTime(23, 30)));

        const DegreeAuditResult r = w.audit();
        // Issues are compared as an ordered list, so an extra or reordered message fails the test.
        QCOMPARE(r.issues, issues);
        const RequirementResult core = requirementNamed(r, QStringLiteral("Core"));
        QCOMPARE(itemLabels(core.items), coreItems);
        if (!coreItems.isEmpty()) {
            QCOMPARE(core.items.first().explanation, coreExplanation);
            // Transfer and exemption items come from no attempt and so have no term. Substitution
            // and allocation items carry the attempt's term.
            QCOMPARE(core.items.first().term.isEmpty(), kind == K::transferCredit || kind == K::exemption);
            // A placement made by a decision is never flagged as ambiguous in these rows.
            QVERIFY(!core.items.first().isAmbiguous);
        }
        QCOMPARE(core.status, coreStatus);
        QCOMPARE(requirementNamed(r, QStringLiteral("Electives")).status, electivesStatus);
        QCOMPARE(r.completedCredits, Decimal(completedCredits));
        // In every row VORN 6201 ends up in Core or Electives, so nothing is left unallocated.
        QVERIFY(r.unallocated.isEmpty());
    }

    // Groups A and B both list X: it fits several, so pass 2 places it provisionally in the first
    // group with room after pass 1, where Y (fitting only B) has gone.
    void multiEligibleCourseByGroupOrder_data()
    {
        // withY adds a second attempt that fits only group B.
        QTest::addColumn<bool>("withY");
        QTest::addColumn<RequirementStatus>("aStatus");
        QTest::addColumn<RequirementStatus>("bStatus");
        // With X alone, X goes to A first and is held as ambiguous, so A is unverified and B, with
        // nothing in it, stays remaining.
        QTest::newRow("X alone") << false << RS::unverified << RS::remaining;
        // Y fits only B, so pass 1 places it there and completes B. X still goes provisionally to
        // A in pass 2.
        QTest::newRow("Y fills B in pass 1") << true << RS::unverified << RS::complete;
    }
    void multiEligibleCourseByGroupOrder()
    {
        QFETCH(bool, withY);
        QFETCH(RequirementStatus, aStatus);
        QFETCH(RequirementStatus, bStatus);

        AuditWorld w;
        w.course(QStringLiteral("VORN 6201"));
        w.course(QStringLiteral("VORN 6202"));
        // B comes first in creation order but second by sortIndex.
        w.group(QStringLiteral("B"), 1, {QStringLiteral("VORN 6201"), QStringLiteral("VORN 6202")}, 5);
        // Sort index 4 puts A ahead of B both in the result and in pass 2's search for a group
        // with room.
        w.group(QStringLiteral("A"), 1, {QStringLiteral("VORN 6201")}, 4);
        // The attempt gets no term here, yet the expected explanation starts with "Fall 2025",
        // which AuditWorld fills in by default.
        w.attempt(QStringLiteral("VORN 6201"), S::completed, QStringLiteral("A"));
        if (withY)
            w.attempt(QStringLiteral("VORN 6202"), S::completed, QStringLiteral("B"));

        const DegreeAuditResult r = w.audit();
        QCOMPARE(r.requirements.size(), 2);
        // Results are ordered by sort index, so index 0 is A even though A was created second.
        const RequirementResult a = r.requirements.at(0);
        const RequirementResult b = r.requirements.at(1);
        QCOMPARE(a.name, QStringLiteral("A"));
        QCOMPARE(itemLabels(a.items), QStringList{QStringLiteral("VORN 6201")});
        QVERIFY(a.items.first().isAmbiguous);
        QCOMPARE(
            a.items.first().explanation,
            QStringLiteral("Fall 2025, Completed, grade A. Eligible for A, B; provisionally placed in A. "
                           "Record an allocation decision."));
        // The provisional placement adds two notes: one asking for a decision and the hold-back
        // line.
        QCOMPARE(a.notes, (QStringList{QStringLiteral("VORN 6201 needs an allocation decision."), held}));
        QCOMPARE(a.status, aStatus);
        QCOMPARE(itemLabels(b.items), withY ? QStringList{QStringLiteral("VORN 6202")} : QStringList());
        QCOMPARE(b.status, bStatus);
        QVERIFY(r.unallocated.isEmpty());
        // The ambiguity appears only in the group's notes and never in the top-level issues.
        QCOMPARE(r.issues, QStringList());
    }

    // Without the decision, A (sort index 0) would take VORN 6201. The approved allocation sends
    // it to B, which then needs no notes, and A stays remaining. The decision is undated, so the
    // explanation has no day.
    void approvedAllocationOverridesThePasses()
    {
        AuditWorld w;
        w.course(QStringLiteral("VORN 6201"));
        w.group(QStringLiteral("A"), 1, {QStringLiteral("VORN 6201")}, 0);
        RequirementGroup* b = w.group(QStringLiteral("B"), 1, {QStringLiteral("VORN 6201")}, 1);
        w.attempt(QStringLiteral("VORN 6201"), S::completed, QStringLiteral("A"));
        w.decision(K::allocation, D::approved, b, QStringLiteral("VORN 6201"));

        const DegreeAuditResult r = w.audit();
        QCOMPARE(requirementNamed(r, QStringLiteral("A")).status, RS::remaining);
        const RequirementResult rb = requirementNamed(r, QStringLiteral("B"));
        QCOMPARE(rb.status, RS::complete);
        QVERIFY(rb.notes.isEmpty());
        QCOMPARE(
            itemExplanations(rb.items),
            QStringList{QStringLiteral("Fall 2025, Completed, grade A. Allocated by recorded decision.")});
    }

    // Decisions take attempts in ranked order and never the same one twice; their issues follow
    // the decisions' order.
    void decisionsShareAttemptsInOrder()
    {
        // Core needs two items but lists only VORN 5101, so any HSCI 500 item can reach it only
        // through a decision.
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        RequirementGroup* core = w.group(QStringLiteral("Core"), 2, {QStringLiteral("VORN 5101")});
        // The two HSCI 500 attempts are counted once, as the first expected issue says. The
        // completed attempt is ranked ahead of the planned one, which is why the item's term is
        // "Fall 2025".
        w.attempt(QStringLiteral("HSCI 500"), S::planned, {}, Decimal(3), QStringLiteral("Summer 2026"));
        w.attempt(QStringLiteral("HSCI 500"), S::completed, QStringLiteral("B"), Decimal(3),
                  QStringLiteral("Fall 2025"));
        // A pending substitution with no source and no group adds only its "a requirement" issue
        // and takes no attempt.
        w.decision(K::substitution, D::pending, nullptr, QString());
        w.decision(K::substitution, D::approved, core, QStringLiteral("HSCI 500"));
        // The substitution has already used the one counted HSCI 500, so this allocation finds no
        // attempt left.
        w.decision(K::allocation, D::approved, core, QStringLiteral("HSCI 500"));

        const DegreeAuditResult r = w.audit();
        // The repeated-attempt issue comes first, then the decisions' issues in the order the
        // decisions were created.
        QCOMPARE(r.issues,
                 (QStringList{"HSCI 500: multiple attempts require review; counted once provisionally.",
                              "Pending substitution for a requirement is not applied until decided.",
                              "Allocation decision for HSCI 500 has no matching course attempt."}));
        const RequirementResult req = r.requirements.first();
        QCOMPARE(req.items.size(), 1);
        QCOMPARE(req.items.first().term, QStringLiteral("Fall 2025"));
        // A decision does not clear the doubt of a repeated attempt.
        QVERIFY(req.items.first().isAmbiguous);
        QCOMPARE(
            req.items.first().explanation,
            QStringLiteral("Fall 2025, Completed, grade B. Approved substitution. Multiple attempts require "
                           "review."));
        // One completed item out of the two needed gives underway.
        QCOMPARE(req.status, RS::underway);
    }

    // A course that fits one group goes there in pass 1, even when it is only planned and a
    // completed course fits that group and another.
    void singleFitBeatsMultiFit()
    {
        // A lists both courses and B only VORN 6201. A has sort index 0, so without pass 1 it
        // would take the completed course first.
        AuditWorld w;
        w.course(QStringLiteral("VORN 6201"));
        w.course(QStringLiteral("VORN 6202"));
        w.group(QStringLiteral("A"), 1, {QStringLiteral("VORN 6201"), QStringLiteral("VORN 6202")}, 0);
        w.group(QStringLiteral("B"), 1, {QStringLiteral("VORN 6201")}, 1);
        w.attempt(QStringLiteral("VORN 6201"), S::completed, QStringLiteral("A"));
        // The planned VORN 6202 fits only A, so pass 1 places it there. A is then full, and pass 2
        // puts VORN 6201 in B, the only group left with room.
        w.attempt(QStringLiteral("VORN 6202"), S::planned);

        const DegreeAuditResult r = w.audit();
        const RequirementResult a = requirementNamed(r, QStringLiteral("A"));
        const RequirementResult b = requirementNamed(r, QStringLiteral("B"));
        QCOMPARE(itemLabels(a.items), QStringList{QStringLiteral("VORN 6202")});
        // A holds one planned item of the one needed, which gives the status planned.
        QCOMPARE(a.status, RS::planned);
        QCOMPARE(itemLabels(b.items), QStringList{QStringLiteral("VORN 6201")});
        QCOMPARE(b.status, RS::unverified);
        QCOMPARE(b.notes, (QStringList{QStringLiteral("VORN 6201 needs an allocation decision."), held}));
    }

    // Items are ordered by progress whatever their placement order; a decision can overfill a
    // group, and an ambiguous item beyond the needed count holds nothing back.
    void itemOrderAndOverfill()
    {
        // Core needs 2 items, and Extra needs 1 while listing no courses, so only decisions can
        // fill Extra.
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.course(QStringLiteral("VORN 6201"));
        RequirementGroup* core = w.group(QStringLiteral("Core"), 2, {QStringLiteral("VORN 5101")});
        RequirementGroup* extra = w.group(QStringLiteral("Extra"), 1, {}, 1);
        // The planned VORN 6201 is added before the completed VORN 5101. Core still lists the
        // completed item first, which shows that items are ordered by progress and not by
        // insertion.
        w.attempt(QStringLiteral("VORN 6201"), S::planned);
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"));
        // The completed and planned HSCI 500 attempts make a repeated course, so its item is
        // flagged as ambiguous.
        w.attempt(QStringLiteral("HSCI 500"), S::completed, QStringLiteral("A"));
        w.attempt(QStringLiteral("HSCI 500"), S::planned);
        w.decision(K::allocation, D::approved, core, QStringLiteral("VORN 6201"));
        // The transfer's 3 credits already meet Extra's count of 1, so the ambiguous HSCI 500
        // placed after it is surplus and does not hold the group back.
        w.decision(K::transferCredit, D::approved, extra, QStringLiteral("HSCI 400"), Decimal(3));
        w.decision(K::allocation, D::approved, extra, QStringLiteral("HSCI 500"));

        const DegreeAuditResult r = w.audit();
        const RequirementResult c = requirementNamed(r, QStringLiteral("Core"));
        QCOMPARE(itemLabels(c.items), (QStringList{"VORN 5101", "VORN 6201"}));
        QCOMPARE(c.status, RS::underway);
        const RequirementResult e = requirementNamed(r, QStringLiteral("Extra"));
        QCOMPARE(itemLabels(e.items), (QStringList{"Transfer: HSCI 400", "HSCI 500"}));
        QVERIFY(e.items.at(1).isAmbiguous);
        QCOMPARE(e.status, RS::complete);
        // The group counts both items: 3 (transfer) + 3 (HSCI 500) = 6.
        QCOMPARE(e.completedCredits(), Decimal(6));
        // The overall total is 3 (VORN 5101) + 3 (transfer) = 6. The repeated HSCI 500 moves its 3
        // credits into unverifiedCredits.
        QCOMPARE(r.completedCredits, Decimal(6)); // the repeated HSCI 500 counts as unverified
        QCOMPARE(r.unverifiedCredits, Decimal(3));
    }

    void unallocatedReasons()
    {
        // VORN 6201 is a 4-credit catalog course in no group, and HSCI 600 is an in-progress
        // attempt for a course not in the catalog.
        AuditWorld w;
        w.course(QStringLiteral("VORN 5101"));
        w.course(QStringLiteral("VORN 6201"), Decimal(4), Campus::unknown, QStringLiteral("2025-2026"),
                 QStringLiteral("In no group"));
        w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        w.attempt(QStringLiteral("HSCI 600"), S::inProgress, {}, Decimal(2), QStringLiteral("Spring 2026"),
                  QStringLiteral("Elsewhere"));
        w.attempt(QStringLiteral("VORN 6201"), S::completed, QStringLiteral("A"), Decimal(4));
        w.attempt(QStringLiteral("VORN 5101"), S::completed, QStringLiteral("A"));

        const DegreeAuditResult r = w.audit();
        // The completed VORN 6201 is listed before the in-progress HSCI 600 even though it was
        // added later. Only HSCI 600's label carries its attempt title.
        QCOMPARE(itemLabels(r.unallocated), (QStringList{"VORN 6201", "HSCI 600 — Elsewhere"}));
        QCOMPARE(
            itemExplanations(r.unallocated),
            (QStringList{"Requirement already satisfied; counts toward total credits only.",
                         "Not in the 2025-2026 catalog. Record a substitution or allocation decision if it "
                         "should count."}));
        QCOMPARE(r.unallocated.at(0).credits, Decimal(4));
        QCOMPARE(r.unallocated.at(1).progress, AuditProgress::inProgress);
        QCOMPARE(r.unallocated.at(1).term, QStringLiteral("Spring 2026"));
        // 4 (VORN 6201) + 3 (VORN 5101 in Core) = 7 completed. The in-progress 2 are counted
        // separately.
        QCOMPARE(r.completedCredits, Decimal(7));
        QCOMPARE(r.inProgressCredits, Decimal(2));
    }

    // A group completed by a decision while no catalog course applies to the campus is held back.
    void holdBackWhenCatalogAssumed()
    {
        // The student's location matches no catalog course's campus, so the audit reports its
        // catalog year as assumed.
        AuditWorld w;
        w.student().setLocation(QStringLiteral("Sarnholt"));
        w.course(QStringLiteral("VORN 5101"), Decimal(3), Campus::marrisford);
        RequirementGroup* core = w.group(QStringLiteral("Core"), 1, {QStringLiteral("VORN 5101")});
        // The 33 transferred credits complete Core, but the group is still held at unverified with
        // only the hold-back note.
        w.decision(K::transferCredit, D::approved, core, QStringLiteral("HSCI 540"), Decimal(33));

        const DegreeAuditResult r = w.audit();
        QVERIFY(r.catalogYearAssumed);
        const RequirementResult c = r.requirements.first();
        QCOMPARE(c.status, RS::unverified);
        QCOMPARE(c.notes, QStringList{held});
        QCOMPARE(r.completedCredits, Decimal(33));
        // The credits are all counted as completed, yet the overall credit status is also held at
        // unverified.
        QCOMPARE(r.creditStatus, RS::unverified);
    }

    void attemptDetailText()
    {
        // With no term and no grade, the detail is just the status text.
        AuditWorld w;
        CourseAttempt* a =
            w.attempt(QStringLiteral("VORN 5101"), S::inProgress, QString(), Decimal(3), QString());
        // The aggregate's fields are the attempt, its progress, credits, a flag and the course
        // code. Only progress is changed below.
        DegreeAudit::Candidate c{a, AuditProgress::inProgress, Decimal(3), false,
                                 QStringLiteral("VORN 5101")};
        QCOMPARE(DegreeAudit::attemptDetail(c), QStringLiteral("In progress"));
        // The grade is shown exactly as stored, blanks included, so the output contains "grade  P
        // ".
        a->setGrade(QStringLiteral(" P "));
        a->setTerm(QStringLiteral("Fall 2025"));
        // Unverified progress adds the verification clause, while the status text still comes from
        // the attempt's own in-progress status.
        c.progress = AuditProgress::unverified;
        QCOMPARE(DegreeAudit::attemptDetail(c),
                 QStringLiteral("Fall 2025, In progress, grade  P , grade requires verification"));
    }
};

// The tests need no GUI, so a plain core application runs them.
QTEST_GUILESS_MAIN(TestAuditDecisions)
#include "tst_auditdecisions.moc"
