// Store scenarios on stores of 1,000 and 10,000 students with about fifty records each:
//
//   store.open             opening (identifying, checking and loading) the store in a fresh
//                          process, against the sqlite3 program reading every row of the same
//                          file and SQLite's page check alone; each side runs `runs` times, in
//                          turn, and reports its median and best; the opening process reports its
//                          peak resident memory.
//   store.save_one_change  saving one changed student, median and best of 20 saves.
#include "bench.h"

#include "GeneratedCaseload.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int runs = 7;

QString tableListScript(const QString& path)
{
    // Every table of the file, read in full.
    QProcess list;
    list.start(QStringLiteral("sqlite3"),
               {path, QStringLiteral("SELECT name FROM sqlite_schema WHERE type='table'")});
    list.waitForFinished(-1);
    QString script;
    for (const QString& name :
         QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        script += QStringLiteral("SELECT * FROM \"%1\";\n").arg(name);
    return script;
}

double quickCheckMs(const QString& path)
{
    return bench::timeMs([&] {
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s, nullptr) == SQLITE_OK)
            sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_close(db);
    });
}

// One open in a child process (this program with --open-store): its time and peak memory.
std::optional<QJsonObject> openInChild(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-store"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(child.readAllStandardOutput());
    return doc.isObject() ? std::optional(doc.object()) : std::nullopt;
}

void storeScenarios(int students)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.store"));
    if (!bench::writeCaseloadStore(path, students))
        return;

    const QString script = tableListScript(path);
    std::vector<double> openMs, sqliteMs, checkMs, peakMb;
    qint64 records = 0;
    for (int run = 0; run < runs; ++run) {
        const auto opened = openInChild(path);
        if (!opened)
            return;
        openMs.push_back((*opened)[QStringLiteral("ms")].toDouble());
        peakMb.push_back((*opened)[QStringLiteral("peak_rss_mb")].toDouble());
        records = (*opened)[QStringLiteral("records")].toInteger();

        QProcess sqlite;
        sqlite.setStandardOutputFile(QProcess::nullDevice());
        sqliteMs.push_back(bench::timeMs([&] {
            sqlite.start(QStringLiteral("sqlite3"), {path});
            sqlite.write(script.toUtf8());
            sqlite.closeWriteChannel();
            sqlite.waitForFinished(-1);
        }));
        checkMs.push_back(quickCheckMs(path));
    }
    const bench::Stats open = bench::stats(openMs), sqlite = bench::stats(sqliteMs),
                       check = bench::stats(checkMs), peak = bench::stats(peakMb);
    bench::report(QStringLiteral("store.open"), students, runs, open,
                  QStringLiteral("\"records\":%1,").arg(records) +
                      bench::sideJson(QStringLiteral("sqlite3_full_read"), sqlite) + QLatin1Char(',') +
                      bench::ratioJson(QStringLiteral("ratio"), open, sqlite) +
                      QStringLiteral(",\"quick_check_ms\":%1,\"peak_rss_mb\":%2,\"peak_rss_max_mb\":%3")
                          .arg(check.median, 0, 'f', 3)
                          .arg(peak.median, 0, 'f', 1)
                          .arg(*std::max_element(peakMb.begin(), peakMb.end()), 0, 'f', 1));

    auto ctx = ModelContext::open(path);
    if (!ctx)
        return;
    Student* s = (*ctx)->fetchOrEmpty<Student>().value(students / 2);
    constexpr int saves = 20;
    std::vector<double> saveMs;
    for (int i = 0; i < saves; ++i) {
        s->setSupportRequested(QStringLiteral("Change %1").arg(i));
        saveMs.push_back(bench::timeMs([&] { (void)(*ctx)->save(); }));
    }
    bench::report(QStringLiteral("store.save_one_change"), students, saves, bench::stats(saveMs));
}

} // namespace

namespace bench {

// --open-store PATH: opens the store once and prints its time, record count and memory.
int openStoreOnce(const QString& path)
{
    std::unique_ptr<ModelContext> ctx;
    QString error;
    const double ms = timeMs([&] {
        auto opened = ModelContext::open(path);
        if (opened)
            ctx = std::move(*opened);
        else
            error = opened.error().text();
    });
    if (!ctx) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 records = ctx->fetchCount<Student>().value() + ctx->fetchCount<CourseAttempt>().value() +
                           ctx->fetchCount<Interaction>().value() +
                           ctx->fetchCount<AdvisingMatter>().value() +
                           ctx->fetchCount<MatterEvent>().value() + ctx->fetchCount<AdvisingTask>().value();
    std::printf("{\"ms\":%.3f,\"records\":%lld,\"peak_rss_mb\":%.1f,\"rss_mb\":%.1f}\n", ms, records,
                statusKb("VmHWM:") / 1024.0, statusKb("VmRSS:") / 1024.0);
    return 0;
}

} // namespace bench

BENCH_SCENARIO("store.1000")
{
    storeScenarios(1000);
}

BENCH_SCENARIO("store.10000")
{
    storeScenarios(10000);
}
