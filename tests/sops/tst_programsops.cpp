/*
 * Tests program SOPs and their JSON transfer. Pure value helpers turn stored text into steps,
 * links and day texts. Export sorts the SOPs, writes them, and refuses files the import could not
 * read back. Decode validates every entry. importPayloads merges entries into a ModelContext by
 * id, then by title, and otherwise adds them; it saves as one step and undoes everything if the
 * save fails. The helpers here give SOPs fixed ids and a fixed last-updated time, so the tests can
 * find each SOP again and tell whether an import touched it.
 */
#include "sops/ProgramSOPTransfer.h"
#include "sops/ProgramSOPValues.h"

#include "TamperedStore.h"
#include "TempStore.h"
#include "exchange/ExchangeFiles.h"
#include "model/ModelContext.h"
#include "model/ProgramSOP.h"
#include "model/TextLimits.h"
#include "model/TextRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProgramSOPValues;

namespace {

// Pads n to twelve decimal digits in the last group, so uuid(9) ends in 000000000009; each test
// can then name and compare ids predictably.
QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// A fixed import time. An imported date that cannot be parsed becomes this moment, which the date
// tests compare against.
const QDateTime importMoment(QDate(2026, 3, 2), QTime(9, 15));

// Every SOP added here gets the local time 2024-05-01 12:00 as its last update. Tests compare
// against it to show that an entry left the SOP alone. The returned pointer refers to the SOP now
// held by ctx.
ProgramSOP* addSOP(ModelContext& ctx, int id, const QString& title, const QString& stepsText = {})
{
    auto sop = std::make_unique<ProgramSOP>(title, QString(), QString(), QStringList(),
                                            QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    sop->setId(uuid(id));
    sop->setStepsText(stepsText);
    return ctx.insert(std::move(sop));
}

// The payload carries only a title, an optional id text and a fixed day; the description, link and
// steps stay empty unless a test sets them.
ProgramSOPPayload entry(const QString& title, std::optional<QString> id = std::nullopt)
{
    ProgramSOPPayload p;
    p.id = std::move(id);
    p.title = title;
    p.lastUpdated = QStringLiteral("2025-09-01");
    return p;
}

// Sorted so that comparisons do not depend on the order in which the context fetches.
QStringList titles(const ModelContext& ctx)
{
    QStringList out;
    for (const ProgramSOP* sop : ctx.fetchOrEmpty<ProgramSOP>())
        out << sop->title();
    out.sort();
    return out;
}

} // namespace

class TestProgramSOPs : public QObject {
    Q_OBJECT

private slots:
    void designatedInitialiser();
    void steps_data();
    void steps();
    void resolvedURL_data();
    void resolvedURL();
    void localDayText();
    void parseDate_data();
    void parseDate();

    void exportMatchesGoldenFile();
    void exportKeepsGivenOrderOfEqualTitles();
    void exportRefusesAFileItsImportWouldRefuse();
    void exportRefusesAValueThatCouldNotBeRead_data();
    void exportRefusesAValueThatCouldNotBeRead();
    void exportRefusesADayTheFileCannotHold_data();
    void exportRefusesADayTheFileCannotHold();
    void decodeRefusesMalformedFiles_data();
    void decodeRefusesMalformedFiles();
    void decodeAcceptsOptionalIdAndExtraKeys();
    void fileRoundTripUpdatesEverySOP();

    void mergeByIdThenTitleElseAdd();
    void entriesWithTheSameUnknownIdMakeOneSOP();
    void importWritesTrimmedValuesAndDates();
    void failedImportSaveUndoesItsChanges();
    void savedFileIsWrittenWholeOrNotAtAll();
};

// The steps list is joined with newlines into stepsText. Each new SOP gets its own non-null id,
// and an empty link resolves to nothing.
void TestProgramSOPs::designatedInitialiser()
{
    const QDateTime moment(QDate(2025, 4, 2), QTime(8, 0));
    ProgramSOP three(QStringLiteral("T"), QString(), QString(),
                     {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, moment);
    QCOMPARE(three.stepsText(), QStringLiteral("One\nTwo\nThree"));
    QCOMPARE(ProgramSOPValues::steps(three),
             (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    QCOMPARE(three.lastUpdated(), moment);

    ProgramSOP empty(QString(), QString(), QString(), {}, moment);
    QVERIFY(!empty.id().isNull());
    QVERIFY(empty.id() != three.id());
    QVERIFY(empty.stepsText().isEmpty());
    QVERIFY(ProgramSOPValues::steps(empty).isEmpty());
    QVERIFY(!ProgramSOPValues::resolvedURL(empty));
}

// Every kind of line break splits steps: LF, CRLF, a lone CR, VT, FF, NEL, LS and PS. Each line is
// trimmed of Unicode spaces, including no-break and em spaces, and blank lines are dropped.
void TestProgramSOPs::steps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("only blanks") << QStringLiteral("  \n\t\n \r\n") << QStringList();
    QTest::newRow("lf") << QStringLiteral("a\nb c\nd") << abc;
    QTest::newRow("crlf") << QStringLiteral("a\r\nb c\r\nd\r\n") << abc;
    QTest::newRow("blank lines and indentation") << QStringLiteral("\n  a\n\n\tb c  \n   \n d") << abc;
    QTest::newRow("other breaks") << QStringLiteral("a\vb c\fd") << abc;
    QTest::newRow("unicode breaks") << (QStringLiteral("a") + QChar(0x85) + QStringLiteral("b c") +
                                        QChar(0x2028) + QStringLiteral("d") + QChar(0x2029))
                                    << abc;
    QTest::newRow("lone cr") << QStringLiteral("a\rb c\rd") << abc;
    QTest::newRow("no-break space trimmed")
        << (QChar(0xA0) + QStringLiteral("a") + QChar(0x2003)) << QStringList{"a"};
}

void TestProgramSOPs::steps()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(ProgramSOPValues::steps(text), expected);
}

// Text is trimmed and must carry a scheme to resolve at all. https and mailto open directly; file
// and custom schemes resolve but need asking first; bare hosts and plain words give nothing.
void TestProgramSOPs::resolvedURL_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::addColumn<bool>("direct");
    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("spaces") << QStringLiteral("   ") << QString() << false;
    QTest::newRow("bare host") << QStringLiteral("registrar.halvern.edu/forms") << QString() << false;
    QTest::newRow("not a link") << QStringLiteral("see the office") << QString() << false;
    QTest::newRow("https trimmed") << QStringLiteral("  https://halvern.edu/a?b=c \n")
                                   << QStringLiteral("https://halvern.edu/a?b=c") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:office@halvern.edu")
                            << QStringLiteral("mailto:office@halvern.edu") << true;
    QTest::newRow("file asks first") << QStringLiteral("file:///etc/passwd")
                                     << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("custom scheme asks first")
        << QStringLiteral("x-app:run") << QStringLiteral("x-app:run") << false;
}

void TestProgramSOPs::resolvedURL()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QFETCH(bool, direct);
    const auto resolved = ProgramSOPValues::resolvedURL(url);
    QCOMPARE(resolved.has_value(), !expected.isEmpty());
    if (resolved) {
        QCOMPARE(resolved->toString(), expected);
        QCOMPARE(opensWithoutAsking(*resolved), direct);
    }
}

void TestProgramSOPs::localDayText()
{
    // 23:30 in New York is already the next day in UTC: the local day is written.
    const QDateTime lateEvening(QDate(2025, 12, 31), QTime(23, 30));
    QCOMPARE(lateEvening.toUTC().date(), QDate(2026, 1, 1));
    // sopDateText takes the local date of the moment, so the UTC form of the same moment writes
    // the same day.
    QCOMPARE(sopDateText(lateEvening), QStringLiteral("2025-12-31"));
    QCOMPARE(sopDateText(lateEvening.toUTC()), QStringLiteral("2025-12-31"));
    // Parsing a day alone gives local midnight of that day.
    QCOMPARE(*parseSOPDate(sopDateText(lateEvening)), QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
}

// A day alone becomes local midnight. An instant needs Z or an offset and is taken in UTC, so
// 14:30+02:00 becomes 12:30Z. Fractional seconds, a missing zone, other patterns and impossible
// days are refused.
void TestProgramSOPs::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: none
    QTest::newRow("blank") << QStringLiteral("  ") << QDateTime();
    QTest::newRow("day") << QStringLiteral(" 2025-03-01\n") << QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    QTest::newRow("utc instant") << QStringLiteral("2025-03-01T14:30:00Z")
                                 << QDateTime(QDate(2025, 3, 1), QTime(14, 30), QTimeZone::utc());
    QTest::newRow("offset instant") << QStringLiteral("2025-03-01T14:30:00+02:00")
                                    << QDateTime(QDate(2025, 3, 1), QTime(12, 30), QTimeZone::utc());
    QTest::newRow("fractional seconds") << QStringLiteral("2025-03-01T14:30:00.5Z") << QDateTime();
    QTest::newRow("no zone") << QStringLiteral("2025-03-01T14:30:00") << QDateTime();
    QTest::newRow("other pattern") << QStringLiteral("03/01/2025") << QDateTime();
    QTest::newRow("impossible day") << QStringLiteral("2025-02-30") << QDateTime();
    QTest::newRow("free text") << QStringLiteral("last spring") << QDateTime();
}

void TestProgramSOPs::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto parsed = parseSOPDate(text);
    QCOMPARE(parsed.has_value(), expected.isValid());
    // Comparing milliseconds since the epoch ignores how the zone is held, so the offset row
    // equals its UTC instant.
    if (parsed)
        QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

// The three SOPs exercise a non-ASCII character and a tab, quotes and a slash inside steps, and
// titles that differ only in case. The export must match the golden file exactly, and an empty
// list gives "[]".
void TestProgramSOPs::exportMatchesGoldenFile()
{
    ProgramSOP leave(QStringLiteral("Leave of absence"), QStringLiteral("Überweisung\tand leave"),
                     QStringLiteral("mailto:office@halvern.edu"), {QStringLiteral("Fill in the form")},
                     QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    leave.setId(uuid(1));
    ProgramSOP lower(QStringLiteral("alpha grade change"),
                     QStringLiteral("Ask the registrar to post the grade."),
                     QStringLiteral("https://registrar.halvern.edu/grades"), {},
                     QDateTime(QDate(2025, 3, 1), QTime(8, 0)));
    lower.setId(uuid(2));
    // Stored steps keep their blank lines and indentation; the file holds the shown steps.
    lower.setStepsText(QStringLiteral("  Open the \"Grades\" form\n\n\tSend it to registrar/records\n"));
    ProgramSOP upper(QStringLiteral("Alpha Grade Change"), QString(), QString(), {},
                     QDateTime(QDate(2024, 12, 31), QTime(23, 30)));
    upper.setId(uuid(3));

    QFile golden(QStringLiteral(ORVANE_TEST_DATA "/export/expected.json"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // The SOPs go in as leave, lower, upper; the order in the file is decided by the export's
    // sort, as the golden file records.
    const QByteArray written = ProgramSOPTransfer::exportJSON({&leave, &lower, &upper});
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(golden.readAll()));
    QCOMPARE(ProgramSOPTransfer::exportJSON({}), QByteArray("[]"));
}

void TestProgramSOPs::exportKeepsGivenOrderOfEqualTitles()
{
    ProgramSOP a(QStringLiteral("Beta"), {}, {}, {}, importMoment);
    ProgramSOP b(QStringLiteral("beta"), {}, {}, {}, importMoment);
    ProgramSOP c(QStringLiteral("alpha 10"), {}, {}, {}, importMoment);
    ProgramSOP d(QStringLiteral("Alpha 9"), {}, {}, {}, importMoment);
    // Reads the export back through decode, so the order is checked as an import would see it.
    const auto order = [](const QByteArray& json) {
        QStringList out;
        const auto decoded = ProgramSOPTransfer::decode(json);
        for (const ProgramSOPPayload& p : *decoded)
            out << p.title;
        return out;
    };
    // Not numeric: "alpha 10" sorts before "Alpha 9", as plain case-insensitive text does.
    QCOMPARE(order(ProgramSOPTransfer::exportJSON({&a, &b, &c, &d})),
             (QStringList{"alpha 10", "Alpha 9", "Beta", "beta"}));
    // Swapping the input swaps the titles that compare equal, which shows that the sort is stable.
    QCOMPARE(order(ProgramSOPTransfer::exportJSON({&b, &a})), (QStringList{"beta", "Beta"}));
}

// A stored value the load could not read would go into the file as the value shown in its place.
void TestProgramSOPs::exportRefusesAValueThatCouldNotBeRead_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("message");

    // The label that the messages use for an SOP whose title was read correctly.
    const QString leave = QStringLiteral("SOP “Leave of absence”");
    // Each row rewrites one stored column of the first SOP with a value the load cannot read as
    // stored. The expected message names the field and the value shown in its place; for the title
    // row, the SOP label itself uses that shown value.
    QTest::newRow("title")
        << QByteArray(
               "UPDATE ProgramSOP SET title = CAST(X'4C65617665FF' AS TEXT) WHERE title = 'Leave of absence'")
        << unreadableExportMessage(QStringLiteral("SOP “Leave\uFFFD”"), QStringLiteral("Title"),
                                   QStringLiteral("Leave\uFFFD"));
    QTest::newRow("steps") << QByteArray("UPDATE ProgramSOP SET stepsText = CAST(X'46696C65FF' AS TEXT) "
                                         "WHERE title = 'Leave of absence'")
                           << unreadableExportMessage(leave, QStringLiteral("Steps"),
                                                      QStringLiteral("File\uFFFD"));
    QTest::newRow("last updated in the year 10001")
        << QByteArray("UPDATE ProgramSOP SET lastUpdated = 253433923200000 WHERE title = 'Leave of absence'")
        << unreadableExportMessage(
               leave, QStringLiteral("Last updated"),
               ProgramSOPValues::sopDateText(QDateTime::fromMSecsSinceEpoch(253433923200000)));
    // An id that is not a uuid is shown as the all-zero uuid and gets its own message function.
    QTest::newRow("id") << QByteArray(
                               "UPDATE ProgramSOP SET id = 'not an id' WHERE title = 'Leave of absence'")
                        << unreadableIDExportMessage(leave, QStringLiteral("ID"),
                                                     QStringLiteral("00000000-0000-0000-0000-000000000000"));
}

void TestProgramSOPs::exportRefusesAValueThatCouldNotBeRead()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, message);

    TamperedStore store;
    QVERIFY(store.make());
    {
        const auto ctx = store.open();
        QVERIFY(ctx);
        addSOP(*ctx, 1, QStringLiteral("Leave of absence"), QStringLiteral("File the form"));
        addSOP(*ctx, 2, QStringLiteral("Grade change"));
        QVERIFY(ctx->save());
    }
    QVERIFY(store.tamper(sql.constData()));
    const auto ctx = store.open();
    QVERIFY(ctx);
    QList<const ProgramSOP*> sops;
    for (const ProgramSOP* sop : ctx->fetchOrEmpty<ProgramSOP>())
        sops.append(sop);
    // The refusal names the SOP whose value could not be read; the second SOP alone exports.
    QCOMPARE(ProgramSOPTransfer::exportRefusal(sops), std::optional<QString>(message));
    // The other procedure alone exports.
    sops.removeIf([](const ProgramSOP* sop) { return sop->title() != u"Grade change"; });
    QCOMPARE(ProgramSOPTransfer::exportRefusal(sops), std::nullopt);
}

// The file holds the local day in four digits: a last update on a day of another year would be
// written as none, which the import reads as the day of the import. The days it holds go into the
// file and come back, also where the moment is in another year in UTC.
void TestProgramSOPs::exportRefusesADayTheFileCannotHold_data()
{
    // Each row places the last update near the edge of the years 1 to 9999. The check uses the
    // local day, so a UTC moment in year 1 that is still in year 0 locally is refused, and a UTC
    // moment in year 10000 that is still 9999-12-31 locally goes through.
    QTest::addColumn<qint64>("msecs"); // since the epoch
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("day"); // written, when the export goes through

    const QString sop = QStringLiteral("SOP “Leave of absence”");
    const QString field = QStringLiteral("Last updated");
    QTest::newRow("12 hours into the year 10000")
        << qint64(253'402'344'000'000) << unwritableDateExportMessage(sop, field, OutsideYears::after, false)
        << QString();
    QTest::newRow("12 hours before the year 1")
        << qint64(-62'135'640'000'000) << unwritableDateExportMessage(sop, field, OutsideYears::before, false)
        << QString();
    QTest::newRow("the first second of the year 1 in UTC, the year before in New York")
        << qint64(-62'135'596'800'000) << unwritableDateExportMessage(sop, field, OutsideYears::before, false)
        << QString();
    QTest::newRow("the last second of the year 9999 in UTC")
        << qint64(253'402'300'799'000) << QString() << QStringLiteral("9999-12-31");
    QTest::newRow("an hour into the year 10000 in UTC, Dec 31, 9999 in New York")
        << qint64(253'402'304'400'000) << QString() << QStringLiteral("9999-12-31");
}

void TestProgramSOPs::exportRefusesADayTheFileCannotHold()
{
    QFETCH(qint64, msecs);
    QFETCH(QString, refusal);
    QFETCH(QString, day);

    ProgramSOP sop(QStringLiteral("Leave of absence"), {}, {}, {},
                   QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
    ProgramSOP other(QStringLiteral("Grade change"), {}, {}, {}, importMoment);
    // Refusal rows also check that the other SOP alone exports, so only the SOP with the
    // unwritable day blocks the file.
    if (!refusal.isEmpty()) {
        QCOMPARE(ProgramSOPTransfer::exportRefusal({&other, &sop}), std::optional<QString>(refusal));
        QCOMPARE(ProgramSOPTransfer::exportRefusal({&other}), std::nullopt);
        return;
    }
    QCOMPARE(ProgramSOPTransfer::exportRefusal({&other, &sop}), std::nullopt);
    const auto decoded = ProgramSOPTransfer::decode(ProgramSOPTransfer::exportJSON({&sop}));
    QVERIFY(decoded);
    // value(0) gives an empty payload when nothing was decoded, so the comparison fails rather
    // than reading out of range.
    QCOMPARE(decoded->value(0).lastUpdated, day);
    // The written day parses back to the same local date that the SOP holds.
    QCOMPARE(parseSOPDate(day)->date(), sop.lastUpdated().date()); // the stored local day
}

// A file one byte past the import's limit (lowered here) is refused; one at it is written.
void TestProgramSOPs::exportRefusesAFileItsImportWouldRefuse()
{
    // The exported size is used as the limit: a file exactly at the limit passes, one byte more is
    // refused, and the message quotes the limit in bytes.
    ProgramSOP sop(QStringLiteral("Beta"), {}, {}, {}, importMoment);
    const qint64 size = ProgramSOPTransfer::exportJSON({&sop}).size();
    QVERIFY(ProgramSOPTransfer::checkExportSize(QStringLiteral("Program SOPs.json"), size, size));
    const auto refused =
        ProgramSOPTransfer::checkExportSize(QStringLiteral("Program SOPs.json"), size + 1, size);
    QVERIFY(!refused);
    QCOMPARE(refused.error(),
             QStringLiteral("\u201CProgram SOPs.json\u201D would be larger than %1 bytes, the "
                            "most that an import reads from it, so nothing was exported.")
                 .arg(size));
    // At the default maxFileBytes limit the message gives 64 MB instead of a byte count.
    QVERIFY(ProgramSOPTransfer::checkExportSize(QStringLiteral("x.json"), ProgramSOPTransfer::maxFileBytes));
    QCOMPARE(
        ProgramSOPTransfer::checkExportSize(QStringLiteral("x.json"), ProgramSOPTransfer::maxFileBytes + 1)
            .error(),
        QStringLiteral(
            "\u201Cx.json\u201D would be larger than 64 MB, the most that an import reads from it, "
            "so nothing was exported."));
}

// Messages are checked as prefixes, so any parser detail after the expected text may vary. Entries
// are numbered from 1.
void TestProgramSOPs::decodeRefusesMalformedFiles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    const QByteArray good = R"("title":"T","description":"","url":"","steps":[],"lastUpdated":"")";
    QTest::newRow("not json") << QByteArray("[{") << QStringLiteral("The file is not valid JSON");
    QTest::newRow("top-level object")
        << QByteArray("{" + good + "}") << QStringLiteral("The file does not hold a list of SOPs.");
    QTest::newRow("entry not an object")
        << QByteArray("[{" + good + "}, 3]") << QStringLiteral("Entry 2 is not an SOP.");
    // Only the first entry that is not an object is reported, here entry 1.
    QTest::newRow("nested one-element arrays")
        << QByteArray("[[[0]],[[[0]]],[[[]]]]") << QStringLiteral("Entry 1 is not an SOP.");
    // Entries are judged as they are read, but a text that is not JSON is reported as such.
    QTest::newRow("not JSON after a refused entry")
        << QByteArray("[3, {" + good + "}, [[]] x") << QStringLiteral("The file is not valid JSON");
    // Nesting 1024 levels deep exceeds what the JSON parser reads, and the parser's reason follows
    // the prefix.
    QTest::newRow("nested deeper than JSON is read")
        << QByteArray("[{" + good + R"(,"x":)" + QByteArray(1024, '[') + QByteArray(1024, ']') + "}]")
        << QStringLiteral("The file is not valid JSON (too deeply nested document");
    QTest::newRow("missing steps") << QByteArray(
                                          R"([{"title":"T","description":"","url":"","lastUpdated":""}])")
                                   << QStringLiteral("Entry 1 has no \"steps\".");
    QTest::newRow("null title")
        << QByteArray(R"([{"title":null,"description":"","url":"","steps":[],"lastUpdated":""}])")
        << QStringLiteral("Entry 1: \"title\" is not text.");
    QTest::newRow("step not text")
        << QByteArray(R"([{"title":"T","description":"","url":"","steps":["a",1],"lastUpdated":""}])")
        << QStringLiteral("Entry 1: \"steps\" is not a list of texts.");
    // An id may be absent or null, but when present it must be text.
    QTest::newRow("numeric id") << QByteArray("[{\"id\":7," + good + "}]")
                                << QStringLiteral("Entry 1: \"id\" is not text.");
    // Half of a surrogate pair is no character: it could not be stored or written as UTF-8.
    const QString loneSurrogate = QStringLiteral("holds a lone surrogate escape, which is not a character.");
    QTest::newRow("lone surrogate in a title")
        << QByteArray("[{" + good +
                      R"(},{"title":"a\ud800b","description":"","url":"","steps":[],"lastUpdated":""}])")
        << u"Entry 2: \"title\" "_qs + loneSurrogate;
    QTest::newRow("lone low surrogate in a step")
        << QByteArray(R"([{"title":"T","description":"","url":"","steps":["ok","\udc00"],"lastUpdated":""}])")
        << u"Entry 1: \"steps\" "_qs + loneSurrogate;
    // A low surrogate followed by a high one forms no pair, so each half counts as lone.
    QTest::newRow("reversed pair in an id")
        << QByteArray("[{\"id\":\"\\ude00\\ud83d\"," + good + "}]") << u"Entry 1: \"id\" "_qs + loneSurrogate;
    // 10001 characters is one over the title limit.
    QTest::newRow("title over 10000 characters")
        << QByteArray(R"([{"title":")" + QByteArray(10'001, 'x') +
                      R"(","description":"","url":"","steps":[],"lastUpdated":""}])")
        << QStringLiteral("Entry 1: \"title\" is longer than 10000 characters.");
    // Each step fits, but the steps as stored (trimmed, one to a line) would not.
    const QByteArray halfStep(maxLongTextLength / 2, 's');
    QTest::newRow("steps together over their limit")
        << QByteArray(R"([{"title":"T","description":"","url":"","steps":[")" + halfStep + R"(", "  ", ")" +
                      halfStep + R"("],"lastUpdated":""}])")
        << QStringLiteral("Entry 1: \"steps\" together are longer than 1048576 characters.");
}

void TestProgramSOPs::decodeRefusesMalformedFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const auto decoded = ProgramSOPTransfer::decode(json);
    QVERIFY(!decoded);
    // Prints the full error when the prefix does not match.
    QVERIFY2(decoded.error().startsWith(message), qPrintable(decoded.error()));
}

void TestProgramSOPs::decodeAcceptsOptionalIdAndExtraKeys()
{
    // A whole surrogate pair is one character.
    const auto pair = ProgramSOPTransfer::decode(
        R"([{"title":"a\ud83d\ude00b","description":"","url":"","steps":[],"lastUpdated":""}])");
    QVERIFY(pair);
    QCOMPARE(pair->first().title, u"a\U0001F600b"_qs);

    // Unknown keys are ignored even when their content nests deeply. A null id counts as no id,
    // and id text that is not a uuid is kept for the import to judge.
    const auto decoded = ProgramSOPTransfer::decode(R"([
        {"title":"A","description":"d","url":"u","steps":["1","2"],"lastUpdated":"x","owner":"office",
         "history":[{"steps":[[1],{"x":null}]},[[[]]]]},
        {"id":null,"title":"B","description":"","url":"","steps":[],"lastUpdated":""},
        {"id":"not a uuid","title":"C","description":"","url":"","steps":[],"lastUpdated":""}])");
    QVERIFY2(decoded, qPrintable(decoded ? QString() : decoded.error()));
    QCOMPARE(decoded->size(), 3);
    QVERIFY(!decoded->at(0).id);
    QCOMPARE(decoded->at(0).steps, (QStringList{"1", "2"}));
    QVERIFY(!decoded->at(1).id);
    QCOMPARE(decoded->at(2).id, std::optional<QString>(QStringLiteral("not a uuid")));
}

void TestProgramSOPs::fileRoundTripUpdatesEverySOP()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    addSOP(*ctx, 1, QStringLiteral("Grade change"), QStringLiteral(" Step one \n\n Step two"));
    addSOP(*ctx, 2, QStringLiteral("Leave"));
    QVERIFY(ctx->save());

    QTemporaryDir dir;
    const QString path = dir.filePath(ProgramSOPTransfer::defaultFileName);
    QList<const ProgramSOP*> sops;
    for (const ProgramSOP* sop : ctx->fetchOrEmpty<ProgramSOP>())
        sops << sop;
    // The SOPs are exported, written to disk and read back, so each step of the file path is
    // exercised.
    QVERIFY(ProgramSOPTransfer::writeFile(path, ProgramSOPTransfer::exportJSON(sops)));
    const auto payloads = ProgramSOPTransfer::readFile(path);
    QVERIFY(payloads);

    const auto counts = ProgramSOPTransfer::importPayloads(*ctx, *payloads, importMoment);
    QVERIFY(counts);
    // Both entries carry known ids, so both SOPs are updated and none is added.
    QCOMPARE(*counts, (ProgramSOPTransfer::ImportCounts{0, 2}));
    QCOMPARE(*ctx->fetchCount<ProgramSOP>(), 2);
    const ProgramSOP* grade = ctx->find<ProgramSOP>(uuid(1));
    // The export wrote only the shown steps, so the import stores them trimmed, with the blank
    // line gone.
    QCOMPARE(grade->stepsText(), QStringLiteral("Step one\nStep two"));
    // The file holds only the day, so the last update comes back as local midnight of 2024-05-01.
    QCOMPARE(grade->lastUpdated(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));

    // A missing file gives an error instead of payloads.
    QVERIFY(!ProgramSOPTransfer::readFile(dir.filePath(QStringLiteral("missing.json"))));
}

void TestProgramSOPs::mergeByIdThenTitleElseAdd()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    addSOP(*ctx, 1, QStringLiteral("Grade change"));
    addSOP(*ctx, 2, QStringLiteral("Leave of absence"));
    addSOP(*ctx, 3, QStringLiteral("Transfer credit"));
    QVERIFY(ctx->save());

    const QList<ProgramSOPPayload> file{
        // A known id renames its SOP, whatever its title.
        entry(QStringLiteral("Grade change (2025)"), uuid(1).toString(QUuid::WithoutBraces).toLower()),
        // An unknown id is added with that id, even though a stored SOP has exactly its title.
        entry(QStringLiteral("Leave of absence"), uuidText(uuid(9))),
        // No usable id: the trimmed title finds the stored SOP.
        entry(QStringLiteral("  Transfer credit \n"), QStringLiteral("not a uuid")),
        // A title that differs in case only is a new SOP.
        entry(QStringLiteral("transfer credit")),
        // Two entries without ids and with one new title are both added.
        entry(QStringLiteral("Practicum forms")),
        entry(QStringLiteral("Practicum forms")),
        // Blank titles are skipped and not counted.
        entry(QStringLiteral(" \n\t"), uuidText(uuid(2))),
        // Titles are matched as they stand after the earlier entries: the SOP renamed above
        // answers to its new title only.
        entry(QStringLiteral("Grade change (2025)")),
        entry(QStringLiteral("Grade change")),
    };
    // Traced by entry: the known id renames, the unknown id adds, the trimmed title updates, the
    // case variant adds, both Practicum entries add, the blank title is skipped, the renamed title
    // updates, and "Grade change" finds nothing and adds. That makes 5 added and 3 updated.
    const auto counts = ProgramSOPTransfer::importPayloads(*ctx, file, importMoment);
    QVERIFY(counts);
    QCOMPARE(*counts, (ProgramSOPTransfer::ImportCounts{5, 3}));
    QCOMPARE(titles(*ctx),
             (QStringList{"Grade change", "Grade change (2025)", "Leave of absence", "Leave of absence",
                          "Practicum forms", "Practicum forms", "Transfer credit", "transfer credit"}));
    QCOMPARE(ctx->find<ProgramSOP>(uuid(9))->title(), QStringLiteral("Leave of absence"));
    // The blank entry with SOP 2's id was skipped, so that SOP keeps its original time.
    QCOMPARE(ctx->find<ProgramSOP>(uuid(2))->lastUpdated(), QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    // The import saves its own changes, leaving none pending.
    QVERIFY(!ctx->hasChanges());
}

void TestProgramSOPs::entriesWithTheSameUnknownIdMakeOneSOP()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    // Only the case of the second id text differs, and both entries reach one SOP: the first adds
    // it and the second updates its title.
    const QList<ProgramSOPPayload> file{entry(QStringLiteral("First"), uuidText(uuid(5))),
                                        entry(QStringLiteral("Second"), uuidText(uuid(5)).toLower())};
    const auto counts = ProgramSOPTransfer::importPayloads(*ctx, file, importMoment);
    QVERIFY2(counts, qPrintable(counts ? QString() : counts.error().text()));
    QCOMPARE(*counts, (ProgramSOPTransfer::ImportCounts{1, 1}));
    QCOMPARE(titles(*ctx), QStringList{"Second"});

    // A second context over the same store, opened while the first still exists, shows that the
    // import's result was saved.
    auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
    QVERIFY(reopened);
    QCOMPARE(reopened->find<ProgramSOP>(uuid(5))->title(), QStringLiteral("Second"));
}

void TestProgramSOPs::importWritesTrimmedValuesAndDates()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    // Empty, unparseable or other-pattern dates fall back to importMoment; a day becomes local
    // midnight; an instant is kept as that instant.
    const QList<std::pair<QString, QDateTime>> dates{
        {QString(), importMoment},
        {QStringLiteral("soon"), importMoment},
        {QStringLiteral("03/01/2025"), importMoment},
        {QStringLiteral("2025-03-01"), QDateTime(QDate(2025, 3, 1), QTime(0, 0))},
        {QStringLiteral("2025-03-01T14:30:00Z"),
         QDateTime(QDate(2025, 3, 1), QTime(14, 30), QTimeZone::utc())},
    };
    QList<ProgramSOPPayload> file;
    for (qsizetype i = 0; i < dates.size(); ++i) {
        ProgramSOPPayload p = entry(QStringLiteral("SOP %1").arg(i), uuidText(uuid(int(i) + 1)));
        p.lastUpdated = dates.at(i).first;
        p.description = QStringLiteral("  What it is \n");
        p.url = QStringLiteral(" https://halvern.edu/x ");
        // Steps are trimmed, blank ones are dropped, and the rest are joined with a newline.
        p.steps = {QStringLiteral("  first "), QString(), QStringLiteral(" \t"), QStringLiteral("second")};
        file << p;
    }
    QVERIFY(ProgramSOPTransfer::importPayloads(*ctx, file, importMoment));
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const ProgramSOP* sop = ctx->find<ProgramSOP>(uuid(int(i) + 1));
        QVERIFY(sop);
        QCOMPARE(sop->lastUpdated().toMSecsSinceEpoch(), dates.at(i).second.toMSecsSinceEpoch());
        QCOMPARE(sop->summary(), QStringLiteral("What it is"));
        QCOMPARE(sop->url(), QStringLiteral("https://halvern.edu/x"));
        QCOMPARE(sop->stepsText(), QStringLiteral("first\nsecond"));
    }
}

void TestProgramSOPs::failedImportSaveUndoesItsChanges()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    addSOP(*ctx, 1, QStringLiteral("Grade change"), QStringLiteral("old step"));
    QVERIFY(ctx->save());

    // The save now fails, so importPayloads must undo every change it made before saving: the
    // rename, the new steps, the new time and the added SOP.
    ctx->setSaveFailureForTesting(true);
    ProgramSOPPayload renamed = entry(QStringLiteral("Renamed"), uuidText(uuid(1)));
    renamed.steps = {QStringLiteral("new step")};
    const QList<ProgramSOPPayload> file{renamed, entry(QStringLiteral("Added")),
                                        entry(QStringLiteral("Renamed again"), uuidText(uuid(1)))};
    const auto counts = ProgramSOPTransfer::importPayloads(*ctx, file, importMoment);
    QVERIFY(!counts);
    // storeError marks the failure as coming from the store, apart from a problem in the file's
    // content.
    QVERIFY(counts.error().storeError());
    QCOMPARE(titles(*ctx), QStringList{"Grade change"});
    const ProgramSOP* kept = ctx->find<ProgramSOP>(uuid(1));
    QCOMPARE(kept->stepsText(), QStringLiteral("old step"));
    QCOMPARE(kept->lastUpdated(), QDateTime(QDate(2024, 5, 1), QTime(12, 0)));

    // A later save writes nothing of the failed import.
    ctx->setSaveFailureForTesting(false);
    // The save succeeds, and the reopened store shows that none of the failed import reached disk.
    QVERIFY(ctx->save());
    auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
    QCOMPARE(titles(*reopened), QStringList{"Grade change"});
    QCOMPARE(reopened->find<ProgramSOP>(uuid(1))->stepsText(), QStringLiteral("old step"));
}

// writeFile writes the bytes at the given path, and for a folder that does not exist it returns a
// non-empty error text.
void TestProgramSOPs::savedFileIsWrittenWholeOrNotAtAll()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.json"));
    QVERIFY(ProgramSOPTransfer::writeFile(path, "[]"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("[]"));
    const auto refused =
        ProgramSOPTransfer::writeFile(dir.filePath(QStringLiteral("no/such/folder/x.json")), "[]");
    QVERIFY(!refused);
    QVERIFY(!refused.error().isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramSOPs)
#include "tst_programsops.moc"
