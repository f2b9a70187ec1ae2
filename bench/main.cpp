// Orvane benchmarks: one JSON object a line, {"scenario":…, "n":…, "ms":…}.
// Scenarios register themselves with BENCH_SCENARIO; the synthetic caseload generator
// lives in tests/support/Caseload.{h,cpp}. `orvane_bench views store.1000` runs only the scenarios
// named (a name also runs the scenarios under it: "views" runs "views.section", ...).
#include "bench.h"

#include "platform/LocalTimeZone.h"
#include "ui/AppStyle.h"

#include <QApplication>
#include <QStringList>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns on every window whose size limits change; in a bench
// that opens hundreds of windows it would bury the results.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    previousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // As the application does, so that local-time conversions cost what they cost there.
    LocalTimeZone::pinProcessTimeZone();
    // The screens are drawn offscreen unless another platform is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietOffscreenWarnings);
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle);
    const QStringList arguments = app.arguments();
    if (arguments.value(1) == QLatin1String("--open-store"))
        return bench::openStoreOnce(arguments.value(2));
    if (arguments.value(1) == QLatin1String("--visit-sections"))
        return bench::visitSectionsOnce(arguments.value(2), arguments.value(3));
    if (arguments.value(1) == QLatin1String("--click-control"))
        return bench::clickControlOnce(arguments.value(2), arguments.value(3).toInt(), arguments.value(4),
                                       arguments.value(5));
    if (arguments.value(1) == QLatin1String("--import-peak"))
        return bench::importPeakOnce(arguments.value(2), arguments.value(3), arguments.value(4));
    return bench::runAll(arguments.mid(1));
}
