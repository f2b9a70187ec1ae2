#pragma once

#include "catalog/CatalogCourseEditing.h"
#include "ui/AlertBox.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <optional>

class GrowingTextEdit;
class ModelContext;
class QComboBox;
class QLineEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that adds one catalog course or edits or deletes one. Its fields are its own until
// Save writes them (Cancel leaves the store untouched); Save never disables itself and shows a
// refusal or failure in the error row, keeping the sheet open with everything typed. Offerings,
// syllabi and requirement groups are edited elsewhere.
class CatalogCourseEditor : public QDialog {
    Q_OBJECT
public:
    // courseId none adds a course.
    CatalogCourseEditor(ModelContext& context, std::optional<QUuid> courseId, QWidget* parent = nullptr);

    bool isAdding() const { return !m_courseId; }
    const CatalogCourseDraft& fields() const { return m_fields; }

    void save();
    // Asks to confirm (deleteConfirmation()); its "Delete" deletes the course and closes the sheet.
    void requestDeletion();
    void deleteCourse();

    QLineEdit* yearField() const { return m_year; }
    QLineEdit* codeField() const { return m_code; }
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* creditsField() const { return m_credits; }
    QComboBox* campusPicker() const { return m_campus; }
    QComboBox* modalityPicker() const { return m_modality; }
    GrowingTextEdit* descriptionField() const { return m_description; }
    GrowingTextEdit* notesField() const { return m_notes; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    // "Delete", or null while adding.
    QPushButton* deleteButton() const;
    QString errorText() const;
    AlertBox* deleteConfirmation() const { return m_confirmation; }

    QSize sizeHint() const override { return {640, 660}; }

private:
    ModelContext& m_context;
    std::optional<QUuid> m_courseId;
    CatalogCourseDraft m_fields;
    QLineEdit* m_year = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_credits = nullptr;
    QComboBox* m_campus = nullptr;
    QComboBox* m_modality = nullptr;
    GrowingTextEdit* m_description = nullptr;
    GrowingTextEdit* m_notes = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
    QPointer<AlertBox> m_confirmation;
};

// Opens the editor as a window-modal sheet over parent; it deletes itself when it closes.
CatalogCourseEditor* openCatalogCourseEditor(QWidget* parent, ModelContext& context,
                                             std::optional<QUuid> courseId);
