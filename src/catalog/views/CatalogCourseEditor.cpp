/*
 * A dialog for adding a catalog course (no id) or editing one. Each control writes into a
 * CatalogCourseDraft as the advisor changes it. Each control is also placed through
 * UnreadableValueNotes, which tracks the stored values that could not be read and the fields the
 * advisor has set. Saving hands the draft and those fields to CatalogCourseEditing::save, and the
 * dialog closes only on success; otherwise the error shows in the footer. Deletion is confirmed in
 * a separate box first and then goes through CatalogCourseEditing::deleteCourse in the same way.
 * openCatalogCourseEditor creates the sheet and presents it.
 */
#include "catalog/views/CatalogCourseEditor.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/Catalog.h"
#include "model/ModelContext.h"
#include "ui/ConfirmationBox.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/SheetPresenter.h"
#include "ui/Theme.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One margin is shared by the frame, the form and the footer, so their edges line up.
constexpr int sideMargin = 24;

} // namespace

CatalogCourseEditor::CatalogCourseEditor(ModelContext& context, std::optional<QUuid> courseId,
                                         QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_courseId(courseId)
{
    const CatalogCourse* existing = courseId ? context.find<CatalogCourse>(*courseId) : nullptr;
    m_fields = CatalogCourseDraft::of(existing);
    m_unreadable = new UnreadableValueNotes(&context, existing, this);
    setWindowTitle(isAdding() ? QStringLiteral("Add catalog course") : QStringLiteral("Edit catalog course"));
    setMinimumSize(520, 560);

    const SheetFrame frame = SheetFrame::make(this, sideMargin);
    QVBoxLayout* form = frame.form;
    form->setContentsMargins(sideMargin, 4, sideMargin, 16);
    form->setSpacing(6);

    // Each field goes into the form with the note of a stored value that could not be read (property).
    const auto line = [this](QFormLayout* rows, const QString& label, QString CatalogCourseDraft::*field,
                             const char* property) {
        auto* edit = new QLineEdit(m_fields.*field);
        edit->setAccessibleName(label);
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { m_fields.*field = text; });
        // The widget returned by watch() is what goes into the form row, not the bare line edit.
        rows->addRow(label, m_unreadable->watch(edit, property, &QLineEdit::textEdited));
        return edit;
    };
    const auto multiLine = [this](QFormLayout* rows, const QString& label, QString CatalogCourseDraft::*field,
                                  const char* property, int minLines, int maxLines) {
        // The editor grows with its content between minLines and maxLines, for example 2 to 5 for
        // the description.
        auto* edit = new GrowingTextEdit(minLines, maxLines);
        edit->setPlainText(m_fields.*field);
        edit->setAccessibleName(label);
        // Connected after setPlainText, so loading the initial text does not write back into the
        // draft.
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, edit, field] { m_fields.*field = edit->toPlainText(); });
        auto* caption = new QLabel(label);
        // A buddy links the caption to the editor, so activating the caption moves focus to the
        // editor.
        caption->setBuddy(edit);
        rows->addRow(caption, m_unreadable->watch(edit, property, &QPlainTextEdit::textChanged));
        return edit;
    };

    const FormSection course = FormSection::add(form, QStringLiteral("Course"));
    m_year = line(course.rows, QStringLiteral("Catalog year (for example, 2025-2026)"),
                  &CatalogCourseDraft::year, "catalogYear");

    m_campus = new QComboBox;
    m_campus->setAccessibleName(QStringLiteral("Campus"));
    // Campus::unknown is offered as "All campuses". The loop below skips it so it is not listed
    // twice.
    m_campus->addItem(QStringLiteral("All campuses"), int(Campus::unknown));
    for (Campus campus : allCases<Campus>()) {
        if (campus != Campus::unknown)
            m_campus->addItem(title(campus), int(campus));
    }
    // If the draft's campus has no matching item, findData returns -1 and the combo box shows no
    // selection.
    m_campus->setCurrentIndex(m_campus->findData(int(m_fields.campus)));
    connect(m_campus, &QComboBox::activated, this,
            [this](int index) { m_fields.campus = Campus(m_campus->itemData(index).toInt()); });
    course.rows->addRow(QStringLiteral("Campus"),
                        m_unreadable->watch(m_campus, "campusRaw", &QComboBox::activated));

    m_modality = new QComboBox;
    m_modality->setAccessibleName(QStringLiteral("Modality"));
    // -1 stands for no modality. The handler below turns any negative value back into nullopt.
    m_modality->addItem(QStringLiteral("Not recorded"), -1);
    for (CourseModality modality : allCases<CourseModality>())
        m_modality->addItem(title(modality), int(modality));
    m_modality->setCurrentIndex(m_modality->findData(m_fields.modality ? int(*m_fields.modality) : -1));
    connect(m_modality, &QComboBox::activated, this, [this](int index) {
        const int value = m_modality->itemData(index).toInt();
        m_fields.modality = value < 0 ? std::nullopt : std::optional<CourseModality>(CourseModality(value));
    });
    course.rows->addRow(QStringLiteral("Modality"),
                        m_unreadable->watch(m_modality, "modality", &QComboBox::activated));

    m_code = line(course.rows, QStringLiteral("Course code"), &CatalogCourseDraft::code, "courseCode");
    m_title = line(course.rows, QStringLiteral("Course title"), &CatalogCourseDraft::title, "courseTitle");
    m_credits = line(course.rows, QStringLiteral("Credits"), &CatalogCourseDraft::credits, "credits");
    m_description = multiLine(course.rows, QStringLiteral("Description"), &CatalogCourseDraft::description,
                              "courseDescription", 2, 5);
    m_notes =
        multiLine(course.rows, QStringLiteral("Source or notes"), &CatalogCourseDraft::notes, "notes", 2, 4);
    // Each text field is limited to the length stored for its CatalogCourse property.
    capTextLength(m_year, textLimit(RecordType::CatalogCourse, "catalogYear"));
    capTextLength(m_code, textLimit(RecordType::CatalogCourse, "courseCode"));
    capTextLength(m_title, textLimit(RecordType::CatalogCourse, "courseTitle"));
    capTextLength(m_description, textLimit(RecordType::CatalogCourse, "courseDescription"));
    capTextLength(m_notes, textLimit(RecordType::CatalogCourse, "notes"));

    auto* help = new QLabel(
        QStringLiteral("Terms taught, sections, instructors, and syllabi are added from the course card on "
                       "the Catalog page. "
                       "Degree-requirement mapping is configured separately in Settings ▸ Requirements."));
    help->setWordWrap(true);
    help->setTextFormat(Qt::PlainText);
    QFont caption = help->font();
    // The help text is a caption at 0.88 × the normal size, drawn in the secondary colour.
    caption.setPointSizeF(caption.pointSizeF() * 0.88);
    help->setFont(caption);
    QPalette pal = help->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    help->setPalette(pal);
    help->setContentsMargins(4, 14, 4, 0);
    form->addWidget(help);
    form->addStretch(1);

    // Delete is offered only when editing an existing course.
    m_footer = new SheetFooter(
        this, isAdding() ? SheetFooter::Deletion::none : SheetFooter::Deletion::offered, sideMargin);
    frame.column->addWidget(m_footer);
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &CatalogCourseEditor::save);
    // deleteButton() is null when adding, so it is connected only when it exists.
    if (deleteButton())
        connect(deleteButton(), &QPushButton::clicked, this, &CatalogCourseEditor::requestDeletion);
    m_year->setFocus();
}

QPushButton* CatalogCourseEditor::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* CatalogCourseEditor::cancelButton() const
{
    return m_footer->cancelButton();
}

QPushButton* CatalogCourseEditor::deleteButton() const
{
    return m_footer->deleteButton();
}

QString CatalogCourseEditor::errorText() const
{
    return m_footer->error();
}

void CatalogCourseEditor::save()
{
    // The course's save stores what is pending first: it asks for the fields set here itself.
    const auto saved =
        CatalogCourseEditing::save(m_context, m_courseId, m_fields, m_unreadable->fieldsSetByAdvisor());
    // On failure the dialog stays open with the draft unchanged, so the advisor can correct it and
    // save again.
    if (!saved) {
        m_footer->setError(saved.error().text());
        return;
    }
    accept();
}

void CatalogCourseEditor::requestDeletion()
{
    if (isAdding())
        return;
    // A confirmation box left from an earlier request is dropped before a new one is made.
    if (m_confirmation)
        m_confirmation->deleteLater();
    AlertBox* box = makeConfirmationBox(
        QStringLiteral("Delete this catalog course?"),
        QStringLiteral(
            "Student audits using this year and campus may change. Its instruction history and uploaded "
            "syllabi are deleted too."),
        QStringLiteral("Delete"), this);
    // The box frees itself when closed, and confirming in it calls deleteCourse.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(confirmationAction(box), &QPushButton::clicked, this, &CatalogCourseEditor::deleteCourse);
    m_confirmation = box;
    // open() shows the box as window-modal and returns at once. The deletion happens later, in
    // deleteCourse.
    box->open();
}

void CatalogCourseEditor::deleteCourse()
{
    if (isAdding())
        return;
    // A failed deletion leaves the dialog open with the error shown in the footer.
    const auto deleted = CatalogCourseEditing::deleteCourse(m_context, *m_courseId);
    if (!deleted) {
        m_footer->setError(deleted.error().text());
        return;
    }
    accept();
}

// Returns the sheet already being presented, so the caller can connect to its result.
CatalogCourseEditor* openCatalogCourseEditor(QWidget* parent, ModelContext& context,
                                             std::optional<QUuid> courseId)
{
    auto* sheet = new CatalogCourseEditor(context, courseId, parent);
    SheetPresenter::present(sheet);
    return sheet;
}
