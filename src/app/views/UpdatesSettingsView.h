#pragma once

#include <QWidget>

class AppUpdater;
class QCheckBox;
class QLabel;
class QPushButton;

// The Updates settings tab: "Check for Updates…" and the two automatic-update switches.
class UpdatesSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit UpdatesSettingsView(AppUpdater& updater, QWidget* parent = nullptr);

    QString checkNote() const;
    QSize sizeHint() const override;

private:
    QWidget* m_page = nullptr;
    void refresh();

    AppUpdater& m_updater;
    QPushButton* m_check;
    QLabel* m_checkNote;
    QCheckBox* m_autoCheck;
    QCheckBox* m_autoDownload;
};
