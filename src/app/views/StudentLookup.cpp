/*
 * Lets views use a ViewEnvironment without checking for an open store: with no context, lookups
 * give none and change watching connects nothing.
 */
#include "app/views/StudentLookup.h"

#include "model/ModelContext.h"
#include "model/Student.h"

std::optional<QString> studentDisplayName(const ViewEnvironment& environment, const QUuid& id)
{
    if (!environment.context)
        return std::nullopt;
    const Student* student = environment.context->find<Student>(id);
    if (!student)
        return std::nullopt;
    return student->fullName();
}

void watchStudentChanges(const ViewEnvironment& environment, QObject* receiver,
                         std::function<void()> onChange)
{
    if (environment.context)
        QObject::connect(environment.context, &ModelContext::changed, receiver, std::move(onChange));
}
