/*
 * Builds the add-or-edit sheet for one procedure and keeps everything typed in a draft until Save.
 * The constructor looks up the record (null when adding), seeds the draft from it and the current
 * time, then builds three form sections whose widgets start from the draft; each widget goes into
 * its row through the unreadable-value notes' watch(). Edit signals copy widget text back into the
 * draft, but only title edits re-check whether Save is enabled. save() hands the draft to
 * ProgramSOPEditing::save through the notes' saveWith() and either accepts the dialog or shows the
 * returned error in the footer.
 */
#include "sops/views/ProgramSOPEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/ProgramSOP.h"
#include "ui/DateTimeField.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/UnreadableValueNotes.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProgramSOPEditorView::ProgramSOPEditorView(ModelContext& context, std::optional<QUuid> sopId, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_sopId(sopId)
{
    // sop is null both when adding and when find() cannot locate the given id; isAdding() looks
    // only at m_sopId, so a missing record still gets the "Edit SOP" title.
    const ProgramSOP* sop = sopId ? context.find<ProgramSOP>(*sopId) : nullptr;
    // The current time is the draft's second input; the date handler below keeps whatever time of
    // day this gives lastUpdated and replaces only the day.
    m_fields = ProgramSOPDraft::of(sop, QDateTime::currentDateTime());
    // Created before any field so each widget can be passed through watch() as it is added; it is
    // given the same record the draft came from.
    m_unreadable = new UnreadableValueNotes(&context, sop, this);
    setWindowTitle(isAdding() ? QStringLiteral("Add SOP") : QStringLiteral("Edit SOP"));
    setMinimumSize(520, 560);

    const SheetFrame frame = SheetFrame::make(this, 20);
    QVBoxLayout* form = frame.form;
    form->setContentsMargins(20, 4, 20, 20);
    form->setSpacing(6);

    const FormSection details = FormSection::add(form, QStringLiteral("Details"));
    m_title = new QLineEdit(m_fields.title);
    // Each text field is capped by the limit the model declares for that ProgramSOP key, so the
    // sheet cannot hold text longer than the store's limit.
    capTextLength(m_title, textLimit(RecordType::ProgramSOP, "title"));
    m_title->setAccessibleName(QStringLiteral("Title"));
    // The row holds whatever watch() returns for the field, given the field, its draft key and the
    // signal that marks a user edit.
    details.rows->addRow(QStringLiteral("Title"),
                         m_unreadable->watch(m_title, "title", &QLineEdit::textEdited));
    m_summary = new GrowingTextEdit(2, 5);
    m_summary->setPlainText(m_fields.summary);
    capTextLength(m_summary, textLimit(RecordType::ProgramSOP, "summary"));
    m_summary->setAccessibleName(QStringLiteral("Description"));
    details.rows->addRow(QStringLiteral("Description"),
                         m_unreadable->watch(m_summary, "summary", &QPlainTextEdit::textChanged));
    m_url = new QLineEdit(m_fields.url);
    capTextLength(m_url, textLimit(RecordType::ProgramSOP, "url"));
    m_url->setAccessibleName(QStringLiteral("URL"));
    details.rows->addRow(QStringLiteral("URL"), m_unreadable->watch(m_url, "url", &QLineEdit::textEdited));

    const FormSection steps = FormSection::add(form, QStringLiteral("Steps in procedure"),
                                               QStringLiteral("Each line is shown as a numbered step."));
    m_steps = new GrowingTextEdit(5, 15);
    m_steps->setPlainText(m_fields.stepsText);
    capTextLength(m_steps, textLimit(RecordType::ProgramSOP, "stepsText"));
    m_steps->setPlaceholderText(QStringLiteral("One step per line"));
    m_steps->setAccessibleName(QStringLiteral("One step per line"));
    // addRow with a single widget spans the whole row, so the steps box has no label beside it;
    // the section heading and placeholder name it instead.
    steps.rows->addRow(m_unreadable->watch(m_steps, "stepsText", &QPlainTextEdit::textChanged));

    const FormSection updated = FormSection::add(form, QStringLiteral("Last updated"));
    m_lastUpdated = new DateTimeField(DateTimeField::Components::date);
    m_lastUpdated->setDate(m_fields.lastUpdated.date());
    m_lastUpdated->setAccessibleName(QStringLiteral("Last updated"));
    // The date field also passes its withHint() result to watch(), unlike the text fields.
    updated.rows->addRow(QStringLiteral("Last updated"),
                         m_unreadable->watch(m_lastUpdated, "lastUpdated", &DateTimeField::dateSet,
                                             m_lastUpdated->withHint()));
    form->addStretch(1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, 20);
    frame.column->addWidget(m_footer);

    // textEdited fires only on user edits, so the constructor's initial text never reaches here.
    // Title is the only field whose edits re-run canSave(), so edits to other fields never toggle
    // Save.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_fields.title = text;
        updateSaveButton();
    });
    // QPlainTextEdit has no textEdited, so textChanged is used; it is connected after
    // setPlainText, so the initial fill is not copied back.
    connect(m_summary, &QPlainTextEdit::textChanged, this,
            [this] { m_fields.summary = m_summary->toPlainText(); });
    connect(m_url, &QLineEdit::textEdited, this, [this](const QString& text) { m_fields.url = text; });
    connect(m_steps, &QPlainTextEdit::textChanged, this,
            [this] { m_fields.stepsText = m_steps->toPlainText(); });
    connect(m_lastUpdated, &DateTimeField::dateChanged, this, [this](QDate day) {
        // The picker edits the day only: the time of day stays as it was.
        m_fields.lastUpdated = QDateTime(day, m_fields.lastUpdated.time());
    });
    // Cancel only rejects; the draft is discarded and nothing is written.
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &ProgramSOPEditorView::save);
    // Sets Save's first state from the loaded draft, before any edit.
    updateSaveButton();
    m_title->setFocus();
}

QPushButton* ProgramSOPEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* ProgramSOPEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

QString ProgramSOPEditorView::errorText() const
{
    return m_footer->error();
}

void ProgramSOPEditorView::updateSaveButton()
{
    saveButton()->setEnabled(m_fields.canSave());
}

void ProgramSOPEditorView::save()
{
    // save() is public and also reached from the footer, so the draft is checked again even though
    // a disabled Save button already blocks the normal path.
    if (!m_fields.canSave())
        return;
    // saveWith() runs the lambda and returns a result that is false on failure and carries
    // error().text(); the save time is read at the moment of saving.
    auto saved = m_unreadable->saveWith(
        [&] { return ProgramSOPEditing::save(m_context, m_sopId, m_fields, QDateTime::currentDateTime()); });
    if (!saved) {
        // The sheet stays open with the draft untouched, so the user can correct the values and
        // save again.
        m_footer->setError(saved.error().text());
        return;
    }
    accept();
}

ProgramSOPEditorView* openProgramSOPEditor(QWidget* parent, ModelContext& context, std::optional<QUuid> sopId)
{
    // The pointer is returned right after presenting; callers such as ProgramSOPsView hold it in a
    // QPointer because the sheet may be gone later.
    auto* sheet = new ProgramSOPEditorView(context, sopId, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
