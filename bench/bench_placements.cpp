// Placement eligibility: every student of a 1,000-student caseload judged for one term, each
// judgement on its own (filtering the catalog and running a full degree audit), as a screen that
// labels every student does without a shared judge. Target: under 200 ms, so the planning board
// redraws without a visible pause.
//
// placements.board: what one redraw of the planning board asks of one shared judge: every student
// for both kinds in the three visible terms, and the rules of every card.

#include "GeneratedCaseload.h"
#include "bench.h"

#include "model/ModelContext.h"
#include "model/Records.h"
#include "placements/PracticumCards.h"
#include "placements/PracticumPlanner.h"

#include "Caseload.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

struct World : bench::GeneratedCaseload {
    using GeneratedCaseload::GeneratedCaseload;
    // The term after the one the caseload's moment lies in: the board's first column.
    AcademicTerm firstColumn() const { return AcademicTerm::containing(options.now.date()).advanced(1); }
};

} // namespace

BENCH_SCENARIO("placements.eligibility")
{
    World w(1'000);
    if (!w.ctx)
        return;
    const QList<Student*> students = w.ctx->fetchOrEmpty<Student>();
    const QList<CatalogCourse*> catalog = w.ctx->fetchOrEmpty<CatalogCourse>();
    const QList<RequirementGroup*> groups = w.ctx->fetchOrEmpty<RequirementGroup>();
    const AcademicTerm term = w.firstColumn();

    double best = 1e9;
    qsizetype projected = 0;
    for (int round = 0; round < 5; ++round) {
        qsizetype count = 0;
        best = std::min(best, bench::timeMs([&] {
                            for (const Student* s : students) {
                                const auto r = PracticumPlanner::eligibility(*s, PracticumKind::capstone,
                                                                             term, catalog, groups);
                                count += r.state == PracticumEligibility::State::projected;
                            }
                        }));
        projected = count;
    }
    bench::report(QStringLiteral("placements.eligibility"), students.size(), best,
                  QStringLiteral("\"target_ms\":200,\"term\":\"%1\",\"projected\":%2")
                      .arg(term.title())
                      .arg(projected));
}

BENCH_SCENARIO("placements.board")
{
    World w(1'000);
    if (!w.ctx)
        return;
    const QList<Student*> students = w.ctx->fetchOrEmpty<Student>();
    const QList<PracticumPlacement*> cards = w.ctx->fetchOrEmpty<PracticumPlacement>();
    const AcademicTerm first = w.firstColumn();
    const QTimeZone zone = QTimeZone::systemTimeZone();

    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        best = std::min(best, bench::timeMs([&] {
                            auto judge = PracticumPlanner::EligibilityJudge::fromContext(*w.ctx);
                            for (const Student* s : students) {
                                for (PracticumKind kind : allCases<PracticumKind>()) {
                                    for (int i = 0; i < 3; ++i)
                                        judge->judge(*s, kind, first.advanced(i));
                                }
                            }
                            for (const PracticumPlacement* card : cards)
                                PracticumPlanner::cardProblem(*card, zone, &*judge);
                        }));
    }
    bench::report(
        QStringLiteral("placements.board"), students.size(), best,
        QStringLiteral("\"cards\":%1,\"judgements\":%2").arg(cards.size()).arg(students.size() * 6));
}
