#include "app/views/StudentLookup.h"

std::optional<QString> studentDisplayName(const ViewEnvironment& environment, const QUuid& id)
{
    Q_UNUSED(environment);
    Q_UNUSED(id);
    return std::nullopt;
}

void watchStudentChanges(const ViewEnvironment& environment, QObject* receiver,
                         std::function<void()> onChange)
{
    Q_UNUSED(environment);
    Q_UNUSED(receiver);
    Q_UNUSED(onChange);
}
