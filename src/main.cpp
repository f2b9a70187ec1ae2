#include "app/AppIdentity.h"
#include "app/SingleInstance.h"
#include "app/views/AppIcon.h"
#include "app/views/MyApp.h"
#include "model/ModelContext.h"
#include "platform/DesktopMotion.h"
#include "platform/LocalTimeZone.h"
#include "ui/AppStyle.h"
#include "ui/Theme.h"

#include <QApplication>

#include <csignal>

namespace {

int run(int& argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // The desktop matches the windows to the installed entry (and its icon) by this id.
    QApplication::setDesktopFileName(AppIdentity::desktopEntryId);
    QApplication::setWindowIcon(AppIcon::icon());
    QApplication::setStyle(new AppStyle);
    // ORVANE_APPEARANCE=dark forces the dark appearance (otherwise the desktop's palette is used).
    if (qEnvironmentVariable("ORVANE_APPEARANCE") == QLatin1String("dark"))
        QApplication::setPalette(Theme::darkPalette());

    // A second launch on the same store brings the running one forward and ends.
    SingleInstance instance(ModelContext::defaultStorePath());
    if (instance.start() == SingleInstance::Outcome::handedOver)
        return 0;

    // The desktop's wish for less motion holds for the whole run.
    Theme::setReduceMotion(DesktopMotion::prefersReducedMotion());

    MyApp orvane;
    QObject::connect(&instance, &SingleInstance::activationRequested, &orvane, &MyApp::activate);
    orvane.start();
    const int status = app.exec();
    orvane.closeStoreForExit();
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    LocalTimeZone::pinProcessTimeZone();
    // Past a file-size limit (ulimit -f) a write then fails with "File too large", which every
    // writer reports, instead of the signal ending the application.
    std::signal(SIGXFSZ, SIG_IGN);
    return run(argc, argv);
}
