/*
 * Gives each sidebar section its symbol name, the fixed grouping of sections under three titles,
 * and its "Go" shortcut digit.
 */
#include "shell/SidebarSection.h"

QString systemImage(SidebarSection section)
{
    switch (section) {
    case SidebarSection::dashboard:
        return QStringLiteral("gauge.with.dots.needle.33percent");
    case SidebarSection::students:
        return QStringLiteral("person.2");
    case SidebarSection::tracker:
        return QStringLiteral("checklist");
    case SidebarSection::needsContact:
        return QStringLiteral("bell.badge");
    case SidebarSection::partners:
        return QStringLiteral("building.2");
    case SidebarSection::practicaPlanning:
        return QStringLiteral("rectangle.3.group");
    case SidebarSection::catalog:
        return QStringLiteral("books.vertical");
    case SidebarSection::academicCalendar:
        return QStringLiteral("calendar");
    case SidebarSection::programSOPs:
        return QStringLiteral("list.bullet.clipboard");
    case SidebarSection::importExport:
        return QStringLiteral("arrow.up.arrow.down");
    }
    // Reached only for a value outside the declared enumerators, and gives an empty name.
    return {};
}

const QList<SidebarGroup>& sidebarGroups()
{
    using S = SidebarSection;
    // Built once on first use, so the returned reference stays valid for the whole run.
    static const QList<SidebarGroup> groups{
        {QStringLiteral("Advising"), {S::dashboard, S::students, S::tracker, S::needsContact}},
        {QStringLiteral("Program"), {S::partners, S::practicaPlanning, S::catalog, S::academicCalendar}},
        {QStringLiteral("Data"), {S::programSOPs, S::importExport}},
    };
    return groups;
}

int goShortcutDigit(SidebarSection section)
{
    // Relies on the enum's declared order. For example, dashboard (0) gives 1, programSOPs (8)
    // gives 9, and importExport (9) gives 0.
    const int position = static_cast<int>(section);
    return position <= 8 ? position + 1 : 0;
}
