#pragma once

// The ten sections of the main window, in sidebar order (also the order of the "Go" menu).
// A section's title is at once its display text and its identity, so the usual enumeration
// helpers apply: allCases<SidebarSection>(), title(section), fromTitle<SidebarSection>(text).

#include "model/Enums.h"

#include <QList>
#include <QString>

enum class SidebarSection {
    dashboard,
    students,
    tracker,
    needsContact,
    partners,
    practicaPlanning,
    catalog,
    academicCalendar,
    programSOPs,
    importExport,
};

template<> struct EnumTitles<SidebarSection> {
    static constexpr auto titles = std::to_array<QStringView>(
        {u"Dashboard", u"Students", u"Tracker", u"Needs Contact", u"Partners", u"Practica Planning",
         u"Catalog", u"Academic Calendar", u"Program SOPs", u"Import & Export"});
};

inline size_t qHash(SidebarSection section, size_t seed = 0)
{
    return qHash(title(section), seed);
}

// The symbol drawn beside the section's title (a name from our symbol set, see ui/Symbol.h).
QString systemImage(SidebarSection section);

// One titled group of the sidebar.
struct SidebarGroup {
    QString title;
    QList<SidebarSection> sections;
};

// "Advising", "Program" and "Data", with their sections in order.
const QList<SidebarGroup>& sidebarGroups();

// The digit of the "Go" menu's Ctrl shortcut for the section at this position: 1 to 9 for the
// first nine sections, 0 (no shortcut) for the tenth.
int goShortcutDigit(SidebarSection section);
