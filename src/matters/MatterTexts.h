#pragma once

// The texts a matter card and its task list show, built from the live records at each drawing.

#include <QDateTime>
#include <QString>

class AdvisingMatter;
class AdvisingTask;

// The title, or "Untitled matter" when it is the empty text (blanks are shown as they stand).
QString matterDisplayTitle(const QString& title);
// The next action, or "Untitled task" when it is the empty text.
QString taskDisplayTitle(const QString& nextAction);

// "<category> · Opened <MMM d, yyyy>".
QString matterOpenedLine(const AdvisingMatter& matter);
// "Delete \"<title>\"", the title as matterDisplayTitle shows it.
QString matterDeletionAction(const AdvisingMatter& matter);
// "This permanently deletes the matter and its history." without tasks, else "This permanently
// deletes the matter, its history, and its <n> task(s).".
QString matterDeletionMessage(qsizetype taskCount);
// "Delete \"<next action>\"", the next action as taskDisplayTitle shows it.
QString taskDeletionAction(const AdvisingTask& task);

// "Tasks (<n>)", "Documents & links (<n>)", "Matter history (<n>)".
QString tasksHeaderText(qsizetype count);
QString linksGroupTitle(qsizetype count);
QString historyGroupTitle(qsizetype count);

// A history entry's date in the numeric date-and-time style, e.g. "12/13/2026, 3:04 PM".
QString historyDateText(const QDateTime& date);

// "<status> · <responsible person or Unassigned> · Due: <MMM d, yyyy or —>".
QString taskStatusLine(const AdvisingTask& task);
