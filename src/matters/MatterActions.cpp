#include "matters/MatterActions.h"

#include "model/Advising.h"
#include "model/ModelContext.h"

Result<void, StoreError> applyMatterStatus(ModelContext& ctx, AdvisingMatter& matter, MatterStatus status)
{
    const MatterStatus statusBefore = matter.status();
    const std::optional<QDateTime> resolvedBefore = matter.resolvedDate();
    const QDateTime stampBefore = matter.localModified();
    const QList<MatterEvent*> eventsBefore = matter.events();

    matter.changeStatus(status, QString());
    auto saved = ctx.save();
    if (saved)
        return saved;

    QList<MatterEvent*> kept;
    QList<MatterEvent*> added;
    for (MatterEvent* event : matter.events())
        (eventsBefore.contains(event) ? kept : added).append(event);
    matter.setStatus(statusBefore);
    matter.setResolvedDate(resolvedBefore);
    matter.setLocalModified(stampBefore);
    if (!added.isEmpty()) {
        matter.setEvents(kept);
        for (MatterEvent* event : added)
            ctx.remove(event);
    }
    return saved;
}

Result<void, StoreError> deleteMatter(ModelContext& ctx, AdvisingMatter& matter)
{
    ctx.remove(&matter);
    auto saved = ctx.save();
    if (!saved)
        ctx.rollback();
    return saved;
}

Result<void, StoreError> toggleTaskCompletion(ModelContext& ctx, AdvisingTask& task)
{
    const TaskStatus statusBefore = task.status();
    const std::optional<QDateTime> completedBefore = task.completedDate();
    task.updateStatus(statusBefore == TaskStatus::done ? TaskStatus::toDo : TaskStatus::done);
    auto saved = ctx.save();
    if (!saved) {
        task.setStatus(statusBefore);
        task.setCompletedDate(completedBefore);
    }
    return saved;
}

Result<void, StoreError> deleteTask(ModelContext& ctx, AdvisingTask& task)
{
    ctx.remove(&task);
    auto saved = ctx.save();
    if (!saved)
        ctx.rollback();
    return saved;
}
