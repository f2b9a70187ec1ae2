#pragma once

#include <QDateTime>
#include <QPointer>
#include <QScrollArea>
#include <QUuid>

#include <functional>
#include <optional>

class CourseHistorySection;
class ModelContext;
class QMessageBox;
class Student;

// The "Degree progress" tab of a student: the degree audit of the student, run afresh over every
// catalog course and requirement group each time the page is drawn, shown as the programme and
// audit-catalog header with the provisional-audit warning and the timing-review note, the
// "Credits and GPA" box, the progress charts, the requirement cards, the "Audit review" box of
// issues and unallocated work, and the course history. It keeps only the student's id and
// rebuilds the page whenever the store changes, keeping the scroll position.
//
// Its one write of its own is "Mark reviewed"; a failure puts the note back and shows the alert
// "Couldn't save that change".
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

    // "Mark reviewed": empties the timing-review note, stamps localModified and saves; on failure
    // restores both and shows the alert.
    void markTimelineReviewed();

    // The alert "Couldn't save that change" while it is shown, and its message.
    QMessageBox* actionAlert() const { return m_alert; }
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
    QPointer<QMessageBox> m_alert;
    QPointer<QWidget> m_importSheet;
};
