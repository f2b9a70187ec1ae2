#pragma once

#include "shell/StudentRoute.h"
#include "shell/ViewEnvironment.h"

#include <QStackedWidget>

// A navigation stack with a section's screen at its root. Screens inside it open a student in
// place with openStudent(); the student's screen is pushed above the root and "Back" returns.
class StackedSection : public QStackedWidget {
    Q_OBJECT
public:
    // Takes ownership of content.
    StackedSection(QWidget* content, const ViewEnvironment& environment, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

    // Pushes the destination for route (the student's screen, or "Student not found").
    void push(const StudentRoute& route);
    // Returns to the previous screen; does nothing at the root.
    void pop();
    int depth() const { return count(); }

    // The stack that encloses widget, or null when it is not inside one.
    static StackedSection* enclosing(QWidget* widget);
    // Opens the student from a screen inside a stack; false when there is no enclosing stack.
    static bool openStudent(QWidget* from, const StudentRoute& route);

private:
    QWidget* m_content;
    ViewEnvironment m_env;
};
