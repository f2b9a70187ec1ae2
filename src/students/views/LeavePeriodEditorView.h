#pragma once

#include "students/StudyPlanEditing.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QUuid>

#include <optional>

class DateTimeField;
class ModelContext;
class OptionalDateField;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SheetFooter;
class UnreadableValueNotes;

// The sheet that records a student's leave of absence: the request, the decision and the
// approved dates; the same sheet edits or deletes an existing leave. Dates out of order are
// refused live (the message stands in the error row and "Save" is disabled), and the hint under
// the decision shows whether the edited values would pause contact monitoring. Both judge only
// the dates the fields show: while a field shows text it cannot take, a rule that reads its date
// is not judged (no refusal, and the hint stands as it was) until the field shows a date again;
// its own hint says why the text is not taken. It keeps ids, finds the records again when it
// writes, and closes without writing when they have gone.
class LeavePeriodEditorView : public QDialog {
    Q_OBJECT
public:
    // leaveId none: a new request made now.
    LeavePeriodEditorView(ModelContext& context, const QUuid& studentId, std::optional<QUuid> leaveId,
                          QWidget* parent = nullptr, const QDateTime& now = QDateTime::currentDateTime());

    bool isEditing() const { return m_leaveId.has_value(); }
    const LeaveDraft& draft() const { return m_draft; }
    std::optional<QString> saveError() const { return m_saveError; }
    // The text of the error row (the save error, else the validation message), empty when hidden.
    QString errorText() const;
    // The monitoring hint under the decision section.
    QString hintText() const;

    // Writes the fields and saves; accepts the sheet on success. Nothing while dates are out of order.
    void save();
    // Deletes the edited leave and saves; accepts the sheet on success. Nothing when adding.
    void deleteLeave();

    DateTimeField* requestedDateField() const { return m_requestedDate; }
    OptionalDateField* requestedStartField() const { return m_requestedStart; }
    OptionalDateField* requestedEndField() const { return m_requestedEnd; }
    QComboBox* statusField() const { return m_status; }
    OptionalDateField* decisionDateField() const { return m_decisionDate; }
    OptionalDateField* approvedStartField() const { return m_approvedStart; }
    OptionalDateField* approvedEndField() const { return m_approvedEnd; }
    OptionalDateField* expectedReturnField() const { return m_expectedReturn; }
    QPlainTextEdit* reasonField() const { return m_reason; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QPushButton* saveButton() const;
    // Null when adding.
    QPushButton* deleteButton() const;

private:
    OptionalDateField* dateRow(const QString& title, std::optional<QDateTime> LeaveDraft::*field,
                               QWidget* parent);
    void confirmDelete();
    void showState();
    // The dates whose fields show text they refuse: what they hold is not what they show.
    QList<LeaveDraft::Date> unreadDates() const;

    ModelContext& m_context;
    QUuid m_studentId;
    std::optional<QUuid> m_leaveId;
    LeaveDraft m_draft;
    std::optional<QString> m_saveError;
    QList<std::pair<OptionalDateField*, std::optional<QDateTime> LeaveDraft::*>> m_dateRows;

    DateTimeField* m_requestedDate = nullptr;
    OptionalDateField* m_requestedStart = nullptr;
    OptionalDateField* m_requestedEnd = nullptr;
    QComboBox* m_status = nullptr;
    OptionalDateField* m_decisionDate = nullptr;
    OptionalDateField* m_approvedStart = nullptr;
    OptionalDateField* m_approvedEnd = nullptr;
    OptionalDateField* m_expectedReturn = nullptr;
    QPlainTextEdit* m_reason = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_hintIcon = nullptr;
    QLabel* m_hintLabel = nullptr;
    SheetFooter* m_footer = nullptr;
    UnreadableValueNotes* m_unreadable = nullptr;
};
