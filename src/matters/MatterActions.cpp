#include "matters/MatterActions.h"

#include "model/Advising.h"
#include "model/ModelContext.h"

Result<void, SaveError> applyMatterStatus(ModelContext& ctx, AdvisingMatter& matter, MatterStatus status,
                                          const QDateTime& now)
{
    return writeAndSave(ctx, [&] { matter.changeStatus(status, QString(), now); });
}

Result<void, SaveError> deleteMatter(ModelContext& ctx, AdvisingMatter& matter)
{
    return writeAndSave(ctx, [&] { ctx.remove(&matter); });
}

Result<void, SaveError> toggleTaskCompletion(ModelContext& ctx, AdvisingTask& task, const QDateTime& now)
{
    return writeAndSave(ctx, [&] {
        task.updateStatus(task.status() == TaskStatus::done ? TaskStatus::toDo : TaskStatus::done, now);
    });
}

Result<void, SaveError> deleteTask(ModelContext& ctx, AdvisingTask& task)
{
    return writeAndSave(ctx, [&] { ctx.remove(&task); });
}
