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
// By keyboard the sidebar is one Tab stop (the selected row); Up and Down (Home, End) move along
// the rows and select their sections, and Space or Return on the Settings row opens the settings.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    explicit SidebarView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    SidebarNavigationRow* row(SidebarSection section) const { return m_rows.value(section); }
    SidebarNavigationRow* settingsButton() const { return m_settings; }

    // Recomputes the badges at the current time.
    void refreshBadges();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection();
    void moveFocus(qsizetype index);

    ViewEnvironment m_env;
    QHash<SidebarSection, SidebarNavigationRow*> m_rows;
    SidebarNavigationRow* m_settings;
    QList<SidebarNavigationRow*> m_order; // the rows top to bottom, the Settings row last
    QTimer m_redraw;
};
