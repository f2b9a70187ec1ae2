/*
 * Widget tests for the needs-contact screen, which lists enrolled students with no qualifying
 * contact within the window the tests imply: three months from the last qualifying contact, or
 * from record creation when there is none. Each test adds students to an unsaved temporary store,
 * builds a `NeedsContactView` from a screen environment over the context and pins the clock. The
 * tests then check the overdue and on-leave sections, the footer count of hidden non-enrolled
 * students, search, the minute redraw, logging contact through an `InteractionEditorView` sheet,
 * keyboard focus paths through the lazily built row list, and opening a student in the section
 * stack.
 */
#include "app/views/SectionScreens.h"
#include "app/views/StackedSection.h"
#include "app/views/StudentDestination.h"
#include "interactions/views/InteractionEditorView.h"
#include "interactions/views/NeedsContactRow.h"
#include "interactions/views/NeedsContactView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "shell/AppNavigation.h"
#include "ui/LazyCardList.h"
#include "ui/SearchField.h"
#include "ui/ToggleSwitch.h"

#include "ScreenEnvironment.h"
#include "TempStore.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Fixed reference moment; creation dates and interaction dates are offsets from it.
const QDateTime now(QDate(2025, 6, 2), QTime(10, 0));

// The store is declared before the context so it outlives it, the same as in the editor tests.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();

    // Adds a student without saving, all with the same last name and location, so rows are told
    // apart by first name and each differs only in status and creation time.
    Student* add(const QString& first, const QString& status, const QDateTime& created)
    {
        auto* s = ctx->create<Student>();
        s->setFirstName(first);
        s->setLastName(QStringLiteral("Lee"));
        s->setStudentStatus(status);
        s->setLocation(QStringLiteral("Marrisford"));
        s->setMsCreated(created);
        return s;
    }
};

// Collects each row's accessible name, which the tests expect to be the full name, in list order.
QStringList names(const QList<NeedsContactRow*>& rows)
{
    QStringList out;
    for (const NeedsContactRow* row : rows)
        out.append(row->accessibleName());
    return out;
}

// Sets the picker to an outcome and emits `activated` by hand, since `setCurrentIndex` does not.
void pick(QComboBox* picker, InteractionOutcome outcome)
{
    const int index = picker->findData(int(outcome));
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

} // namespace

class TestNeedsContactView : public QObject {
    Q_OBJECT

private slots:
    // Clears stored application settings once, so preferences kept by an earlier run cannot change
    // the views' starting state.
    void initTestCase() { QSettings().clear(); }

    void listsRowsAndTheHiddenCount()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // Created four and five months back, so the first two are overdue; the graduated one is
        // overdue but hidden, and the one created a month ago is not yet due.
        f.add(QStringLiteral("Noor"), QStringLiteral("Enrolled"), now.addMonths(-4));
        f.add(QStringLiteral("Ama"), QStringLiteral("Enrolled"), now.addMonths(-5));
        f.add(QStringLiteral("Gil"), QStringLiteral("Graduated"), now.addMonths(-5));
        f.add(QStringLiteral("Cai"), QStringLiteral("Enrolled"), now.addMonths(-1));
        QDateTime clock = now;
        NeedsContactView view(screenEnvironment(*f.ctx));
        view.setClock([&clock] { return clock; });

        QCOMPARE(view.overdueHeader()->text(), QStringLiteral("Overdue for contact (2)"));
        // The student created longer ago, and so due earlier, is listed first.
        QCOMPARE(names(view.overdueRows()), (QStringList{"Ama Lee", "Noor Lee"}));
        QCOMPARE(view.overdueRows().first()->shownTexts(),
                 (QStringList{"Ama Lee", "Marrisford · Enrolled",
                              "No qualifying contact recorded; measured from record creation.",
                              "Due Apr 2, 2025", "Needs contact", "Log contact"}));
        QVERIFY(!view.noOverdueLabel()->isVisibleTo(&view));
        QVERIFY(view.pausedSection()->isHidden());
        QCOMPARE(
            view.footerLabel()->text(),
            QStringLiteral("1 student is overdue but not currently enrolled, so they are not listed here."));
        // "Show them" is offered only while non-enrolled students are being hidden.
        QVERIFY(!view.showThemButton()->isHidden());

        // The button turns on the include switch, which brings the graduated student into the list
        // and hides the button.
        view.showThemButton()->click();
        QVERIFY(view.includeSwitch()->isChecked());
        QCOMPARE(names(view.overdueRows()), (QStringList{"Ama Lee", "Gil Lee", "Noor Lee"}));
        QCOMPARE(view.footerLabel()->text(),
                 QStringLiteral("Including students who are not currently enrolled."));
        QVERIFY(view.showThemButton()->isHidden());

        view.includeSwitch()->click();
        QVERIFY(!view.includeNotEnrolled());
        QCOMPARE(view.overdueRows().size(), 2);
    }

    void searchAndClearSearch()
    {
        Fixture f;
        QVERIFY(f.ctx);
        f.add(QStringLiteral("Noor"), QStringLiteral("Enrolled"), now.addMonths(-4));
        f.add(QStringLiteral("Gil"), QStringLiteral("Withdrawn"), now.addMonths(-5));
        // Overdue by age but on approved leave since yesterday, so listed under the paused section
        // with no "Log contact" button.
        Student* paused = f.add(QStringLiteral("Pia"), QStringLiteral("Enrolled"), now.addMonths(-5));
        auto* leave = f.ctx->create<LeavePeriod>();
        leave->setStatus(LeaveStatus::approved);
        leave->setApprovedStart(now.addDays(-1));
        leave->setStudent(paused);
        NeedsContactView view(screenEnvironment(*f.ctx));
        view.setClock([] { return now; });
        QVERIFY(!view.pausedSection()->isHidden());
        QCOMPARE(view.pausedHeader()->text(), QStringLiteral("On approved leave (1)"));
        QCOMPARE(view.pausedRows().first()->shownTexts(),
                 (QStringList{"Pia Lee", "Marrisford · Enrolled", "Paused (approved leave)"}));
        QVERIFY(!view.pausedRows().first()->logButton());

        // Search is applied after a delay, so the test polls until the view's search matches what
        // was typed.
        QTest::keyClicks(view.searchField()->lineEdit(), QStringLiteral("zz"));
        QTRY_COMPARE(view.search(), QStringLiteral("zz"));
        QCOMPARE(view.overdueHeader()->text(), QStringLiteral("Overdue for contact (0)"));
        QCOMPARE(view.noOverdueLabel()->text(), QStringLiteral("No overdue students match your search."));
        QVERIFY(!view.clearSearchButton()->isHidden());
        // The paused section hides when the search leaves it empty, while the footer's hidden
        // count stays at the withdrawn student.
        QVERIFY(view.pausedSection()->isHidden());
        // The hidden count ignores the search.
        QVERIFY(view.footerLabel()->text().startsWith(QStringLiteral("1 student is overdue")));

        view.clearSearchButton()->click();
        QCOMPARE(view.search(), QString());
        QCOMPARE(view.searchField()->draft(), QString());
        QCOMPARE(names(view.overdueRows()), QStringList{"Noor Lee"});

        // Once the last overdue row's student is removed, the empty label switches to the caseload
        // message and the clear-search button goes away, since no search is active.
        f.ctx->remove(f.ctx->find<Student>(view.overdueRows().first()->studentID()));
        QTRY_VERIFY(view.overdueRows().isEmpty());
        QCOMPARE(view.noOverdueLabel()->text(),
                 QStringLiteral("No students are overdue for contact in this caseload."));
        QVERIFY(view.clearSearchButton()->isHidden());
    }

    // A student falls due half a minute from now, and a completed call is dated just ahead: both
    // change the list at the first tick after their moment, without any edit.
    void theTickMovesStudentsInAndOut()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // Created three months minus thirty seconds back, so due thirty seconds after `now`.
        f.add(QStringLiteral("Dee"), QStringLiteral("Enrolled"), now.addMonths(-3).addSecs(30));
        Student* eli = f.add(QStringLiteral("Eli"), QStringLiteral("Enrolled"), now.addMonths(-6));
        // A completed call dated twenty seconds ahead does not qualify until the clock passes it,
        // so the second student is overdue at first.
        auto* call = f.ctx->create<Interaction>(now.addSecs(20), InteractionKind::call);
        call->setOutcome(InteractionOutcome::completed);
        call->setStudent(eli);
        QDateTime clock = now;
        NeedsContactView view(screenEnvironment(*f.ctx));
        view.setClock([&clock] { return clock; });
        QCOMPARE(view.redrawTimer()->interval(), 60 * 1000);
        QCOMPARE(names(view.overdueRows()), QStringList{"Eli Lee"});

        // One minute on, the first student has fallen due and the call has become qualifying
        // contact; the 1 ms interval makes the next tick come at once.
        clock = now.addSecs(60);
        view.redrawTimer()->setInterval(1);
        QTRY_COMPARE(names(view.overdueRows()), QStringList{"Dee Lee"});
    }

    void logContactRecordsThroughTheSheet()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Student* noor = f.add(QStringLiteral("Noor"), QStringLiteral("Enrolled"), now.addMonths(-4));
        NeedsContactView view(screenEnvironment(*f.ctx));
        view.setClock([] { return now; });
        view.show();

        // "Log contact" opens an add sheet for that row's student, dated at the view's clock and
        // defaulting to scheduled.
        view.overdueRows().first()->logButton()->click();
        QPointer<InteractionEditorView> sheet = view.loggingSheet();
        QVERIFY(sheet);
        QCOMPARE(view.loggingTarget(), std::optional(noor->id()));
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Add Interaction"));
        QCOMPARE(sheet->studentID(), noor->id());
        QCOMPARE(sheet->draft().date, now);
        QCOMPARE(sheet->draft().outcome, InteractionOutcome::scheduled);

        // Saved as scheduled: not contact, so the student stays listed.
        QTest::keyClicks(sheet->subjectEdit(), QStringLiteral("Check-in"));
        sheet->save();
        // Saving closes and deletes the sheet, which nulls the `QPointer` and clears the logging
        // target.
        QTRY_VERIFY(!sheet);
        QVERIFY(!view.loggingTarget());
        QCOMPARE(noor->interactions().size(), 1);
        // Processing events lets the view redraw after the save; a scheduled interaction is not
        // contact, so the student stays listed.
        QCoreApplication::processEvents();
        QCOMPARE(names(view.overdueRows()), QStringList{"Noor Lee"});

        view.overdueRows().first()->logButton()->click();
        sheet = view.loggingSheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->subjectEdit(), QStringLiteral("Call"));
        // A completed call now qualifies, so the student leaves the list.
        pick(sheet->outcomePicker(), InteractionOutcome::completed);
        sheet->save();
        QTRY_VERIFY(view.overdueRows().isEmpty());
    }

    void tabReachesEverySectionAndArrowsEveryRow()
    {
        Fixture f;
        QVERIFY(f.ctx);
        Student* ama = f.add(QStringLiteral("Ama"), QStringLiteral("Enrolled"), now.addMonths(-5));
        Student* noor = f.add(QStringLiteral("Noor"), QStringLiteral("Enrolled"), now.addMonths(-4));
        f.add(QStringLiteral("Gil"), QStringLiteral("Graduated"), now.addMonths(-5));
        NeedsContactView view(screenEnvironment(*f.ctx));
        view.setClock([] { return now; });
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // A redraw that changes nothing keeps the rows, and the focus with them.
        view.refresh();
        // Rows keep their own height when the list is shorter than the screen.
        QTRY_COMPARE(view.overdueRows().first()->height(), view.overdueRows().first()->sizeHint().height());

        view.searchField()->lineEdit()->setFocus();
        QList<QWidget*> visited;
        // Four Tab presses from the search field record the focus path: switch, first row, its
        // button, then the widget after the list.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        const QList<NeedsContactRow*> rows = view.overdueRows();
        QCOMPARE(rows.first()->studentID(), ama->id());
        QCOMPARE(rows.last()->studentID(), noor->id());
        // Tab goes through the first row, then leaves the list for what follows it.
        QCOMPARE(visited, (QList<QWidget*>{view.includeSwitch(), rows.at(0), rows.at(0)->logButton(),
                                           view.showThemButton()}));
        // Shift+Tab comes back into the list at its last row.
        QTest::keyClick(view.showThemButton(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), rows.at(1)->logButton());
        // Up and Down move between the rows, keeping to the row or to its "Log contact".
        QTest::keyClick(rows.at(1)->logButton(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), rows.at(0)->logButton());
        QTest::keyClick(rows.at(0)->logButton(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rows.at(1)->logButton());
        rows.at(0)->setFocus();
        QTest::keyClick(rows.at(0), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rows.at(1));

        // Space on the focused "Log contact" opens the sheet for that row's student.
        rows.at(1)->logButton()->setFocus();
        QTest::keyClick(rows.at(1)->logButton(), Qt::Key_Space);
        QVERIFY(view.loggingSheet());
        QCOMPARE(view.loggingSheet()->studentID(), noor->id());
        view.loggingSheet()->reject();
        QTRY_VERIFY(!view.loggingSheet());
    }

    // A long list builds only the rows in view; a change of one student rebuilds only its row.
    void longListBuildsOnlyTheWindow()
    {
        Fixture f;
        QVERIFY(f.ctx);
        QList<Student*> students;
        // 400 students created over sixty days starting six months back; even the newest is
        // overdue under the three-month window, so all 400 are listed.
        for (int i = 0; i < 400; ++i)
            students.append(f.add(QStringLiteral("S%1").arg(i, 3, 10, QChar(u'0')),
                                  QStringLiteral("Enrolled"), now.addMonths(-6).addDays(i % 60)));
        NeedsContactView view(screenEnvironment(*f.ctx));
        view.setClock([] { return now; });
        view.resize(900, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QCOMPARE(view.overdueHeader()->text(), QStringLiteral("Overdue for contact (400)"));
        QCOMPARE(view.overdueList()->count(), 400);
        QTRY_VERIFY(!view.overdueList()->shownKeys().isEmpty());
        const QList<QWidget*> built = view.overdueList()->builtWidgets();
        // Only the rows in view are built, under sixty of them for a 600-pixel window.
        QVERIFY(built.size() < 60);

        QPointer<NeedsContactRow> first = static_cast<NeedsContactRow*>(built.first());
        QPointer<NeedsContactRow> second = static_cast<NeedsContactRow*>(built.at(1));
        const QUuid firstID = first->studentID();
        // Changing one student and refreshing destroys only that row; its neighbour survives, and
        // `build` makes a fresh row that shows the new location.
        f.ctx->find<Student>(firstID)->setLocation(QStringLiteral("Quellby"));
        view.refresh();
        QTRY_VERIFY(!first);
        QVERIFY(second);
        auto* rebuilt = static_cast<NeedsContactRow*>(view.overdueList()->build(firstID));
        QVERIFY(rebuilt->shownTexts().contains(QStringLiteral("Quellby · Enrolled")));

        // Tab reaches the first row in view and its "Log contact"; Down the next row.
        QCoreApplication::processEvents();
        view.searchField()->lineEdit()->setFocus();
        QTest::keyClick(view.searchField()->lineEdit(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rebuilt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rebuilt->logButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), second->logButton());
        // Far down the list, Tab still leaves it in one press.
        for (int i = 0; i < 300; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("logContact"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!view.overdueList()->isAncestorOf(QApplication::focusWidget()));
    }

    void rowsOpenTheStudentInTheSectionStack()
    {
        Fixture f;
        QVERIFY(f.ctx);
        // A long-past creation date keeps the student overdue without a test clock. The student is
        // saved before the screen is built.
        Student* noor =
            f.add(QStringLiteral("Noor"), QStringLiteral("Enrolled"), QDateTime(QDate(2020, 1, 1), QTime()));
        QVERIFY(f.ctx->save());
        AppNavigation navigation;
        // The needs-contact screen comes wrapped in a `StackedSection`, with the view as its
        // content; opening a student pushes a second page.
        std::unique_ptr<QWidget> screen(
            makeSectionScreen(SidebarSection::needsContact, screenEnvironment(*f.ctx, &navigation)));
        auto* stack = qobject_cast<StackedSection*>(screen.get());
        QVERIFY(stack);
        auto* view = qobject_cast<NeedsContactView*>(stack->content());
        QVERIFY(view);
        screen->resize(900, 600);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));

        // "Log contact" does not open the student.
        NeedsContactRow* row = view->overdueRows().first();
        // The row's button logs contact without pushing a page.
        row->logButton()->click();
        QCOMPARE(stack->depth(), 1);
        view->loggingSheet()->reject();
        QTRY_VERIFY(!view->loggingSheet());

        // The keyboard reaches the row; Return opens the student.
        row->setFocus();
        // Return on a focused row pushes a `StudentDestination` routed to that student.
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(stack->depth(), 2);
        auto* destination = qobject_cast<StudentDestination*>(stack->currentWidget());
        QVERIFY(destination);
        QCOMPARE(destination->route(), StudentRoute{noor->id()});
        stack->pop();

        QSignalSpy opened(view, &NeedsContactView::openStudentRequested);
        // A click inside the row, away from its button, emits `openStudentRequested` once and
        // pushes the student page.
        QTest::mouseClick(view->overdueRows().first(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(stack->depth(), 2);
    }
};

QTEST_MAIN(TestNeedsContactView)
#include "tst_needscontactview.moc"
