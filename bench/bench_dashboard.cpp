// The dashboard's briefing: the summary of a 10,000-student caseload at one moment, as the
// Dashboard builds it at every drawing (default filters: the currently enrolled), and the same for
// every status, with a year of saved academic dates.

#include "GeneratedCaseload.h"
#include "bench.h"

#include "dashboard/DashboardSummary.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include "Caseload.h"

#include <QTemporaryDir>

#include <algorithm>

BENCH_SCENARIO("dashboard_summary_10k_students")
{
    bench::GeneratedCaseload generated(10'000);
    if (!generated.ctx)
        return;
    ModelContext& ctx = *generated.ctx;
    const caseload::Options& options = generated.options;
    const QList<Student*> students = ctx.fetchOrEmpty<Student>();
    const QList<AcademicEvent> events = caseload::academicDates(options);
    const QDateTime now = options.now;
    StudentDirectory everyone;
    everyone.status = StudentStatusFilter::all();

    // Best of five, as a redraw runs warm (the first build also fills the name sort keys).
    DashboardSummary summary = DashboardSummary::build(students, events, std::nullopt, now);
    double best = 1e9;
    double bestAll = 1e9;
    qsizetype allTasks = 0;
    for (int round = 0; round < 5; ++round) {
        best = std::min(best, bench::timeMs([&] {
                            summary = DashboardSummary::build(students, events, std::nullopt, now);
                        }));
        bestAll = std::min(
            bestAll, bench::timeMs([&] {
                const DashboardSummary all = DashboardSummary::build(students, events, everyone, now);
                allTasks = all.overdueTasks.size() + all.dueTodayTasks.size() + all.upcomingTasks.size();
            }));
    }
    bench::report(
        QStringLiteral("dashboard_summary_10k_students"), students.size(), best,
        QStringLiteral("\"target_ms\":50,\"filtered\":%1,\"overdue_contacts\":%2,\"listed_tasks\":%3,"
                       "\"unresolved_matters\":%4,\"academic_dates\":%5,\"all_statuses_ms\":%6,"
                       "\"all_statuses_listed_tasks\":%7")
            .arg(summary.filteredStudents.size())
            .arg(summary.overdueContacts.size())
            .arg(summary.overdueTasks.size() + summary.dueTodayTasks.size() + summary.upcomingTasks.size())
            .arg(summary.unresolvedMatters.size())
            .arg(summary.upcomingCalendarEvents.size())
            .arg(bestAll, 0, 'f', 3)
            .arg(allTasks));
}
