#pragma once

#include "shell/StudentRoute.h"
#include "shell/ViewEnvironment.h"

#include <QWidget>

class StudentDetailLoader;

// The screen a StudentRoute leads to inside a StackedSection: a "Back" bar above the student's
// detail loader (the detail screen, or "Student not found" when no student has the route's id).
class StudentDestination : public QWidget {
    Q_OBJECT
public:
    StudentDestination(const StudentRoute& route, const ViewEnvironment& environment,
                       QWidget* parent = nullptr);

    StudentRoute route() const { return m_route; }
    StudentDetailLoader* loader() const { return m_loader; }
    // "Student not found" while the placeholder shows, else the student's full name.
    QString shownText() const;

signals:
    void backRequested();

private:
    StudentRoute m_route;
    ViewEnvironment m_env;
    StudentDetailLoader* m_loader;
};
