/*
 * Runs a dialog that edits a draft audit decision for one student and writes it through
 * AuditDecisionEditing on Save. The constructor builds a Decision section and an Approval section
 * from the draft, fills the requirement picker, and connects each field so its edits update
 * m_form; kind, requirement, source and credits edits also rerun showState, which swaps the help
 * text and source label, shows only the rows that fit the kind, and refreshes Save's enabled state
 * and the footer message. A status change goes through setDecision with the start of today and
 * writes the resulting date back into the date field. Save finds the student and decision again by
 * id, closes on success, and otherwise shows the error.
 */
#include "audit/views/AuditAdjustmentEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/LiteralText.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/TypeScale.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TypeScale;

namespace {

constexpr int padding = 24;

// Local midnight of today; passed to setDecision as the date a newly chosen status may take.
QDateTime startOfToday()
{
    return QDate::currentDate().startOfDay();
}

} // namespace

AuditAdjustmentEditorView::AuditAdjustmentEditorView(ModelContext& context, const QUuid& studentId,
                                                     std::optional<QUuid> adjustmentId,
                                                     const QString& advisorName, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_adjustmentId(std::move(adjustmentId))
{
    const Student* student = m_context.find<Student>(m_studentId);
    const AuditAdjustment* decision =
        m_adjustmentId ? m_context.find<AuditAdjustment>(*m_adjustmentId) : nullptr;
    // The advisor's name is handed to the draft along with the decision, which may be null when
    // adding.
    m_form = AuditDecisionDraft::of(decision, advisorName);
    m_unreadable = new UnreadableValueNotes(&m_context, decision, this);
    // Computed once against the groups offered at opening; showState only decides whether it is
    // shown.
    m_groupOutsideNote = AuditDecisionEditing::groupOutsideCatalogNote(decision, offeredGroups());
    setWindowTitle(isEditing() ? QStringLiteral("Edit audit decision")
                               : QStringLiteral("Add audit decision"));
    setMinimumSize(520, 520);
    resize(560, 600);

    const SheetFrame frame = SheetFrame::make(this, padding);
    frame.addSubtitle(displayText(student ? student->fullName() : QString()));
    QVBoxLayout* column = frame.column;
    QVBoxLayout* body = frame.form;
    body->setContentsMargins(padding, 8, padding, 12);
    body->setSpacing(0);

    // Decision.
    const FormSection decisionSection = FormSection::add(body, QStringLiteral("Decision"));
    QFrame* decisionBox = decisionSection.group;
    m_decisionRows = decisionSection.rows;
    m_kind = new QComboBox(decisionBox);
    for (AdjustmentKind kind : allCases<AdjustmentKind>())
        m_kind->addItem(title(kind));
    // Relies on each kind's enum value being its position in allCases, as the reverse mapping in
    // the lambda below does.
    m_kind->setCurrentIndex(int(m_form.kind));
    m_kind->setAccessibleName(QStringLiteral("Decision type"));
    m_decisionRows->addRow(QStringLiteral("Decision type"),
                           m_unreadable->watch(m_kind, "kind", &QComboBox::activated));
    m_help = label(QString(), TextStyle::caption, decisionBox, true);
    // Right under the picker: a row taller than the wrapped text keeps it at the top.
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_decisionRows->addRow(QString(), m_help);
    m_group = new QComboBox(decisionBox);
    m_group->setAccessibleName(QStringLiteral("Requirement"));
    m_decisionRows->addRow(QStringLiteral("Requirement"),
                           m_unreadable->watch(m_group, "group", &QComboBox::activated));
    m_groupNote = label(m_groupOutsideNote, TextStyle::caption, decisionBox);
    m_groupNote->setObjectName(QStringLiteral("groupOutsideCatalog"));
    m_groupNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_groupNote, Theme::berry.resolve(this));
    m_decisionRows->addRow(QString(), m_groupNote);
    auto* sourceBox = new QWidget(decisionBox);
    auto* sourceRow = new QHBoxLayout(sourceBox);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    sourceRow->setSpacing(6);
    m_source = new QLineEdit(m_form.sourceCourse, decisionBox);
    capTextLength(m_source, textLimit(RecordType::AuditAdjustment, "sourceCourse"));
    sourceRow->addWidget(m_source, 1);
    m_pickAttempt = new QPushButton(QStringLiteral("Pick attempt"), decisionBox);
    // Keeps Return in a field from pressing this button as the dialog's default.
    m_pickAttempt->setAutoDefault(false);
    auto* attempts = new QMenu(m_pickAttempt);
    // Without a student the menu stays empty, and showState then keeps the button hidden.
    if (student) {
        for (const QString& code : AuditDecisionEditing::attemptCodes(*student)) {
            // QLineEdit::setText does not emit textEdited, so the draft and showState are updated
            // here directly.
            attempts->addAction(literalAmpersands(code), this, [this, code] {
                m_form.sourceCourse = code;
                m_source->setText(code);
                showState();
            });
        }
    }
    m_pickAttempt->setMenu(attempts);
    sourceRow->addWidget(m_pickAttempt);
    // The label follows the kind; the label columns are measured with its longest text.
    m_sourceLabel = new QLabel(decisionBox);
    // The label starts empty, so the first kind's text is always taken and then only a wider one
    // replaces it. This must run before alignLabelColumns further down, and showState later sets
    // the current kind's text.
    AuditDecisionDraft probe = m_form;
    for (AdjustmentKind kind : allCases<AdjustmentKind>()) {
        probe.kind = kind;
        const QString text = probe.sourceCourseLabel();
        if (m_sourceLabel->fontMetrics().horizontalAdvance(text) >
            m_sourceLabel->fontMetrics().horizontalAdvance(m_sourceLabel->text()))
            m_sourceLabel->setText(text);
    }
    m_decisionRows->addRow(m_sourceLabel,
                           m_unreadable->watch(m_source, "sourceCourse", &QLineEdit::textEdited, sourceBox));
    m_credits = new QLineEdit(m_form.creditsText, decisionBox);
    m_credits->setAccessibleName(QStringLiteral("Awarded credits"));
    // The wrapper row is kept so showState can target it with setRowVisible.
    m_creditsRow = m_unreadable->watch(m_credits, "credits", &QLineEdit::textEdited);
    m_decisionRows->addRow(QStringLiteral("Awarded credits"), m_creditsRow);
    // Two rows share the label "Awarded credits"; showState shows the editable one for transfer
    // credit, this fixed text for exemption, and neither for any other kind.
    m_exemptionCredits =
        label(QStringLiteral("0 (exemptions award no credits)"), TextStyle::body, decisionBox, true);
    m_decisionRows->addRow(QStringLiteral("Awarded credits"), m_exemptionCredits);

    // Approval.
    const FormSection approvalSection = FormSection::add(body, QStringLiteral("Approval"));
    QFrame* approvalBox = approvalSection.group;
    QFormLayout* approvalRows = approvalSection.rows;
    m_status = new QComboBox(approvalBox);
    for (DecisionStatus status : allCases<DecisionStatus>())
        m_status->addItem(title(status));
    // The index comes from the draft's status enum value, under the same order rule as the kind
    // picker.
    m_status->setCurrentIndex(int(m_form.decision));
    m_status->setAccessibleName(QStringLiteral("Status"));
    approvalRows->addRow(QStringLiteral("Status"),
                         m_unreadable->watch(m_status, "decision", &QComboBox::activated));
    m_date = new OptionalDateField(QStringLiteral("Decision date"), OptionalDateField::Components::date,
                                   approvalBox);
    m_date->setDate(m_form.decisionDate);
    approvalRows->addRow(QStringLiteral("Decision date"),
                         m_unreadable->watch(m_date, "decisionDate", &OptionalDateField::dateSet));
    m_decidedBy = new QLineEdit(m_form.decidedBy, approvalBox);
    capTextLength(m_decidedBy, textLimit(RecordType::AuditAdjustment, "decidedBy"));
    m_decidedBy->setAccessibleName(QStringLiteral("Decided by"));
    approvalRows->addRow(QStringLiteral("Decided by"),
                         m_unreadable->watch(m_decidedBy, "decidedBy", &QLineEdit::textEdited));
    m_rationale = new GrowingTextEdit(3, 8, approvalBox);
    m_rationale->setPlainText(m_form.rationale);
    capTextLength(m_rationale, textLimit(RecordType::AuditAdjustment, "rationale"));
    m_rationale->setAccessibleName(QStringLiteral("Rationale / notes"));
    m_rationale->setPlaceholderText(QStringLiteral("Rationale / notes"));
    approvalRows->addRow(QStringLiteral("Rationale / notes"),
                         m_unreadable->watch(m_rationale, "rationale", &QPlainTextEdit::textChanged));
    // One label width for both sections, measured while the source label holds its widest text.
    FormSection::alignLabelColumns({decisionSection, approvalSection});
    body->addStretch(1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, padding);
    column->addWidget(m_footer);
    connect(m_footer->cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &AuditAdjustmentEditorView::save);

    // Filled before m_group's currentIndexChanged is connected, so the items and index it sets
    // here do not write into m_form.selectedGroupID.
    fillGroupPicker();
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index outside allCases, such as -1, falls back to transfer credit.
        m_form.kind = allCases<AdjustmentKind>().value(index, AdjustmentKind::transferCredit);
        showState();
    });
    connect(m_group, &QComboBox::currentIndexChanged, this, [this](int index) {
        // -1 means the combo was cleared; the draft keeps its group.
        if (index < 0)
            return;
        const QVariant id = m_group->itemData(index);
        // "Not selected" carries no data, so choosing it clears the selected group.
        m_form.selectedGroupID = id.isValid() ? std::optional(id.toUuid()) : std::nullopt;
        showState();
    });
    connect(m_source, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.sourceCourse = text;
        showState();
    });
    connect(m_credits, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.creditsText = text;
        showState();
    });
    connect(m_status, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The field then shows whatever date setDecision left in the draft.
        m_form.setDecision(allCases<DecisionStatus>().value(index, DecisionStatus::pending), startOfToday());
        m_date->setDate(m_form.decisionDate);
    });
    connect(m_date, &OptionalDateField::dateChanged, this,
            [this](std::optional<QDateTime> date) { m_form.decisionDate = date; });
    connect(m_decidedBy, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.decidedBy = text; });
    connect(m_rationale, &QPlainTextEdit::textChanged, this,
            [this] { m_form.rationale = m_rationale->toPlainText(); });
    showState();
    m_kind->setFocus();
}

QList<RequirementGroup*> AuditAdjustmentEditorView::offeredGroups() const
{
    const Student* student = m_context.find<Student>(m_studentId);
    // Without a student no requirement is offered, so the picker holds only "Not selected".
    return student
               ? AuditDecisionEditing::availableGroups(*student, m_context.fetchOrEmpty<RequirementGroup>())
               : QList<RequirementGroup*>();
}

void AuditAdjustmentEditorView::fillGroupPicker()
{
    // Row 0 has no data; it stands for no chosen group.
    m_group->addItem(QStringLiteral("Not selected"));
    int selected = 0;
    for (const RequirementGroup* group : offeredGroups()) {
        m_group->addItem(group->name(), group->id());
        // A recorded group that is no longer offered finds no match, so the picker stays at row 0
        // and showState can show the outside-catalog note.
        if (m_form.selectedGroupID == group->id())
            selected = m_group->count() - 1;
    }
    m_group->setCurrentIndex(selected);
}

QPushButton* AuditAdjustmentEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QString AuditAdjustmentEditorView::messageText() const
{
    return m_footer->error();
}

void AuditAdjustmentEditorView::showState()
{
    const AdjustmentKind kind = m_form.kind;
    m_help->setText(AuditDecisionDraft::helpText(kind));
    m_sourceLabel->setText(m_form.sourceCourseLabel());
    m_source->setAccessibleName(m_form.sourceCourseLabel());
    // The attempt menu is offered only for substitution and allocation, and only when the student
    // has attempt codes.
    const bool picksAttempt = (kind == AdjustmentKind::substitution || kind == AdjustmentKind::allocation) &&
                              !m_pickAttempt->menu()->isEmpty();
    m_pickAttempt->setVisible(picksAttempt);
    m_decisionRows->setRowVisible(m_creditsRow, kind == AdjustmentKind::transferCredit);
    m_decisionRows->setRowVisible(m_exemptionCredits, kind == AdjustmentKind::exemption);
    // The recorded requirement is not offered while no other requirement has been chosen.
    const bool staleGroup = !m_groupOutsideNote.isEmpty() && m_group->currentIndex() == 0;
    m_decisionRows->setRowVisible(m_groupNote, staleGroup);

    const auto message = m_form.validationMessage();
    saveButton()->setEnabled(!message);
    // A save error takes precedence over the validation message until the next save resets it.
    m_footer->setError(m_saveError ? *m_saveError : message.value_or(QString()));
}

void AuditAdjustmentEditorView::save()
{
    // A draft whose credits do not parse is refused as well, even when no validation message is
    // given.
    if (m_form.validationMessage() || !m_form.parsedCredits())
        return;
    m_saveError.reset();
    Student* student = m_context.find<Student>(m_studentId);
    AuditAdjustment* decision = m_adjustmentId ? m_context.find<AuditAdjustment>(*m_adjustmentId) : nullptr;
    // Closes without writing when the student is gone, or the decision being edited is gone.
    if (!student || (m_adjustmentId && !decision)) {
        reject();
        return;
    }
    auto saved = m_unreadable->saveWith([&] {
        // The offered groups are computed again at save time rather than reused from opening.
        return AuditDecisionEditing::save(m_context, *student, decision, m_form, offeredGroups(),
                                          QDateTime::currentDateTime());
    });
    if (saved) {
        accept();
        return;
    }
    // The dialog stays open with the draft as typed, and the error shows in the footer.
    m_saveError = saved.error().text();
    showState();
}
