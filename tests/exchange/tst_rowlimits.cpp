/*
 * Checks that CSV parsing, the CSV writer, backup bundle previews, the student list import and the
 * backup export all enforce the same row, byte, column and whole-folder limits, and that long
 * error listings are capped. initTestCase must run first: it opens a temporary store into
 * m_context, fills it with a six-student caseload, saves it and exports it into m_files. Most
 * later tests take m_files as their input, either written to a temporary folder and previewed into
 * a fresh store, or compared with a new export made under tightened Limits. Tests that apply an
 * import roll m_context back afterwards, but saves made inside a test stay in the shared store.
 */
#include "exchange/BackupBundle.h"
#include "exchange/BackupTables.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/StudentImport.h"

#include "Caseload.h"
#include "TempStore.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace BackupBundle;
using CSV::ParseError;

namespace {

// Every export here is given this one fixed time, so a later export can be compared with m_files
// value for value.
const QDateTime exportTime(QDate(2026, 3, 4), QTime(15, 9, 26), Qt::UTC);
// A calendar source that reads no events and accepts any save, for the export and apply calls that
// require one.
const CalendarStore noCalendar{[] { return QList<AcademicEvent>(); },
                               [](const QList<AcademicEvent>&) { return Result<void, QString>(); }};

// The data rows of a CSV text, as the import counts them.
qsizetype rowsOf(const QString& text)
{
    // No explicit row limit is passed here. A parse failure gives -1, so callers that check rows >
    // 0 or rows > 1 also catch unparseable text.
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
    void writerCountsRowsAndBytesAsReadBack_data();
    void writerCountsRowsAndBytesAsReadBack();
    void bundlePreviewRefusesFilesPastTheRowLimit_data();
    void bundlePreviewRefusesFilesPastTheRowLimit();
    void exportRefusesFilesItsImportWouldRefuse_data();
    void exportRefusesFilesItsImportWouldRefuse();
    void checksExportedSizes_data();
    void checksExportedSizes();
    void readersRefuseFilesPastTheColumnLimit_data();
    void readersRefuseFilesPastTheColumnLimit();
    void bundlePreviewRefusesFoldersPastTheirBudget_data();
    void bundlePreviewRefusesFoldersPastTheirBudget();
    void exportRefusesFoldersPastTheirBudget_data();
    void exportRefusesFoldersPastTheirBudget();
    void previewListsTheFirstRowsWithErrors_data();
    void previewListsTheFirstRowsWithErrors();
    void studentPreviewListsTheFirstRowsWithErrors();
    void studentUpdatesApplyOnlyWhileTheStoreIsAsPreviewed();

private:
    // The folder's files as the import counts them: their bytes (the README is not read) and cells.
    FolderBudget folderSize() const;

    // m_context is declared after m_store, so it is destroyed first and never outlives the store
    // it opened.
    TempStore m_store;
    std::unique_ptr<ModelContext> m_context;
    // Keyed by file name, with each file's text as the value.
    QMap<QString, QString> m_files; // the caseload's bundle, within every limit
};

// QTest runs this slot before the test slots. Every test that reads m_context or m_files depends
// on the state it leaves.
void TestRowLimits::initTestCase()
{
    auto ctx = m_store.open();
    QVERIFY(ctx);
    m_context = std::move(ctx);
    caseload::generate(*m_context, {6});
    // The caseload is saved before exporting, so the export reads stored records.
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

    // Trace: header A,B, then row 1,2, a blank line that is not counted, a quoted cell holding a
    // line feed with 4, and a final 5,6 with no line end. That makes three data rows, so a limit
    // of 3 passes and a limit of 2 fails.
    const QString threeRows = QStringLiteral("A,B\r\n1,2\r\n\r\n\"3\n\",4\r\n5,6");
    const auto over = [](qsizetype limit) {
        // A row-limit error carries the limit it exceeded; the expected values below compare equal
        // to the parser's error only when that limit matches.
        return std::optional(ParseError{ParseError::Kind::tooManyRows, {}, limit});
    };
    QTest::newRow("under the limit") << threeRows << qsizetype(4) << std::optional<ParseError>();
    QTest::newRow("at the limit (blank rows not counted)")
        << threeRows << qsizetype(3) << std::optional<ParseError>();
    QTest::newRow("one over") << threeRows << qsizetype(2) << over(2);
    QTest::newRow("none admitted") << threeRows << qsizetype(0) << over(0);
    // A header with no data rows holds zero rows, so even a limit of 0 admits it.
    QTest::newRow("header only, no rows admitted")
        << QStringLiteral("A,B\r\n") << qsizetype(0) << std::optional<ParseError>();
    // Reading stops at the row past the limit: what follows it is never read.
    const QString openAfterTwo = QStringLiteral("A\n1\n2\n3\n\"open");
    QTest::newRow("stops before a later fault") << openAfterTwo << qsizetype(2) << over(2);
    // With a limit of 4, rows 1, 2 and 3 fit, so the parser reaches the unclosed quote and reports
    // that instead. With a limit of 2, the third row trips the limit first.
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
        // On success, the parser never returns more rows than the limit allows.
        QVERIFY(parsed->rows.size() <= maxRows);
    }
}

void TestRowLimits::writerCountsRowsAndBytesAsReadBack_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("plain") << QStringList{"A", "B"} << QList<QStringList>{{"1", "2"}, {"3", "4"}};
    QTest::newRow("quoted line ends and quotes")
        << QStringList{"A", "B"} << QList<QStringList>{{"1\r\n", "\"x\"\n"}, {"", ""}, {"\r", "a,b"}};
    QTest::newRow("characters beyond ASCII and beyond the basic plane")
        << QStringList{u"\u00C9"_qs} << QList<QStringList>{{u"\u00E9\u20AC"_qs}, {u"\U0001F600,\""_qs}};
    // With no rows written, dataRows must be 0 and the text holds the header alone.
    QTest::newRow("header only") << QStringList{"A", "B"} << QList<QStringList>{};
}

// The writer's counts are what the reader reads back: the data rows parse() reads and the bytes
// of the text in UTF-8.
void TestRowLimits::writerCountsRowsAndBytesAsReadBack()
{
    QFETCH(QStringList, headers);
    QFETCH(QList<QStringList>, rows);
    CSV::Writer writer(headers);
    for (const QStringList& row : rows) {
        for (const QString& cell : row)
            writer.cell(cell);
        writer.endRow();
    }
    // The writer's own row count is checked against a re-parse of its text and against the number
    // of rows fed in.
    QCOMPARE(writer.dataRows(), rowsOf(writer.text().toString()));
    QCOMPARE(writer.dataRows(), rows.size());
    // utf8Bytes must equal the real encoded size, since export limits are checked against it
    // without re-encoding.
    QCOMPARE(writer.utf8Bytes(), qint64(writer.text().toUtf8().size()));
}

void TestRowLimits::bundlePreviewRefusesFilesPastTheRowLimit_data()
{
    QTest::addColumn<QString>("file");
    // For example, if the file has 6 rows: -1 gives a limit of 7, 0 gives 6 and 1 gives 5. Only
    // the last of these is refused.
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
    // rows > 1 keeps the lowered limit at 1 or more and also fails the test if the file did not
    // parse.
    QVERIFY(rows > 1);
    const qsizetype limit = rows - lessThanRows;
    Limits limits;
    (file == studentsFileName ? limits.students : limits.table).rows = limit;

    TempStore target;
    auto ctx = target.open();
    QVERIFY(ctx);
    const Preview preview = BackupBundle::preview(folder, *ctx, nullptr, limits);
    const QString message = file + u": " + ParseError{ParseError::Kind::tooManyRows, {}, limit}.text();
    // Only this file's message is looked up; the preview may hold other read errors.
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
    // At exactly its own size and row count, the file is admitted, and the export is identical to
    // the one made without limits.
    QCOMPARE(*atLimits, m_files);

    // A reference into the same Limits, so the bound lowered by one below is the one the next
    // export sees.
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
    // The message's %1 is the lowered limit, not the file's real size.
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
    // 13 bytes and 2 rows are both exactly at the limits, so the empty expected error means the
    // text is accepted.
    QTest::newRow("at both limits") << text << qint64(13) << qsizetype(2) << QString();
    QTest::newRow("a byte over") << text << qint64(12) << qsizetype(2)
                                 << QStringLiteral(
                                        "\u201Cf.csv\u201D would be larger than 12 bytes, the most that "
                                        "an import reads from it, so nothing was exported.");
    // A limit of 1 gives the singular "row" in rowsError.
    QTest::newRow("a row over") << text << qint64(13) << qsizetype(1) << rowsError;
}

void TestRowLimits::checksExportedSizes()
{
    QFETCH(QString, text);
    QFETCH(qint64, maxBytes);
    QFETCH(qsizetype, maxRows);
    QFETCH(QString, error);
    // utf8Length is checked against real encoding before it serves as the Written byte count.
    QCOMPARE(utf8Length(text), qint64(text.toUtf8().size()));
    // The Written record is built by hand: the text, its parsed row count and its UTF-8 size.
    const CSV::Written written{text, rowsOf(text), utf8Length(text)};
    const auto checked = checkExportedCSV(QStringLiteral("f.csv"), written, {maxBytes, maxRows});
    // An empty string stands for acceptance, so one comparison covers both outcomes.
    QCOMPARE(checked ? QString() : checked.error(), error);
}

// Bytes are summed over every file except the README. Cells are data rows times header columns for
// every file except the calendar file, which is not parsed as CSV; header rows add no cells. For
// example, 6 rows under 10 headers add 60 cells.
FolderBudget TestRowLimits::folderSize() const
{
    FolderBudget size;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (it.key() == readmeFileName)
            continue;
        size.bytes += it.value().toUtf8().size();
        if (it.key() != calendarFileName) {
            const auto table = CSV::parse(it.value());
            // Widening to qint64 before the multiply keeps the product in 64 bits. The parse
            // result is dereferenced unchecked, so every exported CSV here must parse.
            size.cells += qint64(table->rows.size()) * table->headers.size();
        }
    }
    return size;
}

void TestRowLimits::readersRefuseFilesPastTheColumnLimit_data()
{
    QTest::addColumn<QString>("file"); // empty: the students list import
    QTest::addColumn<qsizetype>("columns");
    for (const QString& file : {QString(), studentsFileName, QStringLiteral("partners.csv")}) {
        const QByteArray name = file.isEmpty() ? QByteArray("list import") : file.toUtf8();
        // One case sits exactly at maxCSVColumns and one is a single column past it.
        QTest::addRow("%s at the limit", name.constData()) << file << maxCSVColumns;
        QTest::addRow("%s one past", name.constData()) << file << maxCSVColumns + 1;
    }
}

// Columns past the limit refuse a file as soon as its header row is read; up to it, the columns no
// import reads are only listed.
void TestRowLimits::readersRefuseFilesPastTheColumnLimit()
{
    QFETCH(QString, file);
    QFETCH(qsizetype, columns);
    const QString refusal =
        QStringLiteral("The file has more than 1,000 columns, the most that are imported from it.");
    const bool refused = columns > maxCSVColumns;

    const QString text = file.isEmpty() ? m_files.value(studentsFileName) : m_files.value(file);
    // The header row is taken to end at the first CR, as these exported files end lines with CR
    // LF.
    const qsizetype headerEnd = text.indexOf(u'\r');
    QStringList extra;
    // Columns are numbered from the current count up to columns - 1, so the header reaches exactly
    // `columns`. For example, 10 existing columns and a target of 1000 add Extra 10 to Extra 999,
    // which is 990 extras.
    for (qsizetype i = text.left(headerEnd).count(u',') + 1; i < columns; ++i)
        extra.append(QStringLiteral("Extra %1").arg(i));
    // Only the header is widened; data rows keep their original cell count.
    const QString wide = text.left(headerEnd) + u',' + extra.join(u',') + text.mid(headerEnd);

    if (file.isEmpty()) {
        const auto preview = previewStudentImport(wide, m_context.get(), false);
        QCOMPARE(preview ? QString() : preview.error().text(), refused ? refusal : QString());
        if (!refused)
            QCOMPARE(preview->unrecognizedHeaders.size(), extra.size() + 8); // and the 8 local columns
        return;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(defaultFolderName);
    QMap<QString, QString> files = m_files;
    // A copy of m_files is edited, so the shared bundle stays within every limit for the other
    // tests.
    files.insert(file, wide);
    QVERIFY(writeTextFilesToFolder(folder, files));
    TempStore target;
    auto ctx = target.open();
    QVERIFY(ctx);
    const Preview preview = BackupBundle::preview(folder, *ctx);
    // The refusal must be the preview's only read error, with no row errors piled on after it.
    QCOMPARE(preview.readErrors, refused ? QStringList{file + u": " + refusal} : QStringList());
    QCOMPARE(preview.canApply(), !refused);
}

void TestRowLimits::bundlePreviewRefusesFoldersPastTheirBudget_data()
{
    QTest::addColumn<bool>("bytes"); // the byte budget, else the cell budget
    QTest::addColumn<qint64>("lessThanSize");
    QTest::newRow("bytes at the budget") << true << qint64(0);
    QTest::newRow("bytes one past") << true << qint64(1);
    QTest::newRow("cells at the budget") << false << qint64(0);
    QTest::newRow("cells one past") << false << qint64(1);
}

// One budget for the whole folder: a folder at it previews as usual; one byte or cell more is
// refused with the budget's message alone.
void TestRowLimits::bundlePreviewRefusesFoldersPastTheirBudget()
{
    QFETCH(bool, bytes);
    QFETCH(qint64, lessThanSize);
    QTemporaryDir dir;
    const QString folder = dir.filePath(defaultFolderName);
    QVERIFY(writeTextFilesToFolder(folder, m_files));
    Limits limits;
    // The budget equals the folder's exact size, then is lowered by 0 or 1.
    limits.folder = folderSize();
    if (bytes)
        limits.folder.bytes -= lessThanSize;
    else
        limits.folder.cells -= lessThanSize;

    TempStore target;
    auto ctx = target.open();
    QVERIFY(ctx);
    const Preview preview = BackupBundle::preview(folder, *ctx, nullptr, limits);
    QStringList expected;
    // At the budget, no error is expected; one under it, only the budget's message is expected.
    if (lessThanSize > 0)
        expected.append(bytes ? folderTooLargeMessage(limits.folder.bytes)
                              : folderTooManyCellsMessage(limits.folder.cells));
    QCOMPARE(preview.readErrors, expected);
    QCOMPARE(preview.canApply(), lessThanSize == 0);
    if (lessThanSize > 0)
        QCOMPARE(expected.first(),
                 bytes
                     ? QStringLiteral("The files of this backup are larger than %1 bytes together, the most "
                                      "that is read from one backup.")
                           .arg(limits.folder.bytes)
                     : QStringLiteral("The files of this backup hold more than %1 cells together (rows times "
                                      "columns), the most that are imported from one backup.")
                           .arg(displayLocale().toString(limits.folder.cells)));
}

void TestRowLimits::exportRefusesFoldersPastTheirBudget_data()
{
    // The same four cases: at the budget, then one byte or one cell past it.
    bundlePreviewRefusesFoldersPastTheirBudget_data();
}

void TestRowLimits::exportRefusesFoldersPastTheirBudget()
{
    QFETCH(bool, bytes);
    QFETCH(qint64, lessThanSize);
    Limits limits;
    limits.folder = folderSize();
    if (bytes)
        limits.folder.bytes -= lessThanSize;
    else
        limits.folder.cells -= lessThanSize;
    const auto exported = exportFiles(*m_context, exportTime, noCalendar, nullptr, limits);
    if (lessThanSize == 0) {
        QVERIFY(exported);
        // At the exact budget, the export succeeds and is unchanged from the unlimited one.
        QCOMPARE(*exported, m_files);
        return;
    }
    QVERIFY(!exported);
    QCOMPARE(exported.error().text(),
             bytes
                 ? QStringLiteral("The backup would be larger than %1 bytes in all, the most that an import "
                                  "reads from one backup, so nothing was exported.")
                       .arg(limits.folder.bytes)
                 : QStringLiteral("The backup would hold more than %1 cells in all (rows times columns), the "
                                  "most that an import takes from one backup, so nothing was exported.")
                       .arg(displayLocale().toString(limits.folder.cells)));
}

void TestRowLimits::previewListsTheFirstRowsWithErrors_data()
{
    QTest::addColumn<qsizetype>("refusedRows");
    QTest::newRow("as many as are listed") << maxListedRowErrors;
    QTest::newRow("one more") << maxListedRowErrors + 1;
    QTest::newRow("two more") << maxListedRowErrors + 2;
}

// A file's preview lists its first rows with errors and counts the others in one message, so that
// its messages cost no more than a thousand rows' worth whatever the file.
void TestRowLimits::previewListsTheFirstRowsWithErrors()
{
    QFETCH(qsizetype, refusedRows);
    // Each row's ID has the form x0, x1 and so on, which the partners table refuses. Row numbers
    // count the header as row 1, so the first data row is "Row 2".
    QString text = QStringLiteral("ID,Name\r\n");
    for (qsizetype r = 0; r < refusedRows; ++r)
        text += QStringLiteral("x%1,n\r\n").arg(r);
    const auto file = CSV::parse(text);
    QVERIFY(file);
    const BundleTableProtocol* partners = backupTableList().front().get();
    // The test relies on the partners table being first in backupTableList, and checks its file
    // name to be sure.
    QCOMPARE(partners->fileName(), QStringLiteral("partners.csv"));
    RecordResolver resolver(m_context.get());
    const BundleFilePreview preview = partners->preview(*file, resolver);
    // Only per-row lines are kept, which leaves out the summary line for unlisted rows.
    const QStringList rows = preview.errors.filter(QRegularExpression(QStringLiteral("^Row \\d+: ")));
    QCOMPARE(rows.size(), maxListedRowErrors);
    QCOMPARE(rows.first(), QStringLiteral("Row 2: missing or invalid ID"));
    const qsizetype more = refusedRows - maxListedRowErrors;
    // With none left over, the last error is the last listed row and there is no summary line. One
    // left over uses the singular wording; more use the plural.
    QCOMPARE(preview.errors.last(),
             more == 0   ? rows.last()
             : more == 1 ? QStringLiteral("1 more row has errors; the first 1,000 are listed.")
                         : QStringLiteral("%1 more rows have errors; the first 1,000 are listed.").arg(more));
}

// The student preview lists its first rows with errors (invalid and conflicting alike) with their
// messages and labels, counts the others, and counts every row by its action; its apply still
// decides those rows again and finds them unchanged.
void TestRowLimits::studentPreviewListsTheFirstRowsWithErrors()
{
    QString text = QStringLiteral("ID,First Name,GPA\r\n");
    for (qsizetype r = 0; r < maxListedRowErrors + 3; ++r)
        text += QStringLiteral("x%1,Name%1,not a number\r\n").arg(r);
    // Two rows share the ID "twice", so both become conflicts; "new" is the only row to add. Error
    // rows total maxListedRowErrors + 5, which leaves 5 unlisted.
    text += QStringLiteral("twice,Twin,3\r\ntwice,Twin,3\r\nnew,Added,3\r\n");
    auto preview = previewStudentImport(text, m_context.get(), false);
    QVERIFY(preview);
    using Action = StudentImportRow::Action;
    QCOMPARE(preview->count(Action::invalid), maxListedRowErrors + 3);
    QCOMPARE(preview->count(Action::conflict), 2);
    QCOMPARE(preview->count(Action::add), 1);
    QCOMPARE(preview->unlistedErrorRows, 5);
    QCOMPARE(preview->unlistedErrorsLine(),
             QStringLiteral("5 more rows have errors; the first 1,000 are listed."));
    qsizetype listed = 0;
    for (const StudentImportRow& row : std::as_const(preview->rows)) {
        if (!row.hasErrors())
            continue;
        // Only the first maxListedRowErrors error rows keep their messages and display name; later
        // ones keep only their action.
        const bool shown = listed++ < maxListedRowErrors;
        QCOMPARE(row.messages.isEmpty(), !shown);
        QCOMPARE(row.displayName.isEmpty(), !shown);
    }
    QCOMPARE(preview->rows.first().messages,
             QStringList{QStringLiteral("GPA: \u201Cnot a number\u201D is not a number.")});
    // Index maxListedRowErrors - 1 is the last listed row, whose name the loop built as Name plus
    // its index.
    QCOMPARE(preview->rows.at(maxListedRowErrors - 1).displayName,
             QStringLiteral("Name%1").arg(maxListedRowErrors - 1));

    // The backup's sheet lists the same rows, then the count.
    Preview bundle;
    bundle.students = *preview;
    const QStringList problems = bundle.studentRowProblems();
    // The listed rows plus one count line, prefixed with the file name.
    QCOMPARE(problems.size(), maxListedRowErrors + 1);
    QCOMPARE(problems.last(),
             QStringLiteral("students.csv: 5 more rows have errors; the first 1,000 are listed."));

    auto applied = applyStudentImport(*preview, *m_context, exportTime);
    QVERIFY(applied);
    // Invalid and conflicting rows are skipped, so only "new" is added. The rollback below
    // discards that unsaved apply from the shared context.
    QCOMPARE(applied->added, 1);
    m_context->rollback();
}

// An update row keeps only the number of its changes, yet the apply refuses when a changed field's
// stored value moved since the preview, even to another value that the row changes as well; the
// changes themselves are computed from the store on demand.
void TestRowLimits::studentUpdatesApplyOnlyWhileTheStoreIsAsPreviewed()
{
    Student* student = m_context->fetchOrEmpty<Student>().first();
    student->setGpa(Decimal::fromText(QStringLiteral("3.1")));
    student->setLocation(QStringLiteral("North"));
    // The stored GPA is 3.1 and the stored location North, so a row giving 3.9 and North changes
    // only the GPA: changeCount 1.
    QVERIFY(m_context->save());
    const QString text =
        QStringLiteral("Orvane ID,GPA,Location\r\n%1,3.9,North\r\n").arg(uuidText(student->id()));
    auto preview = previewStudentImport(text, m_context.get(), false);
    QVERIFY(preview);
    const StudentImportRow& row = preview->rows.first();
    QCOMPARE(row.action, StudentImportRow::Action::update);
    QCOMPARE(row.changeCount, 1);
    // The change list is recomputed from the store, with old value 3.1 and new value 3.9.
    const QList<StudentFieldChange> changes = studentFieldChanges(*preview, row, *m_context);
    QCOMPARE(changes, (QList<StudentFieldChange>{
                          {QStringLiteral("GPA"), QStringLiteral("3.1"), QStringLiteral("3.9")}}));

    // The stored GPA moves: still one change, but not the one previewed.
    student->setGpa(Decimal::fromText(QStringLiteral("3.2")));
    QVERIFY(m_context->save());
    // The stored GPA is now 3.2, so the row still changes one field but not from the previewed
    // 3.1. The apply refuses and leaves no pending changes.
    QCOMPARE(applyStudentImport(*preview, *m_context, exportTime).error(), stalePreviewMessage);
    QVERIFY(!m_context->hasChanges());

    // Back as previewed: the apply writes the row.
    student->setGpa(Decimal::fromText(QStringLiteral("3.1")));
    QVERIFY(m_context->save());
    // With GPA back at 3.1, the store matches the preview again, so the update applies and GPA
    // becomes 3.9 until the rollback.
    auto applied = applyStudentImport(*preview, *m_context, exportTime);
    QVERIFY(applied);
    QCOMPARE(applied->updated, 1);
    QCOMPARE(student->gpa(), Decimal::fromText(QStringLiteral("3.9")));
    m_context->rollback();
}

// The test runs under a console application, with no GUI.
QTEST_GUILESS_MAIN(TestRowLimits)
#include "tst_rowlimits.moc"
