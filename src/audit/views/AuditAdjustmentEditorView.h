#pragma once

#include "audit/AuditDecisionDraft.h"

#include <QDialog>
#include <QUuid>

#include <optional>

class ModelContext;
class OptionalDateField;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that adds or edits one audit decision of a student: its kind with a line of help,
// the requirement (among the groups of the student's current catalog year and concentration),
// the source course (with "Pick attempt" for substitutions and allocation decisions), the awarded
// credits of transfer credit, the approval (status, date, decided by) and the rationale. It keeps
// its fields to itself until Save (AuditDecisionEditing), then closes; a refused save rolls the
// store back and keeps the sheet open with the error. When an edited decision's requirement lies
// outside the student's current catalog it says so, since saving leaves the decision unassigned.
class AuditAdjustmentEditorView : public QDialog {
    Q_OBJECT
public:
    // adjustmentId none: a new decision, "Decided by" prefilled with advisorName.
    AuditAdjustmentEditorView(ModelContext& context, const QUuid& studentId,
                              std::optional<QUuid> adjustmentId, const QString& advisorName,
                              QWidget* parent = nullptr);

    bool isEditing() const { return m_adjustmentId.has_value(); }
    const AuditDecisionDraft& form() const { return m_form; }
    std::optional<QString> saveError() const { return m_saveError; }

    // Writes the fields and saves; closes the sheet on success.
    void save();

    QComboBox* kindPicker() const { return m_kind; }
    QLabel* helpLabel() const { return m_help; }
    QComboBox* requirementPicker() const { return m_group; }
    QLabel* groupNoteLabel() const { return m_groupNote; }
    QLineEdit* sourceField() const { return m_source; }
    QLabel* sourceLabel() const { return m_sourceLabel; }
    QPushButton* pickAttemptButton() const { return m_pickAttempt; }
    QLineEdit* creditsField() const { return m_credits; }
    QLabel* exemptionCreditsLabel() const { return m_exemptionCredits; }
    QComboBox* statusPicker() const { return m_status; }
    OptionalDateField* dateField() const { return m_date; }
    QLineEdit* decidedByField() const { return m_decidedBy; }
    QPlainTextEdit* rationaleField() const { return m_rationale; }
    // The message line: the save error, else the validation message, else empty.
    QString messageText() const;
    QPushButton* saveButton() const;

private:
    QList<RequirementGroup*> offeredGroups() const;
    void fillGroupPicker();
    void showState();

    ModelContext& m_context;
    QUuid m_studentId;
    std::optional<QUuid> m_adjustmentId;
    AuditDecisionDraft m_form;
    std::optional<QString> m_saveError;
    QString m_groupOutsideNote;

    QComboBox* m_kind;
    QLabel* m_help;
    QComboBox* m_group;
    QLabel* m_groupNote;
    QLabel* m_sourceLabel;
    QLineEdit* m_source;
    QPushButton* m_pickAttempt;
    QFormLayout* m_decisionRows;
    QLineEdit* m_credits;
    // The row of m_credits in the form (it with its note, when it has one).
    QWidget* m_creditsRow;
    QLabel* m_exemptionCredits;
    QComboBox* m_status;
    OptionalDateField* m_date;
    QLineEdit* m_decidedBy;
    QPlainTextEdit* m_rationale;
    SheetFooter* m_footer;
    UnreadableValueNotes* m_unreadable;
};
