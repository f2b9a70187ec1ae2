// Backup bundle: export and restore of the 10,000-student synthetic caseload (about 460,000
// records), side by side with the sqlite3 program doing the same to the store file: ".dump" to a
// file, and reading that dump into a new database. Target: the export within 1.5× of sqlite3's
// dump (best of runs), the restore within 3× of reading the dump.
//
// Export is timed from the open store to the written folder (building the eighteen files, writing
// them under temporary names, renaming). Restore is timed from the folder to the saved new store
// (reading and previewing the folder, applying every file, the one save); each run restores into a
// new store, as sqlite3 reads the dump into a new database. Each side runs `runs` times, in turn,
// and reports its median and best; the ratios compare medians (and bests).
#include "bench.h"

#include "GeneratedCaseload.h"
#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int studentCount = 10000;
constexpr int runs = 5;

const BackupBundle::CalendarStore noCalendar{
    [] { return QList<AcademicEvent>(); },
    [](const QList<AcademicEvent>&) { return Result<void, QString>(); }};

std::optional<double> runSqlite(const QStringList& args, const QString& input, const QString& output)
{
    QProcess sqlite;
    if (!input.isEmpty())
        sqlite.setStandardInputFile(input);
    sqlite.setStandardOutputFile(output.isEmpty() ? QProcess::nullDevice() : output);
    const double ms = bench::timeMs([&] {
        sqlite.start(QStringLiteral("sqlite3"), args);
        sqlite.waitForFinished(-1);
    });
    if (sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0)
        return std::nullopt;
    return ms;
}

} // namespace

BENCH_SCENARIO("exchange.backup")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.store"));
    if (!bench::writeCaseloadStore(path, studentCount))
        return;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    const QString dump = dir.filePath(QStringLiteral("dump.sql"));
    std::optional<std::vector<bench::Stats>> exported;
    {
        auto opened = ModelContext::open(path);
        if (!opened)
            return;
        ModelContext& ctx = **opened;
        const bench::Side ours = [&]() -> std::optional<double> {
            bool ok = false;
            const double ms = bench::timeMs([&] {
                auto files = BackupBundle::exportFiles(ctx, QDateTime::currentDateTimeUtc(), noCalendar);
                if (!files)
                    return;
                ok = bool(writeTextFilesToFolder(folder, *files));
            });
            return ok ? std::optional(ms) : std::nullopt;
        };
        exported = bench::sampleInTurn(runs, {ours, [&] {
                                                  return runSqlite({path, QStringLiteral(".dump")}, {}, dump);
                                              }});
    }
    if (!exported)
        return;

    // Each run restores into a new store (and a new database) in a folder of its own, removed
    // after the run.
    qint64 records = 0;
    std::vector<double> previewMs, applyMs;
    const auto runFolder = [&](const QString& name) {
        const QString runDir = dir.filePath(name);
        QDir(runDir).removeRecursively();
        QDir().mkpath(runDir);
        return runDir;
    };
    const bench::Side ours = [&]() -> std::optional<double> {
        const QString runDir = runFolder(QStringLiteral("restore"));
        auto opened = ModelContext::open(QDir(runDir).filePath(QStringLiteral("restored.store")));
        if (!opened)
            return std::nullopt;
        ModelContext& ctx = **opened;
        std::optional<BackupBundle::Preview> preview;
        const double previewTime = bench::timeMs([&] { preview = BackupBundle::preview(folder, ctx); });
        if (!preview->canApply())
            return std::nullopt;
        bool restored = false;
        const double applyTime = bench::timeMs([&] {
            restored = bool(BackupBundle::apply(*preview, ctx, QDateTime::currentDateTimeUtc(), noCalendar));
        });
        if (!restored)
            return std::nullopt;
        records = preview->students->rows.size();
        for (const BundleFilePreview& f : preview->files)
            records += f.rowCount;
        previewMs.push_back(previewTime);
        applyMs.push_back(applyTime);
        return previewTime + applyTime;
    };
    const bench::Side sqlite = [&] {
        const QString runDir = runFolder(QStringLiteral("fromdump"));
        return runSqlite({QDir(runDir).filePath(QStringLiteral("fromdump.db"))}, dump, {});
    };
    const auto restored = bench::sampleInTurn(runs, {ours, sqlite});
    if (!restored)
        return;
    QDir(dir.filePath(QStringLiteral("restore"))).removeRecursively();
    QDir(dir.filePath(QStringLiteral("fromdump"))).removeRecursively();

    // The sizes the import limits are measured against: the largest file and the whole folder.
    QString largestName;
    qint64 largestBytes = 0, folderBytes = 0, folderCells = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        folderBytes += f.size();
        if (const qsizetype columns = BackupBundle::csvColumnCount(f.fileName())) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                folderCells += qint64(columns) * CSV::parse(QString::fromUtf8(file.readAll()))->rows.size();
        }
        if (f.size() > largestBytes) {
            largestBytes = f.size();
            largestName = f.fileName();
        }
    }

    const bench::Stats exportMs = exported->at(0), dumpMs = exported->at(1);
    bench::report(QStringLiteral("exchange.backup.export"), studentCount, runs, exportMs,
                  QStringLiteral("\"records\":%1,\"largest_file\":\"%2\",\"largest_file_bytes\":%3,"
                                 "\"folder_bytes\":%4,\"folder_cells\":%5,")
                          .arg(records)
                          .arg(largestName)
                          .arg(largestBytes)
                          .arg(folderBytes)
                          .arg(folderCells) +
                      bench::sideJson(QStringLiteral("sqlite3_dump"), dumpMs) + QLatin1Char(',') +
                      bench::ratioJson(QStringLiteral("ratio"), exportMs, dumpMs) +
                      QStringLiteral(",\"target_ratio_best\":1.5"));
    const bench::Stats restoreMs = restored->at(0), loadMs = restored->at(1);
    bench::report(QStringLiteral("exchange.backup.restore"), studentCount, runs, restoreMs,
                  QStringLiteral("\"records\":%1,").arg(records) +
                      bench::sideJson(QStringLiteral("preview"), bench::stats(previewMs)) + QLatin1Char(',') +
                      bench::sideJson(QStringLiteral("apply_and_save"), bench::stats(applyMs)) +
                      QLatin1Char(',') + bench::sideJson(QStringLiteral("sqlite3_read_dump"), loadMs) +
                      QLatin1Char(',') + bench::ratioJson(QStringLiteral("ratio"), restoreMs, loadMs) +
                      QStringLiteral(",\"target_ratio\":3"));
}
