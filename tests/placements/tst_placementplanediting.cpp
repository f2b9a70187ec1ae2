/*
 * Exercises PlacementPlanEditing::save, which turns a PlacementPlanDraft into the single plan
 * linked to a student, along with the partner helpers used by the editing sheet. Each test builds
 * a fresh PlacementWorld and calls save with the fixed `now`. It then checks the links on both
 * sides, the stored values and the state of the context. The tests show that save creates a plan
 * or reuses the student's existing one, trims only the target term, and drops partner ids that do
 * not resolve to live partners. When the store refuses to save, it undoes its own edits and leaves
 * other pending changes alone.
 */
#include "placements/PlacementPlanEditing.h"

#include "PlacementWorld.h"

#include <QTest>

namespace {

// Fixed timestamp passed to save, so the student's localModified can be compared exactly instead
// of against a moving clock.
const QDateTime now(QDate(2026, 3, 2), QTime(9, 30));

// Maps partners to their names so that order assertions print readable lists when they fail.
QStringList names(const QList<Partner*>& partners)
{
    QStringList out;
    for (const Partner* p : partners)
        out.append(p->name());
    return out;
}

} // namespace

class TestPlacementPlanEditing : public QObject {
    Q_OBJECT

private slots:
    void newPlanIsLinkedAndStored();
    void editingReplacesTheValuesOfTheExistingPlan();
    void partnersResolveAmongTheListedOnesInNameOrder();
    void failedSaveUndoesOnlyItsOwnChanges_data();
    void failedSaveUndoesOnlyItsOwnChanges();
    void goneStudentIsReported();
};

void TestPlacementPlanEditing::newPlanIsLinkedAndStored()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    // Before any save, the student's plan yields the same draft as a default-constructed one, so
    // the default draft is the blank state for comparisons.
    QCOMPARE(PlacementPlanDraft::of(ana->placementPlan()), PlacementPlanDraft());

    PlacementPlanDraft fields;
    fields.kind = PlacementKind::coop;
    fields.status = PlacementStatus::interviewing;
    // The leading spaces and trailing newline must be trimmed away on disk; every other text field
    // below keeps its padding as typed.
    fields.targetTerm = QStringLiteral("  Spring 2027\n");
    fields.interests = QStringLiteral("  data quality  ");
    fields.preferences = QStringLiteral("remote\n");
    fields.confirmationDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    fields.confirmationDetails = QStringLiteral(" signed ");
    fields.notes = QStringLiteral(" call back ");

    // save takes the student's id rather than the pointer and returns a result that converts to
    // true on success and dereferences to the plan.
    auto saved = PlacementPlanEditing::save(world.context(), ana->id(), fields, now);
    QVERIFY(saved);
    PlacementPlan* plan = *saved;
    QCOMPARE(ana->placementPlan(), plan);
    QCOMPARE(plan->student(), ana);
    QCOMPARE(ana->localModified(), now);
    // save commits the context itself, so nothing stays pending afterwards.
    QVERIFY(!world.context().hasChanges());

    // What reached the disk: the term trimmed, every other text exactly as typed.
    auto stored = ModelContext::open(world.storePath(), ModelContext::LockMode::unlockedForTesting);
    QVERIFY(stored);
    const Student* again = (*stored)->find<Student>(ana->id());
    QVERIFY(again && again->placementPlan());
    PlacementPlanDraft expected = fields;
    expected.targetTerm = QStringLiteral("Spring 2027");
    QCOMPARE(PlacementPlanDraft::of(again->placementPlan()), expected);
}

void TestPlacementPlanEditing::editingReplacesTheValuesOfTheExistingPlan()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    Partner* harbor = world.partner(QStringLiteral("Harbor Health"));
    Partner* north = world.partner(QStringLiteral("Northwind Clinic"));
    PlacementPlanDraft fields;
    fields.potentialPartnerIDs = {harbor->id(), north->id()};
    fields.confirmedPartnerID = north->id();
    auto first = PlacementPlanEditing::save(world.context(), ana->id(), fields, now);
    QVERIFY(first);

    // Round-tripping the stored plan into a draft means that only the fields changed below differ
    // from the first save.
    fields = PlacementPlanDraft::of(*first);
    fields.status = PlacementStatus::confirmed; // sets no partner or date by itself
    fields.potentialPartnerIDs = {harbor->id()};
    auto second = PlacementPlanEditing::save(world.context(), ana->id(), fields, now.addDays(1));
    QVERIFY(second);
    // The same plan object comes back, and the fetch count confirms that no second plan was
    // created.
    QCOMPARE(*second, *first);
    QCOMPARE(world.context().fetchCount<PlacementPlan>().value(), qsizetype(1));
    QCOMPARE((*second)->potentialPartners(), QList<Partner*>{harbor});
    QCOMPARE((*second)->confirmedPartner(), north); // both confirmed and no longer potential
    // The draft carried no confirmation date, so setting the status to confirmed leaves it unset.
    QVERIFY(!(*second)->confirmationDate());
    // North was a potential partner after the first save; replacing the potential list also clears
    // the inverse link on the partner.
    QCOMPARE(north->prospectivePlacements(), QList<PlacementPlan*>());
}

void TestPlacementPlanEditing::partnersResolveAmongTheListedOnesInNameOrder()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    Partner* ten = world.partner(QStringLiteral("Clinic 10"));
    Partner* two = world.partner(QStringLiteral("Clinic 2"));
    // A partner with an empty name sorts first in the list and is titled "Untitled partner".
    Partner* untitled = world.partner(QString());
    Partner* gone = world.partner(QStringLiteral("Aardvark Care"));
    // "Clinic 2" sorts before "Clinic 10", so digit runs compare by number and not character by
    // character.
    QCOMPARE(names(PlacementPlanEditing::sortedPartners(world.context())),
             (QStringList{QString(), QStringLiteral("Aardvark Care"), QStringLiteral("Clinic 2"),
                          QStringLiteral("Clinic 10")}));
    QCOMPARE(PlacementPlanEditing::partnerTitle(*untitled), QStringLiteral("Untitled partner"));

    // A partner deleted while the sheet is open is neither listed nor stored.
    world.context().remove(gone);
    PlacementPlanDraft fields;
    fields.confirmedPartnerID = gone->id();
    // The removed partner and a random id that matches nothing are both dropped. The remaining
    // partners come back in name order (two before ten), not in draft order.
    fields.potentialPartnerIDs = {ten->id(), gone->id(), two->id(), QUuid::createUuid()};
    auto saved = PlacementPlanEditing::save(world.context(), ana->id(), fields, now);
    QVERIFY(saved);
    // A confirmed partner id that no longer resolves leaves the plan with no confirmed partner
    // instead of failing the save.
    QCOMPARE((*saved)->confirmedPartner(), nullptr);
    QCOMPARE((*saved)->potentialPartners(), (QList<Partner*>{two, ten}));
}

void TestPlacementPlanEditing::failedSaveUndoesOnlyItsOwnChanges_data()
{
    // Runs the failure case once for a student with no plan, and once for a student whose plan is
    // already saved.
    QTest::addColumn<bool>("hadPlan");
    QTest::newRow("new plan") << false;
    QTest::newRow("existing plan") << true;
}

void TestPlacementPlanEditing::failedSaveUndoesOnlyItsOwnChanges()
{
    QFETCH(bool, hadPlan);
    PlacementWorld world;
    ModelContext& ctx = world.context();
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    Student* ben = world.student(QStringLiteral("Ben"), QStringLiteral("Okoro"));
    Partner* harbor = world.partner(QStringLiteral("Harbor Health"));
    Partner* north = world.partner(QStringLiteral("Northwind Clinic"));
    PlacementPlan* plan = nullptr;
    if (hadPlan) {
        // The baseline plan is built directly on the context and then saved, so it is the
        // committed state the failure must return to.
        plan = ctx.create<PlacementPlan>();
        plan->setStudent(ana);
        plan->setTargetTerm(QStringLiteral("Fall 2026"));
        plan->setConfirmedPartner(harbor);
        plan->setPotentialPartners({harbor});
        world.save();
    }
    // Captured after the baseline save, so that any timestamp the failed save wrote can be seen as
    // undone.
    const QDateTime stamp = ana->localModified();
    // Someone else's change waits for a save too; it must survive the failure.
    ben->setPreferredName(QStringLiteral("Benny"));

    PlacementPlanDraft fields;
    fields.kind = PlacementKind::practicum;
    fields.targetTerm = QStringLiteral("Spring 2027");
    fields.confirmedPartnerID = north->id();
    fields.potentialPartnerIDs = {north->id()};
    // Makes the context's next save fail, so PlacementPlanEditing::save returns an error that
    // carries a store error.
    ctx.setSaveFailureForTesting(true);
    auto failed = PlacementPlanEditing::save(ctx, ana->id(), fields, now);
    QVERIFY(!failed);
    QVERIFY(failed.error().storeError());

    QCOMPARE(ana->localModified(), stamp);
    QCOMPARE(ben->preferredName(), QStringLiteral("Benny"));
    QVERIFY(north->confirmedPlacements().isEmpty());
    QVERIFY(north->prospectivePlacements().isEmpty());
    if (hadPlan) {
        QCOMPARE(ana->placementPlan(), plan);
        // The baseline never set a kind, so capstone is the kind a freshly created plan holds; the
        // draft's practicum kind must have been rolled back.
        QCOMPARE(plan->kind(), PlacementKind::capstone);
        QCOMPARE(plan->targetTerm(), QStringLiteral("Fall 2026"));
        QCOMPARE(plan->confirmedPartner(), harbor);
        QCOMPARE(plan->potentialPartners(), QList<Partner*>{harbor});
    } else {
        QCOMPARE(ana->placementPlan(), nullptr);
        // On the new-plan path, the plan created for the failed attempt must be gone from the
        // context as well as unlinked.
        QCOMPARE(ctx.fetchCount<PlacementPlan>().value(), qsizetype(0));
    }

    // Saving again once the store accepts it works, and creates a plan afresh when needed.
    ctx.setSaveFailureForTesting(false);
    auto retried = PlacementPlanEditing::save(ctx, ana->id(), fields, now);
    QVERIFY(retried);
    QCOMPARE(ana->placementPlan(), *retried);
    QCOMPARE((*retried)->potentialPartners(), QList<Partner*>{north});
    // Exactly one plan exists either way: the existing one is reused, or a new one is created
    // after the failed attempt's plan was discarded.
    QCOMPARE(ctx.fetchCount<PlacementPlan>().value(), qsizetype(1));
}

void TestPlacementPlanEditing::goneStudentIsReported()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    const QUuid id = ana->id();
    // The student is removed before save runs, so looking it up by id fails and save reports it.
    world.context().remove(ana);
    auto saved = PlacementPlanEditing::save(world.context(), id, PlacementPlanDraft(), now);
    QVERIFY(!saved);
    QCOMPARE(saved.error().text(), QStringLiteral("This student is no longer available."));
    // A failed lookup must not leave an orphan plan behind.
    QCOMPARE(world.context().fetchCount<PlacementPlan>().value(), qsizetype(0));
}

// Runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestPlacementPlanEditing)
#include "tst_placementplanediting.moc"
