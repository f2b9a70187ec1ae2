#include "bench.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace bench {

std::vector<Scenario>& registry()
{
    static std::vector<Scenario> scenarios;
    return scenarios;
}

int runAll(const QStringList& only)
{
    for (const Scenario& s : registry()) {
        const bool chosen = only.isEmpty() || std::any_of(only.begin(), only.end(), [&](const QString& name) {
                                return s.name == name || s.name.startsWith(name + QLatin1Char('.'));
                            });
        if (!chosen)
            continue;
        s.run();
    }
    return 0;
}

QList<int> caseloadSizes()
{
    QList<int> out;
    for (const QString& part :
         qEnvironmentVariable("ORVANE_BENCH_STUDENTS").split(u',', Qt::SkipEmptyParts)) {
        if (const int n = part.trimmed().toInt(); n > 0)
            out.append(n);
    }
    return out.isEmpty() ? QList<int>{1'000, 10'000, 20'000} : out;
}

qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void report(const QString& scenario, qint64 n, double ms, const QString& extraJson)
{
    QString line =
        QStringLiteral("{\"scenario\":\"%1\",\"n\":%2,\"ms\":%3").arg(scenario).arg(n).arg(ms, 0, 'f', 3);
    if (!extraJson.isEmpty())
        line += QLatin1Char(',') + extraJson;
    line += QLatin1Char('}');
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

double timeMs(const std::function<void()>& fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

Stats stats(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return {median, samples.front()};
}

void report(const QString& scenario, qint64 n, int runs, Stats ms, const QString& extraJson)
{
    QString extra = QStringLiteral("\"runs\":%1,\"best_ms\":%2").arg(runs).arg(ms.best, 0, 'f', 3);
    if (!extraJson.isEmpty())
        extra += QLatin1Char(',') + extraJson;
    report(scenario, n, ms.median, extra);
}

std::optional<std::vector<Stats>> sampleInTurn(int runs, const std::vector<Side>& sides)
{
    std::vector<std::vector<double>> samples(sides.size());
    for (int run = 0; run < runs; ++run) {
        for (size_t side = 0; side < sides.size(); ++side) {
            const std::optional<double> ms = sides[side]();
            if (!ms)
                return std::nullopt;
            samples[side].push_back(*ms);
        }
    }
    std::vector<Stats> result;
    for (std::vector<double>& side : samples)
        result.push_back(stats(std::move(side)));
    return result;
}

QString sideJson(const QString& name, Stats side)
{
    return QStringLiteral("\"%1_ms\":%2,\"%1_best_ms\":%3")
        .arg(name)
        .arg(side.median, 0, 'f', 3)
        .arg(side.best, 0, 'f', 3);
}

QString ratioJson(const QString& name, Stats a, Stats b)
{
    return QStringLiteral("\"%1\":%2,\"%1_best\":%3")
        .arg(name)
        .arg(a.median / b.median, 0, 'f', 2)
        .arg(a.best / b.best, 0, 'f', 2);
}

} // namespace bench
