// Contact monitoring: the status of every student of a 10,000-student caseload at one moment,
// as the directory, the sidebar badge and the notifier compute it, against the plain cost of
// visiting every interaction's date once.

#include "GeneratedCaseload.h"
#include "bench.h"

#include "interactions/ContactStatus.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include "Caseload.h"

#include <QTemporaryDir>

#include <algorithm>

BENCH_SCENARIO("contact_status_10k_students")
{
    bench::GeneratedCaseload generated(10'000);
    if (!generated.ctx)
        return;
    ModelContext& ctx = *generated.ctx;
    const caseload::Options& options = generated.options;
    const QDateTime now = options.now;
    const QList<Student*> students = ctx.fetchOrEmpty<Student>();
    const int months = ContactStatus::thresholdMonthsSetting();

    qsizetype interactionCount = 0;
    for (const Student* s : students)
        interactionCount += s->interactions().size();

    // Best of five, as a redraw runs warm.
    double best = 1e9;
    double bestVisit = 1e9;
    int overdue = 0;
    for (int round = 0; round < 5; ++round) {
        int counted = 0;
        best = std::min(best, bench::timeMs([&] {
                            for (const Student* s : students)
                                counted += ContactStatus::compute(*s, now, months).state ==
                                           ContactStatus::State::overdue;
                        }));
        overdue = counted;
        qint64 sum = 0;
        bestVisit = std::min(bestVisit, bench::timeMs([&] {
                                 for (const Student* s : students) {
                                     for (const Interaction* interaction : s->interactions())
                                         sum += interaction->date().toMSecsSinceEpoch() & 1;
                                 }
                             }));
        if (sum < 0)
            return;
    }
    bench::report(
        QStringLiteral("contact_status_10k_students"), students.size(), best,
        QStringLiteral("\"target_ms\":50,\"interactions\":%1,\"visit_interactions_ms\":%2,\"overdue\":%3")
            .arg(interactionCount)
            .arg(bestVisit, 0, 'f', 3)
            .arg(overdue));
}
