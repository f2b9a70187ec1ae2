/*
 * Exercises the practica planning board, a window of three term columns over a PlacementWorld
 * store, together with its card views, suggestion tiles, unassigned panel, card editor, alerts,
 * drops and motion. The Screen fixture owns the world and the view, gives the view a fixed clock
 * so the term window and eligibility come out the same on every run, and drains the event queue
 * after each change so queued work has run before anything is checked. Tests make cards through
 * the world, open the board, act through the view's accessors or by emitting the card views'
 * signals, and read back both the widgets and the store. Two tests turn Theme's reduce-motion
 * setting on and turn it off again before they end.
 */
#include "placements/views/BoardLook.h"
#include "placements/views/BoardMotion.h"
#include "placements/views/ColumnPieces.h"
#include "placements/views/PracticaPlanningView.h"
#include "placements/views/PracticumCardView.h"
#include "placements/views/PracticumEditorView.h"
#include "placements/views/SegmentedPicker.h"
#include "placements/views/TermColumn.h"
#include "placements/views/UnassignedPanel.h"

#include "PlacementWorld.h"
#include "ScreenEnvironment.h"
#include "TabWalk.h"
#include "TamperedStore.h"
#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "model/TextRules.h"
#include "ui/ConfirmationBox.h"
#include "ui/LazyCardList.h"
#include "ui/SearchField.h"
#include "ui/Theme.h"
#include "ui/ToggleSwitch.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Dereferences the parse result, so the label must be one that AcademicTerm::parse accepts; only
// such labels are passed here.
AcademicTerm term(const char* text)
{
    return *AcademicTerm::parse(QString::fromLatin1(text));
}

// The board on March 2, 2026: the window is Summer 2026, Fall 2026, Spring 2027. Ana is the clean
// student (final term Spring 2027; a capstone is projected eligible in Summer and Fall 2026 and
// not eligible in Spring 2027); Ben always needs review (final term Fall 2027).
struct Screen {
    // Declared first, so the world exists when ana, ben and harbor are initialized from it.
    PlacementWorld world;
    Student* ana = world.cleanStudent();
    Student* ben = world.reviewStudent();
    Partner* harbor = world.partner(QStringLiteral("Harbor Health"));
    // Declared last, so it is destroyed before the world it reads; the interruption test also
    // resets it early.
    std::unique_ptr<PracticaPlanningView> view;

    PracticaPlanningView& open()
    {
        // Only the context is set on the environment.
        ViewEnvironment env;
        env.context = &world.context();
        view = std::make_unique<PracticaPlanningView>(env);
        // The fixed clock decides which term is current, so every expected range, subtitle and
        // eligibility in this file follows from it.
        view->setClock([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); });
        // Wide enough for all three columns side by side; the sideways-scroll test shows that a
        // narrower board needs a bar.
        view->resize(1300, 900);
        view->show();
        settle();
        return *view;
    }
    void settle()
    {
        QCoreApplication::processEvents();
        // A second pass handles events posted while the first one ran.
        QCoreApplication::processEvents();
    }
    PracticumPlacement* card(PracticumKind kind, const char* termText, Student* s = nullptr,
                             const QString& title = {}, bool confirmed = false)
    {
        // Made through the world, then titled and saved; settle lets an open board redraw before
        // the card is returned.
        PracticumPlacement* c = world.card(kind, QString::fromLatin1(termText), s, nullptr, confirmed);
        c->setProjectTitle(title);
        world.save();
        settle();
        return c;
    }
    TermColumn* column(const char* termText) const { return view->column(term(termText)); }
    // Looks up a plain QLabel by object name, then a SymbolLabel, and returns an empty string if
    // neither exists, so a missing part reads as empty.
    QString columnText(const char* termText, const char* part) const
    {
        auto* label = column(termText)->findChild<QLabel*>(QString::fromLatin1(part));
        if (!label) {
            if (auto* symbol = column(termText)->findChild<SymbolLabel*>(QString::fromLatin1(part)))
                return symbol->text();
        }
        return label ? label->text() : QString();
    }
    QStringList cardTitles(const char* termText) const
    {
        QStringList out;
        // Lists only built card views, so in a long lazy column these are not all the cards.
        for (const PracticumCardView* v : view->cardViews(column(termText)))
            out << v->titleLabel()->text();
        return out;
    }
    // The alert's message, then closes it; empty without an alert.
    QString takeAlert()
    {
        settle();
        AlertBox* alert = view->alert();
        if (!alert || !alert->isVisible())
            return {};
        const QString text = alert->informativeText();
        // QCOMPARE returns from the function it sits in when it fails, so it is wrapped in a
        // lambda that is called at once, leaving takeAlert free to return a QString.
        [&] { QCOMPARE(alert->text(), QStringLiteral("Can't make that change")); }();
        alert->close();
        settle();
        return text;
    }
    QAction* action(QMenu* menu, const QString& text) const
    {
        for (QAction* a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
};

// The largest area of one paint of the widget it watches.
struct PaintedArea : QObject {
    // Keeps the paint rect with the greatest height seen so far; on a tie the earlier one stays.
    QRect largest;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRect rect = static_cast<QPaintEvent*>(event)->rect();
            if (rect.height() > largest.height())
                largest = rect;
        }
        // Returns false so the watched widget still gets and handles its paint.
        return false;
    }
};

} // namespace

class TestPracticaPlanningView : public QObject {
    Q_OBJECT

private slots:
    void windowOfTerms()
    {
        Screen s;
        PracticaPlanningView& view = s.open();
        // With the fixed clock the window opens at offset zero on the next term, so the next-terms
        // button has nowhere to go and is off.
        QCOMPARE(view.rangeLabel()->text(), QStringLiteral("Summer 2026 – Spring 2027"));
        QVERIFY(!view.nextTermsButton()->isEnabled());
        QCOMPARE(s.columnText("Summer 2026", "columnSubtitle"),
                 QStringLiteral("Next term · 0 capstone · 0 co-op"));
        // One step earlier puts the current term first and turns the next-terms button back on.
        view.earlierButton()->click();
        QCOMPARE(view.rangeLabel()->text(), QStringLiteral("Spring 2026 – Fall 2026"));
        QCOMPARE(s.columnText("Spring 2026", "columnSubtitle"),
                 QStringLiteral("Current term · 0 capstone · 0 co-op"));
        QVERIFY(view.nextTermsButton()->isEnabled());
        // From offset -1, two steps later leave the window one term past the start: Fall 2026 –
        // Summer 2027.
        view.laterButton()->click();
        view.laterButton()->click();
        QCOMPARE(view.rangeLabel()->text(), QStringLiteral("Fall 2026 – Summer 2027"));
        // The button jumps straight back to offset zero from any offset.
        view.nextTermsButton()->click();
        QCOMPARE(view.windowOffset(), 0);
        QCOMPARE(view.rangeLabel()->text(), QStringLiteral("Summer 2026 – Spring 2027"));
    }

    void columnsCardsAndNotes()
    {
        Screen s;
        // Two cards in Fall 2026, one far outside the window, and one open co-op in the last
        // column.
        s.card(PracticumKind::coop, "Fall 2026", s.ben, QStringLiteral("Claims"));
        s.card(PracticumKind::capstone, "Fall 2026", s.ana, QStringLiteral("Dashboards"));
        s.card(PracticumKind::capstone, "Fall 2030", nullptr, QStringLiteral("Far"));
        s.card(PracticumKind::coop, "Spring 2027", nullptr, QStringLiteral("Open co-op"));
        PracticaPlanningView& view = s.open();

        // The capstone is listed before the co-op in the column even though the co-op was made
        // first.
        QCOMPARE(s.cardTitles("Fall 2026"), (QStringList{"Dashboards", "Claims"}));
        // Counted from the current term: Summer 2026 is next, so Fall 2026 is "in 2 terms".
        QCOMPARE(s.columnText("Fall 2026", "columnSubtitle"),
                 QStringLiteral("In 2 terms · 1 capstone · 1 co-op"));
        // Summer 2026 is empty: the placeholder. Spring 2027 holds the co-op's suggestion after
        // Ben's co-op, and no placeholder.
        QVERIFY(s.column("Summer 2026")->findChild<ColumnPlaceholder*>(QStringLiteral("columnPlaceholder")));
        QVERIFY(!s.column("Spring 2027")->findChild<ColumnPlaceholder*>(QStringLiteral("columnPlaceholder")));
        const QList<SuggestionTile*> tiles = view.tiles(s.column("Spring 2027"));
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first()->lines(),
                 (QStringList{"Suggested capstone", "Ben Okoro", "Partner not assigned",
                              "Follows tentative co-op · Select to plan"}));
        // The open co-op of Spring 2027 suggests a capstone in Summer 2027, outside the window.
        QVERIFY(view.suggestionsNote());
        // Only the Fall 2030 card counts; the open co-op is inside the window.
        QCOMPARE(view.outsideNote()->text(),
                 QStringLiteral("1 card is in terms outside this view. Use the arrows to see them."));
        // Ana graduates in Spring 2027.
        QCOMPARE(s.columnText("Spring 2027", "graduatingLine"),
                 QStringLiteral("1 student has an expected graduation date in this term"));
        QCOMPARE(
            s.column("Spring 2027")->findChild<SymbolLabel*>(QStringLiteral("graduatingLine"))->toolTip(),
            QStringLiteral("Ana Lima"));
        // Ana has a capstone: Ben is the only unassigned capstone student, and needs review.
        QCOMPARE(s.columnText("Summer 2026", "projectedLine"),
                 QStringLiteral("0 unassigned capstone students projected eligible"));
        // With the panel set to co-op the line recounts for co-op students: Ben already has one,
        // so only Ana is counted.
        view.setUnassignedKind(PracticumKind::coop);
        s.settle();
        QCOMPARE(s.columnText("Summer 2026", "projectedLine"),
                 QStringLiteral("1 unassigned co-op student projected eligible"));

        // Planning the suggestion opens the editor for a capstone with Ben.
        tiles.first()->click();
        QVERIFY(view.editor());
        QCOMPARE(view.editor()->heading(), QStringLiteral("New capstone card"));
        QCOMPARE(view.editor()->draft().student, s.ben);
        QCOMPARE(view.editor()->draft().term, term("Spring 2027"));
        // Rejecting closes the editor without writing anything.
        view.editor()->reject();
        s.settle();

        // A change in the store redraws the board.
        s.card(PracticumKind::capstone, "Spring 2027", s.ben, QStringLiteral("Follow-up"));
        // A real card for Ben in that column replaces the suggestion tile, and cards keep capstone
        // before co-op.
        QVERIFY(view.tiles(s.column("Spring 2027")).isEmpty());
        QCOMPARE(s.cardTitles("Spring 2027"), (QStringList{"Follow-up", "Open co-op"}));
    }

    // A long column builds only the cards in or near the window; a card changed in the store is
    // built again while the other built cards stay as they are; a card far down is built when
    // asked for.
    void longColumnBuildsOnlyWhatIsShown()
    {
        Screen s;
        // Eighty cards in one column, far more than the 900-pixel view shows.
        for (int i = 0; i < 80; ++i) {
            PracticumPlacement* c = s.world.card(PracticumKind::capstone, QStringLiteral("Fall 2026"));
            c->setProjectTitle(QStringLiteral("Project %1").arg(i));
        }
        s.world.save();
        PracticaPlanningView& view = s.open();
        TermColumn* fall = s.column("Fall 2026");
        LazyCardList* list = view.cardList(fall);
        // The list holds all 80 keys, but fewer than half of them have built widgets.
        QCOMPARE(list->count(), 80);
        const QList<PracticumCardView*> built = view.cardViews(fall);
        QVERIFY(built.size() >= 2);
        QVERIFY(built.size() < 40);

        // QPointer turns null when its widget is deleted, which shows whether each view was
        // rebuilt or kept.
        const QPointer<PracticumCardView> touched = built.at(0);
        const QPointer<PracticumCardView> untouched = built.at(1);
        const QUuid touchedId = touched->cardId();
        s.world.context().find<PracticumPlacement>(touchedId)->setProjectTitle(QStringLiteral("Renamed"));
        s.world.save();
        s.settle();
        // The replaced view is deleted later, so deferred deletes are flushed before its pointer
        // is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!touched);
        QCOMPARE(view.cardView(touchedId)->titleLabel()->text(), QStringLiteral("Renamed"));
        QVERIFY(untouched);
        // The untouched view is the very same widget the board hands back for its id.
        QCOMPARE(view.cardView(untouched->cardId()), untouched.data());

        const QUuid last = list->keys().last();
        // The last key has no widget yet; cardView builds it on request and places it inside the
        // column.
        QVERIFY(!list->widget(last));
        PracticumCardView* far = view.cardView(last);
        QVERIFY(far);
        QCOMPARE(far->cardId(), last);
        QVERIFY(fall->isAncestorOf(far));
    }

    void pageKeysAndEndScrollTheBoardFromACard()
    {
        Screen s;
        for (int i = 0; i < 60; ++i)
            s.world.card(PracticumKind::capstone, QStringLiteral("Fall 2026"))
                ->setProjectTitle(QStringLiteral("Project %1").arg(i));
        s.world.save();
        PracticaPlanningView& view = s.open();
        // Key presses need the board to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        LazyCardList* list = view.cardList(s.column("Fall 2026"));
        QScrollBar* bar = view.findChild<QScrollArea*>(QStringLiteral("boardScroll"))->verticalScrollBar();
        PracticumCardView* first = view.cardView(list->keys().first());
        first->actionsButton()->setFocus();

        // Page Down from a card scrolls the board page and moves the focus to a later card's
        // actions button.
        QTest::keyClick(first->actionsButton(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        PracticumCardView* focused = nullptr;
        // Walks up from the focused widget to the card view that holds it.
        for (QWidget* w = QApplication::focusWidget(); w && !focused; w = w->parentWidget())
            focused = qobject_cast<PracticumCardView*>(w);
        QVERIFY(focused && focused != first);
        QCOMPARE(QApplication::focusWidget(), focused->actionsButton());

        // Ctrl+End reaches the last of the 60 cards, which the board builds if needed, and Home
        // goes back to the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        PracticumCardView* last = view.cardView(list->keys().last());
        QCOMPARE(QApplication::focusWidget(), last->actionsButton());
        QVERIFY(bar->value() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), view.cardView(list->keys().first())->actionsButton());
    }

    void columnTallerThanBoxLayoutsAllowScrollsToItsEnd()
    {
        // Box layouts give an aligned item at most 524,287 pixels; thousands of cards in one term
        // pass that.
        Screen s;
        // With 3,200 cards the size hint check below shows the column passes 600,000 pixels, well
        // above the box-layout limit.
        for (int i = 0; i < 3200; ++i)
            s.world.card(PracticumKind::capstone, QStringLiteral("Fall 2026"))
                ->setProjectTitle(QStringLiteral("Project %1").arg(i));
        s.world.save();
        PracticaPlanningView& view = s.open();
        LazyCardList* list = view.cardList(s.column("Fall 2026"));
        auto* scroll = view.findChild<QScrollArea*>(QStringLiteral("boardScroll"));
        QVERIFY(list && scroll);
        QVERIFY2(list->sizeHint().height() > 600'000, qPrintable(QString::number(list->sizeHint().height())));

        // The bar dragged to its end once: the heights measured there change the page's height,
        // and the window stays at the end with the last card in it.
        QScrollBar* bar = scroll->verticalScrollBar();
        // At the bar's end the list measures the cards there, which changes the page's height; the
        // bar must still be at the new maximum.
        bar->setValue(bar->maximum());
        s.settle();
        QCOMPARE(bar->value(), bar->maximum());
        // The list gets its full hinted height, not one capped by a layout.
        QCOMPARE(list->height(), list->sizeHint().height());
        QVERIFY(bar->maximum() > 600'000);
        auto* last = qobject_cast<PracticumCardView*>(list->widget(list->keys().last()));
        QVERIFY(last);
        // The last card is whole and inside the window, with the column's end below it.
        const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                            .arg(shown.x())
                                                                            .arg(shown.y())
                                                                            .arg(shown.width())
                                                                            .arg(shown.height())));
        // Over 100 pixels, so the card is laid out at its real height rather than collapsed.
        QVERIFY(last->height() > 100);
        QVERIFY(last->titleLabel()->isVisible());
        const TermColumn* fall = s.column("Fall 2026");
        // The list ends above the column's bottom, so the column's own end lies below the last
        // card.
        QVERIFY(list->geometry().bottom() < fall->height());
    }

    // In the screen's share of a 1042 × 619 window the three columns do not fit side by side. Their
    // sideways scroll bar stays at the bottom of the visible page, under the columns, whether the
    // page shows its top or the end of a long column, and it moves the columns both ways.
    void sidewaysScrollBarStaysInView()
    {
        Screen s;
        for (int i = 0; i < 40; ++i)
            s.world.card(PracticumKind::capstone, QStringLiteral("Fall 2026"))
                ->setProjectTitle(QStringLiteral("Project %1").arg(i));
        s.world.save();
        PracticaPlanningView& view = s.open();
        view.resize(826, 619); // the window's default size less the sidebar's width
        s.settle();
        auto* page = view.findChild<QScrollArea*>(QStringLiteral("boardScroll"));
        auto* strip = view.findChild<QScrollArea*>(QStringLiteral("termColumns"));
        // columnsScrollBar is a bar of its own kept in step with the strip's horizontal bar; the
        // equal maximum shows they share a range.
        QScrollBar* sideways = view.columnsScrollBar();
        QVERIFY(page && strip && sideways);
        QVERIFY(sideways->isVisible());
        QVERIFY(page->verticalScrollBar()->maximum() > 2000); // a tall board
        QCOMPARE(sideways->maximum(), strip->horizontalScrollBar()->maximum());

        QScrollBar* down = page->verticalScrollBar();
        // Top, middle and end of the page's vertical range.
        for (const int position : {0, down->maximum() / 2, down->maximum()}) {
            down->setValue(position);
            s.settle();
            const QRect bar(sideways->mapTo(&view, QPoint(0, 0)), sideways->size());
            const QRect viewport(page->viewport()->mapTo(&view, QPoint(0, 0)), page->viewport()->size());
            QVERIFY2(view.rect().contains(bar), qPrintable(QStringLiteral("bar at %1,%2 %3x%4")
                                                               .arg(bar.x())
                                                               .arg(bar.y())
                                                               .arg(bar.width())
                                                               .arg(bar.height())));
            // Sits right below the viewport at every scroll position, lined up with the strip and
            // as wide as it.
            QCOMPARE(bar.top(), viewport.bottom() + 1);
            QCOMPARE(bar.left(), strip->mapTo(&view, QPoint(0, 0)).x());
            QCOMPARE(bar.width(), strip->width());
        }

        // Dragged by its handle to the end, it takes the columns with it; they move it back.
        QTest::mousePress(sideways, Qt::LeftButton, {}, QPoint(40, sideways->height() / 2));
        for (int x = 40; x <= sideways->width(); x += 40)
            QTest::mouseMove(sideways, QPoint(x, sideways->height() / 2));
        QTest::mouseRelease(sideways, Qt::LeftButton, {},
                            QPoint(sideways->width() - 1, sideways->height() / 2));
        QCOMPARE(sideways->value(), sideways->maximum());
        QCOMPARE(strip->horizontalScrollBar()->value(), strip->horizontalScrollBar()->maximum());
        // Moving the strip's own bar moves the sideways bar back, so the link works both ways.
        strip->horizontalScrollBar()->setValue(0);
        QCOMPARE(sideways->value(), 0);

        // Wide enough for every column: no bar.
        view.resize(2400, 900);
        s.settle();
        QCOMPARE(view.columnsScrollBar(), nullptr);
    }

    void aRowThatChangesKindIsBuiltAfresh()
    {
        // A tentative co-op in the last column: moved a term later, the column that showed its card
        // shows its suggested capstone there, and back again the card.
        Screen s;
        PracticumPlacement* coop = s.card(PracticumKind::coop, "Spring 2027", s.ben);
        PracticaPlanningView& view = s.open();
        // The third column; the window's moves relabel it, and the same widget is checked after
        // each move.
        TermColumn* last = view.columns().at(2);
        QCOMPARE(view.cardViews(last).size(), 1);
        QVERIFY(view.tiles(last).isEmpty());

        // Each tuple holds a button, the term the third column should then show, and the built
        // cards and tiles expected there. Later moves the co-op out of the column and its
        // suggested capstone in; earlier brings the card back.
        for (const auto& [button, term, cards, tiles] : {std::tuple{view.laterButton(), "Summer 2027", 0, 1},
                                                         {view.earlierButton(), "Spring 2027", 1, 0}}) {
            button->click();
            s.settle();
            QCOMPARE(last->term(), ::term(term));
            // The old row is deleted later, so deferred deletes are flushed before counting.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The row keeps the co-op's id as its key whether it shows the card or the tile, so
            // only its widget changes with the kind.
            QCOMPARE(view.cardList(last)->keys(), QList<QUuid>{coop->id()});
            QCOMPARE(view.cardViews(last).size(), cards);
            QCOMPARE(view.tiles(last).size(), tiles);
            // Every built row is visible, so no stale hidden row is left in the list.
            for (QWidget* row : view.cardList(last)->builtWidgets())
                QVERIFY(row->isVisible());
        }
    }

    void cardShowsEligibilityAndProblem()
    {
        Screen s;
        // confirmed is true, so the headline reads Confirmed and the accent is teal.
        PracticumPlacement* fine =
            s.card(PracticumKind::capstone, "Fall 2026", s.ana, QStringLiteral("Dashboards"), true);
        // A capstone for Ana in a term where the fixture makes her not eligible; untitled, so the
        // title reads "Untitled project".
        PracticumPlacement* late = s.card(PracticumKind::capstone, "Spring 2027", s.ana);
        PracticumPlacement* empty = s.card(PracticumKind::coop, "Summer 2026");
        PracticaPlanningView& view = s.open();

        PracticumCardView* good = view.cardView(fine->id());
        QCOMPARE(good->headlineLabel()->text(), QStringLiteral("Confirmed Capstone"));
        QCOMPARE(good->eligibilityLabel()->text(), QStringLiteral("Projected eligible"));
        QVERIFY(good->eligibilityLabel()->toolTip().startsWith(
            u"Projected eligible: final semester is Fall 2026"));
        QVERIFY(!good->problemLabel());
        QCOMPARE(good->accessibleName(), QStringLiteral("Confirmed Capstone: Dashboards"));

        PracticumCardView* bad = view.cardView(late->id());
        // The untitled placeholder is lower-cased inside the accessible name.
        QCOMPARE(bad->titleLabel()->text(), QStringLiteral("Untitled project"));
        QCOMPARE(bad->eligibilityLabel()->text(), QStringLiteral("Not eligible"));
        QCOMPARE(
            bad->problemLabel()->text(),
            QStringLiteral("Capstone must be in the projected final or preceding semester (Fall 2026)."));
        QVERIFY(bad->showsProblem());
        QCOMPARE(bad->accessibleName(), QStringLiteral("Tentative Capstone: untitled project"));

        PracticumCardView* open = view.cardView(empty->id());
        // Without a student there is no eligibility label at all, and the problem asks for a
        // student.
        QVERIFY(!open->eligibilityLabel());
        QCOMPARE(open->problemLabel()->text(), QStringLiteral("Assign a student to check eligibility."));
        // Student choices start with Unassigned, checked for this card, and each student is listed
        // with the term they finish.
        QCOMPARE(open->studentChoices().first().text, QStringLiteral("Unassigned"));
        QVERIFY(open->studentChoices().first().checked);
        QCOMPARE(open->studentChoices().at(1).text, QStringLiteral("Ana Lima — finishes Spring 2027"));
        QCOMPARE(open->partnerChoices().at(1).text, QStringLiteral("Harbor Health"));
        // The amber accent belongs to the empty tentative co-op and the teal one to the confirmed
        // capstone.
        QCOMPARE(PracticumCardView::accent(*empty), Theme::amber);
        QCOMPARE(PracticumCardView::accent(*fine), Theme::teal);
    }

    // "Move to": the student's ineligible terms read "— not allowed" and are off, as is the card's
    // own term; a move is saved; a refused move is reported.
    void moveTo()
    {
        Screen s;
        PracticumPlacement* card = s.card(PracticumKind::capstone, "Fall 2026", s.ana);
        PracticaPlanningView& view = s.open();
        QList<QPair<QString, bool>> items;
        // One item per window term: the card's own term is off, and an ineligible term is off with
        // "— not allowed" appended.
        for (const auto& item : view.cardView(card->id())->moveItems())
            items.append({item.text, item.enabled});
        QCOMPARE(items,
                 (QList<QPair<QString, bool>>{
                     {"Summer 2026", true}, {"Fall 2026", false}, {"Spring 2027 — not allowed", false}}));

        // The caller owns and deletes the menu; the move submenu is found by its object name.
        QMenu* menu = view.cardView(card->id())->buildActionsMenu(&view);
        QMenu* move = menu->findChild<QMenu*>(QStringLiteral("moveMenu"));
        QVERIFY(move);
        s.action(move, QStringLiteral("Summer 2026"))->trigger();
        s.settle();
        QCOMPARE(card->term(), QStringLiteral("Summer 2026"));
        QCOMPARE(s.cardTitles("Summer 2026").size(), 1);
        delete menu;

        // The timing rule (not shown in the menu) refuses a co-op in the final term.
        PracticumPlacement* coop = s.card(PracticumKind::coop, "Summer 2026", s.ben);
        // moveCard takes any term, even one outside the window and the menu; the timing rule
        // refuses Ben's co-op in his final term, and the card stays where it was.
        view.moveCard(coop->id(), term("Fall 2027"));
        QCOMPARE(s.takeAlert(), QStringLiteral("A co-op can't be taken in the final semester (Fall 2027)."));
        QCOMPARE(coop->term(), QStringLiteral("Summer 2026"));
    }

    void slotsAssignAndReport()
    {
        Screen s;
        PracticumPlacement* card = s.card(PracticumKind::capstone, "Spring 2027");
        PracticaPlanningView& view = s.open();
        // Signals are emitted as the card view's menus would emit them.
        emit view.cardView(card->id())->studentChosen(s.ana->id());
        // A refusal for a chosen student names the student before the rule.
        QCOMPARE(s.takeAlert(),
                 QStringLiteral(
                     "Ana Lima: Capstone must be in the projected final or preceding semester (Fall 2026)."));
        QCOMPARE(card->student(), nullptr);
        emit view.cardView(card->id())->studentChosen(s.ben->id());
        // Ben is accepted with no alert.
        QCOMPARE(s.takeAlert(), QString());
        QCOMPARE(card->student(), s.ben);
        emit view.cardView(card->id())->partnerChosen(s.harbor->id());
        s.settle();
        QCOMPARE(card->partner(), s.harbor);
        QCOMPARE(view.cardView(card->id())->partnerButton()->text(), QStringLiteral("Harbor Health"));
        // A choice that is no longer in the store unassigns.
        emit view.cardView(card->id())->partnerChosen(QUuid::createUuid());
        s.settle();
        QCOMPARE(card->partner(), nullptr);
    }

    void deletionAfterConfirmation()
    {
        Screen s;
        PracticumPlacement* card = s.card(PracticumKind::capstone, "Fall 2026", s.ana);
        PracticaPlanningView& view = s.open();
        // Calling the signal emits it, which opens the confirmation box.
        view.cardView(card->id())->deleteRequested();
        AlertBox* box = view.deleteConfirmation();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Delete this card?"));
        QCOMPARE(
            box->informativeText(),
            QStringLiteral("This removes the placement card. The student and partner are not affected."));
        // A failed save puts the card back and is reported.
        s.world.context().setSaveFailureForTesting(true);
        // With saves refused, confirming rolls the removal back, so the card is not deleted and an
        // alert reports the failure.
        confirmationAction(box)->click();
        QVERIFY(!card->isDeleted());
        QVERIFY(s.takeAlert().startsWith(u"Couldn't save changes to the data store"));
        s.world.context().setSaveFailureForTesting(false);
        // requestDelete opens the same confirmation without going through the card view.
        view.requestDelete(card->id());
        confirmationAction(view.deleteConfirmation())->click();
        s.settle();
        QVERIFY(card->isDeleted());
        // With no column given, cardViews lists built cards across the whole board.
        QVERIFY(view.cardViews().isEmpty());
    }

    void newCardFromTheToolbar()
    {
        Screen s;
        PracticaPlanningView& view = s.open();
        // The toolbar button's menu holds one action per kind.
        QMenu* menu = view.newCardButton()->menu();
        s.action(menu, QStringLiteral("Co-op"))->trigger();
        PracticumEditorView* editor = view.editor();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->heading(), QStringLiteral("New co-op card"));
        // A card started from the toolbar goes in the first window column.
        QCOMPARE(editor->draft().term, term("Summer 2026"));
        // An empty draft is refused before any typing, and Add stays off until one field is
        // filled.
        QCOMPARE(editor->errorText(), QStringLiteral("Add a student, a partner, or a project title."));
        QVERIFY(!editor->saveButton()->isEnabled());
        QCOMPARE(editor->saveButton()->text(), QStringLiteral("Add"));
        // The spaces around the title are trimmed when it is stored.
        QTest::keyClicks(editor->titleField(), QStringLiteral("  Intake redesign "));
        QVERIFY(editor->saveButton()->isEnabled());
        QCOMPARE(editor->errorText(), QString());
        editor->saveButton()->click();
        s.settle();
        // A successful save closes the editor, and the view no longer returns it.
        QVERIFY(!view.editor());
        const QList<PracticumPlacement*> cards = s.world.context().fetchOrEmpty<PracticumPlacement>();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first()->projectTitle(), QStringLiteral("Intake redesign"));
        QCOMPARE(cards.first()->kind(), PracticumKind::coop);
        QCOMPARE(s.cardTitles("Summer 2026"), QStringList{"Intake redesign"});

        // A column's own "+" menu starts a card in that column.
        s.action(s.column("Spring 2027")->findChild<QToolButton*>(QStringLiteral("addCard"))->menu(),
                 QStringLiteral("Capstone"))
            ->trigger();
        QCOMPARE(view.editor()->draft().term, term("Spring 2027"));
        QCOMPARE(view.editor()->draft().kind, PracticumKind::capstone);
        view.editor()->reject();
    }

    void editorRules()
    {
        Screen s;
        PracticumPlacement* card = s.card(PracticumKind::coop, "Fall 2027", s.ben, QStringLiteral("Claims"));
        PracticaPlanningView& view = s.open();
        // Opens the editor for an existing card whose term lies outside the window.
        view.editCard(card->id());
        PracticumEditorView* editor = view.editor();
        QCOMPARE(editor->heading(), QStringLiteral("Edit card"));
        // The card's own term is offered beside the window, in term order.
        QStringList terms;
        for (int i = 0; i < editor->termBox()->count(); ++i)
            terms << editor->termBox()->itemText(i);
        // Fall 2027 is not a window column but is the card's own term, so it is added after the
        // window's terms, in term order.
        QCOMPARE(terms, (QStringList{"Summer 2026", "Fall 2026", "Spring 2027", "Fall 2027"}));
        QCOMPARE(editor->termBox()->currentText(), QStringLiteral("Fall 2027"));
        // The rules are checked on open: Ben's co-op in his final term is reported at once.
        QCOMPARE(editor->errorText(),
                 QStringLiteral("A co-op can't be taken in the final semester (Fall 2027)."));
        QVERIFY(!editor->showsDifferentPartnerSwitch());
        // Segment 0 is capstone: the kind change clears the co-op timing error and brings up the
        // different-partner switch.
        editor->typePicker()->segment(0)->click();
        QVERIFY(editor->showsDifferentPartnerSwitch());
        QCOMPARE(editor->heading(), QStringLiteral("Edit card"));
        QCOMPARE(editor->errorText(), QString());
        QCOMPARE(editor->confirmedNote()->text(),
                 QStringLiteral("This placement is tentative until confirmed."));
        editor->confirmedSwitch()->click();
        QCOMPARE(editor->confirmedNote()->text(), QStringLiteral("This placement is confirmed."));

        // A failed save shows the store's error and outranks the rules; a partner change keeps it,
        // a student change clears it.
        s.world.context().setSaveFailureForTesting(true);
        editor->saveButton()->click();
        QVERIFY(editor->isVisible());
        // Kept so the later steps can check whether the failure is kept or replaced.
        const QString failure = editor->errorText();
        QVERIFY(failure.startsWith(u"Couldn't save changes to the data store"));
        QCOMPARE(card->kind(), PracticumKind::coop); // restored
        // A partner change keeps the save error.
        editor->partnerBox()->setCurrentIndex(1);
        emit editor->partnerBox()->activated(1);
        QCOMPARE(editor->errorText(), failure);
        editor->studentBox()->setCurrentIndex(1);
        // A student change reruns the rules and replaces the save error with Ana's rule error.
        emit editor->studentBox()->activated(1);
        QCOMPARE(editor->draft().student, s.ana);
        QCOMPARE(editor->errorText(),
                 QStringLiteral("Fall 2027 is after the student's final term (Spring 2027)."));
        // A rule error turns Save off.
        QVERIFY(!editor->saveButton()->isEnabled());
        s.world.context().setSaveFailureForTesting(false);
        // Fall 2026 passes Ana's rules and clears the error; the save then writes every draft
        // field at once.
        editor->termBox()->setCurrentIndex(1); // Fall 2026
        QCOMPARE(editor->errorText(), QString());
        editor->saveButton()->click();
        s.settle();
        QCOMPARE(card->kind(), PracticumKind::capstone);
        QCOMPARE(card->term(), QStringLiteral("Fall 2026"));
        QCOMPARE(card->student(), s.ana);
        QCOMPARE(card->partner(), s.harbor);
        QVERIFY(card->isConfirmed());
    }

    void editorOfACardDeletedMeanwhile()
    {
        Screen s;
        PracticumPlacement* card =
            s.card(PracticumKind::capstone, "Fall 2026", s.ana, QStringLiteral("Gone"));
        PracticaPlanningView& view = s.open();
        view.editCard(card->id());
        PracticumEditorView* editor = view.editor();
        // The card is removed and saved while its editor is still open.
        s.world.context().remove(card);
        s.world.save();
        s.settle();
        editor->saveButton()->click();
        // Save reports the card gone and does not make it again.
        QCOMPARE(editor->errorText(), QStringLiteral("This card is no longer available."));
        QCOMPARE(s.world.context().fetchCount<PracticumPlacement>().value(), 0);
    }

    // A card whose stored term is not UTF-8 reads as no term, so no window of columns shows it and
    // the backup refuses it: it stands below the columns, where its editor notes the term and
    // stores the one the advisor sets, and the backup then goes through. A readable term that
    // reads as none is still counted outside the window.
    void cardWithAnUnreadableTermIsShownBelowTheColumns()
    {
        TamperedStore store;
        QVERIFY(store.make());
        {
            // This first context is closed at the end of the scope, before the stored row is
            // changed.
            auto ctx = store.open();
            QVERIFY(ctx);
            auto* card =
                ctx->create<PracticumPlacement>(PracticumKind::capstone, QStringLiteral("Fall 2026"));
            card->setProjectTitle(QStringLiteral("Sepsis alert dashboard"));
            // The first student in the store becomes the card's student, and is named in the
            // export error below.
            card->setStudent(ctx->fetchOrEmpty<Student>().value(0));
            ctx->create<PracticumPlacement>(PracticumKind::capstone, QStringLiteral("Later"))
                ->setProjectTitle(QStringLiteral("Undated"));
            QVERIFY(ctx->save());
        }
        // Rewrites the stored term under the context; the store is opened again so the row is read
        // as changed.
        QVERIFY(store.tamper("UPDATE PracticumPlacement SET term = CAST(X'46616C6CFF' AS TEXT) "
                             "WHERE projectTitle = 'Sepsis alert dashboard'"));
        const auto ctx = store.open();
        QVERIFY(ctx);
        PracticumPlacement* card = nullptr;
        for (PracticumPlacement* c : ctx->fetchOrEmpty<PracticumPlacement>()) {
            if (c->projectTitle() == u"Sepsis alert dashboard")
                card = c;
        }
        QVERIFY(card);
        const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));
        // A calendar store with no events, so only placements can make the export fail.
        const BackupBundle::CalendarStore noCalendar{[] { return QList<AcademicEvent>(); }, {}};
        const auto refused = BackupBundle::exportFiles(*ctx, now, noCalendar);
        QVERIFY(!refused);
        // The error names the placement by title and student and shows the term as read, with a
        // replacement character.
        QCOMPARE(refused.error().text(),
                 unreadableExportMessage(QStringLiteral("Placement “Sepsis alert dashboard” of student “Ada "
                                                        "Lovelace”"),
                                         QStringLiteral("Term"), QStringLiteral("Fall\uFFFD")));

        PracticaPlanningView view(screenEnvironment(*ctx));
        view.setClock([now] { return now; });
        view.resize(1300, 900);
        view.show();
        QCoreApplication::processEvents();
        // No column lists the card, not even Fall 2026.
        for (TermColumn* column : view.columns())
            QVERIFY(!view.cardList(column)->contains(card->id()));
        // The card appears only in the separate list below the columns.
        QCOMPARE(view.unreadableTermCards()->keys(), QList<QUuid>{card->id()});
        QVERIFY(view.unreadableTermNote());
        QCOMPARE(view.unreadableTermNote()->text(),
                 QStringLiteral("1 card has a term that can't be read. Edit a card to set its term."));
        QCOMPARE(view.outsideNote()->text(),
                 QStringLiteral("1 card is in terms outside this view. Use the arrows to see them."));

        // Its own "Edit…" opens the editor, with the note under Term.
        PracticumCardView* shown = view.cardView(card->id());
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        std::unique_ptr<QMenu> menu(shown->buildActionsMenu(&view));
        QAction* edit = menu->actions().value(0);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Edit…"));
        edit->trigger();
        PracticumEditorView* editor = view.editor();
        QVERIFY(editor);
        // Exactly one note, in the same parent as the term box.
        const QList<QWidget*> notes = editor->findChildren<QWidget*>(QStringLiteral("unreadableValueNote"));
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first()->parentWidget()->isAncestorOf(editor->termBox()));

        const int fall = editor->termBox()->findText(QStringLiteral("Fall 2026"));
        QVERIFY(fall >= 0);
        editor->termBox()->setCurrentIndex(fall);
        // setCurrentIndex does not emit activated, so the signal is sent by hand.
        emit editor->termBox()->activated(fall);
        QVERIFY2(editor->saveButton()->isEnabled(), qPrintable(editor->errorText()));
        editor->saveButton()->click();
        // Two passes let the board redraw after the save.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QCOMPARE(card->term(), QStringLiteral("Fall 2026"));
        // Once its term is set, the context no longer marks any field of the card as unreadable.
        QVERIFY(ctx->unreadableFields(card).isEmpty());
        QVERIFY(view.cardList(view.column(term("Fall 2026")))->contains(card->id()));
        QVERIFY(!view.unreadableTermNote());
        QVERIFY(view.unreadableTermCards()->isHidden());
        const auto files = BackupBundle::exportFiles(*ctx, now, noCalendar);
        QVERIFY2(files, qPrintable(files ? QString() : files.error().text()));
        // The export now succeeds and writes the new term into the placements file.
        QVERIFY(files->value(QStringLiteral("practicum_placements.csv")).contains(u",Fall 2026,"));
    }

    void unassignedPanel()
    {
        Screen s;
        s.card(PracticumKind::coop, "Fall 2026", s.ben);
        // Gil is marked graduated, and the panel lists only currently enrolled students, so he is
        // left out.
        s.world.student(QStringLiteral("Gil"), QStringLiteral("Reyes"), QStringLiteral("Graduated"));
        PracticaPlanningView& view = s.open();
        UnassignedPanel* panel = view.panel();
        auto names = [&] {
            QStringList out;
            for (const UnassignedRow* r : panel->rows())
                out << r->nameLabel()->text();
            return out;
        };
        // The panel starts on capstone, and neither Ana nor Ben has a capstone here.
        QCOMPARE(names(), (QStringList{"Ana Lima", "Ben Okoro"}));
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("Currently enrolled · 2 shown"));
        QCOMPARE(panel->row(s.ana->id())->finishesLabel()->text(), QStringLiteral("Finishes Spring 2027"));
        QList<QString> items;
        // Each item is a pair whose second member is a window term with its eligibility.
        for (const auto& item : panel->row(s.ana->id())->assignItems())
            items << item.second;
        QCOMPARE(items, (QStringList{"Summer 2026 — Projected eligible", "Fall 2026 — Projected eligible",
                                     "Spring 2027 — Not eligible"}));

        // Segment 1 is co-op: Ben already has a co-op, so only Ana is left.
        panel->kindPicker()->segment(1)->click();
        s.settle();
        QCOMPARE(view.unassignedKind(), PracticumKind::coop);
        QCOMPARE(names(), QStringList{"Ana Lima"});

        QLineEdit* search = panel->searchField()->lineEdit();
        // Return applies the search, and no name contains "zzz".
        QTest::keyClicks(search, QStringLiteral("zzz"));
        QTest::keyClick(search, Qt::Key_Return);
        s.settle();
        QVERIFY(names().isEmpty());
        QCOMPARE(panel->emptyLabel()->text(), QStringLiteral("No matching students."));
        // The clear button restores the list with no Return needed.
        panel->searchField()->clearButton()->click();
        s.settle();
        QCOMPARE(names(), QStringList{"Ana Lima"});

        // "Assign to term": refused with the name for an ineligible term, else the editor.
        view.assignToTerm(s.ana->id(), term("Fall 2026"));
        QCOMPARE(s.takeAlert(),
                 QStringLiteral("Ana Lima: Co-op must be before the projected final semester (Fall 2026)."));
        QVERIFY(!view.editor());
        view.assignToTerm(s.ana->id(), term("Summer 2026"));
        QVERIFY(view.editor());
        QCOMPARE(view.editor()->draft().kind, PracticumKind::coop);
        QCOMPARE(view.editor()->draft().student, s.ana);
        QCOMPARE(view.editor()->draft().partner, nullptr);
    }

    // Drops handed to the board as a column would hand them: handled on a later turn, then the
    // drag state is cleared.
    void drops()
    {
        Screen s;
        PracticumPlacement* card = s.card(PracticumKind::capstone, "Fall 2026", s.ana);
        PracticaPlanningView& view = s.open();
        auto drop = [&](const QString& text, const char* termText) {
            // Each drop gets fresh mime data holding its text, and the helper settles before
            // returning so the queued handling has run.
            QMimeData mime;
            mime.setText(text);
            const bool taken = view.acceptDrop(&mime, term(termText));
            s.settle();
            return taken;
        };
        QMimeData image;
        image.setImageData(QImage(4, 4, QImage::Format_ARGB32));
        // Image data carries no text and is refused at once.
        QVERIFY(!view.acceptDrop(&image, term("Fall 2026")));

        delete view.cardDragItem(card->id());
        view.setTargeted(term("Summer 2026"), true);
        // The payload is "card:" and the id; a lower-cased id still matches. After the drop the
        // drag and target state are both cleared.
        QVERIFY(drop("card:" + uuidText(card->id()).toLower(), "Summer 2026"));
        QCOMPARE(card->term(), QStringLiteral("Summer 2026"));
        QCOMPARE(view.draggingID(), std::nullopt);
        QCOMPARE(view.targetedTerm(), std::nullopt);

        // A refused drop leaves the card where it is and raises an alert.
        drop("card:" + uuidText(card->id()), "Spring 2027");
        QCOMPARE(
            s.takeAlert(),
            QStringLiteral("Capstone must be in the projected final or preceding semester (Fall 2026)."));
        QCOMPARE(card->term(), QStringLiteral("Summer 2026"));

        drop("student:" + uuidText(s.ana->id()), "Fall 2026"); // Ana has a capstone
        QVERIFY(!view.editor());
        // A student dropped on a column opens the editor for a new card in that term.
        drop("student:" + uuidText(s.ben->id()), "Spring 2027");
        QVERIFY(view.editor());
        QCOMPARE(view.editor()->draft().student, s.ben);
        QCOMPARE(view.editor()->draft().term, term("Spring 2027"));
        view.editor()->reject();
        s.settle();
        // The prefix is case-sensitive: "Card:" is ignored, with no move and no alert.
        drop("Card:" + uuidText(card->id()), "Fall 2026");
        QCOMPARE(card->term(), QStringLiteral("Summer 2026"));
        QCOMPARE(s.takeAlert(), QString());
    }

    void targetedColumnShowsTheRefusal()
    {
        Screen s;
        s.card(PracticumKind::coop, "Fall 2026", s.ben);
        PracticaPlanningView& view = s.open();
        // Capstone kind, so Ana is checked against the capstone rules.
        view.setUnassignedKind(PracticumKind::capstone);
        delete view.studentDragItem(s.ana->id());
        view.setTargeted(term("Spring 2027"), true);
        TermColumn* spring = s.column("Spring 2027");
        // Targeting a column that refuses the dragged student gives it the refused border and
        // shows the reason.
        QCOMPARE(spring->border(), TermColumn::Border::refused);
        auto* hint = spring->findChild<QWidget*>(QStringLiteral("refusalHint"));
        QVERIFY(hint && !hint->isHidden());
        QCOMPARE(
            hint->findChild<SymbolLabel*>()->text(),
            QStringLiteral("Capstone must be in the projected final or preceding semester (Fall 2026)."));
        // Entering the next column before leaving this one keeps the new target.
        view.setTargeted(term("Fall 2026"), true);
        view.setTargeted(term("Spring 2027"), false);
        QCOMPARE(view.targetedTerm(), term("Fall 2026"));
        QCOMPARE(s.column("Fall 2026")->border(), TermColumn::Border::targeted);
        QCOMPARE(spring->border(), TermColumn::Border::idle);
        QVERIFY(hint->isHidden());
        // Leaving the targeted column returns its border to idle.
        view.setTargeted(term("Fall 2026"), false);
        QCOMPARE(s.column("Fall 2026")->border(), TermColumn::Border::idle);
    }

    // A card that leaves a column shrinks away after the card it followed, one that arrives grows
    // in, a targeted column's border eases, a window change cross-fades the columns; what the
    // board holds changes at once, and once the motion is over it is drawn as without motion.
    void motionSettlesIntoTheDrawnBoard()
    {
        using BoardMotion::CardGhost;
        Screen s;
        PracticumPlacement* dashboards =
            s.card(PracticumKind::capstone, "Fall 2026", s.ana, QStringLiteral("Dashboards"));
        PracticumPlacement* claims =
            s.card(PracticumKind::coop, "Fall 2026", s.ben, QStringLiteral("Claims"));
        PracticaPlanningView& view = s.open();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        TermColumn* fall = s.column("Fall 2026");
        QWidget* columnsBox = fall->parentWidget();

        // Deleting Claims leaves a ghost in the list right after Dashboards, the card it followed.
        view.requestDelete(claims->id());
        confirmationAction(view.deleteConfirmation())->click();
        s.settle();
        QVERIFY(claims->isDeleted());
        QCOMPARE(s.cardTitles("Fall 2026"), QStringList{QStringLiteral("Dashboards")});
        const QList<CardGhost*> leaving = fall->findChildren<CardGhost*>();
        QCOMPARE(leaving.size(), 1);
        const QList<QWidget*> fallRows = view.cardList(fall)->builtWidgets();
        QCOMPARE(fallRows.indexOf(leaving.first()), fallRows.indexOf(view.cardView(dashboards->id())) + 1);
        // QTRY waits until the ghost has finished and is gone.
        QTRY_VERIFY(fall->findChildren<CardGhost*>().isEmpty());

        // The card is in its new column at once but drawn through a MotionEffect, while the old
        // column shows a ghost and its empty placeholder together.
        view.moveCard(dashboards->id(), term("Summer 2026"));
        s.settle();
        PracticumCardView* moved = view.cardView(dashboards->id());
        QVERIFY(s.column("Summer 2026")->isAncestorOf(moved));
        QVERIFY(qobject_cast<BoardMotion::MotionEffect*>(moved->graphicsEffect()));
        QCOMPARE(fall->findChildren<CardGhost*>().size(), 1);
        QVERIFY(fall->findChild<ColumnPlaceholder*>());
        QTRY_VERIFY(!moved->graphicsEffect());
        QTRY_VERIFY(fall->findChildren<CardGhost*>().isEmpty());

        // The border is at width 1 when it becomes targeted and eases to 2 in the theme's teal.
        view.setTargeted(term("Fall 2026"), true);
        QCOMPARE(fall->border(), TermColumn::Border::targeted);
        QCOMPARE(fall->shownWidth(), 1.0);
        QTRY_COMPARE(fall->shownWidth(), 2.0);
        QCOMPARE(fall->shownColor(), Theme::teal.resolve(fall));
        view.setTargeted(term("Fall 2026"), false);
        QTRY_COMPARE(fall->shownWidth(), 1.0);

        // The window change takes effect at once, in the range label and the cards, while a
        // picture of the old columns fades over them.
        view.laterButton()->click();
        QCOMPARE(view.rangeLabel()->text(), QStringLiteral("Fall 2026 – Summer 2027"));
        QCOMPARE(s.cardTitles("Fall 2026"), QStringList());
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("windowChangePicture")));
        QVERIFY(columnsBox->graphicsEffect());
        QTRY_VERIFY(!view.findChild<QWidget*>(QStringLiteral("windowChangePicture")));
        QVERIFY(!columnsBox->graphicsEffect());

        // The same window drawn again without motion looks the same to the pixel.
        const QImage settled = columnsBox->grab().toImage();
        Theme::setReduceMotion(true);
        view.earlierButton()->click();
        view.laterButton()->click();
        s.settle();
        const QImage plain = columnsBox->grab().toImage();
        Theme::setReduceMotion(false);
        QCOMPARE(settled, plain);
    }

    // A column far taller than the window: the window's change cross-fades from a picture of what
    // showed of the columns, not of the whole strip, and a card that leaves while only partly
    // shown keeps its place whole while only what showed of it is pictured.
    void motionTakesOnlyWhatShows()
    {
        using BoardMotion::CardGhost;
        Screen s;
        for (int i = 0; i < 150; ++i) {
            PracticumPlacement* c = s.world.card(PracticumKind::capstone, QStringLiteral("Fall 2026"));
            // Titles padded to three digits, "Project 000" to "Project 149".
            c->setProjectTitle(QStringLiteral("Project %1").arg(i, 3, 10, QLatin1Char('0')));
        }
        s.world.save();
        PracticaPlanningView& view = s.open();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* page = view.findChild<QScrollArea*>(QStringLiteral("boardScroll"));
        QVERIFY(page);
        TermColumn* fall = s.column("Fall 2026");
        // More than twenty viewport heights tall.
        QVERIFY(fall->height() > 20 * page->viewport()->height());

        // The card cut by the window's bottom edge leaves its column.
        const QRect viewport = page->viewport()->rect();
        PracticumCardView* cut = nullptr;
        for (PracticumCardView* card : view.cardViews(fall)) {
            const QRect at(card->mapTo(page->viewport(), QPoint()), card->size());
            // A card whose top is above the viewport's bottom edge and whose bottom is below it;
            // the loop keeps the last such card.
            if (at.top() < viewport.bottom() && at.bottom() > viewport.bottom())
                cut = card;
        }
        QVERIFY(cut);
        const int cardHeight = cut->height();
        // The part of the cut card that shows, in pixels; it is less than the card's full height.
        const int shownHeight = viewport.bottom() - cut->mapTo(page->viewport(), QPoint()).y();
        view.moveCard(cut->cardId(), term("Summer 2026"));
        s.settle();
        const QList<CardGhost*> ghosts = fall->findChildren<CardGhost*>();
        QCOMPARE(ghosts.size(), 1);
        // The ghost keeps the card's full height, not just the part that showed.
        QCOMPARE(ghosts.first()->height(), cardHeight);
        QVERIFY(ghosts.first()->sizeHint().width() > 0);
        QVERIFY(shownHeight < cardHeight);

        // What a frame of the fade draws of the columns: the part that shows, not the whole.
        QWidget* columnsBox = fall->parentWidget();
        // Records the tallest paint rect of the columns box while the fade runs.
        PaintedArea painted;
        columnsBox->installEventFilter(&painted);
        view.laterButton()->click();
        const QWidget* picture = view.findChild<QWidget*>(QStringLiteral("windowChangePicture"));
        QVERIFY(picture);
        const QRect pictureAt(picture->mapTo(page->viewport(), QPoint()), picture->size());
        QVERIFY(viewport.contains(pictureAt));
        QVERIFY(columnsBox->graphicsEffect());
        // repaint paints at once, so the filter has seen the frame before the check.
        view.window()->repaint();
        QVERIFY(painted.largest.height() > 0);
        // No paint is taller than the viewport, so only the shown part is drawn.
        QVERIFY2(painted.largest.height() <= page->viewport()->height(),
                 qPrintable(QString::number(painted.largest.height())));
        // At its end the fade draws that part where it stands, as the columns are drawn without it.
        auto* fade = qobject_cast<BoardMotion::MotionEffect*>(columnsBox->graphicsEffect());
        QVERIFY(fade);
        // Jumps the fade to its end; shownPart gives the rect of the columns box that shows.
        fade->setProgress(1);
        const QRect part = BoardMotion::shownPart(columnsBox);
        QVERIFY(!part.isEmpty());
        const QImage faded = columnsBox->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        // The fade settles into the board as drawn without it.
        QTRY_VERIFY(!view.findChild<QWidget*>(QStringLiteral("windowChangePicture")));
        QVERIFY(!columnsBox->graphicsEffect());
        // The last frame of the fade matches the settled board pixel for pixel.
        QCOMPARE(faded, columnsBox->grab(part).toImage().convertToFormat(QImage::Format_RGB32));
    }

    void reducedMotionChangesAtOnce()
    {
        Screen s;
        PracticumPlacement* card = s.card(PracticumKind::capstone, "Fall 2026", s.ana);
        PracticaPlanningView& view = s.open();
        // With reduce motion on, deletion leaves no ghost, the border is at full width at once,
        // and no window-change picture or effect appears.
        Theme::setReduceMotion(true);
        view.requestDelete(card->id());
        confirmationAction(view.deleteConfirmation())->click();
        s.settle();
        QVERIFY(view.findChildren<BoardMotion::CardGhost*>().isEmpty());
        view.setTargeted(term("Fall 2026"), true);
        QCOMPARE(s.column("Fall 2026")->shownWidth(), 2.0);
        view.laterButton()->click();
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("windowChangePicture")));
        QVERIFY(!view.columns().first()->parentWidget()->graphicsEffect());
        // Turned off again so later tests move as usual.
        Theme::setReduceMotion(false);
    }

    // Redraws, further window changes and closing the board while things move: nothing left
    // running touches a widget that is gone (the sanitizer build checks the memory).
    void motionInterruptedAnywhere()
    {
        using BoardMotion::CardGhost;
        Screen s;
        PracticumPlacement* a = s.card(PracticumKind::capstone, "Summer 2026", s.ana, QStringLiteral("A"));
        s.card(PracticumKind::coop, "Summer 2026", s.ben, QStringLiteral("B"));
        PracticaPlanningView& view = s.open();
        TermColumn* summer = s.column("Summer 2026");
        view.requestDelete(a->id());
        confirmationAction(view.deleteConfirmation())->click();
        s.settle();
        // QPointer lets the ghost's deletion be seen without touching a freed object.
        const QPointer<CardGhost> ghost = summer->findChild<CardGhost*>();
        QVERIFY(ghost);
        QVERIFY(ghost->progress() < 1);

        // A redraw of the same window keeps the leaving card where it was, still leaving.
        view.setUnassignedKind(PracticumKind::coop);
        QCOMPARE(summer->findChild<CardGhost*>(), ghost.data());
        const QList<QWidget*> summerRows = view.cardList(summer)->builtWidgets();
        // The ghost stays just before B's card, since A came first in the column.
        QCOMPARE(summerRows.indexOf(ghost) + 1, summerRows.indexOf(view.cardViews(summer).first()));

        // A window change drops it; a second one ends the first cross-fade.
        view.laterButton()->click();
        view.laterButton()->click();
        QVERIFY(ghost->isHidden());
        QTRY_VERIFY(!ghost);
        int pictures = 0;
        for (const QWidget* w : view.findChildren<QWidget*>(QStringLiteral("windowChangePicture")))
            pictures += w->isVisible();
        QCOMPARE(pictures, 1);

        // A card arrives in a column (growing in) and the board closes mid-motion.
        s.card(PracticumKind::capstone, "Summer 2027", s.ana, QStringLiteral("C"));
        QVERIFY(view.cardViews(s.column("Summer 2027")).first()->graphicsEffect());
        // Destroys the view while the new card's effect runs; the wait outlasts the spring so any
        // leftover timer gets to fire.
        s.view.reset();
        QTest::qWait(Theme::springDurationMs + 100);
    }

    // Every control can be reached with Tab, and a card moves by keyboard through "Move to";
    // the focus stays on the card in its new column.
    void keyboard()
    {
        Screen s;
        PracticumPlacement* card =
            s.card(PracticumKind::capstone, "Fall 2026", s.ana, QStringLiteral("Dashboards"));
        PracticaPlanningView& view = s.open();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        PracticumCardView* cell = view.cardView(card->id());
        // Controls from every area: the toolbar, the panel, a column and a card.
        const QList<QWidget*> wanted{
            view.newCardButton(),
            view.earlierButton(),
            view.laterButton(),
            view.panel()->kindPicker()->segment(0),
            view.panel()->searchField()->lineEdit(),
            view.panel()->row(s.ben->id())->assignButton(),
            s.column("Summer 2026")->findChild<QToolButton*>(QStringLiteral("addCard")),
            cell->actionsButton(),
            cell->studentButton(),
            cell->partnerButton()};
        view.newCardButton()->setFocus();
        // Every wanted control must be reached, in whatever order the walk finds them.
        const QList<QWidget*> reached = TabWalk::reached(wanted, 60);
        for (QWidget* w : wanted)
            QVERIFY2(reached.contains(w), qPrintable(w->objectName() + u' ' + w->accessibleName()));

        // Space opens the actions menu; Down to "Move to", Right into it, Down to Summer 2026, Return.
        cell->actionsButton()->setFocus();
        bool walked = false;
        // Presses Down up to six times until the active action has the text, then reports whether
        // it got there.
        const auto walkTo = [](QWidget* popup, const QString& text) {
            auto* menu = qobject_cast<QMenu*>(popup);
            for (int i = 0; menu && i < 6 && (!menu->activeAction() || menu->activeAction()->text() != text);
                 ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            return menu && menu->activeAction() && menu->activeAction()->text() == text;
        };
        // The Space press at the end opens the menu in a loop of its own, so the menu steps are
        // scheduled first on timers that fire inside it.
        QTimer::singleShot(100, [&] {
            QWidget* menu = QApplication::activePopupWidget();
            QVERIFY(walkTo(menu, QStringLiteral("Move to")));
            QTest::keyClick(menu, Qt::Key_Right);
            // The submenu opens after Right, so a second timer waits for it.
            QTimer::singleShot(100, [&, menu] {
                QWidget* sub = QApplication::activePopupWidget();
                QVERIFY(sub && sub != menu);
                QVERIFY(walkTo(sub, QStringLiteral("Summer 2026")));
                QTest::keyClick(sub, Qt::Key_Return);
                walked = true;
            });
        });
        QTest::keyClick(cell->actionsButton(), Qt::Key_Space);
        // QTRY keeps events flowing until the nested steps have run.
        QTRY_VERIFY(walked);
        s.settle();
        QCOMPARE(card->term(), QStringLiteral("Summer 2026"));
        // The card has a new view in its new column, and the focus follows it there.
        QTRY_COMPARE(QApplication::focusWidget(), view.cardView(card->id())->actionsButton());
    }
};

QTEST_MAIN(TestPracticaPlanningView)
#include "tst_practicaplanningview.moc"
