#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace bench {

struct Scenario {
    QString name;
    std::function<void()> run;
};

std::vector<Scenario>& registry();
// Opens the store at path once and prints its time and peak memory as JSON (the child side of
// the store scenarios).
int openStoreOnce(const QString& path);
// --visit-sections PATH [SKIPPED]: the child side of views.rss_all_sections (bench_views.cpp).
int visitSectionsOnce(const QString& path, const QString& skippedList);
// --click-control PATH N SECTION CONTROL: the child side of views.controls (bench_controls.cpp).
int clickControlOnce(const QString& path, int students, const QString& section, const QString& control);
// --import-peak students|backup PATH STORE: the child side of the import_peak scenarios
// (bench_import_peak.cpp).
int importPeakOnce(const QString& kind, const QString& path, const QString& store);
// Runs the scenarios named in only (all when empty); a name also runs every scenario under it
// ("views" runs "views.section", "views.store_change", ...).
int runAll(const QStringList& only);

// The caseload sizes of the screen scenarios: those of ORVANE_BENCH_STUDENTS (comma-separated), or
// 1,000, 10,000 and 20,000 students.
QList<int> caseloadSizes();

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), or 0.
qint64 statusKb(const char* field);

// Prints one result line: {"scenario":name,"n":n,"ms":ms} plus any extra "key":value pairs.
void report(const QString& scenario, qint64 n, double ms, const QString& extraJson = {});

// Times fn once and returns milliseconds.
double timeMs(const std::function<void()>& fn);

// The median and the best of several samples (milliseconds, bytes, ...).
struct Stats {
    double median = 0;
    double best = 0;
};
Stats stats(std::vector<double> samples);

// Prints the result line of a scenario run several times: "ms" is the median, then "runs",
// "best_ms" and any extra "key":value pairs.
void report(const QString& scenario, qint64 n, int runs, Stats ms, const QString& extraJson = {});

// One side of a side-by-side comparison: runs once and returns its time in milliseconds, or
// nothing when it failed.
using Side = std::function<std::optional<double>()>;

// Runs every side once a run, in turn, for `runs` runs, so that a slow spell of the machine falls
// on every side alike. Returns each side's median and best, in the order given, or nothing as soon
// as a run fails.
std::optional<std::vector<Stats>> sampleInTurn(int runs, const std::vector<Side>& sides);

// The keys of the other side of a comparison: "<name>_ms" (its median) and "<name>_best_ms".
QString sideJson(const QString& name, Stats side);

// The keys comparing two sides: "<name>" (a's median over b's) and "<name>_best" (a's best over
// b's).
QString ratioJson(const QString& name, Stats a, Stats b);

struct Registrar {
    Registrar(const char* name, std::function<void()> fn)
    {
        registry().push_back({QString::fromUtf8(name), std::move(fn)});
    }
};

} // namespace bench

#define BENCH_CONCAT2(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT2(a, b)
#define BENCH_SCENARIO(name)                                                                                 \
    static void BENCH_CONCAT(bench_fn_, __LINE__)();                                                         \
    static bench::Registrar BENCH_CONCAT(bench_reg_, __LINE__)(name, &BENCH_CONCAT(bench_fn_, __LINE__));    \
    static void BENCH_CONCAT(bench_fn_, __LINE__)()
