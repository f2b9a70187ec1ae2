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
    // A title whose stored text could not be read stays as stored unless the advisor set it:
    // trimmed, the text shown in its place would be written as another.
    if (const ModelContext* context = matter.context();
        !context || !context->keepsUnreadable(&matter, "title"))
        matter.setTitle(title);
    matter.setCategory(draft.category);
    matter.setSummary(draft.summary);
    matter.setOpenedDate(draft.openedDate);
    matter.setOutcome(draft.outcome);
    matter.setLinks(draft.links);
}

} // namespace

Result<void, SaveError> saveMatterDraft(ModelContext& ctx, const MatterDraft& draft, const QDateTime& now)
{
    using Kind = MatterEditingError::Kind;
    if (auto valid = draft.validate(); !valid)
        return fail(SaveError(valid.error().text()));

    auto students = lookUp<Student>(ctx, *draft.studentID);
    if (!students)
        return fail(students.error());
    if (students->size() != 1)
        return fail(SaveError(MatterEditingError{Kind::unavailableStudent}.text()));
    Student* student = students->first();

    auto matters = lookUp<AdvisingMatter>(ctx, draft.id);
    if (!matters)
        return fail(matters.error());
    const bool identityHolds =
        draft.isNew ? matters->isEmpty() : matters->size() == 1 && matters->first()->student() == student;
    if (!identityHolds)
        return fail(SaveError(MatterEditingError{Kind::unavailableMatter}.text()));

    const QString title = draft.title.trimmed();
    const ContextSnapshot before = ctx.snapshot();
    if (!draft.isNew) {
        AdvisingMatter* matter = matters->first();
        writeMatterFields(*matter, draft, title);
        if (draft.status != matter->status())
            matter->changeStatus(draft.status, QString(), now);
        else
            matter->setLocalModified(now);
    } else {
        auto record = std::make_unique<AdvisingMatter>(title, draft.category);
        record->setId(draft.id);
        record->setSummary(draft.summary);
        record->setOpenedDate(draft.openedDate);
        record->setOutcome(draft.outcome);
        record->setLinks(draft.links);
        record->setStatus(draft.status);
        record->setResolvedDate(isOpen(draft.status) ? std::nullopt : std::optional(now));
        record->setLocalModified(now);
        ctx.insert(std::move(record))->setStudent(student);
    }
    student->setLocalModified(now);

    if (auto saved = ctx.saveOrRestore(before); !saved)
        return fail(saved.error());
    return {};
}

Result<void, SaveError> saveTaskDraft(ModelContext& ctx, const TaskDraft& draft, const QUuid& matterID,
                                      const QDateTime& now)
{
    using Kind = TaskEditingError::Kind;
    if (auto valid = draft.validate(); !valid)
        return fail(SaveError(valid.error().text()));

    auto matters = lookUp<AdvisingMatter>(ctx, matterID);
    if (!matters)
        return fail(matters.error());
    if (matters->size() != 1)
        return fail(SaveError(TaskEditingError{Kind::unavailableMatter}.text()));
    AdvisingMatter* matter = matters->first();

    auto tasks = lookUp<AdvisingTask>(ctx, draft.id);
    if (!tasks)
        return fail(tasks.error());
    const bool identityHolds =
        draft.isNew ? tasks->isEmpty() : tasks->size() == 1 && tasks->first()->matter() == matter;
    if (!identityHolds)
        return fail(SaveError(TaskEditingError{Kind::unavailableTask}.text()));

    const QString nextAction = draft.nextAction.trimmed();
    const ContextSnapshot before = ctx.snapshot();
    if (!draft.isNew) {
        AdvisingTask* task = tasks->first();
        // A next action whose stored text could not be read stays as stored unless the advisor
        // set it: trimmed, the text shown in its place would be written as another.
        if (!ctx.keepsUnreadable(task, "nextAction"))
            task->setNextAction(nextAction);
        task->setDueDate(draft.dueDate);
        task->setResponsiblePerson(draft.responsiblePerson);
        task->setNotes(draft.notes);
        task->updateStatus(draft.status, now);
    } else {
        auto record = std::make_unique<AdvisingTask>(nextAction, draft.dueDate, draft.responsiblePerson);
        record->setId(draft.id);
        record->setNotes(draft.notes);
        record->updateStatus(draft.status, now);
        AdvisingTask* task = ctx.insert(std::move(record));
        QList<AdvisingTask*> withTask = matter->tasks();
        withTask.append(task);
        matter->setTasks(withTask);
    }
    matter->setLocalModified(now);

    if (auto saved = ctx.saveOrRestore(before); !saved)
        return fail(saved.error());
    return {};
}
