#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"

#include "Caseload.h"
#include "TempStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace BackupBundle;
using CSV::ParseError;

namespace {

const QDateTime exportTime(QDate(2026, 3, 4), QTime(15, 9, 26), Qt::UTC);
const CalendarStore noCalendar{[] { return QList<AcademicEvent>(); },
                               [](const QList<AcademicEvent>&) { return Result<void, QString>(); }};

// The data rows of a CSV text, as the import counts them.
qsizetype rowsOf(const QString& text)
{
    const auto table = CSV::parse(text);
    return table ? table->rows.size() : -1;
}

} // namespace

class TestRowLimits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parseStopsPastTheRowLimit_data();
    void parseStopsPastTheRowLimit();
    void countsRowsAsParseReads_data();
    void countsRowsAsParseReads();
    void bundlePreviewRefusesFilesPastTheRowLimit_data();
    void bundlePreviewRefusesFilesPastTheRowLimit();
    void exportRefusesFilesItsImportWouldRefuse_data();
    void exportRefusesFilesItsImportWouldRefuse();
    void checksExportedSizes_data();
    void checksExportedSizes();

private:
    TempStore m_store;
    std::unique_ptr<ModelContext> m_context;
    QMap<QString, QString> m_files; // the caseload's bundle, within every limit
};

void TestRowLimits::initTestCase()
{
    auto ctx = m_store.open();
    QVERIFY(ctx);
    m_context = std::move(ctx);
    caseload::generate(*m_context, {6});
    QVERIFY(m_context->save());
    auto files = exportFiles(*m_context, exportTime, noCalendar);
    QVERIFY(files);
    m_files = *files;
}

void TestRowLimits::parseStopsPastTheRowLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("maxRows");
    QTest::addColumn<std::optional<ParseError>>("error");

    const QString threeRows = QStringLiteral("A,B\r\n1,2\r\n\r\n\"3\n\",4\r\n5,6");
    const auto over = [](qsizetype limit) {
        return std::optional(ParseError{ParseError::Kind::tooManyRows, {}, limit});
    };
    QTest::newRow("under the limit") << threeRows << qsizetype(4) << std::optional<ParseError>();
    QTest::newRow("at the limit (blank rows not counted)")
        << threeRows << qsizetype(3) << std::optional<ParseError>();
    QTest::newRow("one over") << threeRows << qsizetype(2) << over(2);
    QTest::newRow("none admitted") << threeRows << qsizetype(0) << over(0);
    QTest::newRow("header only, no rows admitted")
        << QStringLiteral("A,B\r\n") << qsizetype(0) << std::optional<ParseError>();
    // Reading stops at the row past the limit: what follows it is never read.
    const QString openAfterTwo = QStringLiteral("A\n1\n2\n3\n\"open");
    QTest::newRow("stops before a later fault") << openAfterTwo << qsizetype(2) << over(2);
    QTest::newRow("the fault when within")
        << openAfterTwo << qsizetype(4) << std::optional(ParseError{ParseError::Kind::unterminatedQuote, {}});
}

void TestRowLimits::parseStopsPastTheRowLimit()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, maxRows);
    QFETCH(std::optional<ParseError>, error);
    const auto parsed = CSV::parse(text, maxRows);
    if (error) {
        QVERIFY(!parsed);
        QCOMPARE(parsed.error(), *error);
    } else {
        QVERIFY(parsed);
        QVERIFY(parsed->rows.size() <= maxRows);
    }
}

void TestRowLimits::countsRowsAsParseReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF, last row unended") << QStringLiteral("A,B\r\n1,2\r\n3,4");
    QTest::newRow("blank lines and a lone CR") << QStringLiteral("A,B\n\n1,2\r\r3,4\r\n\r\n");
    QTest::newRow("quoted line ends and quotes")
        << QStringLiteral("A,B\n\"1\r\n\"\"x\"\"\n\",2\n\"\",\n\"\"\n");
    QTest::newRow("byte-order mark, lone comma row") << QStringLiteral("\uFEFFA\n,\n1\n");
    QTest::newRow("header only") << QStringLiteral("A,B\r\n");
    QTest::newRow("nothing") << QString();
}

void TestRowLimits::countsRowsAsParseReads()
{
    QFETCH(QString, text);
    const qsizetype rows = std::max<qsizetype>(rowsOf(text), 0);
    QCOMPARE(CSV::countDataRows(text), rows);
    if (rows > 0)
        QCOMPARE(CSV::countDataRows(text, rows - 1), rows); // one past the limit, no further
    if (rows > 1)
        QCOMPARE(CSV::countDataRows(text, 0), qsizetype(1));
}

void TestRowLimits::bundlePreviewRefusesFilesPastTheRowLimit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qsizetype>("lessThanRows"); // the limit: the file's rows minus this
    QTest::addColumn<bool>("refused");
    for (const QString& file : {studentsFileName, QStringLiteral("interactions.csv")}) {
        QTest::addRow("%s under", qPrintable(file)) << file << qsizetype(-1) << false;
        QTest::addRow("%s at", qPrintable(file)) << file << qsizetype(0) << false;
        QTest::addRow("%s over", qPrintable(file)) << file << qsizetype(1) << true;
    }
}

void TestRowLimits::bundlePreviewRefusesFilesPastTheRowLimit()
{
    QFETCH(QString, file);
    QFETCH(qsizetype, lessThanRows);
    QFETCH(bool, refused);

    QTemporaryDir dir;
    const QString folder = dir.filePath(defaultFolderName);
    QVERIFY(writeTextFilesToFolder(folder, m_files));
    const qsizetype rows = rowsOf(m_files.value(file));
    QVERIFY(rows > 1);
    const qsizetype limit = rows - lessThanRows;
    Limits limits;
    (file == studentsFileName ? limits.students : limits.table).rows = limit;

    TempStore target;
    auto ctx = target.open();
    QVERIFY(ctx);
    const Preview preview = BackupBundle::preview(folder, *ctx, nullptr, limits);
    const QString message = file + u": " + ParseError{ParseError::Kind::tooManyRows, {}, limit}.text();
    QCOMPARE(preview.readErrors.contains(message), refused);
    QCOMPARE(preview.canApply(), !refused);
    if (refused)
        QCOMPARE(message, file + QStringLiteral(": The file has more than %1 rows, the most that are "
                                                "imported from it.")
                                     .arg(limit));
}

void TestRowLimits::exportRefusesFilesItsImportWouldRefuse_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("bytes"); // the byte limit lowered, else the row limit
    QTest::addColumn<QString>("message");
    QTest::newRow("students.csv rows")
        << studentsFileName << false
        << QStringLiteral("\u201Cstudents.csv\u201D would have more than %1 rows, the most "
                          "that an import takes from it, so nothing was exported.");
    QTest::newRow("interactions.csv rows")
        << QStringLiteral("interactions.csv") << false
        << QStringLiteral("\u201Cinteractions.csv\u201D would have more than %1 rows, the most "
                          "that an import takes from it, so nothing was exported.");
    QTest::newRow("interactions.csv bytes")
        << QStringLiteral("interactions.csv") << true
        << QStringLiteral("\u201Cinteractions.csv\u201D would be larger than %1 bytes, "
                          "the most that an import reads from it, so nothing was "
                          "exported.");
}

// Each file at its limits exports; one row or byte less of room refuses the whole export, and the
// export writes nothing.
void TestRowLimits::exportRefusesFilesItsImportWouldRefuse()
{
    QFETCH(QString, file);
    QFETCH(bool, bytes);
    QFETCH(QString, message);

    const QString text = m_files.value(file);
    const qint64 size = text.toUtf8().size();
    const qsizetype rows = rowsOf(text);
    QVERIFY(rows > 0);
    Limits limits;
    if (file != studentsFileName)
        limits.table = {size, rows}; // every table of this small caseload is smaller than this one
    else
        limits.students = {size, rows};
    const auto atLimits = exportFiles(*m_context, exportTime, noCalendar, nullptr, limits);
    QVERIFY2(atLimits, qPrintable(atLimits ? QString() : atLimits.error().text()));
    QCOMPARE(*atLimits, m_files);

    FileLimits& lowered = file == studentsFileName ? limits.students : limits.table;
    if (bytes)
        lowered.bytes = size - 1;
    else
        lowered.rows = rows - 1;
    QTemporaryDir dir;
    const QString folder = dir.filePath(defaultFolderName);
    auto refused = exportFiles(*m_context, exportTime, noCalendar, nullptr, limits);
    if (refused)
        QVERIFY(writeTextFilesToFolder(folder, *refused)); // as the export screen does
    QVERIFY(!refused);
    QCOMPARE(refused.error().text(), message.arg(bytes ? size - 1 : rows - 1));
    QVERIFY(!QFileInfo::exists(folder));
}

void TestRowLimits::checksExportedSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<qsizetype>("maxRows");
    QTest::addColumn<QString>("error");
    // Thirteen bytes in UTF-8: two for the "é", four for the pair, CR LF; two data rows.
    const QString text = QStringLiteral("A\r\n\u00E9\r\n\U0001F600\r\n");
    const QString rowsError = QStringLiteral("\u201Cf.csv\u201D would have more than 1 row, the most that an "
                                             "import takes from it, so nothing was exported.");
    QTest::newRow("at both limits") << text << qint64(13) << qsizetype(2) << QString();
    QTest::newRow("a byte over") << text << qint64(12) << qsizetype(2)
                                 << QStringLiteral(
                                        "\u201Cf.csv\u201D would be larger than 12 bytes, the most that "
                                        "an import reads from it, so nothing was exported.");
    QTest::newRow("a row over") << text << qint64(13) << qsizetype(1) << rowsError;
}

void TestRowLimits::checksExportedSizes()
{
    QFETCH(QString, text);
    QFETCH(qint64, maxBytes);
    QFETCH(qsizetype, maxRows);
    QFETCH(QString, error);
    QCOMPARE(utf8Length(text), qint64(text.toUtf8().size()));
    const auto checked = checkExportedCSV(QStringLiteral("f.csv"), text, {maxBytes, maxRows});
    QCOMPARE(checked ? QString() : checked.error(), error);
}

QTEST_GUILESS_MAIN(TestRowLimits)
#include "tst_rowlimits.moc"
