#include "app/views/SectionScreens.h"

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
template<typename Screen>
Screen* opensStudentsInPlace(Screen* screen, void (Screen::*request)(const StudentRoute&))
{
    QObject::connect(screen, request, screen,
                     [screen](const StudentRoute& route) { StackedSection::openStudent(screen, route); });
    return screen;
}

// The section's own screen.
QWidget* makeScreen(SidebarSection section, const ViewEnvironment& environment)
{
    switch (section) {
    case SidebarSection::students:
        return new StudentsView(environment);
    case SidebarSection::importExport:
        return new ImportExportView(environment);
    case SidebarSection::needsContact:
        return opensStudentsInPlace(new NeedsContactView(environment),
                                    &NeedsContactView::openStudentRequested);
    case SidebarSection::academicCalendar:
        return new AcademicCalendarView(environment);
    case SidebarSection::programSOPs:
        return new ProgramSOPsView(environment);
    case SidebarSection::partners:
        return new PartnersView(environment);
    case SidebarSection::practicaPlanning:
        return new PracticaPlanningView(environment);
    case SidebarSection::catalog:
        return new CatalogView(environment);
    case SidebarSection::tracker:
        return opensStudentsInPlace(new TrackerView(environment), &TrackerView::openStudentRequested);
    case SidebarSection::dashboard:
        return opensStudentsInPlace(new DashboardView(environment), &DashboardView::openStudentRequested);
    }
    Q_UNREACHABLE();
}

} // namespace

bool isStackedSection(SidebarSection section)
{
    // Every section says it here, so a new one cannot be stacked (or not) by default.
    switch (section) {
    case SidebarSection::dashboard:
    case SidebarSection::tracker:
    case SidebarSection::needsContact:
    case SidebarSection::partners:
    case SidebarSection::practicaPlanning:
    case SidebarSection::catalog:
    case SidebarSection::academicCalendar:
        return true;               // they open a student over their screen
    case SidebarSection::students: // its own detail pane shows the student
    case SidebarSection::programSOPs:
    case SidebarSection::importExport: // neither opens a student
        return false;
    }
    Q_UNREACHABLE();
}

QWidget* makeSectionScreen(SidebarSection section, const ViewEnvironment& environment)
{
    Q_ASSERT(environment.navigation && environment.context);
    QWidget* screen = makeScreen(section, environment);
    if (!isStackedSection(section))
        return screen;
    return new StackedSection(screen, environment);
}
