/*
 * Wraps one UpdateFeedChecker, which it owns through the Qt parent, and keeps copies of its three
 * states so the getters answer without asking it. The advisor's side goes through the two setters,
 * which store the value, write it to the user settings and push it to the checker. The checker's
 * side arrives through the receive slots, which call those same setters only when the value
 * differs, so a change reported by the service also ends up in the settings. The default
 * constructor builds its checker from the stored settings through storedChecker.
 */
#include "app/AppUpdater.h"

#include "platform/DesktopOpening.h"
#include "shell/AppSettings.h"

#include <QCoreApplication>

AppUpdater::AppUpdater(UpdateFeedChecker* controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{
    // Reparenting makes the checker die with this object; the copies are read afterwards so the
    // properties start out equal to the checker's state without emitting anything.
    m_controller->setParent(this);
    m_canCheckForUpdates = m_controller->canCheckForUpdates();
    m_automaticallyChecksForUpdates = m_controller->automaticallyChecksForUpdates();
    m_automaticallyDownloadsUpdates = m_controller->automaticallyDownloadsUpdates();

    // Values reported by the service are taken on the main thread's event loop, whatever thread sends them.
    connect(m_controller, &UpdateFeedChecker::canCheckForUpdatesChanged, this, &AppUpdater::receiveCanCheck);
    connect(m_controller, &UpdateFeedChecker::automaticallyChecksForUpdatesChanged, this,
            &AppUpdater::receiveAutomaticallyChecks);
    connect(m_controller, &UpdateFeedChecker::automaticallyDownloadsUpdatesChanged, this,
            &AppUpdater::receiveAutomaticallyDownloads);
    // The target is a static function; `this` serves as the connection's context, so the
    // connection is dropped when this object is destroyed.
    connect(m_controller, &UpdateFeedChecker::checkStarted, this, &AppSettings::setUpdateLastCheck);
}

AppUpdater::AppUpdater(QObject* parent)
    : AppUpdater(storedChecker(QStringLiteral(ORVANE_VERSION)), parent)
{}

UpdateFeedChecker* AppUpdater::storedChecker(const QString& version)
{
    // The switches and last check are restored before the constructor reads them back, so the
    // initial copies match the stored settings.
    auto* checker = new UpdateFeedChecker(version, AppSettings::updateFeedURL());
    checker->setAutomaticallyChecksForUpdates(AppSettings::updateAutomaticallyChecks());
    checker->setAutomaticallyDownloadsUpdates(AppSettings::updateAutomaticallyDownloads());
    checker->setLastCheck(AppSettings::updateLastCheck());
    return checker;
}

void AppUpdater::setAutomaticallyChecksForUpdates(bool on)
{
    // Only the signal depends on a change; the settings and the checker are written on every call,
    // so repeating the current value still brings both into line with it.
    if (m_automaticallyChecksForUpdates != on) {
        m_automaticallyChecksForUpdates = on;
        emit automaticallyChecksForUpdatesChanged(on);
    }
    AppSettings::setUpdateAutomaticallyChecks(on);
    m_controller->setAutomaticallyChecksForUpdates(on);
}

void AppUpdater::setAutomaticallyDownloadsUpdates(bool on)
{
    if (m_automaticallyDownloadsUpdates != on) {
        m_automaticallyDownloadsUpdates = on;
        emit automaticallyDownloadsUpdatesChanged(on);
    }
    AppSettings::setUpdateAutomaticallyDownloads(on);
    m_controller->setAutomaticallyDownloadsUpdates(on);
}

void AppUpdater::checkForUpdates()
{
    m_controller->checkForUpdates();
}

QString AppUpdater::updateHost() const
{
    return m_controller->feedURL().host();
}

bool AppUpdater::openDownloadPage(const UpdateRelease& release)
{
    // Any other scheme, including an empty URL, is refused and nothing is opened.
    if (release.downloadPage.scheme() != QLatin1String("https"))
        return false;
    return DesktopOpening::open(release.downloadPage);
}

void AppUpdater::receiveCanCheck(bool canCheck)
{
    if (m_canCheckForUpdates == canCheck)
        return;
    m_canCheckForUpdates = canCheck;
    emit canCheckForUpdatesChanged(canCheck);
}

void AppUpdater::receiveAutomaticallyChecks(bool on)
{
    // The comparison ends the round trip: if the checker reports back the value the setter pushed
    // to it, the copy already matches and nothing more happens.
    if (on != m_automaticallyChecksForUpdates)
        setAutomaticallyChecksForUpdates(on);
}

void AppUpdater::receiveAutomaticallyDownloads(bool on)
{
    if (on != m_automaticallyDownloadsUpdates)
        setAutomaticallyDownloadsUpdates(on);
}
