/*
 * One requirement group shown as a card: name field, required-count stepper, delete button, rows
 * of assigned courses with remove buttons, and an "Add course" menu. Typing and stepping write
 * straight into the group and set m_edited. When either field finishes editing, commitEdits saves
 * once through the editor and emits committed. refresh() pulls the group back into the widgets
 * without redoing text being typed, and rebuilds the course rows only when the assigned courses or
 * their revisions change. Icons are redrawn whenever the palette changes.
 */
#include "catalog/views/RequirementGroupCard.h"

#include "model/ModelContext.h"
#include "model/TextLimits.h"
#include "ui/ControlIdentity.h"
#include "ui/TextCap.h"

#include "catalog/DegreeRequirements.h"
#include "model/Catalog.h"
#include "model/Decimal.h"
#include "ui/LiteralText.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The required-count stepper, labelled "1 course", "3 courses".
class CountStepper : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // valueFromText reads the first space-separated word, so "3 courses" gives 3.
    QString textFromValue(int value) const override { return DegreeRequirements::requiredCountLabel(value); }
    int valueFromText(const QString& text) const override { return text.section(u' ', 0, 0).toInt(); }
    // An empty field is Intermediate so it can be cleared and retyped; any other non-number is
    // rejected outright. A number outside the range is Intermediate. For example, with range 1 to
    // 20, "0" is Intermediate and "7 courses" is Acceptable.
    QValidator::State validate(QString& text, int&) const override
    {
        bool ok = false;
        const int n = text.section(u' ', 0, 0).toInt(&ok);
        if (!ok)
            return text.trimmed().isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
        return n >= minimum() && n <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
};

// Unlike the settings view's helper, this one does not wrap; a caller turns wrapping on where it
// needs it.
QLabel* secondaryLabel(const QString& text, qreal scale, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    l->setPalette(pal);
    return l;
}

} // namespace

// Holds the group by reference and keeps its id for marking. The catalog callback is asked afresh
// each time addable courses are needed.
RequirementGroupCard::RequirementGroupCard(RequirementsEditor& editor, RequirementGroup& group,
                                           std::function<QList<CatalogCourse*>()> catalog,
                                           std::function<void()> onDelete, QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 14, parent)
    , m_editor(editor)
    , m_group(group)
    , m_id(group.id())
    , m_catalog(std::move(catalog))
{
    setObjectName(QStringLiteral("requirementGroupCard"));
    markRecord(this, m_id);
    QVBoxLayout* column = contentLayout();
    column->setAlignment(Qt::Alignment());
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    m_name = new QLineEdit(this);
    capTextLength(m_name, textLimit(RecordType::RequirementGroup, "name"));
    m_name->setPlaceholderText(QStringLiteral("Requirement name"));
    m_name->setAccessibleName(QStringLiteral("Requirement name"));
    // textEdited fires only for typing, never for refresh's setText, so a refresh does not mark
    // the card edited. Typing into a deleted group is ignored.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_group.isDeleted())
            return;
        m_group.setName(text);
        // A name the store could not read is stored as typed, the one shown in its place included.
        if (ModelContext* context = m_group.context())
            context->writeAtNextSave(&m_group, "name");
        m_edited = true;
    });
    // Finishing the name saves only if something was edited.
    connect(m_name, &QLineEdit::editingFinished, this, &RequirementGroupCard::commitEdits);
    top->addWidget(m_name, 1);
    m_count = new CountStepper(this);
    m_count->setAccessibleName(QStringLiteral("Required courses"));
    // refresh() may widen this range to take in a stored count outside it.
    m_count->setRange(1, 20);
    // Wide enough for the widest label, "20 courses", plus 48 pixels for the arrows and frame.
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("20 courses")) + 48);
    // refresh() blocks this stepper's signals while setting it. The equality check also skips a
    // value the group already has.
    connect(m_count, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_group.isDeleted() || m_group.requiredCount() == value)
            return;
        m_group.setRequiredCount(value);
        m_edited = true;
    });
    connect(m_count, &QSpinBox::editingFinished, this, &RequirementGroupCard::commitEdits);
    top->addWidget(m_count);
    m_delete = new QToolButton(this);
    m_delete->setAutoRaise(true);
    m_delete->setFocusPolicy(Qt::StrongFocus);
    m_delete->setToolTip(QStringLiteral("Delete this requirement group"));
    m_delete->setAccessibleName(QStringLiteral("Delete this requirement group"));
    markDeletes(m_delete);
    // The callback is moved into the lambda, which runs it on each click.
    connect(m_delete, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
    top->addWidget(m_delete);
    column->addLayout(top);

    m_courses = new QWidget(this);
    m_courseLayout = new QVBoxLayout(m_courses);
    m_courseLayout->setContentsMargins(0, 0, 0, 0);
    m_courseLayout->setSpacing(6);
    column->addWidget(m_courses);
    m_empty = secondaryLabel(QStringLiteral("No courses assigned yet."), 0.95, this);
    column->addWidget(m_empty);

    auto* bottom = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("Add course"), this);
    m_add->setAutoDefault(false);
    m_add->setAccessibleName(QStringLiteral("Add course"));
    // Parented to the button, so it is destroyed with it.
    m_menu = new QMenu(m_add);
    // The courses are listed as they are when the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &RequirementGroupCard::fillMenu);
    m_add->setMenu(m_menu);
    bottom->addWidget(m_add);
    bottom->addStretch(1);
    column->addLayout(bottom);

    updateIcons();
    refresh();
}

// A deleted group is left alone, and the fields keep their last state. The name is set only when
// it differs, so the cursor in a field being typed into is not reset.
void RequirementGroupCard::refresh()
{
    if (m_group.isDeleted())
        return;
    if (m_name->text() != m_group.name())
        m_name->setText(m_group.name());
    // The stored count is clamped to ±1000 before narrowing to int. The range then widens to
    // include it: a stored 25 gives range 1 to 25, and a stored 0 gives range 0 to 20.
    const int count = int(std::clamp<qint64>(m_group.requiredCount(), -1000, 1000));
    {
        // A stored count outside 1…20 is shown as it is; the stepper then moves toward the range.
        // Only a change made elsewhere is shown: setting the same value would redo the text being typed.
        const QSignalBlocker block(m_count);
        if (m_count->minimum() != std::min(1, count) || m_count->maximum() != std::max(20, count))
            m_count->setRange(std::min(1, count), std::max(20, count));
        if (m_count->value() != count)
            m_count->setValue(count);
    }
    // Each assigned course is recorded as an (id, revision) pair. Rows are rebuilt on the first
    // refresh, or when a course is added, removed or reordered, or its revision changes.
    QList<std::pair<QUuid, quint32>> shown;
    for (const CatalogCourse* c : DegreeRequirements::assignedCourses(m_group))
        shown.append({c->id(), c->revision()});
    if (!m_coursesBuilt || shown != m_shownCourses) {
        m_shownCourses = shown;
        rebuildCourses();
    }
    // Disabled when every catalog course the callback returns is already assignable nowhere, i.e.
    // addableCourses is empty.
    m_add->setEnabled(!DegreeRequirements::addableCourses(m_group, m_catalog()).isEmpty());
}

// std::exchange reads and clears the flag in one step. A second editingFinished for the same edit
// saves nothing; a deleted group's flag is cleared without saving.
void RequirementGroupCard::commitEdits()
{
    if (!std::exchange(m_edited, false) || m_group.isDeleted())
        return;
    m_editor.saveChanges();
    emit committed();
}

// Remembers whether focus was inside the course rows, deletes every row and divider, then builds
// one divider and one row per assigned course. Focus returns to the first remove button, or to
// "Add course" when no row remains.
void RequirementGroupCard::rebuildCourses()
{
    m_coursesBuilt = true;
    const bool hadFocus = m_courses->isAncestorOf(QApplication::focusWidget());
    while (QLayoutItem* item = m_courseLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden first so the old row leaves the screen at once; deleteLater frees it after
            // the current event.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_removeButtons.clear();
    const QList<CatalogCourse*> courses = DegreeRequirements::assignedCourses(m_group);
    for (CatalogCourse* course : courses) {
        QFrame* line = TypeScale::divider(m_courses);
        m_courseLayout->addWidget(line);
        line->show();
        auto* row = new QWidget(m_courses);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto* code = new QLabel(course->courseCode(), row);
        code->setTextFormat(Qt::PlainText);
        code->setObjectName(QStringLiteral("courseCode"));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(font().pointSizeF() * 0.95);
        code->setFont(mono);
        QLabel* title = secondaryLabel(course->courseTitle(), 0.85, row);
        title->setWordWrap(true);
        names->addWidget(code);
        names->addWidget(title);
        layout->addLayout(names, 1);
        layout->addWidget(secondaryLabel(decimalText(course->credits()) + QStringLiteral(" cr"), 0.85, row),
                          0, Qt::AlignTop);
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setFocusPolicy(Qt::StrongFocus);
        remove->setIcon(Symbol::icon(u"xmark.circle.fill", Theme::secondary(palette())));
        // The tooltip names the group as it was when the rows were built; the accessible name adds
        // the course code.
        const QString help = QStringLiteral("Remove from ") + m_group.name();
        remove->setToolTip(help);
        remove->setAccessibleName(help + u' ' + course->courseCode());
        const QUuid courseId = course->id();
        // Looks the course up again by id among the group's current courses when clicked. If it is
        // no longer assigned, the click does nothing.
        connect(remove, &QToolButton::clicked, this, [this, courseId] {
            for (CatalogCourse* c : m_group.courses()) {
                if (c->id() == courseId) {
                    m_editor.removeCourse(m_group, *c);
                    return;
                }
            }
        });
        layout->addWidget(remove, 0, Qt::AlignTop);
        m_removeButtons.append(remove);
        m_courseLayout->addWidget(row);
        row->show();
    }
    m_courses->setVisible(!courses.isEmpty());
    m_empty->setVisible(courses.isEmpty());
    if (hadFocus)
        (m_removeButtons.isEmpty() ? static_cast<QWidget*>(m_add) : m_removeButtons.first())->setFocus();
}

// Refilled each time the menu opens; a deleted group gives an empty menu.
void RequirementGroupCard::fillMenu()
{
    m_menu->clear();
    if (m_group.isDeleted())
        return;
    for (CatalogCourse* course : DegreeRequirements::addableCourses(m_group, m_catalog())) {
        const QUuid courseId = course->id();
        QAction* action = m_menu->addAction(
            literalAmpersands(course->courseCode() + QStringLiteral(" · ") + course->courseTitle()));
        // Finds the course by id in the catalog callback's current list when chosen. A course no
        // longer there is not added.
        connect(action, &QAction::triggered, this, [this, courseId] {
            for (CatalogCourse* c : m_catalog()) {
                if (c->id() == courseId) {
                    m_editor.addCourse(m_group, *c);
                    return;
                }
            }
        });
    }
}

// Returns codes only from rows that are not hidden, and nothing while the course list itself is
// hidden.
QStringList RequirementGroupCard::shownCodes() const
{
    QStringList out;
    if (m_courses->isHidden())
        return out;
    const auto labels = m_courses->findChildren<QLabel*>(QStringLiteral("courseCode"));
    for (const QLabel* code : labels) {
        if (!code->parentWidget()->isHidden())
            out << code->text();
    }
    return out;
}

// isVisibleTo(this) answers whether the card shows the label, whether or not the card itself is on
// screen.
QLabel* RequirementGroupCard::emptyLabel() const
{
    return m_empty->isVisibleTo(this) ? m_empty : nullptr;
}

// The delete icon is drawn in the theme's red, "Add course" in the button-text colour, and each
// remove button in the secondary colour.
void RequirementGroupCard::updateIcons()
{
    const QColor text = palette().color(QPalette::ButtonText);
    m_delete->setIcon(Symbol::icon(u"trash", Theme::red.resolve(this)));
    m_add->setIcon(Symbol::icon(u"plus", text));
    for (QToolButton* remove : std::as_const(m_removeButtons))
        remove->setIcon(Symbol::icon(u"xmark.circle.fill", Theme::secondary(palette())));
}

// Redraws the icons in the new palette's colours.
void RequirementGroupCard::changeEvent(QEvent* event)
{
    SurfaceCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
}
