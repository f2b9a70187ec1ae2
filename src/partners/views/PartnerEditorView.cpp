/*
 * Builds the sheet that adds or edits a partner organisation; nothing is written until the sheet
 * is saved. The constructor copies the stored partner into the PartnerDraft m_fields through
 * PartnerDraft::of, then builds five sections: Logo, Organization, Contact person, Basic stats and
 * Notes. Two local helpers build the rows. line() creates a capped single-line edit, registers it
 * in m_lines and re-checks the save button on each edit. multiLine() creates a growing text edit
 * that writes into the draft and registers it in m_multiLines. The logo well reports changes
 * through logoDataChanged, and the organisation name is also sent to the well for its preview.
 * save() passes the draft to PartnerEditing::savePartner through UnreadableValueNotes::saveWith,
 * then either accepts the dialog or shows the footer error.
 */
#include "partners/views/PartnerEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "partners/views/PartnerLogoWell.h"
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

#include <utility>

PartnerEditorView::PartnerEditorView(ModelContext& context, std::optional<QUuid> partnerId, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_partnerId(partnerId)
{
    // When adding, or when the id no longer resolves, partner is null and the draft comes from
    // PartnerDraft::of(nullptr).
    const Partner* partner = partnerId ? context.find<Partner>(*partnerId) : nullptr;
    m_fields = PartnerDraft::of(partner);
    m_unreadable = new UnreadableValueNotes(&context, partner, this);
    setWindowTitle(isAdding() ? QStringLiteral("New partner") : QStringLiteral("Edit partner"));
    setMinimumSize(520, 620);

    const SheetFrame frame = SheetFrame::make(this, 20);
    QVBoxLayout* form = frame.form;
    form->setContentsMargins(20, 4, 20, 20);
    form->setSpacing(6);

    // Each text field is capped at its stored field's limit, named where the field is added, and
    // goes into the form with the note of a stored value that could not be read (property).
    constexpr RecordType T = RecordType::Partner;
    const auto line = [this](QFormLayout* rows, const QString& label, QString PartnerDraft::*field,
                             const char* property, qsizetype limit, const QString& key = {}) {
        // The edit starts with the draft's current value. The member pointer field picks which
        // draft string is read and written.
        auto* edit = new QLineEdit(m_fields.*field);
        capTextLength(edit, limit);
        edit->setAccessibleName(label);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_fields.*field = text;
            // Only single-line edits re-check canSave(); the multi-line edits and the logo do not
            // call updateSaveButton().
            updateSaveButton();
        });
        rows->addRow(label, m_unreadable->watch(edit, property, &QLineEdit::textEdited));
        // key overrides the hash key when two sections share a label. For example, the contact
        // person's "Name" is stored as "Contact name", so it does not replace the organisation's
        // "Name" entry.
        m_lines.insert(key.isEmpty() ? label : key, edit);
        return edit;
    };
    const auto multiLine = [this](const QString& label, QString PartnerDraft::*field, const char* property,
                                  qsizetype limit, int minLines, int maxLines) {
        // The two numbers are the line counts the edit grows between, for example 3 to 8 for the
        // organisation description.
        auto* edit = new GrowingTextEdit(minLines, maxLines);
        edit->setPlainText(m_fields.*field);
        capTextLength(edit, limit);
        edit->setAccessibleName(label);
        // textChanged also fires for programmatic changes. It is connected only after
        // setPlainText, so seeding the text does not write back into the draft.
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, edit, field] { m_fields.*field = edit->toPlainText(); });
        m_multiLines.insert(label, edit);
        // Returns both the edit and its watched wrapper. The caller can then set a buddy or
        // placeholder on the edit itself while placing the wrapper in the form.
        return std::pair(edit, m_unreadable->watch(edit, property, &QPlainTextEdit::textChanged));
    };

    const FormSection logo = FormSection::add(form, QStringLiteral("Logo"));
    m_logo = new PartnerLogoWell;
    m_logo->setLogoData(m_fields.logoData);
    m_logo->setName(m_fields.name);
    // A stored logo that could not be read shows its read error in the well instead of a preview.
    if (m_fields.logoUnreadable)
        m_logo->showError(m_fields.logoReadError);
    // Fires only for a logo picked, dropped or removed by the user. Clearing logoUnreadable lets
    // the new value replace the unreadable one when the draft is saved.
    connect(m_logo, &PartnerLogoWell::logoDataChanged, this, [this] {
        m_fields.logoData = m_logo->logoData();
        m_fields.logoUnreadable = false;
    });
    logo.rows->addRow(m_logo);

    const FormSection organization = FormSection::add(form, QStringLiteral("Organization"));
    QLineEdit* name =
        line(organization.rows, QStringLiteral("Name"), &PartnerDraft::name, "name", textLimit(T, "name"));
    // Forwards each typed name to the well, which refreshes its preview.
    connect(name, &QLineEdit::textEdited, m_logo, &PartnerLogoWell::setName);
    line(organization.rows, QStringLiteral("Sector"), &PartnerDraft::sector, "sector",
         textLimit(T, "sector"));
    line(organization.rows, QStringLiteral("Website"), &PartnerDraft::website, "website",
         textLimit(T, "website"));
    const auto [what, whatRow] =
        multiLine(QStringLiteral("What the organization does"), &PartnerDraft::orgDescription,
                  "orgDescription", textLimit(T, "orgDescription"), 3, 8);
    // A separate label is used so the long caption can wrap. setBuddy links it to the edit, so
    // activating the label moves focus to the edit.
    auto* whatLabel = new QLabel(QStringLiteral("What the organization does"));
    whatLabel->setWordWrap(true);
    whatLabel->setBuddy(what);
    organization.rows->addRow(whatLabel, whatRow);

    const FormSection person = FormSection::add(form, QStringLiteral("Contact person"));
    line(person.rows, QStringLiteral("Name"), &PartnerDraft::contactPersonName, "contactPersonName",
         textLimit(T, "contactPersonName"), QStringLiteral("Contact name"));
    line(person.rows, QStringLiteral("Email"), &PartnerDraft::contactPersonEmail, "contactPersonEmail",
         textLimit(T, "contactPersonEmail"), QStringLiteral("Contact email"));

    // The third argument is the section's caption text shown under the title.
    const FormSection stats =
        FormSection::add(form, QStringLiteral("Basic stats"),
                         QStringLiteral("Free text, so approximate values like “~40” or “$2M” "
                                        "are fine."));
    line(stats.rows, QStringLiteral("Type (nonprofit, hospital, startup…)"), &PartnerDraft::orgType,
         "orgType", textLimit(T, "orgType"));
    line(stats.rows, QStringLiteral("Location"), &PartnerDraft::location, "location",
         textLimit(T, "location"));
    line(stats.rows, QStringLiteral("Year founded"), &PartnerDraft::foundedYear, "foundedYear",
         textLimit(T, "foundedYear"));
    line(stats.rows, QStringLiteral("Staff size"), &PartnerDraft::staffSize, "staffSize",
         textLimit(T, "staffSize"));
    line(stats.rows, QStringLiteral("Annual budget"), &PartnerDraft::annualBudget, "annualBudget",
         textLimit(T, "annualBudget"));
    line(stats.rows, QStringLiteral("Population served"), &PartnerDraft::populationServed, "populationServed",
         textLimit(T, "populationServed"));

    const FormSection notes = FormSection::add(form, QStringLiteral("Notes"));
    const auto [notesEdit, notesRow] = multiLine(QStringLiteral("Notes about the relationship"),
                                                 &PartnerDraft::notes, "notes", textLimit(T, "notes"), 2, 6);
    notesEdit->setPlaceholderText(QStringLiteral("Notes about the relationship"));
    // The notes row is added without a label; the placeholder inside the edit names it instead.
    notes.rows->addRow(notesRow);
    form->addStretch(1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, 20);
    saveButton()->setText(isAdding() ? QStringLiteral("Add") : QStringLiteral("Save"));
    frame.column->addWidget(m_footer);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &PartnerEditorView::save);
    // Sets the save button's initial state from the seeded draft. A new, empty draft may start
    // disabled.
    updateSaveButton();
    // Focus starts in the organisation name field.
    name->setFocus();
}

QPushButton* PartnerEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* PartnerEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

QString PartnerEditorView::errorText() const
{
    return m_footer->error();
}

void PartnerEditorView::updateSaveButton()
{
    saveButton()->setEnabled(m_fields.canSave());
}

void PartnerEditorView::save()
{
    // Re-checks canSave() because save() can be called directly, not only from the enabled button.
    if (!m_fields.canSave())
        return;
    const auto saved =
        m_unreadable->saveWith([&] { return PartnerEditing::savePartner(m_context, m_partnerId, m_fields); });
    if (!saved) {
        // On failure the sheet stays open with the draft as typed.
        m_footer->setError(saved.error().text());
        return;
    }
    accept();
}

PartnerEditorView* openPartnerEditor(QWidget* parent, ModelContext& context, std::optional<QUuid> partnerId)
{
    // Heap-allocated with parent as owner; the pointer is returned so callers can track the open
    // editor.
    auto* sheet = new PartnerEditorView(context, partnerId, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
