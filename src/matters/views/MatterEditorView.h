#pragma once

// The sheet that adds an advising matter or edits one. It edits only its draft; Save hands the
// draft to saveMatterDraft() and closes the sheet (accepted) on success, or shows "Unable to save
// matter. " with the error's text and keeps every edit. Cancel (Escape) closes it and writes
// nothing. Without a fixed student the sheet offers a student picker that follows the store.

#include "matters/MatterEditing.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <optional>

class AdvisingMatter;
class DateTimeField;
class ErrorRow;
class GrowingTextEdit;
class ModelContext;
class QComboBox;
class QLineEdit;
class QPushButton;
class SheetFooter;
class Student;
class UnreadableValueNotes;

class MatterEditorView : public QDialog {
    Q_OBJECT
public:
    // Reads student and matter only here. The matter's own student, else the given student, is
    // fixed; a new matter's draft takes the preset category and opens now. context must outlive
    // the sheet (a destroyed context makes Save report the matter unavailable).
    MatterEditorView(ModelContext* context, const Student* student, const AdvisingMatter* matter,
                     MatterCategory preset, QWidget* parent = nullptr);

    const MatterDraft& draft() const { return m_draft; }
    std::optional<QUuid> fixedStudentID() const { return m_fixedStudentID; }
    std::optional<QString> saveError() const { return m_saveError; }

    // The Save action.
    void save();

    // Null when the student is fixed.
    QComboBox* studentPicker() const { return m_studentPicker; }
    QLineEdit* titleEdit() const { return m_title; }
    QComboBox* categoryPicker() const { return m_category; }
    QComboBox* statusPicker() const { return m_status; }
    DateTimeField* openedEdit() const { return m_opened; }
    GrowingTextEdit* summaryEdit() const { return m_summary; }
    GrowingTextEdit* outcomeEdit() const { return m_outcome; }
    GrowingTextEdit* linksEdit() const { return m_links; }
    ErrorRow* errorRow() const;
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;

private:
    void refreshStudents();

    QPointer<ModelContext> m_context;
    std::optional<QUuid> m_fixedStudentID;
    MatterDraft m_draft;
    std::optional<QString> m_saveError;

    QComboBox* m_studentPicker = nullptr;
    QLineEdit* m_title;
    QComboBox* m_category;
    QComboBox* m_status;
    DateTimeField* m_opened;
    GrowingTextEdit* m_summary;
    GrowingTextEdit* m_outcome;
    GrowingTextEdit* m_links;
    SheetFooter* m_footer;
    UnreadableValueNotes* m_unreadable = nullptr;
};

// Presents the matter editor (arguments as for the constructor) window-modal over parent and
// deletes it once closed.
MatterEditorView* openMatterEditor(QWidget* parent, ModelContext& context, const Student* student,
                                   const AdvisingMatter* matter, MatterCategory preset);
