#pragma once

// The bulk-actions sheet over the students that match the Students section's filters. Two
// independent actions on the same students: "Open Mail" hands the default mail application one
// message with every usable address in BCC, and the record button logs one bulk interaction on
// each student's timeline (never counted as contact). The sheet says how many students match,
// how many can be e-mailed and what the notes will carry; recording reports its result inside
// the sheet, which stays open until Cancel.

#include "interactions/BulkInteraction.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class DateTimeField;
class ErrorRow;
class ModelContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Student;

class GrowingTextEdit;

class BulkInteractionView : public QDialog {
    Q_OBJECT
public:
    // students: those matching the filters, in the filters' order; the sheet keeps their ids and
    // looks them up again at each drawing and when it records, so a student deleted meanwhile is
    // left out. advisorName: the setting as stored. context must outlive the sheet.
    BulkInteractionView(const QList<Student*>& students, const QString& advisorName, ModelContext* context,
                        QWidget* parent = nullptr);

    // The students that are still in the store, in the given order.
    QList<Student*> students() const;
    QString advisorName() const { return m_advisorName; }
    QStringList usableAddresses() const;
    QString recipientSummary() const;
    QString loggingExplanation() const;
    // The link "Open Mail" opens: the usable addresses in BCC, then the subject and the message
    // as typed; none without a usable address.
    std::optional<QUrl> mailURL() const;

    // "Open Mail": hands the link to the mail application; records nothing, clears nothing. When
    // nothing could take the link the sheet says so under the button.
    void openMail();
    // The record button: logs one bulk interaction per student and reports the count or the error.
    void recordBulkInteraction();
    // "Cancel".
    void cancel();

    const BulkInteraction::Draft& draft() const { return m_draft; }
    QString mailSubject() const;
    QString mailBody() const;
    std::optional<QString> feedback() const { return m_feedback; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

    // Replaces how links are opened (tests; the default is the desktop's handler). It answers
    // whether an application took the link.
    void setUrlOpener(std::function<bool(const QUrl&)> opener);
    // Replaces the clock read by the record action (tests).
    void setClock(std::function<QDateTime()> clock);

    QLabel* headingLabel() const { return m_heading; }
    QLineEdit* mailSubjectEdit() const { return m_mailSubject; }
    GrowingTextEdit* mailBodyEdit() const { return m_mailBody; }
    QLabel* recipientSummaryLabel() const { return m_summary; }
    QPushButton* openMailButton() const { return m_openMail; }
    QLabel* mailNotice() const { return m_mailNotice; }
    DateTimeField* dateEdit() const { return m_date; }
    QComboBox* kindPicker() const { return m_kind; }
    QComboBox* directionPicker() const { return m_direction; }
    QComboBox* outcomePicker() const { return m_outcome; }
    QLineEdit* subjectEdit() const { return m_subject; }
    GrowingTextEdit* notesEdit() const { return m_notes; }
    QLabel* explanationLabel() const { return m_explanation; }
    QWidget* feedbackRow() const { return m_feedbackRow; }
    QLabel* feedbackLabel() const { return m_feedbackText; }
    ErrorRow* errorRow() const { return m_error; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* recordButton() const { return m_record; }

private:
    void refresh();
    void showResult();

    QPointer<ModelContext> m_context;
    QList<QUuid> m_studentIDs;
    QString m_advisorName;
    BulkInteraction::Draft m_draft;
    std::optional<QString> m_feedback;
    std::optional<QString> m_errorMessage;
    std::function<bool(const QUrl&)> m_openUrl;
    std::function<QDateTime()> m_clock;

    QLabel* m_heading;
    QLineEdit* m_mailSubject;
    GrowingTextEdit* m_mailBody;
    QLabel* m_summary;
    QPushButton* m_openMail;
    QLabel* m_mailNotice;
    DateTimeField* m_date;
    QComboBox* m_kind;
    QComboBox* m_direction;
    QComboBox* m_outcome;
    QLineEdit* m_subject;
    GrowingTextEdit* m_notes;
    QLabel* m_explanation;
    QWidget* m_feedbackRow;
    QLabel* m_feedbackText;
    ErrorRow* m_error;
    QPushButton* m_cancel;
    QPushButton* m_record;
};

// Presents the sheet window-modal over parent and deletes it once closed.
BulkInteractionView* openBulkInteractionSheet(QWidget* parent, ModelContext& context,
                                              const QList<Student*>& students, const QString& advisorName);
