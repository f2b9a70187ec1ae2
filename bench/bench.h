#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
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
int runAll(const QStringList& only);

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

struct Registrar {
    Registrar(const char* name, std::function<void()> fn) { registry().push_back({QString::fromUtf8(name), std::move(fn)}); }
};

} // namespace bench

#define BENCH_CONCAT2(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT2(a, b)
#define BENCH_SCENARIO(name) \
    static void BENCH_CONCAT(bench_fn_, __LINE__)(); \
    static bench::Registrar BENCH_CONCAT(bench_reg_, __LINE__)(name, &BENCH_CONCAT(bench_fn_, __LINE__)); \
    static void BENCH_CONCAT(bench_fn_, __LINE__)()
