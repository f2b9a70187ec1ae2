#include "ui/LazyCardList.h"
#include "ui/TabOrder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A card whose height is its number's tens digit times ten plus forty, with a field to focus.
class Row : public QWidget {
public:
    explicit Row(int number)
        : number(number)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        field = new QLineEdit(QString::number(number), this);
        layout->addWidget(field);
        setMinimumHeight(naturalHeight());
        ++alive;
    }
    ~Row() override { --alive; }
    int naturalHeight() const { return 40 + (number / 10 % 10) * 10; }

    int number;
    QLineEdit* field;
    static inline int alive = 0;
};

// A card with two buttons, "open" and "more", side by side, as tall as a Row of its number.
class ButtonRow : public QWidget {
public:
    // tight: the buttons at the row's very edges.
    explicit ButtonRow(int number, bool tight = false)
    {
        setMinimumHeight(40 + (number / 10 % 10) * 10);
        auto* layout = new QHBoxLayout(this);
        if (tight)
            layout->setContentsMargins(0, 0, 0, 0);
        open = new QPushButton(QStringLiteral("Open %1").arg(number), this);
        open->setObjectName(QStringLiteral("open"));
        more = new QPushButton(QStringLiteral("More"), this);
        more->setObjectName(QStringLiteral("more"));
        layout->addWidget(open);
        layout->addWidget(more);
    }
    QPushButton* open;
    QPushButton* more;
};

// A page like a screen's: a header above the list, in a scroll area.
struct Page {
    explicit Page(int rows, bool buttonRows = false, bool tightRows = false)
    {
        for (int i = 0; i < rows; ++i)
            keys.append(QUuid::createUuid());
        scroll.resize(400, 600);
        scroll.setWidgetResizable(true);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        header = new QPushButton(QStringLiteral("Header"), page);
        layout->addWidget(header);
        list = new LazyCardList([this, buttonRows, tightRows](const QUuid& key) -> QWidget* {
            ++made;
            if (buttonRows)
                return new ButtonRow(int(keys.indexOf(key)), tightRows);
            return new Row(int(keys.indexOf(key)));
        });
        list->setSpacing(8);
        layout->addWidget(list);
        footer = new QPushButton(QStringLiteral("Footer"), page);
        layout->addWidget(footer);
        layout->addStretch(1);
        scroll.setWidget(page);
        list->setKeys(keys);
        scroll.show();
    }
    Row* row(int i) const { return static_cast<Row*>(list->widget(keys[i])); }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QList<QUuid> keys;
    int made = 0;
    QScrollArea scroll;
    QPushButton* header;
    QPushButton* footer;
    LazyCardList* list;
};

} // namespace

class TestLazyCardList : public QObject {
    Q_OBJECT
private slots:
    void buildsOnlyTheRowsNearTheWindow()
    {
        Page page(10000);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        QVERIFY(page.row(0));
        QVERIFY(page.made < 60);
        QVERIFY(Row::alive < 60);
        QVERIFY(!page.row(5000));

        // Scrolling to the end builds the last rows and lets go of the first.
        QScrollBar* bar = page.scroll.verticalScrollBar();
        for (int step = 0; step < 200 && bar->value() < bar->maximum(); ++step) {
            bar->setValue(bar->maximum());
            page.settle();
        }
        QVERIFY(page.row(9999));
        QVERIFY(page.row(9999)->isVisible());
        QVERIFY(!page.row(0));
        QVERIFY(Row::alive < 120);
        // Every row built was measured at its real height, and the list places it there.
        const Row* last = page.row(9999);
        QCOMPARE(last->height(), last->naturalHeight());
        QCOMPARE(page.list->rowTop(page.keys[9999]) + last->height(), page.list->height());
    }

    void updateNowBuildsTheWindowWithoutWaiting()
    {
        Page page(400);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        const qsizetype before = page.list->shownKeys().size();
        // A taller window: the rows below are built on the next turn, or at once when asked.
        page.scroll.resize(400, 1800);
        page.list->updateNow();
        QVERIFY(page.list->shownKeys().size() > before);
        QVERIFY(page.row(int(page.list->shownKeys().size()) - 1));
    }

    void rowsKeepTheirWidgetScrolledOutAndBackAndWhileFocused()
    {
        Page page(400);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        Row* first = page.row(1);
        first->field->setText(QStringLiteral("edited"));
        first->field->setFocus();
        QScrollBar* bar = page.scroll.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        page.settle();
        bar->setValue(bar->maximum());
        page.settle();
        // Far away, but it holds the focus: still the same widget.
        QCOMPARE(page.row(1), first);
        page.footer->setFocus();
        bar->setValue(0);
        page.settle();
        QVERIFY(page.row(1));
        QVERIFY(page.row(1)->isVisible());

        // Scrolled a little way out and back: the cached widget returns with its state.
        Row* third = page.row(3);
        third->field->setText(QStringLiteral("kept"));
        bar->setValue(1500);
        page.settle();
        bar->setValue(0);
        page.settle();
        QCOMPARE(page.row(3), third);
        QCOMPARE(third->field->text(), QStringLiteral("kept"));
    }

    void aRowThatGrowsMovesTheRowsBelow()
    {
        Page page(50);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        Row* row = page.row(2);
        const int below = page.row(3)->y();
        row->setMinimumHeight(row->height() + 100);
        page.settle();
        QCOMPARE(page.row(3)->y(), below + 100);
        QCOMPARE(page.row(2)->height(), row->minimumHeight());
    }

    void setKeysKeepsWhatStaysAndDropsWhatGoes()
    {
        Page page(30);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        Row* kept = page.row(1);
        QList<QUuid> reordered = page.keys;
        std::swap(reordered[0], reordered[1]);
        const QUuid gone = reordered.takeAt(2);
        page.list->setKeys(reordered);
        page.settle();
        QCOMPARE(page.list->widget(page.keys[1]), kept);
        QCOMPARE(kept->y(), 0);
        QVERIFY(!page.list->widget(gone));

        page.list->setKeys({});
        page.settle();
        QCOMPARE(page.list->height(), 0);
        QVERIFY(page.list->builtWidgets().isEmpty());
    }

    void tabMovesThroughTheShownRowsInOrder()
    {
        Page page(200);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        // Rows built while scrolling are made in any order; the Tab order follows the list.
        page.scroll.verticalScrollBar()->setValue(3000);
        page.settle();
        page.scroll.verticalScrollBar()->setValue(0);
        page.settle();
        setTabOrderFromLayouts(page.scroll.widget());
        page.header->setFocus();
        QWidget* expected = page.row(0)->field;
        QVERIFY(page.header->nextInFocusChain() == expected);
        QCOMPARE(page.row(0)->field->nextInFocusChain(), page.row(1)->field);

        // Tabbing down the list scrolls along and builds the rows ahead.
        page.row(0)->field->setFocus();
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            page.settle();
            setTabOrderFromLayouts(page.scroll.widget());
        }
        QCOMPARE(QApplication::focusWidget(), page.row(40)->field);
        QVERIFY(page.scroll.verticalScrollBar()->value() > 0);
        const QRect shown(page.row(40)->mapTo(&page.scroll, QPoint(0, 0)), page.row(40)->size());
        QVERIFY(page.scroll.viewport()->geometry().intersects(shown));
    }

    void rowKeyboardMovesBetweenRowsAndTabLeavesTheList()
    {
        Page page(300, true);
        page.list->setRowKeyboard(true);
        QVERIFY(QTest::qWaitForWindowActive(&page.scroll));
        page.settle();
        setTabOrderFromLayouts(page.scroll.widget());
        const auto row = [&](int i) { return static_cast<ButtonRow*>(page.list->widget(page.keys[i])); };

        // Tab enters the first row, goes through its controls, then leaves the list.
        page.header->setFocus();
        QTest::keyClick(page.header, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row(0)->open);
        QTest::keyClick(row(0)->open, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row(0)->more);
        QTest::keyClick(row(0)->more, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page.footer);

        // Down keeps to the same control of each row below, building and scrolling to it.
        row(0)->more->setFocus();
        for (int i = 0; i < 120; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        page.settle();
        QVERIFY(row(120));
        QCOMPARE(QApplication::focusWidget(), row(120)->more);
        const QRect shown(row(120)->mapTo(&page.scroll, QPoint(0, 0)), row(120)->size());
        QVERIFY(page.scroll.viewport()->geometry().intersects(shown));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), row(119)->more);

        // Shift+Tab from a row's first control leaves the list upwards (the screen sets the Tab
        // order again once the rows are built, as it does on rowsBuilt).
        setTabOrderFromLayouts(page.scroll.widget());
        row(119)->open->setFocus();
        QTest::keyClick(row(119)->open, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), page.header);

        // Up at the first row keeps the focus there.
        auto* first = static_cast<ButtonRow*>(page.list->scrollTo(page.keys[0]));
        first->open->setFocus();
        QTest::keyClick(first->open, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first->open);
    }

    // Rows of mixed heights, none measured below the first window (the first rows are the
    // shortest, so the estimate is far too low for the end).
    void aJumpLandsWhereAskedInTheSameTurn()
    {
        Page page(3000);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        QScrollBar* bar = page.scroll.verticalScrollBar();
        const auto inView = [&](int i) {
            const QWidget* row = page.row(i);
            return row && row->isVisible() &&
                   page.scroll.viewport()->rect().contains(
                       QRect(row->mapTo(page.scroll.viewport(), QPoint(0, 0)), row->size()));
        };

        // The bar set to its end: the last row is built and shown at once, and the bar stays there.
        bar->setValue(bar->maximum());
        QVERIFY(inView(2999));
        QCOMPARE(bar->value(), bar->maximum());
        page.settle();
        QVERIFY(inView(2999));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(page.list->rowTop(page.keys[2999]) + page.row(2999)->height(), page.list->height());

        // Half way: the row at the window's top is whole and stays where it was put.
        bar->setValue(bar->maximum() / 2);
        const QPoint top = page.list->mapFrom(page.scroll.viewport(), QPoint(0, 0));
        const QUuid atTop = page.list->shownKeys().at(page.list->shownKeys().size() / 3);
        QVERIFY(page.list->widget(atTop)->isVisible());
        const int placed = page.list->widget(atTop)->mapTo(page.scroll.viewport(), QPoint(0, 0)).y();
        page.settle();
        QCOMPARE(page.list->mapFrom(page.scroll.viewport(), QPoint(0, 0)), top);
        QCOMPARE(page.list->widget(atTop)->mapTo(page.scroll.viewport(), QPoint(0, 0)).y(), placed);
    }

    void homeEndAndPageKeysMoveTheFocusThroughTheList()
    {
        Page page(3000, true); // no row keyboard: these keys work in every list
        QVERIFY(QTest::qWaitForWindowActive(&page.scroll));
        page.settle();
        const auto row = [&](int i) { return static_cast<ButtonRow*>(page.list->widget(page.keys[i])); };
        const auto inView = [&](const QWidget* w) {
            return page.scroll.viewport()->rect().contains(
                QRect(w->mapTo(page.scroll.viewport(), QPoint(0, 0)), w->size()));
        };
        QScrollBar* bar = page.scroll.verticalScrollBar();

        row(0)->more->setFocus();
        QTest::keyClick(row(0)->more, Qt::Key_End);
        QVERIFY(row(2999));
        QCOMPARE(QApplication::focusWidget(), row(2999)->more);
        QVERIFY(inView(row(2999)));
        page.settle();
        QVERIFY(inView(row(2999)));

        QTest::keyClick(row(2999)->more, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), row(0)->more);
        QVERIFY(inView(row(0)));
        QTest::keyClick(row(0)->more, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), row(2999)->more);
        QTest::keyClick(row(2999)->more, Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), row(0)->more);
        page.settle();

        // Page Down scrolls a page (give or take what shows the row it lands on whole) and takes the
        // focus to that row; Page Up comes back.
        const int before = bar->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY2(std::abs(bar->value() - before - bar->pageStep()) < 140,
                 qPrintable(QString::number(bar->value())));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && page.list->isAncestorOf(focus));
        QVERIFY(focus != row(0)->more);
        QCOMPARE(focus->objectName(), QStringLiteral("more"));
        QVERIFY(inView(focus->parentWidget()));
        QTest::keyClick(focus, Qt::Key_PageUp);
        QVERIFY(std::abs(bar->value() - before) < 140);
        QCOMPARE(QApplication::focusWidget(), row(0)->more);
    }

    // Rows that Tab passes over but that take the focus themselves (rows the arrow keys reach)
    // answer the same keys, and reach the end without building the rows on the way.
    void rowsThatAreNoTabStopAnswerHomeAndEnd()
    {
        QList<QUuid> keys;
        for (int i = 0; i < 3000; ++i)
            keys.append(QUuid::createUuid());
        int made = 0;
        QScrollArea scroll;
        scroll.resize(400, 600);
        scroll.setWidgetResizable(true);
        auto* list = new LazyCardList([&](const QUuid& key) -> QWidget* {
            ++made;
            auto* row = new QPushButton(QString::number(keys.indexOf(key)));
            row->setFocusPolicy(Qt::ClickFocus);
            return row;
        });
        scroll.setWidget(list);
        list->setKeys(keys);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowActive(&scroll));
        const int shown = made;

        list->widget(keys[0])->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), list->widget(keys[2999]));
        QVERIFY2(made < 4 * shown, qPrintable(QString::number(made)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QVERIFY(QApplication::focusWidget() != list->widget(keys[2999]));
        QVERIFY(list->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), list->widget(keys[0]));
    }

    // Page Up from the end climbs a page at each press: the rows measured on the way never send the
    // focus (and the window) back to the end.
    void pageUpFromTheEndClimbsEveryPress()
    {
        Page page(3000, true);
        QVERIFY(QTest::qWaitForWindowActive(&page.scroll));
        page.settle();
        const auto rowOfFocus = [&] {
            QWidget* focus = QApplication::focusWidget();
            for (int i = 0; i < page.keys.size(); ++i) {
                if (QWidget* row = page.list->widget(page.keys[i]); row && row->isAncestorOf(focus))
                    return i;
            }
            return -1;
        };
        // The first row whose bottom is in the window.
        const auto topRow = [&] {
            const int top = page.list->mapFrom(page.scroll.viewport(), QPoint(0, 0)).y();
            for (int i = 0; i < page.keys.size(); ++i) {
                if (page.list->rowTop(page.keys[i + 1 < page.keys.size() ? i + 1 : i]) > top)
                    return i;
            }
            return -1;
        };
        static_cast<ButtonRow*>(page.list->build(page.keys[0]))->more->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        page.settle();
        QCOMPARE(rowOfFocus(), 2999);
        for (int press = 1; press <= 12; ++press) {
            const int rowBefore = rowOfFocus();
            const int topBefore = topRow();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
            page.settle();
            const QString where = QStringLiteral("press %1: focus in row %2 -> %3, window from row %4 -> %5")
                                      .arg(press)
                                      .arg(rowBefore)
                                      .arg(rowOfFocus())
                                      .arg(topBefore)
                                      .arg(topRow());
            QVERIFY2(rowOfFocus() >= 0 && rowOfFocus() < rowBefore, qPrintable(where));
            QVERIFY2(topRow() < topBefore, qPrintable(where));
            QWidget* row = page.list->widget(page.keys[rowOfFocus()]);
            QVERIFY2(page.scroll.viewport()->rect().contains(
                         QRect(row->mapTo(page.scroll.viewport(), QPoint(0, 0)), row->size())),
                     qPrintable(where));
        }
    }

    // A control at a row's very edge, reached with Page Up or Page Down, shows whole with room for
    // its focus ring, never cut off by the window's edge.
    void pageKeysLeaveRoomForTheFocusRing()
    {
        Page page(3000, true, true);
        QVERIFY(QTest::qWaitForWindowActive(&page.scroll));
        page.settle();
        static_cast<ButtonRow*>(page.list->build(page.keys[0]))->more->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        page.settle();
        const int ringRoom = 4;
        for (const Qt::Key key :
             {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_PageDown}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            page.settle();
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && page.list->isAncestorOf(focus));
            const QRect ring = QRect(focus->mapTo(page.scroll.viewport(), QPoint(0, 0)), focus->size())
                                   .adjusted(0, -ringRoom, 0, ringRoom);
            QVERIFY2(page.scroll.viewport()->rect().contains(ring),
                     qPrintable(QStringLiteral("%1 in a window %2 high")
                                    .arg(ring.top())
                                    .arg(page.scroll.viewport()->height())));
        }
    }

    void scrollToBringsAFarRowIntoView()
    {
        Page page(5000);
        QVERIFY(QTest::qWaitForWindowExposed(&page.scroll));
        page.settle();
        QWidget* far = page.list->scrollTo(page.keys[4321]);
        page.settle();
        QVERIFY(far);
        QCOMPARE(page.list->widget(page.keys[4321]), far);
        const QRect shown(far->mapTo(&page.scroll, QPoint(0, 0)), far->size());
        QVERIFY(page.scroll.viewport()->geometry().intersects(shown));
    }
};

QTEST_MAIN(TestLazyCardList)
#include "tst_lazycardlist.moc"
