/*
 * Drives StudentsView against a real store in a temporary location, checking the directory list,
 * its filters and empty states, selection shared through AppNavigation, the row menu's sheets,
 * deletion, and how over-long names are shortened. Most tests build a Screen, add students to its
 * context, and only then call open, so the view starts over data already present. Tests that need
 * data to survive a reopen or a raw file write save first. Screen's helpers read what the view
 * shows rather than what the store holds: the listed full names and the empty-state title. A few
 * tests reach past the view to the row delegate, the detail loader, or the SQLite file itself.
 */
#include "TempStore.h"
#include "interactions/views/BulkInteractionView.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/Sqlite.h"
#include "placements/views/CapstoneDetailsView.h"
#include "shell/AppNavigation.h"
#include "shell/AppSettings.h"
#include "students/views/StudentDetailLoader.h"
#include "students/views/StudentDirectoryRow.h"
#include "students/views/StudentEditorView.h"
#include "students/views/StudentOverviewView.h"
#include "students/views/StudentsView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/DisplayText.h"
#include "ui/ElidedLabel.h"
#include "ui/SearchField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Member order matters: ctx is initialised from store, so store must come first. view is declared
// last so it is destroyed first, before the navigation and context it was given.
struct Screen {
    TempStore store;
    // A null context means the store failed to open; each test verifies it before going on.
    std::unique_ptr<ModelContext> ctx = store.open();
    AppNavigation navigation;
    std::unique_ptr<StudentsView> view;

    // Creates the student in the context without saving; tests that need it stored call save
    // themselves.
    Student* add(const QString& first, const QString& status = QStringLiteral("Enrolled"))
    {
        auto* s = ctx->create<Student>();
        s->setFirstName(first);
        s->setStudentStatus(status);
        return s;
    }
    StudentsView& open()
    {
        // The view receives raw pointers to the navigation and context, both owned by this Screen
        // and outliving the view.
        ViewEnvironment env;
        env.navigation = &navigation;
        env.context = ctx.get();
        view = std::make_unique<StudentsView>(env);
        view->resize(1100, 700);
        view->show();
        return *view;
    }
    // Lets the context's change notification reach the screen.
    void settle() { QCoreApplication::processEvents(); }
    QString emptyState() const
    {
        // An empty string when no empty state is shown, so comparisons read plainly either way.
        return view->shownEmptyState() ? view->shownEmptyState()->title() : QString();
    }
    QStringList listed() const
    {
        QStringList out;
        for (const Student* s : view->shownStudents())
            out.append(s->fullName());
        return out;
    }
    void chooseStatus(const QString& text)
    {
        QComboBox* picker = view->statusPicker();
        const int index = picker->findText(text, Qt::MatchExactly);
        // QVERIFY here returns only from this helper; the calling test carries on after a failure
        // is recorded.
        QVERIFY(index >= 0);
        picker->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so the signal a user's choice raises is emitted
        // by hand.
        emit picker->activated(index);
    }
};

} // namespace

class TestStudentsView : public QObject {
    Q_OBJECT
private slots:
    void emptyStore();
    void emptyStatesAndFilterBar();
    void longestFilterChoicesWrapInsteadOfClipping();
    void narrowedListStartsAtItsTopOrAtTheSelection();
    void selectionFollowsNavigation();
    void deleteAfterConfirmation();
    void rowMenuLogsAnInteraction();
    void bulkActionsTakeTheFilteredStudents();
    void failedDeleteKeepsStudent();
    void newStudentRequestIsTaken();
    void loaderFollowsTheStore();
    void timingFlagIsNamed();
    void shortenedRowTextsShowWholeAsTip();
    void aHugeStoredNameIsShownClamped();
    void aLongNameNeverWidensTheOverview();
};

void TestStudentsView::emptyStore()
{
    Screen s;
    QVERIFY(s.ctx);
    StudentsView& view = s.open();
    QCOMPARE(s.emptyState(), QStringLiteral("No students yet"));
    // Two actions; the second is the one that switches to Import & Export.
    QCOMPARE(view.shownEmptyState()->actions().size(), 2);
    QCOMPARE(view.footerCount()->text(), QStringLiteral("0 of 0 students"));
    QVERIFY(!view.bulkActionsButton()->isEnabled());
    QVERIFY(!view.resetButton()->isVisible());
    auto* prompt = qobject_cast<ContentUnavailableView*>(view.detailPane());
    QVERIFY(prompt);
    QCOMPARE(prompt->title(), QStringLiteral("Select a student"));
    QCOMPARE(view.navigationTitle(), QStringLiteral("Students"));

    // "Import & Export" in the empty state switches the section.
    view.shownEmptyState()->actions().at(1)->click();
    // Clicking the action writes the sidebar section into the shared navigation.
    QCOMPARE(s.navigation.section(), std::optional(SidebarSection::importExport));
}

void TestStudentsView::emptyStatesAndFilterBar()
{
    Screen s;
    QVERIFY(s.ctx);
    s.add(QStringLiteral("Gia"), QStringLiteral("Graduated"));
    s.add(QStringLiteral("Wes"), QStringLiteral("withdrawn"));
    s.add(QStringLiteral("Ola"), QStringLiteral("On hold"));
    s.add(QStringLiteral("Ona"), QStringLiteral("on hold"));
    StudentsView& view = s.open();

    // The default filter is Enrolled and none of the four students has that status, so the list is
    // empty while the footer still counts all four.
    QCOMPARE(s.emptyState(), QStringLiteral("No currently enrolled students"));
    QCOMPARE(view.footerCount()->text(), QStringLiteral("0 of 4 students"));
    // Status entries: the fixed ones, a divider, "Not recorded", then the stored texts in plain order.
    QStringList entries;
    for (int i = 0; i < view.statusPicker()->count(); ++i)
        entries.append(view.statusPicker()->itemText(i));
    // Stored statuses that differ only by case, "On hold" and "on hold", stay separate entries;
    // the empty string is the divider.
    QCOMPARE(entries, (QStringList{"Enrolled", "All statuses", "", "Not recorded", "Graduated", "On hold",
                                   "on hold", "withdrawn"}));

    view.shownEmptyState()->actions().at(0)->click(); // "Show all students"
    QCOMPARE(view.statusPicker()->currentText(), QStringLiteral("All statuses"));
    QCOMPARE(s.listed(), (QStringList{"Gia", "Ola", "Ona", "Wes"}));
    QVERIFY(view.resetButton()->isVisible());

    s.chooseStatus(QStringLiteral("on hold"));
    // Choosing the lowercase entry matches only the student stored with exactly that text.
    QCOMPARE(s.listed(), QStringList{"Ona"});

    StudentDirectory f = view.filters();
    f.search = QStringLiteral("zzz");
    view.setFilters(f);
    QCOMPARE(s.emptyState(), QStringLiteral("No matching students"));
    view.shownEmptyState()->actions().at(0)->click(); // "Reset filters"
    // Reset restores the default filters, clears the search field and returns the picker to
    // Enrolled.
    QCOMPARE(view.filters(), StudentDirectory{});
    QCOMPARE(view.searchField()->text(), QString());
    QCOMPARE(view.statusPicker()->currentText(), QStringLiteral("Enrolled"));

    // A blank search is still the default: the enrolled empty state and no Reset.
    f = {};
    f.search = QStringLiteral("   ");
    view.setFilters(f);
    QCOMPARE(s.emptyState(), QStringLiteral("No currently enrolled students"));
    QVERIFY(!view.resetButton()->isVisible());
}

void TestStudentsView::longestFilterChoicesWrapInsteadOfClipping()
{
    Screen s;
    QVERIFY(s.ctx);
    s.add(QStringLiteral("Lee"), QStringLiteral("Leave of absence (extended, pending review)"));
    StudentsView& view = s.open();
    // The screen's width beside the sidebar at the main window's minimum size.
    view.resize(830, 560);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The list's grandparent is the pane whose width must not change.
    QWidget* pane = view.list()->parentWidget()->parentWidget();
    const int paneWidth = pane->width();
    s.chooseStatus(QStringLiteral("Leave of absence (extended, pending review)"));
    QComboBox* campus = view.campusPicker();
    // The last campus choice, together with the longest status and the review attention choice, is
    // meant to make the filter row as long as it can be.
    campus->setCurrentIndex(campus->count() - 1);
    emit campus->activated(campus->count() - 1);
    QComboBox* attention = view.attentionPicker();
    const int review = attention->findText(QStringLiteral("Timing needs review"));
    attention->setCurrentIndex(review);
    emit attention->activated(review);
    s.settle();
    QTRY_VERIFY(view.resetButton()->isVisible());

    // The pane keeps its width (and so do the panes beside it); every picker lies inside it, as
    // wide as its choice needs up to the pane's width, and the row wraps instead.
    QCOMPARE(pane->width(), paneWidth);
    const QRect paneRect(pane->mapTo(&view, QPoint(0, 0)), pane->size());
    for (QWidget* control :
         std::initializer_list<QWidget*>{campus, view.statusPicker(), attention, view.resetButton()}) {
        const QRect inView(control->mapTo(&view, QPoint(0, 0)), control->size());
        QVERIFY2(paneRect.contains(inView), qPrintable(control->accessibleName()));
        // Each control is as wide as its size hint allows, capped at its maximum width, rather
        // than squeezed.
        QCOMPARE(control->width(), std::min(control->sizeHint().width(), control->maximumWidth()));
    }
    // The status picker lying below the campus picker shows that the row wrapped.
    QVERIFY(view.statusPicker()->y() > campus->y());
}

void TestStudentsView::narrowedListStartsAtItsTopOrAtTheSelection()
{
    Screen s;
    QVERIFY(s.ctx);
    QList<Student*> students;
    for (int i = 0; i < 400; ++i)
        students.append(
            s.add(QStringLiteral("%1 %2").arg(i % 10 == 0 ? u"Tenth" : u"Other").arg(i, 3, 10, QChar(u'0'))));
    StudentsView& view = s.open();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = view.list()->verticalScrollBar();
    // The 400 rows must overflow the viewport, or the scroll checks below prove nothing.
    QVERIFY(bar->maximum() > 0);

    // Scrolled half-way down, then narrowed to 40 students: the list shows its top.
    bar->setValue(bar->maximum() / 2);
    view.searchField()->setText(QStringLiteral("Tenth"));
    emit view.searchField()->textChanged(QStringLiteral("Tenth"));
    QCOMPARE(view.shownStudents().size(), 40);
    QCOMPARE(bar->value(), 0);

    // With a selected student still listed, the list shows that student instead.
    s.navigation.setSelectedStudentID(students.at(350)->id()); // "Tenth 350", row 35
    bar->setValue(0);
    // "Tenth 3" matches indices 300 to 390 in steps of ten, which is 10 rows including the
    // selected 350.
    view.searchField()->setText(QStringLiteral("Tenth 3"));
    emit view.searchField()->textChanged(QStringLiteral("Tenth 3"));
    QCOMPARE(view.shownStudents().size(), 10);
    const auto selectedShown = [&] {
        const QModelIndexList rows = view.list()->selectionModel()->selectedIndexes();
        return rows.size() == 1 &&
               view.list()->viewport()->rect().contains(view.list()->visualRect(rows.first()));
    };
    QVERIFY(selectedShown());
    view.searchField()->setText(QString());
    emit view.searchField()->textChanged(QString());
    QCOMPARE(view.shownStudents().size(), 400);
    // Back at 400 rows, the selection at row 350 needs a scrolled list to be visible.
    QVERIFY(bar->value() > 0);
    QVERIFY(selectedShown());
}

void TestStudentsView::selectionFollowsNavigation()
{
    Screen s;
    QVERIFY(s.ctx);
    Student* ann = s.add(QStringLiteral("Ann"));
    Student* bo = s.add(QStringLiteral("Bo"));
    StudentsView& view = s.open();
    QCOMPARE(s.listed(), (QStringList{"Ann", "Bo"}));

    // Choosing a row writes the navigation state; the detail pane and title follow.
    view.list()->setCurrentIndex(view.list()->model()->index(1, 0));
    // Setting the current row is enough to write the selection into the navigation.
    QCOMPARE(s.navigation.selectedStudentID(), std::optional(bo->id()));
    QCOMPARE(view.navigationTitle(), QStringLiteral("Bo"));
    auto* loader = qobject_cast<StudentDetailLoader*>(view.detailPane());
    QVERIFY(loader);
    QCOMPARE(loader->id(), bo->id());
    QVERIFY(!loader->showsPlaceholder());

    // Return on the focused row opens it, as a click does.
    s.navigation.setSelectedStudentID(std::nullopt);
    view.list()->selectionModel()->setCurrentIndex(view.list()->model()->index(0, 0),
                                                   QItemSelectionModel::NoUpdate);
    QTest::keyClick(view.list(), Qt::Key_Return);
    QCOMPARE(s.navigation.selectedStudentID(), std::optional(ann->id()));
    // Selecting Bo first makes the next write to Ann a real change that the view must react to.
    s.navigation.setSelectedStudentID(bo->id());

    // A write from elsewhere moves the highlight and builds a fresh detail screen.
    s.navigation.setSelectedStudentID(ann->id());
    QCOMPARE(view.list()->selectionModel()->selectedIndexes().value(0).row(), 0);
    QCOMPARE(qobject_cast<StudentDetailLoader*>(view.detailPane())->id(), ann->id());

    // Filtering the selection out keeps the detail and title, highlights nothing, shows the hint.
    StudentDirectory f;
    f.search = QStringLiteral("bo");
    view.setFilters(f);
    // Filtering leaves the navigation's selection untouched even though Ann is no longer listed.
    QCOMPARE(s.navigation.selectedStudentID(), std::optional(ann->id()));
    QVERIFY(view.list()->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(view.hiddenSelectionHint()->isVisible());
    QCOMPARE(view.navigationTitle(), QStringLiteral("Ann"));

    // A selected id that names no student: the loader's placeholder, "Students", the hint.
    s.navigation.setSelectedStudentID(QUuid::createUuid());
    QVERIFY(qobject_cast<StudentDetailLoader*>(view.detailPane())->showsPlaceholder());
    QCOMPARE(view.navigationTitle(), QStringLiteral("Students"));
    QVERIFY(view.hiddenSelectionHint()->isVisible());
}

void TestStudentsView::deleteAfterConfirmation()
{
    Screen s;
    QVERIFY(s.ctx);
    Student* ann = s.add(QStringLiteral("Ann"));
    Student* bo = s.add(QStringLiteral("Bo"));
    // The matter belongs to Ann, so the final reopen checks that deleting her also removed it from
    // the store.
    auto* matter = s.ctx->create<AdvisingMatter>(QStringLiteral("M"), MatterCategory::other);
    matter->setStudent(ann);
    QVERIFY(s.ctx->save());
    s.navigation.setSelectedStudentID(ann->id());
    StudentsView& view = s.open();

    // The row menu: three sheets, then the deletion.
    std::unique_ptr<QMenu> menu(view.rowMenu(bo->id(), &view));
    QStringList labels;
    for (QAction* a : menu->actions())
        labels.append(a->text());
    QCOMPARE(labels,
             (QStringList{"Log Interaction…", "New Matter…", "Capstone Details…", "", "Delete Student"}));

    // Cancelling deletes nothing.
    menu->actions().last()->trigger();
    menu.reset();
    QVERIFY(view.deleteConfirmation());
    // The message reads in a couple of lines, not a narrow strip.
    const auto* message = view.deleteConfirmation()->findChild<QLabel*>(QStringLiteral("alertMessage"));
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    // The message wraps to at most three lines at its own width, so the alert is wide enough.
    QVERIFY(message->heightForWidth(message->width()) <= 3 * message->fontMetrics().lineSpacing());
    view.deleteConfirmation()->button(QMessageBox::Cancel)->click();
    // Cancel leaves both students in place.
    QCOMPARE(*s.ctx->fetchCount<Student>(), 2);

    // Deleting another student leaves the selection alone.
    view.requestDeletion(bo->id());
    QPushButton* confirm = nullptr;
    for (QAbstractButton* b : view.deleteConfirmation()->buttons()) {
        // The confirm button is found by its text, which names the student being deleted.
        if (b->text() == QStringLiteral("Delete Bo"))
            confirm = qobject_cast<QPushButton*>(b);
    }
    QVERIFY(confirm);
    confirm->click();
    QCOMPARE(s.listed(), QStringList{"Ann"});
    // Ann stays selected because only Bo was deleted.
    QCOMPARE(s.navigation.selectedStudentID(), std::optional(ann->id()));

    // Deleting the selected student clears the selection and removes its records from the store.
    view.deleteStudent(ann->id());
    QCOMPARE(s.navigation.selectedStudentID(), std::nullopt);
    QCOMPARE(qobject_cast<ContentUnavailableView*>(view.detailPane())->title(),
             QStringLiteral("Select a student"));
    QCOMPARE(view.navigationTitle(), QStringLiteral("Students"));
    QCOMPARE(s.emptyState(), QStringLiteral("No students yet"));
    // The view goes before the context it uses; reopening from the file shows that both deletions
    // were saved.
    s.view.reset();
    s.ctx.reset();
    auto reopened = s.store.open();
    QCOMPARE(*reopened->fetchCount<Student>(), 0);
    QCOMPARE(*reopened->fetchCount<AdvisingMatter>(), 0);
}

void TestStudentsView::bulkActionsTakeTheFilteredStudents()
{
    Screen s;
    QVERIFY(s.ctx);
    AppSettings::setAdvisorName(QStringLiteral("Jordan Reyes"));
    Student* ann = s.add(QStringLiteral("Ann"));
    s.add(QStringLiteral("Gil"), QStringLiteral("Graduated"));
    Student* bo = s.add(QStringLiteral("Bo"));
    QVERIFY(s.ctx->save());
    StudentsView& view = s.open();
    QVERIFY(view.bulkActionsButton()->isEnabled());

    view.bulkActionsButton()->click();
    BulkInteractionView* sheet = view.bulkSheet();
    QVERIFY(sheet);
    QVERIFY(sheet->isVisible());
    // Gil is graduated and filtered out, so the sheet gets only the two enrolled students in
    // listed order.
    QCOMPARE(sheet->students(), (QList<Student*>{ann, bo}));
    QCOMPARE(sheet->advisorName(), QStringLiteral("Jordan Reyes"));
    sheet->cancel();

    // Nothing matches: the action is off.
    QTest::keyClicks(view.searchField()->lineEdit(), QStringLiteral("nobody"));
    QTRY_VERIFY(!view.bulkActionsButton()->isEnabled());
}

void TestStudentsView::rowMenuLogsAnInteraction()
{
    Screen s;
    QVERIFY(s.ctx);
    s.add(QStringLiteral("Ann"));
    Student* bo = s.add(QStringLiteral("Bo"));
    QVERIFY(s.ctx->save());
    StudentsView& view = s.open();

    std::unique_ptr<QMenu> menu(view.rowMenu(bo->id(), &view));
    // The first row action is Log Interaction.
    QAction* log = menu->actions().first();
    QVERIFY(log->isEnabled());
    const QDateTime before = QDateTime::currentDateTime();
    log->trigger();
    menu.reset();

    // A new draft dated now, for that student; saving it files the interaction under Bo.
    InteractionEditorView* editor = view.interactionEditor();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Add Interaction"));
    QCOMPARE(editor->studentID(), bo->id());
    QVERIFY(editor->draft().isNew);
    // The draft's date lies within five seconds of the moment just before the trigger.
    QVERIFY(qAbs(editor->draft().date.secsTo(before)) < 5);
    QTest::keyClicks(editor->subjectEdit(), QStringLiteral("Check-in"));
    editor->save();
    QVERIFY2(!editor->saveError(), qPrintable(editor->saveError().value_or(QString())));
    QCOMPARE(bo->interactions().size(), 1);
    QCOMPARE(bo->interactions().first()->subject(), QStringLiteral("Check-in"));
    // The editor closes itself after a successful save, which may happen after this call returns.
    QTRY_VERIFY(!view.interactionEditor());

    // "New Matter…": the matter editor fixed to that student, category "Other".
    menu.reset(view.rowMenu(bo->id(), &view));
    menu->actions().at(1)->trigger();
    menu.reset();
    MatterEditorView* matterEditor = view.matterEditor();
    QVERIFY(matterEditor);
    QCOMPARE(matterEditor->fixedStudentID(), std::optional(bo->id()));
    // With the student fixed, the editor offers no student picker.
    QCOMPARE(matterEditor->studentPicker(), nullptr);
    QCOMPARE(matterEditor->draft().category, MatterCategory::other);
    QTest::keyClicks(matterEditor->titleEdit(), QStringLiteral("Course overload"));
    matterEditor->save();
    QCOMPARE(bo->matters().size(), 1);
    QTRY_VERIFY(!view.matterEditor());

    // "Capstone Details…": the capstone sheet of that student.
    menu.reset(view.rowMenu(bo->id(), &view));
    QAction* capstone = menu->actions().at(2);
    QVERIFY(capstone->isEnabled());
    capstone->trigger();
    menu.reset();
    CapstoneDetailsView* capstoneSheet = view.capstoneEditor();
    QVERIFY(capstoneSheet);
    QTest::keyClicks(capstoneSheet->titleField(), QStringLiteral("Readmissions"));
    capstoneSheet->save();
    QCOMPARE(bo->capstoneTitle(), QStringLiteral("Readmissions"));
    QTRY_VERIFY(!view.capstoneEditor());
}

void TestStudentsView::failedDeleteKeepsStudent()
{
    Screen s;
    QVERIFY(s.ctx);
    Student* ann = s.add(QStringLiteral("Ann"));
    QVERIFY(s.ctx->save());
    s.navigation.setSelectedStudentID(ann->id());
    StudentsView& view = s.open();
    // Every save now fails, so the deletion must roll back and report the failure.
    s.ctx->setSaveFailureForTesting(true);
    view.deleteStudent(ann->id());
    s.settle();
    // Settling first lets any change notifications arrive before the state is checked.
    QVERIFY(!ann->isDeleted());
    QCOMPARE(s.listed(), QStringList{"Ann"});
    QCOMPARE(s.navigation.selectedStudentID(), std::optional(ann->id()));
    QVERIFY(view.deleteErrorAlert());
    QCOMPARE(view.deleteErrorAlert()->text(), QStringLiteral("Unable to delete student"));
    QVERIFY(!view.deleteErrorAlert()->informativeText().isEmpty());
}

void TestStudentsView::newStudentRequestIsTaken()
{
    Screen s;
    QVERIFY(s.ctx);
    s.add(QStringLiteral("Gia"), QStringLiteral("Graduated"));
    s.navigation.setNewStudentRequested(true);
    StudentsView& view = s.open();
    // The request is taken only after the view exists, and the editor appears asynchronously,
    // hence the QTRY.
    QTRY_COMPARE(s.navigation.newStudentRequested(), false);
    auto* editor = view.findChild<StudentEditorView*>();
    QVERIFY(editor);
    QVERIFY(editor->isAdding());

    // Saving selects the new student; it is "Enrolled", so it is listed under the default filters.
    QTest::keyClicks(editor->textField(QStringLiteral("First Name")), QStringLiteral("Nia"));
    editor->save();
    const auto id = s.navigation.selectedStudentID();
    QVERIFY(id);
    s.settle();
    QCOMPARE(view.navigationTitle(), QStringLiteral("Nia"));
    QCOMPARE(s.listed(), QStringList{"Nia"});
    QVERIFY(!view.hiddenSelectionHint()->isVisible());

    // A second request opens the sheet again.
    s.navigation.setNewStudentRequested(true);
    // With the view already open, the flag is cleared at once, but the second editor still appears
    // later.
    QCOMPARE(s.navigation.newStudentRequested(), false);
    QTRY_COMPARE(view.findChildren<StudentEditorView*>().size(), 1);
}

void TestStudentsView::loaderFollowsTheStore()
{
    Screen s;
    QVERIFY(s.ctx);
    Student* ann = s.add(QStringLiteral("Ann"));
    QVERIFY(s.ctx->save());
    StudentDetailLoader loader(s.ctx.get(), ann->id());
    QVERIFY(!loader.showsPlaceholder());
    // Removal without saving is enough for the loader to switch to its placeholder once events are
    // processed.
    s.ctx->remove(ann);
    s.settle();
    QVERIFY(loader.showsPlaceholder());
    // Undoing the delete brings the student back with a fresh detail screen.
    s.ctx->rollback();
    s.settle();
    QVERIFY(!loader.showsPlaceholder());

    StudentDetailLoader missing(s.ctx.get(), QUuid::createUuid());
    // A loader built for an unknown id starts in its placeholder, titled as not found.
    QVERIFY(missing.showsPlaceholder());
    QCOMPARE(qobject_cast<ContentUnavailableView*>(missing.currentWidget())->title(),
             QStringLiteral("Student not found"));
}

void TestStudentsView::timingFlagIsNamed()
{
    Screen s;
    QVERIFY(s.ctx);
    Student* ann = s.add(QStringLiteral("Ann"));
    ann->setTimelineReviewReason(QStringLiteral(" ")); // a blank note still flags the row
    s.add(QStringLiteral("Bea"));
    QVERIFY(s.ctx->save());
    StudentsView& view = s.open();
    QListView* list = view.list();
    auto* delegate = qobject_cast<StudentDirectoryRowDelegate*>(list->itemDelegate());
    QVERIFY(delegate);

    // The flag sits at the right end of the row's first line; the avatar at its left.
    const auto helpAt = [&](int row, bool onFlag) {
        const QModelIndex index = list->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.rect = list->visualRect(index);
        // The flag spot is 16 pixels in from the right edge and the avatar spot 20 in from the
        // left, both 21 down from the row's top.
        const QPoint pos = onFlag ? QPoint(option.rect.right() - 16, option.rect.top() + 21)
                                  : QPoint(option.rect.left() + 20, option.rect.top() + 21);
        return delegate->helpTextAt(option, index, pos);
    };
    // Ann sorts first, so row 0 is the flagged student.
    QCOMPARE(view.shownStudents().first(), ann);
    QCOMPARE(helpAt(0, true), QStringLiteral("Timing needs review"));
    QCOMPARE(helpAt(0, false), QString());
    QCOMPARE(helpAt(1, true), QString());
    QCOMPARE(list->model()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Timing needs review"));
    // An unflagged row has no accessible description at all, rather than an empty one.
    QVERIFY(!list->model()->index(1, 0).data(Qt::AccessibleDescriptionRole).isValid());
}

// A row narrower than its texts shortens them and gives them whole as its tooltip: the name and
// subtitle over the first line, the badges over the second; a row wide enough gives none.
void TestStudentsView::shortenedRowTextsShowWholeAsTip()
{
    Screen s;
    QVERIFY(s.ctx);
    Student* student = s.add(QStringLiteral("Maximiliana"),
                             QStringLiteral("Enrolled part-time pending the registrar's approval"));
    student->setLastName(QStringLiteral("Oyelaran-Castellanos de la Fuente"));
    QVERIFY(s.ctx->save());
    StudentsView& view = s.open();
    s.chooseStatus(QStringLiteral("All statuses"));
    QListView* list = view.list();
    auto* delegate = qobject_cast<StudentDirectoryRowDelegate*>(list->itemDelegate());
    QVERIFY(delegate);
    const QModelIndex index = list->model()->index(0, 0);
    QVERIFY(index.isValid());
    // The expected texts are computed from the same row content the delegate uses, at the model's
    // current time.
    const auto row = StudentDirectoryRowContent::of(
        *student, qobject_cast<StudentDirectoryModel*>(list->model())->now(), 3);
    const auto helpAt = [&](int width, bool badgeLine) {
        QStyleOptionViewItem option;
        option.font = list->font();
        // The height comes from the delegate's size hint, so only the width changes between 240
        // and 1200.
        option.rect = QRect(0, 0, width, delegate->sizeHint(option, index).height());
        // x 60 falls in the text area; y 12 is on the first line, and six pixels above the bottom
        // is on the badge line.
        return delegate->helpTextAt(option, index, QPoint(60, badgeLine ? option.rect.bottom() - 6 : 12));
    };
    QCOMPARE(helpAt(240, false), row.subtitle.isEmpty() ? row.name : row.name + u'\n' + row.subtitle);
    // The badge tooltip joins status and contact text with a middle dot between spaces.
    QCOMPARE(helpAt(240, true), row.statusText + QStringLiteral(" \u00B7 ") + row.contactText);
    QCOMPARE(helpAt(1200, false), QString());
    QCOMPARE(helpAt(1200, true), QString());
}

QTEST_MAIN(TestStudentsView)
// A name of megabytes (stored by an old import) lists and opens: every label and row lays out only
// its first characters.
void TestStudentsView::aHugeStoredNameIsShownClamped()
{
    Screen s;
    const QUuid id = s.add(QStringLiteral("Ann"))->id();
    QVERIFY(s.ctx->save());
    QString lastName;
    // Nine-character chunks until at least 5,000,000: 555,556 chunks make 5,000,004 characters,
    // inside the reservation.
    lastName.reserve(5'000'010);
    while (lastName.size() < 5'000'000)
        lastName += QStringLiteral("Longname ");
    // A save refuses a name this long today: written into the store file as an old import left it.
    s.ctx.reset();
    {
        // The database handle lives in this block, so it is closed before the store is reopened.
        sqlite::Database db;
        QVERIFY(db.open(s.store.path(), SQLITE_OPEN_READWRITE));
        // With no WHERE clause the update covers every row, and Ann is the only student.
        sqlite::Statement update = db.prepare("UPDATE \"Student\" SET \"lastName\" = ?");
        update.bindText(1, lastName);
        QVERIFY(update.run());
    }
    s.ctx = s.store.open();
    QVERIFY(s.ctx);
    Student* student = s.ctx->find<Student>(id);
    QVERIFY(student);
    QCOMPARE(student->lastName(), lastName);
    // The expected display is the first maxDisplayedCharacters − 1 characters plus an ellipsis,
    // exactly maxDisplayedCharacters in all.
    const QString shown = student->fullName().left(maxDisplayedCharacters - 1) + u'\u2026';

    StudentsView& view = s.open();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(s.listed().size(), 1);
    QCOMPARE(view.list()->model()->index(0, 0).data().toString(), shown);

    view.list()->setCurrentIndex(view.list()->model()->index(0, 0));
    QCOMPARE(view.navigationTitle(), shown);
    auto* loader = qobject_cast<StudentDetailLoader*>(view.detailPane());
    QVERIFY(loader && loader->detailView());
    (void)view.grab(); // lays out and paints the list row, the header and the overview
    auto* header = loader->detailView()->findChild<ElidedLabel*>();
    QVERIFY(header);
    QCOMPARE(header->fullText(), shown);
    auto* overviewName = loader->detailView()->findChild<ElidedLabel*>(QStringLiteral("overviewName"));
    QVERIFY(overviewName);
    QCOMPARE(overviewName->fullText(), shown);
    const auto labels = loader->detailView()->findChildren<QLabel*>();
    // No label in the detail view holds more than the clamp, so no text of megabytes is laid out.
    QVERIFY(std::all_of(labels.begin(), labels.end(),
                        [](const QLabel* l) { return l->text().size() <= maxDisplayedCharacters; }));
}

// A last name of one 10,000-character word: the overview's big name is shortened with an
// ellipsis, whole in its tooltip, and the pane keeps its width.
void TestStudentsView::aLongNameNeverWidensTheOverview()
{
    Screen s;
    Student* student = s.add(QStringLiteral("Ann"));
    // A single 10,000-character word has no break point, so only eliding can keep it narrow.
    student->setLastName(QString(10'000, u'W'));
    QVERIFY(s.ctx->save());
    StudentsView& view = s.open();
    view.resize(1042, 619);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.list()->setCurrentIndex(view.list()->model()->index(0, 0));
    auto* loader = qobject_cast<StudentDetailLoader*>(view.detailPane());
    QVERIFY(loader && loader->detailView());
    (void)view.grab();
    s.settle();
    auto* name = loader->detailView()->findChild<ElidedLabel*>(QStringLiteral("overviewName"));
    QVERIFY(name);
    QCOMPARE(view.width(), 1042);
    const auto* page = loader->detailView()->findChild<StudentOverviewView*>()->findChild<QScrollArea*>();
    QVERIFY(page);
    // The scroll area's content must be no wider than its viewport; otherwise the name has widened
    // the page.
    QVERIFY2(page->widget()->width() <= page->viewport()->width(),
             qPrintable(QString::number(page->widget()->width())));
    // The name's right edge, mapped into the view, stays inside the view's width.
    QVERIFY2(name->mapTo(&view, QPoint(name->width(), 0)).x() <= view.width(),
             qPrintable(QString::number(name->width())));
    QVERIFY(name->text().endsWith(u'\u2026'));
    // The tooltip holds the name as displayText renders it, rather than the raw stored text.
    QCOMPARE(name->toolTip(), displayText(student->fullName()));
}

#include "tst_studentsview.moc"
