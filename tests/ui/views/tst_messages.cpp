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
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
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

// The point over part (0 its left edge, 1 its right) of the character at in label's text, which is
// one line laid out from the label's leading edge.
QPoint pointOver(const MessageLabel* label, int at, qreal part)
{
    QTextLayout layout(label->text(), label->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal left = line.cursorToX(at);
    const qreal x = left + part * (line.cursorToX(at + 1) - left);
    const int margin = label->margin();
    const QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int y = label->alignment() & Qt::AlignTop ? area.top() + label->fontMetrics().height() / 2
                                                    : area.center().y();
    return {area.left() + qRound(x), y};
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
        QCOMPARE(alert.icon(), QMessageBox::Information);
        QVERIFY2(whyNotWithin(&alert, defaultWindow).isEmpty(),
                 qPrintable(whyNotWithin(&alert, defaultWindow)));
    }

    // The longest texts an alert may be given show whole too (a box that measured its text again
    // at every step of widening never showed the one without a space): they scroll inside the
    // box, which fits the window, every line of them within the column.
    void theLongestTextsShowWhole_data()
    {
        QTest::addColumn<QString>("message");
        QString words;
        for (int n = 0; words.size() < 200000; ++n)
            words += u"word%1 of the import summary, "_qs.arg(n);
        QTest::newRow("200,000 characters of words") << words;
        QTest::newRow("100,000 characters without a space") << longPath(100000);
        QTest::newRow("a refusal naming a last name of 10,000 characters") << overLongExportMessage(
            u"Student \u201CAda "_qs + longPath(10000).mid(24) + u'\u201D', QStringLiteral("Last Name"), 200);
    }
    void theLongestTextsShowWhole()
    {
        QFETCH(QString, message);
        const auto window = shownWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AlertBox alert(QMessageBox::Warning, QStringLiteral("Import & Export"),
                       QStringLiteral("Export failed"), message, window.get(), QMessageBox::Ok);
        alert.open();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        QVERIFY2(whyNotWithin(&alert, defaultWindow).isEmpty(),
                 qPrintable(whyNotWithin(&alert, defaultWindow)));
        MessageLabel* label = alert.messageLabel();
        QCOMPARE(label->text(), message);
        const int needed = ShownText::neededHeight(message, label->font(), label->width());
        QVERIFY2(label->height() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(needed)));
        QVERIFY(label->widestLine() <= label->width());
        QVERIFY(alert.findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
        QVERIFY(alert.button(QMessageBox::Ok)->isVisible());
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

    // The buttons behave as a message box's: Escape and closing the window press the escape
    // button (the one set, else Cancel, else the only button, else the one reject button), a box
    // without one stays open, and the box finishes with the button pressed.
    void escapeAndButtonsActAsInAMessageBox_data()
    {
        QTest::addColumn<QStringList>("buttons"); // "Ok", "Cancel", or "title:role" for a button of our own
        QTest::addColumn<QString>("escape");      // the button Escape presses, empty for none
        QTest::newRow("the only button") << QStringList{u"OK:reject"_qs} << u"OK"_qs;
        QTest::newRow("Cancel beside an action")
            << QStringList{u"Delete:destructive"_qs, u"Cancel"_qs}
            << QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text();
        QTest::newRow("the one reject button")
            << QStringList{u"Open Download Page:accept"_qs, u"Later:reject"_qs} << u"Later"_qs;
        QTest::newRow("two reject buttons: none")
            << QStringList{u"Later:reject"_qs, u"Never:reject"_qs} << QString();
    }
    void escapeAndButtonsActAsInAMessageBox()
    {
        QFETCH(QStringList, buttons);
        QFETCH(QString, escape);
        AlertBox box(QMessageBox::Warning, u"Title"_qs, u"Text"_qs, u"Message"_qs, nullptr);
        for (const QString& button : buttons) {
            if (button == u"Cancel")
                box.addButton(QMessageBox::Cancel);
            else if (button.endsWith(u":reject"))
                box.addButton(button.section(u':', 0, 0), QMessageBox::RejectRole);
            else if (button.endsWith(u":accept"))
                box.addButton(button.section(u':', 0, 0), QMessageBox::AcceptRole);
            else
                box.addButton(button.section(u':', 0, 0), QMessageBox::DestructiveRole);
        }
        QSignalSpy finished(&box, &QDialog::finished);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key_Escape);
        if (escape.isEmpty()) {
            QVERIFY(box.isVisible());
            QVERIFY(!box.close());
            QVERIFY(box.isVisible());
            QCOMPARE(finished.size(), 0);
            // A button still finishes it.
            box.buttons().constFirst()->click();
            QVERIFY(!box.isVisible());
            QCOMPARE(box.clickedButton(), box.buttons().constFirst());
            return;
        }
        QVERIFY(!box.isVisible());
        QCOMPARE(finished.size(), 1);
        QVERIFY(box.clickedButton());
        QCOMPARE(box.clickedButton()->text(), escape);
        // Shown again and closed from the title bar: the same button.
        box.show();
        QVERIFY(box.close());
        QCOMPARE(box.clickedButton()->text(), escape);
        QCOMPARE(finished.size(), 2);
    }

    // A pressed button finishes the box with the standard button's value, or a button of its own
    // with its index; the focus starts on the default button; a box shown without buttons gets OK.
    void buttonsFinishWithTheirValue()
    {
        AlertBox box(QMessageBox::Warning, u"Delete?"_qs, u"Delete?"_qs, {}, nullptr);
        QPushButton* remove = box.addButton(u"Delete"_qs, QMessageBox::DestructiveRole);
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        QSignalSpy finished(&box, &QDialog::finished);
        QSignalSpy clicked(&box, &AlertBox::buttonClicked);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QApplication::setActiveWindow(&box);
        QCOMPARE(QApplication::focusWidget(), box.button(QMessageBox::Cancel));
        remove->click();
        QCOMPARE(box.clickedButton(), remove);
        QCOMPARE(box.buttonRole(remove), QMessageBox::DestructiveRole);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(finished.takeFirst().at(0).toInt(), 0);
        box.show();
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.clickedButton(), box.button(QMessageBox::Cancel));
        QCOMPARE(finished.takeFirst().at(0).toInt(), int(QMessageBox::Cancel));

        AlertBox bare(QMessageBox::NoIcon, u"Import & Export"_qs, u"Done"_qs, {}, nullptr);
        bare.show();
        QVERIFY(bare.button(QMessageBox::Ok));
        QCOMPARE(bare.buttons().size(), 1);
    }

    // The text is selected with the mouse across lines, a word with a double click, and copied;
    // with the keyboard too where the label allows it.
    void messagesAreSelectable()
    {
        const QString message =
            u"Unable to save student. "_qs + StoreError{StoreError::Kind::ReadOnly, longPath(), {}}.text();
        MessageLabel label(message);
        label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label.resize(300, label.heightForWidth(300));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const int line = label.fontMetrics().lineSpacing();
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(1, line / 2));
        QTest::mouseMove(&label, QPoint(label.width() - 2, label.height() - line / 2));
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() - 2, label.height() - line / 2));
        QCOMPARE(label.selectionStart(), 0);
        QVERIFY(label.selectedText().size() > message.size() - 3);
        QVERIFY(message.startsWith(label.selectedText()));

        QTest::mouseDClick(&label, Qt::LeftButton, {},
                           QPoint(label.fontMetrics().horizontalAdvance(u"Unable to s"_qs), line / 2));
        QCOMPARE(label.selectedText(), u"save"_qs);
        label.setFocus();
        QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), u"save"_qs);
        QTest::keyClick(&label, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(label.selectedText(), u"save "_qs);
        QTest::keyClick(&label, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(label.selectedText(), message);

        // A new text drops the selection.
        label.setText(u"Another message"_qs);
        QVERIFY(!label.hasSelectedText());
        QCOMPARE(label.selectionStart(), -1);
    }

    // A double click selects the word under the pointer, wherever on it the pointer is, in every
    // label that shows a message: the right half of a word's last letter is still that word, also
    // at the end of the text.
    void aDoubleClickSelectsTheWordUnderThePointer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("word"); // a word of "Couldn't open the data store"
        QTest::addColumn<int>("letter");   // which of its letters is clicked
        QTest::addColumn<qreal>("part");   // where across that letter, 0 its left edge, 1 its right
        const QList<std::tuple<const char*, QString, int, qreal>> clicks{
            {"open, right half of its last letter", u"open"_qs, 3, 0.8},
            {"store, right half of its last letter", u"store"_qs, 4, 0.8},
            {"the, left half of its first letter", u"the"_qs, 0, 0.2},
            {"data, its middle", u"data"_qs, 2, 0.5},
        };
        for (const char* host :
             {"message label", "error row", "sheet's error", "alert's text", "alert's message"}) {
            for (const auto& [name, word, letter, part] : clicks)
                QTest::addRow("%s, %s", host, name) << QString::fromLatin1(host) << word << letter << part;
        }
    }
    void aDoubleClickSelectsTheWordUnderThePointer()
    {
        QFETCH(QString, host);
        QFETCH(QString, word);
        QFETCH(int, letter);
        QFETCH(qreal, part);
        const QString message = u"Couldn't open the data store"_qs;

        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        std::unique_ptr<AlertBox> alert;
        MessageLabel* label = nullptr;
        if (host == u"message label"_qs) {
            label = new MessageLabel(message, &sheet);
            column->addWidget(label);
        } else if (host == u"error row"_qs) {
            auto* row = new ErrorRow(&sheet);
            row->setText(message);
            column->addWidget(row);
            label = row->messageLabel();
        } else if (host == u"sheet's error"_qs) {
            auto* footer = new SheetFooter(&sheet);
            footer->setError(message);
            column->addWidget(footer);
            label = footer->errorRow()->messageLabel();
        } else {
            const bool text = host == u"alert's text"_qs;
            alert = std::make_unique<AlertBox>(QMessageBox::Warning, u"Orvane"_qs,
                                               text ? message : u"Couldn't open"_qs,
                                               text ? QString() : message, &sheet);
            label = text ? alert->textLabel() : alert->messageLabel();
        }
        column->addStretch(1);
        sheet.resize(defaultWindow);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        if (alert) {
            alert->show();
            QVERIFY(QTest::qWaitForWindowExposed(alert.get()));
        }
        QCOMPARE(label->text(), message);

        const int at = int(message.indexOf(word)) + letter;
        QTest::mouseDClick(label, Qt::LeftButton, {}, pointOver(label, at, part));
        QCOMPARE(label->selectedText(), word);
    }

    // Wherever a double click falls, the selection is the one a plain selectable QLabel makes
    // there: punctuation between words is a word of its own, a space selects the word nearest.
    void aDoubleClickSelectsWhatAPlainLabelSelects_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("words") << u"Couldn't open the data store"_qs;
        QTest::newRow("punctuation") << u"Save failed, try again."_qs;
        QTest::newRow("a path") << u"Path /home/a/b.store: gone"_qs;
    }
    void aDoubleClickSelectsWhatAPlainLabelSelects()
    {
        QFETCH(QString, message);
        QLabel plain(message);
        plain.setTextFormat(Qt::PlainText);
        plain.setTextInteractionFlags(Qt::TextSelectableByMouse);
        plain.setMargin(0);
        plain.setIndent(0);
        MessageLabel label(message);
        for (QWidget* w : std::initializer_list<QWidget*>{&plain, &label}) {
            w->resize(600, label.heightForWidth(600));
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        QStringList differences;
        for (int at = 0; at < message.size(); ++at) {
            for (const qreal part : {0.25, 0.75}) {
                const QPoint point = pointOver(&label, at, part);
                QTest::mouseDClick(&label, Qt::LeftButton, {}, point);
                QTest::mouseDClick(&plain, Qt::LeftButton, {}, QPoint(point.x(), plain.height() / 2));
                if (label.selectedText() != plain.selectedText())
                    differences << u"at %1 (%2): \"%3\", a QLabel \"%4\""_qs.arg(at).arg(part).arg(
                        label.selectedText(), plain.selectedText());
                // A click elsewhere before the next double click.
                QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(label.width() - 1, point.y()));
                QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(plain.width() - 1, plain.height() / 2));
            }
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u"\n  "_qs)));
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
        QVERIFY(label.height() >= 4 * label.fontMetrics().lineSpacing());
        WrappedText::Layout wrapped;
        wrapped.setText(sentence);
        wrapped.setFont(label.font());
        const QTextLayout& layout = wrapped.at(160);
        QCOMPARE(wrapped.heightForWidth(160), label.heightForWidth(160));
        QVERIFY(layout.lineCount() > 3);
        for (int i = 1; i < layout.lineCount(); ++i) {
            const int start = layout.lineAt(i).textStart();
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
