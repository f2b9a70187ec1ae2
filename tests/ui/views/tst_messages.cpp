#include "exchange/ExchangeFiles.h"
#include "model/OutsideFile.h"
#include "model/StoreError.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/ErrorRow.h"
#include "ui/MessageLabel.h"
#include "ui/SheetFooter.h"
#include "ui/WrappedText.h"

#include "ShownText.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using ShownText::longPath;
using ShownText::whyNotWhole;
using ShownText::whyNotWithin;

namespace {

// The application's window at its default size.
constexpr QSize defaultWindow(1042, 619);

std::unique_ptr<QWidget> shownWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(defaultWindow);
    window->show();
    return window;
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    // Every kind of alert, made by the one builder, shows its whole text over the window at its
    // default size, however long the path or reason in it, and keeps its texts as given.
    void alertsShowTheirWholeText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString path = longPath();
        const QString folder = path.section(u'/', -1);
        QTest::newRow("export failure, the message alone")
            << QStringLiteral("Import & Export")
            << u"Export failed: The folder \u201C%1\u201D couldn\u2019t be created: Not a directory"_qs.arg(
                   folder)
            << QString();
        QTest::newRow("export refusal naming a record and a field")
            << QStringLiteral("Import & Export")
            << u"Export failed: "_qs + overLongExportMessage(u"Student \u201C%1\u201D"_qs.arg(folder),
                                                             QStringLiteral("Notes"), 10000)
            << QString();
        QTest::newRow("store error with its path")
            << QStringLiteral("Couldn't save that change") << QStringLiteral("Couldn't save that change")
            << StoreError{StoreError::Kind::ReadOnly, path, {}}.text();
        QTest::newRow("reader error")
            << QStringLiteral("Calendar import") << QStringLiteral("Calendar import")
            << OutsideFileError{OutsideFileError::Kind::unreadable, folder + u".pdf", 0,
                                systemErrorText(EACCES)}
                   .text();
        QTest::newRow("multi-line import summary")
            << QStringLiteral("Import & Export")
            << u"Students: 9 added, 0 updated\n"_qs + path + u": 0 applied\npartners.csv: 2 applied"_qs
            << QString();
        QTest::newRow("long window title, short message")
            << QStringLiteral("Couldn't save the planned term and its placements")
            << QStringLiteral("Couldn't save that change") << QStringLiteral("The save was refused.");
    }
    void alertsShowTheirWholeText()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const auto window = shownWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // An "OK" of its own and no default button, as the screens' alerts have.
        auto* alert = new AlertBox(QMessageBox::Warning, title, text, message, window.get());
        alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        QVERIFY(QTest::qWaitForWindowExposed(alert));

        QCOMPARE(alert->text(), text);
        QCOMPARE(alert->informativeText(), message);
        QCOMPARE(alert->textLabel()->text(), text);
        QVERIFY2(whyNotWhole(alert->textLabel()).isEmpty(), qPrintable(whyNotWhole(alert->textLabel())));
        if (message.isEmpty()) {
            QVERIFY(alert->messageLabel()->isHidden());
        } else {
            QCOMPARE(alert->messageLabel()->text(), message);
            QVERIFY2(whyNotWhole(alert->messageLabel()).isEmpty(),
                     qPrintable(whyNotWhole(alert->messageLabel())));
        }
        // The focus starts on the button, not on the texts.
        QApplication::setActiveWindow(alert);
        QVERIFY(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
        // Nothing scrolls: the box is tall enough for its texts.
        QVERIFY(!alert->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
        QVERIFY2(whyNotWithin(alert, defaultWindow).isEmpty(),
                 qPrintable(whyNotWithin(alert, defaultWindow)));
        // Readable lines, and the window title has room beside the title bar's buttons.
        const QLabel* first = alert->textLabel();
        QVERIFY(first->width() >= 50 * first->fontMetrics().averageCharWidth());
        QVERIFY(alert->width() >= QFontMetrics(alert->font()).horizontalAdvance(title) + 120);
        alert->close();
    }

    // A message that cannot fit even the widest box the window allows scrolls inside the box,
    // which still fits the window; every line of it is in the scrolled column.
    void aMessageTallerThanTheWindowScrolls()
    {
        const auto window = shownWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QStringList lines;
        for (int n = 1; n <= 80; ++n)
            lines << u"partners-%1.csv: row %1 could not be read from "_qs.arg(n) + longPath(120);
        AlertBox alert(QMessageBox::NoIcon, QStringLiteral("Import & Export"), lines.join(u'\n'), {},
                       window.get(), QMessageBox::Ok);
        alert.open();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        QVERIFY2(whyNotWithin(&alert, defaultWindow).isEmpty(),
                 qPrintable(whyNotWithin(&alert, defaultWindow)));
        auto* scroll = alert.findChild<QScrollArea*>();
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QLabel* label = alert.textLabel();
        const int needed = ShownText::neededHeight(label->text(), label->font(), label->width());
        QVERIFY2(label->height() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(needed)));
        QVERIFY(alert.button(QMessageBox::Ok)->isVisible());
    }

    // Changing a shown alert's texts or icon keeps every text whole and in its place.
    void alertChangedWhileShownStaysWhole()
    {
        const auto window = shownWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AlertBox alert(QMessageBox::Warning, QStringLiteral("Calendar sync"), QStringLiteral("Calendar sync"),
                       QStringLiteral("Calendar events were written."), window.get(), QMessageBox::Ok);
        alert.open();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        const QSize before = alert.size();
        const QString longer = u"Calendar events couldn\u2019t be written to \u201C"_qs + longPath() +
                               u"\u201D: No space left on device"_qs;
        alert.setInformativeText(longer);
        alert.setIcon(QMessageBox::Information);
        QCoreApplication::processEvents();
        QCOMPARE(alert.informativeText(), longer);
        QVERIFY(alert.height() > before.height());
        QVERIFY2(whyNotWhole(alert.textLabel()).isEmpty(), qPrintable(whyNotWhole(alert.textLabel())));
        QVERIFY2(whyNotWhole(alert.messageLabel()).isEmpty(), qPrintable(whyNotWhole(alert.messageLabel())));
        // The texts stay in the box's grid, which it made anew for the icon, and its own labels
        // never show beside them.
        auto* grid = qobject_cast<QGridLayout*>(alert.layout());
        QVERIFY(grid && grid->indexOf(alert.findChild<QScrollArea*>()) >= 0);
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            if (const auto* own = alert.findChild<QLabel*>(QString::fromLatin1(name)))
                QVERIFY2(own->isHidden(), name);
        }
    }

    // A confirmation is an alert too: its message is shown whole under the bold question.
    void confirmationShowsItsWholeMessage()
    {
        const auto window = shownWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString message =
            u"Your latest changes couldn't be saved. If you quit now, they are lost.\n\n"_qs +
            StoreError{StoreError::Kind::ReadOnly, longPath(), {}}.text();
        std::unique_ptr<AlertBox> box(makeConfirmationBox(QStringLiteral("Quit without saving?"), message,
                                                          QStringLiteral("Quit Anyway"), window.get()));
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY(box->textLabel()->font().bold());
        QVERIFY2(whyNotWhole(box->messageLabel()).isEmpty(), qPrintable(whyNotWhole(box->messageLabel())));
        QVERIFY2(whyNotWithin(box.get(), defaultWindow).isEmpty(),
                 qPrintable(whyNotWithin(box.get(), defaultWindow)));
        QCOMPARE(confirmationAction(box.get())->text(), QStringLiteral("Quit Anyway"));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
    }

    // The inline messages: a form's error row and a sheet's footer, at a sheet's width.
    void inlineMessagesShowTheirWholeText_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << 560;
        QTest::newRow("narrow column") << 300;
    }
    void inlineMessagesShowTheirWholeText()
    {
        QFETCH(int, width);
        const QString message =
            u"Unable to save student. "_qs + StoreError{StoreError::Kind::ReadOnly, longPath(), {}}.text();
        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        auto* row = new ErrorRow(&sheet);
        row->setText(message);
        column->addWidget(row);
        auto* footer = new SheetFooter(&sheet);
        footer->setError(message);
        column->addWidget(footer);
        column->addStretch(1);
        sheet.resize(width, 400);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        for (QLabel* label : {row->messageLabel(), footer->errorRow()->messageLabel()}) {
            QCOMPARE(label->text(), message);
            QVERIFY2(whyNotWhole(label).isEmpty(), qPrintable(whyNotWhole(label)));
        }
        // Still selectable, so the path can be copied.
        row->messageLabel()->setSelection(0, 6);
        QCOMPARE(row->messageLabel()->selectedText(), QStringLiteral("Unable"));
    }

    // A shown message paints when something changed and then rests: laying its text out for a
    // paint must not ask for the next paint. Resized, it paints its whole text again and rests.
    void aShownMessageRestsBetweenChanges()
    {
        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        auto* row = new ErrorRow(&sheet);
        row->setText(StoreError{StoreError::Kind::ReadOnly, longPath(), {}}.text());
        column->addWidget(row);
        column->addStretch(1);
        sheet.resize(300, 400);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QLabel* label = row->messageLabel();
        const auto paintsWithin = [label](int ms) {
            struct PaintCount : QObject {
                int count = 0;
                bool eventFilter(QObject*, QEvent* event) override
                {
                    count += event->type() == QEvent::Paint;
                    return false;
                }
            } paints;
            label->installEventFilter(&paints);
            QTest::qWait(ms);
            label->removeEventFilter(&paints);
            return paints.count;
        };
        QTest::qWait(100);
        QCOMPARE(paintsWithin(300), 0);

        sheet.resize(240, 400);
        QVERIFY(paintsWithin(100) > 0);
        QVERIFY2(whyNotWhole(label).isEmpty(), qPrintable(whyNotWhole(label)));
        QCOMPARE(paintsWithin(300), 0);
    }

    // Ordinary words are never broken: only a word too long for a line is, in a label and in
    // painted text alike.
    void onlyAWordTooLongForALineIsBroken()
    {
        const QString sentence = QStringLiteral(
            "The folder could not be created because another file with the same name already exists there");
        MessageLabel label(sentence);
        label.resize(160, label.heightForWidth(160));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        label.grab();
        const auto* document = label.findChild<QTextDocument*>();
        QVERIFY(document);
        const QTextLayout* layout = document->firstBlock().layout();
        QVERIFY(layout->lineCount() > 3);
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            QVERIFY2(sentence.at(start - 1) == u' ', qPrintable(sentence.mid(start - 1, 8)));
        }

        // Painted text takes as many lines as word wrapping gives it, and a long path more.
        const QFontMetrics metrics(label.font());
        const auto lines = [&](int height) { return qRound(height / qreal(metrics.lineSpacing())); };
        QCOMPARE(lines(WrappedText::height(sentence, label.font(), 160)),
                 lines(metrics.boundingRect(QRect(0, 0, 160, 10000), Qt::TextWordWrap, sentence).height()));
        QCOMPARE(lines(WrappedText::height(sentence, label.font(), metrics.horizontalAdvance(sentence) + 1)),
                 1);
        const QString path = longPath();
        QCOMPARE(lines(WrappedText::height(path, label.font(), 160)),
                 lines(ShownText::neededHeight(path, label.font(), 160)));
        QVERIFY(lines(WrappedText::height(path, label.font(), 160)) > 4);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
