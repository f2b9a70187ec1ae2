#pragma once

// The two one-click writes of the dashboard's briefing rows. Each looks its record up again by id
// in the context, changes it in place and saves the context once; when the save fails it puts back
// what it wrote (the context is not rolled back) and returns the store's error, whose
// text the screen shows. A record that is gone, or a task that is no longer open, is left alone.

#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QUuid>

class ModelContext;

namespace DashboardActions {

// "Mark task done": the open task becomes done, completed now (AdvisingTask::updateStatus).
// Nothing else is written: no stamp of the matter or the student, no history event.
Result<void, SaveError> markTaskDone(ModelContext& context, const QUuid& taskID, const QDateTime& now);

// "Mark reviewed": the student's timing-review note is emptied, every line at once, and
// localModified becomes now.
Result<void, SaveError> markReviewed(ModelContext& context, const QUuid& studentID, const QDateTime& now);

} // namespace DashboardActions
