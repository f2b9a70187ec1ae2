/*
 * Tests the draft and save layer for advising matters and their tasks. Each test builds a Fixture,
 * which is a temporary store holding one saved student and one saved open matter, both stamped
 * with an old time. The test then fills a MatterDraft or TaskDraft from make(), edits its fields
 * and calls saveMatterDraft or saveTaskDraft with a fixed `now`. It checks the records, the status
 * history, the timestamps and the error values that come back. The failure switches on the context
 * check two things: read errors pass through, and a refused save undoes only its own edit.
 * Reopening the store confirms what actually reached disk.
 */
#include "TempStore.h"
#include "matters/MatterEditing.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QtTest>

namespace {

// Two clearly different moments. A stamp equal to `now` was written by the save under test, and
// one still equal to `longAgo` was left alone or put back.
const QDateTime longAgo(QDate(2020, 1, 1), QTime(9, 0));
const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));

// Builds the expected message from an error kind, so the rows and comparisons follow the
// production wording instead of repeating it.
QString matterText(MatterEditingError::Kind kind)
{
    return MatterEditingError{kind}.text();
}

QString taskText(TaskEditingError::Kind kind)
{
    return TaskEditingError{kind}.text();
}

// A saved student with an old stamp, and a saved open matter of that student.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* student = nullptr;
    AdvisingMatter* matter = nullptr;

    Fixture()
    {
        student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Ada"));
        student->setLastName(QStringLiteral("Lovelace"));
        student->setLocalModified(longAgo);
        matter =
            ctx->create<AdvisingMatter>(QStringLiteral("Transfer credit"), MatterCategory::transferCredit);
        matter->setStudent(student);
        matter->setLocalModified(longAgo);
        if (!ctx->save())
            qFatal("fixture did not save");
    }

    // A null matter makes this a new draft tied to the fixture student, with an opened date of
    // `longAgo`; later tests rely on that date surviving the save unchanged.
    MatterDraft newDraft(const QString& title) const
    {
        MatterDraft draft = MatterDraft::make(nullptr, student->id(), MatterCategory::other, longAgo);
        draft.title = title;
        return draft;
    }
};

} // namespace

class TestMatterEditing : public QObject {
    Q_OBJECT
private slots:
    void draftsCopyOrStartFresh();
    void validationComesBeforeLookup_data();
    void validationComesBeforeLookup();
    void newMatterIsTrimmedLinkedAndStamped();
    void newMatterSavedClosedHasResolvedDateAndNoHistory();
    void statusChangesWriteHistoryAndResolvedDate();
    void staleRecordsAreRefused_data();
    void staleRecordsAreRefused();
    void fetchErrorPassesThrough();
    void failedSaveOfExistingMatterRestoresSnapshot();
    void failedSaveOfNewMatterLeavesNoTrace();
    void taskSavesKeepCompletionInStep();
    void failedTaskSavesUndoOnlyTheirOwnChanges();
};

// Checks that make() copies an existing matter and ignores the student, preset and moment
// arguments. The student argument is used only when the matter has no student, and a null matter
// starts an empty open draft with a fresh id.
void TestMatterEditing::draftsCopyOrStartFresh()
{
    Fixture f;
    auto* other = f.ctx->create<Student>();
    const QDateTime moment(QDate(2026, 3, 2), QTime(10, 0));

    // The matter's own student wins over the student argument; preset and moment are ignored.
    f.matter->setLinks(QStringLiteral("a\nb"));
    const MatterDraft existing = MatterDraft::make(f.matter, other->id(), MatterCategory::placement, moment);
    QCOMPARE(existing.id, f.matter->id());
    QVERIFY(!existing.isNew);
    QCOMPARE(existing.studentID, std::optional(f.student->id()));
    QCOMPARE(existing.category, MatterCategory::transferCredit);
    QCOMPARE(existing.openedDate, f.matter->openedDate());
    QCOMPARE(existing.links, QStringLiteral("a\nb"));

    // A matter without a student takes the argument.
    auto* orphan = f.ctx->create<AdvisingMatter>(QString(), MatterCategory::other);
    QCOMPARE(MatterDraft::make(orphan, other->id(), MatterCategory::other, moment).studentID,
             std::optional(other->id()));

    const MatterDraft fresh = MatterDraft::make(nullptr, std::nullopt, MatterCategory::placement, moment);
    QVERIFY(fresh.isNew);
    QVERIFY(!fresh.id.isNull());
    QCOMPARE(fresh.studentID, std::nullopt);
    QCOMPARE(fresh.category, MatterCategory::placement);
    QCOMPARE(fresh.status, MatterStatus::open);
    QCOMPARE(fresh.openedDate, moment);
    QVERIFY(fresh.title.isEmpty() && fresh.summary.isEmpty() && fresh.outcome.isEmpty() &&
            fresh.links.isEmpty());

    const TaskDraft task = TaskDraft::make(nullptr);
    QVERIFY(task.isNew);
    QCOMPARE(task.responsiblePerson, QStringLiteral("Advisor"));
    QCOMPARE(task.status, TaskStatus::toDo);
    QCOMPARE(task.dueDate, std::nullopt);
}

// Each row fixes whether a student id is present and what title is used, plus the message
// expected; an empty expected string means validation passes.
void TestMatterEditing::validationComesBeforeLookup_data()
{
    QTest::addColumn<bool>("withStudent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    using K = MatterEditingError::Kind;
    // With both a missing student and a blank title, the student error is the one reported, so the
    // checks run in that order.
    QTest::newRow("no student and blank title: student first") << false << "" << matterText(K::noStudent);
    // Spaces, a newline, a tab and the Unicode line separator U+2028 all count as blank.
    QTest::newRow("blank title of spaces and newlines")
        << true << " \n\t\u2028 " << matterText(K::blankTitle);
    QTest::newRow("student and title pass") << true << "x" << QString();
}

void TestMatterEditing::validationComesBeforeLookup()
{
    QFETCH(bool, withStudent);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    MatterDraft draft = MatterDraft::make(nullptr, std::nullopt, MatterCategory::other, longAgo);
    if (withStudent)
        draft.studentID = QUuid::createUuid(); // names no record: only a lookup would notice
    draft.title = title;
    const auto valid = draft.validate();
    QCOMPARE(valid ? QString() : valid.error().text(), expected);

    // The transaction reports the same error before it reads anything (fetches fail here).
    TempStore store;
    auto ctx = store.open();
    ctx->setFetchFailureForTesting(true);
    const auto saved = saveMatterDraft(*ctx, draft, now);
    QVERIFY(!saved);
    if (!expected.isEmpty()) {
        QVERIFY(!saved.error().storeError());
        QCOMPARE(saved.error().text(), expected);
    } else {
        QVERIFY(saved.error().storeError());
    }

    // Task validation also comes before any lookup: the matter id is random and fetches fail, yet
    // the blank next action is what gets reported.
    TaskDraft task = TaskDraft::make(nullptr);
    task.nextAction = QStringLiteral(" \n ");
    const auto taskSaved = saveTaskDraft(*ctx, task, QUuid::createUuid(), now);
    QVERIFY(!taskSaved && !taskSaved.error().storeError());
    QCOMPARE(taskSaved.error().text(), QStringLiteral("Enter a nonblank next action."));
}

// Checks several things on a new matter. The title is trimmed, while the summary and links are
// stored exactly as typed. The student is linked on both sides and no history event is written.
// Both the matter and its student are stamped with `now`.
void TestMatterEditing::newMatterIsTrimmedLinkedAndStamped()
{
    Fixture f;
    MatterDraft draft = f.newDraft(QStringLiteral("  Course overload \n"));
    draft.summary = QStringLiteral("  keep my spaces  ");
    draft.links = QStringLiteral(" https://example.edu/form \n");
    draft.category = MatterCategory::courseSelection;
    QVERIFY(saveMatterDraft(*f.ctx, draft, now));

    auto* matter = f.ctx->find<AdvisingMatter>(draft.id);
    QVERIFY(matter);
    QCOMPARE(matter->title(), QStringLiteral("Course overload"));
    QCOMPARE(matter->summary(), QStringLiteral("  keep my spaces  "));
    QCOMPARE(matter->student(), f.student);
    QVERIFY(f.student->matters().contains(matter));
    // The opened date comes from the draft and is not replaced by the save time.
    QCOMPARE(matter->openedDate(), longAgo);
    QCOMPARE(matter->resolvedDate(), std::nullopt);
    QVERIFY(matter->events().isEmpty());
    QCOMPARE(matter->localModified(), now);
    QCOMPARE(f.student->localModified(), now);

    // It is in the store.
    const QUuid id = draft.id;
    // The context is dropped before reopening, so the values below are read from the store and not
    // from cached objects.
    f.ctx.reset();
    auto reopened = f.store.open();
    const auto* stored = reopened->find<AdvisingMatter>(id);
    QVERIFY(stored);
    QCOMPARE(stored->title(), QStringLiteral("Course overload"));
    QCOMPARE(stored->links(), QStringLiteral(" https://example.edu/form \n"));
    QCOMPARE(stored->category(), MatterCategory::courseSelection);
}

// A new matter saved as cancelled gets a resolved date of `now`. It writes no event, since there
// was no earlier status to change from; the store-wide count confirms this.
void TestMatterEditing::newMatterSavedClosedHasResolvedDateAndNoHistory()
{
    Fixture f;
    MatterDraft draft = f.newDraft(QStringLiteral("Withdrawn request"));
    draft.status = MatterStatus::cancelled;
    QVERIFY(saveMatterDraft(*f.ctx, draft, now));
    const auto* matter = f.ctx->find<AdvisingMatter>(draft.id);
    QCOMPARE(matter->resolvedDate(), std::optional(now));
    QVERIFY(matter->events().isEmpty());
    QCOMPARE(*f.ctx->fetchCount<MatterEvent>(), 0);
}

// Walks one matter through three saves. Open to resolved writes one event and sets the resolved
// date. Resolved to inProgress writes a second event and clears the resolved date. A save with the
// same status writes nothing new.
void TestMatterEditing::statusChangesWriteHistoryAndResolvedDate()
{
    Fixture f;
    // An existing matter ignores the moment argument, so an empty QDateTime is passed.
    MatterDraft draft = MatterDraft::make(f.matter, std::nullopt, MatterCategory::other, {});
    draft.status = MatterStatus::resolved;
    draft.outcome = QStringLiteral("Approved by the registrar");
    QVERIFY(saveMatterDraft(*f.ctx, draft, now));
    QCOMPARE(f.matter->events().size(), 1);
    const MatterEvent* first = f.matter->events().first();
    QCOMPARE(first->note(), QStringLiteral("Status changed from Open to Resolved"));
    QCOMPARE(first->statusChange(), std::optional(MatterStatus::resolved));
    QCOMPARE(first->date(), now);
    QCOMPARE(f.matter->resolvedDate(), std::optional(now));
    QCOMPARE(f.matter->outcome(), QStringLiteral("Approved by the registrar"));

    draft = MatterDraft::make(f.matter, std::nullopt, MatterCategory::other, {});
    draft.status = MatterStatus::inProgress;
    QVERIFY(saveMatterDraft(*f.ctx, draft, now));
    QCOMPARE(f.matter->events().size(), 2);
    QStringList notes;
    // Only membership is checked because the order of events() is not relied on here.
    for (const MatterEvent* e : f.matter->events())
        notes << e->note();
    QVERIFY(notes.contains(QStringLiteral("Status changed from Resolved to In progress")));
    QCOMPARE(f.matter->resolvedDate(), std::nullopt);

    // Saved again with the same status: no event, resolvedDate untouched, both stamps renewed.
    f.matter->setResolvedDate(longAgo); // a value a later edit must keep
    // Both stamps are pushed back and saved, so the assertions at the end can only pass if the
    // same-status save renewed them.
    f.matter->setLocalModified(longAgo);
    f.student->setLocalModified(longAgo);
    QVERIFY(f.ctx->save());
    draft = MatterDraft::make(f.matter, std::nullopt, MatterCategory::other, {});
    draft.summary = QStringLiteral("Waiting on the syllabus");
    QVERIFY(saveMatterDraft(*f.ctx, draft, now));
    QCOMPARE(f.matter->events().size(), 2);
    QCOMPARE(f.matter->resolvedDate(), std::optional(longAgo));
    QCOMPARE(f.matter->localModified(), now);
    QCOMPARE(f.student->localModified(), now);
}

// Each row names a setup branch in the test body and the error that setup must produce; none of
// them may surface as a store error.
void TestMatterEditing::staleRecordsAreRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");
    using M = MatterEditingError::Kind;
    using T = TaskEditingError::Kind;
    QTest::newRow("student id of no record") << "unknown student" << matterText(M::unavailableStudent);
    QTest::newRow("student deleted, not yet saved") << "deleted student" << matterText(M::unavailableStudent);
    QTest::newRow("matter deleted meanwhile") << "deleted matter" << matterText(M::unavailableMatter);
    QTest::newRow("matter of another student") << "other student" << matterText(M::unavailableMatter);
    QTest::newRow("matter without a student") << "orphan matter" << matterText(M::unavailableMatter);
    QTest::newRow("new matter whose id is taken") << "taken matter id" << matterText(M::unavailableMatter);
    QTest::newRow("task of a matter id of no record") << "unknown matter" << taskText(T::unavailableMatter);
    QTest::newRow("task of another matter") << "task elsewhere" << taskText(T::unavailableTask);
    QTest::newRow("task without a matter") << "orphan task" << taskText(T::unavailableTask);
    QTest::newRow("new task whose id is taken") << "taken task id" << taskText(T::unavailableTask);
}

// Starts from a saved task under the fixture matter and valid drafts for both the matter and the
// task, then breaks one link according to the row. Only the task rows set taskCase.
void TestMatterEditing::staleRecordsAreRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    Fixture f;
    auto* task = f.ctx->create<AdvisingTask>(QStringLiteral("Email registrar"), std::nullopt,
                                             QStringLiteral("Advisor"));
    task->setMatter(f.matter);
    QVERIFY(f.ctx->save());

    MatterDraft matterDraft = MatterDraft::make(f.matter, std::nullopt, MatterCategory::other, {});
    matterDraft.title = QStringLiteral("Changed");
    TaskDraft taskDraft = TaskDraft::make(task);
    taskDraft.nextAction = QStringLiteral("Changed");
    QUuid matterID = f.matter->id();
    bool taskCase = false;

    if (setup == QLatin1String("unknown student")) {
        matterDraft.studentID = QUuid::createUuid();
    } else if (setup == QLatin1String("deleted student")) {
        f.ctx->remove(f.student);
    } else if (setup == QLatin1String("deleted matter")) {
        f.ctx->remove(f.matter);
    } else if (setup == QLatin1String("other student")) {
        // The draft now names a real student who does not own the matter, so the matter is the
        // record reported as unavailable.
        auto* other = f.ctx->create<Student>();
        matterDraft.studentID = other->id();
    } else if (setup == QLatin1String("orphan matter")) {
        // The stored matter no longer has the student the draft names.
        f.matter->setStudent(nullptr);
    } else if (setup == QLatin1String("taken matter id")) {
        // A new draft that reuses an existing matter's id is refused, not merged into that matter.
        matterDraft = f.newDraft(QStringLiteral("Copy"));
        matterDraft.id = f.matter->id();
    } else if (setup == QLatin1String("unknown matter")) {
        taskCase = true;
        matterID = QUuid::createUuid();
    } else if (setup == QLatin1String("task elsewhere")) {
        taskCase = true;
        auto* other = f.ctx->create<AdvisingMatter>(QStringLiteral("Other"), MatterCategory::other);
        other->setStudent(f.student);
        matterID = other->id();
    } else if (setup == QLatin1String("orphan task")) {
        taskCase = true;
        task->setMatter(nullptr);
    } else if (setup == QLatin1String("taken task id")) {
        taskCase = true;
        // A new task draft that reuses an existing task's id is refused.
        taskDraft = TaskDraft::make(nullptr);
        taskDraft.nextAction = QStringLiteral("Copy");
        taskDraft.id = task->id();
    }

    // Some setups leave unsaved changes, such as a removal or a new record. Capturing the flag
    // here lets the final check confirm the refused save added no changes and did not commit the
    // pending ones.
    const bool pending = f.ctx->hasChanges();
    QString message;
    if (taskCase) {
        const auto saved = saveTaskDraft(*f.ctx, taskDraft, matterID, now);
        QVERIFY(!saved && !saved.error().storeError());
        message = saved.error().text();
        QCOMPARE(task->nextAction(), QStringLiteral("Email registrar"));
    } else {
        const auto saved = saveMatterDraft(*f.ctx, matterDraft, now);
        QVERIFY(!saved && !saved.error().storeError());
        message = saved.error().text();
        QCOMPARE(f.matter->title(), QStringLiteral("Transfer credit"));
    }
    QCOMPARE(message, expected);
    QCOMPARE(f.ctx->hasChanges(), pending); // nothing was written
}

// A valid new draft on a context whose fetches fail returns the store's ReadFailed error
// unchanged.
void TestMatterEditing::fetchErrorPassesThrough()
{
    Fixture f;
    f.ctx->setFetchFailureForTesting(true);
    const auto saved = saveMatterDraft(*f.ctx, f.newDraft(QStringLiteral("x")), now);
    QVERIFY(!saved);
    QVERIFY(saved.error().storeError());
    QCOMPARE(saved.error().storeError()->kind, StoreError::Kind::ReadFailed);
}

// Sets up a resolved matter with one stored event and an unsaved bystander student. It then tries
// to change every draft field and save with saving forced to fail. Every field, both stamps and
// the history must match their values before the attempt, while the bystander stays in the
// context.
void TestMatterEditing::failedSaveOfExistingMatterRestoresSnapshot()
{
    Fixture f;
    // History as stored: one earlier event. The matter is resolved with a resolved date.
    f.matter->changeStatus(MatterStatus::resolved, QString(), longAgo);
    f.matter->setLocalModified(longAgo);
    f.matter->setResolvedDate(longAgo);
    QVERIFY(f.ctx->save());
    const QList<MatterEvent*> eventsBefore = f.matter->events();
    // An unrelated unsaved change of the main context must survive the failure.
    auto* bystander = f.ctx->create<Student>();
    bystander->setFirstName(QStringLiteral("Grace"));

    MatterDraft draft = MatterDraft::make(f.matter, std::nullopt, MatterCategory::other, {});
    draft.title = QStringLiteral("  Renamed ");
    draft.category = MatterCategory::leaveOfAbsence;
    draft.summary = QStringLiteral("new summary");
    draft.openedDate = QDateTime(QDate(2025, 5, 5), QTime(8, 0));
    draft.outcome = QStringLiteral("new outcome");
    draft.links = QStringLiteral("new link");
    draft.status = MatterStatus::cancelled;
    f.ctx->setSaveFailureForTesting(true);
    const auto saved = saveMatterDraft(*f.ctx, draft, now);
    QVERIFY(!saved);
    QVERIFY(saved.error().storeError());
    QCOMPARE(saved.error().storeError()->kind, StoreError::Kind::SaveFailed);

    QCOMPARE(f.matter->title(), QStringLiteral("Transfer credit"));
    QCOMPARE(f.matter->category(), MatterCategory::transferCredit);
    QCOMPARE(f.matter->summary(), QString());
    QCOMPARE(f.matter->outcome(), QString());
    QCOMPARE(f.matter->links(), QString());
    QCOMPARE(f.matter->status(), MatterStatus::resolved);
    QCOMPARE(f.matter->resolvedDate(), std::optional(longAgo));
    QCOMPARE(f.matter->localModified(), longAgo);
    QCOMPARE(f.student->localModified(), longAgo);
    // Compares the same event pointers, so no event was added, replaced or removed.
    QCOMPARE(f.matter->events(), eventsBefore);
    QCOMPARE(*f.ctx->fetchCount<MatterEvent>(), 1);
    QVERIFY(f.ctx->find<Student>(bystander->id()));

    // The next save stores the bystander and nothing of the refused edit.
    f.ctx->setSaveFailureForTesting(false);
    QVERIFY(f.ctx->save());
    const QUuid matterID = f.matter->id();
    f.ctx.reset();
    auto reopened = f.store.open();
    const auto* stored = reopened->find<AdvisingMatter>(matterID);
    QCOMPARE(stored->title(), QStringLiteral("Transfer credit"));
    QCOMPARE(stored->status(), MatterStatus::resolved);
    QCOMPARE(stored->events().size(), 1);
    QCOMPARE(stored->events().first()->note(), QStringLiteral("Status changed from Open to Resolved"));
    QCOMPARE(*reopened->fetchCount<Student>(), 2);
}

// A failed save of a new matter removes it from the context and from the student's list, puts the
// student's stamp back and leaves no pending changes. A later successful save therefore stores
// nothing extra.
void TestMatterEditing::failedSaveOfNewMatterLeavesNoTrace()
{
    Fixture f;
    const MatterDraft draft = f.newDraft(QStringLiteral("Leave request"));
    f.ctx->setSaveFailureForTesting(true);
    QVERIFY(!saveMatterDraft(*f.ctx, draft, now));
    QCOMPARE(f.ctx->find<AdvisingMatter>(draft.id), nullptr);
    QCOMPARE(f.student->matters(), QList<AdvisingMatter*>{f.matter});
    QCOMPARE(*f.ctx->fetchCount<AdvisingMatter>(), 1);
    QCOMPARE(f.student->localModified(), longAgo); // the parent's stamp is put back too
    QVERIFY(!f.ctx->hasChanges());

    f.ctx->setSaveFailureForTesting(false);
    QVERIFY(f.ctx->save());
    f.ctx.reset();
    QCOMPARE(*f.store.open()->fetchCount<AdvisingMatter>(), 1);
}

// Checks a new task saved as done. The next action is trimmed but the responsible person is kept
// as typed. The completion date becomes `now`, and the parent matter is stamped while the student
// is not.
void TestMatterEditing::taskSavesKeepCompletionInStep()
{
    Fixture f;
    TaskDraft draft = TaskDraft::make(nullptr);
    draft.nextAction = QStringLiteral("  Send the form\n");
    draft.responsiblePerson = QStringLiteral(" Registrar ");
    draft.status = TaskStatus::done;
    QVERIFY(saveTaskDraft(*f.ctx, draft, f.matter->id(), now));
    auto* task = f.ctx->find<AdvisingTask>(draft.id);
    QVERIFY(task);
    QCOMPARE(task->matter(), f.matter);
    QCOMPARE(f.matter->tasks(), QList<AdvisingTask*>{task});
    QCOMPARE(task->nextAction(), QStringLiteral("Send the form"));
    QCOMPARE(task->responsiblePerson(), QStringLiteral(" Registrar "));
    QCOMPARE(task->completedDate(), std::optional(now));
    QCOMPARE(f.matter->localModified(), now);
    QCOMPARE(f.student->localModified(), longAgo); // a task save never stamps the student

    // Done again: a new completion date, not the earlier one.
    task->setCompletedDate(longAgo);
    QVERIFY(f.ctx->save());
    draft = TaskDraft::make(task);
    QVERIFY(saveTaskDraft(*f.ctx, draft, f.matter->id(), now));
    QCOMPARE(task->completedDate(), std::optional(now));

    // Back to "To do": no completion date.
    draft.status = TaskStatus::toDo;
    QVERIFY(saveTaskDraft(*f.ctx, draft, f.matter->id(), now));
    QCOMPARE(task->completedDate(), std::nullopt);
}

// Sets up a saved task that is done, with a due date, notes and old stamps. A failed edit must
// restore every task field and the matter's stamp. A failed new task must not stay attached to the
// matter or be findable by id.
void TestMatterEditing::failedTaskSavesUndoOnlyTheirOwnChanges()
{
    Fixture f;
    auto* task = f.ctx->create<AdvisingTask>(QStringLiteral("Call student"), std::optional(longAgo),
                                             QStringLiteral("Advisor"));
    task->setMatter(f.matter);
    task->setNotes(QStringLiteral("notes"));
    // The completion date is set explicitly afterwards so the expected value is exactly `longAgo`.
    task->updateStatus(TaskStatus::done, longAgo);
    task->setCompletedDate(longAgo);
    f.matter->setLocalModified(longAgo);
    QVERIFY(f.ctx->save());

    TaskDraft edit = TaskDraft::make(task);
    edit.nextAction = QStringLiteral("Changed");
    edit.dueDate.reset();
    edit.status = TaskStatus::waiting;
    edit.responsiblePerson = QString();
    edit.notes = QString();
    f.ctx->setSaveFailureForTesting(true);
    QVERIFY(!saveTaskDraft(*f.ctx, edit, f.matter->id(), now));
    QCOMPARE(task->nextAction(), QStringLiteral("Call student"));
    QCOMPARE(task->dueDate(), std::optional(longAgo));
    QCOMPARE(task->status(), TaskStatus::done);
    QCOMPARE(task->completedDate(), std::optional(longAgo));
    QCOMPARE(task->responsiblePerson(), QStringLiteral("Advisor"));
    QCOMPARE(task->notes(), QStringLiteral("notes"));
    QCOMPARE(f.matter->localModified(), longAgo);

    // The save failure switch is still on, so this new task's save must fail with a store error.
    TaskDraft fresh = TaskDraft::make(nullptr);
    fresh.nextAction = QStringLiteral("New");
    const auto saved = saveTaskDraft(*f.ctx, fresh, f.matter->id(), now);
    QVERIFY(!saved && saved.error().storeError());
    QCOMPARE(f.matter->tasks(), QList<AdvisingTask*>{task});
    QCOMPARE(f.ctx->find<AdvisingTask>(fresh.id), nullptr);
    QCOMPARE(f.matter->localModified(), longAgo); // the parent's stamp is put back too
}

QTEST_GUILESS_MAIN(TestMatterEditing)
#include "tst_matterediting.moc"
