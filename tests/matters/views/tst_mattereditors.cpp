/*
 * Tests MatterEditorView and TaskEditorView as a user would: filling their fields, pressing save
 * and reading the error row or the saved records. The checks cover the matter sheet's student
 * picker (its order, the students it leaves out and its live updates), the validation messages,
 * editing a saved matter, the task sheet's defaults, and Return and Escape on a sheet from
 * openMatterEditor. Pickers are changed by key presses through choose(), because the sheets react
 * to "activated", which Qt sends only for user interaction and not for setCurrentIndex.
 */
#include "ComboTexts.h"
#include "TempStore.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/TaskEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/GrowingTextEdit.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Chooses an entry of a picker as the keyboard does, so that the sheet hears "activated".
void choose(QComboBox* picker, const QString& text)
{
    // findText matches the whole entry with case taken into account.
    const int index = picker->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    picker->setFocus();
    // Moves one step at a time toward the target, and each key press emits "activated" just as a
    // keyboard user would cause.
    while (picker->currentIndex() != index)
        QTest::keyClick(picker, picker->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();

    // Creates a student without saving; the last name defaults to empty.
    Student* student(const QString& first, const QString& last = {})
    {
        auto* s = ctx->create<Student>();
        s->setFirstName(first);
        s->setLastName(last);
        return s;
    }
};

} // namespace

class TestMatterEditors : public QObject {
    Q_OBJECT
private slots:
    void withoutStudentThePickerChoosesAndSaveReportsInTheSheet();
    void fixedStudentAndExistingMatter();
    void matterWithoutStudentIsRefusedWhicheverStudentIsChosen();
    void taskSheetHeaderAndSave();
    void returnSavesAndEscapeCancels();
};

void TestMatterEditors::withoutStudentThePickerChoosesAndSaveReportsInTheSheet()
{
    Fixture f;
    f.student(QStringLiteral("zoe"), QStringLiteral("Adams"));
    Student* twinA = f.student(QStringLiteral("Ann"), QStringLiteral("Lee"));
    Student* twinB = f.student(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // The two students share a name, so only their ids can order them, and twinB's id sorts lower.
    twinA->setId(QUuid(QStringLiteral("{f0000000-0000-0000-0000-000000000000}")));
    twinB->setId(QUuid(QStringLiteral("{10000000-0000-0000-0000-000000000000}")));
    Student* gone = f.student(QStringLiteral("Bea"), QStringLiteral("Gone"));
    f.student(QStringLiteral("Student 10"));
    f.student(QStringLiteral("Student 2"));
    QVERIFY(f.ctx->save());
    // A student removed but not yet saved must already be missing from the picker.
    f.ctx->remove(gone); // deleted, not yet saved

    MatterEditorView sheet(f.ctx.get(), nullptr, nullptr, MatterCategory::other);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("New matter"));
    QVERIFY(sheet.studentPicker());
    // A placeholder comes first, then the names in order, with "Student 2" before "Student 10":
    // numbers are compared by value. Twins come in id order, which puts twinB at index 1.
    QCOMPARE(comboTexts(sheet.studentPicker()),
             (QStringList{"Select a student", "Ann Lee", "Ann Lee", "Student 2", "Student 10", "zoe Adams"}));
    QCOMPARE(sheet.studentPicker()->itemData(1).toUuid(), twinB->id());
    QCOMPARE(sheet.studentPicker()->currentIndex(), 0);
    QCOMPARE(sheet.draft().category, MatterCategory::other);
    QCOMPARE(comboTexts(sheet.statusPicker()),
             (QStringList{"Open", "In progress", "Waiting", "Resolved", "Cancelled"}));

    // Neither a student nor a title: the student message.
    QSignalSpy accepted(&sheet, &QDialog::accepted);
    sheet.saveButton()->click();
    // With neither a student nor a title, the student message is the one shown.
    QCOMPARE(sheet.errorRow()->text(),
             QStringLiteral("Unable to save matter. Select a student for this matter."));
    QVERIFY(sheet.errorRow()->isVisibleTo(&sheet));

    // A second failure replaces the message.
    choose(sheet.studentPicker(), QStringLiteral("zoe Adams"));
    // A title made only of spaces is refused as blank.
    QTest::keyClicks(sheet.titleEdit(), QStringLiteral("   "));
    sheet.saveButton()->click();
    QCOMPARE(sheet.errorRow()->text(), QStringLiteral("Unable to save matter. Enter a nonblank title."));
    QCOMPARE(accepted.count(), 0);

    // A student added elsewhere appears at once; the choice is kept.
    f.student(QStringLiteral("Abe"));
    // Seven entries: the placeholder and the six students not removed, including the one just
    // added.
    QTRY_COMPARE(sheet.studentPicker()->count(), 7);
    QCOMPARE(sheet.studentPicker()->currentText(), QStringLiteral("zoe Adams"));

    sheet.titleEdit()->clear();
    // The title is saved trimmed, so " Leave request " becomes "Leave request".
    QTest::keyClicks(sheet.titleEdit(), QStringLiteral(" Leave request "));
    choose(sheet.categoryPicker(), QStringLiteral("Leave of absence"));
    choose(sheet.statusPicker(), QStringLiteral("Waiting"));
    QTest::keyClicks(sheet.summaryEdit(), QStringLiteral("Medical leave for spring"));
    sheet.saveButton()->click();
    QCOMPARE(accepted.count(), 1);
    // After saving, the draft's id is the id of the new matter.
    const auto* matter = f.ctx->find<AdvisingMatter>(sheet.draft().id);
    QVERIFY(matter);
    QCOMPARE(matter->title(), QStringLiteral("Leave request"));
    QCOMPARE(matter->student()->firstName(), QStringLiteral("zoe"));
    QCOMPARE(matter->category(), MatterCategory::leaveOfAbsence);
    QCOMPARE(matter->status(), MatterStatus::waiting);
    QCOMPARE(matter->summary(), QStringLiteral("Medical leave for spring"));
}

void TestMatterEditors::fixedStudentAndExistingMatter()
{
    Fixture f;
    Student* ada = f.student(QStringLiteral("Ada"));
    Student* other = f.student(QStringLiteral("Other"));
    auto* matter = f.ctx->create<AdvisingMatter>(QStringLiteral("Overload"), MatterCategory::courseSelection);
    matter->setStudent(ada);
    matter->setOpenedDate(QDateTime(QDate(2026, 2, 3), QTime(14, 30)));
    QVERIFY(f.ctx->save());

    // The matter's student wins over the student given; no picker.
    MatterEditorView sheet(f.ctx.get(), other, matter, MatterCategory::placement);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Edit matter"));
    QCOMPARE(sheet.studentPicker(), nullptr);
    // The fixed student comes from the matter, not from the student passed to the constructor.
    QCOMPARE(sheet.fixedStudentID(), std::optional(ada->id()));
    QCOMPARE(sheet.titleEdit()->text(), QStringLiteral("Overload"));
    QCOMPARE(sheet.categoryPicker()->currentText(), QStringLiteral("Course selection"));
    // The opening date is shown in abbreviated form, without the time.
    QCOMPARE(sheet.openedEdit()->text(), QStringLiteral("Feb 3, 2026"));
    // "Documents & links" shows its ampersand, it is no keyboard mnemonic.
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
        if (label->buddy() == sheet.linksEdit())
            QVERIFY(QKeySequence::mnemonic(label->text()).isEmpty() && label->text().contains(u'&'));
    }

    // Changing the day keeps the time of day; changing the status writes history.
    sheet.openedEdit()->setDate(QDate(2026, 2, 10));
    // The draft keeps the time from the saved opening date, 14:30, on the new day.
    QCOMPARE(sheet.draft().openedDate, QDateTime(QDate(2026, 2, 10), QTime(14, 30)));
    choose(sheet.statusPicker(), QStringLiteral("Resolved"));
    sheet.saveButton()->click();
    // An empty saveError means the save went through.
    QVERIFY(sheet.saveError() == std::nullopt);
    QCOMPARE(matter->openedDate(), QDateTime(QDate(2026, 2, 10), QTime(14, 30)));
    QCOMPARE(matter->events().size(), 1);
    // The status change from the picker writes one history event with the from-to note.
    QCOMPARE(matter->events().first()->note(), QStringLiteral("Status changed from Open to Resolved"));

    // A new matter with a student: no picker, the new matter belongs to that student.
    MatterEditorView fresh(f.ctx.get(), other, nullptr, MatterCategory::placement);
    QCOMPARE(fresh.studentPicker(), nullptr);
    // A new sheet starts on the category it was given.
    QCOMPARE(fresh.categoryPicker()->currentText(), QStringLiteral("Co-op or practicum placement"));
    QTest::keyClicks(fresh.titleEdit(), QStringLiteral("Co-op search"));
    fresh.saveButton()->click();
    // The saved matter belongs to the student given to the sheet.
    QCOMPARE(other->matters().size(), 1);
}

void TestMatterEditors::matterWithoutStudentIsRefusedWhicheverStudentIsChosen()
{
    Fixture f;
    f.student(QStringLiteral("Ada"));
    auto* orphan = f.ctx->create<AdvisingMatter>(QStringLiteral("Orphan"), MatterCategory::other);
    QVERIFY(f.ctx->save());
    // A saved matter with no student opens with the picker on its placeholder.
    MatterEditorView sheet(f.ctx.get(), nullptr, orphan, MatterCategory::other);
    QVERIFY(sheet.studentPicker());
    QCOMPARE(sheet.studentPicker()->currentText(), QStringLiteral("Select a student"));
    choose(sheet.studentPicker(), QStringLiteral("Ada"));
    sheet.saveButton()->click();
    // Choosing a student does not save it: the sheet reports that the matter is no longer
    // available.
    QCOMPARE(
        sheet.errorRow()->text(),
        QStringLiteral(
            "Unable to save matter. This matter is no longer available. Close the editor and try again."));
}

void TestMatterEditors::taskSheetHeaderAndSave()
{
    Fixture f;
    auto* matter = f.ctx->create<AdvisingMatter>(QString(), MatterCategory::other);
    QVERIFY(f.ctx->save());

    TaskEditorView sheet(f.ctx.get(), *matter, nullptr);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("New task"));
    // An empty matter title is shown as "Untitled matter".
    QCOMPARE(sheet.matterLabel()->text(), QStringLiteral("Matter: Untitled matter"));
    QCOMPARE(sheet.responsibleEdit()->text(), QStringLiteral("Advisor"));
    QCOMPARE(sheet.statusPicker()->currentText(), QStringLiteral("To do"));
    QCOMPARE(sheet.dueDateField()->date(), std::nullopt);
    // The sheet keeps the title it opened with.
    matter->setTitle(QStringLiteral("Renamed"));
    // The label keeps the title from when the sheet opened and does not follow the rename.
    QCOMPARE(sheet.matterLabel()->text(), QStringLiteral("Matter: Untitled matter"));

    sheet.saveButton()->click();
    QCOMPARE(sheet.errorRow()->text(), QStringLiteral("Unable to save task. Enter a nonblank next action."));
    QTest::keyClicks(sheet.nextActionEdit(), QStringLiteral("Email the registrar"));
    // The set-date button sets the due date to the start of today, as the check on the saved task
    // shows.
    sheet.dueDateField()->setDateButton()->click();
    choose(sheet.statusPicker(), QStringLiteral("Waiting"));
    QTest::keyClicks(sheet.notesEdit(), QStringLiteral("Ask about HSCI 510"));
    sheet.saveButton()->click();
    // A successful save hides the error row left by the earlier failure.
    QVERIFY(!sheet.errorRow()->isVisibleTo(&sheet));
    const auto* task = f.ctx->find<AdvisingTask>(sheet.draft().id);
    QVERIFY(task);
    QCOMPARE(task->matter(), matter);
    QCOMPARE(task->status(), TaskStatus::waiting);
    QCOMPARE(task->dueDate(), std::optional(QDate::currentDate().startOfDay()));
    QCOMPARE(task->notes(), QStringLiteral("Ask about HSCI 510"));

    matter->setTitle(QStringLiteral("  "));
    TaskEditorView edit(f.ctx.get(), *matter, task);
    QCOMPARE(edit.windowTitle(), QStringLiteral("Edit task"));
    // A whitespace title is shown as it stands, with no placeholder.
    QCOMPARE(edit.matterLabel()->text(), QStringLiteral("Matter:   "));
    QCOMPARE(edit.nextActionEdit()->text(), QStringLiteral("Email the registrar"));

    // The matter deleted while the sheet is open.
    f.ctx->remove(matter);
    QTest::keyClicks(edit.nextActionEdit(), QStringLiteral("!"));
    edit.saveButton()->click();
    QCOMPARE(edit.errorRow()->text(),
             QStringLiteral(
                 "Unable to save task. This matter is no longer available. Close the editor and try again."));
}

void TestMatterEditors::returnSavesAndEscapeCancels()
{
    Fixture f;
    Student* ada = f.student(QStringLiteral("Ada"));
    QVERIFY(f.ctx->save());

    // The sheet comes back already shown; the QPointer turns null once the sheet is destroyed,
    // which is how the test knows it closed.
    auto* sheet = openMatterEditor(nullptr, *f.ctx, ada, nullptr, MatterCategory::other);
    QPointer<MatterEditorView> guard(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QTest::keyClicks(sheet->titleEdit(), QStringLiteral("Typed then dropped"));
    // Escape closes and destroys the sheet without saving, so the student still has no matter.
    QTest::keyClick(sheet->titleEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!guard);
    QVERIFY(ada->matters().isEmpty());

    sheet = openMatterEditor(nullptr, *f.ctx, ada, nullptr, MatterCategory::other);
    guard = sheet;
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QTest::keyClicks(sheet->titleEdit(), QStringLiteral("Saved with Return"));
    // Return saves the typed title and closes the sheet, leaving one matter for the student.
    QTest::keyClick(sheet->titleEdit(), Qt::Key_Return);
    QTRY_VERIFY(!guard);
    QCOMPARE(ada->matters().size(), 1);
}

// The sheets are widgets and need a full application.
QTEST_MAIN(TestMatterEditors)
#include "tst_mattereditors.moc"
