#include "bench.h"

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
        if (!only.isEmpty() && !only.contains(s.name))
            continue;
        s.run();
    }
    return 0;
}

void report(const QString& scenario, qint64 n, double ms, const QString& extraJson)
{
    QString line = QStringLiteral("{\"scenario\":\"%1\",\"n\":%2,\"ms\":%3").arg(scenario).arg(n).arg(ms, 0, 'f', 3);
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

} // namespace bench
