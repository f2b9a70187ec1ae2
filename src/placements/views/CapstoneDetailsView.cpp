/*
 * Builds the capstone sheet of one student and keeps its controls and a private CapstoneDraft in
 * step. The constructor copies the student's values into m_fields, lays out the capstone and
 * document sections, and wires each control's edits back into that copy. The document actions
 * change only m_fields and m_documentError, then call showDocument so the rows match them.
 * refreshPartners runs once at construction and again on every ModelContext::changed. save passes
 * the draft to CapstoneDetails::save through UnreadableValueNotes::saveWith and closes the sheet
 * only when that succeeds.
 */
#include "placements/views/CapstoneDetailsView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Student.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CapstoneDetailsView::CapstoneDetailsView(ModelContext& context, const QUuid& studentID, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_studentID(studentID)
{
    setObjectName(QStringLiteral("capstoneDetails"));
    // When no student has this ID, m_fields keeps its default values and the sheet still opens.
    const Student* student = m_context.find<Student>(m_studentID);
    if (student)
        m_fields = CapstoneDraft::of(*student);
    // The notes get the same student pointer, which may be null, and are owned by the sheet.
    m_unreadable = new UnreadableValueNotes(&m_context, student, this);
    // Stored bytes that could not be read are reported, and left alone unless replaced or removed.
    m_documentError = m_fields.documentReadError;

    setWindowTitle(QStringLiteral("Capstone Details"));
    setMinimumSize(520, 460);
    const SheetFrame frame = SheetFrame::make(this);

    const FormSection capstone = FormSection::add(frame.form, QStringLiteral("Capstone"));
    m_title = new QLineEdit(m_fields.capstoneTitle);
    capTextLength(m_title, textLimit(RecordType::Student, "capstoneTitle"));
    m_title->setAccessibleName(QStringLiteral("Capstone title"));
    // The row holds the widget that watch returns for the field. It is given the key and the
    // signal that counts as an edit.
    capstone.rows->addRow(QStringLiteral("Capstone title"),
                          m_unreadable->watch(m_title, "capstoneTitle", &QLineEdit::textEdited));
    m_preceptor = new QLineEdit(m_fields.preceptor);
    capTextLength(m_preceptor, textLimit(RecordType::Student, "preceptor"));
    m_preceptor->setAccessibleName(QStringLiteral("Preceptor"));
    capstone.rows->addRow(QStringLiteral("Preceptor"),
                          m_unreadable->watch(m_preceptor, "preceptor", &QLineEdit::textEdited));
    // Left empty here: refreshPartners fills it at the end of the constructor, after every
    // connection exists.
    m_partner = new QComboBox;
    m_partner->setAccessibleName(QStringLiteral("Partner"));
    capstone.rows->addRow(QStringLiteral("Partner"),
                          m_unreadable->watch(m_partner, "capstonePartner", &QComboBox::activated));

    const FormSection document = FormSection::add(frame.form, QStringLiteral("Capstone document"));
    // Kept so that showDocument can hide or show whole rows, label included, through
    // setRowVisible.
    m_documentRows = document.rows;
    m_attachedName = TypeScale::label(QString(), TypeScale::TextStyle::body, document.group);
    m_documentRows->addRow(QStringLiteral("Attached"), m_attachedName);
    m_remove = new QPushButton(QStringLiteral("Remove document"), document.group);
    m_remove->setAutoDefault(false);
    // Only ButtonText is recoloured, so the button keeps its style's face and shows its text in
    // the theme's red.
    QPalette destructive = m_remove->palette();
    destructive.setColor(QPalette::ButtonText, Theme::red.resolve(this));
    m_remove->setPalette(destructive);
    m_documentRows->addRow(m_remove);
    m_noDocument = TypeScale::label(QStringLiteral("No document attached."), TypeScale::TextStyle::body,
                                    document.group, true);
    m_documentRows->addRow(m_noDocument);
    m_choose = new QPushButton(QStringLiteral("Choose Document…"), document.group);
    m_choose->setAutoDefault(false);
    m_documentRows->addRow(m_choose);
    m_documentErrorRow = new ErrorRow(document.group);
    m_documentErrorRow->messageLabel()->setFont(TypeScale::font(this, TypeScale::TextStyle::caption));
    m_documentRows->addRow(m_documentErrorRow);
    FormSection::alignLabelColumns({capstone, document});
    frame.form->addStretch(1);

    m_footer = new SheetFooter(this);
    frame.column->addWidget(m_footer);
    // Cancel only rejects. Nothing in m_fields has reached the student yet, so closing throws the
    // draft away.
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &CapstoneDetailsView::save);

    // textEdited fires only for the user's typing, not for setText, so filling the fields at
    // construction never rewrites the draft.
    connect(m_title, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_fields.capstoneTitle = text; });
    connect(m_preceptor, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_fields.preceptor = text; });
    // The "No partner" row carries a null QUuid, which becomes nullopt. activated fires only on a
    // user's choice, so the rebuilds in refreshPartners do not reach this slot.
    connect(m_partner, &QComboBox::activated, this, [this](int index) {
        const QUuid id = m_partner->itemData(index).toUuid();
        m_fields.partnerID = id.isNull() ? std::nullopt : std::optional(id);
    });
    connect(m_remove, &QPushButton::clicked, this, &CapstoneDetailsView::removeDocument);
    connect(m_choose, &QPushButton::clicked, this, &CapstoneDetailsView::chooseDocument);
    // The picker is rebuilt whenever the store changes, so partners added, renamed or removed
    // elsewhere show while the sheet is open.
    connect(&m_context, &ModelContext::changed, this, &CapstoneDetailsView::refreshPartners);

    refreshPartners();
    showDocument();
}

QPushButton* CapstoneDetailsView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* CapstoneDetailsView::cancelButton() const
{
    return m_footer->cancelButton();
}

QString CapstoneDetailsView::errorText() const
{
    return m_footer->error();
}

void CapstoneDetailsView::refreshPartners()
{
    // "No partner", then the partners in the store's order, names as stored. A chosen partner that
    // has gone from the store is no longer chosen.
    const QList<Partner*> partners = CapstoneDetails::partnerChoices(m_context);
    m_partner->clear();
    m_partner->addItem(QStringLiteral("No partner"), QVariant::fromValue(QUuid()));
    for (const Partner* partner : partners)
        m_partner->addItem(partner->name(), QVariant::fromValue(partner->id()));
    // Suppose the draft names partner P and P has been deleted: findData returns -1, the draft's
    // choice is cleared and index 0 ("No partner") shows. With no partner in the draft, chosen is
    // 0.
    const int chosen = m_fields.partnerID ? m_partner->findData(QVariant::fromValue(*m_fields.partnerID)) : 0;
    if (chosen < 0)
        m_fields.partnerID.reset();
    m_partner->setCurrentIndex(std::max(chosen, 0));
}

void CapstoneDetailsView::showDocument()
{
    // The name and Remove rows show only with a document, the "No document" line only without. The
    // error row depends only on m_documentError, so a refusal stays visible whatever is attached.
    const bool attached = m_fields.hasDocument();
    m_attachedName->setText(m_fields.documentTitle());
    m_documentRows->setRowVisible(m_attachedName, attached);
    m_documentRows->setRowVisible(m_remove, attached);
    m_documentRows->setRowVisible(m_noDocument, !attached);
    m_documentErrorRow->setText(m_documentError.value_or(QString()));
    m_documentRows->setRowVisible(m_documentErrorRow, m_documentError.has_value());
}

void CapstoneDetailsView::chooseDocument()
{
    // Only one panel at a time: an earlier one still open is scheduled for deletion. m_panel is a
    // QPointer, so it is null once a closed panel has been deleted.
    if (m_panel)
        m_panel->deleteLater();
    auto* panel = new QFileDialog(this, QStringLiteral("Choose a capstone document"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setNameFilters(CapstoneDetails::documentNameFilters());
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        const QStringList chosen = panel->selectedFiles();
        // A cancelled panel changes nothing and says nothing.
        if (result == QDialog::Accepted && !chosen.isEmpty())
            importDocument(chosen.first());
    });
    m_panel = panel;
    // open() returns at once, and the choice arrives later through finished, which the lambda
    // above handles.
    panel->open();
}

void CapstoneDetailsView::importDocument(const QString& path)
{
    // On success the file replaces the draft's document and any earlier refusal is cleared. On
    // failure only the message is kept and the draft's document stays as it was.
    auto loaded = CapstoneDetails::loadDocument(path);
    if (loaded) {
        m_fields.attach(*loaded);
        m_documentError.reset();
    } else {
        m_documentError = loaded.error().text();
    }
    showDocument();
}

void CapstoneDetailsView::removeDocument()
{
    // Only the draft changes; the student keeps its document until Save.
    m_fields.removeDocument();
    showDocument();
}

void CapstoneDetailsView::save()
{
    // The lambda captures by reference and stamps the save with the current time. saveWith runs it
    // and returns its result.
    const auto saved = m_unreadable->saveWith([&] {
        return CapstoneDetails::save(m_context, m_studentID, m_fields, QDateTime::currentDateTime());
    });
    // On success the earlier error is dropped before accept closes the sheet. On failure the
    // controls and draft keep what was entered, and the footer shows the message so the user can
    // try again.
    if (saved) {
        m_saveError.reset();
        accept();
        return;
    }
    m_saveError = saved.error().text();
    m_footer->setError(*m_saveError);
}

CapstoneDetailsView* openCapstoneDetails(QWidget* parent, ModelContext& context, const QUuid& studentID)
{
    // The sheet is returned after it is presented, so the caller can reach its controls.
    auto* sheet = new CapstoneDetailsView(context, studentID, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
