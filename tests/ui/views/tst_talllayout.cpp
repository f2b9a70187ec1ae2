/*
 * Checks TallLayout's arithmetic as a column and as a row, using Block widgets with fixed size
 * hints, and that heights past a box layout's limit travel through nested TallLayouts into a
 * scroll area's range.
 */
#include "ui/TallLayout.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// A widget of a fixed preferred size.
class Block : public QWidget {
public:
    Block(QSize hint, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hint(hint)
    {}
    QSize sizeHint() const override { return m_hint; }
    // A zero minimum means only explicit minimums, like the 150 px set on the wide block, hold an
    // item back.
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    QSize m_hint;
};

} // namespace

class TestTallLayout : public QObject {
    Q_OBJECT
private slots:
    void columnPlacesItemsOneBelowTheOther()
    {
        QWidget host;
        auto* column = new TallLayout(Qt::Vertical, &host);
        column->setContentsMargins(10, 20, 10, 30);
        column->setSpacing(5);
        auto* a = new Block({50, 40});
        auto* hidden = new Block({50, 1000});
        auto* centred = new Block({50, 60});
        centred->setMaximumWidth(100);
        column->addWidget(a);
        column->addWidget(hidden);
        column->addWidget(centred, 0, Qt::AlignHCenter);
        hidden->hide();
        // The hidden block adds neither height nor spacing: 20 top margin, 40, one 5 px gap, 60
        // and 30 bottom margin give 155.
        QCOMPARE(column->heightForWidth(400), 20 + 40 + 5 + 60 + 30);
        column->setGeometry(QRect(0, 0, 400, 1000));
        QCOMPARE(a->geometry(), QRect(10, 20, 380, 40));
        // The centred block keeps its 100 px maximum within the 380 px inner width, so it sits at
        // 10 plus 140, and starts at 20 plus 40 plus 5.
        QCOMPARE(centred->geometry(), QRect(150, 65, 100, 60));
    }

    void rowSharesWhatIsLeftAmongStretches()
    {
        QWidget host;
        auto* row = new TallLayout(Qt::Horizontal, &host);
        row->setSpacing(10);
        auto* fixed = new Block({100, 30});
        auto* wide = new Block({900, 80});
        wide->setMinimumWidth(150);
        row->addWidget(fixed);
        row->addWidget(wide, 1);
        row->setGeometry(QRect(0, 0, 500, 10));
        QCOMPARE(fixed->geometry(), QRect(0, 0, 100, 30));
        // The stretch item takes everything after the fixed 100 px and the 10 px gap, 390 px,
        // though it asks for 900.
        QCOMPARE(wide->geometry(), QRect(110, 0, 390, 80));
        // Never narrower than its minimum: the row then runs past its width.
        row->setGeometry(QRect(0, 0, 200, 10));
        QCOMPARE(wide->width(), 150);
        // A row is as tall as its tallest item, here 80.
        QCOMPARE(row->heightForWidth(500), 80);
    }

    void heightsBeyondBoxLayoutsReachTheScrollArea()
    {
        // Two million pixels, four times what a box layout gives an item.
        constexpr int tall = 2'000'000;
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new TallLayout(Qt::Vertical, page);
        auto* row = new TallLayout(Qt::Horizontal);
        column->addLayout(row);
        auto* inner = new QWidget;
        auto* innerColumn = new TallLayout(Qt::Vertical, inner);
        auto* block = new Block({200, tall});
        innerColumn->addWidget(block);
        row->addWidget(inner, 1);
        scroll.setWidget(page);
        scroll.resize(600, 400);
        scroll.show();
        // Layout updates arrive as posted events, so the nested layouts are given two rounds to
        // settle before sizes are read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(block->height(), tall);
        QCOMPARE(page->height(), tall);
        QCOMPARE(scroll.verticalScrollBar()->maximum(), tall - scroll.viewport()->height());
    }
};

QTEST_MAIN(TestTallLayout)
#include "tst_talllayout.moc"
