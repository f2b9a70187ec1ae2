/*
 * Shows one student's contact-monitoring card, a summary of placement conversations and a timeline
 * of interaction cards, and opens an editor to add or change interactions. The constructor builds
 * the widgets and connects ModelContext::changed to refresh(), which reads the clock once, redraws
 * the contact card and rebuilds every card. A 60-second timer calls tick(), which only judges the
 * card and the entries again against the new moment. Cards are built in batches of 25 as the view
 * scrolls near its end; m_order holds the ids to show, m_entries the cards built so far, and
 * m_expanded the open disclosure groups per interaction, so that a rebuild can restore them.
 */
#include "interactions/views/StudentInteractionsView.h"

#include "interactions/ContactStatus.h"
#include "interactions/InteractionEditing.h"
#include "interactions/InteractionTimeline.h"
#include "interactions/views/FormParts.h"
#include "interactions/views/InteractionEditorView.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/ContentUnavailableView.h"
#include "ui/DisclosureGroup.h"
#include "ui/InfoHintButton.h"
#include "ui/PageColumn.h"
#include "ui/SheetPresenter.h"
#include "ui/SurfaceCard.h"
#include "ui/Symbol.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace InteractionForm;
using namespace std::chrono_literals;

namespace {

// How many cards are built at a time as the timeline scrolls.
constexpr qsizetype entryBatch = 25;
// The page column is never wider than this many pixels, however wide the view.
constexpr int timelineMaximumWidth = 1000;

// A labelled value of the contact card: the label in the secondary colour, then the value.
QWidget* labelledValue(const QString& label, QLabel*& value)
{
    // Returns the row and hands back its value label through the reference; the caller fills the
    // value in later.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* name = selectable(label);
    name->setWordWrap(false);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    dim(name);
    // The name is parented to the row before the value, so it is the row's first QLabel child;
    // contactCardTexts relies on that to read the label text.
    layout->addWidget(name, 0, Qt::AlignTop);
    value = selectable(QString());
    layout->addWidget(value, 1, Qt::AlignTop);
    return row;
}

struct StateLook {
    QString symbol;
    QColor color;
};

// ok gives a green clock and overdue a red clock; paused, and any state the switch does not name,
// falls through to the secondary-coloured pause symbol.
StateLook stateLook(ContactStatus::State state, const QPalette& palette)
{
    switch (state) {
    case ContactStatus::State::ok:
        return {QStringLiteral("clock"), Theme::green.resolve(palette)};
    case ContactStatus::State::overdue:
        return {QStringLiteral("clock"), Theme::red.resolve(palette)};
    case ContactStatus::State::paused:
        break;
    }
    return {QStringLiteral("pause.circle"), Theme::secondary(palette)};
}

// Which part of a card holds the focus, so a redraw can give it back to the new card.
struct FocusedPart {
    QUuid interactionID;
    std::optional<InteractionTimelineEntry::Group> group; // none: the Edit button
};

// Walks up from the focused widget to the first timeline card containing it. Focus inside one of
// the card's two disclosure groups is recorded as that group; any other focus inside the card
// counts as its Edit button. Gives nothing when the focus is outside the list or outside every
// card.
std::optional<FocusedPart> focusedPart(QWidget* list)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !list->isAncestorOf(focus))
        return std::nullopt;
    for (QWidget* w = focus; w && w != list; w = w->parentWidget()) {
        auto* entry = qobject_cast<InteractionTimelineEntry*>(w);
        if (!entry)
            continue;
        for (auto group : {InteractionTimelineEntry::Group::meetingSummary,
                           InteractionTimelineEntry::Group::linkedMatters}) {
            if (DisclosureGroup* g = entry->group(group); g && g->isAncestorOf(focus))
                return FocusedPart{entry->interactionID(), group};
        }
        return FocusedPart{entry->interactionID(), std::nullopt};
    }
    return std::nullopt;
}

} // namespace

StudentInteractionsView::StudentInteractionsView(ModelContext& context, const QUuid& studentID,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_studentID(studentID)
    , m_clock(&QDateTime::currentDateTime)
    , m_scroll(new QScrollArea(this))
{
    const PageColumn page = PageColumn::make();
    page.column->setMaximumWidth(timelineMaximumWidth);
    QVBoxLayout* column = page.layout;

    // 1. Contact monitoring.
    auto* card = new SurfaceCard(std::nullopt, std::nullopt, 16);
    card->contentLayout()->setSpacing(10);
    auto* stateRow = new QWidget;
    auto* stateLayout = new QHBoxLayout(stateRow);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->setSpacing(8);
    m_stateSymbol = new QLabel;
    m_stateText = selectable(QString());
    m_stateText->setWordWrap(false);
    scaleFont(m_stateText, 1.0, true);
    // The state symbol is a square as tall as one line of the bold state text; drawContactCard
    // reads this width back to size its pixmap.
    const int side = m_stateText->fontMetrics().height();
    m_stateSymbol->setFixedSize(side, side);
    stateLayout->addWidget(m_stateSymbol, 0, Qt::AlignVCenter);
    stateLayout->addWidget(m_stateText, 1, Qt::AlignVCenter);
    stateLayout->addWidget(
        new InfoHintButton(QStringLiteral("Contact monitoring rules"),
                           QStringLiteral("A recorded student response or completed conversation resets the "
                                          "contact timer. Unanswered advisor outreach, bulk messages, and "
                                          "scheduled or future-dated entries do not qualify. Approved leave "
                                          "with dates pauses monitoring while pending leave has no effect.")),
        0, Qt::AlignVCenter);
    card->addContent(stateRow);
    m_lastContactRow = labelledValue(QStringLiteral("Last qualifying contact"), m_lastContactValue);
    card->addContent(m_lastContactRow);
    m_anchorRow = labelledValue(QStringLiteral("Monitoring anchor (record creation)"), m_anchorValue);
    card->addContent(m_anchorRow);
    card->addContent(labelledValue(QStringLiteral("Contact due"), m_dueValue));
    m_activeDays = selectable(QString());
    scaleFont(m_activeDays, 0.85);
    dim(m_activeDays);
    card->addContent(m_activeDays);
    column->addWidget(card);

    // 2. Heading and "Add Interaction".
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Interaction timeline"));
    heading->setTextFormat(Qt::PlainText);
    scaleFont(heading, 1.3, true);
    headerRow->addWidget(heading, 1, Qt::AlignVCenter);
    m_add = new QPushButton(Symbol::icon(u"plus", palette().color(QPalette::ButtonText)),
                            QStringLiteral("Add Interaction"));
    m_add->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &StudentInteractionsView::addInteraction);
    headerRow->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addWidget(header);

    // 3. Placement conversations.
    auto* placement = new QWidget;
    auto* placementRow = new QHBoxLayout(placement);
    placementRow->setContentsMargins(0, 0, 0, 0);
    placementRow->setSpacing(6);
    placementRow->addWidget(symbolLabel(QStringLiteral("briefcase"), Theme::secondary(palette()), 18), 0,
                            Qt::AlignVCenter);
    auto* placementText = new QVBoxLayout;
    placementText->setSpacing(2);
    m_placementCount = selectable(QString());
    scaleFont(m_placementCount, 0.92);
    m_placementLatest = selectable(QString());
    scaleFont(m_placementLatest, 0.85);
    dim(m_placementLatest);
    placementText->addWidget(m_placementCount);
    placementText->addWidget(m_placementLatest);
    placementRow->addLayout(placementText, 1);
    m_placementInfo = new InfoHintButton(
        QStringLiteral("Placement conversations"),
        QStringLiteral("Placement badges refer to these same records—either via the Placement "
                       "conversation flag or a linked placement matter. Scheduled entries "
                       "are not treated as completed conversations."));
    placementRow->addWidget(m_placementInfo, 0, Qt::AlignVCenter);
    column->addWidget(placement);

    // 4. The timeline.
    m_empty = new ContentUnavailableView(
        QStringLiteral("No interactions recorded"), QStringLiteral("bubble.left.and.bubble.right"),
        QStringLiteral(
            "Add a meeting, call, email exchange, or other advising interaction. An empty timeline "
            "does not establish whether contact occurred."));
    m_empty->setMinimumHeight(260);
    column->addWidget(m_empty);
    m_entryList = new QWidget;
    m_entryLayout = new QVBoxLayout(m_entryList);
    m_entryLayout->setContentsMargins(0, 0, 0, 0);
    m_entryLayout->setSpacing(16);
    column->addWidget(m_entryList);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageColumn::setUpScrollArea(m_scroll);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setWidget(page.page);
    outer->addWidget(m_scroll);
    // Both a scroll and a change of range call scrolled, so when new cards or a resize leave the
    // page still too short to scroll, another batch is built until the viewport is filled or every
    // card exists.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StudentInteractionsView::scrolled);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { scrolled(m_scroll->verticalScrollBar()->value()); });

    m_timer.setInterval(60s);
    connect(&m_timer, &QTimer::timeout, this, &StudentInteractionsView::tick);
    m_timer.start();
    // Any change to the store redraws the whole view, not just the touched record.
    connect(&m_context, &ModelContext::changed, this, &StudentInteractionsView::refresh);
    refresh();
}

Student* StudentInteractionsView::student() const
{
    return m_context.find<Student>(m_studentID);
}

// Replaces the time source (by default the current date and time) and redraws at once with it.
void StudentInteractionsView::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refresh();
}

// When the student no longer exists, only the Add button changes; the card and the timeline keep
// their last drawing.
void StudentInteractionsView::refresh()
{
    const Student* s = student();
    m_add->setEnabled(s != nullptr);
    if (!s)
        return; // the host shows its "not found" state in place of the tab
    // One reading of the clock per redraw, so the contact card and every card judge against the
    // same moment.
    m_now = m_clock();
    drawContactCard(*s);
    rebuildEntries();
}

void StudentInteractionsView::tick()
{
    const Student* s = student();
    if (!s)
        return;
    // Only the moment moved: the cards stay (and keep the focus) and judge again.
    m_now = m_clock();
    drawContactCard(*s);
    // Existing cards are kept rather than rebuilt, so their open groups and keyboard focus are
    // untouched.
    for (InteractionTimelineEntry* entry : std::as_const(m_entries))
        entry->setNow(m_now);
}

void StudentInteractionsView::drawContactCard(const Student& s)
{
    const ContactStatus status = ContactStatus::compute(s, m_now);
    const StateLook look = stateLook(status.state, palette());
    m_stateText->setText(timelineContactStateText(status.state));
    QPalette pal = m_stateText->palette();
    pal.setColor(QPalette::WindowText, look.color);
    m_stateText->setPalette(pal);
    // The pixmap is drawn at the device pixel ratio, so the symbol stays sharp on high-density
    // screens.
    const int side = m_stateSymbol->width();
    m_stateSymbol->setPixmap(
        Symbol::icon(look.symbol, look.color).pixmap(QSize(side, side), devicePixelRatioF()));

    m_lastContactValue->setText(status.lastQualifyingContact ? timelineDateText(*status.lastQualifyingContact)
                                                             : QStringLiteral("None recorded"));
    // The monitoring anchor is shown only while no qualifying contact exists.
    m_anchorRow->setVisible(!status.lastQualifyingContact);
    m_anchorValue->setText(timelineDateText(status.anchor));
    m_dueValue->setText(timelineDateText(status.dueDate));
    m_activeDays->setText(QString::number(status.activeDaysElapsed) +
                          QStringLiteral(" active days elapsed since anchor (excluding approved leave)."));
}

QStringList StudentInteractionsView::contactCardTexts() const
{
    QStringList texts;
    const auto add = [&texts](const QWidget* row, const QLabel* value) {
        // A row counts unless it was itself hidden, so the texts are right even before the view is
        // shown; the anchor row drops out once a qualifying contact exists.
        if (row->isVisibleTo(row->window()) || !row->isHidden())
            texts.append(row->findChild<QLabel*>()->text() + QStringLiteral(": ") + value->text());
    };
    add(m_lastContactRow, m_lastContactValue);
    add(m_anchorRow, m_anchorValue);
    // The due row has no member of its own; it is the row labelledValue made around the due value.
    add(m_dueValue->parentWidget(), m_dueValue);
    texts.append(m_activeDays->text());
    return texts;
}

ContentUnavailableView* StudentInteractionsView::emptyState() const
{
    // Null once the timeline has interactions, since the empty state is then hidden.
    return m_empty->isHidden() ? nullptr : m_empty;
}

void StudentInteractionsView::rebuildEntries()
{
    const Student* s = student();
    if (!s)
        return;
    const QList<Interaction*> sorted = timelineInteractions(*s);
    const QList<Interaction*> placement = placementInteractions(sorted);
    m_placementCount->setText(placementSummaryText(placement.size()));
    const auto latest = placementLatestText(placement);
    m_placementLatest->setText(latest.value_or(QString()));
    m_placementLatest->setVisible(latest.has_value());

    // The focus is captured before the old cards are hidden, because hiding the focused card moves
    // the focus elsewhere.
    const std::optional<FocusedPart> focus = focusedPart(m_entryList);
    // Rebuilds at least one batch and never fewer cards than existed before: after scrolling to 60
    // cards, a change builds 60 again rather than 25, so the scrolled position stays filled.
    const qsizetype built = std::max(entryBatch, qsizetype(m_entries.size()));
    for (InteractionTimelineEntry* entry : std::as_const(m_entries)) {
        // Old cards leave the layout view at once; their deletion waits for a later turn of the
        // event loop.
        entry->hide();
        entry->deleteLater();
    }
    m_entries.clear();
    m_order.clear();
    m_order.reserve(sorted.size());
    for (const Interaction* interaction : sorted)
        m_order.append(interaction->id());
    // Remembered groups of interactions that are gone are dropped.
    for (auto it = m_expanded.begin(); it != m_expanded.end();) {
        // Keeps an entry only when its interaction is still in the new order.
        it = m_order.contains(it.key()) ? std::next(it) : m_expanded.erase(it);
    }

    m_empty->setVisible(sorted.isEmpty());
    m_entryList->setVisible(!sorted.isEmpty());
    buildMoreEntries(built);

    if (!focus)
        return;
    for (InteractionTimelineEntry* entry : std::as_const(m_entries)) {
        if (entry->interactionID() != focus->interactionID)
            continue;
        DisclosureGroup* group = focus->group ? entry->group(*focus->group) : nullptr;
        QWidget* target = group ? static_cast<QWidget*>(group->toggleButton()) : entry->editButton();
        // Focus returns only when the focused card's interaction is among the rebuilt cards; the
        // matching group's toggle gets it when that group still exists, otherwise the Edit button.
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void StudentInteractionsView::buildMoreEntries(qsizetype count)
{
    // Clamps the batch to the ids left: with 30 ids, 25 built and a count of 25, the end is 30 and
    // five cards are built.
    const qsizetype end = std::min(m_order.size(), qsizetype(m_entries.size()) + count);
    for (qsizetype i = m_entries.size(); i < end; ++i) {
        const Interaction* interaction = m_context.find<Interaction>(m_order.at(i));
        if (!interaction) {
            // Deleted since the last drawing: the redraw that follows the change drops it.
            m_order.remove(i, m_order.size() - i);
            break;
        }
        auto* entry = new InteractionTimelineEntry(*interaction, m_studentID, m_now,
                                                   m_expanded.value(interaction->id()), m_entryList);
        connect(entry, &InteractionTimelineEntry::editRequested, this,
                &StudentInteractionsView::editInteraction);
        connect(entry, &InteractionTimelineEntry::groupToggled, this,
                [this](const QUuid& id, InteractionTimelineEntry::Group group, bool open) {
                    // Removing before appending keeps each group at most once in the list, present
                    // only while it is open.
                    QList<InteractionTimelineEntry::Group>& groups = m_expanded[id];
                    groups.removeAll(group);
                    if (open)
                        groups.append(group);
                });
        m_entryLayout->addWidget(entry);
        entry->show(); // at once, not on the next turn, so that it can take the focus
        // Tab goes on from the control above the new card into it, whenever the card was built.
        QWidget* previous =
            m_entries.isEmpty() ? static_cast<QWidget*>(m_placementInfo) : m_entries.last()->lastTabStop();
        QWidget::setTabOrder(previous, entry->editButton());
        // Within a card, the order is its Edit button, then the meeting summary toggle and then
        // the linked matters toggle, for whichever of the two exist.
        QWidget* last = entry->editButton();
        for (auto group : {InteractionTimelineEntry::Group::meetingSummary,
                           InteractionTimelineEntry::Group::linkedMatters}) {
            if (DisclosureGroup* g = entry->group(group)) {
                QWidget::setTabOrder(last, g->toggleButton());
                last = g->toggleButton();
            }
        }
        m_entries.append(entry);
    }
}

void StudentInteractionsView::buildAllEntries()
{
    buildMoreEntries(m_order.size());
}

void StudentInteractionsView::scrolled(int value)
{
    // Nothing more to build once every id in the order has a card.
    if (m_entries.size() >= m_order.size())
        return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Within a screenful of the end (or nothing to scroll yet): the next cards come into view.
    if (value >= bar->maximum() - m_scroll->viewport()->height())
        buildMoreEntries(entryBatch);
}

void StudentInteractionsView::addInteraction()
{
    // Only one editor at a time: while one is open, it is brought to the front and activated
    // instead of opening another.
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    if (!student())
        return;
    // The new interaction's starting time comes from the view's clock, the same source the cards
    // are judged against.
    m_editor = openNewInteractionEditor(this, m_context, m_studentID, m_clock());
}

void StudentInteractionsView::editInteraction(const QUuid& interactionID)
{
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    const Interaction* interaction = m_context.find<Interaction>(interactionID);
    // Ignores an id that no longer exists or belongs to another student, for example from a card
    // drawn before the store changed.
    if (!interaction || !interaction->student() || interaction->student()->id() != m_studentID)
        return;
    auto* sheet =
        new InteractionEditorView(m_studentID, InteractionDraft::forExisting(*interaction), &m_context, this);
    SheetPresenter::present(sheet);
    m_editor = sheet;
}
