#pragma once

#include "students/StudyPlanEditing.h"

#include <QDateTime>
#include <QDialog>
#include <QUuid>

#include <optional>

class ModelContext;
class OptionalDateField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that adds a planned term to a student's study plan, changes one or removes one.
// It keeps its fields to itself until "Save", then writes them through PlannedTermEditing (every
// save and every removal appends a timing-review note to the student). It keeps ids, not
// records, and finds both again when it writes; when the student or the term has gone meanwhile
// it closes without writing. A failed save or delete keeps the sheet open with the store's error.
class PlannedTermEditorView : public QDialog {
    Q_OBJECT
public:
    // termId none: a new term, prefilled with the academic term containing now.
    PlannedTermEditorView(ModelContext& context, const QUuid& studentId, std::optional<QUuid> termId,
                          QWidget* parent = nullptr, const QDateTime& now = QDateTime::currentDateTime());

    bool isEditing() const { return m_termId.has_value(); }
    const PlannedTermDraft& draft() const { return m_draft; }
    std::optional<QString> saveError() const { return m_saveError; }

    // Writes the fields and saves; accepts the sheet on success.
    void save();
    // Removes the edited term and saves; accepts the sheet on success. Nothing when adding.
    void deleteTerm();

    QLineEdit* termField() const { return m_termField; }
    QComboBox* paceField() const { return m_paceField; }
    OptionalDateField* startDateField() const { return m_startField; }
    QPlainTextEdit* notesField() const { return m_notesField; }
    QPushButton* saveButton() const;
    // Null when adding.
    QPushButton* deleteButton() const;
    QLabel* errorLabel() const;

private:
    void confirmDelete();
    void showState();

    ModelContext& m_context;
    QUuid m_studentId;
    std::optional<QUuid> m_termId;
    PlannedTermDraft m_draft;
    std::optional<QString> m_saveError;

    QLineEdit* m_termField = nullptr;
    QComboBox* m_paceField = nullptr;
    OptionalDateField* m_startField = nullptr;
    QPlainTextEdit* m_notesField = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};
