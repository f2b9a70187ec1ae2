#pragma once

// The Tracker section: every advising matter of the caseload as matter cards with student links,
// oldest opened first, narrowed by a search of matters and tasks, a category, a status and
// whether resolved and cancelled matters are included; "New Matter" opens the matter editor with
// the student picker. Cards are built only for the matters in or near the window (a lazy card
// list keyed by matter id); each card follows its own matter, so a change of the store only
// refilters the list in one pass. The open groups of a card are kept per matter, so they survive
// the card being dropped out of view or filtered out and built again.

#include "matters/TrackerFilter.h"
#include "matters/views/MatterCard.h"
#include "matters/views/MatterEditorView.h"
#include "shell/StudentRoute.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class ContentUnavailableView;
class LazyCardList;
class ModelContext;
class QComboBox;
class QLabel;
class QToolButton;
class SearchField;
class ToggleSwitch;
struct ViewEnvironment;

class TrackerView : public QWidget {
    Q_OBJECT
public:
    // environment's context must outlive the screen.
    explicit TrackerView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    const TrackerFilter& filter() const { return m_filter; }
    void setFilter(const TrackerFilter& filter);
    // "Reset filters": back to the initial state.
    void resetFilters();
    // "New Matter": the matter editor for a new matter of any student, category "Other".
    void newMatter();

    // What the screen shows, for tests: the header's count line, the cards built in or near the
    // window in order, the empty state shown (null while cards are listed) and the open editor.
    QString countText() const;
    QList<MatterCard*> visibleCards() const;
    // The ids of every listed matter, in order.
    QList<QUuid> listedMatters() const;
    // The card of a listed matter, built now if it was not; null if the matter is not listed.
    MatterCard* card(const QUuid& matterID);
    LazyCardList* cardList() const { return m_list; }
    ContentUnavailableView* shownEmptyState() const;
    MatterEditorView* newMatterSheet() const { return m_sheet; }

    SearchField* searchField() const { return m_search; }
    QComboBox* categoryPicker() const { return m_category; }
    QComboBox* statusPicker() const { return m_status; }
    ToggleSwitch* includeClosedToggle() const { return m_includeClosed; }
    QToolButton* newMatterButton() const { return m_newMatter; }

    void refresh();

signals:
    // A card's student link was activated; the enclosing section opens the student.
    void openStudentRequested(const StudentRoute& route);

private:
    void showFilter();
    MatterCard* makeCard(const QUuid& matterID);
    // Puts the Tab order back in the order shown, once the current change has been drawn.
    void scheduleTabOrder();

    ModelContext& m_context;
    TrackerFilter m_filter;
    // Open groups of cards, by matter (only those with a group open).
    QHash<QUuid, MatterCard::Disclosure> m_disclosures;
    QPointer<MatterEditorView> m_sheet;

    QLabel* m_count;
    QToolButton* m_newMatter;
    SearchField* m_search;
    QComboBox* m_category;
    QComboBox* m_status;
    ToggleSwitch* m_includeClosed;
    ContentUnavailableView* m_noMatches;
    ContentUnavailableView* m_noMatters;
    LazyCardList* m_list;
};
