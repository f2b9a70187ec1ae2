/*
 * Widget tests for the Tracker screen that drive it through its own controls (key presses, clicks,
 * the search field, card menus) against a temporary store filled by Fixture. Each slot builds its
 * own Fixture and TrackerView, so nothing is shared between slots. Most slots resize the view to
 * 1000x700 and show it before reading visibleCards, because cards are only built for what the
 * window shows. The slots check empty states, the delayed search, the filters and their reset, the
 * list following store changes, student navigation, tab order, lazy card building with kept group
 * state, and per-card rebuilds.
 */
#include "ScreenEnvironment.h"
#include "TempStore.h"
#include "app/views/SectionScreens.h"
#include "app/views/StackedSection.h"
#include "app/views/StudentDestination.h"
#include "matters/views/MatterCard.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/MatterTaskRow.h"
#include "matters/views/TrackerView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "shell/AppNavigation.h"
#include "ui/ContentUnavailableView.h"
#include "ui/DateTimeField.h"
#include "ui/DisclosureGroup.h"
#include "ui/LazyCardList.h"
#include "ui/SearchField.h"
#include "ui/ToggleSwitch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Chooses an entry of a picker as the keyboard does.
void choose(QComboBox* picker, const QString& text)
{
    // findText gives -1 when the entry is missing; QVERIFY2 then fails with the entry's text as
    // its message, and it returns only from this helper, not from the calling slot.
    const int index = picker->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    // Moves one step per key so the picker changes the way it does for a user. For example, going
    // from index 0 to index 2 takes two Key_Down presses.
    while (picker->currentIndex() != index)
        QTest::keyClick(picker, picker->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

// Keeps the order of visibleCards, so tests can compare the on-screen order of titles directly.
QStringList titles(const TrackerView& view)
{
    QStringList out;
    for (const MatterCard* card : view.visibleCards())
        out << card->titleLabel()->text();
    return out;
}

// The store is declared before ctx, so it is built first and ctx can open it. ada stays null
// unless caseload runs.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* ada = nullptr;

    // Creates the student in the context without saving it; callers save when they are done.
    Student* student(const QString& first, const QString& preferred, const QString& last)
    {
        auto* s = ctx->create<Student>();
        s->setFirstName(first);
        s->setPreferredName(preferred);
        s->setLastName(last);
        return s;
    }

    // Every matter opens at 10:00 on the given day of March 2026, so the day alone sets its place
    // in the date-ordered list.
    AdvisingMatter* matter(const QString& title, MatterCategory category, MatterStatus status, int day,
                           Student* student)
    {
        auto* m = ctx->create<AdvisingMatter>(title, category);
        m->setStatus(status);
        m->setOpenedDate(QDateTime(QDate(2026, 3, day), QTime(10, 0)));
        m->setStudent(student);
        return m;
    }

    // Open matters opened on the 2nd, 5th and 6th, and a resolved one opened on the 1st.
    void caseload()
    {
        // Ada is kept on the fixture because her preferred name "Addie" is what the search finds
        // and the student link shows.
        ada = student(QStringLiteral("Ada"), QStringLiteral("Addie"), QStringLiteral("Lovelace"));
        Student* grace = student(QStringLiteral("Grace"), QString(), QStringLiteral("Hopper"));
        AdvisingMatter* overload = matter(QStringLiteral("Course overload"), MatterCategory::courseSelection,
                                          MatterStatus::open, 6, ada);
        // The task's text is what the search "EMAIL the" matches, which finds Course overload
        // through its task.
        auto* task = ctx->create<AdvisingTask>(QStringLiteral("Email the dean"), std::nullopt, QString());
        task->setMatter(overload);
        matter(QStringLiteral("Medical leave"), MatterCategory::leaveOfAbsence, MatterStatus::waiting, 2,
               grace);
        // With no student, this card's student link is hidden. It lists second, between the
        // matters opened on the 2nd and the 6th.
        matter(QStringLiteral("Unassigned intake"), MatterCategory::other, MatterStatus::open, 5, nullptr);
        matter(QStringLiteral("Prior course"), MatterCategory::transferCredit, MatterStatus::resolved, 1,
               ada);
        // qFatal stops the whole run. A failed QVERIFY here would only return from caseload, and
        // the slot would go on with a store that was never saved.
        if (!ctx->save())
            qFatal("fixture did not save");
    }
};

} // namespace

class TestTrackerView : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreOffersNewMatter();
    void searchAndFiltersThroughTheControls();
    void closedMattersAndReset();
    void listFollowsTheStore();
    void studentLinkOpensTheStudentInTheSection();
    void keyboardReachesEveryControlInTheOrderShown();
    void longListBuildsOnlyTheWindowAndKeepsOpenGroups();
    void storeChangeRebuildsOnlyTheTouchedCard();
};

void TestTrackerView::emptyStoreOffersNewMatter()
{
    Fixture f;
    f.student(QStringLiteral("Ada"), QString(), QStringLiteral("Lovelace"));
    QVERIFY(f.ctx->save());
    // One student and no matters: the count reads zero and the first-use empty state is shown, not
    // the no-match one.
    TrackerView view(screenEnvironment(*f.ctx));
    QCOMPARE(view.countText(), QStringLiteral("0 matters · Track issues, requests, actions, and outcomes."));
    ContentUnavailableView* empty = view.shownEmptyState();
    QVERIFY(empty);
    QCOMPARE(empty->title(), QStringLiteral("No matters yet"));
    QCOMPARE(empty->description(),
             QStringLiteral("Create a matter to track an advising issue, request, or action."));
    QCOMPARE(empty->actions().size(), 1);
    QCOMPARE(empty->actions().first()->text(), QStringLiteral("New Matter"));

    // The empty state's only action opens the same New Matter sheet that the toolbar opens.
    empty->actions().first()->click();
    MatterEditorView* sheet = view.newMatterSheet();
    QVERIFY(sheet);
    QVERIFY(sheet->studentPicker());
    // The sheet opens with no student chosen and with the category set to other.
    QCOMPARE(sheet->studentPicker()->currentText(), QStringLiteral("Select a student"));
    QCOMPARE(sheet->draft().category, MatterCategory::other);
    // The toolbar's button brings the open sheet forward instead of opening a second one.
    view.newMatterButton()->click();
    QCOMPARE(view.findChildren<MatterEditorView*>().size(), 1);
    // Saving without a student is refused with an error on the sheet instead of creating a matter.
    sheet->saveButton()->click();
    QCOMPARE(sheet->saveError(), std::optional(QStringLiteral("Select a student for this matter.")));
}

void TestTrackerView::searchAndFiltersThroughTheControls()
{
    Fixture f;
    f.caseload();
    TrackerView view(screenEnvironment(*f.ctx));
    view.resize(1000, 700); // cards are built for the window: one that shows them all
    view.show();
    // Ordered by opened date (2nd, 5th, 6th). Prior course is resolved and stays out because
    // closed matters are hidden by default.
    QCOMPARE(titles(view), (QStringList{"Medical leave", "Unassigned intake", "Course overload"}));
    QCOMPARE(view.countText(), QStringLiteral("3 matters · Track issues, requests, actions, and outcomes."));
    QCOMPARE(view.shownEmptyState(), nullptr);
    // Cards on the Tracker link their students.
    QVERIFY(!view.visibleCards().first()->studentLink()->isHidden());
    // Index 1 is Unassigned intake, which has no student, so its link is hidden.
    QVERIFY(view.visibleCards()[1]->studentLink()->isHidden());

    // The search reaches the list after the field's short wait; a task's next action finds its matter.
    QTest::keyClicks(view.searchField()->lineEdit(), QStringLiteral("EMAIL the"));
    // Right after typing, the list still shows all three, which proves the search waits. QTRY then
    // polls until the filtered list arrives.
    QCOMPARE(titles(view).size(), 3);
    QTRY_COMPARE(titles(view), QStringList{"Course overload"});
    QCOMPARE(view.countText(), QStringLiteral("1 matter · Track issues, requests, actions, and outcomes."));

    view.searchField()->lineEdit()->clear();
    // A lowercase match on the preferred name finds Ada's matter, so the search ignores case and
    // covers student names.
    QTest::keyClicks(view.searchField()->lineEdit(), QStringLiteral("addie"));
    QTRY_COMPARE(titles(view), QStringList{"Course overload"});
    view.searchField()->clearButton()->click();
    QTRY_COMPARE(titles(view).size(), 3);

    choose(view.categoryPicker(), QStringLiteral("Leave of absence"));
    // The pickers apply at once, with no wait and no QTRY.
    QCOMPARE(titles(view), QStringList{"Medical leave"});
    choose(view.statusPicker(), QStringLiteral("Open"));
    // Medical leave is waiting, not open, so combining the two filters leaves nothing to show.
    QCOMPARE(titles(view), QStringList());
    ContentUnavailableView* empty = view.shownEmptyState();
    QVERIFY(empty);
    QCOMPARE(empty->title(), QStringLiteral("No matching matters"));
    QCOMPARE(empty->description(), QStringLiteral("Try another search, category, or status."));
    // The no-match state's action restores the default TrackerFilter and puts both pickers back on
    // their "All" entries.
    empty->actions().first()->click();
    QCOMPARE(view.filter(), TrackerFilter());
    QCOMPARE(view.categoryPicker()->currentText(), QStringLiteral("All categories"));
    QCOMPARE(view.statusPicker()->currentText(), QStringLiteral("All statuses"));
    QCOMPARE(titles(view).size(), 3);
}

void TestTrackerView::closedMattersAndReset()
{
    Fixture f;
    f.caseload();
    // Every matter is now closed: Medical leave is cancelled and the rest are resolved.
    for (AdvisingMatter* m : f.ctx->fetchOrEmpty<AdvisingMatter>())
        m->setStatus(m->title() == QLatin1String("Medical leave") ? MatterStatus::cancelled
                                                                  : MatterStatus::resolved);
    QVERIFY(f.ctx->save());
    TrackerView view(screenEnvironment(*f.ctx));
    view.resize(1000, 700); // cards are built for the window: one that shows them all
    view.show();
    // Matters exist but all are hidden, so the view shows the no-match state rather than "No
    // matters yet".
    QCOMPARE(view.shownEmptyState()->title(), QStringLiteral("No matching matters"));

    // "Resolved" while closed matters are hidden lists nothing; the toggle lists them.
    choose(view.statusPicker(), QStringLiteral("Resolved"));
    QCOMPARE(titles(view), QStringList());
    view.includeClosedToggle()->click();
    QVERIFY(view.filter().includeClosed);
    // Medical leave is cancelled, so it is not listed under Resolved. The rest are in opened-date
    // order: 1st, 5th, 6th.
    QCOMPARE(titles(view), (QStringList{"Prior course", "Unassigned intake", "Course overload"}));

    // "Reset filters" turns the toggle off again, so nothing is listed.
    view.resetFilters();
    QVERIFY(!view.includeClosedToggle()->isChecked());
    QCOMPARE(titles(view), QStringList());
    QCOMPARE(view.shownEmptyState()->title(), QStringLiteral("No matching matters"));
}

void TestTrackerView::listFollowsTheStore()
{
    Fixture f;
    f.caseload();
    TrackerView view(screenEnvironment(*f.ctx));
    view.resize(1000, 700); // cards are built for the window: one that shows them all
    view.show();
    // The last card is Course overload, the matter opened latest, on the 6th.
    MatterCard* overload = view.visibleCards().last();

    // Resolved on its card, the matter leaves the list while closed matters are hidden.
    QAction* resolved = nullptr;
    for (QAction* a : overload->statusMenu()->actions())
        if (a->text() == QLatin1String("Resolved"))
            resolved = a;
    resolved->trigger();
    // QTRY polls because the list may update after trigger returns.
    QTRY_COMPARE(titles(view), (QStringList{"Medical leave", "Unassigned intake"}));

    // A matter saved in the "New Matter" sheet is listed at the place of its opening date.
    view.newMatter();
    MatterEditorView* sheet = view.newMatterSheet();
    sheet->studentPicker()->setFocus();
    choose(sheet->studentPicker(), QStringLiteral("Addie Lovelace"));
    QTest::keyClicks(sheet->titleEdit(), QStringLiteral("Funding question"));
    // An opening date of the 3rd places the new matter between Medical leave (2nd) and Unassigned
    // intake (5th).
    sheet->openedEdit()->setDate(QDate(2026, 3, 3));
    sheet->saveButton()->click();
    QVERIFY(!sheet->saveError());
    QTRY_COMPARE(titles(view), (QStringList{"Medical leave", "Funding question", "Unassigned intake"}));

    // A matter deleted elsewhere is dropped with its card.
    QPointer<MatterCard> first = view.visibleCards().first();
    // The matter is removed straight from the context, not through the view.
    f.ctx->remove(f.ctx->find<AdvisingMatter>(first->matterID()));
    QTRY_COMPARE(titles(view), (QStringList{"Funding question", "Unassigned intake"}));
    QTRY_VERIFY(!first);
}

void TestTrackerView::studentLinkOpensTheStudentInTheSection()
{
    Fixture f;
    f.caseload();
    AppNavigation navigation;
    // The Tracker section is built inside a StackedSection. The navigation object is passed in so
    // that the student link has somewhere to push.
    std::unique_ptr<QWidget> screen(
        makeSectionScreen(SidebarSection::tracker, screenEnvironment(*f.ctx, &navigation)));
    auto* stack = qobject_cast<StackedSection*>(screen.get());
    QVERIFY(stack);
    auto* tracker = qobject_cast<TrackerView*>(stack->content());
    QVERIFY(tracker);
    stack->resize(1000, 700);
    stack->show();

    MatterCard* card = tracker->visibleCards().last();
    // The link shows the preferred name with the last name.
    QCOMPARE(card->studentLink()->text(), QStringLiteral("Addie Lovelace"));
    card->studentLink()->setFocus();
    // Space on the focused link activates it, as a button would.
    QTest::keyClick(card->studentLink(), Qt::Key_Space);
    // Depth 2 means the tracker plus the pushed student destination.
    QCOMPARE(stack->depth(), 2);
    auto* destination = qobject_cast<StudentDestination*>(stack->currentWidget());
    QVERIFY(destination);
    QCOMPARE(destination->route().id, f.ada->id());
    QCOMPARE(destination->shownText(), QStringLiteral("Addie Lovelace"));
}

void TestTrackerView::keyboardReachesEveryControlInTheOrderShown()
{
    Fixture f;
    f.caseload();
    AdvisingMatter* leave = f.ctx
                                ->fetchOrEmpty<AdvisingMatter>([](const AdvisingMatter* m) {
                                    return m->title() == QLatin1String("Medical leave");
                                })
                                .first();
    TrackerView view(screenEnvironment(*f.ctx));
    view.resize(1000, 700);
    view.show();
    // The window must be exposed before focus and Tab key presses take effect.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // A task added after the cards were built: its row must be reached where it is shown.
    auto* task = f.ctx->create<AdvisingTask>(QStringLiteral("Call the clinic"), std::nullopt, QString());
    task->setMatter(leave);
    QTRY_COMPARE(view.visibleCards().first()->taskRows().size(), 1);
    // Lets pending updates settle before tabbing, so the new task row is already in the focus
    // chain.
    QCoreApplication::processEvents();

    QList<QWidget*> reached;
    view.searchField()->lineEdit()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), view.searchField()->lineEdit());
    // Tabs until focus returns to a widget already reached, meaning the chain has wrapped. The cap
    // of 60 ends the loop if the chain never repeats.
    for (int i = 0; i < 60; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (reached.contains(focused))
            break;
        reached.append(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }

    QList<QWidget*> expected{view.searchField()->lineEdit(), view.categoryPicker(), view.statusPicker(),
                             view.includeClosedToggle()};
    for (const MatterCard* card : view.visibleCards()) {
        // The link is expected only where it is shown; Unassigned intake's hidden link must be
        // skipped.
        if (!card->studentLink()->isHidden())
            expected << card->studentLink();
        expected << card->statusButton() << card->editButton() << card->actionsButton()
                 << card->addTaskButton();
        for (const MatterTaskRow* row : card->taskRows())
            expected << row->completionButton() << row->remindersButton() << row->editButton()
                     << row->deleteButton();
    }
    // Every control in the order shown, the header's "New Matter" last in this widget.
    const qsizetype start = reached.indexOf(view.searchField()->lineEdit());
    QCOMPARE(reached.mid(start, expected.size()), expected);
    // The New Matter button only has to be somewhere in the chain, after the cards.
    QVERIFY(reached.contains(view.newMatterButton()));

    // Space on the status menu opens it; the menu is a real menu reached by the keyboard.
    MatterCard* first = view.visibleCards().first();
    first->statusButton()->setFocus();
    // The zero-delay timer fires from the event loop that runs while the menu is open. It checks
    // that the menu is showing and then closes it, so the key press can return.
    QTimer::singleShot(0, [first] {
        QVERIFY(first->statusMenu()->isVisible());
        first->statusMenu()->close();
    });
    QTest::keyClick(first->statusButton(), Qt::Key_Space);
    // Opening and closing the menu without picking an entry records no event on the matter.
    QCOMPARE(leave->events().size(), 0);
}

// Many open matters, one a day from the 1st of March, each with a link.
static QList<AdvisingMatter*> manyMatters(Fixture& f, int count)
{
    QList<AdvisingMatter*> matters;
    for (int i = 0; i < count; ++i) {
        // The day argument is replaced on the next line. addDays(i) gives 1 March plus i days, so
        // i = 40 opens on 10 April.
        AdvisingMatter* m = f.matter(QStringLiteral("Matter %1").arg(i), MatterCategory::other,
                                     MatterStatus::open, 1, nullptr);
        m->setOpenedDate(QDateTime(QDate(2026, 3, 1).addDays(i), QTime(10, 0)));
        // Each matter gets a link so that its card has a links group that can be expanded.
        m->setLinks(QStringLiteral("https://forms.example.edu/%1").arg(i));
        matters.append(m);
    }
    // As in caseload, qFatal stops the run on a failed save instead of returning from this helper.
    if (!f.ctx->save())
        qFatal("fixture did not save");
    return matters;
}

void TestTrackerView::longListBuildsOnlyTheWindowAndKeepsOpenGroups()
{
    Fixture f;
    const QList<AdvisingMatter*> matters = manyMatters(f, 300);
    TrackerView view(screenEnvironment(*f.ctx));
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.listedMatters().size(), 300);
    QCOMPARE(view.countText(),
             QStringLiteral("300 matters · Track issues, requests, actions, and outcomes."));
    QVERIFY(!view.visibleCards().isEmpty());
    // Only a window's worth of the 300 cards is built.
    QVERIFY(view.visibleCards().size() < 60);
    QCOMPARE(view.visibleCards().first()->titleLabel()->text(), QStringLiteral("Matter 0"));

    // The first card's links are opened, then the list is scrolled to its end: the card is
    // dropped, and built again with its links open when scrolled back.
    QPointer<MatterCard> first = view.visibleCards().first();
    first->linksGroup()->toggleButton()->click();
    QVERIFY(first->linksGroup()->isExpanded());
    // Scrolls in steps of ten, processing events after each step, so the list builds and drops
    // cards along the way instead of jumping once.
    for (int i = 10; i < matters.size(); i += 10) {
        view.cardList()->scrollTo(matters[i]->id());
        QCoreApplication::processEvents();
    }
    view.cardList()->scrollTo(matters.last()->id());
    QTRY_VERIFY(!first);
    // After scrolling through everything, the number of built widgets stays bounded.
    QVERIFY(view.cardList()->builtWidgets().size() < 100);
    QCOMPARE(view.visibleCards().last()->titleLabel()->text(), QStringLiteral("Matter 299"));
    // scrollTo returns the widget built for that id. It is a new card, yet its links group is
    // still open, so the open state outlives the card widget.
    MatterCard* again = qobject_cast<MatterCard*>(view.cardList()->scrollTo(matters.first()->id()));
    QVERIFY(again);
    QVERIFY(again->linksGroup()->isExpanded());
    // The open state belongs to each matter; its neighbour's group stays closed.
    QVERIFY(!view.card(matters[1]->id())->linksGroup()->isExpanded());

    // Filtered out and back, the card keeps its open group too.
    view.card(matters[1]->id())->linksGroup()->toggleButton()->click();
    QTest::keyClicks(view.searchField()->lineEdit(), QStringLiteral("Matter 299"));
    // listedMatters holds the ids left after filtering; here only Matter 299's.
    QTRY_COMPARE(view.listedMatters(), QList<QUuid>{matters.last()->id()});
    view.searchField()->clearButton()->click();
    QTRY_COMPARE(view.listedMatters().size(), 300);
    // Matter 1 was filtered out and then listed again, and its group is still open.
    QVERIFY(view.card(matters[1]->id())->linksGroup()->isExpanded());
}

void TestTrackerView::storeChangeRebuildsOnlyTheTouchedCard()
{
    Fixture f;
    f.caseload();
    TrackerView view(screenEnvironment(*f.ctx));
    view.resize(1000, 700); // cards are built for the window: one that shows them all
    view.show();
    const QList<MatterCard*> cards = view.visibleCards();
    QCOMPARE(cards.size(), 3);
    MatterCard* overload = cards.last();
    QCOMPARE(overload->taskRows().size(), 1);
    // One spy per card counts rebuilds, so the test can tell which cards were rebuilt.
    QSignalSpy first(cards[0], &MatterCard::rebuilt);
    QSignalSpy second(cards[1], &MatterCard::rebuilt);
    QSignalSpy third(cards[2], &MatterCard::rebuilt);

    // Completing the task changes only Course overload.
    overload->taskRows().first()->completionButton()->click();
    QCoreApplication::processEvents();
    // The card pointers are unchanged, so no card was replaced, and only the third card emitted
    // rebuilt.
    QCOMPARE(view.visibleCards(), cards);
    QCOMPARE(first.size(), 0);
    QCOMPARE(second.size(), 0);
    QCOMPARE(third.size(), 1);
}

QTEST_MAIN(TestTrackerView)
#include "tst_trackerview.moc"
