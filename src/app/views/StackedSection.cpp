/*
 * Keeps a section's root screen at index 0 of a stacked widget and pushes student destinations
 * above it. Each pushed destination's backRequested is wired to pop, and openStudent walks up the
 * parent chain from any widget to the nearest stack.
 */
#include "app/views/StackedSection.h"

#include "app/views/StudentDestination.h"

StackedSection::StackedSection(QWidget* content, const ViewEnvironment& environment, QWidget* parent)
    : QStackedWidget(parent)
    , m_content(content)
    , m_env(environment)
{
    addWidget(content);
}

void StackedSection::push(const StudentRoute& route)
{
    auto* destination = new StudentDestination(route, m_env, this);
    connect(destination, &StudentDestination::backRequested, this, &StackedSection::pop);
    setCurrentIndex(addWidget(destination));
}

void StackedSection::pop()
{
    // The root screen is never removed, so pop at depth one does nothing.
    if (count() <= 1)
        return;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    // deleteLater rather than delete, since pop runs from the destination's own Back click.
    top->deleteLater();
    setCurrentIndex(count() - 1);
}

StackedSection* StackedSection::enclosing(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<StackedSection*>(w))
            return stack;
    }
    return nullptr;
}

bool StackedSection::openStudent(QWidget* from, const StudentRoute& route)
{
    StackedSection* stack = enclosing(from);
    if (!stack)
        return false;
    stack->push(route);
    return true;
}
