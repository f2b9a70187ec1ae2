/*
 * Shows the advising tracker: a toolbar with "New Matter", a filter bar, an empty state, and a
 * lazily built list of one MatterCard per matter the filter lets through. Each filter control
 * writes its part of m_filter and calls refresh, which does the same after any store change;
 * refresh updates the count and empty states and hands the list the ordered matter ids. The list
 * builds cards through makeCard, which restores each card's remembered open groups from
 * m_disclosures and records later changes there, so that state survives a card being rebuilt.
 * setFilter and resetFilters push a whole filter back into the controls through showFilter before
 * refreshing.
 */
#include "matters/views/TrackerView.h"

#include "matters/views/MatterCard.h"
#include "matters/views/MatterEditorView.h"
#include "matters/views/MatterViewParts.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "shell/ViewEnvironment.h"
#include "ui/ContentUnavailableView.h"
#include "ui/FlowLayout.h"
#include "ui/LazyCardList.h"
#include "ui/PageColumn.h"
#include "ui/PageWithList.h"
#include "ui/ScreenToolbar.h"
#include "ui/SearchField.h"
#include "ui/SectionScreen.h"
#include "ui/TabOrder.h"
#include "ui/ToggleSwitch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace MatterViewParts;

namespace {

// A picker with a visible label before it, as one item of the filter bar.
QWidget* labelledPicker(const QString& name, QComboBox* picker)
{
    // The caption becomes the picker's buddy and gives it its accessible name, so both the visual
    // label and assistive technology name the same control.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QLabel* caption = label(name);
    makeSecondary(caption);
    caption->setBuddy(picker);
    picker->setAccessibleName(name);
    // The picker widens to its longest title, so no title is cut short in the flowing bar.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(caption);
    row->addWidget(picker);
    return box;
}

} // namespace

// environment.context is dereferenced here and kept as a reference, so it must be non-null and
// outlive the view.
TrackerView::TrackerView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
{
    // The section's bar (its title and "New Matter"), then the scrolling page.
    ScreenToolbar* toolbar = SectionScreen::addToolbar(this, QStringLiteral("Tracker"));
    m_newMatter = toolbar->addAction(QStringLiteral("New Matter"), QStringLiteral("plus"));
    const SectionScreen::Page screen =
        SectionScreen::addPage(this, QStringLiteral("Advising tracker"), QString(), 16);
    // A scroll bar that came and went with the list's height would change the width the cards
    // are measured at, and so the height again.
    screen.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const PageColumn& page = screen.page;
    QVBoxLayout* column = page.layout;
    // The page's note label shows the matter count and is set as plain text.
    m_count = screen.note;
    m_count->setTextFormat(Qt::PlainText);

    // Filter bar; it wraps onto a second line in a narrow window.
    auto* bar = new QWidget;
    auto* flow = new FlowLayout(16, 8, bar);
    flow->setContentsMargins(0, 0, 0, 0);
    m_search =
        new SearchField(QStringLiteral("Search matters and tasks"), std::chrono::milliseconds(150), bar);
    m_search->setMinimumWidth(260);
    flow->addWidget(m_search);
    m_category = new QComboBox;
    // The "All" item carries no data; choosing it yields an invalid QVariant, which the handlers
    // below turn into no restriction.
    m_category->addItem(QStringLiteral("All categories"));
    addEnumTitles<MatterCategory>(m_category);
    flow->addWidget(labelledPicker(QStringLiteral("Category"), m_category));
    m_status = new QComboBox;
    m_status->addItem(QStringLiteral("All statuses"));
    addEnumTitles<MatterStatus>(m_status);
    flow->addWidget(labelledPicker(QStringLiteral("Status"), m_status));
    m_includeClosed = new ToggleSwitch(QStringLiteral("Include resolved and cancelled"));
    flow->addWidget(m_includeClosed);
    column->addWidget(bar);

    // Two empty states share the column; refresh shows at most one of them.
    m_noMatches = new ContentUnavailableView(QStringLiteral("No matching matters"), QStringLiteral("tray"),
                                             QStringLiteral("Try another search, category, or status."));
    connect(m_noMatches->addAction(QStringLiteral("Reset filters")), &QPushButton::clicked, this,
            &TrackerView::resetFilters);
    column->addWidget(m_noMatches);
    m_noMatters = new ContentUnavailableView(
        QStringLiteral("No matters yet"), QStringLiteral("tray"),
        QStringLiteral("Create a matter to track an advising issue, request, or action."));
    connect(m_noMatters->addAction(QStringLiteral("New Matter"), QStringLiteral("plus")),
            &QPushButton::clicked, this, &TrackerView::newMatter);
    column->addWidget(m_noMatters);

    // Cards are built only when the list asks for one, through makeCard, keyed by matter id.
    m_list = new LazyCardList([this](const QUuid& id) { return makeCard(id); });
    m_list->setSpacing(16);
    m_list->setEstimatedRowHeight(220);
    // Building rows changes what is focusable, so the tab order is rebuilt after each batch.
    connect(m_list, &LazyCardList::rowsBuilt, this, &TrackerView::scheduleTabOrder);
    screen.scroll->setWidget(PageWithList::make(page.page, m_list, 16));

    connect(m_newMatter, &QToolButton::clicked, this, &TrackerView::newMatter);
    connect(m_search, &SearchField::textChanged, this, [this](const QString& text) {
        m_filter.search = text;
        refresh();
    });
    connect(m_category, &QComboBox::activated, this, [this] {
        const QVariant data = m_category->currentData();
        m_filter.category = data.isValid() ? std::optional(MatterCategory(data.toInt())) : std::nullopt;
        refresh();
    });
    connect(m_status, &QComboBox::activated, this, [this] {
        const QVariant data = m_status->currentData();
        m_filter.status = data.isValid() ? std::optional(MatterStatus(data.toInt())) : std::nullopt;
        refresh();
    });
    connect(m_includeClosed, &QCheckBox::toggled, this, [this](bool on) {
        // Setting the switch to the value already in the filter does nothing, which avoids a
        // second refresh.
        if (m_filter.includeClosed == on)
            return;
        m_filter.includeClosed = on;
        refresh();
    });
    // Any change in the store re-runs the filter, so cards appear, move or disappear as matters
    // change.
    connect(&m_context, &ModelContext::changed, this, &TrackerView::refresh);
    refresh();
}

// The controls are updated before refreshing, so what is shown matches the filter applied.
void TrackerView::setFilter(const TrackerFilter& filter)
{
    m_filter = filter;
    showFilter();
    refresh();
}

void TrackerView::resetFilters()
{
    setFilter(TrackerFilter());
}

void TrackerView::showFilter()
{
    // The text is set only when it differs, since setting the same search text again could start
    // another search.
    if (m_search->text() != m_filter.search)
        m_search->setText(m_filter.search);
    // A missing category or status selects the "All" item at index 0; setCurrentIndex does not
    // emit activated, so this writes nothing back to m_filter.
    m_category->setCurrentIndex(m_filter.category ? m_category->findData(int(*m_filter.category)) : 0);
    m_status->setCurrentIndex(m_filter.status ? m_status->findData(int(*m_filter.status)) : 0);
    // The switch emits toggled even when set in code, so it is blocked here and refresh is left to
    // setFilter.
    const QSignalBlocker block(m_includeClosed);
    m_includeClosed->setChecked(m_filter.includeClosed);
}

void TrackerView::newMatter()
{
    // While a new-matter sheet is open, asking again brings that one forward instead of opening a
    // second.
    if (m_sheet) {
        m_sheet->raise();
        m_sheet->activateWindow();
        return;
    }
    // No student and no matter are given, so the sheet offers its student picker and starts in the
    // "other" category.
    m_sheet = openMatterEditor(this, m_context, nullptr, nullptr, MatterCategory::other);
}

QString TrackerView::countText() const
{
    return m_count->text();
}

QList<MatterCard*> TrackerView::visibleCards() const
{
    // The list is brought up to date first, so the cards returned match the latest keys; only
    // built widgets that are MatterCards are included.
    m_list->updateNow();
    QList<MatterCard*> cards;
    for (const QUuid& id : m_list->shownKeys())
        if (auto* card = qobject_cast<MatterCard*>(m_list->widget(id)))
            cards.append(card);
    return cards;
}

QList<QUuid> TrackerView::listedMatters() const
{
    return m_list->keys();
}

MatterCard* TrackerView::card(const QUuid& matterID)
{
    // Builds the card for matterID if the list has not built it yet.
    return qobject_cast<MatterCard*>(m_list->build(matterID));
}

ContentUnavailableView* TrackerView::shownEmptyState() const
{
    // The "no matches" state is checked first; refresh never shows both.
    if (!m_noMatches->isHidden())
        return m_noMatches;
    if (!m_noMatters->isHidden())
        return m_noMatters;
    return nullptr;
}

void TrackerView::refresh()
{
    const QList<AdvisingMatter*> all = m_context.fetchOrEmpty<AdvisingMatter>();
    const QList<AdvisingMatter*> visible = m_filter.visibleMatters(all);
    m_count->setText(trackerCountText(visible.size()));
    // For example, with three matters all hidden by the filter, "No matters yet" hides and "No
    // matching matters" shows; with none stored it is the other way round.
    m_noMatters->setVisible(all.isEmpty());
    m_noMatches->setVisible(!all.isEmpty() && visible.isEmpty());

    // The cards follow their own matters; the list only takes the new order, keeping the cards
    // of the matters that stay.
    QList<QUuid> keys;
    keys.reserve(visible.size());
    for (const AdvisingMatter* m : visible)
        keys.append(m->id());
    // The list gets the ids in the filter's order.
    m_list->setKeys(keys);

    // The open groups of deleted matters are forgotten.
    for (auto it = m_disclosures.begin(); it != m_disclosures.end();) {
        // Only entries whose matter still exists are kept; erase returns the next entry, so the
        // loop continues without skipping one.
        if (m_context.find<AdvisingMatter>(it.key()))
            ++it;
        else
            it = m_disclosures.erase(it);
    }
}

MatterCard* TrackerView::makeCard(const QUuid& matterID)
{
    auto* card = new MatterCard(m_context, matterID, true);
    // A card rebuilt for a matter whose groups were open before starts with them open again.
    if (const auto kept = m_disclosures.constFind(matterID); kept != m_disclosures.cend())
        card->setDisclosure(*kept);
    connect(card, &MatterCard::openStudentRequested, this, &TrackerView::openStudentRequested);
    connect(card, &MatterCard::rebuilt, this, &TrackerView::scheduleTabOrder);
    connect(card, &MatterCard::disclosureChanged, this, [this, card] {
        // A default Disclosure removes the entry, so m_disclosures holds only matters with
        // something open.
        if (const MatterCard::Disclosure open = card->disclosure(); open == MatterCard::Disclosure())
            m_disclosures.remove(card->matterID());
        else
            m_disclosures.insert(card->matterID(), open);
    });
    return card;
}

void TrackerView::scheduleTabOrder()
{
    // Once for the rows now in the window, after the lists have placed them.
    setTabOrderFromLayoutsSoon(this);
}
