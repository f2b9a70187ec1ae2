#include "model/TextLimits.h"
#include "students/views/StudentEditorView.h"
#include "ui/TextCap.h"

#include "TempStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QtTest>

class TestTextCap : public QObject {
    Q_OBJECT

private slots:
    void textBoxDropsWhatGoesBeyondTheLimit_data();
    void textBoxDropsWhatGoesBeyondTheLimit();
    void lineFieldStopsAtTheLimit();
    void textBoxLeavesALongerLoadedTextUntilItIsEdited();
    void studentEditorFieldsStopAtTheirLimits();
};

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
    field.insert(QString(maxShortTextLength + 3, u'x'));
    QCOMPARE(field.text().size(), maxShortTextLength);
}

// A stored text longer than today's limit is shown whole; the first edit trims only what it adds.
void TestTextCap::textBoxLeavesALongerLoadedTextUntilItIsEdited()
{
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
    QVERIFY(2 * maxShortTextLength + 1 <= textLimit(RecordType::Student, "displayName"));
    QPlainTextEdit* support = editor.multiLineField(QStringLiteral("Support Requested"));
    QVERIFY(support);
    QTextCursor c(support->document());
    c.insertText(QString(textLimit(RecordType::Student, "supportRequested") + 2, u's'));
    QCOMPARE(support->toPlainText().size(), textLimit(RecordType::Student, "supportRequested"));
    QCOMPARE(editor.fields().supportRequested.size(), textLimit(RecordType::Student, "supportRequested"));
}

QTEST_MAIN(TestTextCap)
#include "tst_textcap.moc"
