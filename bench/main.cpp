// Orvane benchmarks: one JSON object a line, {"scenario":…, "n":…, "ms":…}.
// Scenarios register themselves with BENCH_SCENARIO; the synthetic caseload generator
// lives in tests/support/Caseload.{h,cpp}.
#include "bench.h"

#include "platform/LocalTimeZone.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    // As the application does, so that local-time conversions cost what they cost there.
    LocalTimeZone::pinProcessTimeZone();
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--open-store"))
        return bench::openStoreOnce(app.arguments().value(2));
    const QStringList only = app.arguments().mid(1);
    return bench::runAll(only);
}
