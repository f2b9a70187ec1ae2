#pragma once

#include "platform/UpdateFeedChecker.h"

#include <QObject>

// The application's view of the update service: mirrors its can-check state and its two automatic
// switches, and starts checks. One instance, owned by the application object for the whole run; used on
// the main thread. Properties notify only when their value changes.
class AppUpdater : public QObject {
    Q_OBJECT
public:
    // Takes ownership of controller. The switches the controller reports, and the start of each check,
    // are kept in the user settings.
    explicit AppUpdater(UpdateFeedChecker* controller, QObject* parent = nullptr);
    // Over a checker of the running version with the stored feed address, switches and last check.
    explicit AppUpdater(QObject* parent = nullptr);
    // A checker of version over the stored feed address, switches and last check.
    static UpdateFeedChecker* storedChecker(const QString& version);

    UpdateFeedChecker* controller() const { return m_controller; }

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    bool automaticallyDownloadsUpdates() const { return m_automaticallyDownloadsUpdates; }
    // Stores the value and writes it through to the service and the user settings on every call.
    void setAutomaticallyChecksForUpdates(bool on);
    void setAutomaticallyDownloadsUpdates(bool on);

    // Starts a check; its answer comes through the service's result signals.
    void checkForUpdates();
    // The host the check asks, for the texts that name it.
    QString updateHost() const;
    // Opens a release's download page in the browser (nothing is downloaded or run by Orvane).
    static bool openDownloadPage(const UpdateRelease& release);

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool on);
    void automaticallyDownloadsUpdatesChanged(bool on);

private:
    void receiveCanCheck(bool canCheck);
    void receiveAutomaticallyChecks(bool on);
    void receiveAutomaticallyDownloads(bool on);

    UpdateFeedChecker* m_controller;
    bool m_canCheckForUpdates = false;
    bool m_automaticallyChecksForUpdates = false;
    bool m_automaticallyDownloadsUpdates = false;
};
