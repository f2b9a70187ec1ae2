#pragma once

#include "shell/SidebarSection.h"
#include "shell/ViewEnvironment.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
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

    // Takes footer over and stands it, while it is shown, at the foot of the sidebar across its
    // width, below the list: the list's scroller ends above it, so it covers no row at any size.
    // While the rows fit above it, showing or hiding it moves none of them; where they do not (a
    // small window, a long text), the list scrolls just far enough that the Settings row stays
    // whole in sight. Its owner shows and hides it.
    void setFooter(QWidget* footer);
    QWidget* footer() const { return m_footer; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelection();
    void moveFocus(qsizetype index);
    void keepSettingsInSight();

    ViewEnvironment m_env;
    QHash<SidebarSection, SidebarNavigationRow*> m_rows;
    SidebarNavigationRow* m_settings;
    QList<SidebarNavigationRow*> m_order; // the rows top to bottom, the Settings row last
    QScrollArea* m_scroll;
    QVBoxLayout* m_footerLayout;
    QWidget* m_footer = nullptr;
    QTimer m_redraw;
};
