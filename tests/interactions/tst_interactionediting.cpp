/*
 * Checks saveInteraction, which validates an InteractionDraft, confirms that the student,
 * interaction and matters it names exist and belong together, applies it to a ModelContext and
 * saves. It returns either success or an InteractionEditingError that may carry a StoreError. Each
 * test builds its own Fixture from a fresh TempStore and passes a fixed now, so results do not
 * depend on the clock. On every failure the tests expect no pending changes, an unchanged
 * interaction count and the edited objects as they were. Store failures are forced through the
 * context's setSaveFailureForTesting and setFetchFailureForTesting switches.
 */
#include "interactions/InteractionEditing.h"
#include "model/Advising.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include "TempStore.h"

#include <QTest>

namespace {

using Kind = InteractionEditingError::Kind;
// Passed explicitly to saveInteraction and contactQualification, so "future" and "now" are
// measured against this instant.
const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));

// Two students in a saved store: Ana with one interaction and two matters, Ben with one matter
// and one interaction.
struct Fixture {
    // Declared before ctx, so the store is constructed first and destroyed after the context
    // opened on it.
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* ana = nullptr;
    Student* ben = nullptr;
    Interaction* anaCall = nullptr;
    Interaction* benCall = nullptr;
    AdvisingMatter* anaCourses = nullptr;
    AdvisingMatter* anaLeave = nullptr;
    AdvisingMatter* benMatter = nullptr;

    // Gives Ana a fixed 2024 localModified so the tests can see whether a save stamps it with now.
    // The closing save leaves the context with no pending changes, and qFatal aborts the whole
    // test binary if it fails.
    Fixture()
    {
        ana = ctx->create<Student>();
        ana->setFirstName(QStringLiteral("Ana"));
        ana->setLocalModified(QDateTime(QDate(2024, 5, 5), QTime(8, 0)));
        ben = ctx->create<Student>();
        anaCourses = ctx->create<AdvisingMatter>(QStringLiteral("Courses"), MatterCategory::courseSelection);
        anaCourses->setStudent(ana);
        anaLeave = ctx->create<AdvisingMatter>(QStringLiteral("Leave"), MatterCategory::leaveOfAbsence);
        anaLeave->setStudent(ana);
        benMatter = ctx->create<AdvisingMatter>(QStringLiteral("Ben's"), MatterCategory::other);
        benMatter->setStudent(ben);
        anaCall = ctx->create<Interaction>(QDateTime(QDate(2025, 2, 1), QTime(10, 0)), InteractionKind::call);
        anaCall->setSubject(QStringLiteral("Check-in"));
        anaCall->setStudent(ana);
        anaCall->setMatters({anaCourses});
        benCall = ctx->create<Interaction>(QDateTime(QDate(2025, 2, 2), QTime(10, 0)), InteractionKind::call);
        benCall->setStudent(ben);
        if (!ctx->save())
            qFatal("fixture did not save");
    }

    // Dates the draft an hour before now and marks it completed, so it passes validation unless a
    // test changes it.
    InteractionDraft newDraft(const QString& subject = QStringLiteral("Planning"))
    {
        InteractionDraft draft = InteractionDraft::forNew(now.addSecs(-3600));
        draft.subject = subject;
        draft.outcome = InteractionOutcome::completed;
        return draft;
    }
    // Dereferences the fetch result without checking it, so this helper is only for calls where
    // fetching succeeds.
    qsizetype interactionCount() const { return *ctx->fetchCount<Interaction>(); }
};

} // namespace

Q_DECLARE_METATYPE(InteractionOutcome)
Q_DECLARE_METATYPE(InteractionDirection)
Q_DECLARE_METATYPE(ContactQualification)
Q_DECLARE_METATYPE(std::optional<InteractionEditingError::Kind>)

class TestInteractionEditing : public QObject {
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void qualificationPreview_data();
    void qualificationPreview();
    void newInteractionIsStoredAndLinked();
    void editKeepsIdentityAndCanClearLinks();
    void identityChecks_data();
    void identityChecks();
    void failedSaveOfNewInteractionLeavesNothing();
    void failedSaveOfEditRestoresInteraction();
    void fetchErrorReachesCaller();
};

// Checks run in order: a subject of only whitespace is reported before the future date. Any
// outcome other than scheduled is rejected for a date after now, even by one second. A date equal
// to now is accepted.
void TestInteractionEditing::validation_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<qint64>("offsetSecs");
    QTest::addColumn<InteractionOutcome>("outcome");
    QTest::addColumn<std::optional<Kind>>("error");

    using O = InteractionOutcome;
    QTest::newRow("blank subject wins over a future date")
        << QStringLiteral(" \n\t ") << qint64(60) << O::completed << std::optional<Kind>(Kind::blankSubject);
    QTest::newRow("completed one minute ahead") << QStringLiteral("Call") << qint64(60) << O::completed
                                                << std::optional<Kind>(Kind::futureRequiresScheduled);
    QTest::newRow("no response one second ahead") << QStringLiteral("Call") << qint64(1) << O::noResponse
                                                  << std::optional<Kind>(Kind::futureRequiresScheduled);
    QTest::newRow("scheduled one minute ahead")
        << QStringLiteral("Call") << qint64(60) << O::scheduled << std::optional<Kind>();
    QTest::newRow("completed exactly now")
        << QStringLiteral("Call") << qint64(0) << O::completed << std::optional<Kind>();
}

void TestInteractionEditing::validation()
{
    QFETCH(QString, subject);
    QFETCH(qint64, offsetSecs);
    QFETCH(InteractionOutcome, outcome);
    QFETCH(std::optional<Kind>, error);

    Fixture f;
    InteractionDraft draft = f.newDraft(subject);
    draft.date = now.addSecs(offsetSecs);
    draft.outcome = outcome;
    const qsizetype before = f.interactionCount();

    // On an error nothing is added and the context has nothing pending. Errors are compared by
    // text because that is what these tests read from them.
    const auto saved = saveInteraction(*f.ctx, draft, f.ana->id(), now);
    if (error) {
        QVERIFY(!saved);
        QCOMPARE(saved.error().text(), InteractionEditingError{*error}.text());
        QCOMPARE(f.interactionCount(), before);
        QVERIFY(!f.ctx->hasChanges());
    } else {
        QVERIFY2(saved.ok(), qPrintable(saved.error().text()));
        QCOMPARE(f.interactionCount(), before + 1);
    }
}

// The preview classifies a draft against now. A scheduled outcome stays scheduled even in the
// past. A future date outranks a qualifying outcome. Unanswered contact qualifies only when the
// student initiated it, the same rule that tst_contactstatus checks for ContactStatus.
void TestInteractionEditing::qualificationPreview_data()
{
    QTest::addColumn<qint64>("offsetSecs");
    QTest::addColumn<InteractionOutcome>("outcome");
    QTest::addColumn<InteractionDirection>("direction");
    QTest::addColumn<ContactQualification>("qualification");
    QTest::addColumn<QString>("text");

    using O = InteractionOutcome;
    using D = InteractionDirection;
    using Q = ContactQualification;
    QTest::newRow("scheduled, even in the past")
        << qint64(-60) << O::scheduled << D::studentInitiated << Q::scheduled
        << QStringLiteral("Scheduled — does not reset contact timer");
    QTest::newRow("student responded in the past")
        << qint64(-60) << O::studentResponded << D::advisorOutreach << Q::qualifying
        << QStringLiteral("Qualifying contact at recorded date");
    QTest::newRow("completed in the future")
        << qint64(60) << O::completed << D::advisorOutreach << Q::futureDated
        << QStringLiteral("Future dated — not qualifying contact now");
    QTest::newRow("unanswered outreach")
        << qint64(0) << O::noResponse << D::advisorOutreach << Q::notQualifying
        << QStringLiteral("Does not reset contact timer");
    QTest::newRow("unanswered but student initiated")
        << qint64(0) << O::noResponse << D::studentInitiated << Q::qualifying
        << QStringLiteral("Qualifying contact at recorded date");
}

void TestInteractionEditing::qualificationPreview()
{
    QFETCH(qint64, offsetSecs);
    QFETCH(InteractionOutcome, outcome);
    QFETCH(InteractionDirection, direction);
    QFETCH(ContactQualification, qualification);
    QFETCH(QString, text);

    // A fresh draft whose outcome has not been set previews as scheduled.
    QCOMPARE(InteractionDraft::forNew(now).contactQualification(now), ContactQualification::scheduled);
    InteractionDraft draft = InteractionDraft::forNew(now.addSecs(offsetSecs));
    draft.outcome = outcome;
    draft.direction = direction;
    QCOMPARE(draft.contactQualification(now), qualification);
    QCOMPARE(contactQualificationText(qualification), text);
}

// The subject is trimmed, while the notes keep their spaces. The caller's draft comes back
// unchanged, and the student's localModified is stamped with now. The store is then checked
// through a second context.
void TestInteractionEditing::newInteractionIsStoredAndLinked()
{
    Fixture f;
    InteractionDraft draft = f.newDraft(QStringLiteral("\n  Course plan  \t"));
    draft.notes = QStringLiteral("  keep  ");
    draft.kind = InteractionKind::email;
    draft.matterIDs = {f.anaLeave->id(), f.anaCourses->id()};
    const InteractionDraft original = draft;

    const auto saved = saveInteraction(*f.ctx, draft, f.ana->id(), now);
    QVERIFY2(saved.ok(), qPrintable(saved.error().text()));
    QCOMPARE(draft, original);
    QVERIFY(!f.ctx->hasChanges());
    QCOMPARE(f.ana->localModified(), now);

    // What reached the store, read back through a fresh context.
    const QString path = f.ctx->path();
    // Closes the first context before opening the same path again.
    f.ctx.reset();
    auto reopened = ModelContext::open(path);
    QVERIFY(reopened);
    // forNew gave the draft an id, and the interaction is stored under that same id.
    const Interaction* stored = (*reopened)->find<Interaction>(draft.id);
    QVERIFY(stored);
    QCOMPARE(stored->subject(), QStringLiteral("Course plan"));
    QCOMPARE(stored->notes(), QStringLiteral("  keep  "));
    QCOMPARE(stored->kind(), InteractionKind::email);
    QCOMPARE(stored->date(), draft.date);
    QVERIFY(!stored->isBulk());
    QVERIFY(stored->student());
    QCOMPARE(stored->student()->firstName(), QStringLiteral("Ana"));
    QCOMPARE(stored->matters().size(), 2);
}

// forExisting reads the current matter links into matterIDs. Clearing them removes the link from
// both sides. isBulk, set here before the draft is taken, survives the edit. The student stays
// Ana, and she still has one interaction, so an edit never adds a copy.
void TestInteractionEditing::editKeepsIdentityAndCanClearLinks()
{
    Fixture f;
    f.anaCall->setIsBulk(true);
    QVERIFY(f.ctx->save());
    InteractionDraft draft = InteractionDraft::forExisting(*f.anaCall);
    QVERIFY(!draft.isNew);
    QCOMPARE(draft.matterIDs, QSet<QUuid>{f.anaCourses->id()});
    draft.subject = QStringLiteral(" Revised ");
    draft.outcome = InteractionOutcome::studentResponded;
    draft.matterIDs.clear();

    const auto saved = saveInteraction(*f.ctx, draft, f.ana->id(), now);
    QVERIFY2(saved.ok(), qPrintable(saved.error().text()));
    QCOMPARE(f.anaCall->subject(), QStringLiteral("Revised"));
    QCOMPARE(f.anaCall->outcome(), InteractionOutcome::studentResponded);
    QVERIFY(f.anaCall->matters().isEmpty());
    QVERIFY(f.anaCourses->interactions().isEmpty());
    QVERIFY(f.anaCall->isBulk());
    QCOMPARE(f.anaCall->student(), f.ana);
    QCOMPARE(f.ana->interactions().size(), 1);
}

void TestInteractionEditing::identityChecks_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<Kind>("error");

    QTest::newRow("unknown student") << QStringLiteral("unknown student") << Kind::unavailableStudent;
    QTest::newRow("student deleted meanwhile")
        << QStringLiteral("deleted student") << Kind::unavailableStudent;
    QTest::newRow("new draft reusing an id") << QStringLiteral("reused id") << Kind::unavailableInteraction;
    QTest::newRow("edit of a deleted interaction")
        << QStringLiteral("deleted interaction") << Kind::unavailableInteraction;
    QTest::newRow("edit of another student's interaction")
        << QStringLiteral("other's interaction") << Kind::unavailableInteraction;
    QTest::newRow("another student's matter") << QStringLiteral("other's matter") << Kind::unavailableMatters;
    QTest::newRow("matter deleted meanwhile") << QStringLiteral("deleted matter") << Kind::unavailableMatters;
    QTest::newRow("matter that never existed")
        << QStringLiteral("unknown matter") << Kind::unavailableMatters;
}

// Each scenario sets up one mismatch. Deleting and then saving simulates an object that disappears
// after the draft was taken. Every case must fail without a StoreError, leave nothing pending,
// keep the count, and leave anaCall's subject and matters as they were unless anaCall itself was
// deleted.
void TestInteractionEditing::identityChecks()
{
    QFETCH(QString, scenario);
    QFETCH(Kind, error);

    Fixture f;
    InteractionDraft draft = f.newDraft();
    QUuid studentID = f.ana->id();
    if (scenario == u"unknown student") {
        studentID = QUuid::createUuid();
    } else if (scenario == u"deleted student") {
        f.ctx->remove(f.ana);
        QVERIFY(f.ctx->save());
    } else if (scenario == u"reused id") {
        // A new draft that takes an id already used by Ben's interaction is refused as
        // unavailableInteraction rather than overwriting it.
        draft.id = f.benCall->id();
    } else if (scenario == u"deleted interaction") {
        draft = InteractionDraft::forExisting(*f.anaCall);
        f.ctx->remove(f.anaCall);
        QVERIFY(f.ctx->save());
    } else if (scenario == u"other's interaction") {
        draft = InteractionDraft::forExisting(*f.benCall);
    } else if (scenario == u"other's matter") {
        draft = InteractionDraft::forExisting(*f.anaCall);
        draft.matterIDs.insert(f.benMatter->id());
    } else if (scenario == u"deleted matter") {
        draft = InteractionDraft::forExisting(*f.anaCall);
        draft.matterIDs.insert(f.anaLeave->id());
        f.ctx->remove(f.anaLeave);
        QVERIFY(f.ctx->save());
    } else if (scenario == u"unknown matter") {
        draft.matterIDs.insert(QUuid::createUuid());
    }
    draft.subject = QStringLiteral("Changed");
    const qsizetype before = f.interactionCount();

    const auto saved = saveInteraction(*f.ctx, draft, studentID, now);
    QVERIFY(!saved);
    QVERIFY(!saved.error().storeError());
    QCOMPARE(saved.error().text(), InteractionEditingError{error}.text());
    QVERIFY(!f.ctx->hasChanges());
    QCOMPARE(f.interactionCount(), before);
    if (!f.anaCall->isDeleted()) {
        QCOMPARE(f.anaCall->subject(), QStringLiteral("Check-in"));
        QCOMPARE(f.anaCall->matters(), QList<AdvisingMatter*>{f.anaCourses});
    }
}

// With saving forced to fail, the error carries SaveFailed. The new interaction, Ana's list, her
// localModified and the matter's links are all as before the call. Saving the same draft again
// once the store accepts it succeeds, so the failed attempt did not consume the draft's id.
void TestInteractionEditing::failedSaveOfNewInteractionLeavesNothing()
{
    Fixture f;
    const QList<Interaction*> interactions = f.ana->interactions();
    const QDateTime modified = f.ana->localModified();
    InteractionDraft draft = f.newDraft();
    draft.matterIDs = {f.anaLeave->id()};

    f.ctx->setSaveFailureForTesting(true);
    const auto saved = saveInteraction(*f.ctx, draft, f.ana->id(), now);
    QVERIFY(!saved);
    QVERIFY(saved.error().storeError());
    QCOMPARE(saved.error().storeError()->kind, StoreError::Kind::SaveFailed);

    QCOMPARE(f.ctx->find<Interaction>(draft.id), nullptr);
    QCOMPARE(f.ana->interactions(), interactions);
    QCOMPARE(f.ana->localModified(), modified);
    QVERIFY(f.anaLeave->interactions().isEmpty());

    // The advisor corrects nothing and saves again once the store accepts it.
    f.ctx->setSaveFailureForTesting(false);
    QVERIFY(saveInteraction(*f.ctx, draft, f.ana->id(), now).ok());
    QCOMPARE(f.ana->interactions().size(), 2);
}

// After the failed save, forExisting gives back the original draft. So every field the draft holds
// is restored, along with the matter links on both sides and Ana's localModified.
void TestInteractionEditing::failedSaveOfEditRestoresInteraction()
{
    Fixture f;
    const InteractionDraft before = InteractionDraft::forExisting(*f.anaCall);
    const QDateTime modified = f.ana->localModified();
    InteractionDraft draft = before;
    draft.subject = QStringLiteral("Changed");
    draft.date = now.addDays(-3);
    draft.isPlacementConversation = true;
    draft.matterIDs = {f.anaLeave->id()};

    f.ctx->setSaveFailureForTesting(true);
    QVERIFY(!saveInteraction(*f.ctx, draft, f.ana->id(), now));
    QCOMPARE(InteractionDraft::forExisting(*f.anaCall), before);
    QCOMPARE(f.anaCall->matters(), QList<AdvisingMatter*>{f.anaCourses});
    QVERIFY(f.anaLeave->interactions().isEmpty());
    QCOMPARE(f.ana->localModified(), modified);
}

// With fetching forced to fail, saveInteraction returns the store's ReadFailed error instead of
// treating the student as unavailable.
void TestInteractionEditing::fetchErrorReachesCaller()
{
    Fixture f;
    f.ctx->setFetchFailureForTesting(true);
    const auto saved = saveInteraction(*f.ctx, f.newDraft(), f.ana->id(), now);
    QVERIFY(!saved);
    QVERIFY(saved.error().storeError());
    QCOMPARE(saved.error().storeError()->kind, StoreError::Kind::ReadFailed);
}

QTEST_GUILESS_MAIN(TestInteractionEditing)
#include "tst_interactionediting.moc"
