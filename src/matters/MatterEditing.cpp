#include "matters/MatterEditing.h"

#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/OpenStatus.h"
#include "model/Student.h"

#include <algorithm>

QString MatterEditingError::text() const
{
    switch (kind) {
    case Kind::noStudent:
        return QStringLiteral("Select a student for this matter.");
    case Kind::blankTitle:
        return QStringLiteral("Enter a nonblank title.");
    case Kind::unavailableStudent:
        return QStringLiteral("This student is no longer available. Close the editor and try again.");
    case Kind::unavailableMatter:
        return QStringLiteral("This matter is no longer available. Close the editor and try again.");
    }
    return {};
}

QString TaskEditingError::text() const
{
    switch (kind) {
    case Kind::blankNextAction:
        return QStringLiteral("Enter a nonblank next action.");
    case Kind::unavailableMatter:
        return QStringLiteral("This matter is no longer available. Close the editor and try again.");
    case Kind::unavailableTask:
        return QStringLiteral("This task is no longer available. Close the editor and try again.");
    }
    return {};
}

MatterDraft MatterDraft::make(const AdvisingMatter* matter, std::optional<QUuid> studentID,
                              MatterCategory preset, const QDateTime& moment)
{
    MatterDraft draft;
    if (!matter) {
        draft.id = QUuid::createUuid();
        draft.studentID = studentID;
        draft.category = preset;
        draft.openedDate = moment;
        return draft;
    }
    draft.id = matter->id();
    draft.isNew = false;
    draft.studentID = matter->student() ? std::optional(matter->student()->id()) : studentID;
    draft.title = matter->title();
    draft.category = matter->category();
    draft.status = matter->status();
    draft.summary = matter->summary();
    draft.openedDate = matter->openedDate();
    draft.outcome = matter->outcome();
    draft.links = matter->links();
    return draft;
}

Result<void, MatterEditingError> MatterDraft::validate() const
{
    using Kind = MatterEditingError::Kind;
    if (!studentID)
        return fail(MatterEditingError{Kind::noStudent});
    if (title.trimmed().isEmpty())
        return fail(MatterEditingError{Kind::blankTitle});
    return {};
}

TaskDraft TaskDraft::make(const AdvisingTask* task)
{
    TaskDraft draft;
    if (!task) {
        draft.id = QUuid::createUuid();
        return draft;
    }
    draft.id = task->id();
    draft.isNew = false;
    draft.nextAction = task->nextAction();
    draft.dueDate = task->dueDate();
    draft.status = task->status();
    draft.responsiblePerson = task->responsiblePerson();
    draft.notes = task->notes();
    return draft;
}

Result<void, TaskEditingError> TaskDraft::validate() const
{
    if (nextAction.trimmed().isEmpty())
        return fail(TaskEditingError{TaskEditingError::Kind::blankNextAction});
    return {};
}

namespace {

// The live records of ctx of type T with this id (a fetch, so that an injected fetch failure and
// unsaved inserts count like everywhere else).
template<typename T> Result<QList<T*>, StoreError> lookUp(ModelContext& ctx, const QUuid& id)
{
    return ctx.fetch<T>([&](const T* r) { return r->id() == id && !r->isDeleted() && r->context() == &ctx; });
}

// Writes the draft's editable matter fields (title as given).
void writeMatterFields(AdvisingMatter& matter, const MatterDraft& draft, const QString& title)
{
    matter.setTitle(title);
    matter.setCategory(draft.category);
    matter.setSummary(draft.summary);
    matter.setOpenedDate(draft.openedDate);
    matter.setOutcome(draft.outcome);
    matter.setLinks(draft.links);
}

} // namespace

Result<void, MatterSaveError> saveMatterDraft(const MatterDraft& draft, ModelContext& ctx)
{
    using Kind = MatterEditingError::Kind;
    if (auto valid = draft.validate(); !valid)
        return fail(MatterSaveError(valid.error()));

    auto students = lookUp<Student>(ctx, *draft.studentID);
    if (!students)
        return fail(MatterSaveError(students.error()));
    if (students->size() != 1)
        return fail(MatterSaveError(MatterEditingError{Kind::unavailableStudent}));
    Student* student = students->first();

    auto matters = lookUp<AdvisingMatter>(ctx, draft.id);
    if (!matters)
        return fail(MatterSaveError(matters.error()));
    const bool identityHolds =
        draft.isNew ? matters->isEmpty() : matters->size() == 1 && matters->first()->student() == student;
    if (!identityHolds)
        return fail(MatterSaveError(MatterEditingError{Kind::unavailableMatter}));

    const QString title = draft.title.trimmed();
    const QDateTime previousStudentStamp = student->localModified();

    if (!draft.isNew) {
        AdvisingMatter* matter = matters->first();
        const MatterDraft before = MatterDraft::make(matter, std::nullopt, MatterCategory::other, {});
        const MatterStatus statusBefore = matter->status();
        const std::optional<QDateTime> resolvedBefore = matter->resolvedDate();
        const QList<MatterEvent*> eventsBefore = matter->events();
        const QDateTime stampBefore = matter->localModified();

        writeMatterFields(*matter, draft, title);
        if (draft.status != matter->status())
            matter->changeStatus(draft.status, QString());
        else
            matter->setLocalModified(QDateTime::currentDateTime());
        student->setLocalModified(QDateTime::currentDateTime());

        if (auto saved = ctx.save(); !saved) {
            // The events this save added, found by identity (the list has no meaningful order).
            QList<MatterEvent*> added;
            for (MatterEvent* event : matter->events()) {
                if (!eventsBefore.contains(event))
                    added.append(event);
            }
            writeMatterFields(*matter, before, before.title);
            matter->setStatus(statusBefore);
            matter->setResolvedDate(resolvedBefore);
            matter->setEvents(eventsBefore);
            matter->setLocalModified(stampBefore);
            student->setLocalModified(previousStudentStamp);
            for (MatterEvent* event : added)
                ctx.remove(event);
            return fail(MatterSaveError(saved.error()));
        }
        return {};
    }

    auto record = std::make_unique<AdvisingMatter>(title, draft.category);
    record->setId(draft.id);
    record->setSummary(draft.summary);
    record->setOpenedDate(draft.openedDate);
    record->setOutcome(draft.outcome);
    record->setLinks(draft.links);
    record->setStatus(draft.status);
    record->setResolvedDate(isOpen(draft.status) ? std::nullopt
                                                 : std::optional(QDateTime::currentDateTime()));
    record->setLocalModified(QDateTime::currentDateTime());
    AdvisingMatter* matter = ctx.insert(std::move(record));
    matter->setStudent(student);
    student->setLocalModified(QDateTime::currentDateTime());
    if (auto saved = ctx.save(); !saved) {
        matter->setStudent(nullptr);
        ctx.remove(matter);
        return fail(MatterSaveError(saved.error()));
    }
    return {};
}

Result<void, TaskSaveError> saveTaskDraft(const TaskDraft& draft, const QUuid& matterID, ModelContext& ctx)
{
    using Kind = TaskEditingError::Kind;
    if (auto valid = draft.validate(); !valid)
        return fail(TaskSaveError(valid.error()));

    auto matters = lookUp<AdvisingMatter>(ctx, matterID);
    if (!matters)
        return fail(TaskSaveError(matters.error()));
    if (matters->size() != 1)
        return fail(TaskSaveError(TaskEditingError{Kind::unavailableMatter}));
    AdvisingMatter* matter = matters->first();

    auto tasks = lookUp<AdvisingTask>(ctx, draft.id);
    if (!tasks)
        return fail(TaskSaveError(tasks.error()));
    const bool identityHolds =
        draft.isNew ? tasks->isEmpty() : tasks->size() == 1 && tasks->first()->matter() == matter;
    if (!identityHolds)
        return fail(TaskSaveError(TaskEditingError{Kind::unavailableTask}));

    const QString nextAction = draft.nextAction.trimmed();
    const QDateTime matterStampBefore = matter->localModified();

    if (!draft.isNew) {
        AdvisingTask* task = tasks->first();
        const TaskDraft before = TaskDraft::make(task);
        const std::optional<QDateTime> completedBefore = task->completedDate();

        task->setNextAction(nextAction);
        task->setDueDate(draft.dueDate);
        task->setResponsiblePerson(draft.responsiblePerson);
        task->setNotes(draft.notes);
        task->updateStatus(draft.status);
        matter->setLocalModified(QDateTime::currentDateTime());

        if (auto saved = ctx.save(); !saved) {
            task->setNextAction(before.nextAction);
            task->setDueDate(before.dueDate);
            task->setStatus(before.status);
            task->setCompletedDate(completedBefore);
            task->setResponsiblePerson(before.responsiblePerson);
            task->setNotes(before.notes);
            matter->setLocalModified(matterStampBefore);
            return fail(TaskSaveError(saved.error()));
        }
        return {};
    }

    auto record = std::make_unique<AdvisingTask>(nextAction, draft.dueDate, draft.responsiblePerson);
    record->setId(draft.id);
    record->setNotes(draft.notes);
    record->updateStatus(draft.status);
    AdvisingTask* task = ctx.insert(std::move(record));
    QList<AdvisingTask*> withTask = matter->tasks();
    withTask.append(task);
    matter->setTasks(withTask);
    matter->setLocalModified(QDateTime::currentDateTime());
    if (auto saved = ctx.save(); !saved) {
        QList<AdvisingTask*> without = matter->tasks();
        without.removeIf([&](const AdvisingTask* t) { return t->id() == draft.id; });
        matter->setTasks(without);
        ctx.remove(task);
        return fail(TaskSaveError(saved.error()));
    }
    return {};
}
