// Store scenarios: opening (loading) stores of 1,000 and 10,000 students with about fifty
// records each, saving one changed record in each, and the sqlite3 program reading every row
// of the same file, side by side.
#include "bench.h"

#include "Caseload.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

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

void storeScenarios(int students)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.store"));
    qint64 records = 0;
    {
        auto ctx = ModelContext::open(path);
        if (!ctx)
            return;
        caseload::generate(**ctx, {students});
        if (!(*ctx)->save())
            return;
    }

    std::unique_ptr<ModelContext> ctx;
    const double openMs = bench::timeMs([&] {
        auto opened = ModelContext::open(path);
        if (opened)
            ctx = std::move(*opened);
    });
    if (!ctx)
        return;
    records = ctx->fetchCount<Student>().value() + ctx->fetchCount<CourseAttempt>().value() +
              ctx->fetchCount<Interaction>().value() + ctx->fetchCount<AdvisingMatter>().value() +
              ctx->fetchCount<MatterEvent>().value() + ctx->fetchCount<AdvisingTask>().value();

    Student* s = ctx->fetchOrEmpty<Student>().value(students / 2);
    double saveMs = 0;
    const int saves = 20;
    for (int i = 0; i < saves; ++i) {
        s->setSupportRequested(QStringLiteral("Change %1").arg(i));
        saveMs += bench::timeMs([&] { (void)ctx->save(); });
    }
    ctx.reset();

    const QString script = tableListScript(path);
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    const double sqliteMs = bench::timeMs([&] {
        sqlite.start(QStringLiteral("sqlite3"), {path});
        sqlite.write(script.toUtf8());
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(-1);
    });

    bench::report(QStringLiteral("store.open"), students, openMs,
                  QStringLiteral("\"records\":%1,\"sqlite3_full_read_ms\":%2,\"ratio\":%3")
                      .arg(records)
                      .arg(sqliteMs, 0, 'f', 3)
                      .arg(openMs / sqliteMs, 0, 'f', 2));
    bench::report(QStringLiteral("store.save_one_change"), students, saveMs / saves);
}

} // namespace

BENCH_SCENARIO("store.1000")
{
    storeScenarios(1000);
}

BENCH_SCENARIO("store.10000")
{
    storeScenarios(10000);
}
