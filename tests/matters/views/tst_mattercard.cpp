/*
 * Exercises MatterCard through its accessors: header texts, the student shown as a link or as a
 * plain label depending on the third constructor argument, the status menu and the history it
 * writes, deletion confirmations, task rows, disclosure groups, export to Reminders and the editor
 * sheets. Each test starts from a Fixture whose student and matter are already saved. A refused
 * save is forced with setSaveFailureForTesting, and the tests then check that the records went
 * back to their earlier state and that an alert appeared. The card picks up model changes later
 * than the change itself, which is why so many checks use the QTRY_ macros.
 */
#include "TempStore.h"
#include "matters/MatterTexts.h"
#include "matters/views/MatterCard.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/MatterTaskRow.h"
#include "matters/views/TaskEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/TextRules.h"
#include "ui/ConfirmationBox.h"
#include "ui/DisclosureGroup.h"
#include "ui/Theme.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A moment far in the past, stamped on modification times and event dates so that a later change,
// or the lack of one, is easy to see.
const QDateTime longAgo(QDate(2020, 1, 1), QTime(9, 0));
// The exact informative text the card shows when the context is set to refuse saves.
const QString refusedSave = QStringLiteral("Couldn't save changes to the data store: The save was refused.");

// Declared ahead of pickStatus, which calls it before it is defined.
QAction* menuAction(const QMenu* menu, const QString& text);

// Chooses a status in the card's status menu.
void pickStatus(const MatterCard& card, const QString& status)
{
    // Matches the menu entry by its exact label and triggers it, which runs the same handler as a
    // user choosing it.
    QAction* action = menuAction(card.statusMenu(), status);
    QVERIFY2(action, qPrintable(status));
    action->trigger();
}

// Returns the first action whose text is equal to the given text, or nullptr when no entry has it.
QAction* menuAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The next-action texts of the task rows in display order, so a test can compare the row order
// with one list.
QStringList rowActions(const MatterCard& card)
{
    QStringList out;
    for (const MatterTaskRow* row : card.taskRows())
        out << row->nextActionLabel()->text();
    return out;
}

// One student with a preferred name and one course-selection matter, saved before any test begins.
// Later edits are then the only pending changes, and a refused save has a saved state to return
// to.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* student = nullptr;
    AdvisingMatter* matter = nullptr;

    Fixture()
    {
        student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Ada"));
        student->setPreferredName(QStringLiteral("Addie"));
        student->setLastName(QStringLiteral("Lovelace"));
        matter =
            ctx->create<AdvisingMatter>(QStringLiteral("Course overload"), MatterCategory::courseSelection);
        matter->setOpenedDate(QDateTime(QDate(2026, 12, 13), QTime(18, 0)));
        matter->setStudent(student);
        // qFatal ends the whole run, since no test can mean anything without the saved starting
        // state.
        if (!ctx->save())
            qFatal("fixture did not save");
    }

    // Creates a task for the fixture's matter with "Advisor" as the responsible person. It is not
    // saved; callers save when they need to.
    AdvisingTask* task(const QString& action, std::optional<QDateTime> due = std::nullopt,
                       TaskStatus status = TaskStatus::toDo)
    {
        auto* t = ctx->create<AdvisingTask>(action, due, QStringLiteral("Advisor"));
        t->setStatus(status);
        t->setMatter(matter);
        return t;
    }
};

} // namespace

class TestMatterCard : public QObject {
    Q_OBJECT
private slots:
    void headerAndStudentLine();
    void longStudentNameKeepsTheHeaderInTheCard();
    void statusMenuWritesHistoryAndReportsAFailedSave();
    void matterDeletionAsksAndRollsBackOnFailure();
    void taskRowsOrderMarksAndToggle();
    void taskDeletionDialog();
    void linksAndHistoryGroups();
    void remindersReportTheirOutcome();
    void sheetsReplaceEachOther();
};

void TestMatterCard::headerAndStudentLine()
{
    Fixture f;
    // true selects the clickable student link; the card built with false below shows a plain label
    // instead.
    MatterCard tracker(*f.ctx, f.matter->id(), true);
    QCOMPARE(tracker.titleLabel()->text(), QStringLiteral("Course overload"));
    // The opened line is the category title and the abbreviated opening date, joined with a middle
    // dot.
    QCOMPARE(tracker.openedLabel()->text(), QStringLiteral("Course selection · Opened Dec 13, 2026"));
    QVERIFY(!tracker.studentLink()->isHidden());
    QVERIFY(tracker.studentLabel()->isHidden());
    QCOMPARE(tracker.studentLink()->text(), QStringLiteral("Addie Lovelace"));
    QSignalSpy open(&tracker, &MatterCard::openStudentRequested);
    tracker.studentLink()->click();
    QCOMPARE(open.count(), 1);
    // The signal carries a StudentRoute in a QVariant, and its id has to be the fixture student's.
    QCOMPARE(open.first().first().value<StudentRoute>().id, f.student->id());
    QCOMPARE(tracker.statusButton()->text(), QStringLiteral("Open"));
    QCOMPARE(tracker.tasksHeader()->text(), QStringLiteral("Tasks (0)"));
    QCOMPARE(tracker.noTasksLabel()->text(), QStringLiteral("No tasks recorded."));
    // No summary, outcome, link or event: only the header and the task section.
    QCOMPARE(tracker.summaryLabel(), nullptr);
    QCOMPARE(tracker.outcomeLabel(), nullptr);
    QCOMPARE(tracker.linksGroup(), nullptr);
    QCOMPARE(tracker.historyGroup(), nullptr);

    // With the flag false the link is hidden and the name sits in a label that keeps the full
    // text.
    MatterCard tab(*f.ctx, f.matter->id(), false);
    QVERIFY(tab.studentLink()->isHidden());
    QCOMPARE(tab.studentLabel()->fullText(), QStringLiteral("Addie Lovelace"));

    // Changes reach the card at the next turn: an empty title, no student, a summary.
    f.matter->setTitle(QString());
    f.matter->setStudent(nullptr);
    f.matter->setSummary(QStringLiteral("Four courses while working"));
    f.matter->setOutcome(QStringLiteral("Approved"));
    // An empty title is shown as "Untitled matter", but the whitespace title a few lines down is
    // shown as it is, so the placeholder is only for the empty string.
    QTRY_COMPARE(tracker.titleLabel()->text(), QStringLiteral("Untitled matter"));
    // With no student both the link and the label are hidden.
    QVERIFY(tracker.studentLink()->isHidden() && tracker.studentLabel()->isHidden());
    QTRY_VERIFY(tab.studentLabel()->isHidden());
    QCOMPARE(tracker.summaryLabel()->text(), QStringLiteral("Four courses while working"));
    QCOMPARE(tracker.outcomeLabel()->text(), QStringLiteral("Approved"));
    f.matter->setTitle(QStringLiteral("   "));
    QTRY_COMPARE(tracker.titleLabel()->text(), QStringLiteral("   "));
}

// A student's name longer than the pane is shortened on one line: the status menu, Edit and the
// actions stay within the card, as wide as the pane it is given.
void TestMatterCard::longStudentNameKeepsTheHeaderInTheCard()
{
    Fixture f;
    // Ten thousand wide letters make a last name far wider than any pane.
    const QString last(10000, u'W');
    f.student->setLastName(last);
    MatterCard tab(*f.ctx, f.matter->id(), false);
    const int pane = 600;
    // The card's minimum width must not rise with the name, or it could not fit in a 600-pixel
    // pane.
    QVERIFY2(tab.minimumSizeHint().width() <= pane,
             qPrintable(QString::number(tab.minimumSizeHint().width())));
    // heightForWidth gives -1 for widgets that do not trade height for width, and in that case the
    // size hint's height is used.
    tab.resize(pane, tab.heightForWidth(pane) > 0 ? tab.heightForWidth(pane) : tab.sizeHint().height());
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    for (QWidget* control :
         {static_cast<QWidget*>(tab.statusButton()), static_cast<QWidget*>(tab.editButton()),
          static_cast<QWidget*>(tab.actionsButton())}) {
        // Maps each control's rectangle into card coordinates; each must lie wholly within the
        // card.
        const QRect at(control->mapTo(&tab, QPoint()), control->size());
        QVERIFY2(tab.rect().contains(at), qPrintable(control->accessibleName()));
    }
    QVERIFY(tab.studentLabel()->fullText().startsWith(QStringLiteral("Addie WWW")));
    // The shown text is elided and ends with a horizontal ellipsis, while fullText keeps the whole
    // name.
    QVERIFY(tab.studentLabel()->text().endsWith(QChar(0x2026)));
    QVERIFY(tab.studentLabel()->width() < pane);
}

void TestMatterCard::statusMenuWritesHistoryAndReportsAFailedSave()
{
    Fixture f;
    MatterCard card(*f.ctx, f.matter->id(), false);
    card.show();

    // Choosing Resolved sets the status, stamps resolvedDate and adds one event, and the history
    // group then appears collapsed.
    pickStatus(card, QStringLiteral("Resolved"));
    QCOMPARE(f.matter->status(), MatterStatus::resolved);
    QVERIFY(f.matter->resolvedDate().has_value());
    QTRY_VERIFY(card.historyGroup());
    QCOMPARE(card.historyGroup()->title(), QStringLiteral("Matter history (1)"));
    QVERIFY(!card.historyGroup()->isExpanded());
    const QDateTime eventDate = f.matter->events().first()->date();
    // Each history entry is the event's date text, a newline, then the note.
    QCOMPARE(card.historyTexts(), QStringList(historyDateText(eventDate) +
                                              QStringLiteral("\nStatus changed from Open to Resolved")));

    // The later event is listed first.
    f.matter->events().first()->setDate(longAgo);
    pickStatus(card, QStringLiteral("Open"));
    // Reopening clears the resolved date.
    QCOMPARE(f.matter->resolvedDate(), std::nullopt);
    QTRY_COMPARE(card.historyGroup()->title(), QStringLiteral("Matter history (2)"));
    QVERIFY(card.historyTexts().first().endsWith(QStringLiteral("\nStatus changed from Resolved to Open")));
    QVERIFY(card.historyTexts().last().endsWith(QStringLiteral("\nStatus changed from Open to Resolved")));

    // A refused save: everything as before, the menu back on the old status, the alert.
    f.matter->setLocalModified(longAgo);
    QVERIFY(f.ctx->save());
    f.ctx->setSaveFailureForTesting(true);
    pickStatus(card, QStringLiteral("Cancelled"));
    // After the refusal the status, resolvedDate, modification stamp and event count are all as
    // before, and the status button shows the old status again.
    QCOMPARE(f.matter->status(), MatterStatus::open);
    QCOMPARE(f.matter->resolvedDate(), std::nullopt);
    QCOMPARE(f.matter->localModified(), longAgo);
    QCOMPARE(f.matter->events().size(), 2);
    QCOMPARE(card.statusButton()->text(), QStringLiteral("Open"));
    QVERIFY(card.errorAlert());
    QCOMPARE(card.errorAlert()->text(), QStringLiteral("Couldn't save that change"));
    QCOMPARE(card.errorAlert()->informativeText(), refusedSave);
    QCOMPARE(card.saveError(), std::optional(refusedSave));
    card.errorAlert()->button(QMessageBox::Ok)->click();
    // Dismissing the alert clears saveError, but only after the event loop turns.
    QTRY_COMPARE(card.saveError(), std::nullopt);
}

void TestMatterCard::matterDeletionAsksAndRollsBackOnFailure()
{
    Fixture f;
    f.task(QStringLiteral("One"));
    QVERIFY(f.ctx->save());
    MatterCard card(*f.ctx, f.matter->id(), true);
    card.show();
    QCOMPARE(card.actionsButton()->accessibleName(), QStringLiteral("Matter actions"));

    // The menu entry's label ends with an ellipsis, so the exact text must include it.
    menuAction(card.actionsMenu(), QStringLiteral("Delete matter…"))->trigger();
    AlertBox* box = card.confirmation();
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Delete this advising matter?"));
    // The informative text states the number of tasks, here the fixture's one.
    QCOMPARE(box->informativeText(),
             QStringLiteral("This permanently deletes the matter, its history, and its 1 task(s)."));
    // The confirming button names the matter by its title in quotes.
    QCOMPARE(confirmationAction(box)->text(), QStringLiteral("Delete \"Course overload\""));
    box->button(QMessageBox::Cancel)->click();
    QTRY_VERIFY(!card.confirmation());
    QVERIFY(!f.matter->isDeleted());

    // A refused save puts the matter back and nothing else: an unrelated insert stays pending.
    auto* unrelated = f.ctx->create<Student>();
    f.ctx->setSaveFailureForTesting(true);
    card.requestMatterDeletion();
    confirmationAction(card.confirmation())->click();
    QVERIFY(!f.matter->isDeleted());
    QCOMPARE(f.matter->tasks().size(), 1);
    QVERIFY(!unrelated->isDeleted());
    QVERIFY(card.errorAlert());

    f.ctx->setSaveFailureForTesting(false);
    // deleteMatter runs the deletion with no dialog; the matter's task goes with it, so no task is
    // left in the store.
    card.deleteMatter();
    QVERIFY(f.matter->isDeleted());
    QCOMPARE(*f.ctx->fetchCount<AdvisingTask>(), 0);
}

void TestMatterCard::taskRowsOrderMarksAndToggle()
{
    Fixture f;
    // Today at 09:00; every due date in this test is an offset of whole days from it.
    const QDateTime today = QDate::currentDate().startOfDay().addSecs(9 * 3600);
    AdvisingTask* later = f.task(QStringLiteral("Due in ten days"), today.addDays(10));
    AdvisingTask* undated = f.task(QStringLiteral("Undated"));
    AdvisingTask* waitingLate =
        f.task(QStringLiteral("Waiting since yesterday"), today.addDays(-1), TaskStatus::waiting);
    AdvisingTask* doneLate = f.task(QStringLiteral("Done long ago"), today.addDays(-30), TaskStatus::done);
    AdvisingTask* dueToday = f.task(QStringLiteral("Due today"), today);
    dueToday->setResponsiblePerson(QString());
    QVERIFY(f.ctx->save());
    MatterCard card(*f.ctx, f.matter->id(), false);

    QCOMPARE(card.tasksHeader()->text(), QStringLiteral("Tasks (5)"));
    QCOMPARE(card.noTasksLabel(), nullptr);
    // Rows run by due date, earliest first, with the undated task last, whatever the order of
    // creation.
    QCOMPARE(rowActions(card), (QStringList{"Done long ago", "Waiting since yesterday", "Due today",
                                            "Due in ten days", "Undated"}));
    const QList<MatterTaskRow*> rows = card.taskRows();
    // Done: filled check, reopen label, struck through, never red.
    QCOMPARE(rows[0]->completionButton()->accessibleName(), QStringLiteral("Reopen task"));
    QVERIFY(rows[0]->nextActionLabel()->font().strikeOut());
    // A done task is never shown overdue, even when it fell due thirty days ago.
    QVERIFY(!rows[0]->isShownOverdue());
    QVERIFY(rows[0]->statusLabel()->text().startsWith(QStringLiteral("Done · ")));
    // Waiting and due yesterday: red.
    QVERIFY(rows[1]->isShownOverdue());
    QCOMPARE(rows[1]->statusLabel()->palette().color(QPalette::WindowText),
             Theme::red.resolve(rows[1]->statusLabel()));
    // An empty responsible person reads "Unassigned", and a task due today is not overdue.
    QCOMPARE(rows[2]->statusLabel()->text(),
             QStringLiteral("To do · Unassigned · Due: ") + abbreviatedDateText(std::optional(today)));
    QVERIFY(!rows[2]->isShownOverdue());
    // A missing due date is shown as an em dash.
    QCOMPARE(rows[4]->statusLabel()->text(), QStringLiteral("To do · Advisor · Due: \u2014"));
    QCOMPARE(rows[4]->completionButton()->accessibleName(), QStringLiteral("Mark task done"));
    QCOMPARE(rows[4]->remindersButton()->accessibleName(), QStringLiteral("Send to Reminders"));
    QCOMPARE(rows[4]->deleteButton()->toolTip(), QStringLiteral("Delete task"));

    // The toggle: done becomes "To do" without a completion date, and back.
    f.matter->setLocalModified(longAgo);
    QVERIFY(f.ctx->save());
    rows[0]->completionButton()->click();
    QCOMPARE(doneLate->status(), TaskStatus::toDo);
    QCOMPARE(doneLate->completedDate(), std::nullopt);
    QCOMPARE(f.matter->localModified(), longAgo);
    // The rows are rebuilt after the toggle, so the first row is fetched again from the card.
    QTRY_VERIFY(card.taskRows().first()->completionButton()->accessibleName() ==
                QStringLiteral("Mark task done"));

    // A refused toggle leaves the task as it was and shows the alert.
    f.ctx->setSaveFailureForTesting(true);
    // toggleCompletion by id takes the same path as the row's button.
    card.toggleCompletion(undated->id());
    QCOMPARE(undated->status(), TaskStatus::toDo);
    QCOMPARE(undated->completedDate(), std::nullopt);
    QVERIFY(card.saveError().has_value());
    // These tasks are only needed for their rows, so they are marked unused.
    Q_UNUSED(later);
    Q_UNUSED(waitingLate);
}

void TestMatterCard::taskDeletionDialog()
{
    Fixture f;
    // An empty next action, which the dialog shows as "Untitled task".
    AdvisingTask* task = f.task(QString());
    QVERIFY(f.ctx->save());
    MatterCard card(*f.ctx, f.matter->id(), false);
    card.show();

    card.taskRows().first()->deleteButton()->click();
    // taskToDelete holds the pending id while the confirmation is open, and cancelling clears it.
    QCOMPARE(card.taskToDelete(), std::optional(task->id()));
    QCOMPARE(card.confirmation()->text(), QStringLiteral("Delete this task?"));
    QCOMPARE(card.confirmation()->informativeText(), QStringLiteral("This action cannot be undone."));
    QCOMPARE(confirmationAction(card.confirmation())->text(), QStringLiteral("Delete \"Untitled task\""));
    card.confirmation()->button(QMessageBox::Cancel)->click();
    QTRY_COMPARE(card.taskToDelete(), std::nullopt);
    QVERIFY(!task->isDeleted());

    f.ctx->setSaveFailureForTesting(true);
    card.requestTaskDeletion(task->id());
    // With saves refused, confirming leaves the task in place, shows the alert and still clears
    // the pending id.
    confirmationAction(card.confirmation())->click();
    QVERIFY(!task->isDeleted());
    QVERIFY(card.errorAlert());
    QTRY_COMPARE(card.taskToDelete(), std::nullopt);

    f.ctx->setSaveFailureForTesting(false);
    card.requestTaskDeletion(task->id());
    confirmationAction(card.confirmation())->click();
    QVERIFY(task->isDeleted());
    // Once the deletion is saved, the header count drops to 0 when the card rebuilds.
    QTRY_COMPARE(card.tasksHeader()->text(), QStringLiteral("Tasks (0)"));
}

void TestMatterCard::linksAndHistoryGroups()
{
    Fixture f;
    // Blank lines around a single address count as one link; the expanded label below shows the
    // raw text unchanged.
    f.matter->setLinks(QStringLiteral("\n   \nhttps://forms.example.edu/petition"));
    auto* early =
        f.ctx->create<MatterEvent>(QDateTime(QDate(2026, 1, 5), QTime(9, 0)), QStringLiteral("Early"));
    auto* late =
        f.ctx->create<MatterEvent>(QDateTime(QDate(2026, 3, 5), QTime(15, 4)), QStringLiteral("Late"));
    // The events are given early then late, but the history lists the later one first.
    f.matter->setEvents({early, late});
    MatterCard card(*f.ctx, f.matter->id(), false);

    QCOMPARE(card.linksGroup()->title(), QStringLiteral("Documents & links (1)"));
    QVERIFY(!card.linksGroup()->isExpanded());
    card.linksGroup()->toggleButton()->click();
    QVERIFY(card.linksGroup()->isExpanded());
    QCOMPARE(qobject_cast<QLabel*>(card.linksGroup()->content())->text(),
             QStringLiteral("\n   \nhttps://forms.example.edu/petition"));
    QCOMPARE(card.historyTexts(), (QStringList{"3/5/2026, 3:04 PM\nLate", "1/5/2026, 9:00 AM\nEarly"}));

    // Expanded groups stay expanded when the card is built again.
    f.matter->setSummary(QStringLiteral("changed"));
    QTRY_VERIFY(card.summaryLabel());
    QVERIFY(card.linksGroup()->isExpanded());

    // Links made only of whitespace remove the group altogether.
    f.matter->setLinks(QStringLiteral("\n \t \n"));
    QTRY_COMPARE(card.linksGroup(), nullptr);
}

void TestMatterCard::remindersReportTheirOutcome()
{
    Fixture f;
    AdvisingTask* task = f.task(QStringLiteral("Email the registrar"));
    QVERIFY(f.ctx->save());
    // The temporary folder and anything written in it are removed when the test ends.
    QTemporaryDir dir;
    MatterCard card(*f.ctx, f.matter->id(), false);
    card.show();
    // The export goes to a subfolder that does not exist yet, and the card has to create it.
    card.setRemindersFolder(dir.filePath(QStringLiteral("reminders")));

    card.taskRows().first()->remindersButton()->click();
    // The button press returns before the export ends, so no message exists yet.
    QCOMPARE(card.syncMessage(), std::nullopt); // the press returns at once
    QTRY_COMPARE(card.syncMessage(),
                 std::optional(QStringLiteral("Added \u201CEmail the registrar\u201D to Reminders.")));
    QCOMPARE(card.syncAlert()->text(), QStringLiteral("Reminders sync"));
    // Plain text keeps the task's next action from being read as markup in the alert.
    QCOMPARE(card.syncAlert()->textLabel()->textFormat(), Qt::PlainText); // the next action is shown as typed
    // Exactly one calendar file is written for the task.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("reminders"))).entryList({QStringLiteral("*.ics")}).size(), 1);
    card.syncAlert()->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(card.syncMessage(), std::nullopt);

    // No collection can be made where a file stands.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file stands where the folder should be, so no folder can be made and the export must
    // report that no list is available.
    card.setRemindersFolder(blocker.fileName());
    card.sendTaskToReminders(task->id());
    QTRY_COMPARE(card.syncMessage(), std::optional(QStringLiteral("No reminders list is available.")));
}

void TestMatterCard::sheetsReplaceEachOther()
{
    Fixture f;
    AdvisingTask* task = f.task(QStringLiteral("Call"));
    QVERIFY(f.ctx->save());
    MatterCard card(*f.ctx, f.matter->id(), true);
    card.show();

    card.editButton()->click();
    // The matter already has a student, so its edit sheet has no student picker.
    QCOMPARE(card.sheetIdentity(), QStringLiteral("editMatter"));
    auto* matterSheet = qobject_cast<MatterEditorView*>(card.sheet());
    QVERIFY(matterSheet);
    QCOMPARE(matterSheet->studentPicker(), nullptr);
    QCOMPARE(matterSheet->draft().id, f.matter->id());

    menuAction(card.actionsMenu(), QStringLiteral("Add task…"))->trigger();
    // Opening a second sheet replaces the first; the earlier view is destroyed only on a later
    // turn of the event loop.
    QCOMPARE(card.sheetIdentity(), QStringLiteral("addTask"));
    QVERIFY(qobject_cast<TaskEditorView*>(card.sheet())->draft().isNew);
    QTRY_COMPARE(card.findChildren<MatterEditorView*>().size(), 0); // the earlier sheet closed

    card.taskRows().first()->editButton()->click();
    // The identity of an edit-task sheet ends with the task's id, so each task has its own sheet
    // identity.
    QCOMPARE(card.sheetIdentity(), QStringLiteral("editTask-") + uuidText(task->id()));
    auto* taskSheet = qobject_cast<TaskEditorView*>(card.sheet());
    QCOMPARE(taskSheet->draft().id, task->id());
    taskSheet->cancelButton()->click();
    // Cancelling closes the sheet and leaves the identity empty.
    QTRY_COMPARE(card.sheetIdentity(), QString());

    // A task saved in the sheet reaches the card through the record.
    card.addTaskButton()->click();
    taskSheet = qobject_cast<TaskEditorView*>(card.sheet());
    QTest::keyClicks(taskSheet->nextActionEdit(), QStringLiteral("Book a room"));
    taskSheet->saveButton()->click();
    // The saved task reaches the card through the model, raising the count from 1 to 2.
    QTRY_COMPARE(card.tasksHeader()->text(), QStringLiteral("Tasks (2)"));
    QVERIFY(rowActions(card).contains(QStringLiteral("Book a room")));
}

// A full application is needed because the card and its sheets are widgets.
QTEST_MAIN(TestMatterCard)
#include "tst_mattercard.moc"
