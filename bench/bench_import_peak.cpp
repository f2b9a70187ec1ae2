// Peak memory of imports, each run in a fresh child process (this program with --import-peak) so
// that the figure is the import's alone and not the bench's earlier scenarios':
//
//   exchange.students.import_peak  a students.csv of valid rows, as the import screen does it:
//                                  read, preview, apply into an empty store, save.
//   exchange.backup.import_peak    a backup bundle whose interactions.csv (the largest table of a
//                                  real caseload; another with ORVANE_BENCH_TABLE) is the large
//                                  file: preview, apply, save.
//   exchange.sop.import_peak       an SOP file: read, decode, merge into an empty store, save.
//
// The files are made of the synthetic caseload's own exported rows, repeated with fresh ids until
// the file has the size asked for, so every row is valid and every row adds a record; with
// ORVANE_BENCH_ROWS=ids the rows are bare: every cell of students.csv but the ids is left empty (the
// most rows a file of that size can hold with an id each, the costliest file per megabyte that
// still names its records), and a table keeps only the cells that every sample row fills. Files
// stop at the import's row limit too, so a size past what the rows can fill gives the costliest
// file the import admits. Sizes in MB come from ORVANE_BENCH_FILE_MB (comma-separated; default 10
// and 100). Each line gives the
// child's peak resident memory ("peak_rss_mb", VmHWM), its resident memory before the import
// began ("start_rss_mb") and the peak per megabyte of file, whole and above the start.
#include "bench.h"

#include "GeneratedCaseload.h"
#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/StudentCSV.h"
#include "exchange/StudentImport.h"
#include "exchange/Utf8Text.h"
#include "model/ModelContext.h"
#include "model/OutsideFile.h"
#include "model/ProgramSOP.h"
#include "model/Records.h"
#include "model/TextRules.h"
#include "sops/ProgramSOPTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// The caseload whose rows are repeated: enough students for varied rows, few enough to be quick.
constexpr int sampleStudents = 200;

QList<qint64> fileSizesMb()
{
    QList<qint64> out;
    for (const QString& part : qEnvironmentVariable("ORVANE_BENCH_FILE_MB").split(u',', Qt::SkipEmptyParts)) {
        if (const qint64 n = part.trimmed().toLongLong(); n > 0)
            out.append(n);
    }
    return out.isEmpty() ? QList<qint64>{10, 100} : out;
}

// Writes the header and then the sample rows over and over, each copy with a fresh id in the
// cell at idColumn (and a fresh unique number at uniqueColumn, when >= 0), until the file holds
// at most bytes bytes and at most maxRows data rows (the import's row limit). Returns the number of data
// rows, or -1 when the file cannot be written.
qint64 writeRepeated(const QString& path, const QString& sampleText, qsizetype idColumn,
                     qsizetype uniqueColumn, qint64 bytes, qsizetype maxRows)
{
    const auto parsed = CSV::parseRows(sampleText);
    if (!parsed || parsed->size() < 2)
        return -1;
    const QStringList header = parsed->first();
    const QList<QStringList> rows = parsed->mid(1);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QByteArray chunk = CSV::write(header, {}).toUtf8();
    qint64 written = 0;
    qint64 count = 0;
    const bool idsOnly = qEnvironmentVariable("ORVANE_BENCH_ROWS") == QLatin1String("ids");
    // Bare rows: students.csv keeps nothing but its ids; a table keeps only the columns that every
    // sample row fills (its ids, links, dates and kinds), so that every row stays valid.
    QList<bool> kept(header.size(), false);
    if (idsOnly && uniqueColumn < 0) {
        for (qsizetype c = 0; c < header.size(); ++c)
            kept[c] = std::all_of(rows.begin(), rows.end(),
                                  [c](const QStringList& r) { return !r.value(c).isEmpty(); });
    }
    for (;;) {
        for (QStringList row : rows) {
            for (qsizetype c = 0; idsOnly && c < row.size(); ++c) {
                if (!kept.value(c))
                    row[c].clear();
            }
            row[idColumn] = uuidText(QUuid::createUuid());
            if (uniqueColumn >= 0)
                row[uniqueColumn] = QString::number(count + 1);
            CSV::Writer line({});
            for (const QString& cell : std::as_const(row))
                line.cell(cell);
            line.endRow();
            const QByteArray encoded = line.text().toUtf8();
            if (written + chunk.size() + encoded.size() > bytes || count == maxRows) {
                file.write(chunk);
                return count;
            }
            chunk += encoded;
            ++count;
            if (chunk.size() > 4 * megabyte) {
                written += file.write(chunk);
                chunk.clear();
            }
        }
    }
}

std::optional<QJsonObject> importInChild(const QString& kind, const QString& path, const QString& store)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--import-peak"), kind, path, store});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(child.readAllStandardOutput());
    return doc.isObject() ? std::optional(doc.object()) : std::nullopt;
}

void reportPeak(const QString& scenario, qint64 sizeMb, const QString& path, qint64 limit,
                const QJsonObject& result)
{
    const qint64 fileBytes = QFileInfo(path).size();
    const double fileMb = double(fileBytes) / megabyte;
    const double peak = result[QStringLiteral("peak_rss_mb")].toDouble();
    const double start = result[QStringLiteral("start_rss_mb")].toDouble();
    const QJsonObject steps = result[QStringLiteral("steps_rss_mb")].toObject();
    bench::report(scenario, result[QStringLiteral("rows")].toInteger(),
                  result[QStringLiteral("ms")].toDouble(),
                  QStringLiteral(
                      "\"file\":\"%10\",\"size_mb\":%1,\"file_mb\":%2,\"peak_rss_mb\":%3,\"start_rss_mb\":%4,"
                      "\"peak_mb_per_file_mb\":%5,\"added_mb_per_file_mb\":%6,\"steps_rss_mb\":%7,"
                      "\"limit_mb\":%8,\"admitted\":%9")
                      .arg(sizeMb)
                      .arg(fileMb, 0, 'f', 1)
                      .arg(peak, 0, 'f', 1)
                      .arg(start, 0, 'f', 1)
                      .arg(peak / fileMb, 0, 'f', 2)
                      .arg((peak - start) / fileMb, 0, 'f', 2)
                      .arg(QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact)))
                      .arg(double(limit) / megabyte, 0, 'f', 0)
                      .arg(fileBytes <= limit ? "true" : "false")
                      .arg(QFileInfo(path).fileName()));
}

const BackupBundle::CalendarStore noCalendar{
    [] { return QList<AcademicEvent>(); },
    [](const QList<AcademicEvent>&) { return Result<void, QString>(); }};

// The resident memory after each step of the import, in MB, in order.
QStringList stepRss;

void stepDone(const char* step)
{
    stepRss.append(QStringLiteral("\"%1\":%2")
                       .arg(QLatin1String(step))
                       .arg(bench::statusKb("VmRSS:") / 1024.0, 0, 'f', 1));
}

int printResult(double ms, qint64 rows, double startMb)
{
    std::printf(
        "{\"ms\":%.3f,\"rows\":%lld,\"peak_rss_mb\":%.1f,\"start_rss_mb\":%.1f,\"steps_rss_mb\":{%s}}\n", ms,
        rows, bench::statusKb("VmHWM:") / 1024.0, startMb, qPrintable(stepRss.join(u',')));
    return 0;
}

int failed(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

} // namespace

namespace bench {

// --import-peak students|backup PATH STORE: imports the file (or bundle folder) at PATH into a
// new store at STORE as the import screens do, and prints its time, rows and memory.
int importPeakOnce(const QString& kind, const QString& path, const QString& store)
{
    auto opened = ModelContext::open(store);
    if (!opened)
        return failed(opened.error().text());
    ModelContext& context = **opened;
    const double startMb = statusKb("VmRSS:") / 1024.0;
    const qint64 fileBytes = QFileInfo(path).size();
    const QDateTime now = QDateTime::currentDateTime();
    QString error;
    qint64 rows = 0;
    const double ms = timeMs([&] {
        if (kind == QLatin1String("students")) {
            std::optional<StudentImportPreview> preview;
            {
                // A file over the limit is read all the same, so that the figure per megabyte can
                // be measured at any size; "admitted" says whether the import would take it.
                const auto text = readUtf8TextFile(path, std::max(maxStudentsFileBytes, fileBytes));
                if (!text) {
                    error = text.error();
                    return;
                }
                stepDone("read");
                auto previewed = previewStudentImport(*text, &context, false);
                if (!previewed) {
                    error = previewed.error().text();
                    return;
                }
                preview = std::move(*previewed);
            }
            stepDone("preview");
            rows = preview->rows.size();
            const auto applied = applyStudentImport(*preview, context, now);
            if (!applied) {
                error = applied.error();
                return;
            }
            stepDone("apply");
            if (auto saved = context.save(); !saved)
                error = saved.error().text();
            stepDone("save");
            return;
        }
        if (kind == QLatin1String("sops")) {
            // As ProgramSOPTransfer::readFile, with room for a file over the limit.
            std::optional<QList<ProgramSOPPayload>> payloads;
            {
                const auto bytes =
                    readOutsideFile(path, std::max(ProgramSOPTransfer::maxFileBytes, fileBytes));
                if (!bytes) {
                    error = bytes.error().text();
                    return;
                }
                auto decoded = ProgramSOPTransfer::decode(*bytes);
                if (!decoded) {
                    error = decoded.error();
                    return;
                }
                payloads = std::move(*decoded);
            }
            stepDone("read");
            rows = payloads->size();
            const auto imported = ProgramSOPTransfer::importPayloads(context, *payloads, now);
            if (!imported)
                error = imported.error().text();
            stepDone("save");
            return;
        }
        BackupBundle::Preview preview = BackupBundle::preview(path, context);
        stepDone("preview");
        if (!preview.canApply()) {
            error = QStringLiteral("The bundle cannot be applied: %1 %2")
                        .arg(preview.readErrors.join(u' '), preview.studentRowProblems().join(u' '));
            return;
        }
        for (const CSV::Table& t : std::as_const(preview.tables))
            rows += t.rows.size();
        const auto applied = BackupBundle::apply(preview, context, now, noCalendar);
        if (!applied)
            error = applied.error().text();
        stepDone("save");
    });
    if (!error.isEmpty())
        return failed(error);
    return printResult(ms, rows, startMb);
}

} // namespace bench

BENCH_SCENARIO("exchange.students.import_peak")
{
    QTemporaryDir dir;
    QString sample;
    {
        bench::GeneratedCaseload caseload(sampleStudents);
        if (!caseload.ctx)
            return;
        sample = exportStudentsCSV(caseload.ctx->fetchOrEmpty<Student>(), false);
    }
    for (const qint64 sizeMb : fileSizesMb()) {
        const QString path = dir.filePath(QStringLiteral("students.csv"));
        // "Orvane ID" first, the list item's "ID" second: both must be unique in the file.
        if (writeRepeated(path, sample, 0, 1, sizeMb * megabyte, maxStudentsFileRows) < 0)
            return;
        const QString store = dir.filePath(QStringLiteral("import-%1.store").arg(sizeMb));
        const auto result = importInChild(QStringLiteral("students"), path, store);
        if (!result)
            continue;
        reportPeak(QStringLiteral("exchange.students.import_peak"), sizeMb, path, maxStudentsFileBytes,
                   *result);
        QFile::remove(path);
    }
}

BENCH_SCENARIO("exchange.backup.import_peak")
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    const QString tableName = qEnvironmentVariable("ORVANE_BENCH_TABLE", QStringLiteral("interactions.csv"));
    QString table;
    {
        bench::GeneratedCaseload caseload(sampleStudents);
        if (!caseload.ctx || !caseload.ctx->save())
            return;
        auto files = BackupBundle::exportFiles(*caseload.ctx, QDateTime::currentDateTime(), noCalendar);
        if (!files)
            return;
        table = files->take(tableName);
        if (!writeTextFilesToFolder(folder, *files))
            return;
    }
    for (const qint64 sizeMb : fileSizesMb()) {
        const QString path = QDir(folder).filePath(tableName);
        if (writeRepeated(path, table, 0, -1, sizeMb * megabyte, maxBackupTableFileRows) < 0)
            return;
        const QString store = dir.filePath(QStringLiteral("import-%1.store").arg(sizeMb));
        const auto result = importInChild(QStringLiteral("backup"), folder, store);
        if (!result)
            continue;
        reportPeak(QStringLiteral("exchange.backup.import_peak"), sizeMb, path, maxBackupTableFileBytes,
                   *result);
    }
}

BENCH_SCENARIO("exchange.sop.import_peak")
{
    QTemporaryDir dir;
    for (const qint64 sizeMb : fileSizesMb()) {
        // Entries like those of exchange.sop.reimport (three steps each), each with its id, until
        // the file has the size asked for.
        const QDateTime day(QDate(2025, 3, 1), QTime(12, 0));
        const QStringList steps{QStringLiteral("Check the record"), QStringLiteral("Write to the student"),
                                QStringLiteral("Note the outcome")};
        // Bare entries (ORVANE_BENCH_ROWS=ids): a title and nothing else but the id and date.
        const bool bare = qEnvironmentVariable("ORVANE_BENCH_ROWS") == QLatin1String("ids");
        const QStringList entrySteps = bare ? QStringList() : steps;
        const ProgramSOP sample(QStringLiteral("Procedure 000000"),
                                bare ? QString() : QStringLiteral("What to do when case 000000 comes up."),
                                bare ? QString() : QStringLiteral("https://example.edu/sop/000000"),
                                entrySteps, day);
        const qint64 entryBytes = ProgramSOPTransfer::exportJSON({&sample}).size();
        const qint64 count = sizeMb * megabyte / (entryBytes + 2) - 1;
        std::vector<std::unique_ptr<ProgramSOP>> sops;
        QList<const ProgramSOP*> list;
        for (qint64 i = 0; i < count; ++i) {
            sops.push_back(std::make_unique<ProgramSOP>(
                QStringLiteral("Procedure %1").arg(i, 6, 10, QLatin1Char('0')),
                bare ? QString()
                     : QStringLiteral("What to do when case %1 comes up.")
                           .arg(i % 1000000, 6, 10, QLatin1Char('0')),
                bare ? QString()
                     : QStringLiteral("https://example.edu/sop/%1").arg(i % 1000000, 6, 10, QLatin1Char('0')),
                entrySteps, day));
            list.append(sops.back().get());
        }
        const QString path = dir.filePath(QStringLiteral("Program SOPs.json"));
        if (!ProgramSOPTransfer::writeFile(path, ProgramSOPTransfer::exportJSON(list)))
            return;
        sops.clear();
        const QString store = dir.filePath(QStringLiteral("import-%1.store").arg(sizeMb));
        const auto result = importInChild(QStringLiteral("sops"), path, store);
        if (!result)
            continue;
        reportPeak(QStringLiteral("exchange.sop.import_peak"), sizeMb, path, ProgramSOPTransfer::maxFileBytes,
                   *result);
    }
}
