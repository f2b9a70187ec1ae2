// The screens of the main window on synthetic caseloads of 1,000, 10,000 and 20,000 students
// (ORVANE_BENCH_STUDENTS=1000,10000 picks other sizes, ORVANE_BENCH_SECTIONS=Tracker,Partners
// some of the sections), drawn offscreen in a window of the
// application's opening size:
// - views.section: each sidebar section's screen built (build_ms) and first drawn (paint_ms: shown
//   in the window, its pending events handled, the window grabbed), the median of 5 runs, and the
//   first run's build and paint (first_ms: the board's first show audits the enrolled students);
// - views.store_change: one task ticked on the Tracker, one card moved on the planning board, from
//   the store change (saved as the screen saves it) to the redraw drawn;
// - views.rss_all_sections: resident memory of a fresh process that opened the store and visited
//   every section in the main window's content (ms: the visit), and the time it then takes to
//   close the window and the store (quit_ms) and to end (quit_process_ms).
// A section whose run at one size took over a minute is not run again at that size, and a size at
// which the run before it, scaled linearly, would take over a minute is skipped and reported as
// such ("skipped":true), so that a slow screen cannot hold the run up for hours.

#include "GeneratedCaseload.h"
#include "ScreenWindow.h"
#include "bench.h"

#include "app/views/ContentView.h"
#include "app/views/SectionScreens.h"
#include "matters/MatterActions.h"
#include "matters/TrackerFilter.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Placement.h"
#include "placements/PlanningBoard.h"
#include "placements/PracticumCards.h"
#include "shell/AppNavigation.h"
#include "shell/SidebarSection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>
#include <map>

namespace {

using bench::Environment;
using bench::limitMs;
using bench::sections;
using bench::settle;
using bench::skippedJson;
using bench::Window;
using bench::windowSize;

constexpr int runs = 5;

// Remembers each screen's slowest run at the last size measured, so that the larger sizes of a
// screen that does not keep up are skipped (in every scenario of this file).
struct SizeGuard {
    struct Seen {
        int students = 0;
        double ms = 0;
    };
    std::map<QString, Seen> seen;

    bool skips(const QString& screen, int students) const
    {
        const auto it = seen.find(screen);
        return it != seen.end() && it->second.students < students &&
               it->second.ms * students / it->second.students > limitMs();
    }
    void record(const QString& screen, int students, double ms)
    {
        Seen& s = seen[screen];
        if (s.students != students)
            s = {students, ms};
        else
            s.ms = std::max(s.ms, ms);
    }
};

SizeGuard& guard()
{
    static SizeGuard g;
    return g;
}

void sectionsAt(int students)
{
    bench::GeneratedCaseload generated(students);
    if (!generated.ctx)
        return;
    Environment environment(*generated.ctx);
    Window window;
    for (const SidebarSection section : sections()) {
        const QString name = title(section);
        const QString scenario = QStringLiteral("views.section");
        const QString sectionJson = QStringLiteral("\"section\":\"%1\"").arg(name);
        if (guard().skips(name, students)) {
            bench::report(scenario, students, 0,
                          sectionJson + u',' + skippedJson(QStringLiteral("too slow")));
            continue;
        }
        std::vector<double> build, paint, total, destroy;
        for (int run = 0; run < runs; ++run) {
            QWidget* screen = nullptr;
            build.push_back(bench::timeMs([&] { screen = makeSectionScreen(section, environment.env); }));
            paint.push_back(bench::timeMs([&] { window.draw(screen); }));
            destroy.push_back(bench::timeMs([&] {
                delete screen;
                settle();
            }));
            total.push_back(build.back() + paint.back());
            guard().record(name, students, total.back());
            if (total.back() > limitMs())
                break;
        }
        const bench::Stats b = bench::stats(build);
        const bench::Stats p = bench::stats(paint);
        const bench::Stats d = bench::stats(destroy);
        bench::report(scenario, students, int(total.size()), bench::stats(total),
                      sectionJson +
                          QStringLiteral(",\"first_ms\":%4,\"build_ms\":%1,\"paint_ms\":%2,\"destroy_ms\":%3")
                              .arg(b.median, 0, 'f', 3)
                              .arg(p.median, 0, 'f', 3)
                              .arg(d.median, 0, 'f', 3)
                              .arg(total.front(), 0, 'f', 3));
    }
}

// One store change on a shown screen, timed from the change to the redraw drawn. change makes the
// change (it alternates between two states, so every run changes something); false when it could
// not be made.
void changeOn(int students, ModelContext& ctx, SidebarSection section, const QString& change,
              const std::function<bool(int run)>& makeChange)
{
    if (!sections().contains(section))
        return;
    const QString scenario = QStringLiteral("views.store_change");
    const QString name = title(section);
    const QString sectionJson = QStringLiteral("\"section\":\"%1\",\"change\":\"%2\"").arg(name, change);
    if (guard().skips(name, students)) {
        bench::report(scenario, students, 0, sectionJson + u',' + skippedJson(QStringLiteral("too slow")));
        return;
    }
    Environment environment(ctx);
    Window window;
    QWidget* screen = nullptr;
    const double shownMs = bench::timeMs([&] {
        screen = makeSectionScreen(section, environment.env);
        window.draw(screen);
    });
    guard().record(name, students, shownMs);
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        bool made = false;
        samples.push_back(bench::timeMs([&] {
            made = makeChange(run);
            settle();
            window.window.grab();
        }));
        if (!made) {
            bench::report(scenario, students, 0,
                          sectionJson + u',' + skippedJson(QStringLiteral("no change made")));
            delete screen;
            return;
        }
    }
    bench::report(scenario, students, runs, bench::stats(samples), sectionJson);
    delete screen;
    settle();
}

void storeChangesAt(int students)
{
    bench::GeneratedCaseload generated(students);
    if (!generated.ctx)
        return;
    ModelContext& ctx = *generated.ctx;

    // A task of a matter the Tracker lists at first (open matters).
    AdvisingTask* task = nullptr;
    for (AdvisingTask* t : ctx.fetchOrEmpty<AdvisingTask>()) {
        if (t->matter() && TrackerFilter().matches(*t->matter())) {
            task = t;
            break;
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    changeOn(students, ctx, SidebarSection::tracker, QStringLiteral("task ticked"),
             [&](int) { return task && bool(toggleTaskCompletion(ctx, *task, now)); });

    // A card in one of the board's columns, moved to a neighbouring column and back.
    const QList<AcademicTerm> terms = PlanningBoard::visibleTerms(now.date(), 0);
    PracticumPlacement* moving = nullptr;
    std::optional<AcademicTerm> from, to;
    for (PracticumPlacement* card : ctx.fetchOrEmpty<PracticumPlacement>()) {
        const std::optional<AcademicTerm> term = AcademicTerm::parse(card->term());
        const qsizetype column = term ? terms.indexOf(*term) : -1;
        if (column < 0)
            continue;
        for (const AcademicTerm& other : terms) {
            if (other == *term)
                continue;
            // A move the rules allow both ways.
            if (PracticumPlanner::move(ctx, card, other, QTimeZone::systemTimeZone(), now) &&
                PracticumPlanner::move(ctx, card, *term, QTimeZone::systemTimeZone(), now)) {
                moving = card;
                from = *term;
                to = other;
                break;
            }
        }
        if (moving)
            break;
    }
    changeOn(students, ctx, SidebarSection::practicaPlanning, QStringLiteral("card moved"), [&](int run) {
        return moving && bool(PracticumPlanner::move(ctx, moving, run % 2 ? *from : *to,
                                                     QTimeZone::systemTimeZone(), now));
    });
}

void visitAllSectionsAt(int students)
{
    const QString scenario = QStringLiteral("views.rss_all_sections");
    QStringList skipped;
    for (const SidebarSection section : allCases<SidebarSection>()) {
        if (!sections().contains(section) || guard().skips(title(section), students))
            skipped.append(title(section));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.store"));
    if (!bench::writeCaseloadStore(path, students))
        return;
    // The child keeps its settings (the feature tour seen) in the temporary folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(variable), dir.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--visit-sections"), path, skipped.join(u',')});
    // The child prints its line just before it returns from main: what follows is the rest of its
    // exit (the application object, the process's memory given back).
    QByteArray output;
    while (!output.contains('\n') && child.waitForReadyRead(-1))
        output += child.readAllStandardOutput();
    QElapsedTimer exit;
    exit.start();
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return;
    const double exitMs = exit.nsecsElapsed() / 1e6;
    output += child.readAllStandardOutput();
    const QJsonObject result = QJsonDocument::fromJson(output).object();
    QString extra = QStringLiteral("\"rss_mb\":%1,\"peak_rss_mb\":%2,\"store_rss_mb\":%3,\"quit_ms\":%4,"
                                   "\"quit_window_ms\":%5,\"quit_store_ms\":%6")
                        .arg(result.value(u"rss_mb").toDouble(), 0, 'f', 1)
                        .arg(result.value(u"peak_rss_mb").toDouble(), 0, 'f', 1)
                        .arg(result.value(u"store_rss_mb").toDouble(), 0, 'f', 1)
                        .arg(result.value(u"quit_ms").toDouble(), 0, 'f', 3)
                        .arg(result.value(u"quit_window_ms").toDouble(), 0, 'f', 3)
                        .arg(result.value(u"quit_store_ms").toDouble(), 0, 'f', 3);
    extra += QStringLiteral(",\"quit_process_ms\":%1").arg(exitMs, 0, 'f', 3);
    if (!skipped.isEmpty())
        extra += QStringLiteral(",\"skipped_sections\":\"%1\"").arg(skipped.join(u','));
    bench::report(scenario, students, result.value(u"visit_ms").toDouble(), extra);
}

} // namespace

namespace bench {

// --visit-sections PATH [SKIPPED]: opens the store, shows the main window's content and selects
// every section in turn (but those named in SKIPPED, comma-separated), drawing each, then closes
// the window and the store; prints the memory and times as JSON.
int visitSectionsOnce(const QString& path, const QString& skippedList)
{
    const QStringList skipped = skippedList.split(u',', Qt::SkipEmptyParts);
    auto opened = ModelContext::open(path);
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error().text()));
        return 1;
    }
    std::unique_ptr<ModelContext> ctx = std::move(*opened);
    const double storeRss = statusKb("VmRSS:") / 1024.0;
    auto navigation = std::make_unique<AppNavigation>();
    ViewEnvironment env;
    env.navigation = navigation.get();
    env.context = ctx.get();
    auto content = std::make_unique<ContentView>(env);
    const double visitMs = timeMs([&] {
        content->resize(windowSize);
        content->show();
        settle();
        for (const SidebarSection section : allCases<SidebarSection>()) {
            if (skipped.contains(title(section)))
                continue;
            navigation->setSection(section);
            settle();
            content->grab();
        }
    });
    const double rss = statusKb("VmRSS:") / 1024.0;
    const double windowMs = timeMs([&] {
        content.reset();
        settle();
    });
    const double storeMs = timeMs([&] { ctx.reset(); });
    std::printf(
        "{\"visit_ms\":%.3f,\"rss_mb\":%.1f,\"peak_rss_mb\":%.1f,\"store_rss_mb\":%.1f,\"quit_ms\":%.3f,"
        "\"quit_window_ms\":%.3f,\"quit_store_ms\":%.3f}\n",
        visitMs, rss, statusKb("VmHWM:") / 1024.0, storeRss, windowMs + storeMs, windowMs, storeMs);
    return 0;
}

} // namespace bench

BENCH_SCENARIO("views.section")
{
    for (const int students : bench::caseloadSizes())
        sectionsAt(students);
}

BENCH_SCENARIO("views.store_change")
{
    for (const int students : bench::caseloadSizes())
        storeChangesAt(students);
}

BENCH_SCENARIO("views.rss_all_sections")
{
    for (const int students : bench::caseloadSizes())
        visitAllSectionsAt(students);
}
