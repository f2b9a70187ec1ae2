// SOP file import: a file of 100,000 procedures read into an empty store, then the same file read
// again into that store (every entry an update). Half the entries carry their id, half are matched
// by title. Both are timed from the file on disk to the saved store (reading, decoding, merging and
// the one save). Target: the re-import within 2× the first import (both linear in the file).
#include "bench.h"

#include "model/ModelContext.h"
#include "model/ProgramSOP.h"
#include "sops/ProgramSOPTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int entryCount = 100000;
constexpr int runs = 3;

// The file: every entry with three steps, every second one without its id.
QByteArray sopFile()
{
    std::vector<std::unique_ptr<ProgramSOP>> sops;
    QList<const ProgramSOP*> list;
    const QDateTime day(QDate(2025, 3, 1), QTime(12, 0));
    for (int i = 0; i < entryCount; ++i) {
        sops.push_back(std::make_unique<ProgramSOP>(
            QStringLiteral("Procedure %1").arg(i, 6, 10, QLatin1Char('0')),
            QStringLiteral("What to do when case %1 comes up.").arg(i),
            QStringLiteral("https://example.edu/sop/%1").arg(i),
            QStringList{QStringLiteral("Check the record"), QStringLiteral("Write to the student"),
                        QStringLiteral("Note the outcome")},
            day));
        list.append(sops.back().get());
    }
    QByteArray json = ProgramSOPTransfer::exportJSON(list);
    // Drop every second id: those entries are matched by their title.
    QByteArray out;
    out.reserve(json.size());
    int seen = 0;
    for (const QByteArray& line : json.split('\n')) {
        if (line.trimmed().startsWith("\"id\"") && seen++ % 2 == 1)
            continue;
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace

BENCH_SCENARIO("exchange.sop.reimport")
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Program SOPs.json"));
    if (!ProgramSOPTransfer::writeFile(file, sopFile()))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const auto import = [&](ModelContext& ctx, int expectAdded, int expectUpdated) -> std::optional<double> {
        bool ok = false;
        const double ms = bench::timeMs([&] {
            const auto payloads = ProgramSOPTransfer::readFile(file);
            if (!payloads)
                return;
            const auto counts = ProgramSOPTransfer::importPayloads(ctx, *payloads, now);
            ok = counts && counts->added == expectAdded && counts->updated == expectUpdated;
        });
        return ok ? std::optional(ms) : std::nullopt;
    };

    std::vector<double> first, again;
    for (int run = 0; run < runs; ++run) {
        const QString path = dir.filePath(QStringLiteral("run%1.store").arg(run));
        auto opened = ModelContext::open(path);
        if (!opened)
            return;
        const auto added = import(**opened, entryCount, 0);
        const auto updated = added ? import(**opened, 0, entryCount) : std::nullopt;
        if (!updated)
            return;
        first.push_back(*added);
        again.push_back(*updated);
    }
    const bench::Stats firstMs = bench::stats(first), againMs = bench::stats(again);
    bench::report(QStringLiteral("exchange.sop.reimport"), entryCount, runs, againMs,
                  bench::sideJson(QStringLiteral("first_import"), firstMs) + QLatin1Char(',') +
                      bench::ratioJson(QStringLiteral("ratio"), againMs, firstMs) +
                      QStringLiteral(",\"target_ratio\":2"));
}
