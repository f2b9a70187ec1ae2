#include "ui/AdaptiveGridLayout.h"
#include "ui/AlertBox.h"
#include "ui/ElidedLabel.h"
#include "ui/LinkButton.h"
#include "ui/MessageLabel.h"
#include "ui/PageColumn.h"
#include "ui/ScreenFit.h"
#include "ui/SurfaceCard.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

// Pages, cards, message boxes and windows that fit what they show at any width.
class TestScreenFit : public QObject {
    Q_OBJECT

    static int contentHeight(const PageColumn& page, const QScrollArea* scroll)
    {
        return page.page->heightForWidth(scroll->viewport()->width());
    }

private slots:
    // Scrolled to the end and then widened, a page of cards in a grid shrinks to its content:
    // its scroll range is the content's height at the new width, and the end stays in view.
    void scrollRangeFollowsTheWidth()
    {
        QWidget host;
        host.resize(500, 400);
        const PageColumn page = PageColumn::makeIn(&host);
        auto* grid = new QWidget(page.column);
        auto* cards = new AdaptiveGridLayout(200, 16, 16, grid);
        cards->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 12; ++i) {
            auto* card = new QFrame(grid);
            card->setFixedHeight(100);
            cards->addWidget(card);
        }
        page.layout->addWidget(grid);
        auto* end = new QLabel(QStringLiteral("The end of the page"), page.column);
        page.layout->addWidget(end);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* scroll = host.findChild<QScrollArea*>();
        QScrollBar* bar = scroll->verticalScrollBar();
        const auto rangeFits = [&] {
            return bar->maximum() == std::max(0, contentHeight(page, scroll) - scroll->viewport()->height());
        };
        QTRY_VERIFY(bar->maximum() > 0 && rangeFits());
        bar->setValue(bar->maximum());

        host.resize(1500, 400);
        QTRY_VERIFY(rangeFits());
        QVERIFY(cards->columnCount(grid->width()) > 1);
        bar->setValue(bar->maximum());
        const int endBottom = end->mapTo(scroll->viewport(), QPoint(0, end->height())).y();
        QVERIFY2(endBottom <= scroll->viewport()->height() && endBottom > scroll->viewport()->height() - 60,
                 qPrintable(QStringLiteral("end of the content at %1 in a viewport %2 high")
                                .arg(endBottom)
                                .arg(scroll->viewport()->height())));
    }

    // A card keeps every line its wrapped text takes at the card's width, also where the page
    // is taller than its content.
    void cardKeepsEveryWrappedLine()
    {
        QWidget host;
        host.resize(420, 900);
        const PageColumn page = PageColumn::makeIn(&host);
        auto* card = new SurfaceCard(std::nullopt, std::nullopt, 16, page.column);
        card->contentLayout()->setFillsWidth(true);
        QList<QLabel*> texts;
        for (int i = 0; i < 3; ++i) {
            texts << TypeScale::label(QStringLiteral("VORN 6335 \u2014 Project Management in Health Care, "
                                                     "Summer 2026 \u00B7 3 recorded credits \u00B7 Planned "
                                                     "\u00B7 Grade: Not recorded"),
                                      TypeScale::TextStyle::headline, card);
            card->addContent(texts.last());
        }
        page.layout->addWidget(card);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        for (QLabel* text : texts) {
            QTRY_VERIFY(text->width() > 0);
            QVERIFY(text->heightForWidth(text->width()) > text->fontMetrics().lineSpacing());
            QCOMPARE(text->height(), text->heightForWidth(text->width()));
        }
    }

    // A one-line label, or a link that shortens its text, with room beside it shows its whole
    // text, whatever fraction of a pixel the text's width ends in.
    void elidedTextWithRoomIsWhole()
    {
        QWidget row;
        auto* layout = new QVBoxLayout(&row);
        QList<ElidedLabel*> labels;
        QList<LinkButton*> links;
        for (const QString& text :
             {QStringLiteral("Transfer credit \u2192 Electives"), QStringLiteral("Substitution \u2192 Core"),
              QStringLiteral("Course exemption \u2192 Unassigned requirement"),
              QStringLiteral("Allocation decision \u2192 Health informatics electives")}) {
            auto* line = new QHBoxLayout;
            auto* label = new ElidedLabel(&row);
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            label->setFont(TypeScale::font(&row, TypeScale::TextStyle::headline));
            label->setFullText(text);
            line->addWidget(label);
            labels << label;
            auto* link = new LinkButton(text, &row);
            link->setElidesText(true);
            link->setFont(TypeScale::font(&row, TypeScale::TextStyle::headline));
            line->addWidget(link);
            links << link;
            line->addStretch(1);
            layout->addLayout(line);
        }
        row.resize(1400, 200);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        for (const ElidedLabel* label : labels)
            QCOMPARE(label->text(), label->fullText());
        for (const LinkButton* link : links)
            QCOMPARE(link->shownText(), link->text());
    }

    // A message box is as wide as its window title needs beside the window buttons, and its
    // message reads in a few long lines (about 60 characters) rather than a narrow strip.
    void messageBoxFitsItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("short title") << QStringLiteral("Calendar sync");
        QTest::newRow("longer title") << QStringLiteral("Can't make that change");
        QTest::newRow("long title") << QStringLiteral("Couldn't save the planned term and its placements");
    }
    void messageBoxFitsItsTitle()
    {
        QFETCH(QString, title);
        const QString message = QStringLiteral(
            "Calendar events were written to the calendar folder. Point a calendar application at that "
            "folder to see them, or sync it to a CalDAV calendar.");
        AlertBox box(QMessageBox::Information, title, title, message, nullptr, QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QFont titleFont = box.font();
        titleFont.setBold(true);
        QVERIFY(box.width() >= QFontMetrics(titleFont).horizontalAdvance(title) + 120);
        QLabel* text = box.messageLabel();
        QVERIFY(text);
        QVERIFY(text->width() >= 60 * text->fontMetrics().averageCharWidth());
        QVERIFY(text->height() <= 4 * text->fontMetrics().lineSpacing());
    }

    // A window that grows past the bottom of its screen is moved (and if need be shrunk) back
    // onto it.
    void windowIsKeptOnItsScreen()
    {
        QWidget window;
        window.setMinimumSize(200, 150);
        const QRect area = window.screen()->availableGeometry();
        window.resize(300, 200);
        window.move(area.left() + 40, area.bottom() - 250);
        keepOnScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(300, area.height() / 2 + 100);
        QTRY_VERIFY(area.contains(window.frameGeometry()));
        window.resize(area.width() + 200, area.height() + 200);
        QTRY_VERIFY(area.contains(window.frameGeometry()));
        QCOMPARE(window.frameGeometry().left(), area.left());
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
