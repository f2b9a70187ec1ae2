/*
 * Each setter compares before storing, so repeating a value emits nothing. For the optionals,
 * clearing an already empty value counts as no change.
 */
#include "shell/AppNavigation.h"

AppNavigation::AppNavigation(QObject* parent)
    : QObject(parent)
{}

void AppNavigation::setSection(std::optional<SidebarSection> section)
{
    if (m_section == section)
        return;
    m_section = section;
    emit sectionChanged();
}

void AppNavigation::setSelectedStudentID(std::optional<QUuid> id)
{
    if (m_selectedStudentID == id)
        return;
    m_selectedStudentID = id;
    emit selectedStudentIDChanged();
}

void AppNavigation::setNewStudentRequested(bool requested)
{
    if (m_newStudentRequested == requested)
        return;
    m_newStudentRequested = requested;
    emit newStudentRequestedChanged();
}
