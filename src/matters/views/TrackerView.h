#pragma once

// The Tracker section: every advising matter of the caseload as matter cards with student links,
// oldest opened first, narrowed by a search of matters and tasks, a category, a status and
// whether resolved and cancelled matters are included; "New Matter" opens the matter editor with
// the student picker. The list follows the store at every change; cards are kept per matter, so
// their open groups and sheets survive a change of the filters.

#include "matters/TrackerFilter.h"
#include "matters/views/MatterEditorView.h"
#include "shell/StudentRoute.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class ContentUnavailableView;
class MatterCard;
class ModelContext;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class SearchField;
class ToggleSwitch;

class TrackerView : public QWidget {
    Q_OBJECT
public:
    // context must outlive the screen.
    explicit TrackerView(ModelContext& context, QWidget* parent = nullptr);

    const TrackerFilter& filter() const { return m_filter; }
    void setFilter(const TrackerFilter& filter);
    // "Reset filters": back to the initial state.
    void resetFilters();
    // "New Matter": the matter editor for a new matter of any student, category "Other".
    void newMatter();

    // What the screen shows, for tests: the header's count line, the visible cards in order, the
    // empty state shown (null while cards are listed) and the open editor.
    QString countText() const;
    QList<MatterCard*> visibleCards() const;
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
    // Puts the cards into the list in this order, hiding the others.
    void placeCards(const QList<MatterCard*>& wanted);
    // Puts the Tab order back in the order shown, once the current change has been drawn.
    void scheduleTabOrder();

    ModelContext& m_context;
    TrackerFilter m_filter;
    QHash<QUuid, MatterCard*> m_cards;
    QList<MatterCard*> m_visible;
    QPointer<MatterEditorView> m_sheet;
    bool m_tabOrderPending = false;

    QLabel* m_count;
    QToolButton* m_newMatter;
    SearchField* m_search;
    QComboBox* m_category;
    QComboBox* m_status;
    ToggleSwitch* m_includeClosed;
    ContentUnavailableView* m_noMatches;
    ContentUnavailableView* m_noMatters;
    QWidget* m_listHost;
    QVBoxLayout* m_list;
};
