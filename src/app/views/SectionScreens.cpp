#include "app/views/SectionScreens.h"

#include "app/views/SectionPlaceholder.h"
#include "app/views/StackedSection.h"
#include "calendar/views/AcademicCalendarView.h"
#include "catalog/views/CatalogView.h"
#include "dashboard/views/DashboardView.h"
#include "exchange/views/ImportExportView.h"
#include "interactions/views/NeedsContactView.h"
#include "matters/views/TrackerView.h"
#include "partners/views/PartnersView.h"
#include "placements/views/PracticaPlanningView.h"
#include "sops/views/ProgramSOPsView.h"
#include "students/views/StudentsView.h"

namespace {

// Follows the screen's requests to open a student by pushing the student's screen onto the stack
// that encloses it at the time of the request.
template <typename Screen>
Screen* opensStudentsInPlace(Screen* screen, void (Screen::*request)(const StudentRoute&))
{
    QObject::connect(screen, request, screen,
                     [screen](const StudentRoute& route) { StackedSection::openStudent(screen, route); });
    return screen;
}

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
    case SidebarSection::needsContact:
        if (environment.context)
            return opensStudentsInPlace(new NeedsContactView(*environment.context),
                                        &NeedsContactView::openStudentRequested);
        break;
    case SidebarSection::academicCalendar:
        return new AcademicCalendarView;
    case SidebarSection::programSOPs:
        if (environment.context)
            return new ProgramSOPsView(environment);
        break;
    case SidebarSection::partners:
        if (environment.context)
            return new PartnersView(environment);
        break;
    case SidebarSection::practicaPlanning:
        if (environment.context)
            return new PracticaPlanningView(environment);
        break;
    case SidebarSection::catalog:
        if (environment.context)
            return new CatalogView(*environment.context);
        break;
    case SidebarSection::tracker:
        if (environment.context)
            return opensStudentsInPlace(new TrackerView(*environment.context), &TrackerView::openStudentRequested);
        break;
    case SidebarSection::dashboard:
        return opensStudentsInPlace(new DashboardView(environment), &DashboardView::openStudentRequested);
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
