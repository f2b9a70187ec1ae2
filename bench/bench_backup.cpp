// Backup bundle: export and restore of the 10,000-student synthetic caseload (about 460,000
// records), side by side with the sqlite3 program doing the same to the store file: ".dump" to a
// file, and reading that dump into a new database. Target: within 3× of sqlite3.
//
// Export is timed from the open store to the written folder (building the eighteen files, writing
// them under temporary names, renaming). Restore is timed from the folder to the saved new store
// (reading and previewing the folder, applying every file, the one save).
#include "bench.h"

#include "Caseload.h"
#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int studentCount = 10000;

const BackupBundle::CalendarStore noCalendar{
    [] { return QList<AcademicEvent>(); },
    [](const QList<AcademicEvent>&) { return Result<void, QString>(); }};

double runSqlite(const QStringList& args, const QString& input, const QString& output)
{
    QProcess sqlite;
    if (!input.isEmpty())
        sqlite.setStandardInputFile(input);
    sqlite.setStandardOutputFile(output.isEmpty() ? QProcess::nullDevice() : output);
    return bench::timeMs([&] {
        sqlite.start(QStringLiteral("sqlite3"), args);
        sqlite.waitForFinished(-1);
    });
}

} // namespace

BENCH_SCENARIO("exchange.backup")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.store"));
    {
        auto ctx = ModelContext::open(path);
        if (!ctx)
            return;
        caseload::generate(**ctx, {studentCount});
        if (!(*ctx)->save())
            return;
    }
    qint64 records = 0;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    double exportMs = 0;
    {
        auto opened = ModelContext::open(path);
        if (!opened)
            return;
        ModelContext& ctx = **opened;
        bool ok = false;
        exportMs = bench::timeMs([&] {
            auto files = BackupBundle::exportFiles(ctx, QDateTime::currentDateTimeUtc(), noCalendar);
            if (!files)
                return;
            QMap<QString, QByteArray> bytes;
            for (auto it = files->cbegin(); it != files->cend(); ++it)
                bytes.insert(it.key(), it.value().toUtf8());
            ok = bool(writeFilesToFolder(folder, bytes));
        });
        if (!ok)
            return;
    }

    const QString target = dir.filePath(QStringLiteral("restored.store"));
    double previewMs = 0;
    double applyMs = 0;
    bool restored = false;
    {
        auto opened = ModelContext::open(target);
        if (!opened)
            return;
        ModelContext& ctx = **opened;
        std::optional<BackupBundle::Preview> preview;
        previewMs = bench::timeMs([&] { preview = BackupBundle::preview(folder, ctx); });
        if (!preview->canApply())
            return;
        applyMs = bench::timeMs([&] {
            restored = bool(BackupBundle::apply(*preview, ctx, QDateTime::currentDateTimeUtc(), noCalendar));
        });
        for (const BundleFilePreview& f : preview->files)
            records += f.rowCount;
        records += preview->students->rows.size();
    }
    if (!restored)
        return;

    const QString dump = dir.filePath(QStringLiteral("dump.sql"));
    const double dumpMs = runSqlite({path, QStringLiteral(".dump")}, {}, dump);
    const double loadMs = runSqlite({dir.filePath(QStringLiteral("fromdump.db"))}, dump, {});
    const double restoreMs = previewMs + applyMs;

    bench::report(QStringLiteral("exchange.backup.export"), studentCount, exportMs,
                  QStringLiteral("\"records\":%1,\"sqlite3_dump_ms\":%2,\"ratio\":%3,\"target_ratio\":3")
                      .arg(records)
                      .arg(dumpMs, 0, 'f', 3)
                      .arg(exportMs / dumpMs, 0, 'f', 2));
    bench::report(QStringLiteral("exchange.backup.restore"), studentCount, restoreMs,
                  QStringLiteral(
                      "\"records\":%1,\"preview_ms\":%2,\"apply_and_save_ms\":%3,\"sqlite3_read_dump_ms\":%4,"
                      "\"ratio\":%5,\"target_ratio\":3")
                      .arg(records)
                      .arg(previewMs, 0, 'f', 3)
                      .arg(applyMs, 0, 'f', 3)
                      .arg(loadMs, 0, 'f', 3)
                      .arg(restoreMs / loadMs, 0, 'f', 2));
}
