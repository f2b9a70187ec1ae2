/*
 * Checks that capTextLength limits QLineEdit, QPlainTextEdit and QTextEdit to a number of UTF-16
 * code units, whether text is typed, pasted or inserted through a QTextCursor. Line fields get the
 * limit as maxLength. Text boxes drop whatever an edit adds beyond it, and cut before a surrogate
 * pair rather than through it. The enter helper places the cursor or selects all, then sends one
 * key event carrying the text or pastes it from the clipboard. hasLoneSurrogate confirms that no
 * half of a pair is left behind in the student editor's stored value.
 */
#include "model/TextLimits.h"
#include "students/views/StudentEditorView.h"
#include "ui/TextCap.h"

#include "TempStore.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

namespace {

const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 code units

// Puts the cursor at position (-1: selects all), then types or pastes text, as the advisor does.
template<typename W> void enter(W& widget, int position, const QString& action, const QString& text)
{
    widget.setFocus();
    // if constexpr compiles only the branch for the widget type: QLineEdit moves its own cursor,
    // while the text edits need a QTextCursor.
    if constexpr (std::is_same_v<W, QLineEdit>) {
        if (position < 0)
            widget.selectAll();
        else
            widget.setCursorPosition(position);
    } else {
        QTextCursor cursor = widget.textCursor();
        if (position < 0)
            cursor.select(QTextCursor::Document);
        else
            cursor.setPosition(position);
        // textCursor() returns a copy, so the moved or selecting cursor only takes effect once it
        // is set back on the widget.
        widget.setTextCursor(cursor);
    }
    // Any action other than "type" pastes.
    if (action == QLatin1String("type")) {
        // Qt::Key_unknown with a text argument delivers the whole string in one key event, so an
        // emoji arrives as one press, both code units together.
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, text, Qt::NoModifier);
    } else {
        // Pasting reads the system clipboard, so the text is put there first.
        QGuiApplication::clipboard()->setText(text);
        widget.paste();
    }
}

// Example: "ab" followed by only the first code unit of the emoji gives true. A whole pair, or
// text with no surrogates at all, gives false.
bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && !(i + 1 < text.size() && text.at(i + 1).isLowSurrogate()))
            return true;
        if (text.at(i).isLowSurrogate() && !(i > 0 && text.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

class TestTextCap : public QObject {
    Q_OBJECT

private slots:
    void textBoxDropsWhatGoesBeyondTheLimit_data();
    void textBoxDropsWhatGoesBeyondTheLimit();
    void lineFieldStopsAtTheLimit();
    void cutsFallBeforeAWholeCharacter_data();
    void cutsFallBeforeAWholeCharacter();
    void textBoxLeavesALongerLoadedTextUntilItIsEdited();
    void studentEditorFieldsStopAtTheirLimits();
};

// The test method caps every row at 5. Example "pasted in the middle": "abcd" leaves room for one
// unit, so only X of XYZ goes in at position 2, giving "abXcd". A newline counts as one unit, so
// "a\nb" takes only "\nc".
void TestTextCap::textBoxDropsWhatGoesBeyondTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed at the limit") << "abcde" << 5 << "f"
                                        << "abcde";
    QTest::newRow("pasted at the end") << "ab" << 2 << "cdefgh"
                                       << "abcde";
    QTest::newRow("pasted in the middle") << "abcd" << 2 << "XYZ"
                                          << "abXcd";
    QTest::newRow("line breaks count") << "a\nb" << 3 << "\nc\nd"
                                       << "a\nb\nc";
    QTest::newRow("within the limit") << "ab" << 1 << "X"
                                      << "aXb";
}

void TestTextCap::textBoxDropsWhatGoesBeyondTheLimit()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    QPlainTextEdit box(before);
    capTextLength(&box, 5);
    // Inserting through a cursor on the document, with no key event, shows the cap acts on any
    // change to the document.
    QTextCursor c(box.document());
    c.setPosition(cursor);
    c.insertText(inserted);
    QCOMPARE(box.toPlainText(), expected);
}

void TestTextCap::lineFieldStopsAtTheLimit()
{
    QLineEdit field;
    capTextLength(&field, maxShortTextLength);
    QCOMPARE(field.maxLength(), int(maxShortTextLength));
    // Three characters more than the limit are inserted; maxLength truncates them.
    field.insert(QString(maxShortTextLength + 3, u'x'));
    QCOMPARE(field.text().size(), maxShortTextLength);
}

// Typed or pasted, at the end, in the middle or over the whole text: what goes beyond the limit is
// dropped, never half a character outside the Basic Multilingual Plane, in line fields and text
// boxes alike.
void TestTextCap::cutsFallBeforeAWholeCharacter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("position");   // -1: all selected
    QTest::addColumn<QString>("action"); // "type" or "paste"
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("expected"); // at a limit of 5
    // Four units leave room for one, and the emoji needs two, so nothing is added.
    QTest::newRow("typed one short of the limit") << "abcd" << 4 << "type" << emoji << "abcd";
    QTest::newRow("typed where it fits")
        << "abc" << 3 << "type" << emoji << QString(QStringLiteral("abc") + emoji);
    QTest::newRow("pasted at the end")
        << "ab" << 2 << "paste" << QString(QStringLiteral("cd") + emoji + QStringLiteral("e")) << "abcd";
    QTest::newRow("pasted in the middle")
        << "abcd" << 2 << "paste" << QString(emoji + QStringLiteral("x")) << "abcd";
    QTest::newRow("pasted whole where they fit")
        << "a" << 1 << "paste" << QString(emoji + emoji + QStringLiteral("x"))
        << QString(QStringLiteral("a") + emoji + emoji);
    QTest::newRow("pasted over all") << "abc" << -1 << "paste"
                                     << "vwxyz-too-long"
                                     << "vwxyz";
    QTest::newRow("pasted over all, cut in a character")
        << "abcde" << -1 << "paste" << QString(QStringLiteral("wxyz") + emoji) << "wxyz";
    QTest::newRow("pasted over all, within the limit") << "abcde" << -1 << "paste"
                                                       << "xy"
                                                       << "xy";
}

void TestTextCap::cutsFallBeforeAWholeCharacter()
{
    QFETCH(QString, before);
    QFETCH(int, position);
    QFETCH(QString, action);
    QFETCH(QString, entered);
    QFETCH(QString, expected);
    // The row fails if Qt warns of anything out of range, such as a cursor position past the
    // trimmed text.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("out of range")));

    // Each row runs on all three widget types; each is shown so that focus and key events reach
    // it.
    QLineEdit field(before);
    capTextLength(&field, 5);
    field.show();
    enter(field, position, action, entered);
    QCOMPARE(field.text(), expected);

    QPlainTextEdit plain(before);
    capTextLength(&plain, 5);
    plain.show();
    enter(plain, position, action, entered);
    QCOMPARE(plain.toPlainText(), expected);

    QTextEdit rich;
    // QTextEdit's constructor takes its text as rich text, so the plain text is set explicitly.
    rich.setPlainText(before);
    capTextLength(&rich, 5);
    rich.show();
    enter(rich, position, action, entered);
    QCOMPARE(rich.toPlainText(), expected);
}

// A stored text longer than today's limit is shown whole; the first edit trims only what it adds.
void TestTextCap::textBoxLeavesALongerLoadedTextUntilItIsEdited()
{
    // The text is set before the cap, so the 7 characters stay; the cap only acts on the later
    // insertion, and the added "h" is dropped whole.
    QPlainTextEdit box(QStringLiteral("abcdefg"));
    capTextLength(&box, 5);
    QCOMPARE(box.toPlainText(), QStringLiteral("abcdefg"));
    QTextCursor c(box.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("h"));
    QCOMPARE(box.toPlainText(), QStringLiteral("abcdefg"));
}

// The names are capped so that the display name built from them fits its own limit.
void TestTextCap::studentEditorFieldsStopAtTheirLimits()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    StudentEditorView editor(*ctx, std::nullopt, {});
    for (const char* label : {"First Name", "Last Name", "Preferred Name", "HVID", "Location"}) {
        QLineEdit* field = editor.textField(QString::fromLatin1(label));
        QVERIFY2(field, label);
        QCOMPARE(field->maxLength(), int(maxShortTextLength));
    }
    // Two capped names joined by one separator character must fit the display name's limit.
    QVERIFY(2 * maxShortTextLength + 1 <= textLimit(RecordType::Student, "displayName"));
    // A name pasted one character short of the limit with an emoji after it ends before the emoji.
    QLineEdit* lastName = editor.textField(QStringLiteral("Last Name"));
    lastName->setFocus();
    // One unit of room is left, and the emoji needs two, so the pasted text ends before it.
    QGuiApplication::clipboard()->setText(QString(maxShortTextLength - 1, u'L') + emoji);
    lastName->paste();
    QCOMPARE(lastName->text(), QString(maxShortTextLength - 1, u'L'));
    // The check reads the editor's field values, not only the widget, so the value it stores holds
    // no half pair.
    QVERIFY(!hasLoneSurrogate(editor.fields().lastName));
    QPlainTextEdit* support = editor.multiLineField(QStringLiteral("Support Requested"));
    QVERIFY(support);
    QTextCursor c(support->document());
    // Two characters past the limit are inserted; the widget and the editor's value must both hold
    // exactly the limit.
    c.insertText(QString(textLimit(RecordType::Student, "supportRequested") + 2, u's'));
    QCOMPARE(support->toPlainText().size(), textLimit(RecordType::Student, "supportRequested"));
    QCOMPARE(editor.fields().supportRequested.size(), textLimit(RecordType::Student, "supportRequested"));
}

QTEST_MAIN(TestTextCap)
#include "tst_textcap.moc"
