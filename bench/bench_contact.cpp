// Contact monitoring: the status of every student of a 10,000-student caseload at one moment,
// as the directory, the sidebar badge and the notifier compute it, against the plain cost of
// visiting every interaction's date once.

#include "bench.h"

#include "interactions/ContactStatus.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudyPlan.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr int studentCount = 10'000;

// Deterministic: a fixed seed, dates spread over the two years before `now`, one interaction
// in twelve future-dated, one student in eight with approved leave (some open-ended).
void fillCaseload(ModelContext& ctx, const QDateTime& now)
{
    QRandomGenerator rng(20250301);
    const auto outcomes = allCases<InteractionOutcome>();
    for (int i = 0; i < studentCount; ++i) {
        Student* student = ctx.create<Student>();
        student->setLocalCreated(now.addDays(-730 + int(rng.bounded(365))));
        if (rng.bounded(2) == 0)
            student->setMsCreated(now.addDays(-900 + int(rng.bounded(365))));
        const int interactions = 2 + int(rng.bounded(17)); // 2..18, about 10 on average
        for (int k = 0; k < interactions; ++k) {
            const qint64 secs = rng.bounded(730 * 86'400) - (k % 12 == 11 ? -30 * 86'400 : 0);
            Interaction* interaction =
                ctx.create<Interaction>(now.addSecs(-secs), InteractionKind(rng.bounded(5)));
            interaction->setOutcome(outcomes[rng.bounded(int(outcomes.size()))]);
            interaction->setDirection(InteractionDirection(rng.bounded(2)));
            interaction->setIsBulk(rng.bounded(10) == 0);
            interaction->setStudent(student);
        }
        if (i % 8 == 0) {
            LeavePeriod* leave = ctx.create<LeavePeriod>();
            leave->setStatus(LeaveStatus::approved);
            const QDateTime start = now.addDays(-int(rng.bounded(200)));
            leave->setApprovedStart(start);
            if (i % 64 != 0)
                leave->setApprovedEnd(start.addDays(20 + int(rng.bounded(100))));
            leave->setStudent(student);
        }
    }
}

} // namespace

BENCH_SCENARIO("contact_status_10k_students")
{
    QTemporaryDir dir;
    auto opened = ModelContext::open(dir.filePath(QStringLiteral("default.store")));
    if (!opened)
        return;
    ModelContext& ctx = **opened;
    const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
    fillCaseload(ctx, now);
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
