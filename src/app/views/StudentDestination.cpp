/*
 * Stacks a flat "Back" button over a StudentDetailLoader for the route's id; the button's click is
 * re-emitted as backRequested for the enclosing stack to handle.
 */
#include "app/views/StudentDestination.h"

#include "model/ModelContext.h"
#include "model/Student.h"
#include "students/views/StudentDetailLoader.h"
#include "ui/Symbol.h"

#include <QPushButton>
#include <QVBoxLayout>

StudentDestination::StudentDestination(const StudentRoute& route, const ViewEnvironment& environment,
                                       QWidget* parent)
    : QWidget(parent)
    , m_route(route)
    , m_env(environment)
    , m_loader(new StudentDetailLoader(environment.context, route.id, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* back = new QPushButton(Symbol::icon(u"chevron.left", palette().color(QPalette::ButtonText)),
                                 QStringLiteral("Back"), this);
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, &StudentDestination::backRequested);
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addWidget(m_loader, 1);
}

QString StudentDestination::shownText() const
{
    // With no context nothing can be looked up, and a loader showing its placeholder has no
    // student, so both cases answer before any lookup.
    if (m_loader->showsPlaceholder() || !m_env.context)
        return QStringLiteral("Student not found");
    const Student* s = m_env.context->find<Student>(m_route.id);
    // The lookup runs on every call, so a student removed since the loader was built also reads as
    // not found.
    return s ? s->fullName() : QStringLiteral("Student not found");
}
