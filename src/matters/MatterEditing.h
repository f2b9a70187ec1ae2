#pragma once

// MatterDraft and TaskDraft, the editable copies of one advising matter and one task, and the two
// transactions that write them into the store. The editor sheets change only their draft; a save
// validates it, looks every record up again by id, writes, stamps the modification times and
// saves the context once. A failed save undoes exactly what the call changed (the context is
// never rolled back, so unrelated unsaved changes survive) and returns the store's own error.

#include "model/Enums.h"
#include "model/Result.h"
#include "model/StoreError.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

class AdvisingMatter;
class AdvisingTask;
class ModelContext;

struct MatterEditingError {
    enum class Kind { noStudent, blankTitle, unavailableStudent, unavailableMatter };
    Kind kind = Kind::noStudent;

    // The message the editor shows after "Unable to save matter. ".
    QString text() const;
    friend bool operator==(const MatterEditingError&, const MatterEditingError&) = default;
};

struct TaskEditingError {
    enum class Kind { blankNextAction, unavailableMatter, unavailableTask };
    Kind kind = Kind::blankNextAction;

    // The message the editor shows after "Unable to save task. ".
    QString text() const;
    friend bool operator==(const TaskEditingError&, const TaskEditingError&) = default;
};

// The failure of a save transaction: an editing error, or the context's own fetch or save error
// passed through unchanged.
template<typename E> struct EditingFailure {
    std::variant<E, StoreError> cause;

    EditingFailure() = default;
    EditingFailure(E error)
        : cause(error)
    {}
    EditingFailure(StoreError error)
        : cause(std::move(error))
    {}

    QString text() const
    {
        if (const E* editing = editingError())
            return editing->text();
        return std::get<StoreError>(cause).text();
    }
    // The editing error, or nullptr when the context failed.
    const E* editingError() const { return std::get_if<E>(&cause); }
    const StoreError* storeError() const { return std::get_if<StoreError>(&cause); }
};

using MatterSaveError = EditingFailure<MatterEditingError>;
using TaskSaveError = EditingFailure<TaskEditingError>;

struct MatterDraft {
    QUuid id;
    bool isNew = true;
    std::optional<QUuid> studentID;
    QString title; // as entered, untrimmed
    MatterCategory category = MatterCategory::other;
    MatterStatus status = MatterStatus::open;
    QString summary;
    QDateTime openedDate;
    QString outcome;
    QString links; // one document or link per line

    // With a matter: a copy of it (isNew false), its student's id when it has one, otherwise
    // studentID; preset and moment are not used. Without: a fresh id, studentID, empty texts,
    // the preset category, status open and openedDate = moment.
    static MatterDraft make(const AdvisingMatter* matter, std::optional<QUuid> studentID,
                            MatterCategory preset, const QDateTime& moment);

    // noStudent without a student, else blankTitle when the title is empty once whitespace and
    // newlines are trimmed from both ends. Nothing else is checked.
    Result<void, MatterEditingError> validate() const;

    friend bool operator==(const MatterDraft&, const MatterDraft&) = default;
};

struct TaskDraft {
    QUuid id;
    bool isNew = true;
    QString nextAction; // as entered, untrimmed
    std::optional<QDateTime> dueDate;
    TaskStatus status = TaskStatus::toDo;
    QString responsiblePerson = QStringLiteral("Advisor");
    QString notes;

    // A copy of task (isNew false), or without one a new task: fresh id, "To do", responsible
    // person "Advisor", no due date, empty texts.
    static TaskDraft make(const AdvisingTask* task);

    // blankNextAction when the next action is empty once whitespace and newlines are trimmed.
    Result<void, TaskEditingError> validate() const;

    friend bool operator==(const TaskDraft&, const TaskDraft&) = default;
};

// Saves a matter draft into ctx. Fails, before anything is written, with the validation error,
// unavailableStudent (not exactly one live student has the draft's student id), unavailableMatter
// (an existing draft whose matter is gone or belongs to another student or to none; a new draft
// whose id is taken) or a fetch error. Only the title is trimmed. A status change appends one
// history event and sets or clears resolvedDate; a new matter saved closed gets resolvedDate and
// no history. Stamps the matter's and the student's localModified. On a failed save an existing
// matter gets every changed value back and loses the event it gained; a new one is unlinked and
// deleted (the student keeps its new stamp).
Result<void, MatterSaveError> saveMatterDraft(const MatterDraft& draft, ModelContext& ctx);

// Saves a task draft of the matter with matterID into ctx. Fails with the validation error,
// unavailableMatter (not exactly one live matter has matterID), unavailableTask (an existing task
// that is gone or belongs to another matter or to none; a new draft whose id is taken) or a fetch
// error. Only the next action is trimmed; the status is always applied through updateStatus, so a
// task saved as done gets a new completion date. Stamps the matter's localModified. On a failed
// save an existing task gets its values and the matter its stamp back; a new task is taken off
// the matter and deleted (the matter keeps its new stamp).
Result<void, TaskSaveError> saveTaskDraft(const TaskDraft& draft, const QUuid& matterID, ModelContext& ctx);
