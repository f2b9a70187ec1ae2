#pragma once

#include <QObject>

class AppUpdater;
class QWidget;

// Shows what an update check found: every answer to a check the advisor asked for, and a newer
// version found in the background (whose download page opens at once when automatic downloads are on).
// Background checks that find nothing or fail stay silent. Create one beside the AppUpdater.
class UpdateCheckAlerts : public QObject {
    Q_OBJECT
public:
    UpdateCheckAlerts(AppUpdater& updater, QWidget* dialogParent = nullptr);
};
