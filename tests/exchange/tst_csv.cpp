#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/Utf8Text.h"
#include "model/OutsideFile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using CSV::ParseError;

namespace {

using Rows = QList<QStringList>;

// The expected table: rows given as the cells of the non-empty headers, in header order.
CSV::Table table(const QStringList& headers, const Rows& rows)
{
    CSV::Table t;
    t.headers = headers;
    QStringList keys;
    for (const QString& h : headers) {
        if (!h.isEmpty())
            keys.append(h);
    }
    for (const QStringList& cells : rows)
        t.rows.append(CSV::Row(keys, cells));
    return t;
}

QString describe(const CSV::Table& t)
{
    QStringList lines{u"headers: [" + t.headers.join(u'|') + u']'};
    for (const CSV::Row& row : t.rows) {
        QStringList pairs;
        for (const QString& key : row.keys())
            pairs.append(key + u'=' + row.value(key));
        lines.append(u"  {" + pairs.join(u", ") + u'}');
    }
    return lines.join(u'\n');
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void writesExactBytes_data();
    void writesExactBytes();
    void writtenTablesReadBackIdentical();
    void renamesHeaderInEveryRow();
    void keepsTheCellsOfTheColumnsAskedOnly();
    void refusesHeaderRowsPastTheColumnLimit_data();
    void refusesHeaderRowsPastTheColumnLimit();
    void rowsOutliveTheirTableAndText();
    void decodesStrictUtf8_data();
    void decodesStrictUtf8();
    void refusalNamesTheBadByteInAnyPiece_data();
    void refusalNamesTheBadByteInAnyPiece();
    void readsTextFiles();
};

void TestCsv::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<Rows>("rows");

    const QStringList ab{"a", "b"};
    QTest::newRow("CR LF") << "a,b\r\n1,2\r\n3,4\r\n" << ab << Rows{{"1", "2"}, {"3", "4"}};
    QTest::newRow("LF") << "a,b\n1,2\n3,4" << ab << Rows{{"1", "2"}, {"3", "4"}};
    QTest::newRow("lone CR") << "a,b\r1,2\r3,4\r" << ab << Rows{{"1", "2"}, {"3", "4"}};
    QTest::newRow("CR then a letter starts the next row")
        << "a\rb\rc" << QStringList{"a"} << Rows{{"b"}, {"c"}};
    QTest::newRow("leading byte-order mark dropped") << u"\uFEFFa,b\n1,2"_qs << ab << Rows{{"1", "2"}};
    QTest::newRow("later byte-order mark is text")
        << u"a\n\uFEFFx"_qs << QStringList{"a"} << Rows{{u"\uFEFFx"_qs}};
    QTest::newRow("quoted comma, line breaks and doubled quotes")
        << "a,b\n\"x,y\",\"l1\r\nl2\rl3\n \"\"q\"\"\"" << ab << Rows{{"x,y", "l1\r\nl2\rl3\n \"q\""}};
    QTest::newRow("quote opened mid-field") << "a\nab\"c,d\"ef" << QStringList{"a"} << Rows{{"abc,def"}};
    QTest::newRow("quoted part then text") << "a\n\"xy\"z,2" << QStringList{"a"} << Rows{{"xyz"}};
    QTest::newRow("two quoted parts") << "a\n\"x\"-\"y\"" << QStringList{"a"} << Rows{{"x-y"}};
    QTest::newRow("text ends after closing quote") << "a\n\"x\"" << QStringList{"a"} << Rows{{"x"}};
    QTest::newRow("quoted empty field at the end of a row") << "a,b\n1,\"\"" << ab << Rows{{"1", ""}};
    QTest::newRow("blank lines anywhere") << "\n\r\n\na,b\n\n1,2\r\n\r\n\n3,4\n\n\r\n"
                                          << ab << Rows{{"1", "2"}, {"3", "4"}};
    QTest::newRow("line of an empty quoted field dropped") << "a\n\"\"\n1" << QStringList{"a"} << Rows{{"1"}};
    QTest::newRow("CR CR LF gives no row") << "a\r\r\n1" << QStringList{"a"} << Rows{{"1"}};
    QTest::newRow("line of commas stays") << "a,b\n,\n" << ab << Rows{{"", ""}};
    QTest::newRow("line of spaces stays") << "a\n  \n" << QStringList{"a"} << Rows{{"  "}};
    QTest::newRow("cells are not trimmed") << "a,b\n x ,\t\n" << ab << Rows{{" x ", "\t"}};
    QTest::newRow("trailing comma on a data row") << "a,b\n1,2,\n" << ab << Rows{{"1", "2"}};
    QTest::newRow("trailing comma on the header row") << "a,b,\n1,2,3\n"
                                                      << QStringList{"a", "b", ""} << Rows{{"1", "2"}};
    QTest::newRow("comma as the last scalar") << "a,b\n1," << ab << Rows{{"1", ""}};
    QTest::newRow("short row padded") << "a,b,c\n1\n" << QStringList{"a", "b", "c"} << Rows{{"1", "", ""}};
    QTest::newRow("long row cut") << "a\n1,2,3\n" << QStringList{"a"} << Rows{{"1"}};
    QTest::newRow("headers trimmed of spaces, tabs and space separators")
        << u" a\t,\u00A0b\u3000\n1,2"_qs << ab << Rows{{"1", "2"}};
    QTest::newRow("header keeps a line break at its end")
        << "\"a\n\",b\n1,2" << QStringList{"a\n", "b"} << Rows{{"1", "2"}};
    QTest::newRow("headers differing in case are different")
        << "Name,name\n1,2" << QStringList{"Name", "name"} << Rows{{"1", "2"}};
    QTest::newRow("empty headers are kept and their columns dropped")
        << "a,,b, \n1,2,3,4" << QStringList{"a", "", "b", ""} << Rows{{"1", "3"}};
    QTest::newRow("header row only") << "a,b\r\n" << ab << Rows{};
    QTest::newRow("combining marks do not hide separators")
        << u"a,b\n1,\u0301x\n\"y\"\u0301,2"_qs << ab << Rows{{"1", u"\u0301x"_qs}, {u"y\u0301"_qs, "2"}};
    QTest::newRow("characters beyond the basic plane")
        << u"a\n\U0001F600,\U0001F4A9\n"_qs << QStringList{"a"} << Rows{{u"\U0001F600"_qs}};
}

void TestCsv::reads()
{
    QFETCH(QString, text);
    QFETCH(QStringList, headers);
    QFETCH(Rows, rows);

    const auto parsed = CSV::parse(text);
    QVERIFY2(parsed.ok(), qPrintable(parsed.ok() ? QString() : parsed.error().text()));
    const CSV::Table expected = table(headers, rows);
    QVERIFY2(*parsed == expected,
             qPrintable(u"got\n" + describe(*parsed) + u"\nexpected\n" + describe(expected)));
    for (const CSV::Row& row : parsed->rows)
        QCOMPARE(row.keys(), expected.rows.isEmpty() ? QStringList() : expected.rows.constFirst().keys());
}

void TestCsv::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString unterminated = QStringLiteral("The file has an unterminated quoted field.");
    const QString empty = QStringLiteral("The file has no header row.");
    QTest::newRow("empty text") << "" << empty;
    QTest::newRow("line ends only") << "\r\n\n\r\r\n" << empty;
    QTest::newRow("byte-order mark only") << u"\uFEFF\r\n"_qs << empty;
    QTest::newRow("lines of empty quoted fields only") << "\"\"\n\"\"" << empty;
    QTest::newRow("opening quote as the last scalar") << "a,b\n1,\"" << unterminated;
    QTest::newRow("quote as the last scalar of an unquoted field") << "a\nxy\"" << unterminated;
    QTest::newRow("quoted field never closed") << "a,b\n\"x,y\n3,4\n" << unterminated;
    QTest::newRow("doubled quote as the last two scalars") << "a\n\"x\"\"" << unterminated;
    QTest::newRow("stray quote mid-field swallows the rest") << "a,b\nx\"y,2\n3,4\n" << unterminated;
    QTest::newRow("unterminated is found before duplicates") << "a,a\n\"" << unterminated;
    QTest::newRow("duplicate header") << "Name,Email,Name\n"
                                      << u"The column \u201CName\u201D appears more than once."_qs;
    QTest::newRow("duplicate after trimming spaces and tabs")
        << "Name,\t Name \n1,2" << u"The column \u201CName\u201D appears more than once."_qs;
    QTest::newRow("first duplicate in header order")
        << "b,a,a,b\n"
        << u"The column \u201Ca\u201D appears more than once."_qs;
}

void TestCsv::refuses()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    const auto parsed = CSV::parse(text);
    QVERIFY(!parsed.ok());
    QCOMPARE(parsed.error().text(), message);
}

void TestCsv::writesExactBytes_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QStringList{"a", "b"} << Rows{{"1", "2"}, {"3", "4"}}
                           << "a,b\r\n1,2\r\n3,4\r\n";
    QTest::newRow("no data rows") << QStringList{"ID", "Name"} << Rows{} << "ID,Name\r\n";
    QTest::newRow("quoted only for comma, quote, CR and LF")
        << QStringList{"h"} << Rows{{"x,y"}, {"say \"hi\""}, {"a\rb"}, {"a\nb"}, {"a\r\nb"}, {"\""}}
        << "h\r\n\"x,y\"\r\n\"say \"\"hi\"\"\"\r\n\"a\rb\"\r\n\"a\nb\"\r\n\"a\r\nb\"\r\n\"\"\"\"\r\n";
    QTest::newRow("spaces, tabs, semicolons and other text as they stand")
        << QStringList{"a", "b", "c", "d"} << Rows{{" x ", "\t", "1;2", u"Zoë ✓"_qs}}
        << u"a,b,c,d\r\n x ,\t,1;2,Zoë ✓\r\n"_qs;
    QTest::newRow("empty cells are nothing")
        << QStringList{"a", "b", "c"} << Rows{{"", "", ""}, {"", "x", ""}} << "a,b,c\r\n,,\r\n,x,\r\n";
    QTest::newRow("one empty cell is an empty line") << QStringList{"a"} << Rows{{""}} << "a\r\n\r\n";
    QTest::newRow("rows keep their own width")
        << QStringList{"a", "b"} << Rows{{"1"}, {"1", "2", "3"}} << "a,b\r\n1\r\n1,2,3\r\n";
    QTest::newRow("leading byte-order mark is not added")
        << QStringList{"a"} << Rows{{u"\uFEFF"_qs}} << u"a\r\n\uFEFF\r\n"_qs;
}

void TestCsv::writesExactBytes()
{
    QFETCH(QStringList, headers);
    QFETCH(Rows, rows);
    QFETCH(QString, text);

    QCOMPARE(CSV::write(headers, rows), text);
}

// Any table the writer produces reads back cell for cell: random headers and rows over an
// alphabet rich in separators, quotes, line breaks, spaces and characters beyond ASCII.
void TestCsv::writtenTablesReadBackIdentical()
{
    const QList<QString> pieces = {
        u","_qs,       u"\""_qs,         u"\r"_qs,     u"\n"_qs,     u"\r\n"_qs, u" "_qs,
        u"\t"_qs,      u";"_qs,          u"x"_qs,      u"Yes"_qs,    u"3.5"_qs,  u"é"_qs,
        u"e\u0301"_qs, u"\U0001F600"_qs, u"\u00A0"_qs, u"\uFEFF"_qs, u"\"\""_qs, u"2025-01-31T19:05:00Z"_qs};
    QRandomGenerator random(20250131);
    auto cell = [&](int maxPieces) {
        QString s;
        const int count = int(random.bounded(maxPieces + 1));
        for (int i = 0; i < count; ++i)
            s += pieces.at(random.bounded(pieces.size()));
        return s;
    };

    for (int round = 0; round < 400; ++round) {
        const int width = 1 + int(random.bounded(6));
        QStringList headers;
        while (headers.size() < width) {
            // Headers lose surrounding space on reading and must be distinct and non-empty.
            const QString h = u"H" + cell(3) + QString::number(headers.size()) + u"h";
            headers.append(h);
        }
        Rows rows;
        const int count = int(random.bounded(8));
        for (int r = 0; r < count; ++r) {
            QStringList cells;
            for (int c = 0; c < width; ++c)
                cells.append(cell(4));
            if (width == 1 && cells.constFirst().isEmpty())
                continue; // written as an empty line, which reading drops by design
            rows.append(cells);
        }

        const QString text = CSV::write(headers, rows);
        const auto parsed = CSV::parse(text);
        QVERIFY2(parsed.ok(), qPrintable(u"round " + QString::number(round)));
        QCOMPARE(parsed->headers, headers);
        QCOMPARE(parsed->rows.size(), rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r)
            QCOMPARE(parsed->rows.at(r).cells(), rows.at(r));
    }
}

void TestCsv::renamesHeaderInEveryRow()
{
    auto parsed = CSV::parse(u"Title,Name\n1,a\n2,b\n");
    QVERIFY(parsed.ok());
    CSV::Table t = *parsed;
    QVERIFY(!t.renameHeader(QStringLiteral("Title"), QStringLiteral("Name")));
    QVERIFY(!t.renameHeader(QStringLiteral("Missing"), QStringLiteral("HVID")));
    QVERIFY(t.renameHeader(QStringLiteral("Title"), QStringLiteral("HVID")));
    QCOMPARE(t.headers, (QStringList{"HVID", "Name"}));
    QCOMPARE(t.rows.at(1).value(QStringLiteral("HVID")), QStringLiteral("2"));
    QVERIFY(!t.rows.at(1).contains(QStringLiteral("Title")));
    QCOMPARE(t, table({"HVID", "Name"}, {{"1", "a"}, {"2", "b"}}));
}

// A reading that keeps some columns lists every header but keys the rows by the kept ones only;
// the cells of the others (quoted, long or past the header) are not held.
void TestCsv::keepsTheCellsOfTheColumnsAskedOnly()
{
    CSV::Reading reading;
    reading.keptHeaders = QStringList{"Title", "Name", "Absent"};
    auto parsed = CSV::parse(u"Other,Name,,Title\n\"x,\"\"y\",a,z,1,w\n\"q\"\n"_qs, reading);
    QVERIFY(parsed.ok());
    QCOMPARE(parsed->headers, (QStringList{"Other", "Name", "", "Title"}));
    QCOMPARE(parsed->rows.size(), 2);
    QCOMPARE(parsed->rows.at(0).keys(), (QStringList{"Name", "Title"}));
    QCOMPARE(parsed->rows.at(0).toHash(), (QHash<QString, QString>{{"Name", "a"}, {"Title", "1"}}));
    QCOMPARE(parsed->rows.at(1).toHash(), (QHash<QString, QString>{{"Name", ""}, {"Title", ""}}));
    QVERIFY(!parsed->rows.at(0).contains(QStringLiteral("Other")));

    // Renaming a kept header renames it in the rows; renaming another changes the headers only.
    QVERIFY(parsed->renameHeader(QStringLiteral("Title"), QStringLiteral("HVID")));
    QVERIFY(parsed->renameHeader(QStringLiteral("Other"), QStringLiteral("More")));
    QCOMPARE(parsed->headers, (QStringList{"More", "Name", "", "HVID"}));
    QCOMPARE(parsed->rows.at(0).keys(), (QStringList{"Name", "HVID"}));
    QCOMPARE(parsed->rows.at(0).value(QStringLiteral("HVID")), QStringLiteral("1"));

    // Keeping no column still reads the whole file as the reader does.
    reading.keptHeaders = QStringList();
    QCOMPARE(CSV::parse(u"a,b\n\"1"_qs, reading).error().kind, ParseError::Kind::unterminatedQuote);
    const auto none = CSV::parse(u"a,b\n1,2\n\n3\n"_qs, reading);
    QVERIFY(none.ok());
    QCOMPARE(none->rows.size(), 2);
    QCOMPARE(none->rows.at(0).size(), 0);
}

void TestCsv::refusesHeaderRowsPastTheColumnLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("maxColumns");
    QTest::addColumn<std::optional<ParseError>>("error");
    const auto over = [](qsizetype limit) {
        return std::optional(ParseError{ParseError::Kind::tooManyColumns, {}, 0, limit});
    };
    QTest::newRow("at the limit, empty headers counted")
        << u"a,,c\n1,2,3,4,5\n"_qs << qsizetype(3) << std::optional<ParseError>();
    QTest::newRow("one past") << u"a,,c,\n1\n"_qs << qsizetype(3) << over(3);
    QTest::newRow("data rows may be wider")
        << u"a\n1,2,3\n"_qs << qsizetype(1) << std::optional<ParseError>();
    QTest::newRow("before a later fault") << u"a,b\n\"open"_qs << qsizetype(1) << over(1);
    QTest::newRow("after blank lines") << u"\n\n,\n"_qs << qsizetype(1) << over(1);
    QTest::newRow("a quote left open in the header")
        << u"a,\"b,c"_qs << qsizetype(1)
        << std::optional(ParseError{ParseError::Kind::unterminatedQuote, {}, 0, 0});
}

void TestCsv::refusesHeaderRowsPastTheColumnLimit()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, maxColumns);
    QFETCH(std::optional<ParseError>, error);
    CSV::Reading reading;
    reading.maxColumns = maxColumns;
    const auto parsed = CSV::parse(text, reading);
    if (!error) {
        QVERIFY(parsed.ok());
        return;
    }
    QVERIFY(!parsed.ok());
    QCOMPARE(parsed.error(), *error);
    if (error->kind == ParseError::Kind::tooManyColumns)
        QCOMPARE(parsed.error().text(),
                 QStringLiteral("The file has more than %1 column%2, the most that are imported from it.")
                     .arg(maxColumns)
                     .arg(maxColumns == 1 ? "" : "s"));
}

// Rows share the text they were read from; a row kept alone keeps its cells readable.
void TestCsv::rowsOutliveTheirTableAndText()
{
    CSV::Row kept;
    {
        QString text = QStringLiteral("ID,Notes\n1,\"said \"\"yes\"\"\"\n2,plain\n");
        auto parsed = CSV::parse(text);
        QVERIFY(parsed.ok());
        kept = parsed->rows.at(0);
        text.fill(u'x'); // the caller's copy changes; the table's does not
        QCOMPARE(parsed->rows.at(1).value(QStringLiteral("Notes")), QStringLiteral("plain"));
    }
    QCOMPARE(kept.value(QStringLiteral("Notes")), QStringLiteral("said \"yes\""));
    QCOMPARE(kept.value(QStringLiteral("ID")), QStringLiteral("1"));
    QVERIFY(!kept.find(QStringLiteral("Missing")));
    QCOMPARE(kept.toHash(), (QHash<QString, QString>{{"ID", "1"}, {"Notes", "said \"yes\""}}));
}

void TestCsv::decodesStrictUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("badOffset"); // -1: valid

    QTest::newRow("ASCII") << QByteArray("a,b\r\n") << "a,b\r\n" << -1;
    QTest::newRow("multi-byte and four-byte")
        << QByteArray("Zo\xC3\xAB \xF0\x9F\x98\x80") << u"Zoë \U0001F600"_qs << -1;
    QTest::newRow("byte-order mark kept for the reader") << QByteArray("\xEF\xBB\xBF"
                                                                       "a")
                                                         << u"\uFEFFa"_qs << -1;
    QTest::newRow("stray continuation byte") << QByteArray("ab\x80") << QString() << 2;
    QTest::newRow("Latin-1 text") << QByteArray("caf\xE9,1") << QString() << 3;
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << QString() << 1;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString() << 0;
    QTest::newRow("above U+10FFFF") << QByteArray("xy\xF4\x90\x80\x80") << QString() << 2;
    QTest::newRow("sequence cut off at the end") << QByteArray("abc\xE2\x82") << QString() << 3;
}

void TestCsv::decodesStrictUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, badOffset);

    const auto message = [](qint64 offset) {
        return QStringLiteral("The file is not valid UTF-8 text (the bytes at offset %1 are not UTF-8).")
            .arg(offset);
    };
    QCOMPARE(firstInvalidUtf8Offset(bytes), qsizetype(badOffset));
    const auto decoded = decodeUtf8Text(bytes);
    if (badOffset < 0) {
        QVERIFY(decoded.ok());
        QCOMPARE(*decoded, text);
    } else {
        QVERIFY(!decoded.ok());
        QCOMPARE(decoded.error(), message(badOffset));
    }

    // A file is decoded piece by piece as it is read: the same bytes after ASCII padding that puts
    // them on every position across the end of the first piece give the same text or offset.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("students.csv"));
    for (const qint64 padding : {qint64(0), outsideFilePieceBytes - 3, outsideFilePieceBytes - 2,
                                 outsideFilePieceBytes - 1, outsideFilePieceBytes}) {
        const QByteArray pad(padding, 'x');
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pad + bytes);
        file.close();
        const auto read = readUtf8TextFile(path, maxStudentsFileBytes);
        if (badOffset < 0) {
            QVERIFY2(read.ok(), qPrintable(QString::number(padding)));
            QCOMPARE(*read, QString::fromLatin1(pad) + text);
        } else {
            QVERIFY2(!read.ok(), qPrintable(QString::number(padding)));
            QCOMPARE(read.error(), message(padding + badOffset));
        }
    }
}

// A file read piece by piece names the offset of its bad byte, also when a valid character
// straddles the end of a piece before it.
void TestCsv::refusalNamesTheBadByteInAnyPiece_data()
{
    QTest::addColumn<qint64>("at");        // where a valid character starts
    QTest::addColumn<QByteArray>("valid"); // that character
    QTest::addColumn<qint64>("bad");       // where the byte that is not UTF-8 is
    const qint64 piece = outsideFilePieceBytes;
    const QByteArray e = "\xC3\xA9", euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    QTest::newRow("é across the first end, bad byte later in the piece") << piece - 1 << e << piece + 10;
    QTest::newRow("é across the first end, bad byte just after it") << piece - 1 << e << piece + 1;
    QTest::newRow("€ across the first end, bad byte at the next end") << piece - 2 << euro << 2 * piece - 1;
    QTest::newRow("emoji across the first end, bad byte in the third piece")
        << piece - 3 << smile << 2 * piece + 5;
    QTest::newRow("é across the second end, bad byte after it") << 2 * piece - 1 << e << 2 * piece + 3;
    QTest::newRow("é in the first piece, bad byte in the second") << qint64(10) << e << piece + 1;
}

void TestCsv::refusalNamesTheBadByteInAnyPiece()
{
    QFETCH(qint64, at);
    QFETCH(QByteArray, valid);
    QFETCH(qint64, bad);
    QByteArray bytes(3 * outsideFilePieceBytes, 'x');
    bytes.replace(at, valid.size(), valid);
    bytes[bad] = '\xFF';
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("students.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const auto read = readUtf8TextFile(path, maxStudentsFileBytes);
    QVERIFY(!read);
    QCOMPARE(
        read.error(),
        QStringLiteral("The file is not valid UTF-8 text (the bytes at offset %1 are not UTF-8).").arg(bad));
    QCOMPARE(qint64(firstInvalidUtf8Offset(bytes)), bad);
}

void TestCsv::readsTextFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("students.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Name\r\nZo\xC3\xAB\r\n");
    file.close();
    const auto read = readUtf8TextFile(path, maxStudentsFileBytes);
    QVERIFY(read.ok());
    QCOMPARE(*read, u"Name\r\nZoë\r\n"_qs);

    const auto missing = readUtf8TextFile(dir.filePath(QStringLiteral("absent.csv")), maxStudentsFileBytes);
    QVERIFY(!missing.ok());
    QVERIFY(missing.error().startsWith(u"The file “absent.csv” couldn’t be read: "));
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
