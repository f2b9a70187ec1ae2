// Degree audit: the audit of every student of a 10,000-student caseload over the whole catalog
// and every requirement group, as the placement board runs it for many students at once.
// Target: under 1 ms per student on average.

#include "GeneratedCaseload.h"
#include "bench.h"

#include "audit/DegreeAudit.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include "Caseload.h"

#include <QTemporaryDir>

#include <algorithm>

BENCH_SCENARIO("audit")
{
    bench::GeneratedCaseload generated(10'000);
    if (!generated.ctx)
        return;
    ModelContext& ctx = *generated.ctx;
    const QList<Student*> students = ctx.fetchOrEmpty<Student>();
    const QList<CatalogCourse*> catalog = ctx.fetchOrEmpty<CatalogCourse>();
    const QList<RequirementGroup*> groups = ctx.fetchOrEmpty<RequirementGroup>();

    qsizetype attempts = 0;
    for (const Student* s : students)
        attempts += s->courseAttempts().size();

    // Best of five, as a screen's redraw runs warm.
    double best = 1e9;
    qsizetype issues = 0;
    qsizetype complete = 0;
    for (int round = 0; round < 5; ++round) {
        qsizetype roundIssues = 0;
        qsizetype roundComplete = 0;
        best = std::min(best, bench::timeMs([&] {
                            for (const Student* s : students) {
                                const DegreeAuditResult r = DegreeAudit::audit(*s, catalog, groups);
                                roundIssues += r.issues.size();
                                for (const RequirementResult& req : r.requirements)
                                    roundComplete += req.status == RequirementStatus::complete;
                            }
                        }));
        issues = roundIssues;
        complete = roundComplete;
    }
    const double perStudent = students.isEmpty() ? 0 : best / double(students.size());
    bench::report(QStringLiteral("audit"), students.size(), best,
                  QStringLiteral("\"ms_per_student\":%1,\"target_ms_per_student\":1,\"attempts\":%2,"
                                 "\"issues\":%3,\"complete_requirements\":%4")
                      .arg(perStudent, 0, 'f', 4)
                      .arg(attempts)
                      .arg(issues)
                      .arg(complete));
}
