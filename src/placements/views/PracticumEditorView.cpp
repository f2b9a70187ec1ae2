/*
 * Edits a copy of a PracticumDraft in a dialog. The constructor seeds each control from the draft,
 * then connects it so that a user change writes its field back into m_draft and calls
 * draftChanged. draftChanged refreshes the heading, the confirmation note, whether the
 * different-partner row shows, the footer error and whether Save is enabled. Saving passes the
 * draft to PracticumPlanner::saveDraft inside m_unreadable->saveWith. Success accepts the dialog;
 * failure keeps the text in m_saveError, which the footer shows ahead of any validation message
 * until a type, term or student change clears it.
 */
#include "placements/views/PracticumEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/Moments.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "placements/PlanningBoard.h"
#include "placements/views/BoardLook.h"
#include "placements/views/SegmentedPicker.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/LiteralText.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/ToggleSwitch.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString headingFor(bool editing, PracticumKind kind)
{
    // While editing, the heading is fixed. A new card names its kind in lower case inside "New …
    // card", so a co-op draft reads "New " plus the lowered co-op title plus " card".
    return editing ? QStringLiteral("Edit card") : QStringLiteral("New %1 card").arg(title(kind).toLower());
}

} // namespace

PracticumEditorView::PracticumEditorView(ModelContext& context, PracticumPlacement* card,
                                         const QList<AcademicTerm>& terms, const QList<Student*>& students,
                                         const QList<Partner*>& partners, const PracticumDraft& draft,
                                         QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_card(card)
    , m_terms(terms)
    , m_students(students)
    , m_partners(partners)
    , m_draft(draft)
{
    setObjectName(QStringLiteral("practicumEditor"));
    // This is made before any control, because every row's widget is passed through watch() with
    // its draft field name and the control's user-edit signal, and the returned widget is what
    // goes into the form.
    m_unreadable = new UnreadableValueNotes(&context, card, this);
    // The constructor sets only the window title here, because m_heading does not exist until the
    // frame is made; updateHeading later keeps both in step.
    setWindowTitle(headingFor(isEditing(), m_draft.kind));
    setMinimumWidth(520);
    const SheetFrame frame = SheetFrame::make(this, 24);
    m_heading = frame.heading;
    frame.form->setContentsMargins(24, 4, 24, 16);

    const FormSection section = FormSection::add(frame.form, QString());
    // The section has no title, so its header is hidden and the rows start directly under the
    // sheet heading.
    section.header->hide();
    m_rows = section.rows;

    m_type = new SegmentedPicker({title(PracticumKind::capstone), title(PracticumKind::coop)},
                                 {QStringLiteral("graduationcap"), QStringLiteral("briefcase")});
    m_type->setAccessibleName(QStringLiteral("Type"));
    // Segment 1 is co-op and segment 0 is capstone, matching the title order at construction and
    // the mapping in the type lambda. setCurrent blocks the picker's signals, so seeding emits
    // nothing.
    m_type->setCurrent(m_draft.kind == PracticumKind::coop ? 1 : 0);
    m_rows->addRow(QStringLiteral("Type"), m_unreadable->watch(m_type, "kind", &SegmentedPicker::activated));

    m_confirmed = new ToggleSwitch(QString());
    m_confirmed->setAccessibleName(QStringLiteral("Confirmed"));
    m_confirmed->setChecked(m_draft.isConfirmed);
    m_rows->addRow(QStringLiteral("Confirmed"),
                   m_unreadable->watch(m_confirmed, "isConfirmed", &QAbstractButton::clicked));
    m_note = BoardLook::text(QString(), BoardLook::TextStyle::caption);
    BoardLook::setSecondary(m_note);
    m_rows->addRow(m_note);

    m_term = new QComboBox;
    m_term->setAccessibleName(QStringLiteral("Term"));
    // Box positions follow termChoices() order. The term lambda maps a position back through a
    // fresh termChoices() call, not through the stored index data.
    for (const AcademicTerm& t : termChoices())
        m_term->addItem(t.title(), QVariant::fromValue(t.index()));
    // termChoices() always contains the draft's term, so indexOf finds it and the box opens on
    // that term.
    m_term->setCurrentIndex(int(termChoices().indexOf(m_draft.term)));
    m_rows->addRow(QStringLiteral("Term"), m_unreadable->watch(m_term, "term", &QComboBox::activated));

    m_student = new QComboBox;
    m_student->setAccessibleName(QStringLiteral("Student"));
    m_rows->addRow(QStringLiteral("Student"),
                   m_unreadable->watch(m_student, "student", &QComboBox::activated));
    // The box is filled after it is in the form. fillStudents also selects the draft's student, or
    // "Unassigned".
    fillStudents();

    m_partner = new QComboBox;
    m_partner->setAccessibleName(QStringLiteral("Partner"));
    m_rows->addRow(QStringLiteral("Partner"),
                   m_unreadable->watch(m_partner, "partner", &QComboBox::activated));
    fillPartners();

    m_different = new ToggleSwitch(QStringLiteral("Allow a different partner from the confirmed co-op"));
    m_different->setChecked(m_draft.allowsDifferentPartner);
    // The watched wrapper is kept, not the switch, because draftChanged hides or shows this whole
    // row.
    m_differentRow = m_unreadable->watch(m_different, "allowsDifferentPartner", &QAbstractButton::clicked);
    m_rows->addRow(m_differentRow);

    m_title = new QLineEdit(m_draft.projectTitle);
    // The limit comes from the record type's projectTitle rule, so the field cannot grow past what
    // the store accepts.
    capTextLength(m_title, textLimit(RecordType::PracticumPlacement, "projectTitle"));
    m_title->setAccessibleName(QStringLiteral("Project title"));
    m_rows->addRow(QStringLiteral("Project title"),
                   m_unreadable->watch(m_title, "projectTitle", &QLineEdit::textEdited));

    m_description = new GrowingTextEdit(4, 10);
    m_description->setPlainText(m_draft.projectDescription);
    capTextLength(m_description, textLimit(RecordType::PracticumPlacement, "projectDescription"));
    m_description->setAccessibleName(QStringLiteral("Project description"));
    auto* descriptionLabel = new QLabel(QStringLiteral("Project description"));
    descriptionLabel->setBuddy(m_description);
    m_rows->addRow(descriptionLabel,
                   m_unreadable->watch(m_description, "projectDescription", &QPlainTextEdit::textChanged));
    // The stretch pushes the rows to the top when the sheet is taller than its content.
    frame.form->addStretch(1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, 24);
    // "Add" for a new card, "Save" when a card is edited.
    saveButton()->setText(isEditing() ? QStringLiteral("Save") : QStringLiteral("Add"));
    frame.column->addWidget(m_footer);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    // save() accepts the dialog only on success; on failure the sheet stays open with the draft
    // unchanged.
    connect(m_footer, &SheetFooter::saveRequested, this, &PracticumEditorView::save);

    connect(m_type, &SegmentedPicker::currentChanged, this, [this](int index) {
        // A type change passes true, so a stale save error is dropped. The different-partner row
        // also depends on the type.
        m_draft.kind = index == 1 ? PracticumKind::coop : PracticumKind::capstone;
        draftChanged(true);
    });
    connect(m_confirmed, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.isConfirmed = on;
        draftChanged(false);
    });
    // currentIndexChanged also fires on programmatic changes, and it fires with -1 when the box is
    // cleared. The guard ignores any index outside the current choices.
    connect(m_term, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QList<AcademicTerm> choices = termChoices();
        if (index < 0 || index >= choices.size())
            return;
        m_draft.term = choices.at(index);
        draftChanged(true);
    });
    connect(m_student, &QComboBox::activated, this, [this](int index) {
        // Row 0 is the "Unassigned" placeholder, so row i is m_students[i-1]; for example, row 3
        // picks the third student. value() gives null for an index past the end.
        m_draft.student = index > 0 ? m_students.value(index - 1) : nullptr;
        draftChanged(true);
    });
    connect(m_partner, &QComboBox::activated, this, [this](int index) {
        m_draft.partner = index > 0 ? m_partners.value(index - 1) : nullptr;
        draftChanged(false);
    });
    connect(m_different, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.allowsDifferentPartner = on;
        draftChanged(false);
    });
    // textEdited fires only on user edits, so seeding the field does not write back into the
    // draft.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.projectTitle = text;
        draftChanged(false);
    });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when setPlainText runs. Comparing with the draft avoids a
        // redundant refresh when nothing the draft holds has changed.
        if (m_draft.projectDescription == m_description->toPlainText())
            return;
        m_draft.projectDescription = m_description->toPlainText();
        draftChanged(false);
    });
    // Another change in the store may change what the rules say.
    connect(&m_context, &ModelContext::changed, this, [this] { draftChanged(false); });
    // The first refresh fills the note, heading, row visibility, error and Save state before the
    // dialog is shown.
    draftChanged(false);
    // Keyboard focus starts on the chosen type segment, so the arrow keys can change the type at
    // once.
    m_type->segment(m_type->current())->setFocus();
}

QList<AcademicTerm> PracticumEditorView::termChoices() const
{
    // Starts from the base terms and appends the draft's term if it is absent, so a card whose
    // term left the list can still show it.
    QList<AcademicTerm> out = m_terms;
    if (!out.contains(m_draft.term))
        out.append(m_draft.term);
    std::sort(out.begin(), out.end());
    // Sorting makes equal terms adjacent, and unique drops the repeats. For example, [B, A, B]
    // with draft term C becomes [A, B, C] when A < B < C.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::optional<QString> PracticumEditorView::validationMessage() const
{
    // The rules live in PracticumDraft::validationMessage. This call passes the edited card's id,
    // or none for a new card, together with the local time zone.
    return m_draft.validationMessage(m_card ? std::optional(m_card->id()) : std::nullopt, localTimeZone());
}

void PracticumEditorView::setChoices(const QList<Student*>& students, const QList<Partner*>& partners)
{
    m_students = students;
    m_partners = partners;
    // Records marked deleted are unchosen before the boxes refill. Only a lost student clears the
    // save error, matching the rule that student changes clear it.
    const bool studentGone = m_draft.student && m_draft.student->isDeleted();
    if (studentGone)
        m_draft.student = nullptr;
    if (m_draft.partner && m_draft.partner->isDeleted())
        m_draft.partner = nullptr;
    fillStudents();
    fillPartners();
    // draftChanged runs even when nothing was unchosen, so the message and Save state reflect the
    // new lists.
    draftChanged(studentGone);
}

void PracticumEditorView::fillStudents()
{
    const QTimeZone zone = localTimeZone();
    // The blocker keeps clear(), addItem() and setCurrentIndex() from emitting the box's signals
    // while it is rebuilt.
    const QSignalBlocker block(m_student);
    m_student->clear();
    m_student->addItem(QStringLiteral("Unassigned"));
    for (const Student* s : std::as_const(m_students))
        m_student->addItem(PlanningBoard::studentOptionTitle(*s, zone));
    // A draft student missing from the list gives -1, which becomes row 0 ("Unassigned") without
    // changing the draft. A student at position 2 selects row 3.
    const qsizetype at = m_draft.student ? m_students.indexOf(m_draft.student) : -1;
    m_student->setCurrentIndex(int(at + 1));
}

void PracticumEditorView::fillPartners()
{
    const QSignalBlocker block(m_partner);
    m_partner->clear();
    m_partner->addItem(QStringLiteral("No partner"));
    for (const Partner* p : std::as_const(m_partners))
        m_partner->addItem(PlanningBoard::partnerTitle(*p));
    // This uses the same offset as the student box: -1 maps to the "No partner" row, and position
    // n maps to row n+1.
    const qsizetype at = m_draft.partner ? m_partners.indexOf(m_draft.partner) : -1;
    m_partner->setCurrentIndex(int(at + 1));
}

void PracticumEditorView::draftChanged(bool clearsSaveError)
{
    // Only type, term and student changes, and a student unchosen by setChoices, pass true. Other
    // edits leave a failed save's text in place.
    if (clearsSaveError)
        m_saveError.reset();
    updateHeading();
    m_note->setText(m_draft.isConfirmed ? QStringLiteral("This placement is confirmed.")
                                        : QStringLiteral("This placement is tentative until confirmed."));
    // The different-partner exception applies only to capstone cards, so a co-op draft hides the
    // row but keeps the switch's value in the draft.
    m_rows->setRowVisible(m_differentRow, m_draft.kind == PracticumKind::capstone);
    const std::optional<QString> problem = validationMessage();
    // A failed save's text takes precedence over the validation message. An empty string clears
    // the footer error.
    m_footer->setError(m_saveError ? *m_saveError : problem.value_or(QString()));
    // Save depends only on the validation rules, so a save error alone does not disable it.
    saveButton()->setEnabled(!problem);
}

void PracticumEditorView::updateHeading()
{
    const QString text = headingFor(isEditing(), m_draft.kind);
    setWindowTitle(text);
    m_heading->setText(text);
}

QString PracticumEditorView::heading() const
{
    return m_heading->text();
}

bool PracticumEditorView::showsDifferentPartnerSwitch() const
{
    // isVisibleTo(this) reports visibility relative to the dialog, so the answer holds before the
    // dialog is shown.
    return m_different->isVisibleTo(this);
}

QPushButton* PracticumEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* PracticumEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

QString PracticumEditorView::errorText() const
{
    return m_footer->error();
}

void PracticumEditorView::save()
{
    // The planner call runs inside saveWith, and its result carries an error() when the save
    // fails.
    const auto saved = m_unreadable->saveWith([&] {
        return PracticumPlanner::saveDraft(m_context, m_draft, m_card, localTimeZone(),
                                           QDateTime::currentDateTime());
    });
    if (!saved) {
        // The draft is left as it was. Passing false shows the new error without clearing it.
        m_saveError = saved.error().text();
        draftChanged(false);
        return;
    }
    accept();
}
