#pragma once

#include "shell/SidebarSection.h"

#include <QObject>
#include <QUuid>

#include <optional>

// The main window's shared navigation state: the selected section, the student the Students
// screen should show, and a one-shot request for the add-student sheet. Lives on the main
// thread for the whole run (the application object owns the one instance). Every setter
// stores the value and emits its signal only when the value actually changes.
class AppNavigation : public QObject {
    Q_OBJECT
public:
    explicit AppNavigation(QObject* parent = nullptr);

    // The selected section; none is allowed and shows the dashboard. Starts on the dashboard.
    std::optional<SidebarSection> section() const { return m_section; }
    void setSection(std::optional<SidebarSection> section);

    std::optional<QUuid> selectedStudentID() const { return m_selectedStudentID; }
    void setSelectedStudentID(std::optional<QUuid> id);

    bool newStudentRequested() const { return m_newStudentRequested; }
    void setNewStudentRequested(bool requested);

signals:
    void sectionChanged();
    void selectedStudentIDChanged();
    void newStudentRequestedChanged();

private:
    std::optional<SidebarSection> m_section = SidebarSection::dashboard;
    std::optional<QUuid> m_selectedStudentID;
    bool m_newStudentRequested = false;
};
