/*
 * Builds the plan sheet's form section by section, filling each control from a draft copied from
 * the student's plan. It then connects each control's signal so that the control writes its value
 * back into that draft. Each row's control passes through UnreadableValueNotes::watch, and the
 * form row holds the widget that watch returns. refreshPartners rebuilds the partner picker and
 * the potential-partner toggles, first from the constructor and then on each store change, but
 * only when the listed partners' ids or names differ. Save hands the whole draft to
 * PlacementPlanEditing::save inside the notes' saveWith, then either accepts the dialog or shows
 * the returned error.
 */
#include "placements/views/PlacementPlanEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "ui/DisclosureGroup.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/LiteralText.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/TabOrder.h"
#include "ui/TypeScale.h"
#include "ui/UnreadableValueNotes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A multi-line field of a form row, named by its label.
GrowingTextEdit* textArea(const QString& text, int minLines, int maxLines, const QString& name)
{
    // Sizes the field between minLines and maxLines and gives it the row label as its accessible
    // name, so assistive tools name it the same as the visible label.
    auto* edit = new GrowingTextEdit(minLines, maxLines);
    edit->setPlainText(text);
    edit->setAccessibleName(name);
    return edit;
}

// The buddy makes the label's mnemonic move focus to the field it labels.
QLabel* rowLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

PlacementPlanEditorView::PlacementPlanEditorView(ModelContext& context, const QUuid& studentID,
                                                 QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_studentID(studentID)
{
    setObjectName(QStringLiteral("placementPlanEditor"));
    // A missing student gives a null plan, and both the draft and the unreadable-value notes are
    // built from that same plan pointer.
    const Student* student = m_context.find<Student>(m_studentID);
    const PlacementPlan* plan = student ? student->placementPlan() : nullptr;
    m_fields = PlacementPlanDraft::of(plan);
    m_unreadable = new UnreadableValueNotes(&m_context, plan, this);

    setMinimumSize(520, 560);
    const SheetFrame frame = SheetFrame::make(this);
    m_heading = frame.heading;
    updateHeading();

    // Target & status.
    const FormSection target = FormSection::add(frame.form, QStringLiteral("Target & status"));
    m_kind = new QComboBox;
    for (PlacementKind kind : allCases<PlacementKind>())
        m_kind->addItem(title(kind));
    // Precondition: allCases lists the kinds in the order of their integer values, since the index
    // is set from int(kind) here and read back through allCases().value(index) below.
    m_kind->setCurrentIndex(int(m_fields.kind));
    m_kind->setAccessibleName(QStringLiteral("Type"));
    // The row holds the widget that watch returns for the combo box and the field name "kind", not
    // the combo box itself.
    target.rows->addRow(rowLabel(QStringLiteral("Type"), m_kind),
                        m_unreadable->watch(m_kind, "kind", &QComboBox::activated));
    m_status = new QComboBox;
    for (PlacementStatus status : allCases<PlacementStatus>())
        m_status->addItem(title(status));
    m_status->setCurrentIndex(int(m_fields.status));
    m_status->setAccessibleName(QStringLiteral("Status"));
    target.rows->addRow(rowLabel(QStringLiteral("Status"), m_status),
                        m_unreadable->watch(m_status, "status", &QComboBox::activated));
    m_targetTerm = new QLineEdit(m_fields.targetTerm);
    capTextLength(m_targetTerm, textLimit(RecordType::PlacementPlan, "targetTerm"));
    m_targetTerm->setAccessibleName(QStringLiteral("Target term (e.g. Spring 2027)"));
    target.rows->addRow(rowLabel(QStringLiteral("Target term (e.g. Spring 2027)"), m_targetTerm),
                        m_unreadable->watch(m_targetTerm, "targetTerm", &QLineEdit::textEdited));

    // Interests & preferences.
    const FormSection interests = FormSection::add(frame.form, QStringLiteral("Interests & preferences"));
    m_interests = textArea(m_fields.interests, 2, 5, QStringLiteral("Student interests"));
    interests.rows->addRow(rowLabel(QStringLiteral("Student interests"), m_interests),
                           m_unreadable->watch(m_interests, "interests", &QPlainTextEdit::textChanged));
    m_preferences = textArea(m_fields.preferences, 2, 5, QStringLiteral("Placement preferences"));
    interests.rows->addRow(rowLabel(QStringLiteral("Placement preferences"), m_preferences),
                           m_unreadable->watch(m_preferences, "preferences", &QPlainTextEdit::textChanged));

    // Partners.
    const FormSection partners = FormSection::add(frame.form, QStringLiteral("Partners"));
    m_confirmed = new QComboBox;
    m_confirmed->setAccessibleName(QStringLiteral("Confirmed partner"));
    partners.rows->addRow(rowLabel(QStringLiteral("Confirmed partner"), m_confirmed),
                          m_unreadable->watch(m_confirmed, "confirmedPartner", &QComboBox::activated));
    m_potentialHost = new QWidget;
    m_potentialHost->setAccessibleName(QStringLiteral("Potential partners"));
    m_potentialLayout = new QVBoxLayout(m_potentialHost);
    m_potentialLayout->setContentsMargins(0, 0, 0, 0);
    // Non-exclusive, so any number of toggles can be checked at once, one per selected partner.
    m_potentialButtons = new QButtonGroup(this);
    m_potentialButtons->setExclusive(false);
    // One-argument addRow, so the host spans the form without a label; watch gets the button
    // group, which outlives the toggles that refreshPartners replaces, plus the host for the row.
    partners.rows->addRow(m_unreadable->watch(m_potentialButtons, "potentialPartners",
                                              &QButtonGroup::buttonClicked, m_potentialHost));

    // Confirmation & notes.
    const FormSection confirmation = FormSection::add(frame.form, QStringLiteral("Confirmation & notes"));
    m_confirmationDate =
        new OptionalDateField(QStringLiteral("Confirmation date"), OptionalDateField::Components::date);
    // Set before the dateChanged connection below, so this initial value does not write back into
    // the draft.
    m_confirmationDate->setDate(m_fields.confirmationDate);
    confirmation.rows->addRow(
        QStringLiteral("Confirmation date"),
        m_unreadable->watch(m_confirmationDate, "confirmationDate", &OptionalDateField::dateSet));
    m_confirmationDetails =
        textArea(m_fields.confirmationDetails, 2, 5, QStringLiteral("Confirmation details"));
    confirmation.rows->addRow(
        rowLabel(QStringLiteral("Confirmation details"), m_confirmationDetails),
        m_unreadable->watch(m_confirmationDetails, "confirmationDetails", &QPlainTextEdit::textChanged));
    m_notes = textArea(m_fields.notes, 2, 6, QStringLiteral("Notes"));
    // The caps are applied to all four multi-line fields at once, each with the limit for its
    // PlacementPlan field name.
    capTextLength(m_interests, textLimit(RecordType::PlacementPlan, "interests"));
    capTextLength(m_preferences, textLimit(RecordType::PlacementPlan, "preferences"));
    capTextLength(m_confirmationDetails, textLimit(RecordType::PlacementPlan, "confirmationDetails"));
    capTextLength(m_notes, textLimit(RecordType::PlacementPlan, "notes"));
    confirmation.rows->addRow(rowLabel(QStringLiteral("Notes"), m_notes),
                              m_unreadable->watch(m_notes, "notes", &QPlainTextEdit::textChanged));
    // Aligns the label columns of the four sections so their fields start at the same horizontal
    // position.
    FormSection::alignLabelColumns({target, interests, partners, confirmation});
    frame.form->addStretch(1);

    m_footer = new SheetFooter(this);
    frame.column->addWidget(m_footer);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &PlacementPlanEditorView::save);

    // These write-back connections are made after every control got its initial value, so filling
    // the form puts nothing into the draft.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index outside the list, such as -1 when the box is empty, falls back to capstone
        // through QList::value.
        m_fields.kind = allCases<PlacementKind>().value(index, PlacementKind::capstone);
    });
    connect(m_status, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_fields.status = allCases<PlacementStatus>().value(index, PlacementStatus::notStarted);
    });
    // textEdited fires only on user edits, not on programmatic setText, so only typing reaches the
    // draft.
    connect(m_targetTerm, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_fields.targetTerm = text; });
    connect(m_interests, &QPlainTextEdit::textChanged, this,
            [this] { m_fields.interests = m_interests->toPlainText(); });
    connect(m_preferences, &QPlainTextEdit::textChanged, this,
            [this] { m_fields.preferences = m_preferences->toPlainText(); });
    // Uses activated, which fires only on a user choice, so the clear and setCurrentIndex in
    // refreshPartners never overwrite the chosen id; a chosen partner that vanished stays in the
    // draft while "None" shows.
    connect(m_confirmed, &QComboBox::activated, this, [this](int index) {
        const QUuid id = m_confirmed->itemData(index).toUuid();
        // The "None" item holds a null QUuid, which becomes no partner.
        m_fields.confirmedPartnerID = id.isNull() ? std::nullopt : std::optional(id);
    });
    connect(m_confirmationDate, &OptionalDateField::dateChanged, this,
            [this](std::optional<QDateTime> date) { m_fields.confirmationDate = date; });
    connect(m_confirmationDetails, &QPlainTextEdit::textChanged, this,
            [this] { m_fields.confirmationDetails = m_confirmationDetails->toPlainText(); });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_fields.notes = m_notes->toPlainText(); });

    // The first call always fills the partner widgets because m_partnersShown starts false.
    refreshPartners();
    // A store change turns the heading from "Create" into "Edit" once the student has a plan, and
    // refills partners only if the list changed.
    connect(&m_context, &ModelContext::changed, this, [this] {
        updateHeading();
        refreshPartners();
    });
}

QString PlacementPlanEditorView::heading() const
{
    return m_heading->text();
}

QPushButton* PlacementPlanEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* PlacementPlanEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

QString PlacementPlanEditorView::errorText() const
{
    return m_footer->error();
}

void PlacementPlanEditorView::updateHeading()
{
    const Student* student = m_context.find<Student>(m_studentID);
    const QString text = student && student->placementPlan() ? QStringLiteral("Edit placement plan")
                                                             : QStringLiteral("Create placement plan");
    setWindowTitle(text);
    m_heading->setText(text);
}

void PlacementPlanEditorView::updatePotentialTitle()
{
    // The title counts every id in the draft, including partners no longer listed; with two ids it
    // reads "Potential partners (2 selected)". It does nothing while no group exists.
    if (m_potentialGroup)
        m_potentialGroup->setTitle(
            QStringLiteral("Potential partners (%1 selected)").arg(m_fields.potentialPartnerIDs.size()));
}

void PlacementPlanEditorView::refreshPartners()
{
    const QList<Partner*> partners = PlacementPlanEditing::sortedPartners(m_context);
    // (id, name) pairs are compared rather than pointers, so renaming a partner also triggers a
    // refill.
    QList<std::pair<QUuid, QString>> listed;
    for (const Partner* partner : partners)
        listed.append({partner->id(), partner->name()});
    // Example: with no partners on the first call, both lists are empty, but m_partnersShown is
    // false, so the "No community partners" label is still built.
    if (m_partnersShown && listed == m_listed)
        return;
    m_partnersShown = true;
    m_listed = listed;

    // The confirmed partner: "None", then the listed partners. A chosen partner that is no longer
    // listed shows as "None" (Save would find no partner for it).
    m_confirmed->clear();
    m_confirmed->addItem(QStringLiteral("None"), QVariant::fromValue(QUuid()));
    for (const Partner* partner : partners)
        m_confirmed->addItem(PlacementPlanEditing::partnerTitle(*partner),
                             QVariant::fromValue(partner->id()));
    // findData gives -1 for an id not in the list, and std::max turns that into index 0, "None".
    const int chosen = m_fields.confirmedPartnerID
                           ? m_confirmed->findData(QVariant::fromValue(*m_fields.confirmedPartnerID))
                           : 0;
    m_confirmed->setCurrentIndex(std::max(chosen, 0));

    // The potential partners, keeping the group open or closed as it was.
    // (Called on a change of the store, never from one of these widgets' own signals.)
    const bool expanded = m_potentialGroup && m_potentialGroup->isExpanded();
    delete m_potentialGroup;
    delete m_noPartners;
    m_potentialGroup = nullptr;
    m_noPartners = nullptr;
    // Cleared so the accessor never returns toggles from an earlier refill.
    m_potentialToggles.clear();
    if (partners.isEmpty()) {
        m_noPartners = TypeScale::label(
            QStringLiteral("No community partners registered yet. Add organizations on the Partners screen."),
            TypeScale::TextStyle::caption, m_potentialHost, true);
        m_potentialLayout->addWidget(m_noPartners);
    } else {
        auto* toggles = new QWidget;
        auto* column = new QVBoxLayout(toggles);
        column->setContentsMargins(18, 0, 0, 0);
        column->setSpacing(4);
        for (const Partner* partner : partners) {
            const QUuid id = partner->id();
            auto* toggle =
                new QCheckBox(literalAmpersands(PlacementPlanEditing::partnerTitle(*partner)), toggles);
            // Checked before the toggled connection, so restoring the state does not touch the
            // draft.
            toggle->setChecked(m_fields.potentialPartnerIDs.contains(id));
            // Each toggle captures its partner's id, so inserting or removing it leaves the ids of
            // unlisted partners in the set untouched.
            connect(toggle, &QCheckBox::toggled, this, [this, id](bool on) {
                if (on)
                    m_fields.potentialPartnerIDs.insert(id);
                else
                    m_fields.potentialPartnerIDs.remove(id);
                updatePotentialTitle();
            });
            column->addWidget(toggle);
            // Added to the shared button group so the single watched field sees clicks on toggles
            // built in any refill.
            m_potentialButtons->addButton(toggle);
            m_potentialToggles.append(toggle);
        }
        // Built with an empty title; updatePotentialTitle sets it below, which needs
        // m_potentialGroup assigned first.
        m_potentialGroup = new DisclosureGroup(QString(), toggles, expanded, 6, m_potentialHost);
        // The toggles are reached by Tab right after the group's title once it is open.
        connect(m_potentialGroup, &DisclosureGroup::expandedChanged, this,
                [this] { setTabOrderFromLayouts(this); });
        updatePotentialTitle();
        m_potentialLayout->addWidget(m_potentialGroup);
    }
    setTabOrderFromLayouts(this);
}

void PlacementPlanEditorView::save()
{
    m_saveError.reset();
    m_footer->setError(QString());
    // The current time is read at the moment of saving and passed along with the draft.
    auto saved = m_unreadable->saveWith([&] {
        return PlacementPlanEditing::save(m_context, m_studentID, m_fields, QDateTime::currentDateTime());
    });
    if (saved) {
        accept();
        return;
    }
    // On failure the draft and the controls keep what was entered, so Save can be pressed again.
    m_saveError = saved.error().text();
    m_footer->setError(*m_saveError);
}

PlacementPlanEditorView* openPlacementPlanEditor(QWidget* parent, ModelContext& context,
                                                 const QUuid& studentID)
{
    // Returns the sheet right after presenting it, so the caller can reach its controls while it
    // is open.
    auto* sheet = new PlacementPlanEditorView(context, studentID, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
