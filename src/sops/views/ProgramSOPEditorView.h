#pragma once

#include "sops/ProgramSOPEditing.h"

#include <QDialog>
#include <QUuid>

#include <optional>

class DateTimeField;
class GrowingTextEdit;
class ModelContext;
class QLineEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that adds a procedure or edits one: Details (title, description, link), the steps one
// per line, and the last-updated day. Its fields are its own until Save writes them; Cancel
// changes nothing. A failed save keeps the sheet open with the typed values and the error.
class ProgramSOPEditorView : public QDialog {
    Q_OBJECT
public:
    // sopId none adds a procedure.
    ProgramSOPEditorView(ModelContext& context, std::optional<QUuid> sopId, QWidget* parent = nullptr);

    bool isAdding() const { return !m_sopId; }
    const ProgramSOPDraft& fields() const { return m_fields; }

    QLineEdit* titleField() const { return m_title; }
    GrowingTextEdit* descriptionField() const { return m_summary; }
    QLineEdit* urlField() const { return m_url; }
    GrowingTextEdit* stepsField() const { return m_steps; }
    DateTimeField* lastUpdatedPicker() const { return m_lastUpdated; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    // The error row's text; empty while no error is shown.
    QString errorText() const;

    // Save: writes and closes, or shows the store's error and stays open.
    void save();

    QSize sizeHint() const override { return {560, 600}; }

private:
    void updateSaveButton();

    ModelContext& m_context;
    std::optional<QUuid> m_sopId;
    ProgramSOPDraft m_fields;
    QLineEdit* m_title = nullptr;
    GrowingTextEdit* m_summary = nullptr;
    QLineEdit* m_url = nullptr;
    GrowingTextEdit* m_steps = nullptr;
    DateTimeField* m_lastUpdated = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};

// Opens the editor as a sheet over parent (for a new procedure when sopId is none). The sheet
// deletes itself when it closes.
ProgramSOPEditorView* openProgramSOPEditor(QWidget* parent, ModelContext& context,
                                           std::optional<QUuid> sopId);
