#pragma once

// MatterDraft and TaskDraft, the editable copies of one advising matter and one task, and the two
// transactions that write them into the store. The editor sheets change only their draft; a save
// validates it, looks every record up again by id, writes, stamps the modification times with now
// and saves the context once. A failed save puts back exactly what the call wrote (the context is
// never rolled back, so unrelated unsaved changes survive) and returns the store's own error.

#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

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
// whose id is taken) or a fetch error. Only the title is trimmed (one whose stored text could not
// be read is left as stored unless the advisor set it: ModelContext::keepsUnreadable). A status
// change appends one history event dated now and sets or clears resolvedDate; a new matter saved
// closed gets resolvedDate now and no history. Stamps the matter's and the student's
// localModified with now. On a failed save everything the call wrote is put back (a new matter is
// gone again).
Result<void, SaveError> saveMatterDraft(ModelContext& ctx, const MatterDraft& draft, const QDateTime& now);

// Saves a task draft of the matter with matterID into ctx. Fails with the validation error,
// unavailableMatter (not exactly one live matter has matterID), unavailableTask (an existing task
// that is gone or belongs to another matter or to none; a new draft whose id is taken) or a fetch
// error. Only the next action is trimmed (one whose stored text could not be read is left as
// stored unless the advisor set it: ModelContext::keepsUnreadable); the status is always applied
// through updateStatus, so a task saved as done is completed now. Stamps the matter's
// localModified with now. On a failed save everything the call wrote is put back (a new task is
// gone again).
Result<void, SaveError> saveTaskDraft(ModelContext& ctx, const TaskDraft& draft, const QUuid& matterID,
                                      const QDateTime& now);
