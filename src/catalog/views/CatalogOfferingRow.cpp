/*
 * Builds one editable row for a CourseOffering and keeps it in step with the offering. Each
 * keystroke in the term, section or instructor field is written straight into the offering, marked
 * for writing at the next save and stamped with the local time. Return, or leaving a changed
 * field, only emits commitRequested for the owner to save. refresh reads the offering back,
 * touching a field only when its text differs, and rebuilds the syllabus cell only when the
 * syllabus's presence or file name changed. Palette changes recolour the icons and force a
 * rebuild, while resizes and font changes shorten the file name again.
 */
#include "catalog/views/CatalogOfferingRow.h"

#include "model/ModelContext.h"
#include "model/TextLimits.h"
#include "ui/ControlIdentity.h"
#include "ui/TextCap.h"

#include "catalog/InstructionHistory.h"
#include "model/Catalog.h"
#include "ui/LiteralText.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

// Side of the warning pixmap and of the syllabus menu button's icon; the warning label and the
// term cell reserve this width too.
constexpr int iconSide = 16;

} // namespace

CatalogOfferingRow::CatalogOfferingRow(CourseOffering& offering, QWidget* parent)
    : QWidget(parent)
    , m_offering(offering)
    , m_id(offering.id())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnSpacing);

    auto* termCell = new QWidget(this);
    auto* termLayout = new QHBoxLayout(termCell);
    termLayout->setContentsMargins(0, 0, 0, 0);
    termLayout->setSpacing(4);
    m_term = textField(QStringLiteral("Fall 2026"), QStringLiteral("Term"));
    m_term->setFixedWidth(termWidth);
    m_warning = new QLabel(termCell);
    m_warning->setToolTip(QStringLiteral("Use a term such as “Fall 2026” so history sorts correctly."));
    m_warning->setAccessibleName(m_warning->toolTip());
    m_warning->setFixedWidth(iconSide);
    termLayout->addWidget(m_term);
    termLayout->addWidget(m_warning);
    // The term cell is fixed at the field, the 4-pixel gap and the icon: 120 + 4 + 16 = 140
    // pixels, whether or not the warning shows.
    termCell->setFixedWidth(termWidth + 4 + iconSide);
    row->addWidget(termCell);

    m_section = textField(QStringLiteral("01"), QStringLiteral("Section"));
    m_section->setFixedWidth(sectionWidth);
    row->addWidget(m_section);

    m_instructor = textField(QStringLiteral("Instructor name"), QStringLiteral("Instructor"));
    // Each field is capped at the length allowed for that offering field.
    capTextLength(m_term, textLimit(RecordType::CourseOffering, "term"));
    capTextLength(m_section, textLimit(RecordType::CourseOffering, "section"));
    capTextLength(m_instructor, textLimit(RecordType::CourseOffering, "instructor"));
    m_syllabusCell = new QWidget(this);
    // Set before both columns are added with stretch 1, so they split the spare width evenly, as
    // the grid's headings do.
    shareSpareWidth(m_instructor, m_syllabusCell);
    row->addWidget(m_instructor, 1);
    m_syllabusLayout = new QHBoxLayout(m_syllabusCell);
    m_syllabusLayout->setContentsMargins(0, 0, 0, 0);
    m_syllabusLayout->setSpacing(6);
    row->addWidget(m_syllabusCell, 1);

    m_delete = new QPushButton(this);
    m_delete->setFlat(true);
    m_delete->setAutoDefault(false);
    // Fixed at deleteWidth + 8 = 30 pixels, so this column has the same width in every row.
    m_delete->setFixedWidth(deleteWidth + 8);
    m_delete->setToolTip(QStringLiteral("Delete this term"));
    m_delete->setAccessibleName(QStringLiteral("Delete this term"));
    markDeletes(m_delete);
    // Only the id leaves the row; deleting, and any confirmation, is up to whoever receives the
    // signal.
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(m_id); });
    row->addWidget(m_delete);

    // An offering deleted meanwhile (its row is about to go) takes no more writes.
    connect(m_term, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_offering.isDeleted())
            return;
        m_offering.setTerm(text);
        setByAdvisor("term");
        m_offering.setLocalModified(QDateTime::currentDateTime());
        // Only the term handler refreshes, since the term decides whether the warning shows; the
        // field's text already equals the offering's, so refresh leaves the field and its cursor
        // alone.
        refresh();
    });
    connect(m_section, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_offering.isDeleted())
            return;
        m_offering.setSection(text);
        setByAdvisor("section");
        m_offering.setLocalModified(QDateTime::currentDateTime());
    });
    connect(m_instructor, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_offering.isDeleted())
            return;
        m_offering.setInstructor(text);
        setByAdvisor("instructor");
        m_offering.setLocalModified(QDateTime::currentDateTime());
    });
    updateIcons();
    refresh();
}

// With no context on the offering nothing is recorded, though the caller's setter has already
// changed the value.
void CatalogOfferingRow::setByAdvisor(const char* field)
{
    // A value the store could not read is stored as typed, the one shown in its place included.
    if (ModelContext* context = m_offering.context())
        context->writeAtNextSave(&m_offering, field);
}

// Makes a line edit owned by the row whose Return, or departure after typing, asks the owner to
// commit; the handlers that write the offering are connected by the constructor.
QLineEdit* CatalogOfferingRow::textField(const QString& placeholder, const QString& name)
{
    auto* edit = new QLineEdit(this);
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(name);
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
        // Clearing the modified flag keeps the editingFinished that Return also raises from
        // committing the same edit a second time.
        edit->setModified(false);
        emit commitRequested();
    });
    // Leaving a field after typing in it commits too, so an edit left with Tab or a click
    // elsewhere in the window is stored as one left with Return. The focus going to another
    // window (an alert, another application) commits nothing here: the automatic save stores
    // the edit, and a refused save is not reported twice.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        // Nothing is committed when nothing was typed since the last commit, when the field still
        // has the focus (as after Return), or when the window itself is no longer active.
        if (!edit->isModified() || edit->hasFocus() || !isActiveWindow())
            return;
        edit->setModified(false);
        emit commitRequested();
    });
    return edit;
}

// A deleted offering leaves the row as it stands until the row is removed.
void CatalogOfferingRow::refresh()
{
    if (m_offering.isDeleted())
        return;
    // setText is called only on a real difference, because it moves the cursor to the end and
    // clears the modified flag, which would disturb typing and the commit on leaving a field.
    const auto show = [](QLineEdit* edit, const QString& value) {
        if (edit->text() != value)
            edit->setText(value);
    };
    show(m_term, m_offering.term());
    show(m_section, m_offering.section());
    show(m_instructor, m_offering.instructor());
    // The warning keeps its room, so the fields do not move while it comes and goes.
    const bool warn = InstructionHistory::showsTermWarning(m_offering.term());
    QSizePolicy keep = m_warning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_warning->setSizePolicy(keep);
    m_warning->setVisible(warn);

    // The cell is rebuilt only for its first build, after a palette change clears m_cellBuilt, or
    // when the syllabus appears, disappears or changes name; otherwise its buttons, focus and open
    // menu survive a refresh.
    if (!m_cellBuilt || m_shownHasSyllabus != m_offering.hasSyllabus() ||
        m_shownFileName != m_offering.syllabusFileName())
        rebuildSyllabusCell();
}

// Replaces the syllabus cell's contents with either an upload button or a file button plus an
// actions menu, recording what it was built for.
void CatalogOfferingRow::rebuildSyllabusCell()
{
    // The control that had the focus hands it to its successor in the cell.
    const bool hadFocus = m_syllabusCell->isAncestorOf(QApplication::focusWidget());
    // An open menu is closed before its button is scheduled for deletion.
    if (m_menuButton)
        m_menuButton->menu()->close();
    // Takes every item, the stretch included; widgets are hidden at once but deleted later, so one
    // whose click led here outlives the handler still running.
    while (QLayoutItem* item = m_syllabusLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Nulling the pointers makes the accessors and updateFileButtonText treat the old controls as
    // gone.
    m_upload = nullptr;
    m_file = nullptr;
    m_menuButton = nullptr;
    m_menu = nullptr;
    m_cellBuilt = true;
    m_shownHasSyllabus = m_offering.hasSyllabus();
    m_shownFileName = m_offering.syllabusFileName();

    // Icons are tinted with the palette's colours at build time, which is why a palette change
    // forces a rebuild.
    const QColor text = palette().color(QPalette::ButtonText);
    if (!m_shownHasSyllabus) {
        m_upload = new QPushButton(QStringLiteral("Upload syllabus…"), m_syllabusCell);
        m_upload->setFlat(true);
        m_upload->setAutoDefault(false);
        m_upload->setIcon(Symbol::icon(u"square.and.arrow.up", text));
        connect(m_upload, &QPushButton::clicked, this, [this] { emit uploadSyllabusRequested(m_id); });
        m_syllabusLayout->addWidget(m_upload);
        m_syllabusLayout->addStretch(1);
        // Children added to an already shown cell stay hidden until shown explicitly.
        m_upload->show();
        if (hadFocus)
            m_upload->setFocus();
        return;
    }

    m_file = new QPushButton(m_syllabusCell);
    m_file->setFlat(true);
    m_file->setAutoDefault(false);
    // The whole file name, which the button may show shortened.
    m_file->setToolTip(m_shownFileName.isEmpty()
                           ? QStringLiteral("Open the syllabus")
                           : QStringLiteral("Open the syllabus \u201C%1\u201D").arg(m_shownFileName));
    m_file->setAccessibleName(m_shownFileName.isEmpty() ? QStringLiteral("Syllabus") : m_shownFileName);
    m_file->setAccessibleDescription(QStringLiteral("Open the syllabus"));
    // The file button takes the palette's link colour for both its text and its icon.
    QPalette link = m_file->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    m_file->setPalette(link);
    m_file->setIcon(Symbol::icon(u"doc.richtext", link.color(QPalette::Link)));
    m_file->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_file, &QPushButton::clicked, this, [this] { emit openSyllabusRequested(m_id); });
    // At its text's width at the leading edge, as the upload button is: a stretched flat button
    // would centre a short name.
    m_syllabusLayout->addWidget(m_file);

    // Opens its menu on a single click, takes Tab focus, and hides the drop-down arrow the style
    // would draw.
    m_menuButton = new QToolButton(m_syllabusCell);
    m_menuButton->setIcon(Symbol::icon(u"ellipsis.circle", text));
    m_menuButton->setIconSize(QSize(iconSide, iconSide));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setFocusPolicy(Qt::StrongFocus);
    m_menuButton->setToolTip(QStringLiteral("Syllabus actions"));
    m_menuButton->setAccessibleName(QStringLiteral("Syllabus actions"));
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    // The menu is a child of the button, so it is deleted together with the button.
    m_menu = new QMenu(m_menuButton);
    const QColor menuText = palette().color(QPalette::WindowText);
    connect(
        m_menu->addAction(Symbol::icon(u"arrow.triangle.2.circlepath", menuText), QStringLiteral("Replace…")),
        &QAction::triggered, this, [this] { emit uploadSyllabusRequested(m_id); });
    connect(m_menu->addAction(Symbol::icon(u"trash", Theme::red.resolve(this)), QStringLiteral("Remove")),
            &QAction::triggered, this, [this] { emit removeSyllabusRequested(m_id); });
    m_menuButton->setMenu(m_menu);
    m_syllabusLayout->addWidget(m_menuButton);
    m_syllabusLayout->addStretch(1);
    m_file->show();
    m_menuButton->show();
    // Called once both buttons exist, since the room for the name subtracts the menu button's
    // width.
    updateFileButtonText();
    if (hadFocus)
        m_file->setFocus();
}

void CatalogOfferingRow::updateFileButtonText()
{
    // Does nothing while there is no file button, as when there is no syllabus.
    if (!m_file)
        return;
    const QString name = m_shownFileName.isEmpty() ? QStringLiteral("Syllabus") : m_shownFileName;
    // The file name is shortened in its middle, so that its extension stays in view. It has the
    // cell's width but for the menu button beside it and the button's own icon and padding.
    QStyle* style = m_file->style();
    // Example: a 16-pixel icon, a button margin of 6 and a frame width of 1 give 16 + 4 + 12 + 2 =
    // 34 pixels.
    const int chrome = m_file->iconSize().width() + 4 +
                       2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_file) +
                       2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_file);
    const int menu = m_menuButton ? m_menuButton->sizeHint().width() + m_syllabusLayout->spacing() : 0;
    // The width is never taken as less than syllabusWidth, the cell's minimum, and room never goes
    // below zero; a 300-pixel cell with a 34-pixel menu allowance and 34 of chrome leaves 300 − 34
    // − 34 − 2 = 230 pixels for the name.
    const int room = std::max(0, std::max(m_syllabusCell->width(), syllabusWidth) - menu - chrome - 2);
    // A button's text treats & as a shortcut marker, so the elided name passes through
    // literalAmpersands before it is set.
    m_file->setText(literalAmpersands(m_file->fontMetrics().elidedText(name, Qt::ElideMiddle, room)));
}

void CatalogOfferingRow::shareSpareWidth(QWidget* instructor, QWidget* syllabus)
{
    // Their size hints are ignored, so that a heading and a row's cell get the same share.
    instructor->setMinimumWidth(instructorMinimumWidth);
    instructor->setSizePolicy(QSizePolicy::Ignored, instructor->sizePolicy().verticalPolicy());
    syllabus->setMinimumWidth(syllabusWidth);
    syllabus->setSizePolicy(QSizePolicy::Ignored, syllabus->sizePolicy().verticalPolicy());
}

// Colours are resolved against this widget's palette, and the warning pixmap is drawn at the
// device pixel ratio so it stays sharp on high-density screens.
void CatalogOfferingRow::updateIcons()
{
    m_warning->setPixmap(Symbol::icon(u"exclamationmark.triangle.fill", Theme::berry.resolve(this))
                             .pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
    m_delete->setIcon(Symbol::icon(u"trash", Theme::red.resolve(this)));
}

// A palette change recolours the icons and forces the syllabus cell to be rebuilt; a font change
// alters text metrics, so the file name is shortened again.
void CatalogOfferingRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        updateIcons();
        m_cellBuilt = false;
        refresh();
    } else if (event->type() == QEvent::FontChange) {
        updateFileButtonText();
    }
}

// The elided file name follows the row's width.
void CatalogOfferingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateFileButtonText();
}
