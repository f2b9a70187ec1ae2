/*
 * Turns the update checker's three outcomes into non-blocking alert boxes. The object is parented
 * to the updater, so it is deleted with it. Each handler first sorts checks the advisor asked for
 * from background ones, then show() builds the box, replacing any alert still on screen, and the
 * handler adds the buttons and opens it.
 */
#include "app/views/UpdateCheckAlerts.h"

#include "app/AppUpdater.h"
#include "ui/AlertBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

UpdateCheckAlerts::UpdateCheckAlerts(AppUpdater& updater, QWidget* dialogParent)
    : QObject(&updater)
    , m_parent(dialogParent)
{
    UpdateFeedChecker* checker = updater.controller();
    connect(
        checker, &UpdateFeedChecker::updateFound, this,
        [this, &updater](const UpdateRelease& release, bool userInitiated) {
            // A background find with automatic downloads on skips the alert and opens the download
            // page; a requested find, or a background one with automatic downloads off, shows the
            // alert.
            if (!userInitiated && updater.automaticallyDownloadsUpdates()) {
                AppUpdater::openDownloadPage(release);
                return;
            }
            AlertBox* box =
                show(QStringLiteral("Orvane %1 is available.").arg(release.version), release.notes, false);
            QPushButton* open = box->addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
            box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
            box->setDefaultButton(open);
            // The release is captured by value, so the button still has it after this handler has
            // returned.
            connect(open, &QPushButton::clicked, this, [release] { AppUpdater::openDownloadPage(release); });
            box->open();
        });
    connect(checker, &UpdateFeedChecker::noUpdateFound, this, [this](bool userInitiated) {
        if (!userInitiated)
            return;
        AlertBox* box = show(
            QStringLiteral("You're up to date."),
            QStringLiteral("Orvane %1 is the newest version.").arg(QStringLiteral(ORVANE_VERSION)), false);
        box->addButton(QMessageBox::Ok);
        box->open();
    });
    connect(checker, &UpdateFeedChecker::checkFailed, this,
            [this](const QString& message, bool userInitiated) {
                if (!userInitiated)
                    return;
                AlertBox* box = show(QStringLiteral("Couldn't check for updates"), message, true);
                box->addButton(QMessageBox::Ok);
                box->open();
            });
}

AlertBox* UpdateCheckAlerts::shownAlert() const
{
    return m_shown;
}

AlertBox* UpdateCheckAlerts::show(const QString& text, const QString& details, bool warning)
{
    // One answer on screen at a time: a newer one replaces it.
    if (m_shown)
        m_shown->close();
    // Over the window the advisor is in (the settings, say), else over the main window.
    QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : m_parent.data();
    auto* box = new AlertBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                             QStringLiteral("Software Update"), text, details, parent);
    // Closing deletes the box, and m_shown, being a QPointer, then reads null, so shownAlert never
    // hands out a deleted box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_shown = box;
    return box;
}
