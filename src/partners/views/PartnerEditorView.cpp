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

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stored field's text limit for each partner text.
qsizetype partnerTextLimit(QString PartnerDraft::*field)
{
    using F = PartnerDraft;
    constexpr RecordType T = RecordType::Partner;
    static const std::pair<QString F::*, qsizetype> limits[] = {
        {&F::name, textLimit(T, "name")},
        {&F::sector, textLimit(T, "sector")},
        {&F::website, textLimit(T, "website")},
        {&F::notes, textLimit(T, "notes")},
        {&F::orgDescription, textLimit(T, "orgDescription")},
        {&F::orgType, textLimit(T, "orgType")},
        {&F::location, textLimit(T, "location")},
        {&F::foundedYear, textLimit(T, "foundedYear")},
        {&F::staffSize, textLimit(T, "staffSize")},
        {&F::annualBudget, textLimit(T, "annualBudget")},
        {&F::populationServed, textLimit(T, "populationServed")},
        {&F::contactPersonName, textLimit(T, "contactPersonName")},
        {&F::contactPersonEmail, textLimit(T, "contactPersonEmail")},
    };
    for (const auto& [f, limit] : limits) {
        if (f == field)
            return limit;
    }
    return maxShortTextLength;
}

} // namespace

PartnerEditorView::PartnerEditorView(ModelContext& context, std::optional<QUuid> partnerId, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_partnerId(partnerId)
{
    m_fields = PartnerDraft::of(partnerId ? context.find<Partner>(*partnerId) : nullptr);
    setWindowTitle(isAdding() ? QStringLiteral("New partner") : QStringLiteral("Edit partner"));
    setMinimumSize(520, 620);

    const SheetFrame frame = SheetFrame::make(this, 20);
    QVBoxLayout* form = frame.form;
    form->setContentsMargins(20, 4, 20, 20);
    form->setSpacing(6);

    const auto line = [this](QFormLayout* rows, const QString& label, QString PartnerDraft::*field,
                             const QString& key = {}) {
        auto* edit = new QLineEdit(m_fields.*field);
        capTextLength(edit, partnerTextLimit(field));
        edit->setAccessibleName(label);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_fields.*field = text;
            updateSaveButton();
        });
        rows->addRow(label, edit);
        m_lines.insert(key.isEmpty() ? label : key, edit);
        return edit;
    };
    const auto multiLine = [this](const QString& label, QString PartnerDraft::*field, int minLines,
                                  int maxLines) {
        auto* edit = new GrowingTextEdit(minLines, maxLines);
        edit->setPlainText(m_fields.*field);
        capTextLength(edit, partnerTextLimit(field));
        edit->setAccessibleName(label);
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, edit, field] { m_fields.*field = edit->toPlainText(); });
        m_multiLines.insert(label, edit);
        return edit;
    };

    const FormSection logo = FormSection::add(form, QStringLiteral("Logo"));
    m_logo = new PartnerLogoWell;
    m_logo->setLogoData(m_fields.logoData);
    m_logo->setName(m_fields.name);
    if (m_fields.logoUnreadable)
        m_logo->showError(m_fields.logoReadError);
    connect(m_logo, &PartnerLogoWell::logoDataChanged, this, [this] {
        m_fields.logoData = m_logo->logoData();
        m_fields.logoUnreadable = false;
    });
    logo.rows->addRow(m_logo);

    const FormSection organization = FormSection::add(form, QStringLiteral("Organization"));
    QLineEdit* name = line(organization.rows, QStringLiteral("Name"), &PartnerDraft::name);
    connect(name, &QLineEdit::textEdited, m_logo, &PartnerLogoWell::setName);
    line(organization.rows, QStringLiteral("Sector"), &PartnerDraft::sector);
    line(organization.rows, QStringLiteral("Website"), &PartnerDraft::website);
    GrowingTextEdit* what =
        multiLine(QStringLiteral("What the organization does"), &PartnerDraft::orgDescription, 3, 8);
    auto* whatLabel = new QLabel(QStringLiteral("What the organization does"));
    whatLabel->setWordWrap(true);
    whatLabel->setBuddy(what);
    organization.rows->addRow(whatLabel, what);

    const FormSection person = FormSection::add(form, QStringLiteral("Contact person"));
    line(person.rows, QStringLiteral("Name"), &PartnerDraft::contactPersonName,
         QStringLiteral("Contact name"));
    line(person.rows, QStringLiteral("Email"), &PartnerDraft::contactPersonEmail,
         QStringLiteral("Contact email"));

    const FormSection stats =
        FormSection::add(form, QStringLiteral("Basic stats"),
                         QStringLiteral("Free text, so approximate values like “~40” or “$2M” "
                                        "are fine."));
    line(stats.rows, QStringLiteral("Type (nonprofit, hospital, startup…)"), &PartnerDraft::orgType);
    line(stats.rows, QStringLiteral("Location"), &PartnerDraft::location);
    line(stats.rows, QStringLiteral("Year founded"), &PartnerDraft::foundedYear);
    line(stats.rows, QStringLiteral("Staff size"), &PartnerDraft::staffSize);
    line(stats.rows, QStringLiteral("Annual budget"), &PartnerDraft::annualBudget);
    line(stats.rows, QStringLiteral("Population served"), &PartnerDraft::populationServed);

    const FormSection notes = FormSection::add(form, QStringLiteral("Notes"));
    GrowingTextEdit* notesEdit =
        multiLine(QStringLiteral("Notes about the relationship"), &PartnerDraft::notes, 2, 6);
    notesEdit->setPlaceholderText(QStringLiteral("Notes about the relationship"));
    notes.rows->addRow(notesEdit);
    form->addStretch(1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, 20);
    saveButton()->setText(isAdding() ? QStringLiteral("Add") : QStringLiteral("Save"));
    frame.column->addWidget(m_footer);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &PartnerEditorView::save);
    updateSaveButton();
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
    if (!m_fields.canSave())
        return;
    const auto saved = PartnerEditing::savePartner(m_context, m_partnerId, m_fields);
    if (!saved) {
        m_footer->setError(saved.error().text());
        return;
    }
    accept();
}

PartnerEditorView* openPartnerEditor(QWidget* parent, ModelContext& context, std::optional<QUuid> partnerId)
{
    auto* sheet = new PartnerEditorView(context, partnerId, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}
