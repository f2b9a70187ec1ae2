/*
 * A modal sheet that edits one student or adds a new one. The constructor copies the record, if
 * there is one, into a StudentDraft held in m_fields. It then builds the form sections and wires
 * every field, so each edit writes straight into that draft. The record is changed only when save
 * passes the draft to StudentEditing::save inside the UnreadableValueNotes wrapper; each field
 * also goes through that object's watch before it is placed in the form. The three pickers are
 * refilled from the draft and the store whenever the store changes or a choice is made, with
 * signals blocked, so a refill never writes back. openStudentEditor creates, sizes and presents
 * the sheet.
 */
#include "students/views/StudentEditorView.h"

#include "model/Catalog.h"
#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudentStatus.h"
#include "model/TextLimits.h"
#include "students/StudentOverview.h"
#include "students/views/StudentPhotoWell.h"
#include "students/views/StudyLeaveTabStyle.h"
#include "ui/ErrorRow.h"
#include "ui/FormSection.h"
#include "ui/LiteralText.h"
#include "ui/OptionalBoolPicker.h"
#include "ui/OptionalDateField.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/Symbol.h"
#include "ui/TextCap.h"
#include "ui/Theme.h"
#include "ui/UnreadableValueNotes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text, QWidget* context, qreal scale = 0.88)
{
    // The label has no parent yet, so its colour is taken from context's palette. The font is
    // scaled from the label's default size, 0.88 by default.
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(context->palette()));
    label->setPalette(palette);
    return label;
}

// Plain text, so stored values containing markup-like characters show literally; selectable, so
// they can be copied.
QLabel* readOnlyValue(const QString& text)
{
    auto* label = new QLabel(valueText(text));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

// Fills a picker with rows and selects the row standing for value; no row is selected when none
// stands for it. Emits nothing, so rebuilding never writes into the fields.
void fillPicker(QComboBox* picker, const QList<PickerRow>& rows, const QString& value)
{
    // The first row whose value matches wins. Example: for the value "X" and rows whose values are
    // "A" then "X", index 1 is selected; with no match the index is −1 and the picker shows empty.
    const QSignalBlocker blocker(picker);
    picker->clear();
    int selected = -1;
    for (const PickerRow& row : rows) {
        picker->addItem(row.text, row.value);
        if (selected < 0 && row.value == value)
            selected = picker->count() - 1;
    }
    picker->setCurrentIndex(selected);
}

// The draft of the sheet: the student's, or a new student's, who starts as enrolled.
StudentDraft draftFor(const Student* student)
{
    // Only a new student gets "Enrolled"; an existing student keeps the status stored on the
    // record.
    StudentDraft draft(student);
    if (!student)
        draft.studentStatus = QStringLiteral("Enrolled");
    return draft;
}

} // namespace

StudentEditorView::StudentEditorView(ModelContext& context, std::optional<QUuid> studentId,
                                     std::function<void(const QUuid&)> onSave, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_onSave(std::move(onSave))
{
    // An id that no longer resolves leaves m_student null while m_studentId stays set; save
    // refuses that case instead of adding a student.
    m_student = studentId ? context.find<Student>(*studentId) : nullptr;
    const Student* student = m_student;
    m_fields = draftFor(student);
    m_unreadable = new UnreadableValueNotes(&context, student, this);
    setWindowTitle(isAdding() ? QStringLiteral("Add Student") : QStringLiteral("Edit Student"));
    setMinimumSize(560, 580);

    // The frame supplies the sheet's outer column and the field area inside it; the footer is
    // added to the column below the field area.
    const SheetFrame frame = SheetFrame::make(this, 20);
    QVBoxLayout* layout = frame.column;
    QVBoxLayout* form = frame.form;
    form->setContentsMargins(20, 4, 20, 20);
    form->setSpacing(6);
    buildForm(form, student);
    // The stretch keeps the sections at the top when the sheet is taller than the form.
    form->addStretch(1);

    m_footer = new SheetFooter(this, SheetFooter::Deletion::none, 20);
    layout->addWidget(m_footer);

    // Escape rejects the dialog (Cancel); Return presses the default button (Save).
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &StudentEditorView::save);
    // Catalog-year and concentration choices come from stored catalog courses and requirement
    // groups, so any store change refills the pickers.
    connect(&m_context, &ModelContext::changed, this, &StudentEditorView::rebuildPickers);
    // The pickers stay empty until this first fill, which needs the form built.
    rebuildPickers();
    // The withdrawal reason row starts hidden unless the draft's status is already withdrawn.
    updateWithdrawalRow();
    // The sheet opens with the cursor in its first field.
    textField(QStringLiteral("HVID"))->setFocus(Qt::OtherFocusReason);
}

void StudentEditorView::buildForm(QVBoxLayout* form, const Student* student)
{
    using T = RecordType;
    // The form's sections, their label columns aligned once they are all built.
    QList<FormSection> sections;
    // Records the title and the section. It returns the new section's form rows, taken from the
    // entry just appended.
    auto section = [&](const QString& title, const QString& footer = {}) {
        m_sectionTitles.append(title);
        sections.append(FormSection::add(form, title, footer));
        return sections.constLast().rows;
    };

    // 1. Profile photo.
    auto* photo = section(QStringLiteral("Profile Photo"));
    m_photoWell = new StudentPhotoWell;
    // The photo well starts from the draft's id and photo bytes. A photo that couldn't be read
    // shows its read error, and any new photo clears that flag in the draft.
    m_photoWell->setDraftId(m_fields.id);
    m_photoWell->setPhotoData(m_fields.photoData);
    if (m_fields.photoUnreadable)
        m_photoWell->showError(m_fields.photoReadError);
    connect(m_photoWell, &StudentPhotoWell::photoDataChanged, this, [this] {
        m_fields.photoData = m_photoWell->photoData();
        m_fields.photoUnreadable = false;
    });
    photo->addRow(m_photoWell);

    // 2. Identity.
    auto* identity =
        section(QStringLiteral("Student Identity"),
                QStringLiteral("Provide at least one name or HV Email Address. Person or Group text is "
                               "stored exactly as entered, without email parsing."));
    // Each line edits one QString member of the draft and registers the listed properties with the
    // unreadable-value notes.
    addLine(identity, QStringLiteral("HVID"), &StudentDraft::title, textLimit(T::Student, "title"),
            {"title"});
    // The display name is made of the names: setting one sets it too.
    addLine(identity, QStringLiteral("First Name"), &StudentDraft::firstName,
            textLimit(T::Student, "firstName"), {"firstName", "displayName"});
    addLine(identity, QStringLiteral("Last Name"), &StudentDraft::lastName, textLimit(T::Student, "lastName"),
            {"lastName", "displayName"});
    addLine(identity, QStringLiteral("Preferred Name"), &StudentDraft::preferredName,
            textLimit(T::Student, "preferredName"), {"preferredName", "displayName"});
    addMultiLine(identity, QStringLiteral("HV Email Address"), &StudentDraft::hvEmailAddress,
                 textLimit(T::Student, "hvEmailAddress"), 2, 5, {"hvEmailAddress"});

    // 3. Academic details.
    auto* academic = section(
        QStringLiteral("Academic Details"),
        QStringLiteral(
            "Existing status values are preserved until changed. Credits must be nonnegative; GPA must be "
            "from 0 to 4. Use a period for decimals, without grouping separators, or leave blank if "
            "unknown. Courses Taken is preserved as raw lookup text; it does not create or modify course "
            "attempts."));
    addLine(academic, QStringLiteral("Location"), &StudentDraft::location, textLimit(T::Student, "location"),
            {"location"});
    addLine(academic, QStringLiteral("Start Term"), &StudentDraft::startTerm,
            textLimit(T::Student, "startTerm"), {"startTerm"});
    m_status = new QComboBox;
    m_status->setAccessibleName(QStringLiteral("Student Status"));
    academic->addRow(QStringLiteral("Student Status"),
                     m_unreadable->watch(m_status, "studentStatus", &QComboBox::activated));
    // The draft stores the item's data value, not its shown text. The status list depends on the
    // current value, so the pickers are refilled, and the reason row follows the new category.
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_fields.studentStatus = m_status->itemData(index).toString();
        rebuildPickers();
        updateWithdrawalRow();
    });
    m_reasonRow =
        addMultiLine(academic, QStringLiteral("Reason for Withdrawal"), &StudentDraft::reasonForWithdrawal,
                     textLimit(T::Student, "reasonForWithdrawal"), 3, 8, {"reasonForWithdrawal"});
    // Kept so updateWithdrawalRow can hide the label with its field; it is checked for null there.
    m_reasonLabel = academic->labelForField(m_reasonRow);
    auto* expected = new OptionalDateField(QStringLiteral("Expected Graduation Date"),
                                           OptionalDateField::Components::dateAndTime);
    expected->setDate(m_fields.expectedGraduationDate);
    // Date changes, including clearing the date, write the optional date straight into the draft.
    connect(expected, &OptionalDateField::dateChanged, this,
            [this](std::optional<QDateTime> date) { m_fields.expectedGraduationDate = date; });
    academic->addRow(expected->label(),
                     m_unreadable->watch(expected, "expectedGraduationDate", &OptionalDateField::dateSet));
    auto* graduated =
        new OptionalDateField(QStringLiteral("Graduation Date"), OptionalDateField::Components::dateAndTime);
    graduated->setDate(m_fields.graduationDate);
    connect(graduated, &OptionalDateField::dateChanged, this,
            [this](std::optional<QDateTime> date) { m_fields.graduationDate = date; });
    academic->addRow(graduated->label(),
                     m_unreadable->watch(graduated, "graduationDate", &OptionalDateField::dateSet));
    // Credits and GPA are numbers typed as text, stored as decimals: a short text holds any of them.
    addLine(academic, QStringLiteral("Total Credits Earned"), &StudentDraft::totalCreditsEarned,
            maxShortTextLength, {"totalCreditsEarned"});
    addLine(academic, QStringLiteral("GPA"), &StudentDraft::gpa, maxShortTextLength, {"gpa"});
    addMultiLine(academic, QStringLiteral("Courses Taken"), &StudentDraft::coursesTaken,
                 textLimit(T::Student, "coursesTaken"), 3, 8, {"coursesTaken"});

    // 4. Advising details.
    auto* advising = section(QStringLiteral("Advising Details"));
    auto* coop = new OptionalBoolPicker(QStringLiteral("Co-op Interested"));
    coop->setValue(m_fields.coopInterested);
    // The picker's optional value goes into the draft as is, so "unset" stays distinct from false.
    connect(coop, &OptionalBoolPicker::valueChanged, this,
            [this](std::optional<bool> value) { m_fields.coopInterested = value; });
    advising->addRow(coop->label(), m_unreadable->watch(coop, "coopInterested", &QComboBox::activated));
    addMultiLine(advising, QStringLiteral("Support Requested"), &StudentDraft::supportRequested,
                 textLimit(T::Student, "supportRequested"), 3, 8, {"supportRequested"});

    // 5. Interests.
    // One stored field, a toggle per interest.
    auto* interests = section(QStringLiteral("Interests"), QStringLiteral("Check all that apply."));
    auto* toggles = new QWidget;
    toggles->setAccessibleName(QStringLiteral("Interests"));
    auto* toggleColumn = new QVBoxLayout(toggles);
    toggleColumn->setContentsMargins(0, 0, 0, 0);
    toggleColumn->setSpacing(interests->verticalSpacing());
    // Not exclusive, so any number of interests can be checked. The group's buttonClicked is what
    // the unreadable-value notes listen to for the interests property.
    auto* interestButtons = new QButtonGroup(this);
    interestButtons->setExclusive(false);
    for (HealthInformaticsInterest interest : allCases<HealthInformaticsInterest>()) {
        auto* toggle = new QCheckBox(literalAmpersands(title(interest)));
        toggle->setChecked(m_fields.interests.contains(interest));
        // The draft's interests set gains or loses this interest as the box is toggled.
        connect(toggle, &QCheckBox::toggled, this, [this, interest](bool on) {
            if (on)
                m_fields.interests.insert(interest);
            else
                m_fields.interests.erase(interest);
        });
        toggleColumn->addWidget(toggle);
        interestButtons->addButton(toggle);
    }
    interests->addRow(
        m_unreadable->watch(interestButtons, "interestsRaw", &QButtonGroup::buttonClicked, toggles));

    // 6. Local metadata.
    auto* local =
        section(QStringLiteral("Local App Metadata"),
                QStringLiteral("The local UUID is permanent. Saving updates Local Modified only; Microsoft "
                               "source timestamps and authors are not changed."));
    m_catalogYear = new QComboBox;
    m_catalogYear->setAccessibleName(QStringLiteral("Catalog Year"));
    local->addRow(QStringLiteral("Catalog Year"),
                  m_unreadable->watch(m_catalogYear, "catalogYear", &QComboBox::activated));
    // Catalog-year and concentration choices are built from the draft's current values, so each
    // choice refills all three pickers.
    connect(m_catalogYear, &QComboBox::activated, this, [this](int index) {
        m_fields.catalogYear = m_catalogYear->itemData(index).toString();
        rebuildPickers();
    });
    m_concentration = new QComboBox;
    m_concentration->setAccessibleName(QStringLiteral("Concentration"));
    local->addRow(QStringLiteral("Concentration"),
                  m_unreadable->watch(m_concentration, "concentration", &QComboBox::activated));
    connect(m_concentration, &QComboBox::activated, this, [this](int index) {
        m_fields.concentration = m_concentration->itemData(index).toString();
        rebuildPickers();
    });
    local->addRow(
        caption(QStringLiteral("Campus is determined by Location. Use Marrisford or Quellby in Location to "
                               "select the campus catalog."),
                this));
    // The local id is shown uppercase without braces, in the system's fixed-width font at 0.88 of
    // the sheet's size.
    auto* uuid = readOnlyValue(m_fields.id.toString(QUuid::WithoutBraces).toUpper());
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(font().pointSizeF() * 0.88);
    uuid->setFont(mono);
    uuid->setObjectName(QStringLiteral("localUUID"));
    local->addRow(QStringLiteral("Local UUID"), uuid);
    // Only an existing student shows its local timestamps and the read-only source section; a new
    // student has neither.
    if (student) {
        local->addRow(QStringLiteral("Local Created"), readOnlyValue(dateTimeText(student->localCreated())));
        local->addRow(QStringLiteral("Local Modified"),
                      readOnlyValue(dateTimeText(student->localModified())));

        // 7. Source metadata, read only.
        auto* source = section(QStringLiteral("Microsoft Source Metadata · Read Only"));
        source->addRow(QStringLiteral("Created"), readOnlyValue(dateTimeText(student->msCreated())));
        source->addRow(QStringLiteral("Modified"), readOnlyValue(dateTimeText(student->msModified())));
        source->addRow(QStringLiteral("Created By (raw Person or Group)"),
                       readOnlyValue(student->msCreatedBy()));
        source->addRow(QStringLiteral("Modified By (raw Person or Group)"),
                       readOnlyValue(student->msModifiedBy()));
    }
    // Runs after every section is built, the conditional source section included, so all label
    // columns share one width.
    FormSection::alignLabelColumns(sections);
}

QWidget* StudentEditorView::addLine(QFormLayout* form, const QString& label, QString StudentDraft::*field,
                                    qsizetype limit, const QList<QByteArray>& properties)
{
    // The pointer-to-member picks the draft field this line reads from and writes to.
    auto* edit = new QLineEdit(m_fields.*field);
    capTextLength(edit, limit);
    edit->setAccessibleName(label);
    // textEdited fires only for user edits, so filling the field programmatically never writes to
    // the draft.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { m_fields.*field = text; });
    QWidget* row = m_unreadable->watch(edit, properties, &QLineEdit::textEdited);
    form->addRow(label, row);
    // Fields are found again by their label, so labels must be unique among line fields.
    m_lines.insert(label, edit);
    return row;
}

QWidget* StudentEditorView::addMultiLine(QFormLayout* form, const QString& label,
                                         QString StudentDraft::*field, qsizetype limit, int minLines,
                                         int maxLines, const QList<QByteArray>& properties)
{
    auto* edit = new QPlainTextEdit(m_fields.*field);
    capTextLength(edit, limit);
    edit->setAccessibleName(label);
    // Tab moves to the next field instead of typing a tab character.
    edit->setTabChangesFocus(true);
    // textChanged copies the whole plain text into the draft on every change.
    connect(edit, &QPlainTextEdit::textChanged, this,
            [this, edit, field] { m_fields.*field = edit->toPlainText(); });
    // Its height follows the text as it wraps at the field's width, between the two line counts.
    StudyLeaveStyle::growWithLines(edit, minLines, maxLines);
    QWidget* row = m_unreadable->watch(edit, properties, &QPlainTextEdit::textChanged);
    form->addRow(label, row);
    m_multiLines.insert(label, edit);
    return row;
}

QLineEdit* StudentEditorView::textField(const QString& label) const
{
    // An unknown label gives null.
    return m_lines.value(label);
}

QPlainTextEdit* StudentEditorView::multiLineField(const QString& label) const
{
    return m_multiLines.value(label);
}

QList<PickerRow> StudentEditorView::statusRows() const
{
    // The status choices are built around the draft's current value.
    return studentStatusChoices(m_fields.studentStatus);
}

QList<PickerRow> StudentEditorView::catalogYearRows() const
{
    return catalogYearChoices(m_fields.catalogYear,
                              catalogYearOptions(m_context.fetchOrEmpty<CatalogCourse>()));
}

QList<PickerRow> StudentEditorView::concentrationRows() const
{
    return concentrationChoices(m_fields.concentration,
                                concentrationOptions(m_context.fetchOrEmpty<RequirementGroup>()));
}

void StudentEditorView::rebuildPickers()
{
    fillPicker(m_status, statusRows(), m_fields.studentStatus);
    fillPicker(m_catalogYear, catalogYearRows(), m_fields.catalogYear);
    fillPicker(m_concentration, concentrationRows(), m_fields.concentration);
}

void StudentEditorView::updateWithdrawalRow()
{
    // The reason stays in the fields (and is saved) while its row is hidden.
    const bool withdrawn = studentStatusCategory(m_fields.studentStatus) == StudentStatusCategory::withdrawn;
    // Only a withdrawn category shows the reason; the label is hidden alongside when the form has
    // one.
    m_reasonRow->setVisible(withdrawn);
    if (m_reasonLabel)
        m_reasonLabel->setVisible(withdrawn);
}

void StudentEditorView::setVisible(bool visible)
{
    // After the dialog is shown, the HVID field's text is left unselected with the cursor at its
    // end.
    QDialog::setVisible(visible);
    if (visible) {
        QLineEdit* first = textField(QStringLiteral("HVID"));
        first->deselect();
        first->end(false);
    }
}

QString StudentEditorView::errorText() const
{
    return m_footer->error();
}

QString StudentEditorView::errorAccessibleName() const
{
    return m_footer->errorRow()->accessibleName();
}

QPushButton* StudentEditorView::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* StudentEditorView::cancelButton() const
{
    return m_footer->cancelButton();
}

void StudentEditorView::showError(const QString& message)
{
    // The accessible name always starts with "Unable to save student. ", even when the message is
    // empty.
    m_footer->errorRow()->setAccessibleName(QStringLiteral("Unable to save student. ") + message);
    m_footer->setError(message);
}

void StudentEditorView::save()
{
    // Any earlier error is cleared before a new attempt.
    showError(QString());
    if (m_studentId && !m_student) {
        // The student was gone before the sheet opened: never save it as a new one.
        showError(StudentEditing::EditingError().text());
        return;
    }
    // The record pointer stays valid as a tombstone when the student is deleted meanwhile; the
    // save then reports that the student is no longer available.
    auto saved = m_unreadable->saveWith(
        [&] { return StudentEditing::save(m_context, m_fields, m_student, QDateTime::currentDateTime()); });
    if (!saved) {
        showError(saved.error().text());
        return;
    }
    // The callback gets the saved id before the sheet closes.
    if (m_onSave)
        m_onSave(*saved);
    accept();
}

StudentEditorView* openStudentEditor(QWidget* parent, ModelContext& context, std::optional<QUuid> studentId,
                                     std::function<void(const QUuid&)> onSave)
{
    // The parent owns the sheet. It is sized to its hint before presenting, and the pointer is
    // returned to the caller.
    auto* sheet = new StudentEditorView(context, studentId, std::move(onSave), parent);
    sheet->resize(sheet->sizeHint());
    SheetPresenter::present(sheet);
    return sheet;
}
