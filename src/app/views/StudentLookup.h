#pragma once

#include "app/views/ViewEnvironment.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

// The display name of the student with this id in the open store, or none when there is none.
std::optional<QString> studentDisplayName(const ViewEnvironment& environment, const QUuid& id);

// Calls onChange (with receiver as context) whenever the open store changes.
void watchStudentChanges(const ViewEnvironment& environment, QObject* receiver,
                         std::function<void()> onChange);
