/*
 * Shows the Dashboard screen: a greeting header with three actions, a filter bar, four metric
 * tiles, five briefing boxes, and an empty state in place of tiles and boxes when the store holds
 * no students. Everything drawn comes from refresh(): it reads the clock once, fetches every
 * student, builds a new DashboardSummary from them, the current filters and the saved academic
 * dates, keeps it, and draw() updates the header, tiles and boxes from that summary. refresh()
 * runs at construction, every 60 seconds, on each change of the model context, on a new filter or
 * clock, and on a show when the saved dates or the day have changed. Each fill function describes
 * its rows as a signature string, and refill() rebuilds a box only when that signature changed,
 * carrying the keyboard focus across the rebuild through a key property on each row control. The
 * tab order is recomputed at most once per draw, after any box was rebuilt or any part shown or
 * hidden.
 */
#include "dashboard/views/DashboardView.h"

#include "calendar/AcademicCalendarDisplay.h"
#include "dashboard/DashboardActions.h"
#include "dashboard/DashboardBriefing.h"
#include "dashboard/DashboardSummary.h"
#include "dashboard/views/BriefingParts.h"
#include "interactions/views/InteractionEditorView.h"
#include "matters/views/MatterEditorView.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Moments.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "shell/AppNavigation.h"
#include "shell/AppSettings.h"
#include "students/views/StudentAvatar.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/AlertBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ControlIdentity.h"
#include "ui/ElidedLabel.h"
#include "ui/FocusRing.h"
#include "ui/LinkButton.h"
#include "ui/LiteralText.h"
#include "ui/PageColumn.h"
#include "ui/SearchField.h"
#include "ui/StatusBadge.h"
#include "ui/Symbol.h"
#include "ui/TabOrder.h"
#include "ui/TypeScale.h"
#include "ui/WrappingLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;
namespace Briefing = DashboardBriefing;

namespace {

// The property that names a row control across redraws ("done:<task id>", "student:<id>" …), so
// that the keyboard focus can find its control again in the rebuilt rows.
constexpr char kFocusKey[] = "briefingFocusKey";

// The separator placed before a matter title or a category, after the student's name on a row's
// second line.
const QString kDot = QStringLiteral("\u00B7 ");

// Marks a part of a box as a list of its own within it (the tasks coming up, below the due ones).
constexpr char kSubList[] = "briefingSubList";

// The list within box that holds widget: the name of the part marked with kSubList, else empty
// (the box's own rows).
QString subListOf(const QWidget* widget, const QWidget* box)
{
    // Walks up from the widget to the box, not including the box, and the nearest marked ancestor
    // wins; for example a done button inside the coming-up part gives "comingUp", and one in the
    // box's own rows gives an empty string.
    for (const QWidget* w = widget; w && w != box; w = w->parentWidget()) {
        if (const QVariant name = w->property(kSubList); name.isValid())
            return name.toString();
    }
    return QString();
}

void setFocusKey(QWidget* widget, const QString& kind, const QUuid& id)
{
    // For example kind "done" and a task's id give "done:" followed by the id's text; callers fold
    // a second id into the kind, as in "task-student:<task id>", so that one student linked from
    // several rows gets a different key in each.
    widget->setProperty(kFocusKey, QString(kind + QLatin1Char(':') + uuidText(id)));
}

void setTextColor(QLabel* label, const QColor& color)
{
    // The colour goes into the label's own palette, so it stays as resolved at build time until
    // the row is built again.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

WrappingLabel* wrappingLabel(const QString& text, const QFont& font)
{
    auto* label = new WrappingLabel(text);
    label->setFont(font);
    return label;
}

ElidedLabel* elidedLabel(const QString& text, const QFont& font)
{
    auto* label = new ElidedLabel;
    label->setFont(font);
    label->setFullText(text);
    return label;
}

// A button of the small control size.
QPushButton* smallButton(const QString& text)
{
    // Auto-default is off so the button never turns into a default button when it gets the focus,
    // and the fixed size policy keeps it at its natural size beside the stretching text.
    auto* button = new QPushButton(literalAmpersands(text));
    button->setFont(BriefingLook::callout(button));
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The student's name as a link that opens the student.
LinkButton* studentLink(const Student& student, const QFont& font)
{
    auto* link = new LinkButton(student.fullName());
    link->setFont(font);
    // Each caller connects the click itself, capturing the student's id.
    link->setToolTip(QStringLiteral("Open ") + student.fullName());
    return link;
}

// A line with a green check mark and a text: the "nothing to do" state of a box.
QWidget* allClearLine(const QString& text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    // Six pixels above and below the line, and a green check as tall as the label's line beside
    // the green text.
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(6);
    QLabel* label = plainLabel(text, BriefingLook::callout(line));
    const QColor green = Theme::green.resolve(line);
    setTextColor(label, green);
    row->addWidget(BriefingLook::symbol(QStringLiteral("checkmark.circle.fill"), green,
                                        QFontMetrics(label->font()).height()));
    row->addWidget(label, 1);
    return line;
}

QLabel* quietText(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, BriefingLook::callout(parent));
    // The text wraps, and its secondary colour comes from the parent's palette at build time,
    // which is why a palette change has every box rebuilt.
    label->setWordWrap(true);
    label->setContentsMargins(0, 4, 0, 4);
    setTextColor(label, Theme::secondary(parent->palette()));
    return label;
}

QFont headline(const QWidget* widget)
{
    QFont f = widget->font();
    f.setBold(true);
    return f;
}

// Shows every widget the body holds at once (not on the next turn), so that one can take the
// focus straight away.
void showRows(QVBoxLayout* body)
{
    // A widget added to a parent that is already visible stays hidden until shown itself, so the
    // new rows would otherwise stay hidden until Qt got round to them.
    for (int i = 0; i < body->count(); ++i) {
        if (QWidget* w = body->itemAt(i)->widget())
            w->show();
    }
}

// Shows or hides widget; true when that changed anything (or it had never been set).
bool setShown(QWidget* widget, bool shown)
{
    // Qt sets WA_WState_ExplicitShowHide at the first explicit show or hide; until then the call
    // always goes through and reports a change. Afterwards, for example, shown true on a widget
    // that is not hidden returns false without touching it.
    if (widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden() != shown)
        return false;
    widget->setVisible(shown);
    return true;
}

QString signatureOf(const QStringList& parts)
{
    // Joined with the unit separator character, so that field boundaries count: ["ab", "c"] and
    // ["a", "bc"] give different signatures.
    return parts.join(QChar(0x1F));
}

} // namespace

// The clock defaults to the system's current local time and setClock() can replace it; the saved
// academic dates are read here and again on each show.
DashboardView::DashboardView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
    , m_navigation(*environment.navigation)
    , m_openWindow(environment.openWindow)
    , m_clock(&QDateTime::currentDateTime)
    , m_calendarEvents(AcademicEvent::loadSaved())
{
    setObjectName(QStringLiteral("dashboard"));
    setWindowTitle(QStringLiteral("Dashboard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    PageColumn::setUpScrollArea(scroll);
    outer->addWidget(scroll);

    PageColumn page = PageColumn::make();
    page.layout->addWidget(buildHeader());
    page.layout->addWidget(buildFilterBar());
    buildBriefing(page.column);

    m_emptyState = new SurfaceCard(std::nullopt, std::nullopt, 20);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    m_unavailable = new ContentUnavailableView(
        QStringLiteral("Ready for your advising caseload"), QStringLiteral("person.2"),
        QStringLiteral("Add your first student or use Import & Export to import a caseload CSV and populate "
                       "your daily briefing."));
    // The two empty-state buttons are kept so that they can be connected and styled below.
    m_emptyImport = m_unavailable->addAction(QStringLiteral("Import & Export…"));
    m_emptyAdd = m_unavailable->addAction(QStringLiteral("Add Student"), QStringLiteral("plus"));
    static_cast<SurfaceCard*>(m_emptyState)->addContent(m_unavailable);
    page.layout->addWidget(m_emptyState);
    page.layout->addStretch(1);
    scroll->setWidget(page.page);

    connect(m_emptyImport, &QPushButton::clicked, this,
            [this] { showSection(SidebarSection::importExport); });
    connect(m_emptyAdd, &QPushButton::clicked, this, &DashboardView::newStudent);
    // Styling needs m_emptyAdd, so it can only run after the empty state exists.
    stylePrimaryButtons();

    // The minute timer lets "today", due counts and day badges move on across midnight even when
    // the store does not change.
    m_timer.setInterval(60s);
    connect(&m_timer, &QTimer::timeout, this, &DashboardView::refresh);
    m_timer.start();
    connect(&m_context, &ModelContext::changed, this, &DashboardView::refresh);
    // Every widget has been created by now, and draw() touches all of them, so the first refresh
    // comes last.
    refresh();
}

DashboardView::~DashboardView() = default;

QWidget* DashboardView::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* greeting = new QVBoxLayout;
    greeting->setSpacing(4);
    QFont titleFont = font();
    // The greeting is 1.7 times the view's point size, or 17 points for a pixel-sized font, bold,
    // like a tile's value.
    titleFont.setPointSizeF((titleFont.pointSizeF() > 0 ? titleFont.pointSizeF() : 10.0) * 1.7);
    titleFont.setBold(true);
    m_title = plainLabel(QString(), titleFont);
    m_title->setObjectName(QStringLiteral("greeting"));
    // The greeting can be selected with the mouse but takes no keyboard focus.
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_subtitle = plainLabel(QString(), BriefingLook::callout(this));
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    setTextColor(m_subtitle, Theme::secondary(palette()));
    greeting->addWidget(m_title);
    greeting->addWidget(m_subtitle);
    row->addLayout(greeting);
    row->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_quickAdd = new QPushButton(QStringLiteral("Quick Add"));
    m_quickAdd->setObjectName(QStringLiteral("quickAdd"));
    m_quickAdd->setToolTip(QStringLiteral("Open Quick Add Interaction (Ctrl+Shift+I)"));
    m_newMatter = new QPushButton(QStringLiteral("New Matter"));
    m_newMatter->setObjectName(QStringLiteral("newMatter"));
    m_newStudent = new QPushButton(QStringLiteral("New Student"));
    m_newStudent->setObjectName(QStringLiteral("newStudent"));
    for (QPushButton* button : {m_quickAdd, m_newMatter, m_newStudent}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    row->addLayout(actions);

    connect(m_quickAdd, &QPushButton::clicked, this, &DashboardView::openQuickAdd);
    connect(m_newMatter, &QPushButton::clicked, this, &DashboardView::newMatter);
    connect(m_newStudent, &QPushButton::clicked, this, &DashboardView::newStudent);
    return header;
}

QWidget* DashboardView::buildFilterBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_search = new SearchField(QStringLiteral("Filter students by name, email, or ID"), 150ms);
    m_search->setMinimumWidth(260);
    m_search->setMaximumWidth(360);
    // A text equal to the current filter, as when syncFilterControls() writes the field itself,
    // changes nothing, so no second refresh follows.
    connect(m_search, &SearchField::textChanged, this, [this](const QString& text) {
        if (text == m_filters.search)
            return;
        StudentDirectory f = m_filters;
        f.search = text;
        setFilters(f);
    });

    auto pickerLabel = [bar](const QString& text) {
        QLabel* label = plainLabel(text, bar->font());
        setTextColor(label, Theme::secondary(bar->palette()));
        return label;
    };
    m_campus = new QComboBox;
    m_campus->setObjectName(QStringLiteral("campus"));
    m_campus->setAccessibleName(QStringLiteral("Campus"));
    // Item data -1 stands for no campus; each campus stores its enumeration value as an int.
    m_campus->addItem(QStringLiteral("All campuses"), -1);
    for (Campus campus :
         {Campus::marrisford, Campus::quellby, Campus::tovanne, Campus::sarnholt, Campus::online})
        m_campus->addItem(title(campus), int(campus));
    // activated() fires only on the user's own choice, so syncFilterControls() setting the index
    // does not come back here.
    connect(m_campus, &QComboBox::activated, this, [this](int index) {
        StudentDirectory f = m_filters;
        const int value = m_campus->itemData(index).toInt();
        // Negative data, the "All campuses" item, clears the campus filter.
        f.campus = value < 0 ? std::nullopt : std::optional<Campus>(Campus(value));
        setFilters(f);
    });

    m_scope = new QComboBox;
    m_scope->setObjectName(QStringLiteral("scope"));
    m_scope->setAccessibleName(QStringLiteral("Scope"));
    // The item data true selects the currently-enrolled status filter, false selects every status.
    m_scope->addItem(QStringLiteral("Currently enrolled"), true);
    m_scope->addItem(QStringLiteral("All statuses"), false);
    connect(m_scope, &QComboBox::activated, this, [this](int index) {
        StudentDirectory f = m_filters;
        f.status = m_scope->itemData(index).toBool() ? StudentStatusFilter::currentlyEnrolled()
                                                     : StudentStatusFilter::all();
        setFilters(f);
    });

    m_reset = new QPushButton(QStringLiteral("Reset"));
    m_reset->setObjectName(QStringLiteral("reset"));
    m_reset->setAutoDefault(false);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        // A default StudentDirectory holds the default filters; once it is set, isFiltering() is
        // false and draw() hides Reset.
        setFilters(StudentDirectory{});
        m_campus->setFocus(Qt::OtherFocusReason); // the focused Reset is about to hide
    });

    row->addWidget(m_search, 1);
    row->addWidget(pickerLabel(QStringLiteral("Campus")));
    row->addWidget(m_campus);
    row->addWidget(pickerLabel(QStringLiteral("Scope")));
    row->addWidget(m_scope);
    row->addWidget(m_reset);
    row->addStretch(1);
    return bar;
}

void DashboardView::buildBriefing(QWidget* column)
{
    // The column's layout is used as a QVBoxLayout without a check.
    auto* layout = static_cast<QVBoxLayout*>(column->layout());

    m_tileGrid = new QWidget;
    m_tileGrid->setObjectName(QStringLiteral("tileGrid"));
    auto* tiles = new AdaptiveGridLayout(190, 12, 12, m_tileGrid);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setRowItemsShareHeight(true);
    // Exactly four tiles are made; draw() fills as many as both the tiles and the summary's tile
    // list have.
    for (int i = 0; i < 4; ++i) {
        auto* tile = new MetricTileButton;
        tiles->addWidget(tile);
        m_tiles.append(tile);
        // The target is read from the tile at click time, so it follows the last setTile() and not
        // the tile's first contents.
        connect(tile, &QAbstractButton::clicked, this, [this, tile] { showSection(tile->tile().target); });
    }
    layout->addWidget(m_tileGrid);

    m_briefingGrid = new QWidget;
    m_briefingGrid->setObjectName(QStringLiteral("briefingGrid"));
    auto* grid = new AdaptiveGridLayout(420, 16, 16, m_briefingGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    m_contactsBox = new BriefingBox(QStringLiteral("bell.badge"), QStringLiteral("Needs contact"));
    m_tasksBox = new BriefingBox(QStringLiteral("checklist"), QStringLiteral("Tasks due today & overdue"));
    m_timingBox = new BriefingBox(QStringLiteral("calendar.badge.exclamationmark"),
                                  QStringLiteral("Timing needs review"));
    m_mattersBox = new BriefingBox(QStringLiteral("tray.full"), QStringLiteral("Unresolved matters"));
    m_datesBox = new BriefingBox(QStringLiteral("calendar"), QStringLiteral("Academic dates (next 14 days)"));
    for (BriefingBox* box : boxes()) {
        grid->addWidget(box);
        // A student can be listed in two boxes at once: each box is a list of its own, so that
        // the focus given back after a row leaves one box stays in that box.
        markList(box, QString(QStringLiteral("dashboard:") + box->title()));
    }
    // The timing box starts hidden; fillTiming() shows it once any student is flagged.
    m_timingBox->hide();
    layout->addWidget(m_briefingGrid);

    connect(m_contactsBox, &BriefingBox::linkActivated, this,
            [this] { showSection(SidebarSection::needsContact); });
    connect(m_tasksBox, &BriefingBox::linkActivated, this, [this] { showSection(SidebarSection::tracker); });
    connect(m_mattersBox, &BriefingBox::linkActivated, this,
            [this] { showSection(SidebarSection::tracker); });
    connect(m_datesBox, &BriefingBox::linkActivated, this,
            [this] { showSection(SidebarSection::academicCalendar); });
}

QList<BriefingBox*> DashboardView::boxes() const
{
    // The boxes in their grid order.
    return {m_contactsBox, m_tasksBox, m_timingBox, m_mattersBox, m_datesBox};
}

void DashboardView::stylePrimaryButtons()
{
    // The icons are rendered with the current button text colour, so this runs again on every
    // palette change.
    const QColor text = palette().color(QPalette::ButtonText);
    m_quickAdd->setIcon(Symbol::icon(u"bolt.fill", text));
    m_newMatter->setIcon(Symbol::icon(u"checklist", text));
    // New Student and Add Student are the prominent actions: filled with the accent colour.
    QPalette prominent = palette();
    prominent.setColor(QPalette::Button, Theme::teal.resolve(this));
    // On the teal accent, a dark text colour in a dark palette and white otherwise.
    const QColor onAccent = Theme::isDark(palette()) ? QColor(0x0F, 0x17, 0x2A) : QColor(Qt::white);
    prominent.setColor(QPalette::ButtonText, onAccent);
    for (QPushButton* button : {m_newStudent, m_emptyAdd}) {
        button->setPalette(prominent);
        button->setIcon(Symbol::icon(button == m_newStudent ? u"person.badge.plus" : u"plus", onAccent));
    }
}

void DashboardView::setClock(std::function<QDateTime()> clock)
{
    // A replaced clock, for example one fixed at a chosen moment, takes effect at once with a full
    // refresh.
    m_clock = std::move(clock);
    refresh();
}

void DashboardView::setFilters(const StudentDirectory& filters)
{
    // Equal filters return at once, so a control echoing the current value rebuilds nothing.
    if (filters == m_filters)
        return;
    m_filters = filters;
    syncFilterControls();
    refresh();
}

void DashboardView::syncFilterControls()
{
    if (m_search->text() != m_filters.search)
        m_search->setText(m_filters.search);
    // findData(-1) selects the "All campuses" item when no campus is set.
    m_campus->setCurrentIndex(m_campus->findData(m_filters.campus ? int(*m_filters.campus) : -1));
    // Index 0 is "Currently enrolled"; any other status filter shows as "All statuses".
    m_scope->setCurrentIndex(m_filters.status == StudentStatusFilter::currentlyEnrolled() ? 0 : 1);
}

void DashboardView::reloadCalendarEvents()
{
    // Only reloads; the new dates appear at the next refresh().
    m_calendarEvents = AcademicEvent::loadSaved();
}

void DashboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show that comes from the window system, such as restoring a minimised window, draws
    // nothing.
    if (event->spontaneous())
        return;
    // The store's changes are drawn as they come: a show draws again only when the saved dates or
    // the day changed since the last drawing.
    QList<AcademicEvent> saved = AcademicEvent::loadSaved();
    const bool datesChanged = saved != m_calendarEvents;
    m_calendarEvents = std::move(saved);
    // Days are compared as local calendar days: last drawn at 23:58 and shown again at 00:03 gives
    // two different days and a refresh, while shown at 23:59 gives none.
    if (datesChanged || !m_summary || dayIn(m_clock(), localTimeZone()) != dayIn(m_now, localTimeZone()))
        refresh();
}

void DashboardView::changeEvent(QEvent* event)
{
    // Acts only once the header exists, since a palette change can arrive before the constructor
    // has built it.
    if (event->type() == QEvent::PaletteChange && m_subtitle) {
        stylePrimaryButtons();
        setTextColor(m_subtitle, Theme::secondary(palette()));
        // Rows resolve their colours when built: they are built again from the same summary.
        m_signatures.clear();
        if (m_summary)
            draw();
    }
    QWidget::changeEvent(event);
}

void DashboardView::refresh()
{
    // One reading of the clock per refresh, so the summary and later checks in showEvent() agree
    // on "now".
    m_now = m_clock();
    const QList<Student*> students = m_context.fetchOrEmpty<Student>();
    // The new summary replaces the previous one; its items point at the records as fetched for
    // this refresh.
    m_summary = std::make_unique<DashboardSummary>(
        DashboardSummary::build(students, m_calendarEvents, m_filters, m_now));
    ++m_summaryBuilds;
    draw();
}

void DashboardView::draw()
{
    const DashboardSummary& summary = *m_summary;
    // The count is of all students before filtering, so a filter that matches nobody still shows
    // the briefing, with empty boxes, and not the empty state.
    const bool hasStudents = summary.totalStudentCount > 0;
    m_title->setText(Briefing::title(AppSettings::advisorName()));
    m_subtitle->setText(Briefing::subtitle(summary));
    m_newMatter->setEnabled(hasStudents);
    // Reset is shown only while any filter differs from the default; a change in its visibility
    // changes the tab order.
    if (setShown(m_reset, m_filters.isFiltering()))
        m_tabOrderStale = true;
    // Bitwise | instead of || makes all three calls run; with || a first change would stop the
    // other two parts from being shown or hidden.
    if (setShown(m_tileGrid, hasStudents) | setShown(m_briefingGrid, hasStudents) |
        setShown(m_emptyState, !hasStudents))
        m_tabOrderStale = true;
    const QList<Briefing::MetricTile> tiles =
        Briefing::metricTiles(summary, ContactStatus::thresholdMonthsSetting());
    // Only as many tiles as both lists have are set.
    for (qsizetype i = 0; i < m_tiles.size() && i < tiles.size(); ++i)
        m_tiles.at(i)->setTile(tiles.at(i));

    fillContacts(summary);
    fillTasks(summary);
    fillTiming(summary);
    fillMatters(summary);
    fillDates(summary);

    // The tab order is rebuilt once, after all five boxes, not once per box.
    if (m_tabOrderStale) {
        m_tabOrderStale = false;
        setTabOrderFromLayouts(this);
    }
}

void DashboardView::refill(BriefingBox* box, const QString& signature, const std::function<void()>& build)
{
    const auto known = m_signatures.constFind(box);
    // The same signature leaves the box, its widgets and the focus untouched, as on a timer tick
    // where nothing shown has changed.
    if (known != m_signatures.cend() && *known == signature)
        return;
    m_signatures.insert(box, signature);

    QWidget* focus = QApplication::focusWidget();
    // Focus counts as inside only when it sits on a keyed row control of this box; the header link
    // has no key.
    const bool focusInside = focus && box->isAncestorOf(focus) && focus->property(kFocusKey).isValid();
    const QString focusKey = focusInside ? focus->property(kFocusKey).toString() : QString();
    // A box may hold two lists (the due tasks and those coming up): the focus stays in its own.
    const QString focusList = focusInside ? subListOf(focus, box) : QString();
    const auto controls = [box, &focusList] {
        QList<QWidget*> out;
        for (QWidget* w : box->findChildren<QWidget*>()) {
            if (w->property(kFocusKey).isValid() && w->isVisibleTo(box) && subListOf(w, box) == focusList)
                out.append(w);
        }
        return out;
    };
    // The focused control's position among the controls of its own list, used when its row is gone
    // after the rebuild.
    const qsizetype focusIndex = focusInside ? controls().indexOf(focus) : -1;
    // The page follows a control that showed and moved out of view; where the advisor scrolled
    // away from it, the page stays.
    const bool focusShowed = focusInside && !focus->visibleRegion().isEmpty();

    // The rows go and come under the advisor: the focus is parked on the box while they do (a
    // focused row that is hidden would pass it on, and its scroll area would scroll to where it
    // lands), and neither that nor the focus given below scrolls the page.
    const FocusRing::Unfollowed unfollowed;
    // The box holds the focus while its rows are replaced.
    if (focusInside)
        box->setFocus(Qt::OtherFocusReason);
    // Old rows are cleared before build() adds the new ones, which it does through the box's body
    // layout.
    box->clearBody();
    build();
    // New controls need a new tab order, which draw() sets once all boxes are done.
    m_tabOrderStale = true;
    if (!focusInside)
        return;
    // The controls of the same list after the rebuild, with the same visibility test as before.
    const QList<QWidget*> after = controls();
    // The same control is found by its key: for example after a task is marked done, "done:<that
    // id>" is gone, and with the focused index 2 and two controls left the clamp focuses index 1,
    // the last one.
    const auto it = std::find_if(after.cbegin(), after.cend(), [&focusKey](const QWidget* w) {
        return w->property(kFocusKey).toString() == focusKey;
    });
    // The control left with its row: its neighbour takes the focus, else the box's link, else the
    // box itself.
    QWidget* next = it != after.cend() ? *it
                    : !after.isEmpty() ? after.at(std::clamp<qsizetype>(focusIndex, 0, after.size() - 1))
                    : box->headerLink()->isVisibleTo(box) ? static_cast<QWidget*>(box->headerLink())
                                                          : box;
    next->setFocus(Qt::OtherFocusReason);
    // Laid out before it is measured; scrolled only where it does not show whole. A neighbour
    // takes the place of the row that left: the page stays.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Only the same control, and only if it showed before, is scrolled to.
    if (it != after.cend() && focusShowed)
        FocusRing::bringIntoView(next);
}

// ---- Needs contact ---------------------------------------------------------------------------

void DashboardView::fillContacts(const DashboardSummary& summary)
{
    const qsizetype count = summary.overdueContacts.size();
    // The "View all" link appears only when someone is listed.
    m_contactsBox->setHeader(Briefing::contactsTint(count), count,
                             count > 0 ? QStringLiteral("View all") : QString());
    const auto shown = summary.overdueContacts.mid(0, Briefing::contactRowLimit);
    // The total leads the signature because the "more" link's text depends on it, and the avatar's
    // cache key is included so that a changed photo rebuilds the row.
    QStringList parts{QString::number(count)};
    for (const auto& item : shown)
        parts << uuidText(item.id()) << item.student->fullName() << Briefing::contactLine(item)
              << Briefing::contactBadgeText(item.daysOverdue) << StudentAvatar::cacheKey(*item.student, 32);
    // The lambda captures copies of the shown items and the total, so it can run inside refill()
    // after this function's locals are gone.
    refill(m_contactsBox, signatureOf(parts), [this, shown, count] {
        QVBoxLayout* body = m_contactsBox->body();
        // The all-clear line is shown here, since the early return skips showRows().
        if (shown.isEmpty()) {
            QWidget* clear =
                allClearLine(QStringLiteral("All monitored students are within the contact window."));
            body->addWidget(clear);
            clear->show();
            return;
        }
        for (const auto& item : shown) {
            const QUuid id = item.student->id();
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("contactRow"));
            markRecord(row, id);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 6, 0, 6);
            h->setSpacing(12);
            h->addWidget(new StudentAvatar(item.student, 32), 0, Qt::AlignVCenter);
            auto* text = new QVBoxLayout;
            text->setSpacing(2);
            LinkButton* name = studentLink(*item.student, headline(row));
            setFocusKey(name, QStringLiteral("contact-student"), id);
            connect(name, &QPushButton::clicked, this,
                    [this, id] { emit openStudentRequested(StudentRoute{id}); });
            text->addWidget(name);
            ElidedLabel* line = elidedLabel(Briefing::contactLine(item), BriefingLook::caption(row));
            setTextColor(line, Theme::secondary(row->palette()));
            text->addWidget(line);
            h->addLayout(text, 1);
            h->addWidget(new StatusBadge(Briefing::contactBadgeText(item.daysOverdue), Theme::red,
                                         QStringLiteral("exclamationmark.circle.fill")),
                         0, Qt::AlignVCenter);
            QPushButton* log = smallButton(QStringLiteral("Log contact"));
            log->setObjectName(QStringLiteral("logContact"));
            log->setAccessibleName(QStringLiteral("Log contact with ") + item.student->fullName());
            setFocusKey(log, QStringLiteral("log"), id);
            // logContact() looks the student up again by id, so a student deleted meanwhile opens
            // nothing.
            connect(log, &QPushButton::clicked, this, [this, id] { logContact(id); });
            h->addWidget(log, 0, Qt::AlignVCenter);
            // A divider goes before every row, the first included.
            body->addWidget(TypeScale::divider(nullptr, 0.1));
            body->addWidget(row);
        }
        // The link appears only when some students did not fit, and its text uses the full count.
        if (count > Briefing::contactRowLimit) {
            body->addWidget(TypeScale::divider(nullptr, 0.1));
            auto* more = new LinkButton(Briefing::moreContactsText(count));
            more->setObjectName(QStringLiteral("moreContacts"));
            more->setFont(BriefingLook::callout(more));
            // A fixed key, since there is only one such link, lets it keep the focus across
            // rebuilds.
            more->setProperty(kFocusKey, QStringLiteral("more-contacts"));
            connect(more, &QPushButton::clicked, this, [this] { showSection(SidebarSection::needsContact); });
            auto* holder = new QWidget;
            auto* h = new QHBoxLayout(holder);
            h->setContentsMargins(0, 6, 0, 2);
            h->addWidget(more);
            h->addStretch(1);
            body->addWidget(holder);
        }
        showRows(body);
    });
}

// ---- Tasks due today & overdue ---------------------------------------------------------------

void DashboardView::fillTasks(const DashboardSummary& summary)
{
    const qsizetype overdue = summary.overdueTasks.size();
    const qsizetype count = overdue + summary.dueTodayTasks.size();
    // The count covers overdue and due-today tasks, while the tint is chosen from the overdue
    // count alone.
    m_tasksBox->setHeader(Briefing::tasksTint(overdue), count, QStringLiteral("Open Tracker"));
    // Overdue tasks come before those due today and the row limit applies to both together, so
    // overdue rows fill it first.
    const auto due = (summary.overdueTasks + summary.dueTodayTasks).mid(0, Briefing::dueTaskRowLimit);
    const auto comingUp = summary.upcomingTasks.mid(0, Briefing::comingUpRowLimit);
    const qsizetype upcomingCount = summary.upcomingTasks.size();

    // "|" starts each of the two lists, so a task moving from the due rows to the coming-up rows
    // changes the signature even with the same fields; the upcoming total is included because the
    // coming-up heading shows it.
    QStringList parts{QString::number(count), QString::number(upcomingCount)};
    for (const auto* list : {&due, &comingUp}) {
        parts << QStringLiteral("|");
        for (const auto& item : *list)
            parts << uuidText(item.id()) << Briefing::taskTitle(*item.task) << item.student->fullName()
                  << Briefing::matterTitle(*item.matter) << QString::number(item.daysUntilDue);
    }

    // The same row is built for both lists; it captures only this, so copies of it can go into the
    // refill lambda.
    const auto taskRow = [this](const DashboardSummary::TaskItem& item) {
        const QUuid taskID = item.task->id();
        const QUuid studentID = item.student->id();
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("taskRow"));
        markRecord(row, taskID);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(10);

        auto* done = new QToolButton;
        done->setObjectName(QStringLiteral("markTaskDone"));
        done->setAutoRaise(true);
        // Strong focus lets the check button take the focus by click as well as by Tab.
        done->setFocusPolicy(Qt::StrongFocus);
        done->setIcon(Symbol::icon(u"circle", Theme::secondary(row->palette())));
        done->setToolTip(QStringLiteral("Mark task done"));
        done->setAccessibleName(Briefing::markTaskDoneAccessibleName(*item.task));
        setFocusKey(done, QStringLiteral("done"), taskID);
        // The click acts on the task's id; the row goes away only if the save changes the store
        // and a refresh follows, and refill() then passes the focus to a neighbour.
        connect(done, &QToolButton::clicked, this, [this, taskID] { markTaskDone(taskID); });
        h->addWidget(done, 0, Qt::AlignTop);

        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(
            elidedLabel(Briefing::taskTitle(*item.task), BriefingLook::callout(row, QFont::Medium)));
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        const QFont small = BriefingLook::caption(row);
        LinkButton* name = studentLink(*item.student, small);
        // The task's id is part of the kind, so the same student's link in several task rows has a
        // different key in each.
        setFocusKey(name, QStringLiteral("task-student:") + uuidText(taskID), studentID);
        connect(name, &QPushButton::clicked, this,
                [this, studentID] { emit openStudentRequested(StudentRoute{studentID}); });
        line->addWidget(name);
        ElidedLabel* matter = elidedLabel(kDot + Briefing::matterTitle(*item.matter), small);
        setTextColor(matter, Theme::secondary(row->palette()));
        line->addWidget(matter, 1);
        text->addLayout(line);
        h->addLayout(text, 1);

        // The badge's text and tint both follow daysUntilDue, which is negative for overdue tasks.
        h->addWidget(new StatusBadge(DashboardSummary::dueText(item.daysUntilDue),
                                     BriefingLook::color(Briefing::dueTint(item.daysUntilDue))),
                     0, Qt::AlignTop);
        return row;
    };

    refill(m_tasksBox, signatureOf(parts), [this, due, comingUp, upcomingCount, taskRow] {
        QVBoxLayout* body = m_tasksBox->body();
        // With no due rows the all-clear line shows, but the coming-up part below may still
        // appear.
        if (due.isEmpty())
            body->addWidget(allClearLine(QStringLiteral("No overdue or due-today tasks.")));
        for (const auto& item : due) {
            body->addWidget(TypeScale::divider(nullptr, 0.1));
            body->addWidget(taskRow(item));
        }
        // The coming-up part appears whenever any task is upcoming; its heading uses the full
        // count while its rows stop at the row limit.
        if (upcomingCount > 0) {
            body->addWidget(TypeScale::divider(nullptr, 0.1));
            auto* upcoming = new QWidget;
            upcoming->setObjectName(QStringLiteral("comingUp"));
            // The property makes the coming-up part a list of its own, so a focus in it stays
            // there when refill() rebuilds the box.
            upcoming->setProperty(kSubList, QStringLiteral("comingUp"));
            auto* column = new QVBoxLayout(upcoming);
            column->setContentsMargins(0, 8, 0, 0);
            column->setSpacing(8);
            QLabel* heading = plainLabel(Briefing::comingUpHeading(upcomingCount),
                                         BriefingLook::subheadline(upcoming, QFont::DemiBold));
            setTextColor(heading, Theme::secondary(upcoming->palette()));
            column->addWidget(heading);
            for (const auto& item : comingUp)
                column->addWidget(taskRow(item));
            body->addWidget(upcoming);
        }
        showRows(body);
    });
}

// ---- Timing needs review ---------------------------------------------------------------------

void DashboardView::fillTiming(const DashboardSummary& summary)
{
    const qsizetype count = summary.timelineReviewStudents.size();
    // Always berry, and no header link.
    m_timingBox->setHeader(BriefingTint::berry, count, QString());
    const QList<Student*> shown = summary.timelineReviewStudents.mid(0, Briefing::timingReviewRowLimit);
    QStringList parts{QString::number(count)};
    for (const Student* s : shown)
        parts << uuidText(s->id()) << s->fullName() << s->timelineReviewReason()
              << Briefing::expectedGraduationText(*s) << StudentAvatar::cacheKey(*s, 32);

    // Nobody flagged: the box goes, and the focus it held moves on to the next box.
    if (count == 0 && !m_timingBox->isHidden()) {
        // The matters box's link takes the focus before the timing box hides; without that the
        // hidden focus would pass to whatever widget Qt picks and the page could scroll there.
        QWidget* focus = QApplication::focusWidget();
        if (focus && m_timingBox->isAncestorOf(focus)) {
            // Where it stands: the page stays.
            const FocusRing::Unfollowed unfollowed;
            m_mattersBox->headerLink()->setFocus(Qt::OtherFocusReason);
        }
        m_timingBox->hide();
        m_tabOrderStale = true;
    }

    // The body is refilled even while the box is hidden, so with nobody flagged it ends up empty.
    refill(m_timingBox, signatureOf(parts), [this, shown] {
        QVBoxLayout* body = m_timingBox->body();
        for (Student* student : shown) {
            const QUuid id = student->id();
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("timingRow"));
            markRecord(row, id);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 6, 0, 6);
            h->setSpacing(12);
            h->addWidget(new StudentAvatar(student, 32), 0, Qt::AlignTop);
            auto* text = new QVBoxLayout;
            text->setSpacing(3);
            LinkButton* name = studentLink(*student, headline(row));
            setFocusKey(name, QStringLiteral("timing-student"), id);
            connect(name, &QPushButton::clicked, this,
                    [this, id] { emit openStudentRequested(StudentRoute{id}); });
            text->addWidget(name);
            WrappingLabel* note = wrappingLabel(student->timelineReviewReason(), BriefingLook::caption(row));
            note->setObjectName(QStringLiteral("reviewNote"));
            setTextColor(note, Theme::secondary(row->palette()));
            text->addWidget(note);
            QLabel* graduation =
                plainLabel(Briefing::expectedGraduationText(*student), BriefingLook::caption2(row));
            setTextColor(graduation, Theme::secondary(row->palette()));
            text->addWidget(graduation);
            h->addLayout(text, 1);
            QPushButton* reviewed = smallButton(QStringLiteral("Mark reviewed"));
            reviewed->setObjectName(QStringLiteral("markReviewed"));
            reviewed->setAccessibleName(QStringLiteral("Mark ") + student->fullName() +
                                        QStringLiteral(" reviewed"));
            setFocusKey(reviewed, QStringLiteral("reviewed"), id);
            connect(reviewed, &QPushButton::clicked, this, [this, id] { markReviewed(id); });
            h->addWidget(reviewed, 0, Qt::AlignTop);
            body->addWidget(TypeScale::divider(nullptr, 0.1));
            body->addWidget(row);
        }
        showRows(body);
    });

    // The box is shown only after its rows are built, so it appears with them.
    if (count > 0 && m_timingBox->isHidden()) {
        m_timingBox->show();
        m_tabOrderStale = true;
    }
}

// ---- Unresolved matters ----------------------------------------------------------------------

void DashboardView::fillMatters(const DashboardSummary& summary)
{
    const qsizetype count = summary.unresolvedMatters.size();
    // Always teal, with a link to the tracker.
    m_mattersBox->setHeader(BriefingTint::teal, count, QStringLiteral("Open Tracker"));
    const auto shown = summary.unresolvedMatters.mid(0, Briefing::matterRowLimit);
    QStringList parts{QString::number(count)};
    // The category and status titles are part of the signature because the row shows them as text
    // and badge.
    for (const auto& item : shown)
        parts << uuidText(item.id()) << Briefing::matterTitle(*item.matter) << item.student->fullName()
              << title(item.matter->category()) << title(item.matter->status())
              << QString::number(item.openTaskCount) << QString::number(item.overdueTaskCount);

    refill(m_mattersBox, signatureOf(parts), [this, shown] {
        QVBoxLayout* body = m_mattersBox->body();
        // A quiet line, not the green all-clear, when no matter is unresolved.
        if (shown.isEmpty())
            body->addWidget(
                quietText(QStringLiteral("No unresolved advising matters in this view."), m_mattersBox));
        for (const auto& item : shown) {
            const QUuid studentID = item.student->id();
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("matterRow"));
            markRecord(row, item.id());
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            h->setSpacing(10);
            auto* text = new QVBoxLayout;
            text->setSpacing(3);
            text->addWidget(
                elidedLabel(Briefing::matterTitle(*item.matter), BriefingLook::callout(row, QFont::Medium)));
            auto* line = new QHBoxLayout;
            line->setSpacing(4);
            const QFont small = BriefingLook::caption(row);
            LinkButton* name = studentLink(*item.student, small);
            // The matter's id is part of the kind, so one student linked from several matters has
            // a different key in each.
            setFocusKey(name, QStringLiteral("matter-student:") + uuidText(item.matter->id()), studentID);
            connect(name, &QPushButton::clicked, this,
                    [this, studentID] { emit openStudentRequested(StudentRoute{studentID}); });
            line->addWidget(name);
            ElidedLabel* category = elidedLabel(kDot + title(item.matter->category()), small);
            setTextColor(category, Theme::secondary(row->palette()));
            line->addWidget(category, 1);
            text->addLayout(line);
            h->addLayout(text, 1);

            auto* trailing = new QVBoxLayout;
            trailing->setSpacing(4);
            trailing->addWidget(
                new StatusBadge(title(item.matter->status()),
                                BriefingLook::color(Briefing::matterStatusTint(item.matter->status()))),
                0, Qt::AlignRight);
            // The open-task line appears only when the matter has open tasks, in red when any of
            // them is overdue.
            if (item.openTaskCount > 0) {
                QLabel* tasks =
                    plainLabel(Briefing::openTaskText(item.openTaskCount), BriefingLook::caption2(row));
                tasks->setObjectName(QStringLiteral("openTasks"));
                setTextColor(tasks, item.overdueTaskCount > 0 ? Theme::red.resolve(row)
                                                              : Theme::secondary(row->palette()));
                trailing->addWidget(tasks, 0, Qt::AlignRight);
            }
            h->addLayout(trailing);
            body->addWidget(TypeScale::divider(nullptr, 0.1));
            body->addWidget(row);
        }
        showRows(body);
    });
}

// ---- Academic dates --------------------------------------------------------------------------

void DashboardView::fillDates(const DashboardSummary& summary)
{
    const qsizetype count = summary.upcomingCalendarEvents.size();
    m_datesBox->setHeader(BriefingTint::teal, count, QStringLiteral("Academic Calendar"));
    const auto shown = summary.upcomingCalendarEvents.mid(0, Briefing::academicDateRowLimit);
    // An empty saved list, tested before any filter or window, chooses the import prompt over the
    // "nothing in the next 14 days" line.
    const bool noneSaved = m_calendarEvents.isEmpty();
    // The marker is in the signature so that importing the first dates, with none yet in the
    // window, still rebuilds the box.
    QStringList parts{QString::number(count), noneSaved ? QStringLiteral("none saved") : QString()};
    for (const auto& item : shown)
        parts << uuidText(item.id()) << item.event.title << AcademicCalendarDisplay::captionText(item.event)
              << QString::number(item.daysUntil);

    refill(m_datesBox, signatureOf(parts), [this, shown, noneSaved] {
        QVBoxLayout* body = m_datesBox->body();
        if (noneSaved) {
            auto* line = new QWidget;
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 4, 0, 4);
            h->addWidget(quietText(QStringLiteral("No academic calendar imported yet."), m_datesBox), 0,
                         Qt::AlignVCenter);
            h->addStretch(1);
            QPushButton* import = smallButton(QStringLiteral("Import…"));
            import->setObjectName(QStringLiteral("importCalendar"));
            import->setProperty(kFocusKey, QStringLiteral("import-calendar"));
            connect(import, &QPushButton::clicked, this,
                    [this] { showSection(SidebarSection::academicCalendar); });
            h->addWidget(import, 0, Qt::AlignVCenter);
            body->addWidget(line);
        } else if (shown.isEmpty()) {
            body->addWidget(
                quietText(QStringLiteral("No selected academic dates in the next 14 days."), m_datesBox));
        }
        for (const auto& item : shown) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("dateRow"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            h->setSpacing(10);
            auto* text = new QVBoxLayout;
            text->setSpacing(2);
            text->addWidget(wrappingLabel(item.event.title, BriefingLook::callout(row, QFont::Medium)));
            QLabel* caption =
                plainLabel(AcademicCalendarDisplay::captionText(item.event), BriefingLook::caption(row));
            setTextColor(caption, Theme::secondary(row->palette()));
            text->addWidget(caption);
            h->addLayout(text, 1);
            h->addWidget(new StatusBadge(Briefing::dateBadgeText(item.daysUntil),
                                         BriefingLook::color(Briefing::dateTint(item.daysUntil))),
                         0, Qt::AlignTop);
            body->addWidget(TypeScale::divider(nullptr, 0.1));
            body->addWidget(row);
        }
        showRows(body);
    });
}

// ---- Actions ---------------------------------------------------------------------------------

void DashboardView::openQuickAdd()
{
    // Quick Add opens only when a window opener was provided.
    if (m_openWindow)
        m_openWindow(QStringLiteral("quick-add"));
}

void DashboardView::newMatter()
{
    // While a matter sheet is held, it is brought to the front and no second one opens.
    if (m_matterSheet) {
        m_matterSheet->raise();
        m_matterSheet->activateWindow();
        return;
    }
    m_matterSheet = openMatterEditor(this, m_context, nullptr, nullptr, MatterCategory::other);
}

void DashboardView::newStudent()
{
    // The section changes first, then the new-student request is set.
    m_navigation.setSection(SidebarSection::students);
    m_navigation.setNewStudentRequested(true);
}

void DashboardView::showSection(SidebarSection section)
{
    m_navigation.setSection(section);
}

void DashboardView::logContact(const QUuid& studentID)
{
    // One contact sheet at a time: a second request raises the open one, even for another student.
    if (m_loggingSheet) {
        m_loggingSheet->raise();
        m_loggingSheet->activateWindow();
        return;
    }
    // A student deleted since the row was drawn opens nothing.
    if (!m_context.find<Student>(studentID))
        return;
    m_loggingStudent = studentID;
    m_loggingSheet = openNewInteractionEditor(this, m_context, studentID, m_clock());
    // Closing the sheet forgets the student; loggingStudent() also gives nothing once no sheet is
    // held.
    connect(m_loggingSheet, &QDialog::finished, this, [this] { m_loggingStudent.reset(); });
}

std::optional<QUuid> DashboardView::loggingStudent() const
{
    return m_loggingSheet ? m_loggingStudent : std::nullopt;
}

void DashboardView::markTaskDone(const QUuid& taskID)
{
    // The save uses the current clock reading; a failure shows the error's text in an alert.
    if (auto saved = DashboardActions::markTaskDone(m_context, taskID, m_clock()); !saved)
        showError(saved.error().text());
}

void DashboardView::markReviewed(const QUuid& studentID)
{
    if (auto saved = DashboardActions::markReviewed(m_context, studentID, m_clock()); !saved)
        showError(saved.error().text());
}

void DashboardView::showError(const QString& message)
{
    // One alert at a time: an earlier one is closed before the new one opens.
    if (m_alert)
        m_alert->close();
    m_errorMessage = message;
    // The title is the alert's own text too: a window manager may not show the title bar.
    auto* alert = new AlertBox(QMessageBox::Warning, QStringLiteral("Couldn't save that change"),
                               QStringLiteral("Couldn't save that change"), message, this);
    alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    // The alert deletes itself once closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Window modal: it blocks only the window holding the Dashboard.
    alert->setWindowModality(Qt::WindowModal);
    // The closed older alert's finished signal can arrive after m_alert already points at the new
    // one; the test keeps the new alert's message in that case.
    connect(alert, &AlertBox::finished, this, [this, alert] {
        if (m_alert == alert || !m_alert)
            m_errorMessage.reset();
    });
    m_alert = alert;
    // open() returns at once; the alert's result comes through finished.
    alert->open();
}
