#pragma once

// The sheet that adds a task to a matter or edits one of its tasks. It edits only its draft and
// keeps the matter's id and title as they were when it opened; Save hands the draft to
// saveTaskDraft() and closes the sheet (accepted) on success, or shows "Unable to save task. "
// with the error's text and keeps every edit. Cancel (Escape) closes it and writes nothing.

#include "matters/MatterEditing.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <optional>

class AdvisingMatter;
class AdvisingTask;
class ErrorRow;
class GrowingTextEdit;
class ModelContext;
class OptionalDateField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

class TaskEditorView : public QDialog {
    Q_OBJECT
public:
    // Reads matter and task only here. context must outlive the sheet.
    TaskEditorView(ModelContext* context, const AdvisingMatter& matter, const AdvisingTask* task,
                   QWidget* parent = nullptr);

    const TaskDraft& draft() const { return m_draft; }
    QUuid matterID() const { return m_matterID; }
    std::optional<QString> saveError() const { return m_saveError; }

    // The Save action.
    void save();

    QLabel* matterLabel() const { return m_matterLabel; }
    QLineEdit* nextActionEdit() const { return m_nextAction; }
    QComboBox* statusPicker() const { return m_status; }
    QLineEdit* responsibleEdit() const { return m_responsible; }
    OptionalDateField* dueDateField() const { return m_due; }
    GrowingTextEdit* notesEdit() const { return m_notes; }
    ErrorRow* errorRow() const;
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;

private:
    QPointer<ModelContext> m_context;
    QUuid m_matterID;
    QString m_matterTitle;
    TaskDraft m_draft;
    std::optional<QString> m_saveError;

    QLabel* m_matterLabel;
    QLineEdit* m_nextAction;
    QComboBox* m_status;
    QLineEdit* m_responsible;
    OptionalDateField* m_due;
    GrowingTextEdit* m_notes;
    SheetFooter* m_footer;
    UnreadableValueNotes* m_unreadable;
};

// Presents the task editor for task of matter (a new task when task is null) window-modal over
// parent and deletes it once closed.
TaskEditorView* openTaskEditor(QWidget* parent, ModelContext& context, const AdvisingMatter& matter,
                               const AdvisingTask* task);
