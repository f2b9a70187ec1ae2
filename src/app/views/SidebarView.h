#pragma once

#include "shell/SidebarSection.h"
#include "shell/ViewEnvironment.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class SidebarNavigationRow;

// The main window's sidebar, titled "Orvane": the ten sections in the groups "Advising",
// "Program" and "Data", then the Settings button. The selected row follows the navigation
// state; clicking a row selects its section. The Needs Contact and Tracker badges are
// recomputed every 60 seconds and whenever the store or the navigation changes.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    explicit SidebarView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    SidebarNavigationRow* row(SidebarSection section) const { return m_rows.value(section); }
    SidebarNavigationRow* settingsButton() const { return m_settings; }

    // Recomputes the badges at the current time.
    void refreshBadges();

private:
    void showSelection();

    ViewEnvironment m_env;
    QHash<SidebarSection, SidebarNavigationRow*> m_rows;
    SidebarNavigationRow* m_settings;
    QTimer m_redraw;
};
