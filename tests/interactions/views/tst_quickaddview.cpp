/*
 * Drives the quick-add form for recording an interaction through its public widgets, both inside
 * the app's own window and as a bare view over a temporary store. Each test opens a fresh
 * TempStore, seeds students through enrolled(), and builds a QuickAddView over the context. It
 * then types, clicks or presses keys and checks focus, the chosen student, the error label and
 * what landed in the store. The helpers reach into the view by object name (errorText), by picker
 * item data (choose) and by the rows' accessible names (resultNames). initTestCase writes one
 * persistent setting before any test runs.
 */
#include "app/views/AppCommands.h"
#include "app/views/MyApp.h"
#include "app/views/QuickAddWindow.h"
#include "interactions/InteractionEditing.h"
#include "interactions/QuickAddStudents.h"
#include "interactions/views/FormParts.h"
#include "interactions/views/QuickAddView.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "shell/ViewEnvironment.h"
#include "ui/LazyCardList.h"

#include "TempStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Creates a student in the context with status Enrolled, which the tests treat as active so the
// picker and search offer her. Nothing is saved here, so a caller saves when the store itself must
// hold the student.
Student* enrolled(ModelContext& context, const QString& first, const QString& email = {})
{
    Student* s = context.create<Student>();
    s->setFirstName(first);
    s->setHvEmailAddress(email);
    s->setStudentStatus(QStringLiteral("Enrolled"));
    return s;
}

// Looks the label up by object name and dereferences it unchecked, so the view must have built a
// QLabel named errorText.
QString errorText(const QuickAddView& view)
{
    return view.findChild<QLabel*>(QStringLiteral("errorText"))->text();
}

// Picks a student the way a user would: the picker row whose item data is the student's id is made
// current, and activated is emitted by hand because setCurrentIndex alone does not emit it. index
// > 0 rejects both -1 (id absent) and row 0, the placeholder. QVERIFY returns only from this
// helper, not from the calling test.
void choose(QuickAddView& view, const Student* student)
{
    const int index = view.studentPicker()->findData(student->id());
    QVERIFY(index > 0);
    view.studentPicker()->setCurrentIndex(index);
    emit view.studentPicker()->activated(index);
}

// The names on the result rows built, in order.
QStringList resultNames(const QuickAddView& view)
{
    QStringList names;
    for (const QPushButton* row : view.resultButtons())
        names.append(row->accessibleName());
    return names;
}

} // namespace

class TestQuickAddView : public QObject {
    Q_OBJECT

private slots:
    // Sets a persistent flag before the first test, so every test here starts with it already
    // true.
    void initTestCase()
    {
        QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"))
            .setValue(QStringLiteral("hasSeenFeatureTour"), true);
    }

    // Runs the whole app path. The store is saved first so the app opens it without pending
    // changes, and the menu action opens the window. A search typed in capitals still finds Ada by
    // her stored email, so search covers the email and ignores case.
    void menuCommandOpensQuickAddAndASaveLandsOnTheTimeline()
    {
        TempStore store;
        std::shared_ptr<ModelContext> context = store.open();
        QVERIFY(context);
        Student* ada = enrolled(*context, QStringLiteral("Ada"), QStringLiteral("ada@halvern.edu"));
        QVERIFY(context->save());

        // The factory hands back this test's already open context; state() reaches open later,
        // hence QTRY_COMPARE.
        MyApp app([context]() -> Result<std::shared_ptr<ModelContext>, QString> { return context; });
        app.start();
        QTRY_COMPARE(app.state(), MyApp::StoreState::open);
        app.commands()->quickAdd()->trigger();
        QuickAddWindow* window = app.quickAddWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* view = qobject_cast<QuickAddView*>(window->content());
        QVERIFY(view);
        QTRY_VERIFY(view->titleEdit()->hasFocus());

        // Spaces around the title show that the saved subject is trimmed, while the description
        // keeps its spaces exactly as entered (checked below).
        QTest::keyClicks(view->titleEdit(), QStringLiteral("  Career chat  "));
        view->descriptionEdit()->setPlainText(QStringLiteral(" notes as typed "));
        // A title alone is not enough: Save stays disabled until a student is chosen.
        QVERIFY(!view->saveButton()->isEnabled());
        QTest::keyClicks(view->searchEdit(), QStringLiteral("HALVERN"));
        QCOMPARE(view->resultButtons().size(), 1);
        view->resultButtons().constFirst()->click();
        QCOMPARE(view->selectedStudentID(), std::optional(ada->id()));
        QVERIFY(view->saveButton()->isEnabled());

        // QPointer clears itself when the window is destroyed, which is how the test sees that the
        // save both closed the window and deleted it.
        QPointer<QuickAddWindow> guard(window);
        view->saveButton()->click();
        QTRY_VERIFY(!guard); // the window closed (and went away)

        // A quick add records a scheduled meeting, and the save leaves no unsaved changes in the
        // context.
        QCOMPARE(ada->interactions().size(), 1);
        const Interaction* saved = ada->interactions().constFirst();
        QCOMPARE(saved->subject(), QStringLiteral("Career chat"));
        QCOMPARE(saved->notes(), QStringLiteral(" notes as typed "));
        QCOMPARE(saved->outcome(), InteractionOutcome::scheduled);
        QCOMPARE(saved->kind(), InteractionKind::meeting);
        QVERIFY(!context->hasChanges());

        // Opened again: an empty form.
        app.openWindow(QStringLiteral("quick-add"));
        auto* again = qobject_cast<QuickAddView*>(app.quickAddWindow()->content());
        QVERIFY(again);
        QVERIFY(again->titleEdit()->text().isEmpty());
        QCOMPARE(again->selectedStudentID(), std::nullopt);
        app.quickAddWindow()->close();
    }

    // Covers the two ways out that do not save: a failed save keeps everything typed and shows the
    // error, while cancel clears the form and asks to close.
    void failedSaveKeepsTheFormAndCancelClearsIt()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ada = enrolled(*context, QStringLiteral("Ada"));
        enrolled(*context, QStringLiteral("Ben"));
        QuickAddView view(context.get());
        QSignalSpy closes(&view, &QuickAddView::closeRequested);
        view.titleEdit()->setText(QStringLiteral("Call"));
        choose(view, ada);
        QVERIFY(view.saveButton()->isEnabled());

        // The chosen student is deleted meanwhile: the picker drops her, Save stays enabled.
        context->remove(ada);
        QTRY_COMPARE(view.studentPicker()->count(), 2); // "Select a student" and Ben
        QVERIFY(view.searchEdit()->isVisibleTo(&view));
        QVERIFY(view.saveButton()->isEnabled());
        view.save();
        // The message is a fixed prefix followed by the editing error's own text, so the test
        // builds the same error kind rather than copying its wording.
        QCOMPARE(errorText(view),
                 QStringLiteral("Unable to save interaction. ") +
                     InteractionEditingError{InteractionEditingError::Kind::unavailableStudent}.text());
        QCOMPARE(view.titleEdit()->text(), QStringLiteral("Call"));
        QCOMPARE(view.selectedStudentID(), std::optional(ada->id()));
        QCOMPARE(closes.size(), 0);

        // Cancel emits closeRequested once and resets the title, the choice and the error
        // together.
        view.cancel();
        QCOMPARE(closes.size(), 1);
        QVERIFY(view.titleEdit()->text().isEmpty());
        QCOMPARE(view.selectedStudentID(), std::nullopt);
        QCOMPARE(view.errorMessage(), std::nullopt);
    }

    // Calling save() directly gets past the disabled button, and the view still reports through
    // the error label that no student is chosen.
    void saveWithoutAStudentAsksForOne()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        QuickAddView view(context.get());
        view.titleEdit()->setText(QStringLiteral("Call"));
        view.save();
        QCOMPARE(errorText(view), QStringLiteral("Unable to save interaction. Select a student."));
    }

    // Walks the form with Tab, arrows, Space and Return only. The focus order checked is title,
    // description, picker, search, then the result rows.
    void filledAndSavedByKeyboardAlone()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        enrolled(*context, QStringLiteral("Ada"), QStringLiteral("ada@halvern.edu"));
        Student* adam = enrolled(*context, QStringLiteral("Adam"), QStringLiteral("adam@halvern.edu"));
        enrolled(*context, QStringLiteral("Bo"));
        QuickAddView view(context.get());
        QSignalSpy closes(&view, &QuickAddView::closeRequested);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_VERIFY(view.titleEdit()->hasFocus());
        // Sends each key to whichever widget holds focus now, so the test follows focus instead of
        // naming a target.
        const auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };

        QTest::keyClicks(view.titleEdit(), QStringLiteral("Career chat"));
        press(Qt::Key_Tab);
        QVERIFY(view.descriptionEdit()->hasFocus());
        QTest::keyClicks(view.descriptionEdit(), QStringLiteral("Next steps"));
        press(Qt::Key_Tab);
        QVERIFY(view.studentPicker()->hasFocus());
        press(Qt::Key_Tab);
        QVERIFY(view.searchEdit()->hasFocus());
        // 'ad' matches Ada and Adam but not Bo, giving two rows.
        QTest::keyClicks(view.searchEdit(), QStringLiteral("ad"));
        QCOMPARE(view.resultButtons().size(), 2);

        // Down into the results and along them, Up back to the search; Space chooses.
        press(Qt::Key_Down);
        QVERIFY(view.resultButtons().at(0)->hasFocus());
        press(Qt::Key_Down);
        QVERIFY(view.resultButtons().at(1)->hasFocus());
        press(Qt::Key_Down); // the last row stays
        QVERIFY(view.resultButtons().at(1)->hasFocus());
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QVERIFY(view.searchEdit()->hasFocus());
        // Two Downs from the search land on the second row, Adam, and Space chooses him.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        QCOMPARE(view.selectedStudentID(), std::optional(adam->id()));
        QCOMPARE(closes.size(), 0);

        // Focus moves on to Save, and Return saves.
        QVERIFY(view.saveButton()->hasFocus());
        QCOMPARE(view.titleEdit()->text(), QStringLiteral("Career chat"));
        // Return on the focused Save button saves and asks to close.
        press(Qt::Key_Return);
        QCOMPARE(closes.size(), 1);
        QCOMPARE(adam->interactions().size(), 1);
        QCOMPARE(adam->interactions().constFirst()->subject(), QStringLiteral("Career chat"));
        QCOMPARE(adam->interactions().constFirst()->notes(), QStringLiteral("Next steps"));
    }

    // Checks that neither the rows nor the area around them are Tab stops, and that Return on a
    // row chooses it. It also checks where focus goes after a choice, depending on whether a title
    // has been typed.
    void returnOnAResultChoosesItAndAnEmptyTitleTakesTheFocusUnselected()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ada = enrolled(*context, QStringLiteral("Ada"));
        QuickAddView view(context.get());
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // A row is no Tab stop, and neither is the area around the rows.
        view.searchEdit()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(view.searchEdit(), QStringLiteral("Ada"));
        // Tab from the search skips the rows and goes straight to Cancel; Backtab returns to the
        // search.
        QTest::keyClick(view.searchEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view.cancelButton());
        QTest::keyClick(view.cancelButton(), Qt::Key_Backtab);
        QVERIFY(view.searchEdit()->hasFocus());

        // Down enters the first row and Return chooses Ada. With the title still empty, focus
        // moves to the title edit.
        QTest::keyClick(view.searchEdit(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(view.selectedStudentID(), std::optional(ada->id()));
        QVERIFY(view.titleEdit()->hasFocus());

        // Chosen with the mouse while a title is written: the title is not selected.
        view.changeButton()->click();
        view.titleEdit()->setText(QStringLiteral("Call"));
        QTest::keyClicks(view.searchEdit(), QStringLiteral("Ada"));
        view.resultButtons().constFirst()->click();
        // With a title present, a choice moves focus on to Save and leaves none of the title's
        // text selected.
        QVERIFY(!view.titleEdit()->hasSelectedText());
        QVERIFY(view.saveButton()->hasFocus());
    }

    // Checks the sizes: the window rests at 380 pixels high and the result area caps at 150 and
    // scrolls past that. The window grows while a long list shows and shrinks back once the search
    // is cleared.
    void resultsShowWholeRowsAndTheWindowFollowsThem()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        // Twelve Ann students give enough matches to pass the cap, while Bo and Bea give two
        // matches for "B".
        for (int i = 1; i <= 12; ++i)
            enrolled(*context, QStringLiteral("Ann %1").arg(i), QStringLiteral("ann%1@halvern.edu").arg(i));
        enrolled(*context, QStringLiteral("Bo"));
        enrolled(*context, QStringLiteral("Bea"));
        QuickAddWindow window;
        ViewEnvironment environment;
        environment.context = context.get();
        // The window gets an environment holding only the context and builds its form from it.
        window.showForm(environment);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* view = qobject_cast<QuickAddView*>(window.content());
        QVERIFY(view);
        QTRY_COMPARE(window.height(), 380);
        auto* results = view->findChild<QScrollArea*>();
        QVERIFY(results);

        // Two matches: both rows show whole, with nothing to scroll.
        view->searchEdit()->setText(QStringLiteral("B"));
        QTRY_COMPARE(view->resultButtons().size(), 2);
        QTRY_VERIFY(results->isVisible());
        QTRY_VERIFY(results->widget()->height() <= results->viewport()->height());
        // Each row's rectangle, mapped into viewport coordinates, must lie wholly inside the
        // viewport, so no row is cut off.
        for (QPushButton* row : view->resultButtons())
            QVERIFY(results->viewport()->rect().contains(
                QRect(row->mapTo(results->viewport(), QPoint()), row->size())));

        // Many: the list stops at 150 and scrolls; the window grows to keep the form whole.
        view->searchEdit()->setText(QStringLiteral("Ann"));
        QTRY_COMPARE(results->height(), 150);
        QTRY_VERIFY(results->widget()->height() > results->viewport()->height());
        QTRY_VERIFY(window.height() > 380);

        // Without a search the window returns to its resting height.
        view->searchEdit()->clear();
        QTRY_COMPARE(window.height(), 380);
    }

    // With 300 matching students, a keystroke must build only the rows the result area can show
    // rather than one per match. It must also leave the picker's model untouched.
    void aKeyBuildsTheRowsThatShowAndLeavesThePickerAlone()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        constexpr int students = 300;
        for (int i = 0; i < students; ++i)
            enrolled(*context, QStringLiteral("Ann %1").arg(i), QStringLiteral("ann%1@halvern.edu").arg(i));
        QuickAddView view(context.get());
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // These spies catch any row insertion, removal or reset of the picker's model caused by
        // searching.
        QAbstractItemModel* items = view.studentPicker()->model();
        QSignalSpy inserted(items, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(items, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(items, &QAbstractItemModel::modelReset);
        auto* results = view.findChild<QScrollArea*>();
        QVERIFY(results);
        // Built rows that are still alive under the result area (a list that built one row per
        // match and hid the rest would have them all).
        const auto alive = [results] {
            // Rows given up by the list are only destroyed once deferred deletes run, so these are
            // flushed before counting.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return results->findChildren<QPushButton*>().size();
        };
        // The area shows three or four rows; the list builds a few windows' worth at most.
        constexpr int fewRows = 40;

        view.searchEdit()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(view.searchEdit(), QStringLiteral("a"));
        // "a" matches all 300 students, yet fewer than 40 buttons exist; the actual count is
        // printed if the check fails.
        QVERIFY2(alive() < fewRows, qPrintable(QString::number(alive())));
        QVERIFY(!view.resultButtons().isEmpty());
        QCOMPARE(resultNames(view).constFirst(), QStringLiteral("Ann 0"));
        auto* list = view.findChild<LazyCardList*>();
        QVERIFY(list);
        // The lazy list still counts every match even though few rows are built.
        QCOMPARE(list->count(), students);

        // The last match is a key away, built as it is reached.
        QTest::keyClick(view.searchEdit(), Qt::Key_Down);
        // End jumps from the first row to the last match, which is built only when reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Ann 299"));
        QVERIFY2(alive() < fewRows, qPrintable(QString::number(alive())));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Ann 298"));
        // The search now reads "ann 29", which matches Ann 29 and Ann 290 to Ann 299: 1 + 10 = 11.
        QTest::keyClicks(view.searchEdit(), QStringLiteral("nn 29"));
        QCOMPARE(list->count(), 11); // 29 and 290 to 299
        // The picker keeps every student plus its placeholder, 300 + 1 = 301, and none of the
        // spies fired.
        QCOMPARE(view.studentPicker()->count(), students + 1);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(reset.size(), 0);
    }

    // At each step, the students the view offers must equal quickAddActiveStudents on the context,
    // even right after an edit. The rows and picker catch up on a later redraw, hence QTRY.
    void searchResultsFollowTheStore()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ann = enrolled(*context, QStringLiteral("Ann"));
        Student* anna = enrolled(*context, QStringLiteral("Anna"));
        QuickAddView view(context.get());
        view.searchEdit()->setText(QStringLiteral("Ann"));
        QCOMPARE(resultNames(view), QStringList({QStringLiteral("Ann"), QStringLiteral("Anna")}));

        // What the view offers is what a fresh look at the store gives, even before the store
        // has told anyone of the change.
        ann->setFirstName(QStringLiteral("Annette"));
        QCOMPARE(view.activeStudents(), quickAddActiveStudents(*context));
        // Renaming Ann to Annette re-sorts the rows by name and moves her to picker index 2, after
        // the placeholder and Anna.
        QTRY_COMPARE(resultNames(view), QStringList({QStringLiteral("Anna"), QStringLiteral("Annette")}));
        QCOMPARE(view.studentPicker()->itemText(2), QStringLiteral("Annette"));

        enrolled(*context, QStringLiteral("Annabel"));
        // Annabel joins and Anna drops out once her status is Graduated, leaving the placeholder
        // plus two students.
        anna->setStudentStatus(QStringLiteral("Graduated"));
        QCOMPARE(view.activeStudents(), quickAddActiveStudents(*context));
        QTRY_COMPARE(resultNames(view), QStringList({QStringLiteral("Annabel"), QStringLiteral("Annette")}));
        QCOMPARE(view.studentPicker()->count(), 3);
    }

    // Checks what the student area shows: a note while no student is active, and the picker once
    // one is. It also checks the no-matches label for a search, and that Change replaces the
    // search while a student is chosen.
    void studentAreaFollowsTheChoiceAndTheStore()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* grad = enrolled(*context, QStringLiteral("Grad"));
        // Graduated is not active, so the view starts with its note and without the picker.
        grad->setStudentStatus(QStringLiteral("Graduated"));
        QuickAddView view(context.get());
        auto* note = view.findChild<QLabel*>(QStringLiteral("noActiveStudents"));
        QVERIFY(note->isVisibleTo(&view));
        QVERIFY(!view.studentPicker()->isVisibleTo(&view));
        view.titleEdit()->setText(QStringLiteral("Call"));
        QVERIFY(!view.saveButton()->isEnabled());

        // A status edited elsewhere brings the student in at the next drawing.
        grad->setStudentStatus(QStringLiteral("active"));
        // A lower-case "active" status counts as active, and the picker appears on the next
        // redraw.
        QTRY_VERIFY(view.studentPicker()->isVisibleTo(&view));
        QVERIFY(!note->isVisibleTo(&view));
        QCOMPARE(view.studentPicker()->itemText(0), QStringLiteral("Select a student"));

        view.searchEdit()->setText(QStringLiteral("nobody"));
        // Finds the label by its text rather than by object name.
        auto* noMatches = [&] {
            for (QLabel* label : view.findChildren<QLabel*>())
                if (label->text() == QLatin1String("No matching active students."))
                    return label;
            return static_cast<QLabel*>(nullptr);
        }();
        QVERIFY(noMatches && noMatches->isVisibleTo(&view));

        // Choosing through the picker hides the search, even one with no matches, and shows
        // Change.
        choose(view, grad);
        QVERIFY(view.changeButton()->isVisibleTo(&view));
        QVERIFY(!view.searchEdit()->isVisibleTo(&view));
        // Change clears both the choice and the search text.
        view.changeButton()->click();
        QCOMPARE(view.selectedStudentID(), std::nullopt);
        QVERIFY(view.searchEdit()->text().isEmpty());
        QVERIFY(view.searchEdit()->isVisibleTo(&view));
    }
};

QTEST_MAIN(TestQuickAddView)
#include "tst_quickaddview.moc"
