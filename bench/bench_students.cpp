// Student directory scenarios: the directory filter over a caseload of 10,000 students, for a
// search text (target: one frame, 16 ms) and for the "Needs contact" facet, which computes the
// contact status of every enrolled student (target: 60 ms). Each reports the best of five runs.
#include "bench.h"

#include "Caseload.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "students/StudentDirectory.h"

#include <QTemporaryDir>

namespace {

void directoryScenario(const QString& name, const StudentDirectory& filters)
{
    const int students = 10000;
    QTemporaryDir dir;
    auto ctx = ModelContext::open(dir.filePath(QStringLiteral("bench.store")));
    if (!ctx)
        return;
    caseload::Options options;
    options.students = students;
    caseload::generate(**ctx, options);
    const QList<Student*> all = (*ctx)->fetchOrEmpty<Student>();
    const QDateTime now = options.now;
    qsizetype shown = 0;
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        best = std::min(best, bench::timeMs([&] { shown = filters.filter(all, now, 3).size(); }));
    }
    bench::report(name, students, best, QStringLiteral("\"shown\":%1").arg(shown));
}

} // namespace

BENCH_SCENARIO("students.directory.search")
{
    StudentDirectory filters;
    filters.search = QStringLiteral("an");
    filters.status = StudentStatusFilter::all();
    directoryScenario(QStringLiteral("students.directory.search"), filters);
}

BENCH_SCENARIO("students.directory.needsContact")
{
    StudentDirectory filters;
    filters.attention = StudentAttention::needsContact;
    directoryScenario(QStringLiteral("students.directory.needsContact"), filters);
}
