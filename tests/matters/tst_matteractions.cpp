/*
 * Tests the matter and task actions that save through the context: status changes with their
 * history events, deletions, and completion toggles. When the save fails, each of these must undo
 * only its own changes. It also checks the order tasks and events are listed in, and the texts
 * cards show. Fixture opens a temporary store with one saved student and one matter whose
 * modification time is set far back, so a test can see whether an action touched it. Failures are
 * forced with setSaveFailureForTesting, and reopening the store shows what was really written.
 */
#include "TempStore.h"
#include "matters/MatterActions.h"
#include "matters/MatterOrder.h"
#include "matters/MatterTexts.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QtTest>

// Registers TaskStatus so completionToggle_data can use it as a column type.
Q_DECLARE_METATYPE(TaskStatus)

namespace {

const QDateTime longAgo(QDate(2020, 1, 1), QTime(9, 0));
const QDateTime now(QDate(2026, 12, 2), QTime(11, 0));

// Builds a time on the given day of the test month, at the given hour.
QDateTime at(int day, int hour = 9)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0));
}

struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    AdvisingMatter* matter = nullptr;

    Student* student = nullptr;

    Fixture()
    {
        student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Ada"));
        matter = ctx->create<AdvisingMatter>(QStringLiteral("Overload"), MatterCategory::courseSelection);
        matter->setStudent(student);
        // A far-back modification time that later actions are compared against.
        matter->setLocalModified(longAgo);
        // qFatal aborts the run, since every test depends on this setup being saved.
        if (!ctx->save())
            qFatal("fixture did not save");
    }

    // Creates an unsaved task on the matter with the given action and optional due time, assigned
    // to "Advisor".
    AdvisingTask* task(const QString& action, std::optional<QDateTime> due = std::nullopt)
    {
        auto* t = ctx->create<AdvisingTask>(action, due, QStringLiteral("Advisor"));
        t->setMatter(matter);
        return t;
    }
};

QStringList actions(const QList<AdvisingTask*>& tasks)
{
    QStringList out;
    for (const AdvisingTask* t : tasks)
        out << t->nextAction();
    return out;
}

} // namespace

class TestMatterActions : public QObject {
    Q_OBJECT
private slots:
    void statusMenuRecordsHistory();
    void failedStatusChangeRemovesItsOwnEvent();
    void failedDeletionsPutBackOnlyThemselves();
    void completionToggle_data();
    void completionToggle();
    void taskAndHistoryOrders();
    void cardTexts();
};

void TestMatterActions::statusMenuRecordsHistory()
{
    // Applying the status the matter already has changes nothing. A real change writes one history
    // event at the given time, sets or clears the resolved date, and stamps localModified.
    Fixture f;
    // The status it already has: no event, no new dates.
    QVERIFY(applyMatterStatus(*f.ctx, *f.matter, MatterStatus::open, now));
    QVERIFY(f.matter->events().isEmpty());
    QCOMPARE(f.matter->resolvedDate(), std::nullopt);
    QCOMPARE(f.matter->localModified(), longAgo);

    QVERIFY(applyMatterStatus(*f.ctx, *f.matter, MatterStatus::resolved, now));
    QCOMPARE(f.matter->events().size(), 1);
    QCOMPARE(f.matter->events().first()->note(), QStringLiteral("Status changed from Open to Resolved"));
    QCOMPARE(f.matter->events().first()->date(), now);
    QCOMPARE(f.matter->resolvedDate(), std::optional(now));
    QCOMPARE(f.matter->localModified(), now);

    // Reopening clears the resolved date and adds a second event.
    QVERIFY(applyMatterStatus(*f.ctx, *f.matter, MatterStatus::open, now));
    QCOMPARE(sortedEvents(*f.matter).size(), 2);
    QCOMPARE(f.matter->resolvedDate(), std::nullopt);
    QStringList notes;
    for (const MatterEvent* e : f.matter->events())
        notes << e->note();
    QVERIFY(notes.contains(QStringLiteral("Status changed from Resolved to Open")));
    // historyGroupTitle takes the count, so 2 gives "Matter history (2)".
    QCOMPARE(historyGroupTitle(f.matter->events().size()), QStringLiteral("Matter history (2)"));

    // Dropping the context and reopening the store checks that both events were saved.
    f.ctx.reset();
    auto reopened = f.store.open();
    QCOMPARE(*reopened->fetchCount<MatterEvent>(), 2);
}

void TestMatterActions::failedStatusChangeRemovesItsOwnEvent()
{
    // A failed status change must remove only the event it created, keeping both the saved event
    // and an earlier unsaved one.
    Fixture f;
    auto* older = f.ctx->create<MatterEvent>(longAgo, QStringLiteral("Intake"));
    older->setMatter(f.matter);
    QVERIFY(f.ctx->save());

    // An earlier change still waiting for a save: its event must survive the card's failure.
    f.matter->changeStatus(MatterStatus::waiting, QString(), longAgo);
    // The intake event plus the event of the pending change.
    QCOMPARE(f.matter->events().size(), 2);
    MatterEvent* pendingEvent = f.matter->events().constLast();
    const QList<MatterEvent*> listed = f.matter->events();
    // State captured to compare after the failed change.
    const QDateTime stamp = f.matter->localModified();
    const auto resolved = f.matter->resolvedDate();

    f.ctx->setSaveFailureForTesting(true);
    const auto result = applyMatterStatus(*f.ctx, *f.matter, MatterStatus::cancelled, now);
    QVERIFY(!result);
    QVERIFY(result.error().storeError());
    // The error carries the store error, whose kind is SaveFailed.
    QCOMPARE(result.error().storeError()->kind, StoreError::Kind::SaveFailed);
    QCOMPARE(f.matter->status(), MatterStatus::waiting);
    QCOMPARE(f.matter->resolvedDate(), resolved);
    QCOMPARE(f.matter->localModified(), stamp);
    // Exactly the event of this change is gone; the others stay (in no particular order).
    const QList<MatterEvent*> events = f.matter->events();
    QCOMPARE(QSet<MatterEvent*>(events.cbegin(), events.cend()),
             QSet<MatterEvent*>(listed.cbegin(), listed.cend()));
    QVERIFY(!older->isDeleted());
    QVERIFY(!pendingEvent->isDeleted());
    // Both remaining events still count in the context.
    QCOMPARE(*f.ctx->fetchCount<MatterEvent>(), 2);

    f.ctx->setSaveFailureForTesting(false);
    QVERIFY(f.ctx->save());
    f.ctx.reset();
    // After a real save the pending event is written too, so the store holds two.
    QCOMPARE(*f.store.open()->fetchCount<MatterEvent>(), 2);
}

void TestMatterActions::failedDeletionsPutBackOnlyThemselves()
{
    // Failed deletions of a task and of a whole matter restore only what they removed, keeping an
    // unrelated unsaved edit to the student.
    Fixture f;
    AdvisingTask* task = f.task(QStringLiteral("Email registrar"));
    auto* event = f.ctx->create<MatterEvent>(longAgo, QStringLiteral("Intake"));
    event->setMatter(f.matter);
    QVERIFY(f.ctx->save());
    // A change made elsewhere and not saved yet: the failed deletions must leave it.
    f.student->setPreferredName(QStringLiteral("Pending elsewhere"));

    f.ctx->setSaveFailureForTesting(true);
    // Each delete returns false when the save fails, and the task stays linked to the matter.
    QVERIFY(!deleteTask(*f.ctx, *task));
    QVERIFY(!task->isDeleted());
    QCOMPARE(f.matter->tasks(), QList<AdvisingTask*>{task});
    QVERIFY(!deleteMatter(*f.ctx, *f.matter));
    QVERIFY(!f.matter->isDeleted());
    QVERIFY(!task->isDeleted());
    QCOMPARE(f.matter->tasks(), QList<AdvisingTask*>{task});
    QCOMPARE(f.matter->events().size(), 1);
    QCOMPARE(f.student->matters(), QList<AdvisingMatter*>{f.matter});
    QCOMPARE(f.student->preferredName(), QStringLiteral("Pending elsewhere"));
    // The unrelated edit is still pending after both failures.
    QVERIFY(f.ctx->hasChanges());

    f.ctx->setSaveFailureForTesting(false);
    QVERIFY(deleteTask(*f.ctx, *task));
    QVERIFY(f.matter->tasks().isEmpty());
    QVERIFY(deleteMatter(*f.ctx, *f.matter));
    // Deleting the matter also removes its events.
    QCOMPARE(*f.ctx->fetchCount<MatterEvent>(), 0);
    f.ctx.reset();
    auto reopened = f.store.open();
    QCOMPARE(*reopened->fetchCount<AdvisingMatter>(), 0);
    QCOMPARE(*reopened->fetchCount<AdvisingTask>(), 0);
}

void TestMatterActions::completionToggle_data()
{
    // Every status other than done toggles to done; done toggles back to to-do.
    QTest::addColumn<TaskStatus>("from");
    QTest::addColumn<TaskStatus>("to");
    QTest::newRow("to do becomes done") << TaskStatus::toDo << TaskStatus::done;
    QTest::newRow("waiting becomes done") << TaskStatus::waiting << TaskStatus::done;
    QTest::newRow("cancelled becomes done") << TaskStatus::cancelled << TaskStatus::done;
    QTest::newRow("done is reopened") << TaskStatus::done << TaskStatus::toDo;
}

void TestMatterActions::completionToggle()
{
    QFETCH(TaskStatus, from);
    QFETCH(TaskStatus, to);
    Fixture f;
    AdvisingTask* task = f.task(QStringLiteral("Check form"));
    task->setStatus(from);
    // A done task carries a completed date and the others none, matching each row's starting
    // state.
    task->setCompletedDate(from == TaskStatus::done ? std::optional(longAgo) : std::nullopt);
    QVERIFY(f.ctx->save());

    f.ctx->setSaveFailureForTesting(true);
    // A failed toggle leaves both status and completed date as they were.
    QVERIFY(!toggleTaskCompletion(*f.ctx, *task, now));
    QCOMPARE(task->status(), from);
    QCOMPARE(task->completedDate(), from == TaskStatus::done ? std::optional(longAgo) : std::nullopt);

    f.ctx->setSaveFailureForTesting(false);
    QVERIFY(toggleTaskCompletion(*f.ctx, *task, now));
    QCOMPARE(task->status(), to);
    QCOMPARE(task->completedDate(), to == TaskStatus::done ? std::optional(now) : std::nullopt);
    // Toggling a task leaves the matter's modification time alone.
    QCOMPARE(f.matter->localModified(), longAgo);
}

void TestMatterActions::taskAndHistoryOrders()
{
    // Dated tasks sort by due time ascending, so the hour breaks ties within a day, and undated
    // tasks come last.
    Fixture f;
    f.task(QStringLiteral("due 20th"), at(20));
    AdvisingTask* undatedA = f.task(QStringLiteral("undated A"));
    f.task(QStringLiteral("due 10th"), at(10));
    AdvisingTask* undatedB = f.task(QStringLiteral("undated B"));
    f.task(QStringLiteral("due 10th, later hour"), at(10, 15));
    // The two undated tasks are told apart by these ids, which settle their relative order.
    undatedA->setId(QUuid(QStringLiteral("F0000000-0000-0000-0000-000000000000")));
    undatedB->setId(QUuid(QStringLiteral("a0000000-0000-0000-0000-000000000000")));
    QCOMPARE(actions(sortedTasks(*f.matter)),
             (QStringList{"due 10th", "due 10th, later hour", "due 20th", "undated B", "undated A"}));

    auto* first = f.ctx->create<MatterEvent>(at(1), QStringLiteral("same date, stored first"));
    auto* later = f.ctx->create<MatterEvent>(at(5), QStringLiteral("later"));
    auto* second = f.ctx->create<MatterEvent>(at(1), QStringLiteral("same date, stored second"));
    // Events sort newest first; two at the same time keep the order they were given in.
    f.matter->setEvents({first, later, second});
    QStringList notes;
    for (const MatterEvent* e : sortedEvents(*f.matter))
        notes << e->note();
    QCOMPARE(notes, (QStringList{"later", "same date, stored first", "same date, stored second"}));
}

void TestMatterActions::cardTexts()
{
    // Checks the texts on matter and task cards, including edge values.
    Fixture f;
    f.matter->setOpenedDate(at(13, 18));
    QCOMPARE(matterOpenedLine(*f.matter), QStringLiteral("Course selection · Opened Dec 13, 2026"));
    QCOMPARE(matterDisplayTitle(QString()), QStringLiteral("Untitled matter"));
    // Only an empty title gets the placeholder; a title of spaces is shown as it is.
    QCOMPARE(matterDisplayTitle(QStringLiteral("  ")), QStringLiteral("  "));
    f.matter->setTitle(QString());
    QCOMPARE(matterDeletionAction(*f.matter), QStringLiteral("Delete \"Untitled matter\""));
    // With zero tasks the message leaves out the task clause.
    QCOMPARE(matterDeletionMessage(0),
             QStringLiteral("This permanently deletes the matter and its history."));
    QCOMPARE(matterDeletionMessage(1),
             QStringLiteral("This permanently deletes the matter, its history, and its 1 task(s)."));
    QCOMPARE(matterDeletionMessage(3),
             QStringLiteral("This permanently deletes the matter, its history, and its 3 task(s)."));
    QCOMPARE(linksGroupTitle(1), QStringLiteral("Documents & links (1)"));
    // History times use a numeric date with a 12-hour time.
    QCOMPARE(historyDateText(at(13, 15).addSecs(4 * 60)), QStringLiteral("12/13/2026, 3:04 PM"));

    // An empty action shows as Untitled task in the deletion text.
    AdvisingTask* task = f.task(QString(), at(20));
    QCOMPARE(taskStatusLine(*task), QStringLiteral("To do · Advisor · Due: Dec 20, 2026"));
    QCOMPARE(taskDeletionAction(*task), QStringLiteral("Delete \"Untitled task\""));
    task->setResponsiblePerson(QString());
    task->setDueDate(std::nullopt);
    task->setStatus(TaskStatus::done);
    // An empty responsible person reads Unassigned, and a task with no due date shows an em dash.
    QCOMPARE(taskStatusLine(*task), QStringLiteral("Done · Unassigned · Due: \u2014"));
}

QTEST_GUILESS_MAIN(TestMatterActions)
#include "tst_matteractions.moc"
