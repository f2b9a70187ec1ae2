/*
 * Edits one student's leave period in a dialog, starting from a draft copied from the stored leave
 * or made fresh for a new request. Each field writes straight into m_draft through its own
 * connection, and showState then judges the draft. The validation message drives the error row and
 * the Save button, and pausesMonitoring drives the hint. Date rows are kept in m_dateRows with the
 * draft member they edit, so unreadDates can tell the draft which dates are shown as refused text.
 * save and deleteLeave find the records again by id and hand the work to LeaveEditing, accepting
 * on success.
 */
#include "students/views/LeavePeriodEditorView.h"
#include "model/TextLimits.h"
#include "ui/AlertBox.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "students/views/StudyLeaveTabStyle.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace StudyLeaveStyle;

namespace {
// showState switches between these two texts: the first when the draft would pause monitoring, the
// second when it would not.
const QString pausingHint =
    QStringLiteral("Approved leave with dates pauses contact monitoring during the approved "
                   "interval.");
const QString idleHint =
    QStringLiteral("Only approved leave with an approved start date pauses contact monitoring.");
} // namespace

LeavePeriodEditorView::LeavePeriodEditorView(ModelContext& context, const QUuid& studentId,
                                             std::optional<QUuid> leaveId, QWidget* parent,
                                             const QDateTime& now)
    : QDialog(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_leaveId(std::move(leaveId))
{
    // When a leave id is given but no longer resolves, the draft starts as a new one; save then
    // finds no leave and closes the sheet without writing.
    const LeavePeriod* existing = m_leaveId ? m_context.find<LeavePeriod>(*m_leaveId) : nullptr;
    m_draft = existing ? LeaveDraft::from(*existing) : LeaveDraft::forNewLeave(now);
    // The notes helper receives the stored record, which is null when adding. Each field below is
    // registered with it through watch under the record's field name, and watch's result is what
    // the form row shows. save also routes its write through this helper.
    m_unreadable = new UnreadableValueNotes(&m_context, existing, this);

    setWindowTitle(isEditing() ? QStringLiteral("Edit leave period") : QStringLiteral("Add leave request"));
    setMinimumSize(500, 540);
    resize(560, 680);

    const SheetFrame frame = SheetFrame::make(this);
    QVBoxLayout* column = frame.column;
    QVBoxLayout* formLayout = frame.form;
    QWidget* form = formLayout->parentWidget();

    // Request
    const FormSection request = FormSection::add(formLayout, QStringLiteral("Request"));
    QFormLayout* requestRows = request.rows;
    m_requestedDate = new DateTimeField(DateTimeField::Components::date, request.group);
    m_requestedDate->setDateTime(m_draft.requestedDate.toLocalTime());
    m_requestedDate->setAccessibleName(QStringLiteral("Requested date"));
    requestRows->addRow(QStringLiteral("Requested date"),
                        m_unreadable->watch(m_requestedDate, "requestedDate", &DateTimeField::dateSet,
                                            m_requestedDate->withHint()));
    // dateRow builds the optional date field, seeds it from the draft member named by the member
    // pointer and wires its changes back into that member.
    m_requestedStart = dateRow(QStringLiteral("Requested start"), &LeaveDraft::requestedStart, request.group);
    requestRows->addRow(QStringLiteral("Requested start"),
                        m_unreadable->watch(m_requestedStart, "requestedStart", &OptionalDateField::dateSet));
    m_requestedEnd = dateRow(QStringLiteral("Requested end"), &LeaveDraft::requestedEnd, request.group);
    requestRows->addRow(QStringLiteral("Requested end"),
                        m_unreadable->watch(m_requestedEnd, "requestedEnd", &OptionalDateField::dateSet));
    m_reason = new QPlainTextEdit(request.group);
    m_reason->setPlainText(m_draft.reason);
    capTextLength(m_reason, textLimit(RecordType::LeavePeriod, "reason"));
    m_reason->setPlaceholderText(QStringLiteral("Reason"));
    m_reason->setAccessibleName(QStringLiteral("Reason"));
    m_reason->setTabChangesFocus(true);
    growWithLines(m_reason, 2, 5);
    requestRows->addRow(QStringLiteral("Reason"),
                        m_unreadable->watch(m_reason, "reason", &QPlainTextEdit::textChanged));

    // Decision & approved dates
    const FormSection decision = FormSection::add(formLayout, QStringLiteral("Decision & approved dates"));
    QFormLayout* decisionRows = decision.rows;
    m_status = new QComboBox(decision.group);
    // Items are added in allCases order, and the next line selects int(status), so that cast
    // relies on each enum value matching its position in allCases.
    for (LeaveStatus status : allCases<LeaveStatus>())
        m_status->addItem(title(status));
    m_status->setCurrentIndex(int(m_draft.status));
    m_status->setAccessibleName(QStringLiteral("Status"));
    // Only user activation is reported to the unreadable-value notes; the draft itself follows
    // currentIndexChanged below.
    decisionRows->addRow(QStringLiteral("Status"),
                         m_unreadable->watch(m_status, "status", &QComboBox::activated));
    m_decisionDate = dateRow(QStringLiteral("Decision date"), &LeaveDraft::decisionDate, decision.group);
    decisionRows->addRow(QStringLiteral("Decision date"),
                         m_unreadable->watch(m_decisionDate, "decisionDate", &OptionalDateField::dateSet));
    m_approvedStart = dateRow(QStringLiteral("Approved start"), &LeaveDraft::approvedStart, decision.group);
    decisionRows->addRow(QStringLiteral("Approved start"),
                         m_unreadable->watch(m_approvedStart, "approvedStart", &OptionalDateField::dateSet));
    m_approvedEnd = dateRow(QStringLiteral("Approved end"), &LeaveDraft::approvedEnd, decision.group);
    decisionRows->addRow(QStringLiteral("Approved end"),
                         m_unreadable->watch(m_approvedEnd, "approvedEnd", &OptionalDateField::dateSet));
    m_expectedReturn =
        dateRow(QStringLiteral("Expected return"), &LeaveDraft::expectedReturn, decision.group);
    decisionRows->addRow(
        QStringLiteral("Expected return"),
        m_unreadable->watch(m_expectedReturn, "expectedReturn", &OptionalDateField::dateSet));
    FormSection::alignLabelColumns({request, decision});

    // The hint row sits between the decision section and the notes; its icon and text stay empty
    // until showState fills them at the end of construction.
    auto* hint = new QWidget(form);
    auto* hintLayout = new QHBoxLayout(hint);
    hintLayout->setContentsMargins(4, 0, 4, 8);
    m_hintIcon = new QLabel(hint);
    hintLayout->addWidget(m_hintIcon, 0, Qt::AlignTop);
    m_hintLabel = label(QString(), TextStyle::caption, hint);
    hintLayout->addWidget(m_hintLabel, 1);
    formLayout->addWidget(hint);

    // Notes
    const FormSection notesSection = FormSection::add(formLayout, QStringLiteral("Notes"));
    m_notes = new QPlainTextEdit(notesSection.group);
    m_notes->setPlainText(m_draft.notes);
    capTextLength(m_notes, textLimit(RecordType::LeavePeriod, "notes"));
    m_notes->setPlaceholderText(QStringLiteral("Notes"));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    m_notes->setTabChangesFocus(true);
    growWithLines(m_notes, 2, 6);
    notesSection.rows->addRow(m_unreadable->watch(m_notes, "notes", &QPlainTextEdit::textChanged));
    formLayout->addStretch(1);

    m_footer =
        new SheetFooter(this, isEditing() ? SheetFooter::Deletion::offered : SheetFooter::Deletion::none);
    if (QPushButton* remove = m_footer->deleteButton())
        connect(remove, &QPushButton::clicked, this, &LeavePeriodEditorView::confirmDelete);
    connect(m_footer->cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &LeavePeriodEditorView::save);
    column->addWidget(m_footer);

    connect(m_requestedDate, &DateTimeField::dateChanged, this, [this](QDate day) {
        // The picker shows the day only: keep the stored time of day.
        QDateTime local = m_draft.requestedDate.toLocalTime();
        // Example: the stored value is 14:30 on one day and another day is picked; the date is
        // replaced and 14:30 kept, while picking the same day writes nothing. No showState call
        // follows.
        if (local.date() != day) {
            local.setDate(day);
            m_draft.requestedDate = local;
        }
    });
    connect(m_status, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index outside allCases, such as -1 when the combo is cleared, falls back to
        // requested; showState then re-judges the draft.
        m_draft.status = allCases<LeaveStatus>().value(index, LeaveStatus::requested);
        showState();
    });
    connect(m_reason, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.reason = m_reason->toPlainText(); });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_draft.notes = m_notes->toPlainText(); });
    showState();
}

// The member pointer lets one helper serve all five optional dates: each change writes to
// m_draft.*field and re-runs showState. showState also re-runs when the field starts or stops
// showing refused text, because that changes which dates count as unread without touching the
// draft.
OptionalDateField* LeavePeriodEditorView::dateRow(const QString& title,
                                                  std::optional<QDateTime> LeaveDraft::*field,
                                                  QWidget* parent)
{
    auto* row = new OptionalDateField(title, OptionalDateField::Components::date, parent);
    row->setDate(m_draft.*field);
    connect(row, &OptionalDateField::dateChanged, this, [this, field](std::optional<QDateTime> date) {
        m_draft.*field = keepTimeOfDay(m_draft.*field, date);
        showState();
    });
    connect(row, &OptionalDateField::refusedTextShownChanged, this, &LeavePeriodEditorView::showState);
    m_dateRows.append({row, field});
    return row;
}

QString LeavePeriodEditorView::errorText() const
{
    // A failed save's text takes precedence over the validation message, the same order showState
    // uses for the error row.
    if (m_saveError)
        return *m_saveError;
    return m_draft.validationMessage(unreadDates()).value_or(QString());
}

QList<LeaveDraft::Date> LeavePeriodEditorView::unreadDates() const
{
    QList<LeaveDraft::Date> unread;
    // Each row is asked whether it now shows refused text; the member pointer paired with it names
    // the date to leave unjudged.
    for (const auto& [row, field] : m_dateRows) {
        if (row->showsRefusedText())
            unread.append(field);
    }
    return unread;
}

QString LeavePeriodEditorView::hintText() const
{
    return m_hintLabel->text();
}

QPushButton* LeavePeriodEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* LeavePeriodEditorView::deleteButton() const
{
    return m_footer->deleteButton();
}

void LeavePeriodEditorView::showState()
{
    const QList<LeaveDraft::Date> unread = unreadDates();
    const std::optional<QString> refusal = m_draft.validationMessage(unread);
    // A save error, when present, takes the row instead of the validation message, yet Save's
    // enablement follows only the refusal, so a save error alone leaves Save enabled for another
    // try.
    m_footer->setError(m_saveError.value_or(refusal.value_or(QString())));
    saveButton()->setEnabled(!refusal);

    // The hint stands as it was while the answer turns on a date shown as text the field refuses.
    const std::optional<bool> pausing = m_draft.pausesMonitoring(unread);
    if (!pausing)
        return;
    const bool pauses = *pausing;
    const QColor color = pauses ? Theme::teal.resolve(this) : Theme::secondary(palette());
    m_hintLabel->setText(pauses ? pausingHint : idleHint);
    setTextColor(m_hintLabel, color);
    const int side = QFontMetrics(m_hintLabel->font()).height();
    m_hintIcon->setPixmap(
        Symbol::icon(pauses ? u"pause.circle.fill" : u"info.circle", color).pixmap(side, side));
}

void LeavePeriodEditorView::save()
{
    // Nothing is written while the draft's validation returns a message; an earlier save error is
    // cleared only once this check passes.
    if (m_draft.validationMessage())
        return;
    m_saveError.reset();
    Student* student = m_context.find<Student>(m_studentId);
    LeavePeriod* leave = m_leaveId ? m_context.find<LeavePeriod>(*m_leaveId) : nullptr;
    // The records are looked up again because they may have gone while the sheet was open; a
    // missing student, or a missing leave when editing, closes the sheet without writing.
    if (!student || (m_leaveId && !leave)) {
        reject();
        return;
    }
    // The store write runs inside the unreadable-value notes' saveWith; a successful result
    // accepts the sheet, and a failed one carries an error whose text becomes m_saveError.
    auto saved = m_unreadable->saveWith([&] {
        return LeaveEditing::save(m_context, *student, leave, m_draft, QDateTime::currentDateTime());
    });
    if (saved) {
        accept();
        return;
    }
    m_saveError = saved.error().text();
    showState();
}

void LeavePeriodEditorView::deleteLeave()
{
    if (!m_leaveId)
        return;
    Student* student = m_context.find<Student>(m_studentId);
    LeavePeriod* leave = m_context.find<LeavePeriod>(*m_leaveId);
    if (!student || !leave) {
        reject();
        return;
    }
    // Deletion is not routed through saveWith; a failure is shown in the same error row as a save
    // error.
    auto removed = LeaveEditing::remove(m_context, *student, *leave, QDateTime::currentDateTime());
    if (removed) {
        accept();
        return;
    }
    m_saveError = removed.error().text();
    showState();
}

void LeavePeriodEditorView::confirmDelete()
{
    // open() returns at once, so the answer arrives later through the finished connection below.
    auto* box = confirmation(QStringLiteral("Delete this leave record?"),
                             QStringLiteral("If this leave was approved, contact monitoring will recalculate "
                                            "immediately."),
                             this);
    connect(box, &AlertBox::finished, this, [this, box] {
        // Only a button with the destructive role deletes; any other button does nothing, and the
        // box is freed later in both cases.
        if (box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole)
            deleteLeave();
        box->deleteLater();
    });
    box->open();
}
