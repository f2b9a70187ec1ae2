/*
 * Checks JsonReader, a pull reader over JSON bytes, against QJsonDocument. readAll rebuilds a
 * value by peeking at each kind and recursing into arrays and objects. read and skips drive the
 * reader over a whole text and then ask finish whether all of it was accepted, while readByQt
 * gives Qt's verdict on the same bytes. The tests need the reader to accept and refuse what Qt
 * does with equal values, stop at the same nesting depth, report faults with Qt's codes and
 * offsets, and keep a U+FEFF that sits inside a string.
 */
#include "model/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The whole value read with the reader, as a document would hold it.
QJsonValue readAll(JsonReader& json)
{
    // peek consumes nothing; it only chooses how the value is read.
    switch (json.peek()) {
    case JsonReader::Kind::array: {
        QJsonArray array;
        json.beginArray();
        // nextElement returns false both at the closing bracket and after a fault, so a fault here
        // is only seen later through finish.
        while (json.nextElement())
            array.append(readAll(json));
        return array;
    }
    case JsonReader::Kind::object: {
        QJsonObject object;
        json.beginObject();
        // The loop ends on an empty key, whether at the closing brace or on a fault; insert
        // replaces a repeated key, so the last value for it is kept.
        while (const std::optional<QString> key = json.nextKey())
            object.insert(*key, readAll(json));
        return object;
    }
    default:
        // Every other kind comes back in one call.
        return json.readShallow();
    }
}

// The text read whole, or none when the reader refuses it.
std::optional<QJsonValue> read(const QByteArray& text)
{
    JsonReader json(text);
    const QJsonValue value = readAll(json);
    // Even a fully built value is dropped when finish reports a fault or leftover text.
    if (!json.finish())
        return std::nullopt;
    return value;
}

// The text skipped whole: whether the reader takes it.
bool skips(const QByteArray& text)
{
    JsonReader json(text);
    // skip passes over one whole value without building it, and finish still has to confirm that
    // the rest of the text is acceptable.
    json.skip();
    return json.finish();
}

std::optional<QJsonValue> readByQt(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // A parsed document is either an array or an object, so only those two are turned into a
    // value.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QByteArray nested(int depth)
{
    // nested(2), for example, is "[[]]", two arrays deep.
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

class TestJsonReader : public QObject {
    Q_OBJECT

private slots:
    void readsAsQtReads_data();
    void readsAsQtReads();
    void nestsAsDeepAsQtReads_data();
    void nestsAsDeepAsQtReads();
    void failsWithQtsWords();
    void keepsAByteOrderMarkInsideTheText_data();
    void keepsAByteOrderMarkInsideTheText();
};

void TestJsonReader::readsAsQtReads_data()
{
    QTest::addColumn<QByteArray>("text");
    const QList<std::pair<const char*, QByteArray>> rows{
        {"empty array", "[]"},
        {"empty object", " { } "},
        {"scalars", R"([0, -0, 12, -3.5, 1e3, 2.5E-2, 1e300, true, false, null, "x"])"},
        {"nested", R"({"a":[{"b":{"c":[[],[{}]]}}],"d":"e"})"},
        {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC", "\ud83d\ude00"])"},
        {"a lone surrogate escape is kept", R"(["a\ud800b"])"},
        {"UTF-8 text", "[\"Zo\xC3\xAB \xF0\x9F\x98\x80\"]"},
        {"whitespace everywhere", " \t\r\n[ 1 ,\n\t2 ] \r\n"},
        {"byte-order mark", "\xEF\xBB\xBF[1]"},
        {"repeated key", R"({"a":1,"a":2})"},
        {"empty text", ""},
        {"whitespace only", "  \n"},
        {"top-level scalar", "3"},
        {"top-level string", R"("x")"},
        {"garbage at the end", "[] x"},
        {"two top-level values", "[][]"},
        {"trailing comma in an array", "[1,]"},
        {"trailing comma in an object", R"({"a":1,})"},
        {"missing comma", "[1 2]"},
        {"missing colon", R"({"a" 1})"},
        {"key not a string", "{a:1}"},
        {"unterminated array", "[1,2"},
        {"unterminated object", R"({"a":1)"},
        {"unterminated string", R"(["abc)"},
        {"any other escaped character stands for itself", R"(["\x\'"])"},
        {"short unicode escape", R"(["\u12"])"},
        {"leading zero", "[01]"},
        {"bare fraction", "[.5, -.5]"},
        {"dot without digits", "[1., 1.e5]"},
        {"a dot alone", "[.]"},
        {"too large for a number", "[1e400]"},
        {"exponent sign without digits", "[1e+]"},
        {"lone minus", "[-]"},
        {"exponent without digits", "[1e]"},
        {"misspelt literal", "[tru]"},
        {"invalid UTF-8 in a string", "[\"caf\xE9\"]"},
        {"encoded surrogate in a string", "[\"\xED\xA0\x80\"]"},
        {"non-ASCII outside a string", "[\xC3\xA9]"},
    };
    for (const auto& [name, text] : rows)
        QTest::newRow(name) << text;
}

// Whatever QJsonDocument reads, the reader reads to the same value, whether read or skipped; what
// it refuses, the reader refuses.
void TestJsonReader::readsAsQtReads()
{
    QFETCH(QByteArray, text);
    const std::optional<QJsonValue> qt = readByQt(text);
    const std::optional<QJsonValue> ours = read(text);
    QCOMPARE(ours.has_value(), qt.has_value());
    // Values are compared only when Qt accepts; when both refuse, agreeing on the refusal is
    // enough.
    if (qt)
        QCOMPARE(*ours, *qt);
    // Skipping has to accept exactly the texts Qt accepts, even though it builds nothing.
    QCOMPARE(skips(text), qt.has_value());
}

void TestJsonReader::nestsAsDeepAsQtReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("readable");
    QTest::newRow("at the limit") << nested(JsonReader::maxDepth) << true;
    QTest::newRow("one level past") << nested(JsonReader::maxDepth + 1) << false;
    // The enclosing object counts as a level, so maxDepth-1 arrays inside it reach the limit
    // exactly.
    QTest::newRow("at the limit inside an object")
        << QByteArray(R"({"a":)" + nested(JsonReader::maxDepth - 1) + "}") << true;
    QTest::newRow("one past inside an object")
        << QByteArray(R"({"a":)" + nested(JsonReader::maxDepth) + "}") << false;
}

void TestJsonReader::nestsAsDeepAsQtReads()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, readable);
    QCOMPARE(readByQt(text).has_value(), readable);
    QCOMPARE(read(text).has_value(), readable);
    QCOMPARE(skips(text), readable);
    if (!readable) {
        JsonReader json(text);
        json.skip();
        // Past the limit, the reader reports Qt's DeepNesting code rather than some other fault.
        QCOMPARE(json.error().error, QJsonParseError::DeepNesting);
    }
}

// A refusal carries Qt's words and the offset of the fault; after it nothing more is read.
void TestJsonReader::failsWithQtsWords()
{
    // The fault is the 3 that follows 2 without a comma between them.
    JsonReader json("[1, 2 3]");
    json.beginArray();
    QVERIFY(json.nextElement());
    QCOMPARE(json.readNumber(), 1.0);
    QVERIFY(json.nextElement());
    QCOMPARE(json.readNumber(), 2.0);
    QVERIFY(!json.nextElement());
    QCOMPARE(json.error().error, QJsonParseError::MissingValueSeparator);
    // Offset 6 is where that 3 stands: the bytes before it are "[1, 2 ".
    QCOMPARE(json.error().offset, 6);
    QCOMPARE(json.error().errorString(), QStringLiteral("missing value separator"));
    // After a fault, the reader shows no further value.
    QCOMPARE(json.peek(), JsonReader::Kind::none);
    QVERIFY(!json.finish());
    // finish keeps the first fault's offset rather than reporting a new one.
    QCOMPARE(json.error().offset, 6);
}

void TestJsonReader::keepsAByteOrderMarkInsideTheText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QJsonValue>("expected");
    // The UTF-8 bytes of U+FEFF.
    const QByteArray mark("\xEF\xBB\xBF");
    const auto list = [](const QString& text) { return QJsonValue(QJsonArray{text}); };
    QTest::newRow("at a string's start") << "[\"" + mark + "Intro\"]" << list(QStringLiteral("\uFEFFIntro"));
    QTest::newRow("a string of the mark alone") << "[\"" + mark + "\"]" << list(QStringLiteral("\uFEFF"));
    QTest::newRow("two at a string's start")
        << "[\"" + mark + mark + "x\"]" << list(QStringLiteral("\uFEFF\uFEFFx"));
    QTest::newRow("right after an escape") << "[\"a\\n" + mark + "b\"]" << list(QStringLiteral("a\n\uFEFFb"));
    QTest::newRow("right after a unicode escape")
        << "[\"\\u00e9" + mark + "\"]" << list(QStringLiteral("\u00E9\uFEFF"));
    QTest::newRow("an object's key") << "{\"" + mark + "id\":1}"
                                     << QJsonValue(QJsonObject{{QStringLiteral("\uFEFFid"), 1}});
    // A mark at the very start of the text is dropped as a byte-order mark, while the one opening
    // the string value stays in it.
    QTest::newRow("the text's own mark is dropped, the string's kept")
        << mark + "{\"k\":\"" + mark + "v\"}"
        << QJsonValue(QJsonObject{{QStringLiteral("k"), QStringLiteral("\uFEFFv")}});
}

// A U+FEFF that starts a string or key is a character of it and is read as one, wherever the
// string starts or an escape ends.
void TestJsonReader::keepsAByteOrderMarkInsideTheText()
{
    QFETCH(QByteArray, text);
    QFETCH(QJsonValue, expected);
    const std::optional<QJsonValue> whole = read(text);
    QVERIFY(whole);
    QCOMPARE(*whole, expected);
    JsonReader json(text);
    // The same text is read again by hand, so that readString and nextKey alone are shown to keep
    // the mark, not only readAll.
    QVERIFY(json.peek() == JsonReader::Kind::array || json.peek() == JsonReader::Kind::object);
    if (json.peek() == JsonReader::Kind::array) {
        json.beginArray();
        QVERIFY(json.nextElement());
        QCOMPARE(json.readString(), expected.toArray().first().toString());
    } else {
        json.beginObject();
        QCOMPARE(json.nextKey().value_or(QString()), expected.toObject().keys().first());
        // Consumes the key's value; this path ends without calling finish.
        json.skip();
    }
}

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
