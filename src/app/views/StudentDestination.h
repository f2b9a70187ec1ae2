#pragma once

#include "app/StudentRoute.h"
#include "app/views/ViewEnvironment.h"

#include <QWidget>

class QLabel;

// The screen a StudentRoute leads to inside a StackedSection: the student's name, or
// "Student not found" when no student has the route's id. Re-reads the store on each change.
class StudentDestination : public QWidget {
    Q_OBJECT
public:
    StudentDestination(const StudentRoute& route, const ViewEnvironment& environment,
                       QWidget* parent = nullptr);

    StudentRoute route() const { return m_route; }
    QString shownText() const;

signals:
    void backRequested();

private:
    void refresh();

    StudentRoute m_route;
    ViewEnvironment m_env;
    QLabel* m_name;
};
