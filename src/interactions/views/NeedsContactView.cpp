/*
 * Measures every student of the store at one moment, splits them into overdue and paused lists,
 * and shows each list through a lazily built card list keyed by student id. refresh is the single
 * redraw path: the store's changed signal, the 60-second timer, the search, the switch and
 * setClock all lead to it. It recomputes the lists and every header and footer text, then hands
 * each section its keys. showStudents rebuilds only the built rows whose stored texts no longer
 * match, and carries the keyboard focus over into a rebuilt row. The Tab chain is rebuilt after
 * rows appear, batched into one deferred pass.
 */
#include "interactions/views/NeedsContactView.h"

#include "interactions/views/FormParts.h"
#include "interactions/views/InteractionEditorView.h"
#include "interactions/views/NeedsContactRow.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "shell/ViewEnvironment.h"
#include "ui/ControlIdentity.h"
#include "ui/LazyCardList.h"
#include "ui/SearchField.h"
#include "ui/SurfaceCard.h"
#include "ui/ToggleSwitch.h"
#include "ui/TypeScale.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace InteractionForm;
using namespace std::chrono_literals;

namespace {

// The list column stops growing at this width, and the centring layout places it in the middle of
// wider windows.
constexpr int listMaximumWidth = 960;

// The header text is set on every refresh; the 12-pixel left margin lines it up with the rows'
// text.
QLabel* sectionHeader()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    scaleFont(label, 0.92, true);
    dim(label);
    label->setContentsMargins(12, 0, 0, 0);
    return label;
}

// Zero spacing because each row draws its own hairline separator above itself.
SurfaceCard* listCard()
{
    auto* card = new SurfaceCard(std::nullopt, std::nullopt, 4);
    card->contentLayout()->setSpacing(0);
    return card;
}

} // namespace

NeedsContactView::NeedsContactView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
    , m_clock(&QDateTime::currentDateTime)
    , m_searchField(new SearchField(QStringLiteral("Search students"), 150ms))
    , m_includeSwitch(new ToggleSwitch(QStringLiteral("Include students not currently enrolled")))
    , m_overdueHeader(sectionHeader())
    , m_overdueCard(listCard())
    , m_noOverdueLine(new QWidget)
    , m_noOverdue(new QLabel)
    , m_clearSearch(linkButton(QStringLiteral("Clear search")))
    , m_footerLine(new QWidget)
    , m_footer(new QLabel)
    , m_showThem(linkButton(QStringLiteral("Show them")))
    , m_pausedSection(new QWidget)
    , m_pausedHeader(sectionHeader())
{
    // The overdue section keeps its default of true; this flag picks the row kind and which texts
    // rowTexts compares.
    m_paused.overdue = false;
    for (Section* section : {&m_overdue, &m_paused}) {
        // The factory captures a pointer to a member Section, which stays valid for the view's
        // whole lifetime.
        section->list = new LazyCardList([this, section](const QUuid& id) { return makeRow(*section, id); });
        section->list->setSpacing(0);
        // The list card places its content at the left: the rows take the card's whole width.
        section->list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        section->list->setEstimatedRowHeight(72);
        // Up and Down move between rows; Tab goes through one row and then leaves the section,
        // so the paused students stay a few presses away below a long overdue list.
        section->list->setRowKeyboard(true);
        // Rows built while scrolling must join the Tab chain, so each batch schedules a new order.
        connect(section->list, &LazyCardList::rowsBuilt, this, &NeedsContactView::scheduleTabOrder);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title and the switch.
    auto* toolbar = new QWidget;
    auto* toolbarRow = new QHBoxLayout(toolbar);
    toolbarRow->setContentsMargins(14, 8, 14, 8);
    auto* title = new QLabel(QStringLiteral("Needs Contact"));
    title->setTextFormat(Qt::PlainText);
    scaleFont(title, 1.25, true);
    toolbarRow->addWidget(title);
    toolbarRow->addStretch(1);
    toolbarRow->addWidget(m_includeSwitch);
    outer->addWidget(toolbar);

    auto* searchBar = new QWidget;
    auto* searchRow = new QHBoxLayout(searchBar);
    searchRow->setContentsMargins(14, 0, 14, 10);
    m_searchField->setMaximumWidth(320);
    m_searchField->setMinimumWidth(220);
    searchRow->addWidget(m_searchField, 1);
    searchRow->addStretch(1);
    outer->addWidget(searchBar);
    outer->addWidget(TypeScale::divider());

    // The list: the overdue section, always, then the paused one when it has students.
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setMaximumWidth(listMaximumWidth);
    centring->addWidget(column, 1);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(20, 16, 20, 20);
    list->setSpacing(6);

    list->addWidget(m_overdueHeader);
    auto* noOverdueRow = new QHBoxLayout(m_noOverdueLine);
    noOverdueRow->setContentsMargins(12, 10, 12, 10);
    noOverdueRow->setSpacing(6);
    m_noOverdue->setTextFormat(Qt::PlainText);
    dim(m_noOverdue);
    noOverdueRow->addWidget(m_noOverdue);
    noOverdueRow->addWidget(m_clearSearch);
    noOverdueRow->addStretch(1);
    // The "none overdue" line sits inside the overdue card above the rows; refresh shows it only
    // when the overdue list is empty.
    m_overdueCard->addContent(m_noOverdueLine);
    m_overdueCard->addContent(m_overdue.list);
    // A student logged out of the last overdue row leaves the focus on the card, which then says
    // that none is overdue.
    markList(m_overdueCard, u"needsContact:overdue");
    list->addWidget(m_overdueCard);

    auto* footerRow = new QHBoxLayout(m_footerLine);
    footerRow->setContentsMargins(12, 0, 12, 0);
    footerRow->setSpacing(6);
    m_footer->setTextFormat(Qt::PlainText);
    scaleFont(m_footer, 0.9);
    dim(m_footer);
    scaleFont(m_showThem, 0.9);
    footerRow->addWidget(m_footer);
    footerRow->addWidget(m_showThem);
    footerRow->addStretch(1);
    list->addWidget(m_footerLine);

    auto* pausedColumn = new QVBoxLayout(m_pausedSection);
    pausedColumn->setContentsMargins(0, 18, 0, 0);
    pausedColumn->setSpacing(6);
    pausedColumn->addWidget(m_pausedHeader);
    // Unlike the overdue card, this card has no empty-state line, because the whole paused section
    // is hidden when nobody is paused.
    SurfaceCard* pausedCard = listCard();
    pausedCard->addContent(m_paused.list);
    markList(pausedCard, u"needsContact:paused");
    pausedColumn->addWidget(pausedCard);
    list->addWidget(m_pausedSection);
    list->addStretch(1);

    // A resizable widget with the horizontal scroll bar turned off keeps the page exactly as wide
    // as the viewport.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    connect(m_searchField, &SearchField::textChanged, this, &NeedsContactView::searchChanged);
    connect(m_includeSwitch, &QCheckBox::toggled, this, &NeedsContactView::setIncludeNotEnrolled);
    connect(m_clearSearch, &QPushButton::clicked, this, &NeedsContactView::clearSearch);
    // "Show them" goes through setIncludeNotEnrolled, which also turns the switch on.
    connect(m_showThem, &QPushButton::clicked, this, [this] { setIncludeNotEnrolled(true); });

    // The periodic redraw lets due texts and overdue membership follow the clock even when the
    // store does not change.
    m_timer.setInterval(60s);
    connect(&m_timer, &QTimer::timeout, this, &NeedsContactView::refresh);
    m_timer.start();
    connect(&m_context, &ModelContext::changed, this, &NeedsContactView::refresh);
    refresh();
}

void NeedsContactView::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refresh();
}

void NeedsContactView::searchChanged(const QString& text)
{
    // Repeated delivery of the same text is ignored, so it does not cause a redraw.
    if (text == m_search)
        return;
    m_search = text;
    refresh();
}

void NeedsContactView::clearSearch()
{
    m_searchField->setText(QString());
    // Called directly so the redraw does not wait for the field's own signal; when that signal
    // arrives later with the same empty text, the equality check makes it a no-op.
    searchChanged(QString());
}

void NeedsContactView::setIncludeNotEnrolled(bool include)
{
    // setChecked re-enters this method through toggled(), and that inner call updates the member
    // and refreshes. The outer call then finds the value equal and returns, so only one redraw
    // happens.
    if (m_includeSwitch->isChecked() != include)
        m_includeSwitch->setChecked(include); // comes back here through toggled()
    if (include == m_includeNotEnrolled)
        return;
    m_includeNotEnrolled = include;
    refresh();
}

void NeedsContactView::refresh()
{
    // The time is read once, so every student and every row text of this drawing is judged at the
    // same moment.
    m_now = m_clock();
    m_lists = needsContactLists(m_context.fetchOrEmpty<Student>(), m_now,
                                ContactStatus::thresholdMonthsSetting(), m_search, m_includeNotEnrolled);

    m_overdueHeader->setText(overdueSectionTitle(m_lists.overdue.size()));
    m_noOverdueLine->setVisible(m_lists.overdue.isEmpty());
    m_noOverdue->setText(noOverdueText(m_search));
    // An empty card is announced by its empty-state text instead of a header that counts zero
    // students.
    m_overdueCard->setAccessibleName(m_lists.overdue.isEmpty() ? m_noOverdue->text()
                                                               : m_overdueHeader->text());
    m_clearSearch->setVisible(!m_search.trimmed().isEmpty());

    const QString hidden = hiddenOverdueText(m_lists.hiddenOverdueCount);
    // When nobody is hidden, the footer falls back to the "including" text; if that is empty too,
    // the whole footer line is hidden below.
    m_footer->setText(hidden.isEmpty() ? includingNotEnrolledText(m_includeNotEnrolled) : hidden);
    m_showThem->setVisible(!hidden.isEmpty());
    m_footerLine->setVisible(!m_footer->text().isEmpty());

    m_pausedHeader->setText(pausedSectionTitle(m_lists.paused.size()));
    m_pausedSection->setVisible(!m_lists.paused.isEmpty());

    // Texts and statuses in m_lists are updated before the rows, because makeRow and rowTexts read
    // m_lists.
    showStudents(m_overdue, m_lists.overdue);
    showStudents(m_paused, m_lists.paused);
}

void NeedsContactView::showStudents(Section& section, const QList<Student*>& students)
{
    QList<QUuid> keys;
    keys.reserve(students.size());
    for (const Student* student : students)
        keys.append(student->id());
    // The keys are set before comparing, so the comparison runs over the rows still built for the
    // new keys.
    section.list->setKeys(keys);

    // Only built rows are compared; the others are made with the current texts when shown.
    QList<NeedsContactRow*> changed;
    for (QWidget* widget : section.list->builtWidgets()) {
        auto* row = static_cast<NeedsContactRow*>(widget);
        const Student* student = m_context.find<Student>(row->studentID());
        // A built row whose student is gone from the store is not compared, so it is not rebuilt
        // here.
        if (student && section.shown.value(row->studentID()) != rowTexts(*student, section.overdue))
            changed.append(row);
    }
    // The changed rows are collected first, because reloading a row during the loop over
    // builtWidgets would change the list being walked.
    for (NeedsContactRow* row : std::as_const(changed)) {
        // A focused row (or its "Log contact") gets the focus back in its new row.
        const QWidget* focus = QApplication::focusWidget();
        const bool focused = focus && (focus == row || row->isAncestorOf(focus));
        const bool focusedLog = focused && focus == row->logButton();
        const QUuid id = row->studentID();
        // Parked on the list first: hiding a focused row would pass the focus on and scroll.
        if (focused)
            section.list->setFocus(Qt::OtherFocusReason);
        section.list->reload(id);
        if (!focused)
            continue;
        // A focused row is rebuilt at once so it can take the focus back; makeRow stores its new
        // texts in shown.
        auto* rebuilt = static_cast<NeedsContactRow*>(section.list->build(id));
        if (focusedLog && rebuilt->logButton())
            rebuilt->logButton()->setFocus(Qt::OtherFocusReason);
        else
            rebuilt->setFocus(Qt::OtherFocusReason);
    }
    // Entries for rows that are no longer built are dropped, so shown only describes live rows; a
    // row built later records fresh texts in makeRow.
    for (auto it = section.shown.begin(); it != section.shown.end();) {
        if (section.list->widget(it.key()))
            ++it;
        else
            it = section.shown.erase(it);
    }
}

QString NeedsContactView::rowTexts(const Student& student, bool overdue) const
{
    // A paused row compares only its name and subtitle, because those are the only changing texts
    // it shows.
    QStringList parts{student.fullName(), needsContactSubtitle(student)};
    if (overdue) {
        const ContactStatus& status = m_lists.status(student);
        parts << lastQualifyingContactText(status) << dueText(status);
    }
    // Joining with the U+001F separator keeps different splits apart: for example "ab"+"c" and
    // "a"+"bc" give different strings.
    return parts.join(QChar(0x1F));
}

NeedsContactRow* NeedsContactView::makeRow(Section& section, const QUuid& studentID)
{
    const Student* student = m_context.find<Student>(studentID);
    // Keys come from m_lists, which was computed from the store's students in the same refresh, so
    // the student is expected to exist.
    Q_ASSERT(student);
    auto* row =
        new NeedsContactRow(*student, m_lists.status(*student),
                            section.overdue ? NeedsContactRow::Kind::overdue : NeedsContactRow::Kind::paused);
    section.shown.insert(studentID, rowTexts(*student, section.overdue));
    connect(row, &NeedsContactRow::activated, this,
            [this](const QUuid& id) { emit openStudentRequested(StudentRoute{id}); });
    connect(row, &NeedsContactRow::logRequested, this, &NeedsContactView::logContact);
    scheduleTabOrder(); // also when a changed row is made again in the same place
    return row;
}

QList<NeedsContactRow*> NeedsContactView::allRows(const Section& section)
{
    QList<NeedsContactRow*> rows;
    // build constructs any row not yet built, so this walks the entire list, not only the visible
    // part.
    for (const QUuid& id : section.list->keys())
        rows.append(static_cast<NeedsContactRow*>(section.list->build(id)));
    return rows;
}

void NeedsContactView::scheduleTabOrder()
{
    // Any number of calls within one event-loop pass lead to a single updateTabOrder on the next
    // pass.
    if (m_tabOrderPending)
        return;
    m_tabOrderPending = true;
    QTimer::singleShot(0, this, [this] {
        m_tabOrderPending = false;
        updateTabOrder();
    });
}

void NeedsContactView::updateTabOrder()
{
    // Top to bottom as the screen reads: the search, the switch, then each row in view followed
    // by its "Log contact", the footer's link and the paused rows in view. (Tab leaves a section
    // after one row's controls; Up and Down move between its rows.)
    QList<QWidget*> chain{m_searchField->lineEdit(), m_includeSwitch, m_clearSearch};
    for (QWidget* row : m_overdue.list->builtWidgets()) {
        if (row->isHidden())
            continue;
        chain.append(row);
        // Rows in the overdue section are always of the overdue kind, so each one has a "Log
        // contact" button to chain after it.
        chain.append(static_cast<NeedsContactRow*>(row)->logButton());
    }
    chain.append(m_showThem);
    for (QWidget* row : m_paused.list->builtWidgets())
        if (!row->isHidden())
            chain.append(row);
    // Each widget is linked to the next; chaining only neighbours sets the whole order from the
    // search field down.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void NeedsContactView::logContact(const QUuid& studentID)
{
    // Only one sheet at a time: a second request, even for another student, just brings the open
    // sheet forward.
    if (m_sheet) {
        m_sheet->raise();
        m_sheet->activateWindow();
        return;
    }
    if (!m_context.find<Student>(studentID))
        return;
    // The target is set before the sheet opens and cleared when the sheet finishes.
    m_loggingTarget = studentID;
    m_sheet = openNewInteractionEditor(this, m_context, studentID, m_clock());
    connect(m_sheet, &QDialog::finished, this, [this] { m_loggingTarget.reset(); });
}

std::optional<QUuid> NeedsContactView::loggingTarget() const
{
    // The QPointer becomes null once the sheet is destroyed, so a stale target is never reported,
    // even without a finished signal.
    return m_sheet ? m_loggingTarget : std::nullopt;
}
