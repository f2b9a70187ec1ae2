#include "matters/MatterTexts.h"

#include "model/Advising.h"
#include "model/TextRules.h"

QString matterDisplayTitle(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Untitled matter") : title;
}

QString taskDisplayTitle(const QString& nextAction)
{
    return nextAction.isEmpty() ? QStringLiteral("Untitled task") : nextAction;
}

QString matterOpenedLine(const AdvisingMatter& matter)
{
    return title(matter.category()) + QStringLiteral(" · Opened ") +
           abbreviatedDateText(std::optional(matter.openedDate()));
}

QString matterDeletionAction(const AdvisingMatter& matter)
{
    return QStringLiteral("Delete \"") + matterDisplayTitle(matter.title()) + QLatin1Char('"');
}

QString matterDeletionMessage(qsizetype taskCount)
{
    if (taskCount == 0)
        return QStringLiteral("This permanently deletes the matter and its history.");
    return QStringLiteral("This permanently deletes the matter, its history, and its ") +
           QString::number(taskCount) + QStringLiteral(" task(s).");
}

QString taskDeletionAction(const AdvisingTask& task)
{
    return QStringLiteral("Delete \"") + taskDisplayTitle(task.nextAction()) + QLatin1Char('"');
}

QString tasksHeaderText(qsizetype count)
{
    return QStringLiteral("Tasks (%1)").arg(count);
}

QString linksGroupTitle(qsizetype count)
{
    return QStringLiteral("Documents & links (%1)").arg(count);
}

QString historyGroupTitle(qsizetype count)
{
    return QStringLiteral("Matter history (%1)").arg(count);
}

QString historyDateText(const QDateTime& date)
{
    return displayLocale().toString(date.toLocalTime(), QStringLiteral("M/d/yyyy, h:mm AP"));
}

QString taskStatusLine(const AdvisingTask& task)
{
    const QString person =
        task.responsiblePerson().isEmpty() ? QStringLiteral("Unassigned") : task.responsiblePerson();
    return title(task.status()) + QStringLiteral(" · ") + person + QStringLiteral(" · Due: ") +
           abbreviatedDateText(task.dueDate());
}
