/*
 * Runs a dialog that edits a draft of one course attempt and writes it only through
 * AcademicAttemptEditing on Save or Delete. The constructor builds the form from the draft, and
 * each field's edit signal copies its value back into m_draft; only code and credits edits also
 * rerun showState, which refreshes the normalized code, the validation row, Save's enabled state
 * and the footer error. The fill menu is rebuilt each time it opens and each time the model
 * changes, and its actions call fillFrom, which rewrites the draft and pushes it into the fields
 * through showDraft. Save and delete find the student and attempt again by id, close the dialog on
 * success, and otherwise keep the error in m_saveError for showState to show.
 */
#include "audit/views/AcademicAttemptEditor.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/ConfirmationBox.h"
#include "ui/FormSection.h"
#include "ui/GrowingTextEdit.h"
#include "ui/LiteralText.h"
#include "ui/SheetFooter.h"
#include "ui/SheetFrame.h"
#include "ui/TypeScale.h"
#include "ui/UnreadableValueNotes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TypeScale;

namespace {

// Shared by the sheet frame, the body's side margins and the footer, so all three line up.
constexpr int padding = 24;

QLineEdit* textField(const QString& text, const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setAccessibleName(name);
    return field;
}

} // namespace

AcademicAttemptEditor::AcademicAttemptEditor(ModelContext& context, const QUuid& studentId,
                                             std::optional<QUuid> attemptId, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_studentId(studentId)
    , m_attemptId(std::move(attemptId))
{
    const Student* student = m_context.find<Student>(m_studentId);
    // An id whose attempt is no longer found gives null here, so the draft is then made as for a
    // null attempt.
    const CourseAttempt* attempt = m_attemptId ? m_context.find<CourseAttempt>(*m_attemptId) : nullptr;
    m_draft = AcademicAttemptDraft::of(attempt);
    m_unreadable = new UnreadableValueNotes(&m_context, attempt, this);
    setWindowTitle(isEditing() ? QStringLiteral("Edit course attempt")
                               : QStringLiteral("Add course attempt"));
    setMinimumWidth(460);
    resize(560, 580);

    const SheetFrame frame = SheetFrame::make(this, padding);
    QVBoxLayout* column = frame.column;
    QVBoxLayout* body = frame.form;
    // The body's parent widget; the validation row and the closing caption are parented to it.
    QWidget* page = body->parentWidget();
    body->setContentsMargins(padding, 8, padding, 12);
    body->setSpacing(0);

    // Under the heading the student; the fill menu at the trailing edge.
    frame.addSubtitle(displayText(student ? student->fullName() : QString()));
    m_fill = new QPushButton(Symbol::icon(u"books.vertical", palette().color(QPalette::ButtonText)),
                             QStringLiteral("Fill from catalog"), this);
    // Keeps the button from becoming the dialog's default button, which Return in a text field
    // would otherwise press.
    m_fill->setAutoDefault(false);
    m_fill->setMenu(new QMenu(m_fill));
    frame.addHeaderAction(m_fill);

    // The course's rows, then the notes, each in the editors' grouped form style.
    const FormSection course = FormSection::add(body, QString());
    // The course section has no title, so its empty header is hidden.
    course.header->hide();
    QFormLayout* form = course.rows;
    QFrame* group = course.group;
    m_code = textField(m_draft.code, QStringLiteral("Course code"), group);
    form->addRow(QStringLiteral("Course code"),
                 m_unreadable->watch(m_code, "courseCode", &QLineEdit::textEdited));
    // Starts empty; showState fills it from the draft's code.
    m_normalized = label(QString(), TextStyle::body, group, true);
    m_normalized->setObjectName(QStringLiteral("normalizedCode"));
    form->addRow(QStringLiteral("Normalized code"), m_normalized);
    m_title = textField(m_draft.title, QStringLiteral("Course title"), group);
    form->addRow(QStringLiteral("Course title"),
                 m_unreadable->watch(m_title, "courseTitle", &QLineEdit::textEdited));
    m_term = textField(m_draft.term, QStringLiteral("Term (e.g. Fall 2026)"), group);
    form->addRow(QStringLiteral("Term (e.g. Fall 2026)"),
                 m_unreadable->watch(m_term, "term", &QLineEdit::textEdited));
    m_credits = textField(m_draft.credits, QStringLiteral("Recorded credits"), group);
    form->addRow(QStringLiteral("Recorded credits"),
                 m_unreadable->watch(m_credits, "credits", &QLineEdit::textEdited));
    m_status = new QComboBox(group);
    for (CourseAttemptStatus status : allCases<CourseAttemptStatus>())
        m_status->addItem(title(status));
    // The combo's items follow allCases order, so this index relies on each status's enum value
    // being its position in that list; the lambda below maps an index back the same way.
    m_status->setCurrentIndex(int(m_draft.status));
    m_status->setAccessibleName(QStringLiteral("Status"));
    form->addRow(QStringLiteral("Status"), m_unreadable->watch(m_status, "status", &QComboBox::activated));
    m_grade = textField(m_draft.grade, QStringLiteral("Grade (blank if unknown)"), group);
    // Each cap is the CourseAttempt record's limit for that field's key.
    capTextLength(m_code, textLimit(RecordType::CourseAttempt, "courseCode"));
    capTextLength(m_title, textLimit(RecordType::CourseAttempt, "courseTitle"));
    capTextLength(m_term, textLimit(RecordType::CourseAttempt, "term"));
    capTextLength(m_grade, textLimit(RecordType::CourseAttempt, "grade"));
    form->addRow(QStringLiteral("Grade (blank if unknown)"),
                 m_unreadable->watch(m_grade, "grade", &QLineEdit::textEdited));

    const FormSection notes = FormSection::add(body, QStringLiteral("Notes"));
    // At least 70 points: four lines, up to eight before it scrolls.
    m_notes = new GrowingTextEdit(4, 8, notes.group);
    m_notes->setPlainText(m_draft.notes);
    capTextLength(m_notes, textLimit(RecordType::CourseAttempt, "notes"));
    m_notes->setAccessibleName(QStringLiteral("Course attempt notes"));
    m_notes->setMinimumHeight(std::max(70, m_notes->minimumHeight()));
    notes.rows->addRow(m_unreadable->watch(m_notes, "notes", &QPlainTextEdit::textChanged));
    body->addSpacing(12);

    // Shown only while the draft has a validation message; showState toggles it.
    m_validation = new QWidget(page);
    auto* validationRow = new QHBoxLayout(m_validation);
    validationRow->setContentsMargins(0, 0, 0, 0);
    validationRow->setSpacing(6);
    // Resolved once here, so the icon and the message share this one colour.
    const QColor berry = Theme::berry.resolve(this);
    m_validationText = label(QString(), TextStyle::callout, m_validation);
    m_validationText->setObjectName(QStringLiteral("validationMessage"));
    setTextColor(m_validationText, berry);
    validationRow->addWidget(
        symbolLabel(u"exclamationmark.circle", berry, m_validationText->font(), m_validation), 0,
        Qt::AlignTop);
    validationRow->addWidget(m_validationText, 1);
    body->addWidget(m_validation);
    body->addSpacing(12);

    body->addWidget(
        label(QStringLiteral("Missing or unrecognized grade evidence remains unverified in the audit. "
                             "Saving a course, term, credit, or status change flags graduation and "
                             "placement timing for review without changing expected dates. Cancel "
                             "leaves the record unchanged."),
              TextStyle::caption, page, true));
    body->addStretch(1);

    // Delete is offered only when an existing attempt is being edited.
    m_footer = new SheetFooter(
        this, isEditing() ? SheetFooter::Deletion::offered : SheetFooter::Deletion::none, padding);
    column->addWidget(m_footer);
    // When adding, the footer offers no deletion and this returns null, hence the check.
    if (QPushButton* remove = m_footer->deleteButton())
        connect(remove, &QPushButton::clicked, this, &AcademicAttemptEditor::confirmDelete);
    connect(m_footer->cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_footer, &SheetFooter::saveRequested, this, &AcademicAttemptEditor::save);

    // Only code and credits edits refresh the state at once; edits to the other fields update the
    // draft and are seen by validation at the next refresh.
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.code = text;
        showState();
    });
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.title = text; });
    connect(m_term, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.term = text; });
    connect(m_credits, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.credits = text;
        showState();
    });
    connect(m_status, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Any index outside allCases, such as -1 when the combo is cleared, falls back to planned.
        m_draft.status = allCases<CourseAttemptStatus>().value(index, CourseAttemptStatus::planned);
    });
    connect(m_grade, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft.grade = text; });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_draft.notes = m_notes->toPlainText(); });
    connect(m_fill->menu(), &QMenu::aboutToShow, this, &AcademicAttemptEditor::rebuildFillMenu);
    // Rebuilds on model changes so catalog courses added or removed elsewhere appear in, or leave,
    // the menu.
    connect(&m_context, &ModelContext::changed, this, &AcademicAttemptEditor::rebuildFillMenu);

    // Builds the menu and the initial state once, so the fill button's visibility and Save's
    // enabled state are right before the first edit.
    rebuildFillMenu();
    showState();
    m_code->setFocus();
}

QPushButton* AcademicAttemptEditor::saveButton() const
{
    return m_footer->saveButton();
}

QPushButton* AcademicAttemptEditor::deleteButton() const
{
    return m_footer->deleteButton();
}

QString AcademicAttemptEditor::errorText() const
{
    return m_footer->error();
}

QString AcademicAttemptEditor::validationText() const
{
    // A hidden row means the draft is valid, so the text left in the label is ignored.
    return m_validation->isHidden() ? QString() : m_validationText->text();
}

void AcademicAttemptEditor::showState()
{
    const QString normalized = normalizedCourseCode(m_draft.code);
    // An em dash stands in when the code normalizes to nothing, for example an empty code field.
    m_normalized->setText(normalized.isEmpty() ? QStringLiteral("\u2014") : normalized);
    const auto message = m_draft.validationMessage();
    m_validationText->setText(message.value_or(QString()));
    m_validation->setVisible(message.has_value());
    // Save stays disabled for as long as any validation message exists.
    saveButton()->setEnabled(!message);
    // A stored save error stays shown until the next save or delete attempt replaces or clears it.
    m_footer->setError(m_saveError.value_or(QString()));
}

void AcademicAttemptEditor::showDraft()
{
    // Only the fields a catalog fill writes are refreshed; QLineEdit::setText does not emit
    // textEdited, so the draft lambdas do not run again and showState is called directly.
    m_code->setText(m_draft.code);
    m_title->setText(m_draft.title);
    m_credits->setText(m_draft.credits);
    showState();
}

void AcademicAttemptEditor::rebuildFillMenu()
{
    QMenu* menu = m_fill->menu();
    // Cleared and refilled from scratch, so the menu never keeps actions for courses that are
    // gone.
    menu->clear();
    const Student* student = m_context.find<Student>(m_studentId);
    const QList<CatalogCourse*> options =
        student ? AcademicAttemptEditing::catalogOptions(*student, m_context.fetchOrEmpty<CatalogCourse>())
                : QList<CatalogCourse*>();
    for (const CatalogCourse* course : options) {
        const QUuid id = course->id();
        // Passed through literalAmpersands because QMenu reads an & in action text as a shortcut
        // marker.
        menu->addAction(
            literalAmpersands(course->courseCode() + QStringLiteral(" \u00B7 ") + course->courseTitle()),
            this, [this, id] { fillFrom(id); });
    }
    // With no student, or no catalog options, the button is hidden.
    m_fill->setVisible(!options.isEmpty());
}

void AcademicAttemptEditor::fillFrom(const QUuid& catalogCourseId)
{
    const CatalogCourse* course = m_context.find<CatalogCourse>(catalogCourseId);
    // The course may have been removed between building the menu and the click; nothing changes
    // then.
    if (!course)
        return;
    AcademicAttemptEditing::fill(m_draft, *course);
    showDraft();
}

void AcademicAttemptEditor::save()
{
    // Save is public and can be called while the button is disabled, so an invalid draft is
    // refused here too.
    if (m_draft.validationMessage())
        return;
    m_saveError.reset();
    Student* student = m_context.find<Student>(m_studentId);
    CourseAttempt* attempt = m_attemptId ? m_context.find<CourseAttempt>(*m_attemptId) : nullptr;
    // Closes without writing when the student is gone, or when an attempt was being edited and is
    // gone; adding, with a null attempt, goes on.
    if (!student || (m_attemptId && !attempt)) {
        reject();
        return;
    }
    auto saved = m_unreadable->saveWith([&] {
        return AcademicAttemptEditing::save(m_context, *student, attempt, m_draft,
                                            QDateTime::currentDateTime());
    });
    if (saved) {
        accept();
        return;
    }
    // The sheet stays open with the draft as typed; showState puts the error into the footer.
    m_saveError = saved.error().text();
    showState();
}

void AcademicAttemptEditor::confirmDelete()
{
    // Adding has nothing to delete.
    if (!isEditing())
        return;
    auto* box =
        makeConfirmationBox(QStringLiteral("Delete this course attempt?"),
                            QStringLiteral("Deleting a course attempt removes it from the degree audit and "
                                           "flags graduation and placement timing for review."),
                            QStringLiteral("Delete"), this);
    // open() returns at once, so the answer arrives through the finished signal rather than a
    // blocking exec().
    box->setWindowModality(Qt::WindowModal);
    connect(box, &AlertBox::finished, this, [this, box] {
        // Only the button with the destructive role counts as yes; any other close of the box
        // leaves the attempt untouched.
        const bool confirmed = box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole;
        // deleteLater because this runs inside the box's own signal.
        box->deleteLater();
        if (confirmed)
            deleteAttempt();
    });
    // A QPointer, so deleteConfirmation() returns null once the box has been destroyed.
    m_confirmation = box;
    box->open();
}

void AcademicAttemptEditor::deleteAttempt()
{
    if (!m_attemptId)
        return;
    Student* student = m_context.find<Student>(m_studentId);
    CourseAttempt* attempt = m_context.find<CourseAttempt>(*m_attemptId);
    // Either record gone means there is nothing to delete, so the dialog closes.
    if (!student || !attempt) {
        reject();
        return;
    }
    auto removed =
        AcademicAttemptEditing::remove(m_context, *student, *attempt, QDateTime::currentDateTime());
    if (removed) {
        accept();
        return;
    }
    // Failure is reported exactly as a failed save is, in the footer, with the sheet left open.
    m_saveError = removed.error().text();
    showState();
}
