#pragma once

#include "ui/AlertBox.h"

#include <QDateTime>
#include <QPointer>
#include <QScrollArea>
#include <QUuid>

#include <functional>
#include <optional>

class AcademicAttemptEditor;
class AuditAdjustmentEditorView;
class CourseHistorySection;
class ModelContext;
class Student;

// The "Degree progress" tab of a student: the degree audit of the student, run afresh over every
// catalog course and requirement group each time the page is drawn, shown as the programme and
// audit-catalog header with the provisional-audit warning and the timing-review note, the
// "Credits and GPA" box, the progress charts, the requirement cards, the "Audit review" box of
// issues and unallocated work, the audit decisions and the course history. It keeps only the
// student's id and rebuilds the page whenever the store changes, keeping the scroll position.
//
// It opens the course attempt editor and the audit decision editor (a fresh sheet at every
// opening) and asks before it removes a decision. Its own writes are "Mark reviewed" and the
// removal of a decision; a failure shows the alert "Couldn't save that change".
class StudentDegreeView : public QScrollArea {
    Q_OBJECT
public:
    StudentDegreeView(ModelContext& context, const QUuid& studentId, QWidget* parent = nullptr);

    const QUuid& studentId() const { return m_studentId; }

    // The moment "Mark reviewed" stamps; the clock unless set (tests).
    void setClock(std::function<QDateTime()> clock);

    // Opens the transcript import sheet for the student. Until an opener is given, "Import
    // transcript" is shown disabled. The opener returns the sheet it opened (or null).
    using TranscriptImportOpener =
        std::function<QWidget*(QWidget* parent, ModelContext& context, const QUuid& studentId)>;
    void setTranscriptImportOpener(TranscriptImportOpener opener);
    void importTranscript();

    // Opens the course attempt editor for one of the student's attempts, or for a new one (none).
    AcademicAttemptEditor* editAttempt(std::optional<QUuid> attemptId);
    // Opens the audit decision editor for one of the student's decisions, or for a new one.
    AuditAdjustmentEditorView* editDecision(std::optional<QUuid> decisionId);
    // Asks "Delete this audit decision?"; its Delete runs deleteAdjustment().
    void confirmDecisionRemoval(const QUuid& decisionId);
    // Removes the decision and saves; on failure rolls back and shows the alert.
    void deleteAdjustment(const QUuid& decisionId);

    // The open sheets and the removal confirmation, or null.
    AcademicAttemptEditor* attemptEditor() const;
    AuditAdjustmentEditorView* decisionEditor() const;
    AlertBox* removalConfirmation() const { return m_removal; }

    // "Mark reviewed": empties the timing-review note, stamps localModified and saves; on failure
    // restores both and shows the alert.
    void markTimelineReviewed();

    // The alert "Couldn't save that change" while it is shown, and its message.
    AlertBox* actionAlert() const { return m_alert; }
    std::optional<QString> actionError() const { return m_actionError; }

    // Rebuilds the page from the records now (the store's changes do so on the next turn).
    void reload();

private:
    Student* student() const;
    QWidget* buildPage();
    void showActionError(const QString& message);

    ModelContext& m_context;
    QUuid m_studentId;
    std::function<QDateTime()> m_clock;
    TranscriptImportOpener m_transcriptImport;
    bool m_lookupExpanded = false;
    std::optional<QString> m_actionError;
    QPointer<AlertBox> m_alert;
    QPointer<QWidget> m_importSheet;
    QPointer<AcademicAttemptEditor> m_attemptEditor;
    QPointer<AuditAdjustmentEditorView> m_decisionEditor;
    QPointer<AlertBox> m_removal;
};
