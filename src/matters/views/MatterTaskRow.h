#pragma once

// One task of a matter card's task list: the completion button, the next action with its status
// line (red while overdue) and notes, then "Send to Reminders", "Edit" and "Delete task". The row
// shows the task as it was when built (the card builds its rows afresh after a change) and only
// reports what was pressed, by the task's id.

#include <QDateTime>
#include <QUuid>
#include <QWidget>

class AdvisingTask;
class QLabel;
class QPushButton;
class QToolButton;

class MatterTaskRow : public QWidget {
    Q_OBJECT
public:
    // now decides whether the task is overdue.
    MatterTaskRow(const AdvisingTask& task, const QDateTime& now, QWidget* parent = nullptr);

    QUuid taskID() const { return m_taskID; }
    bool isShownOverdue() const { return m_overdue; }

    QToolButton* completionButton() const { return m_complete; }
    QLabel* nextActionLabel() const { return m_nextAction; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* notesLabel() const { return m_notes; }
    QToolButton* remindersButton() const { return m_reminders; }
    QPushButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }

signals:
    void completionToggled(const QUuid& taskID);
    void remindersRequested(const QUuid& taskID);
    void editRequested(const QUuid& taskID);
    void deleteRequested(const QUuid& taskID);

private:
    QUuid m_taskID;
    bool m_overdue = false;
    QToolButton* m_complete;
    QLabel* m_nextAction;
    QLabel* m_status;
    QLabel* m_notes = nullptr;
    QToolButton* m_reminders;
    QPushButton* m_edit;
    QToolButton* m_delete;
};
