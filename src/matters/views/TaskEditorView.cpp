/*
 * Builds and runs the dialog that adds a task to a matter or edits one of its tasks, working on a
 * TaskDraft. The constructor records the matter's id and title, creates the draft from the task
 * (or a new one when task is null), fills the fields from it and connects each field's user-edit
 * signal back to the draft. Save hands the draft and the matter id to saveTaskDraft through
 * UnreadableValueNotes::saveWith; success accepts the dialog, failure puts the error in the footer
 * and keeps the dialog open.
 */
#include "matters/views/TaskEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "matters/views/MatterViewParts.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "ui/DisplayText.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MatterViewParts;

TaskEditorView::TaskEditorView(ModelContext* context, const AdvisingMatter& matter, const AdvisingTask* task,
                               QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_matterID(matter.id())
    , m_matterTitle(matter.title())
    , m_draft(TaskDraft::make(task))
    , m_nextAction(new QLineEdit(m_draft.nextAction))
    , m_status(new QComboBox)
    , m_responsible(new QLineEdit(m_draft.responsiblePerson))
    , m_due(new OptionalDateField(QStringLiteral("Due date")))
    , m_notes(new GrowingTextEdit(3, 8))
    , m_unreadable(new UnreadableValueNotes(context, task, this))
{
    setWindowTitle(m_draft.isNew ? QStringLiteral("New task") : QStringLiteral("Edit task"));
    setMinimumSize(480, 360);
    resize(560, 460);
    const SheetFrame frame = SheetFrame::make(this);
    // Under the heading: the matter the task belongs to, as it was named when the sheet opened.
    m_matterLabel = frame.addSubtitle(
        displayText(QStringLiteral("Matter: ") +
                    (m_matterTitle.isEmpty() ? QStringLiteral("Untitled matter") : m_matterTitle)));
    // The subtitle is drawn at 95% of its inherited size, for example 13 pt becomes 12.35 pt.
    QFont smaller = m_matterLabel->font();
    smaller.setPointSizeF(smaller.pointSizeF() * 0.95);
    m_matterLabel->setFont(smaller);

    QFormLayout* fields = FormSection::add(frame.form, QStringLiteral("Task")).rows;
    // The caps are set after the edits have taken the draft's text in their constructors.
    capTextLength(m_nextAction, textLimit(RecordType::AdvisingTask, "nextAction"));
    capTextLength(m_responsible, textLimit(RecordType::AdvisingTask, "responsiblePerson"));
    m_nextAction->setPlaceholderText(QStringLiteral("Next action (required)"));
    m_nextAction->setAccessibleName(QStringLiteral("Next action (required)"));
    fields->addRow(QStringLiteral("Next action (required)"),
                   m_unreadable->watch(m_nextAction, "nextAction", &QLineEdit::textEdited));
    addEnumTitles<TaskStatus>(m_status);
    // The status is selected by its int value; a value not in the picker leaves no item selected.
    m_status->setCurrentIndex(m_status->findData(int(m_draft.status)));
    m_status->setAccessibleName(QStringLiteral("Status"));
    fields->addRow(QStringLiteral("Status"), m_unreadable->watch(m_status, "status", &QComboBox::activated));
    m_responsible->setAccessibleName(QStringLiteral("Responsible person"));
    fields->addRow(QStringLiteral("Responsible person"),
                   m_unreadable->watch(m_responsible, "responsiblePerson", &QLineEdit::textEdited));

    QFormLayout* dateFields = FormSection::add(frame.form, QStringLiteral("Dates & notes")).rows;
    // The draft's due date is optional; the field is given it as is, with or without a date.
    m_due->setDate(m_draft.dueDate);
    dateFields->addRow(QStringLiteral("Due date"),
                       m_unreadable->watch(m_due, "dueDate", &OptionalDateField::dateSet));
    m_notes->setPlainText(m_draft.notes);
    capTextLength(m_notes, textLimit(RecordType::AdvisingTask, "notes"));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    dateFields->addRow(QStringLiteral("Notes"),
                       m_unreadable->watch(m_notes, "notes", &QPlainTextEdit::textChanged));
    frame.form->addStretch(1);

    m_footer = new SheetFooter(this);
    frame.column->addWidget(m_footer);

    connect(m_footer, &SheetFooter::saveRequested, this, &TaskEditorView::save);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    // Only user edits update the draft (textEdited, activated, dateChanged, textChanged), so the
    // values loaded above leave it unchanged.
    connect(m_nextAction, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.nextAction = text; });
    connect(m_status, &QComboBox::activated, this,
            [this] { m_draft.status = TaskStatus(m_status->currentData().toInt()); });
    connect(m_responsible, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.responsiblePerson = text; });
    connect(m_due, &OptionalDateField::dateChanged, this,
            [this](std::optional<QDateTime> date) { m_draft.dueDate = std::move(date); });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_draft.notes = m_notes->toPlainText(); });
    m_nextAction->setFocus();
}

// The error row and both buttons belong to the footer; these accessors forward to it.
ErrorRow* TaskEditorView::errorRow() const
{
    return m_footer->errorRow();
}

QPushButton* TaskEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* TaskEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

void TaskEditorView::save()
{
    // The previous attempt's error is cleared first, so only the latest failure is shown.
    m_saveError.reset();
    m_footer->setError(QString());
    // When the context has been destroyed m_context reads as null, and the save fails as an
    // unavailable matter without touching any store.
    const auto saved =
        m_context ? m_unreadable->saveWith([&] {
            return saveTaskDraft(*m_context, m_draft, m_matterID, QDateTime::currentDateTime());
        })
                  : Result<void, SaveError>(
                        fail(SaveError(TaskEditingError{TaskEditingError::Kind::unavailableMatter}.text())));
    // A failed save keeps the dialog open and the draft as edited, so the user can retry.
    if (!saved) {
        m_saveError = saved.error().text();
        m_footer->setError(QStringLiteral("Unable to save task. ") + *m_saveError);
        return;
    }
    accept();
}

TaskEditorView* openTaskEditor(QWidget* parent, ModelContext& context, const AdvisingMatter& matter,
                               const AdvisingTask* task)
{
    // The sheet is created on the heap with parent as its Qt parent and handed to SheetPresenter
    // before being returned to the caller.
    auto* sheet = new TaskEditorView(&context, matter, task, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
