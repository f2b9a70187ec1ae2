#pragma once

// The Interactions tab of a student: the contact-monitoring card (state, last qualifying contact
// or the monitoring anchor, the due date, active days), the "Interaction timeline" heading with
// "Add Interaction", a line on placement conversations, and one card per interaction, latest
// first. It keeps only the student's id; it redraws whenever the store changes and every 60
// seconds, so contact status and each card's verdict follow the clock. It writes nothing itself:
// adding and editing go through the interaction editor sheet, one at a time.

#include "interactions/views/InteractionTimelineEntry.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>

class ContentUnavailableView;
class InteractionEditorView;
class ModelContext;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Student;

class StudentInteractionsView : public QWidget {
    Q_OBJECT
public:
    // context must outlive the tab.
    StudentInteractionsView(ModelContext& context, const QUuid& studentID, QWidget* parent = nullptr);

    QUuid studentID() const { return m_studentID; }

    // "Add Interaction": the editor sheet on a new interaction dated now.
    void addInteraction();
    // A card's "Edit": the editor sheet on that interaction.
    void editInteraction(const QUuid& interactionID);
    // The open editor sheet, or null.
    InteractionEditorView* editor() const { return m_editor; }

    // Replaces the clock (tests); redraws at once.
    void setClock(std::function<QDateTime()> clock);
    // The moment of the last drawing.
    QDateTime now() const { return m_now; }
    // The 60-second schedule.
    QTimer* redrawTimer() { return &m_timer; }
    // Redraws everything at the clock's time.
    void refresh();

    QPushButton* addButton() const { return m_add; }
    QLabel* contactStateLabel() const { return m_stateText; }
    // "Label: value" for each labelled value of the contact card shown, then the active days.
    QStringList contactCardTexts() const;
    QLabel* placementCountLabel() const { return m_placementCount; }
    QLabel* placementLatestLabel() const { return m_placementLatest; }
    // The empty state, or null while there are interactions.
    ContentUnavailableView* emptyState() const;
    // The cards built so far, in timeline order (cards are built as they scroll into view).
    QList<InteractionTimelineEntry*> entries() const { return m_entries; }
    // Builds every remaining card (tests).
    void buildAllEntries();

private:
    Student* student() const;
    void tick();
    void drawContactCard(const Student& student);
    void drawPlacementSummary();
    void rebuildEntries();
    void buildMoreEntries(qsizetype count);
    void scrolled(int value);

    ModelContext& m_context;
    QUuid m_studentID;
    std::function<QDateTime()> m_clock;
    QDateTime m_now;
    QTimer m_timer;
    QPointer<InteractionEditorView> m_editor;
    // The shown interactions, in timeline order, as of the last drawing.
    QList<QUuid> m_order;
    QHash<QUuid, QList<InteractionTimelineEntry::Group>> m_expanded;

    QScrollArea* m_scroll;
    QLabel* m_stateSymbol;
    QLabel* m_stateText;
    QWidget* m_lastContactRow;
    QLabel* m_lastContactValue;
    QWidget* m_anchorRow;
    QLabel* m_anchorValue;
    QLabel* m_dueValue;
    QLabel* m_activeDays;
    QPushButton* m_add;
    QLabel* m_placementCount;
    QLabel* m_placementLatest;
    QWidget* m_placementInfo;
    ContentUnavailableView* m_empty;
    QWidget* m_entryList;
    QVBoxLayout* m_entryLayout;
    QList<InteractionTimelineEntry*> m_entries;
};
