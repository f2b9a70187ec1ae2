#include "matters/TaskReminders.h"

#include "matters/MatterTexts.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "platform/EventKitSync.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

TaskReminder taskReminder(const AdvisingTask& task)
{
    TaskReminder reminder;
    reminder.title = task.nextAction().isEmpty() ? QStringLiteral("Advising task") : task.nextAction();
    const AdvisingMatter* matter = task.matter();
    reminder.notes = QStringLiteral("Matter: ") + matterDisplayTitle(matter ? matter->title() : QString());
    if (matter && matter->student())
        reminder.notes += QStringLiteral("\nStudent: ") + matter->student()->fullName();
    if (!task.notes().isEmpty())
        reminder.notes += QLatin1Char('\n') + task.notes();
    reminder.dueDate = task.dueDate();
    return reminder;
}

QString reminderAddedMessage(const QString& nextAction)
{
    return QStringLiteral("Added \u201C") + (nextAction.isEmpty() ? QStringLiteral("task") : nextAction) +
           QStringLiteral("\u201D to Reminders.");
}

void sendTaskToReminders(ModelContext& ctx, const AdvisingTask& task, const QString& folder,
                         QObject* receiver, std::function<void(const QString& message)> done)
{
    const TaskReminder reminder = taskReminder(task);
    const QUuid taskID = task.id();
    const QString nextActionNow = task.nextAction();
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [reminder, taskID, nextActionNow, folder, context = QPointer<ModelContext>(&ctx),
                        target = QPointer<QObject>(receiver), done = std::move(done)] {
                           const auto added = EventKitSync::addReminder(folder, reminder.title,
                                                                        reminder.notes, reminder.dueDate);
                           if (!target)
                               return;
                           if (!added) {
                               done(added.error().text());
                               return;
                           }
                           const AdvisingTask* current =
                               context ? context->find<AdvisingTask>(taskID) : nullptr;
                           done(reminderAddedMessage(current ? current->nextAction() : nextActionNow));
                       });
}
