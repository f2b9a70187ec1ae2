#pragma once

#include "audit/AcademicAttemptDraft.h"
#include "ui/AlertBox.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <optional>

class ModelContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that adds, edits or deletes one course attempt of a student. It works on a draft made
// once when it opens, shows the normalised code and the first validation message as the advisor
// types, offers the student's catalog courses to fill code, title and credits from, and writes
// only on Save or Delete (AcademicAttemptEditing). It keeps ids and finds the student and the
// attempt again when it writes; when either has gone meanwhile it closes without writing. A
// refused save or delete keeps the sheet open with the error and the draft as typed.
class AcademicAttemptEditor : public QDialog {
    Q_OBJECT
public:
    // attemptId none: a new attempt of the student.
    AcademicAttemptEditor(ModelContext& context, const QUuid& studentId, std::optional<QUuid> attemptId,
                          QWidget* parent = nullptr);

    bool isEditing() const { return m_attemptId.has_value(); }
    const AcademicAttemptDraft& draft() const { return m_draft; }
    std::optional<QString> saveError() const { return m_saveError; }

    // Saves the draft; closes the sheet on success or when nothing changed.
    void save();
    // Asks "Delete this course attempt?"; its Delete runs deleteAttempt().
    void confirmDelete();
    // Deletes the attempt; closes the sheet on success. Nothing when adding.
    void deleteAttempt();
    // Fills code, title and credits from a catalog course.
    void fillFrom(const QUuid& catalogCourseId);

    QLineEdit* codeField() const { return m_code; }
    QLabel* normalizedCodeLabel() const { return m_normalized; }
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* termField() const { return m_term; }
    QLineEdit* creditsField() const { return m_credits; }
    QComboBox* statusField() const { return m_status; }
    QLineEdit* gradeField() const { return m_grade; }
    QPlainTextEdit* notesField() const { return m_notes; }
    // "Fill from catalog"; hidden while no catalog course is offered.
    QPushButton* fillButton() const { return m_fill; }
    // The validation message ("" while the draft is valid).
    QString validationText() const;
    QPushButton* saveButton() const;
    QPushButton* deleteButton() const;
    QString errorText() const;
    AlertBox* deleteConfirmation() const { return m_confirmation; }

private:
    void showState();
    void showDraft();
    void rebuildFillMenu();

    ModelContext& m_context;
    QUuid m_studentId;
    std::optional<QUuid> m_attemptId;
    AcademicAttemptDraft m_draft;
    std::optional<QString> m_saveError;

    QLineEdit* m_code;
    QLabel* m_normalized;
    QLineEdit* m_title;
    QLineEdit* m_term;
    QLineEdit* m_credits;
    QComboBox* m_status;
    QLineEdit* m_grade;
    QPlainTextEdit* m_notes;
    QPushButton* m_fill;
    QWidget* m_validation;
    QLabel* m_validationText;
    SheetFooter* m_footer;
    QPointer<AlertBox> m_confirmation;
    UnreadableValueNotes* m_unreadable = nullptr;
};
