#pragma once

#include "shell/SidebarSection.h"
#include "shell/ViewEnvironment.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// The main window's detail area: the screen of the selected section (the dashboard when none
// is selected). A change of section replaces the screen by a fresh one that fades in: the old one
// goes and the new one appears whole in the same frame.
class DetailArea : public QWidget {
    Q_OBJECT
public:
    // The narrowest a section's screen is shown at.
    static constexpr int minimumScreenWidth = 681;

    explicit DetailArea(const ViewEnvironment& environment, QWidget* parent = nullptr);

    // The section whose screen is shown.
    SidebarSection shownSection() const { return m_shown; }
    QWidget* screen() const { return m_screen; }

private:
    void showSection(std::optional<SidebarSection> section);
    // Shows screen, just put in the layout, with its layout and visible rows done.
    void showWhole(QWidget* screen);

    ViewEnvironment m_env;
    SidebarSection m_shown = SidebarSection::dashboard;
    QPointer<QWidget> m_screen;
};
