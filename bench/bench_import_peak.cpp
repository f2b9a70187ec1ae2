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

#include "ImportPeak.h"

#include "GeneratedCaseload.h"
#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/StudentCSV.h"
#include "exchange/StudentImport.h"
#include "exchange/Utf8Text.h"
#include "exchange/views/BundlePreviewView.h"
#include "exchange/views/PreviewLinesView.h"
#include "exchange/views/StudentImportPreviewView.h"
#include "model/ModelContext.h"
#include "model/OutsideFile.h"
#include "model/ProgramSOP.h"
#include "model/Records.h"
#include "model/TextRules.h"
#include "sops/ProgramSOPTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

namespace bench::peak {

const BackupBundle::CalendarStore noCalendar{
    [] { return QList<AcademicEvent>(); },
    [](const QList<AcademicEvent>&) { return Result<void, QString>(); }};

std::optional<Written> writeRepeated(const QString& path, const QString& sampleText, const Repeat& repeat,
                                     qint64 bytes, qsizetype maxRows)
{
    const auto parsed = CSV::parseRows(sampleText);
    if (!parsed || parsed->isEmpty())
        return std::nullopt;
    const QStringList header = parsed->first();
    const QList<QStringList> rows = parsed->mid(1);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    QByteArray chunk = CSV::write(header, {}).toUtf8();
    Written out;
    bool first = true;
    for (;;) {
        for (QStringList row : rows) {
            for (qsizetype c = 0; repeat.bare && c < row.size(); ++c) {
                if (c != repeat.idColumn && c != repeat.uniqueColumn && !repeat.keepColumns.value(c))
                    row[c].clear();
            }
            if (!(first && repeat.keepFirstCopy)) {
                row[repeat.idColumn] = uuidText(QUuid::createUuid());
                if (repeat.uniqueColumn >= 0)
                    row[repeat.uniqueColumn] = QStringLiteral("B%1").arg(out.rows + 1);
            }
            CSV::Writer line({});
            for (const QString& cell : std::as_const(row))
                line.cell(cell);
            line.endRow();
            const QByteArray encoded = line.text().toUtf8();
            if (out.bytes + chunk.size() + encoded.size() > bytes || out.rows == maxRows || rows.isEmpty()) {
                out.bytes += file.write(chunk);
                return out;
            }
            chunk += encoded;
            ++out.rows;
            if (chunk.size() > 4 * megabyte) {
                out.bytes += file.write(chunk);
                chunk.clear();
            }
        }
        first = false;
        if (rows.isEmpty()) {
            out.bytes += file.write(chunk);
            return out;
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

qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

void removeStore(const QString& store)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral(".lock")})
        QFile::remove(store + suffix);
}

void reportPeak(const QString& scenario, const QString& shape, const QString& path, qint64 bytes,
                qint64 limit, const QJsonObject& result)
{
    const double fileMb = double(bytes) / megabyte;
    const double peak = result[QStringLiteral("peak_rss_mb")].toDouble();
    const double start = result[QStringLiteral("start_rss_mb")].toDouble();
    const QJsonObject steps = result[QStringLiteral("steps_rss_mb")].toObject();
    QJsonObject extra = result[QStringLiteral("extra")].toObject();
    extra.insert(QStringLiteral("shape"), shape);
    extra.insert(QStringLiteral("file"), QFileInfo(path).fileName());
    extra.insert(QStringLiteral("file_mb"), std::round(fileMb * 10) / 10);
    extra.insert(QStringLiteral("peak_rss_mb"), peak);
    extra.insert(QStringLiteral("start_rss_mb"), start);
    if (fileMb > 0) {
        extra.insert(QStringLiteral("peak_mb_per_file_mb"), std::round(peak / fileMb * 100) / 100);
        extra.insert(QStringLiteral("added_mb_per_file_mb"), std::round((peak - start) / fileMb * 100) / 100);
    }
    extra.insert(QStringLiteral("steps_rss_mb"), steps);
    extra.insert(QStringLiteral("limit_mb"), std::round(double(limit) / megabyte));
    extra.insert(QStringLiteral("admitted"), bytes <= limit);
    extra.insert(QStringLiteral("outcome"), result[QStringLiteral("outcome")].toString());
    QString json = QString::fromUtf8(QJsonDocument(extra).toJson(QJsonDocument::Compact));
    json = json.mid(1, json.size() - 2); // the pairs without their braces
    bench::report(scenario, result[QStringLiteral("rows")].toInteger(),
                  result[QStringLiteral("ms")].toDouble(), json);
}

} // namespace bench::peak

namespace {

using namespace bench::peak;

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

bool bareRows()
{
    return qEnvironmentVariable("ORVANE_BENCH_ROWS") == QLatin1String("ids");
}

// The resident memory after each step of the import, in MB, in order.
QStringList stepRss;

void stepDone(const char* step)
{
    stepRss.append(QStringLiteral("\"%1\":%2")
                       .arg(QLatin1String(step))
                       .arg(bench::statusKb("VmRSS:") / 1024.0, 0, 'f', 1));
}

int printResult(double ms, qint64 rows, double startMb, const QString& outcome, const QJsonObject& extra)
{
    QJsonObject out{{QStringLiteral("outcome"), outcome}, {QStringLiteral("extra"), extra}};
    const QByteArray more = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::printf(
        "{\"ms\":%.3f,\"rows\":%lld,\"peak_rss_mb\":%.1f,\"start_rss_mb\":%.1f,\"steps_rss_mb\":{%s},%s\n",
        ms, rows, bench::statusKb("VmHWM:") / 1024.0, startMb, qPrintable(stepRss.join(u',')),
        more.constData() + 1);
    return 0;
}

int failed(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// Lets a sheet's list lay out every line, as it does in batches while the sheet is open: until
// its height has stayed the same for a while. Returns the number of lines.
qsizetype settle(PreviewLinesView* view)
{
    if (!view)
        return 0;
    int last = -1;
    for (int same = 0; same < 50;) {
        QCoreApplication::processEvents();
        const int height = view->verticalScrollBar()->maximum();
        same = height == last ? same + 1 : 0;
        last = height;
    }
    return view->linesModel()->rowCount();
}

// Imports the students.csv at path into context as the import screen does; "" or the refusal.
// With sheet, the preview is shown in its sheet (laid out in full) and applied from it.
QString importStudents(const QString& path, ModelContext& context, const QDateTime& now, qint64& rows,
                       bool sheet, QJsonObject& extra)
{
    std::optional<StudentImportPreview> preview;
    {
        // A file over the limit is read all the same, so that the figure per megabyte can be
        // measured at any size; "admitted" says whether the import would take it.
        const auto text = readUtf8TextFile(path, std::max(maxStudentsFileBytes, QFileInfo(path).size()));
        if (!text)
            return text.error();
        stepDone("read");
        auto previewed = previewStudentImport(*text, &context, false);
        if (!previewed)
            return previewed.error().text();
        preview = std::move(*previewed);
    }
    stepDone("preview");
    rows = preview->rows.size();
    const auto applyAndSave = [&context, &now](const StudentImportPreview& p,
                                               const ProgressReport& report) -> Result<void, QString> {
        ProgressMeter meter(report);
        const auto applied = applyStudentImport(p, context, now, &meter);
        if (!applied)
            return fail(applied.error());
        if (auto saved = context.save(); !saved)
            return fail(saved.error().text());
        return {};
    };
    if (!sheet) {
        const auto done = applyAndSave(*preview, {});
        stepDone("save");
        return done ? QString() : done.error();
    }
    StudentImportPreviewView view(std::move(*preview), applyAndSave);
    preview.reset();
    view.show();
    extra.insert(QStringLiteral("sheet_lines"), settle(view.rowsView()));
    stepDone("sheet");
    if (!view.applyButton()->isEnabled())
        return QStringLiteral("nothing to apply");
    view.apply();
    stepDone("save");
    return view.applyError().value_or(QString());
}

// Why a backup preview cannot be applied: its first problem and how many more there are.
QString backupRefusal(const BackupBundle::Preview& preview)
{
    QStringList problems = preview.readErrors + preview.studentRowProblems();
    for (const BundleFilePreview& f : std::as_const(preview.files))
        problems += f.errors;
    return problems.value(0, QStringLiteral("cannot be applied")) +
           (problems.size() > 1 ? QStringLiteral(" (and %1 more)").arg(problems.size() - 1) : QString());
}

} // namespace

namespace bench {

// --import-peak students|students-sheet|sops|backup|backup-sheet|list-backup PATH STORE: imports
// the file (or bundle folder) at PATH into the store at STORE (made when missing) as the import
// screens do, and prints its time, rows, memory and outcome ("imported", or the refusal). The
// -sheet kinds show the preview in its sheet, lay out all its lines, and apply it from there (a
// backup's also gives the longest time its progress meter stood still, "longest_still_ms"). list-backup
// imports a students.csv and then exports the store's backup into the folder STORE.backup.
int importPeakOnce(const QString& kind, const QString& path, const QString& store)
{
    auto opened = ModelContext::open(store);
    if (!opened)
        return failed(opened.error().text());
    ModelContext& context = **opened;
    const double startMb = statusKb("VmRSS:") / 1024.0;
    const qint64 fileBytes = QFileInfo(path).size();
    const QDateTime now = QDateTime::currentDateTime();
    QString refusal;
    QJsonObject extra;
    qint64 rows = 0;
    const double ms = timeMs([&] {
        if (kind == QLatin1String("students") || kind == QLatin1String("students-sheet")) {
            refusal = importStudents(path, context, now, rows, kind.endsWith(QLatin1String("sheet")), extra);
            return;
        }
        if (kind == QLatin1String("list-backup")) {
            refusal = importStudents(path, context, now, rows, false, extra);
            if (!refusal.isEmpty())
                return;
            auto files = BackupBundle::exportFiles(context, now, peak::noCalendar);
            if (!files) {
                refusal = files.error().text();
                return;
            }
            extra.insert(QStringLiteral("backup_students_csv_bytes"),
                         qint64(files->value(BackupBundle::studentsFileName).toUtf8().size()));
            if (auto written = writeTextFilesToFolder(store + QStringLiteral(".backup"), *files); !written)
                refusal = written.error();
            stepDone("export");
            return;
        }
        if (kind == QLatin1String("sops")) {
            // As ProgramSOPTransfer::readFile, with room for a file over the limit.
            std::optional<QList<ProgramSOPPayload>> payloads;
            {
                const auto bytes =
                    readOutsideFile(path, std::max(ProgramSOPTransfer::maxFileBytes, fileBytes));
                if (!bytes) {
                    refusal = bytes.error().text();
                    return;
                }
                auto decoded = ProgramSOPTransfer::decode(*bytes);
                if (!decoded) {
                    refusal = decoded.error();
                    return;
                }
                payloads = std::move(*decoded);
            }
            stepDone("read");
            rows = payloads->size();
            const auto imported = ProgramSOPTransfer::importPayloads(context, *payloads, now);
            if (!imported)
                refusal = imported.error().text();
            stepDone("save");
            return;
        }
        BackupBundle::Preview preview = BackupBundle::preview(path, context);
        stepDone("preview");
        for (const CSV::Table& t : std::as_const(preview.tables))
            rows += t.rows.size();
        if (preview.students)
            rows += preview.students->rows.size();
        if (kind == QLatin1String("backup-sheet")) {
            // Shown in its sheet, laid out in full, and applied from it with its progress meter.
            double longestStill = 0;
            BundlePreviewView view(
                std::move(preview),
                [&](BackupBundle::Preview& p, const ProgressReport& report) -> Result<void, QString> {
                    QElapsedTimer still;
                    still.start();
                    ProgressMeter meter([&](double fraction) {
                        longestStill = std::max(longestStill, still.nsecsElapsed() / 1e6);
                        still.restart();
                        report(fraction);
                    });
                    const auto applied = BackupBundle::apply(p, context, now, peak::noCalendar, &meter);
                    if (!applied)
                        return fail(applied.error().text());
                    return {};
                });
            view.show();
            extra.insert(QStringLiteral("sheet_lines"),
                         settle(view.filesView()) + settle(view.readErrorsView()));
            stepDone("sheet");
            if (!view.applyButton()->isEnabled()) {
                refusal = backupRefusal(view.preview());
                return;
            }
            view.apply();
            extra.insert(QStringLiteral("longest_still_ms"), std::round(longestStill));
            refusal = view.applyError().value_or(QString());
            stepDone("save");
            return;
        }
        if (!preview.canApply()) {
            refusal = backupRefusal(preview);
            return;
        }
        const auto applied = BackupBundle::apply(preview, context, now, peak::noCalendar);
        if (!applied)
            refusal = applied.error().text();
        stepDone("save");
    });
    return printResult(ms, rows, startMb,
                       refusal.isEmpty() ? QStringLiteral("imported") : u"refused: " + refusal, extra);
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
        sample = exportStudentsCSV(caseload.ctx->fetchOrEmpty<Student>(), false)->text;
    }
    for (const qint64 sizeMb : fileSizesMb()) {
        const QString path = dir.filePath(QStringLiteral("students.csv"));
        // "Orvane ID" first, the list item's "ID" second: both must be unique in the file.
        Repeat repeat;
        repeat.uniqueColumn = 1;
        repeat.bare = bareRows();
        const auto written = writeRepeated(path, sample, repeat, sizeMb * megabyte, maxStudentsFileRows);
        if (!written)
            return;
        const QString store = dir.filePath(QStringLiteral("import-%1.store").arg(sizeMb));
        const auto result = importInChild(QStringLiteral("students"), path, store);
        removeStore(store);
        if (!result)
            continue;
        reportPeak(QStringLiteral("exchange.students.import_peak"),
                   QStringLiteral("%1%2 MB").arg(repeat.bare ? "ids " : "").arg(sizeMb), path, written->bytes,
                   maxStudentsFileBytes, *result);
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
        // Bare rows keep only the cells that every sample row fills (its ids, links, dates and
        // kinds), so that every row stays valid.
        Repeat repeat;
        repeat.bare = bareRows();
        if (repeat.bare) {
            const auto parsed = CSV::parseRows(table);
            for (qsizetype c = 0; parsed && c < parsed->first().size(); ++c)
                repeat.keepColumns.append(
                    std::all_of(parsed->begin() + 1, parsed->end(),
                                [c](const QStringList& r) { return !r.value(c).isEmpty(); }));
        }
        const auto written = writeRepeated(path, table, repeat, sizeMb * megabyte, maxBackupTableFileRows);
        if (!written)
            return;
        const QString store = dir.filePath(QStringLiteral("import-%1.store").arg(sizeMb));
        const auto result = importInChild(QStringLiteral("backup"), folder, store);
        removeStore(store);
        if (!result)
            continue;
        reportPeak(QStringLiteral("exchange.backup.import_peak"),
                   QStringLiteral("%1%2 MB").arg(repeat.bare ? "ids " : "").arg(sizeMb), path, written->bytes,
                   maxBackupTableFileBytes, *result);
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
        removeStore(store);
        if (!result)
            continue;
        reportPeak(QStringLiteral("exchange.sop.import_peak"),
                   QStringLiteral("%1%2 MB").arg(bare ? "ids " : "").arg(sizeMb), path,
                   QFileInfo(path).size(), ProgramSOPTransfer::maxFileBytes, *result);
    }
}
