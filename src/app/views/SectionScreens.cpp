#include "app/views/SectionScreens.h"

#include "app/views/SectionPlaceholder.h"
#include "app/views/StackedSection.h"
#include "exchange/views/ImportExportView.h"
#include "students/views/StudentsView.h"

namespace {

// The section's own screen. Sections whose screen is not built yet show a placeholder.
QWidget* makeScreen(SidebarSection section, const ViewEnvironment& environment)
{
    switch (section) {
    case SidebarSection::students:
        if (environment.navigation)
            return new StudentsView(environment);
        break;
    case SidebarSection::importExport:
        if (environment.context)
            return new ImportExportView(environment);
        break;
    case SidebarSection::dashboard:
    case SidebarSection::tracker:
    case SidebarSection::needsContact:
    case SidebarSection::partners:
    case SidebarSection::practicaPlanning:
    case SidebarSection::catalog:
    case SidebarSection::academicCalendar:
    case SidebarSection::programSOPs:
        break;
    }
    return new SectionPlaceholder(title(section), systemImage(section));
}

} // namespace

bool isStackedSection(SidebarSection section)
{
    // Students has its own detail pane; Program SOPs and Import & Export never open a student.
    return section != SidebarSection::students && section != SidebarSection::programSOPs &&
           section != SidebarSection::importExport;
}

QWidget* makeSectionScreen(SidebarSection section, const ViewEnvironment& environment)
{
    QWidget* screen = makeScreen(section, environment);
    if (!isStackedSection(section))
        return screen;
    return new StackedSection(screen, environment);
}
