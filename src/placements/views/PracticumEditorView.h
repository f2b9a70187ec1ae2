#pragma once

// The sheet that adds a placement card or edits one, on a PracticumDraft: type, confirmation,
// term, student, partner, the different-partner exception of a capstone, project title and
// description. The error row shows the last failed save, else the first rule the draft breaks
// ("Add"/"Save" stays disabled while there is one); changing the type, term or student clears a
// failed save's text. Saving runs PracticumDraft::save and closes the sheet; a failure keeps it
// open with the draft as it was.

#include "model/AcademicTerm.h"
#include "placements/PracticumDraft.h"

#include <QDialog>
#include <QList>

#include <optional>

class GrowingTextEdit;
class ModelContext;
class Partner;
class PracticumPlacement;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SegmentedPicker;
class SheetFooter;
class Student;
class ToggleSwitch;
class UnreadableValueNotes;

class PracticumEditorView : public QDialog {
    Q_OBJECT
public:
    // card: the card edited (kept even if it is deleted meanwhile, so that the save can say so), or
    // null for a new card. terms: the base of the term choices; students and partners: the choices,
    // in order.
    PracticumEditorView(ModelContext& context, PracticumPlacement* card, const QList<AcademicTerm>& terms,
                        const QList<Student*>& students, const QList<Partner*>& partners,
                        const PracticumDraft& draft, QWidget* parent = nullptr);

    const PracticumDraft& draft() const { return m_draft; }
    bool isEditing() const { return m_card != nullptr; }
    // terms and the draft's term, once each, in term order.
    QList<AcademicTerm> termChoices() const;
    // The first rule the draft breaks, or none.
    std::optional<QString> validationMessage() const;
    std::optional<QString> saveError() const { return m_saveError; }

    // Replaces the student and partner choices (the board's lists after a change in the store); a
    // chosen record that is gone from the store is unchosen.
    void setChoices(const QList<Student*>& students, const QList<Partner*>& partners);

    void save();

    // Controls, for tests and screenshots.
    QString heading() const;
    SegmentedPicker* typePicker() const { return m_type; }
    ToggleSwitch* confirmedSwitch() const { return m_confirmed; }
    QLabel* confirmedNote() const { return m_note; }
    QComboBox* termBox() const { return m_term; }
    QComboBox* studentBox() const { return m_student; }
    QComboBox* partnerBox() const { return m_partner; }
    ToggleSwitch* differentPartnerSwitch() const { return m_different; }
    bool showsDifferentPartnerSwitch() const;
    QLineEdit* titleField() const { return m_title; }
    GrowingTextEdit* descriptionField() const { return m_description; }
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    QString errorText() const;

    QSize sizeHint() const override { return {560, 640}; }

private:
    void fillStudents();
    void fillPartners();
    // After a change of the draft; clearsSaveError for the type, term and student.
    void draftChanged(bool clearsSaveError);
    void updateHeading();

    ModelContext& m_context;
    PracticumPlacement* m_card;
    QList<AcademicTerm> m_terms;
    QList<Student*> m_students;
    QList<Partner*> m_partners;
    PracticumDraft m_draft;
    std::optional<QString> m_saveError;
    QLabel* m_heading = nullptr;
    SegmentedPicker* m_type = nullptr;
    ToggleSwitch* m_confirmed = nullptr;
    QLabel* m_note = nullptr;
    QComboBox* m_term = nullptr;
    QComboBox* m_student = nullptr;
    QComboBox* m_partner = nullptr;
    ToggleSwitch* m_different = nullptr;
    // The row of m_different in the form (it with its note, when it has one).
    QWidget* m_differentRow = nullptr;
    QLineEdit* m_title = nullptr;
    GrowingTextEdit* m_description = nullptr;
    QFormLayout* m_rows = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};
