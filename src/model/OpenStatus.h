#pragma once

// Open or closed: the first three statuses of a matter or task (open/to do, in progress,
// waiting) are open; resolved/done and cancelled are closed.

#include "model/Enums.h"

constexpr bool isOpen(MatterStatus status)
{
    return status == MatterStatus::open || status == MatterStatus::inProgress ||
           status == MatterStatus::waiting;
}

constexpr bool isOpen(TaskStatus status)
{
    return status == TaskStatus::toDo || status == TaskStatus::inProgress || status == TaskStatus::waiting;
}
