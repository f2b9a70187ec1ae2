#include "dashboard/DashboardActions.h"

#include "matters/MatterActions.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/OpenStatus.h"
#include "model/Student.h"
#include "model/TimelineReview.h"

namespace DashboardActions {

Result<void, SaveError> markTaskDone(ModelContext& context, const QUuid& taskID, const QDateTime& now)
{
    AdvisingTask* task = context.find<AdvisingTask>(taskID);
    if (!task || !isOpen(task->status()))
        return {};
    // On an open task the completion toggle is exactly "done, completed now", with its restore.
    return toggleTaskCompletion(context, *task, now);
}

Result<void, SaveError> markReviewed(ModelContext& context, const QUuid& studentID, const QDateTime& now)
{
    Student* student = context.find<Student>(studentID);
    if (!student)
        return {};
    return markTimelineReviewed(context, *student, now);
}

} // namespace DashboardActions
