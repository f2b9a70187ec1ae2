// A header row's title and actions: side by side while they fit, the actions under the title
// otherwise, and never beyond the row's width.
#include "ui/TitleActionsLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestTitleActionsLayout : public QObject {
    Q_OBJECT
private slots:
    // At 900 pixels the title and both buttons fit on one line. At 330 the actions go under the
    // title, and at 200 each action takes its own line; oneLine only tells the side-by-side case
    // from the stacked ones.
    void actionsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("wide: one line") << 900 << true;
        QTest::newRow("narrow: actions under the title") << 330 << false;
        QTest::newRow("narrowest: one action a line") << 200 << false;
    }
    void actionsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        QWidget page;
        // The header row sits above a label and a stretch, so the label's top marks where the
        // header must end.
        auto* column = new QVBoxLayout(&page);
        auto* row = new TitleActionsLayout;
        auto* title = new QLabel(QStringLiteral("Placement tasks & next actions"));
        title->setWordWrap(true);
        row->setTitle(title);
        auto* open = new QPushButton(QStringLiteral("Open Advising"));
        auto* add = new QPushButton(QStringLiteral("New placement matter"));
        row->addAction(open);
        row->addAction(add);
        column->addLayout(row);
        auto* below = new QLabel(QStringLiteral("Below the header"));
        column->addWidget(below);
        column->addStretch(1);
        page.resize(width, 400);
        page.show();
        // Geometries are read only after the window is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        // The area the layout may use: the page's contents minus the column's margins.
        const QRect area = page.contentsRect().marginsRemoved(column->contentsMargins());
        for (QWidget* widget :
             {static_cast<QWidget*>(title), static_cast<QWidget*>(open), static_cast<QWidget*>(add)}) {
            QVERIFY2(area.contains(widget->geometry()), qPrintable(widget->objectName()));
            QVERIFY(widget->geometry().bottom() < below->geometry().top());
        }
        // The title keeps one line beside the actions, and its whole text when stacked.
        QCOMPARE(title->height(), title->heightForWidth(title->width()));
        if (oneLine) {
            QVERIFY(open->geometry().top() < title->geometry().bottom());
            // Side by side, the actions end flush with the area's right edge; stacked, the first
            // action starts at its left edge.
            QCOMPARE(add->geometry().right(), area.right());
        } else {
            QVERIFY(open->geometry().top() > title->geometry().bottom());
            QCOMPARE(open->geometry().left(), area.left());
        }
        // A button keeps its size hint's width unless the area is narrower, and then it takes the
        // area's width.
        QCOMPARE(open->width(), std::min(open->sizeHint().width(), area.width()));
    }
};

QTEST_MAIN(TestTitleActionsLayout)
#include "tst_titleactionslayout.moc"
