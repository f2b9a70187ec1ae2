#pragma once

#include "students/StudentDraft.h"
#include "students/StudentEditorChoices.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class ModelContext;
class OptionalBoolPicker;
class OptionalDateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class SheetFooter;
class Student;
class StudentPhotoWell;
class UnreadableValueNotes;

// The sheet that adds a student or edits one: a form of sections (photo, identity, academic
// details, advising details, interests, local metadata and, when editing, the read-only source
// metadata), an error row and Cancel / Save. Nothing reaches the store until Save succeeds;
// Cancel discards every change, the photo included. The sheet rereads the catalog and the
// requirement groups at every change of the store, so its picker rows stay current.
class StudentEditorView : public QDialog {
    Q_OBJECT
public:
    // studentId none adds a student. onSave receives the saved student's id after a successful
    // save, just before the sheet closes.
    StudentEditorView(ModelContext& context, std::optional<QUuid> studentId,
                      std::function<void(const QUuid&)> onSave, QWidget* parent = nullptr);

    bool isAdding() const { return !m_studentId; }
    // The draft every control writes into.
    const StudentDraft& fields() const { return m_fields; }

    // The rows the three pickers offer for the current values and catalog.
    QList<PickerRow> statusRows() const;
    QList<PickerRow> catalogYearRows() const;
    QList<PickerRow> concentrationRows() const;

    // The controls, for tests and for the window's keyboard handling.
    QComboBox* statusPicker() const { return m_status; }
    QComboBox* catalogYearPicker() const { return m_catalogYear; }
    QComboBox* concentrationPicker() const { return m_concentration; }
    QLineEdit* textField(const QString& label) const;
    QPlainTextEdit* multiLineField(const QString& label) const;
    QWidget* reasonForWithdrawalRow() const { return m_reasonRow; }
    StudentPhotoWell* photoWell() const { return m_photoWell; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    // The error row's visible text; empty while no error is shown.
    QString errorText() const;
    QString errorAccessibleName() const;
    // The titles of the form's sections, in order.
    QStringList sectionTitles() const { return m_sectionTitles; }

    // Save: clears the error row, saves; on failure shows the message and stays open, on success
    // calls onSave with the saved id and closes.
    void save();

    QSize sizeHint() const override { return {680, 780}; }
    // Opens with the cursor at the end of the first field, its text not selected (a dialog would
    // select it, and the next key would replace it).
    void setVisible(bool visible) override;

private:
    void buildForm(QVBoxLayout* form, const Student* student);
    void rebuildPickers();
    void updateWithdrawalRow();
    void showError(const QString& message);
    // A text field of the draft, capped at limit (the stored field's, textLimit(RecordType::Student, …)).
    // properties: the student's fields it sets (for the note on a value that could not be read).
    // Both return what holds the field in the form.
    QWidget* addLine(class QFormLayout* form, const QString& label, QString StudentDraft::*field,
                     qsizetype limit, const QList<QByteArray>& properties);
    QWidget* addMultiLine(class QFormLayout* form, const QString& label, QString StudentDraft::*field,
                          qsizetype limit, int minLines, int maxLines, const QList<QByteArray>& properties);

    ModelContext& m_context;
    std::optional<QUuid> m_studentId;
    Student* m_student = nullptr; // the edited record (a tombstone once deleted); null when adding
    std::function<void(const QUuid&)> m_onSave;
    StudentDraft m_fields;
    QStringList m_sectionTitles;
    QHash<QString, QLineEdit*> m_lines;
    QHash<QString, QPlainTextEdit*> m_multiLines;
    StudentPhotoWell* m_photoWell = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_catalogYear = nullptr;
    QComboBox* m_concentration = nullptr;
    QWidget* m_reasonRow = nullptr;
    QWidget* m_reasonLabel = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};

// Opens the student editor as a sheet over parent: for the student with studentId, or for a new
// student when none. onSave receives the saved student's id. Returns the sheet, which deletes
// itself when closed.
StudentEditorView* openStudentEditor(QWidget* parent, ModelContext& context, std::optional<QUuid> studentId,
                                     std::function<void(const QUuid&)> onSave = {});
