#pragma once

#include "ui/AlertBox.h"

#include <QObject>
#include <QPointer>

class AppUpdater;
class QWidget;

// Shows what an update check found: every answer to a check the advisor asked for, and a newer
// version found in the background (whose download page opens at once when automatic downloads are on).
// Background checks that find nothing or fail stay silent. The alerts never block: each opens over
// the active window (dialogParent when none is) and closes itself. Create one beside the AppUpdater (the
// application object does).
class UpdateCheckAlerts : public QObject {
    Q_OBJECT
public:
    UpdateCheckAlerts(AppUpdater& updater, QWidget* dialogParent = nullptr);

    // The alert on screen, if any.
    AlertBox* shownAlert() const;

private:
    AlertBox* show(const QString& text, const QString& details, bool warning);

    QPointer<QWidget> m_parent;
    QPointer<AlertBox> m_shown;
};
