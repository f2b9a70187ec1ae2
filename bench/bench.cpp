#include "bench.h"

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

} // namespace bench
