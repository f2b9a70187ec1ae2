#pragma once

// Sending one task to the advisor's reminders: what the reminder holds, and the export itself,
// which runs after the press has returned and reports one message.

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AdvisingTask;
class ModelContext;
class QObject;

struct TaskReminder {
    // The next action, or "Advising task" when it is the empty text.
    QString title;
    // "Matter: <title or Untitled matter>", then "\nStudent: <full name>" when the matter has a
    // student, then "\n<notes>" when the task has notes. Nothing is trimmed.
    QString notes;
    std::optional<QDateTime> dueDate;

    friend bool operator==(const TaskReminder&, const TaskReminder&) = default;
};

TaskReminder taskReminder(const AdvisingTask& task);

// "Added “<next action or task>” to Reminders."
QString reminderAddedMessage(const QString& nextAction);

// Starts the export of task's reminder and returns at once. The reminder's values are taken now;
// the one to-do is written into the reminders collection in folder at the next event-loop turn.
// Then done receives "Added “…” to Reminders." with the task's next action as it reads at that
// moment (looked up again by id in ctx; the one taken now when the task or the context is gone),
// or the adapter's error text. done is not called once receiver is destroyed; the export itself
// still runs. Nothing in the store is written.
void sendTaskToReminders(ModelContext& ctx, const AdvisingTask& task, const QString& folder,
                         QObject* receiver, std::function<void(const QString& message)> done);
