/*
 * Builds the sheet that adds or edits one contact of a partner and writes it only when the sheet
 * is saved. The constructor copies the stored contact into the PartnerContactDraft m_fields, or
 * starts a new draft at the given type, then builds the partner label, the type picker and five
 * text rows. Each widget writes its value straight into m_fields. save() hands that draft to
 * PartnerEditing::saveContact through UnreadableValueNotes::saveWith and either accepts the dialog
 * or shows the error in the footer. m_unreadable must exist before any row is built, because each
 * row is wrapped by its watch().
 */
#include "partners/views/PartnerContactEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "ui/FormSection.h"
#include "ui/LiteralText.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/Theme.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PartnerContactEditorView::PartnerContactEditorView(ModelContext& context, const QUuid& partnerId,
                                                   std::optional<QUuid> contactId, PartnerContactType type,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_partnerId(partnerId)
    , m_contactId(contactId)
{
    // The partner may be missing; partnerName then stays empty and the label falls back to
    // "Partner".
    const Partner* partner = context.find<Partner>(partnerId);
    // existing is null both when adding and when contactId no longer resolves. isAdding() still
    // follows contactId alone, so in the second case the title reads "Edit contact" and the button
    // reads "Save".
    const PartnerContact* existing = contactId ? context.find<PartnerContact>(*contactId) : nullptr;
    m_fields = PartnerContactDraft::of(existing, type);
    m_unreadable = new UnreadableValueNotes(&context, existing, this);
    setWindowTitle(isAdding() ? QStringLiteral("New contact") : QStringLiteral("Edit contact"));
    setMinimumWidth(440);

    const SheetFrame frame = SheetFrame::make(this, 20);
    QVBoxLayout* form = frame.form;
    form->setContentsMargins(20, 0, 20, 20);
    form->setSpacing(10);
    const QString partnerName = partner ? partner->name() : QString();
    // Plain text, so a partner name containing markup is shown literally.
    m_partner = new QLabel(partnerName.isEmpty() ? QStringLiteral("Partner") : partnerName);
    m_partner->setTextFormat(Qt::PlainText);
    QPalette pal = m_partner->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    m_partner->setPalette(pal);
    form->addWidget(m_partner);

    auto* group = new QFrame;
    group->setObjectName(QStringLiteral("editorGroup"));
    group->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QFormLayout(group);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(10);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addWidget(group);

    m_type = new QComboBox;
    m_type->setAccessibleName(QStringLiteral("Contact type"));
    for (PartnerContactType t : allCases<PartnerContactType>())
        m_type->addItem(literalAmpersands(title(t)), int(t));
    // The picker starts at the draft's type. If that value is not among allCases, findData returns
    // -1 and the picker shows no selection.
    m_type->setCurrentIndex(m_type->findData(int(m_fields.contactType)));
    // activated fires only on a user choice, so the setCurrentIndex above does not write back into
    // the draft.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        m_fields.contactType = PartnerContactType(m_type->itemData(index).toInt());
    });
    rows->addRow(QStringLiteral("Contact type"),
                 m_unreadable->watch(m_type, "contactType", &QComboBox::activated));

    constexpr RecordType contact = RecordType::PartnerContact;
    // Each entry holds the row label, the draft member it edits, the property name used by the
    // unreadable-value notes, and the stored length limit. The label is also the accessible name
    // and the key in m_lines.
    const std::tuple<QString, QString PartnerContactDraft::*, const char*, qsizetype> texts[] = {
        {QStringLiteral("Name"), &PartnerContactDraft::name, "name", textLimit(contact, "name")},
        {QStringLiteral("Position"), &PartnerContactDraft::role, "role", textLimit(contact, "role")},
        {QStringLiteral("Email"), &PartnerContactDraft::email, "email", textLimit(contact, "email")},
        {QStringLiteral("Phone"), &PartnerContactDraft::phone, "phone", textLimit(contact, "phone")},
        {QStringLiteral("Notes"), &PartnerContactDraft::notes, "notes", textLimit(contact, "notes")},
    };
    for (const auto& [label, field, property, limit] : texts) {
        auto* edit = new QLineEdit(m_fields.*field);
        // Typing is capped at the stored field's limit, so the draft can never hold a longer value
        // than the store accepts.
        capTextLength(edit, limit);
        edit->setAccessibleName(label);
        // textEdited fires only on user edits, not on the initial text. The draft is updated and
        // canSave() is checked again after each keystroke. saveButton() dereferences m_footer, so
        // this relies on the footer being created later in the constructor, before any edit can
        // happen.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_fields.*field = text;
            saveButton()->setEnabled(m_fields.canSave());
        });
        // The row shows the widget returned by watch(), which wraps the edit for its property and
        // is given the signal that counts as editing it.
        rows->addRow(label, m_unreadable->watch(edit, property, &QLineEdit::textEdited));
        m_lines.insert(label, edit);
    }
    form->addStretch(1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, 20);
    saveButton()->setText(isAdding() ? QStringLiteral("Add") : QStringLiteral("Save"));
    frame.column->addWidget(m_footer);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &PartnerContactEditorView::save);
    saveButton()->setEnabled(m_fields.canSave());
    // Looks up the "Name" row from the table above. Renaming that label would make value() return
    // null here.
    m_lines.value(QStringLiteral("Name"))->setFocus();
}

QPushButton* PartnerContactEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* PartnerContactEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

QString PartnerContactEditorView::errorText() const
{
    return m_footer->error();
}

void PartnerContactEditorView::save()
{
    // save() is public and also wired to saveRequested, so the canSave rule is checked again even
    // when the button is disabled.
    if (!m_fields.canSave())
        return;
    // saveWith runs the store write. Its result is either success or an error whose text is shown.
    const auto saved = m_unreadable->saveWith(
        [&] { return PartnerEditing::saveContact(m_context, m_partnerId, m_contactId, m_fields); });
    if (!saved) {
        // On failure the sheet stays open with the draft untouched, so the user can correct it and
        // press Save again.
        m_footer->setError(saved.error().text());
        return;
    }
    accept();
}

PartnerContactEditorView* openPartnerContactEditor(QWidget* parent, ModelContext& context,
                                                   const QUuid& partnerId, std::optional<QUuid> contactId,
                                                   PartnerContactType type)
{
    // The sheet is created on the heap with parent as owner. The pointer is returned so callers
    // can keep track of it.
    auto* sheet = new PartnerContactEditorView(context, partnerId, contactId, type, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
