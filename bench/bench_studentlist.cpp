// Student-list import: preview and apply of a 10,000-row students.csv against a store of the
// 10,000-student synthetic caseload. The file is the store's own export with every other row
// changed (a new GPA and status), so that half the rows are updates and half are unchanged.
// Preview is timed from the file's text (parse, aliases, deciding every row); apply from the
// preview to the saved store (deciding again, writing, saving). Target: under 1 s each.
#include "bench.h"

#include "GeneratedCaseload.h"
#include "exchange/CSV.h"
#include "exchange/StudentCSV.h"
#include "exchange/StudentImport.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QTemporaryDir>

namespace {

constexpr int studentCount = 10000;

// The export with every other row's GPA and status changed.
QString changedExport(ModelContext& ctx)
{
    auto table = CSV::parse(exportStudentsCSV(ctx.fetchOrEmpty<Student>(), false)->text);
    QList<QStringList> rows;
    int i = 0;
    for (const CSV::Row& row : table->rows) {
        QStringList cells = row.cells();
        if (i++ % 2 == 0) {
            cells[table->headers.indexOf(QStringLiteral("GPA"))] = QStringLiteral("3.99");
            cells[table->headers.indexOf(QStringLiteral("Student Status"))] = QStringLiteral("Graduated");
        }
        rows.append(cells);
    }
    return CSV::write(table->headers, rows);
}

} // namespace

BENCH_SCENARIO("exchange.students.import")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.store"));
    if (!bench::writeCaseloadStore(path, studentCount))
        return;
    auto opened = ModelContext::open(path);
    if (!opened)
        return;
    ModelContext& ctx = **opened;
    const QString text = changedExport(ctx);

    std::optional<StudentImportPreview> preview;
    const double previewMs = bench::timeMs([&] {
        auto p = previewStudentImport(text, &ctx, false);
        if (p)
            preview = std::move(*p);
    });
    if (!preview)
        return;
    StudentImportCounts counts;
    bool saved = false;
    const double applyMs = bench::timeMs([&] {
        auto applied = applyStudentImport(*preview, ctx, QDateTime::currentDateTimeUtc());
        if (applied)
            counts = *applied;
        saved = applied && ctx.save();
    });
    bench::report(QStringLiteral("exchange.students.preview"), preview->rows.size(), previewMs,
                  QStringLiteral("\"updates\":%1,\"unchanged\":%2,\"target_ms\":1000")
                      .arg(preview->count(StudentImportRow::Action::update))
                      .arg(preview->count(StudentImportRow::Action::unchanged)));
    bench::report(QStringLiteral("exchange.students.apply"), preview->rows.size(), applyMs,
                  QStringLiteral("\"updated\":%1,\"saved\":%2,\"target_ms\":1000")
                      .arg(counts.updated)
                      .arg(saved ? QStringLiteral("true") : QStringLiteral("false")));
}
