// The rules the long screens run over the whole caseload at each drawing, without their widgets,
// at 1,000, 10,000 and 20,000 students (ORVANE_BENCH_STUDENTS=… picks other sizes), the median of
// 5 runs: the Tracker's filter and order with each card's tasks and history in order, the Needs
// Contact lists, the planning board's names, unassigned students, columns and the eligibility of
// every unassigned student in every shown term (a fresh judge each run, as at a first show), and
// the Partners list with each card's contacts, projects and facts. Each should grow no faster
// than the caseload.

#include "GeneratedCaseload.h"
#include "bench.h"

#include "interactions/ContactStatus.h"
#include "interactions/NeedsContact.h"
#include "matters/MatterOrder.h"
#include "matters/TrackerFilter.h"
#include "model/Advising.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "partners/PartnerCardContent.h"
#include "partners/PartnerDirectory.h"
#include "placements/PlanningBoard.h"
#include "placements/PracticumPlanner.h"

#include <QTimeZone>

namespace {

void measure(const QString& screen, int students, const std::function<qsizetype()>& rules)
{
    std::vector<double> samples;
    qsizetype shown = 0;
    for (int run = 0; run < 5; ++run)
        samples.push_back(bench::timeMs([&] { shown = rules(); }));
    bench::report(QStringLiteral("views.rules"), students, 5, bench::stats(samples),
                  QStringLiteral("\"screen\":\"%1\",\"shown\":%2").arg(screen).arg(shown));
}

void rulesAt(int students)
{
    bench::GeneratedCaseload generated(students);
    if (!generated.ctx)
        return;
    ModelContext& ctx = *generated.ctx;
    const QDateTime now = QDateTime::currentDateTime();

    measure(QStringLiteral("Tracker"), students, [&] {
        const QList<AdvisingMatter*> visible =
            TrackerFilter().visibleMatters(ctx.fetchOrEmpty<AdvisingMatter>());
        qsizetype rows = 0;
        for (const AdvisingMatter* matter : visible)
            rows += sortedTasks(*matter).size() + sortedEvents(*matter).size();
        return visible.size() + rows;
    });

    measure(QStringLiteral("Needs Contact"), students, [&] {
        const NeedsContactLists lists = needsContactLists(
            ctx.fetchOrEmpty<Student>(), now, ContactStatus::thresholdMonthsSetting(), QString(), false);
        return lists.overdue.size() + lists.paused.size();
    });

    measure(QStringLiteral("Practica Planning"), students, [&] {
        const QList<PracticumPlacement*> cards = ctx.fetchOrEmpty<PracticumPlacement>();
        const QList<Student*> byName = PlanningBoard::studentsByName(ctx.fetchOrEmpty<Student>());
        const QList<Partner*> partners = PlanningBoard::partnersByName(ctx.fetchOrEmpty<Partner>());
        std::optional<PracticumPlanner::EligibilityJudge> judge =
            PracticumPlanner::EligibilityJudge::fromContext(ctx);
        const QList<Student*> unassigned =
            PlanningBoard::unassignedStudents(cards, byName, PracticumKind::capstone, QString(), true);
        qsizetype shown = partners.size();
        for (const AcademicTerm& term : PlanningBoard::visibleTerms(now.date(), 0)) {
            shown += PlanningBoard::cardsInTerm(cards, term).size() +
                     PlanningBoard::suggestedCapstones(cards, term).size() +
                     PlanningBoard::graduatingStudents(byName, term, QTimeZone::systemTimeZone()).size();
            for (const Student* s : unassigned)
                shown += judge->judge(*s, PracticumKind::capstone, term).state ==
                         PracticumEligibility::State::projected;
        }
        return shown;
    });

    measure(QStringLiteral("Partners"), students, [&] {
        const QList<Partner*> partners =
            PartnerDirectory::filteredPartners(ctx.fetchOrEmpty<Partner>(), QString());
        qsizetype shown = 0;
        for (const Partner* partner : partners) {
            for (const PartnerContactType type : allCases<PartnerContactType>())
                shown += PartnerCardContent::contacts(*partner, type).size();
            shown +=
                PartnerCardContent::projects(*partner).size() + PartnerCardContent::facts(*partner).size();
        }
        return shown;
    });
}

} // namespace

BENCH_SCENARIO("views.rules")
{
    for (const int students : bench::caseloadSizes())
        rulesAt(students);
}
