/*
 * Builds one student's detail screen: a header with the avatar, name, identity line and action
 * buttons, a wrapping row of section chips, and a stacked area holding the selected section's
 * content. Only the id is kept. On every store change refresh reads the student again and updates
 * the header text, the action buttons' visibility and tooltips, and each chip's count. setSection
 * throws away the old content and builds a fresh page on every call. A second click on an action
 * raises the sheet that is already open instead of opening another.
 */
#include "students/views/StudentDetailView.h"

#include "audit/views/StudentDegreeView.h"
#include "audit/views/TranscriptImportView.h"
#include "interactions/views/InteractionEditorView.h"
#include "interactions/views/StudentInteractionsView.h"
#include "matters/views/MatterEditorView.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "placements/views/CapstoneDetailsView.h"
#include "placements/views/StudentPlacementView.h"
#include "students/views/AdvisingTab.h"
#include "students/views/StudentAvatar.h"
#include "students/views/StudentEditorView.h"
#include "students/views/StudentOverviewView.h"
#include "students/views/StudyLeaveTab.h"
#include "ui/DisplayText.h"
#include "ui/ElidedLabel.h"
#include "ui/FlowLayout.h"
#include "ui/FocusRing.h"
#include "ui/OpenExternally.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// All five header actions are made here so they look and behave alike. The icon is tinted with the
// ink colour as resolved for the parent.
QToolButton* actionButton(const QString& title, const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setIcon(Symbol::icon(symbol, Theme::ink.resolve(parent)));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click takes the focus too, so that a sheet it opens gives the focus back here (not to
    // the list of students, where the next arrow key would choose another student).
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

StudentDetailView::StudentDetailView(ModelContext& context, QUuid studentId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_studentId(studentId)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: avatar, name and a line of identity, then the student's actions.
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 16, 10);
    headerRow->setSpacing(12);
    // Starts with no photo and an empty key until refresh reads the student. The 40 here must
    // match the 40 given to cacheKey in refresh, since the key names the picture at this size.
    m_avatar = new StudentAvatar(40, std::nullopt, QString(), header);
    headerRow->addWidget(m_avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    m_name = new ElidedLabel(header);
    QFont nameFont = m_name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.45);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_subtitle = new ElidedLabel(header);
    m_subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette subtitlePalette = m_subtitle->palette();
    subtitlePalette.setColor(QPalette::WindowText, Theme::secondary(subtitlePalette));
    m_subtitle->setPalette(subtitlePalette);
    names->addWidget(m_name);
    names->addWidget(m_subtitle);
    // Stretch 1 gives the names the spare width, where they elide, so the actions stay at the
    // right edge.
    headerRow->addLayout(names, 1);

    m_email = actionButton(QStringLiteral("Email"), QStringLiteral("envelope"), header);
    m_logInteraction =
        actionButton(QStringLiteral("Log Interaction"), QStringLiteral("square.and.pencil"), header);
    m_newMatter = actionButton(QStringLiteral("New Matter"), QStringLiteral("checklist"), header);
    m_capstone = actionButton(QStringLiteral("Capstone"), QStringLiteral("graduationcap"), header);
    m_edit = actionButton(QStringLiteral("Edit Student"), QStringLiteral("pencil"), header);
    // The actions sit close together: each tool button carries its own padding.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(2);
    for (QToolButton* button : {m_email, m_logInteraction, m_newMatter, m_capstone, m_edit})
        actions->addWidget(button);
    headerRow->addLayout(actions);
    layout->addWidget(header);

    // A student without an email address gives no URL, and the click does nothing. emailOpened is
    // emitted only when openExternally reports success.
    connect(m_email, &QToolButton::clicked, this, [this] {
        if (const auto url = emailURL()) {
            if (openExternally(*url, this))
                emit emailOpened(*url);
        }
    });
    connect(m_edit, &QToolButton::clicked, this, &StudentDetailView::editStudent);
    connect(m_logInteraction, &QToolButton::clicked, this, &StudentDetailView::logInteraction);
    connect(m_newMatter, &QToolButton::clicked, this, &StudentDetailView::newMatter);
    connect(m_capstone, &QToolButton::clicked, this, &StudentDetailView::editCapstone);

    // The tab row. When the pane is too narrow for one line of chips they wrap onto a second
    // line, so every tab stays visible and reachable without a hidden sideways scroll.
    auto* chips = new QWidget(this);
    auto* chipRow = new FlowLayout(6, 6, chips);
    chipRow->setContentsMargins(20, 10, 20, 10);
    // tabChip finds a chip by the section's integer value. So the order of
    // allStudentDetailSections must follow the enum's values.
    for (StudentDetailSection section : allStudentDetailSections()) {
        auto* chip = new StudentDetailTabChip(section, chips);
        connect(chip, &QAbstractButton::clicked, this, [this, section] { setSection(section); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chips->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(chips);

    QFrame* divider = TypeScale::divider(this);
    divider->setFixedHeight(1);
    layout->addWidget(divider);

    auto* contentHost = new QWidget(this);
    m_stack = new QStackedLayout(contentHost);
    layout->addWidget(contentHost, 1);

    // Connected before the first refresh, so the header is filled now and again on every later
    // store change.
    connect(&m_context, &ModelContext::changed, this, &StudentDetailView::refresh);
    refresh();
    // m_content is still null here, so setSection counts this as a change and emits sectionChanged
    // for the overview.
    setSection(StudentDetailSection::overview);
}

Student* StudentDetailView::student() const
{
    return m_context.find<Student>(m_studentId);
}

StudentDetailTabChip* StudentDetailView::tabChip(StudentDetailSection section) const
{
    // QList::value returns null for an index out of range instead of failing.
    return m_chips.value(int(section));
}

std::optional<QUrl> StudentDetailView::emailURL() const
{
    const Student* s = student();
    // No student and no address both give no URL.
    return s ? studentEmailURL(*s) : std::nullopt;
}

void StudentDetailView::refresh()
{
    const Student* s = student();
    if (!s)
        return; // the host replaces this screen with its "not found" placeholder
    const QString name = s->fullName();
    m_name->setFullText(name);
    setWindowTitle(displayText(name));
    QStringList identity;
    // Each part is added only when it is not blank. A title and a location without an email give
    // "Title  ·  Place". With none of the three, the subtitle is hidden.
    if (!s->title().trimmed().isEmpty())
        identity.append(s->title());
    if (!s->hvEmailAddress().trimmed().isEmpty())
        identity.append(s->hvEmailAddress().trimmed());
    if (!s->location().trimmed().isEmpty())
        identity.append(s->location().trimmed());
    m_subtitle->setFullText(identity.join(QStringLiteral("  ·  ")));
    m_subtitle->setVisible(!identity.isEmpty());
    const auto photo = s->photoData();
    // Same size as the avatar was built with, so the key matches what it draws.
    m_avatar->setPhoto(photo, StudentAvatar::cacheKey(s->id(), photo, 40));

    // Without a usable address the Email button is hidden.
    m_email->setVisible(studentEmailURL(*s).has_value());
    m_email->setToolTip(QStringLiteral("Email ") + s->hvEmailAddress());
    m_logInteraction->setToolTip(QStringLiteral("Record an interaction for ") + name);
    m_newMatter->setToolTip(QStringLiteral("Open an advising matter for ") + name);
    m_capstone->setToolTip(QStringLiteral("Edit capstone details for ") + name);
    // The Email button's visibility may just have changed, and that changes the width the actions
    // need, so the fit is measured again.
    fitHeaderActions();

    // Counts are refreshed on every store change. A chip drops its badge for none or 0.
    for (StudentDetailTabChip* chip : m_chips)
        chip->setCount(studentDetailSectionCount(*s, chip->section()));
}

void StudentDetailView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A narrower or wider pane may cross the point where titles fit, so the fit is measured again.
    fitHeaderActions();
}

void StudentDetailView::fitHeaderActions()
{
    const QList<QToolButton*> actions{m_email, m_logInteraction, m_newMatter, m_capstone, m_edit};
    // Width of the header with every title shown: margins, avatar, the name (a long one may be
    // shortened down to a readable start), then the actions as they measure with their titles.
    constexpr int shortestName = 140;
    // Example: margins 20 and 16, a 40-point avatar, spacing 12, a name wanting 300 pixels counted
    // as 140, then 12. That totals 240 before the actions.
    int needed =
        20 + 16 + m_avatar->sizeHint().width() + 12 + std::min(m_name->sizeHint().width(), shortestName) + 12;
    for (QToolButton* button : actions) {
        // Titles are put back before measuring. An icon-only button reports a smaller sizeHint,
        // and the header would then never return to titles when widened.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // A hidden Email button takes no room. Each visible button adds the layout's 2-pixel
        // spacing.
        if (button->isVisibleTo(this))
            needed += 2 + button->sizeHint().width();
    }
    // Enough room: titles stay. The edit tooltip is cleared because its title is already showing.
    if (width() >= needed) {
        m_edit->setToolTip(QString());
        return;
    }
    // All actions lose their titles together, never just some of them.
    for (QToolButton* button : actions)
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // "Edit Student" has no help text of its own; as an icon it is named by its tooltip.
    m_edit->setToolTip(m_edit->text());
}

void StudentDetailView::setSection(StudentDetailSection section)
{
    // Computed before m_section is overwritten. The signal fires for a different section, or when
    // there was no content yet.
    const bool changed = section != m_section || !m_content;
    m_section = section;
    for (StudentDetailTabChip* chip : m_chips)
        chip->setChecked(chip->section() == section);
    // The focus inside the content that goes stays on this page, on the selected tab: were the
    // old content to take it along, Qt would pass it on down the Tab chain, past the end of the
    // page and round to the sidebar.
    if (m_content) {
        const QWidget* focus = window()->focusWidget();
        if (focus && (focus == m_content || m_content->isAncestorOf(focus)))
            tabChip(section)->setFocus(Qt::OtherFocusReason);
    }
    if (m_content) {
        // The old page is taken out of the stack now but deleted later. setSection can be called
        // from inside that page's own signals, such as the overview's and placement's requests.
        m_stack->removeWidget(m_content);
        m_content->deleteLater();
    }
    // Every call builds a new page, even for the current section, so repeating a section resets
    // its page.
    m_content = buildContent(section);
    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_content);
    if (changed)
        emit sectionChanged(section);
}

QWidget* StudentDetailView::buildContent(StudentDetailSection section)
{
    switch (section) {
    case StudentDetailSection::overview: {
        // Pages are made without a parent. Adding one to the stack layout reparents it to the
        // content host.
        auto* overview = new StudentOverviewView(m_context, m_studentId);
        connect(overview, &StudentOverviewView::editRequested, this, &StudentDetailView::editStudent);
        connect(overview, &StudentOverviewView::openDegreeProgressRequested, this,
                [this] { setSection(StudentDetailSection::degree); });
        return overview;
    }
    case StudentDetailSection::advising:
        return new StudentAdvisingView(m_context, m_studentId);
    case StudentDetailSection::study:
        return new StudyLeaveTab(m_context, m_studentId);
    case StudentDetailSection::interactions:
        return new StudentInteractionsView(m_context, m_studentId);
    case StudentDetailSection::degree: {
        auto* degree = new StudentDegreeView(m_context, m_studentId);
        degree->setTranscriptImportOpener(&openTranscriptImport);
        return degree;
    }
    case StudentDetailSection::placement: {
        auto* placement = new StudentPlacementView(m_context, m_studentId);
        connect(placement, &StudentPlacementView::openInteractionsRequested, this,
                [this] { setSection(StudentDetailSection::interactions); });
        connect(placement, &StudentPlacementView::openAdvisingRequested, this,
                [this] { setSection(StudentDetailSection::advising); });
        return placement;
    }
    }
    // Reached only for a value outside the listed sections. The empty page keeps m_content from
    // being null.
    return new QWidget;
}

void StudentDetailView::editStudent()
{
    // Only one editor at a time: a second click brings the open one to the front.
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    // No saved callback is passed. This screen is updated by refresh through the store's changed
    // signal.
    m_editor = openStudentEditor(this, m_context, m_studentId, {});
}

void StudentDetailView::newMatter()
{
    if (m_matterEditor) {
        m_matterEditor->raise();
        m_matterEditor->activateWindow();
        return;
    }
    // Opens only while the student exists. The matter starts in the "other" category.
    if (const Student* s = student())
        m_matterEditor = openMatterEditor(this, m_context, s, nullptr, MatterCategory::other);
}

void StudentDetailView::editCapstone()
{
    if (m_capstoneEditor) {
        m_capstoneEditor->raise();
        m_capstoneEditor->activateWindow();
        return;
    }
    // A capstone sheet opens only for a student the store still finds.
    if (student())
        m_capstoneEditor = openCapstoneDetails(this, m_context, m_studentId);
}

void StudentDetailView::logInteraction()
{
    if (m_interactionEditor) {
        m_interactionEditor->raise();
        m_interactionEditor->activateWindow();
        return;
    }
    // The new interaction is stamped with the moment of the click.
    if (student())
        m_interactionEditor =
            openNewInteractionEditor(this, m_context, m_studentId, QDateTime::currentDateTime());
}

// ---- StudentDetailTabChip ----

StudentDetailTabChip::StudentDetailTabChip(StudentDetailSection section, QWidget* parent)
    : QAbstractButton(parent)
    , m_section(section)
{
    // The chip's title and accessible name both come from studentDetailSectionTitle.
    setText(studentDetailSectionTitle(section));
    // The title is drawn literally: the "&" of "Study & leave" is no mnemonic (it would grab Alt+Space).
    setShortcut(QKeySequence());
    setCheckable(true);
    // Not auto-exclusive: setSection checks exactly one chip itself.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    // A click takes the focus too, so that it stays on the student's page while the tab's
    // content is replaced.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text());
    // A click on the selected chip keeps it selected: the view sets the checked state.
    connect(this, &QAbstractButton::clicked, this, [this] { setChecked(true); });
}

void StudentDetailTabChip::setCount(std::optional<qsizetype> count)
{
    // Equal counts, including none against none, change nothing. So the refresh on every store
    // change does not relayout the chip row.
    if (count == m_count)
        return;
    m_count = count;
    // The badge changes the chip's width, so the flow layout must ask for the size again.
    updateGeometry();
    update();
}

QString StudentDetailTabChip::badgeText() const
{
    // None or 0 shows no badge, and 3 shows "3".
    return m_count && *m_count >= 1 ? QString::number(*m_count) : QString();
}

QFont StudentDetailTabChip::titleFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.95);
    // The selected chip's title is drawn heavier; sizeHint reserves room for that weight.
    f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    return f;
}

QFont StudentDetailTabChip::badgeFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.78);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize StudentDetailTabChip::sizeHint() const
{
    QFont bold = titleFont();
    bold.setWeight(QFont::DemiBold); // room for the selected weight, so chips never jump
    const QFontMetrics title(bold);
    // Example: a title advance of 60 gives a width of 84. A badge "12" with advance 14 adds 5 + 14
    // + 10, giving 113.
    int width = title.horizontalAdvance(text()) + 24;
    int height = title.height() + 12;
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        const QFontMetrics metrics(badgeFont());
        width += 5 + metrics.horizontalAdvance(badge) + 10;
        height = std::max(height, metrics.height() + 2 + 12);
    }
    return {width, height};
}

void StudentDetailTabChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const bool selected = isChecked();
    // The half-pixel inset keeps the anti-aliased edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = selected ? Theme::teal.resolve(this) : Theme::primary(pal, underMouse() ? 0.09 : 0.05);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height makes the ends fully round.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    FocusRing::paintFor(&p, this, rect(), height() / 2.0);

    const QColor ink = selected ? QColor(Qt::white) : Theme::primary(pal);
    const QString badge = badgeText();
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics badgeMetrics(badgeFont());
    // The badge carries the same 10 pixels of padding as in sizeHint. At its size hint a selected
    // chip is left 12 pixels on each side; a lighter unselected title leaves a little more.
    const int badgeWidth = badge.isEmpty() ? 0 : badgeMetrics.horizontalAdvance(badge) + 10;
    const int contentWidth = titleMetrics.horizontalAdvance(text()) + (badge.isEmpty() ? 0 : 5 + badgeWidth);
    qreal x = (width() - contentWidth) / 2.0;
    p.setFont(titleFont());
    p.setPen(ink);
    const QRectF titleRect(x, 0, titleMetrics.horizontalAdvance(text()), height());
    p.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!badge.isEmpty()) {
        x = titleRect.right() + 5;
        const qreal h = badgeMetrics.height() + 2;
        // The capsule is two pixels taller than the badge text and centred vertically.
        const QRectF capsule(x, (height() - h) / 2.0, badgeWidth, h);
        p.setPen(Qt::NoPen);
        // On the teal fill of a selected chip the capsule is translucent white; otherwise it is a
        // faint tint of the primary colour.
        p.setBrush(selected ? QColor(255, 255, 255, 64) : Theme::primary(pal, 0.08));
        p.drawRoundedRect(capsule, h / 2, h / 2);
        p.setFont(badgeFont());
        p.setPen(ink);
        p.drawText(capsule, Qt::AlignCenter, badge);
    }
}
