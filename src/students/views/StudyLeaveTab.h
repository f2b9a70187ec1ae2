#pragma once

#include "students/views/LeavePeriodEditorView.h"
#include "students/views/PlannedTermEditorView.h"

#include "ui/AlertBox.h"

#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QUuid>

#include <optional>

class ModelContext;

// The "Study & leave" tab of the student detail screen: the expected graduation date, the
// timing-review note with "Mark reviewed", the planned terms (by start date, undated last) and
// the leave periods (newest request first) with their status and pause badges. "Add term",
// "Add leave request" and each "Edit" open a fresh editor sheet. The page is rebuilt from the
// student, fetched again by id, whenever the context changes; apart from "Mark reviewed" it
// writes nothing itself.
class StudyLeaveTab : public QScrollArea {
    Q_OBJECT
public:
    StudyLeaveTab(ModelContext& context, const QUuid& studentId, QWidget* parent = nullptr);

    const QUuid& studentId() const { return m_studentId; }

    // Opens the planned-term editor for a new term (none) or for one of the student's terms.
    PlannedTermEditorView* editTerm(std::optional<QUuid> termId);
    // Opens the leave-period editor for a new request (none) or for one of the student's leaves.
    LeavePeriodEditorView* editLeave(std::optional<QUuid> leaveId);
    // Empties the timing-review note and saves; on failure shows "Couldn't clear review flag".
    void markReviewed();

    // The open sheets and alert, or null.
    PlannedTermEditorView* termEditor() const { return m_termEditor; }
    LeavePeriodEditorView* leaveEditor() const { return m_leaveEditor; }
    AlertBox* reviewAlert() const { return m_reviewAlert; }
    std::optional<QString> reviewError() const { return m_reviewError; }

    // Rebuilds the page from the student now (the context's changed() does so on the next turn).
    void reload();

private:
    QWidget* buildPage();
    void showReviewError(const QString& message);

    ModelContext& m_context;
    QUuid m_studentId;
    std::optional<QString> m_reviewError;
    QPointer<PlannedTermEditorView> m_termEditor;
    QPointer<LeavePeriodEditorView> m_leaveEditor;
    QPointer<AlertBox> m_reviewAlert;
};
