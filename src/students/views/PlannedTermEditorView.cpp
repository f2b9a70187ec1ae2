/*
 * Edits one student's planned term in a dialog: term name, study pace, start date and notes. The
 * values are written into a draft copied from the stored term or made fresh. Each field's change
 * handler updates m_draft. The draft's canSave enables Save, and the footer's error row shows only
 * a failed save's text. save and deleteTerm find the student and term again by id and hand the
 * work to PlannedTermEditing; deletion runs only after a confirmation box.
 */
#include "students/views/PlannedTermEditorView.h"
#include "model/TextLimits.h"
#include "ui/AlertBox.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "students/views/StudyLeaveTabStyle.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace StudyLeaveStyle;

PlannedTermEditorView::PlannedTermEditorView(ModelContext& context, const QUuid& studentId,
                                             std::optional<QUuid> termId, QWidget* parent,
                                             const QDateTime& now)
    : QDialog(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_termId(std::move(termId))
{
    // Without a term id, or when the id no longer resolves, the draft starts as a new term made at
    // now.
    const PlannedTerm* existing = m_termId ? m_context.find<PlannedTerm>(*m_termId) : nullptr;
    m_draft = existing ? PlannedTermDraft::from(*existing) : PlannedTermDraft::forNewTerm(now);
    // The notes helper receives the stored term, which is null when adding; watch registers each
    // field with it under the record's field name.
    m_unreadable = new UnreadableValueNotes(&m_context, existing, this);

    setWindowTitle(isEditing() ? QStringLiteral("Edit planned term") : QStringLiteral("Add planned term"));
    setMinimumSize(460, 380);
    resize(520, 420);

    const SheetFrame frame = SheetFrame::make(this);
    QVBoxLayout* column = frame.column;
    QVBoxLayout* formLayout = frame.form;
    QWidget* form = formLayout->parentWidget();

    const FormSection termSection = FormSection::add(formLayout, QStringLiteral("Term"));
    QFormLayout* termRows = termSection.rows;
    m_termField = new QLineEdit(m_draft.term, termSection.group);
    capTextLength(m_termField, textLimit(RecordType::PlannedTerm, "term"));
    m_termField->setAccessibleName(QStringLiteral("Term (e.g. Fall 2026)"));
    termRows->addRow(QStringLiteral("Term (e.g. Fall 2026)"),
                     m_unreadable->watch(m_termField, "term", &QLineEdit::textEdited));
    m_paceField = new QComboBox(termSection.group);
    for (StudyPace pace : allCases<StudyPace>())
        m_paceField->addItem(title(pace));
    // Items are added in allCases order, so selecting int(pace) relies on each enum value matching
    // its position there.
    m_paceField->setCurrentIndex(int(m_draft.pace));
    m_paceField->setAccessibleName(QStringLiteral("Study pace"));
    termRows->addRow(QStringLiteral("Study pace"),
                     m_unreadable->watch(m_paceField, "pace", &QComboBox::activated));
    m_startField = new OptionalDateField(QStringLiteral("Term start date"),
                                         OptionalDateField::Components::date, termSection.group);
    m_startField->setDate(m_draft.startDate);
    termRows->addRow(QStringLiteral("Term start date"),
                     m_unreadable->watch(m_startField, "startDate", &OptionalDateField::dateSet));

    const FormSection notesSection = FormSection::add(formLayout, QStringLiteral("Notes"));
    m_notesField = new QPlainTextEdit(notesSection.group);
    m_notesField->setPlainText(m_draft.notes);
    capTextLength(m_notesField, textLimit(RecordType::PlannedTerm, "notes"));
    m_notesField->setPlaceholderText(QStringLiteral("Notes"));
    m_notesField->setAccessibleName(QStringLiteral("Notes"));
    m_notesField->setTabChangesFocus(true);
    growWithLines(m_notesField, 3, 8);
    notesSection.rows->addRow(m_unreadable->watch(m_notesField, "notes", &QPlainTextEdit::textChanged));
    formLayout->addWidget(
        label(QStringLiteral("Changes to planned terms flag graduation and placement timing for "
                             "review without altering expected dates."),
              TextStyle::caption, form, true));
    formLayout->addStretch(1);

    m_footer =
        new SheetFooter(this, isEditing() ? SheetFooter::Deletion::offered : SheetFooter::Deletion::none);
    if (QPushButton* remove = m_footer->deleteButton())
        connect(remove, &QPushButton::clicked, this, &PlannedTermEditorView::confirmDelete);
    connect(m_footer->cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &PlannedTermEditorView::save);
    column->addWidget(m_footer);

    // Only term edits re-run showState; pace, start date and notes changes update the draft
    // without refreshing Save's enablement.
    connect(m_termField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.term = text;
        showState();
    });
    connect(m_paceField, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_draft.pace = allCases<StudyPace>().value(index, StudyPace::fullTime); });
    connect(m_startField, &OptionalDateField::dateChanged, this, [this](std::optional<QDateTime> date) {
        m_draft.startDate = keepTimeOfDay(m_draft.startDate, date);
    });
    connect(m_notesField, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.notes = m_notesField->toPlainText(); });
    showState();
}

QPushButton* PlannedTermEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* PlannedTermEditorView::deleteButton() const
{
    return m_footer->deleteButton();
}

QLabel* PlannedTermEditorView::errorLabel() const
{
    // The label belongs to the footer's error row, which showState fills through setError.
    return m_footer->errorRow()->messageLabel();
}

void PlannedTermEditorView::showState()
{
    saveButton()->setEnabled(m_draft.canSave());
    // No validation text is shown here: the row holds a failed save's text, or is cleared when
    // there is none.
    m_footer->setError(m_saveError.value_or(QString()));
}

void PlannedTermEditorView::save()
{
    // A draft that canSave rejects is not written; an earlier save error is cleared only once this
    // check passes.
    if (!m_draft.canSave())
        return;
    m_saveError.reset();
    Student* student = m_context.find<Student>(m_studentId);
    PlannedTerm* term = m_termId ? m_context.find<PlannedTerm>(*m_termId) : nullptr;
    // The student, or the term when editing, may have been deleted while the sheet was open; the
    // sheet then closes without writing.
    if (!student || (m_termId && !term)) {
        reject();
        return;
    }
    // The write runs inside the unreadable-value notes' saveWith; success accepts the sheet, and
    // failure keeps the error text for the row.
    auto saved = m_unreadable->saveWith([&] {
        return PlannedTermEditing::save(m_context, *student, term, m_draft, QDateTime::currentDateTime());
    });
    if (saved) {
        accept();
        return;
    }
    m_saveError = saved.error().text();
    showState();
}

void PlannedTermEditorView::deleteTerm()
{
    // Only an existing term can be deleted; when adding, this returns at once.
    if (!m_termId)
        return;
    Student* student = m_context.find<Student>(m_studentId);
    PlannedTerm* term = m_context.find<PlannedTerm>(*m_termId);
    if (!student || !term) {
        reject();
        return;
    }
    // Removal bypasses saveWith and reports a failure in the same error row as a save.
    auto removed = PlannedTermEditing::remove(m_context, *student, *term, QDateTime::currentDateTime());
    if (removed) {
        accept();
        return;
    }
    m_saveError = removed.error().text();
    showState();
}

void PlannedTermEditorView::confirmDelete()
{
    auto* box =
        confirmation(QStringLiteral("Delete this planned term?"),
                     QStringLiteral("Removing a planned term will flag graduation and placement timing "
                                    "for review."),
                     this);
    // finished fires whichever button is clicked; only the destructive one deletes, and the box is
    // freed later either way.
    connect(box, &AlertBox::finished, this, [this, box] {
        if (box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole)
            deleteTerm();
        box->deleteLater();
    });
    box->open();
}
