#include "app/views/UpdateCheckAlerts.h"

#include "app/AppUpdater.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

UpdateCheckAlerts::UpdateCheckAlerts(AppUpdater& updater, QWidget* dialogParent)
    : QObject(&updater)
{
    QPointer<QWidget> parent(dialogParent);
    UpdateFeedChecker* checker = updater.controller();
    connect(checker, &UpdateFeedChecker::updateFound, this,
            [parent, &updater](const UpdateRelease& release, bool userInitiated) {
                if (!userInitiated && updater.automaticallyDownloadsUpdates()) {
                    AppUpdater::openDownloadPage(release);
                    return;
                }
                QMessageBox box(QMessageBox::Information, QStringLiteral("Software Update"),
                                QStringLiteral("Orvane %1 is available.").arg(release.version),
                                QMessageBox::NoButton, parent);
                box.setInformativeText(release.notes);
                QPushButton* open =
                    box.addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
                box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
                box.exec();
                if (box.clickedButton() == open)
                    AppUpdater::openDownloadPage(release);
            });
    connect(checker, &UpdateFeedChecker::noUpdateFound, this, [parent](bool userInitiated) {
        if (userInitiated)
            QMessageBox::information(parent, QStringLiteral("Software Update"),
                                     QStringLiteral("You're up to date. Orvane %1 is the newest version.")
                                         .arg(QStringLiteral(ORVANE_VERSION)));
    });
    connect(checker, &UpdateFeedChecker::checkFailed, this,
            [parent](const QString& message, bool userInitiated) {
                if (userInitiated)
                    QMessageBox::warning(parent, QStringLiteral("Software Update"), message);
            });
}
