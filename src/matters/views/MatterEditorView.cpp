/*
 * Builds and runs the dialog that creates or edits an advising matter by editing a MatterDraft
 * rather than the stored matter. The constructor fixes the student from the matter or the caller,
 * builds the draft, lays out the Matter and Details sections, and connects each field so every
 * user edit is copied into m_draft at once. Without a fixed student, a picker listing the store's
 * students is rebuilt each time the context reports a change. Save passes the draft through
 * UnreadableValueNotes::saveWith to saveMatterDraft, then either accepts the dialog or shows the
 * error in the footer and stays open.
 */
#include "matters/views/MatterEditorView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "matters/views/MatterViewParts.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "ui/DateTimeField.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/LiteralText.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace MatterViewParts;

namespace {

// Selects the item whose data equals data; findData gives -1 when nothing matches, which leaves
// the picker with no current item rather than the first one.
void selectData(QComboBox* picker, const QVariant& data)
{
    picker->setCurrentIndex(picker->findData(data));
}

} // namespace

MatterEditorView::MatterEditorView(ModelContext* context, const Student* student,
                                   const AdvisingMatter* matter, MatterCategory preset, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_title(new QLineEdit)
    , m_category(new QComboBox)
    , m_status(new QComboBox)
    , m_opened(new DateTimeField(DateTimeField::Components::date))
    , m_summary(new GrowingTextEdit(3, 8))
    , m_outcome(new GrowingTextEdit(2, 5))
    , m_links(new GrowingTextEdit(3, 10))
{
    // The matter's own student wins over the student argument; when neither is available
    // m_fixedStudentID stays empty and a student picker is built below.
    if (matter && matter->student())
        m_fixedStudentID = matter->student()->id();
    else if (student)
        m_fixedStudentID = student->id();
    // The draft is built before any widget reads it, and the current time is what a new matter
    // takes as its opened date.
    m_draft = MatterDraft::make(matter, m_fixedStudentID, preset, QDateTime::currentDateTime());
    m_unreadable = new UnreadableValueNotes(context, matter, this);

    setWindowTitle(m_draft.isNew ? QStringLiteral("New matter") : QStringLiteral("Edit matter"));
    setMinimumSize(520, 520);
    resize(640, 680);
    const SheetFrame frame = SheetFrame::make(this);

    const FormSection matterSection = FormSection::add(
        frame.form, QStringLiteral("Matter"),
        QStringLiteral("Changing status records an entry in the matter's history and updates "
                       "the resolved date."));
    QFormLayout* fields = matterSection.rows;
    // The picker exists only when no student is fixed, so m_studentPicker stays null otherwise and
    // refreshStudents is only ever connected and called here.
    if (!m_fixedStudentID) {
        m_studentPicker = new QComboBox;
        m_studentPicker->setAccessibleName(QStringLiteral("Student"));
        fields->addRow(QStringLiteral("Student"), m_studentPicker);
        connect(m_studentPicker, &QComboBox::activated, this, [this] {
            const QVariant data = m_studentPicker->currentData();
            // The placeholder item at index 0 carries no data, so choosing it clears the draft's
            // student instead of storing a null id.
            m_draft.studentID = data.isValid() ? std::optional(data.toUuid()) : std::nullopt;
        });
        // The list is rebuilt whenever the store changes, so students added or removed while the
        // sheet is open are reflected.
        if (m_context)
            connect(m_context, &ModelContext::changed, this, &MatterEditorView::refreshStudents);
        refreshStudents();
    }
    m_title->setText(m_draft.title);
    capTextLength(m_title, textLimit(RecordType::AdvisingMatter, "title"));
    m_title->setPlaceholderText(QStringLiteral("Title (required)"));
    m_title->setAccessibleName(QStringLiteral("Title (required)"));
    // The row shows the widget returned by watch, which is given the edit, its property name and
    // the signal that marks a user edit.
    fields->addRow(QStringLiteral("Title (required)"),
                   m_unreadable->watch(m_title, "title", &QLineEdit::textEdited));
    addEnumTitles<MatterCategory>(m_category);
    // The enum's int value is the item data, so selection is by value and not by position in the
    // list.
    selectData(m_category, int(m_draft.category));
    m_category->setAccessibleName(QStringLiteral("Category"));
    fields->addRow(QStringLiteral("Category"),
                   m_unreadable->watch(m_category, "category", &QComboBox::activated));
    addEnumTitles<MatterStatus>(m_status);
    selectData(m_status, int(m_draft.status));
    m_status->setAccessibleName(QStringLiteral("Status"));
    fields->addRow(QStringLiteral("Status"), m_unreadable->watch(m_status, "status", &QComboBox::activated));
    // Only the local calendar day is shown; the time of day stays in the draft.
    m_opened->setDate(m_draft.openedDate.toLocalTime().date());
    m_opened->setAccessibleName(QStringLiteral("Opened"));
    fields->addRow(
        QStringLiteral("Opened"),
        m_unreadable->watch(m_opened, "openedDate", &DateTimeField::dateSet, m_opened->withHint()));

    QFormLayout* detailFields = FormSection::add(frame.form, QStringLiteral("Details")).rows;
    detailFields->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Fills one multi-line field from the draft and adds it as a row that wraps under its label;
    // it captures detailFields by reference and is used only within this constructor.
    const auto addText = [&](GrowingTextEdit* edit, const QString& name, const QString& text,
                             const char* property) {
        edit->setPlainText(text);
        edit->setAccessibleName(name);
        // Form labels made from a string take the field as buddy, where a bare ampersand would
        // mark a shortcut, so the label text is passed through literalAmpersands while the
        // accessible name keeps the raw text.
        detailFields->addRow(literalAmpersands(name),
                             m_unreadable->watch(edit, property, &QPlainTextEdit::textChanged));
    };
    addText(m_summary, QStringLiteral("Summary"), m_draft.summary, "summary");
    addText(m_outcome, QStringLiteral("Outcome"), m_draft.outcome, "outcome");
    addText(m_links, QStringLiteral("Documents & links (one per line)"), m_draft.links, "links");
    // The caps are applied after the draft's text has been loaded into each edit.
    capTextLength(m_summary, textLimit(RecordType::AdvisingMatter, "summary"));
    capTextLength(m_outcome, textLimit(RecordType::AdvisingMatter, "outcome"));
    capTextLength(m_links, textLimit(RecordType::AdvisingMatter, "links"));
    frame.form->addStretch(1);

    m_footer = new SheetFooter(this);
    frame.column->addWidget(m_footer);

    connect(m_footer, &SheetFooter::saveRequested, this, &MatterEditorView::save);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    // Title, category and status follow only user-driven signals (textEdited, activated), so
    // filling the fields above did not touch the draft.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.title = text; });
    connect(m_category, &QComboBox::activated, this,
            [this] { m_draft.category = MatterCategory(m_category->currentData().toInt()); });
    connect(m_status, &QComboBox::activated, this,
            [this] { m_draft.status = MatterStatus(m_status->currentData().toInt()); });
    // The picker shows the day only; the time of day the draft opened at is kept.
    connect(m_opened, &DateTimeField::dateChanged, this, [this](QDate day) {
        const QDateTime local = m_draft.openedDate.toLocalTime();
        // Rebuilds the date in local time from the chosen day, for example a draft opened at 14:30
        // moved to another day stays at 14:30; an invalid stored date falls back to midnight.
        m_draft.openedDate = QDateTime(day, local.isValid() ? local.time() : QTime(0, 0));
    });
    connect(m_summary, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.summary = m_summary->toPlainText(); });
    connect(m_outcome, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.outcome = m_outcome->toPlainText(); });
    connect(m_links, &QPlainTextEdit::textChanged, this, [this] { m_draft.links = m_links->toPlainText(); });

    (m_studentPicker ? static_cast<QWidget*>(m_studentPicker) : m_title)->setFocus();
}

// Rebuilds the student picker from the store, keeping the draft's chosen student selected when it
// is still listed.
void MatterEditorView::refreshStudents()
{
    QList<std::pair<QString, const Student*>> rows;
    if (m_context) {
        for (const Student* s : m_context->fetchOrEmpty<Student>())
            rows.append({s->fullName(), s});
    }
    const QCollator& collator = localizedStandardCollator();
    // Names are compared with the localized collator; equal names fall back to the id's text, so
    // students sharing a name keep a fixed order between rebuilds.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const int order = collator.compare(a.first, b.first);
        return order != 0 ? order < 0 : uuidTextLess(a.second->id(), b.second->id());
    });

    // Signals are blocked while the items are replaced, so clearing and refilling the picker
    // cannot be taken as a user choice.
    const QSignalBlocker block(m_studentPicker);
    m_studentPicker->clear();
    m_studentPicker->addItem(QStringLiteral("Select a student"));
    for (const auto& [name, s] : rows)
        m_studentPicker->addItem(name, s->id());
    // A chosen student who is no longer listed shows an empty picker; Save then reports it.
    m_studentPicker->setCurrentIndex(m_draft.studentID ? m_studentPicker->findData(*m_draft.studentID) : 0);
}

// The footer owns the error row and both buttons; these accessors only forward to it.
ErrorRow* MatterEditorView::errorRow() const
{
    return m_footer->errorRow();
}

QPushButton* MatterEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* MatterEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

void MatterEditorView::save()
{
    // Any error from an earlier attempt is cleared before trying again, so a successful save
    // leaves no stale message.
    m_saveError.reset();
    m_footer->setError(QString());
    // m_context is a QPointer and becomes null once the context is destroyed; then nothing is
    // saved and the failure reports the matter as unavailable.
    const auto saved =
        m_context ? m_unreadable->saveWith(
                        [&] { return saveMatterDraft(*m_context, m_draft, QDateTime::currentDateTime()); })
                  : Result<void, SaveError>(fail(
                        SaveError(MatterEditingError{MatterEditingError::Kind::unavailableMatter}.text())));
    // On failure the dialog stays open with m_draft untouched, so the user can correct the fields
    // and press Save again.
    if (!saved) {
        m_saveError = saved.error().text();
        m_footer->setError(QStringLiteral("Unable to save matter. ") + *m_saveError);
        return;
    }
    accept();
}

MatterEditorView* openMatterEditor(QWidget* parent, ModelContext& context, const Student* student,
                                   const AdvisingMatter* matter, MatterCategory preset)
{
    // The sheet is heap-allocated with parent as its Qt parent; the returned pointer lets the
    // caller track the open sheet.
    auto* sheet = new MatterEditorView(&context, student, matter, preset, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
