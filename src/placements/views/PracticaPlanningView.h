#pragma once

// The Practica Planning section: placement cards of three consecutive terms in term columns, next
// to the panel of unassigned students. New cards start from the toolbar's "New Card" menu, a
// column's "+" menu, a suggested capstone, a student row's "Assign to term" menu, or a student
// dragged onto a column; cards move by their "Move to" menu or by dragging them onto another
// column. Every refused or failed change is shown in one alert, "Can't make that change"; a card
// is deleted only after "Delete this card?". A card whose stored term could not be read, and so
// reads as no term, is in no column: such cards stand below the columns, under a note, where the
// advisor opens each to set its term.
//
// The screen keeps only its own state (the window offset, the panel's kind and search, the drag
// in progress) and redraws from the store whenever the store changes. Each column's cards and
// suggestion tiles, and the panel's rows, come from lazy card lists: only the rows in or near the
// window are built, and a redraw builds again only the rows whose content changed. The rules and
// texts are in placements/PlanningBoard.h; the changes go through placements/PracticumCards.h and
// the card editor.
//
// Its sources: PracticaPlanningView.cpp (building the screen and its redraws),
// PracticaPlanningColumns.cpp (what each term column shows), PracticaPlanningActions.cpp (the
// actions on cards, drag and drop), with BoardMemo (what a redraw reuses), BoardStrip (the
// sideways scrolling of the columns) and the private PracticaPlanningParts.h.

#include "model/AcademicTerm.h"
#include "model/Enums.h"
#include "placements/PracticumPlanner.h"
#include "shell/ViewEnvironment.h"

#include "ui/AlertBox.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace BoardMotion {
class CardGhost;
}
class PracticumCardView;
class PracticumEditorView;
class PracticumPlacement;
class Student;
class QLabel;
class QMimeData;
class QPushButton;
class QScrollArea;
class QScrollBar;
class StripScrollBar;
class QToolButton;
class QVBoxLayout;
class SuggestionTile;
class SymbolLabel;
class TermColumn;
class UnassignedPanel;
class LazyCardList;

// Not a SectionScreen: its board is wider than the page column and laid out by tall layouts from
// the scroll area down, so that term columns of any length stand side by side.
class PracticaPlanningView : public QWidget {
    Q_OBJECT
public:
    // What opens the card editor: an existing card, or a new card of a kind in a term, perhaps with
    // a student and a partner already chosen. Each opening has an id of its own.
    struct EditorTarget {
        QUuid id = QUuid::createUuid();
        std::optional<QUuid> cardId;
        PracticumKind kind = PracticumKind::capstone;
        AcademicTerm term{0, AcademicSeason::spring};
        std::optional<QUuid> studentId;
        std::optional<QUuid> partnerId;
    };

    explicit PracticaPlanningView(const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~PracticaPlanningView() override;

    // The clock the screen reads (tests set a fixed one). Redraws.
    void setClock(std::function<QDateTime()> clock);

    // --- State ---
    qint64 windowOffset() const { return m_windowOffset; }
    void setWindowOffset(qint64 offset);
    QList<AcademicTerm> visibleTerms() const;
    PracticumKind unassignedKind() const { return m_kind; }
    void setUnassignedKind(PracticumKind kind);
    QString studentSearch() const { return m_search; }
    std::optional<AcademicTerm> targetedTerm() const { return m_targeted; }
    std::optional<QUuid> draggingID() const { return m_draggingID; }
    std::optional<QUuid> draggingStudentID() const { return m_draggingStudentID; }
    std::optional<EditorTarget> editorTarget() const { return m_editorTarget; }

    // --- Actions (each keeps ids and looks the records up again) ---
    void newCard(PracticumKind kind);
    void addCard(PracticumKind kind, AcademicTerm term);
    void planSuggestion(const QUuid& coopId, AcademicTerm term);
    void editCard(const QUuid& cardId);
    void requestDelete(const QUuid& cardId);
    void deleteCard(const QUuid& cardId);
    void moveCard(const QUuid& cardId, AcademicTerm term);
    void assignStudent(const QUuid& cardId, std::optional<QUuid> studentId);
    void assignPartner(const QUuid& cardId, std::optional<QUuid> partnerId);
    void assignToTerm(const QUuid& studentId, AcademicTerm term);

    // --- Drag and drop ---
    // The payload of a drag from a student row or a card, recording what is dragged.
    QMimeData* studentDragItem(const QUuid& studentId);
    QMimeData* cardDragItem(const QUuid& cardId);
    // The targeting of a column by a drag: true targets term; false clears it only if it is term.
    void setTargeted(AcademicTerm term, bool targeted);
    // Takes plain text dropped on the column of term (false for anything else) and handles it
    // on a later turn of the event loop, with the panel's kind of now.
    bool acceptDrop(const QMimeData* mime, AcademicTerm term);
    void handleDrop(const QString& text, AcademicTerm term, PracticumKind kind);
    void clearDragState();
    std::optional<QString> refusalHint(AcademicTerm term) const;

    // --- Parts, for tests and screenshots ---
    QToolButton* newCardButton() const { return m_newCard; }
    QToolButton* earlierButton() const { return m_earlier; }
    QToolButton* laterButton() const { return m_later; }
    QPushButton* nextTermsButton() const { return m_nextTerms; }
    QLabel* rangeLabel() const { return m_range; }
    // The term columns' sideways scroll bar, below the page; null while the columns fit.
    QScrollBar* columnsScrollBar() const;
    UnassignedPanel* panel() const { return m_panel; }
    QList<TermColumn*> columns() const { return m_columns; }
    TermColumn* column(AcademicTerm term) const;
    // The card views built now (those in or near the window, and a few kept from before): of
    // column, or of every column and of the cards below them.
    QList<PracticumCardView*> cardViews(const TermColumn* column = nullptr) const;
    // The view of a card shown in a column or below them, built at once if it was not; null if
    // none shows it.
    PracticumCardView* cardView(const QUuid& cardId) const;
    // The suggestion tiles built now.
    QList<SuggestionTile*> tiles(const TermColumn* column) const;
    // The list of a column's cards, suggestion tiles and leaving cards.
    LazyCardList* cardList(const TermColumn* column) const;
    // The two notes under the columns, or null while hidden.
    SymbolLabel* suggestionsNote() const;
    SymbolLabel* outsideNote() const;
    // The note over the cards whose term could not be read, or null while hidden, and their list.
    SymbolLabel* unreadableTermNote() const;
    LazyCardList* unreadableTermCards() const { return m_unreadableCards; }
    PracticumEditorView* editor() const;
    AlertBox* deleteConfirmation() const { return m_confirmation; }
    AlertBox* alert() const { return m_alert; }

signals:
    // After every redraw (tests wait for it).
    void redrawn();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct ColumnRows;
    struct Redraw;
    // Where the keyboard focus is in the board, to give it back after a redraw.
    struct FocusSpot {
        QUuid card;
        QString control; // the card's control, by object name
        QUuid row;       // a student row of the panel
    };

    void refresh();
    void scheduleRefresh();
    // The records of a redraw, and the judges that read them.
    std::unique_ptr<Redraw> makeRedraw() const;
    // Sorts the redraw's cards by term and its students by final term, once for every column.
    void sortRecords(Redraw& redraw, const QList<AcademicTerm>& terms) const;
    FocusSpot focusSpot() const;
    void restoreFocus(const FocusSpot& spot);
    void refillColumns(const QList<AcademicTerm>& terms, const QList<Student*>& unassigned, bool firstDraw);
    void fillColumn(int index, const QList<Student*>& unassigned, bool animated);
    void addColumnHeader(int index, const QList<PracticumPlacement*>& cards);
    void addColumnNotes(int index, const QList<Student*>& unassigned, bool empty);
    // Pictures of the column's shown cards that leave it, put where those cards were.
    QList<BoardMotion::CardGhost*> ghostLeavingCards(int index, const QSet<QUuid>& staying, bool animated);
    // The column's rows in order; notes which of them are suggestion tiles.
    QList<QUuid> columnKeys(ColumnRows& rows, const QList<PracticumPlacement*>& cards,
                            const QList<PracticumPlacement*>& suggestions, const QSet<QUuid>& staying) const;
    // Drops the built rows whose kind or content changed, so they are built afresh.
    void keepOrRebuildRows(int index, const QList<QUuid>& before, const QSet<QUuid>& staying);
    QWidget* makeRow(int index, const QUuid& key);
    PracticumCardView* makeCard(PracticumPlacement& card);
    // The suggested capstone's ineligibility in term, shown on its tile.
    std::optional<QString> tileWarning(const PracticumPlacement& coop, AcademicTerm term);
    void dropGhost(int index, const QUuid& key);
    // Lists cards (whose term could not be read) below the columns, rebuilding those that changed.
    void fillUnreadableTermCards(const QList<PracticumPlacement*>& cards);
    void scheduleTabOrder();
    void updateTargets();
    void openEditor(const EditorTarget& target);
    void showMessage(const QString& text);
    void startDrag(QMimeData* mime, QWidget* source);
    QDate today() const;

    ModelContext& m_context;
    std::function<QDateTime()> m_clock;
    qint64 m_windowOffset = 0;
    PracticumKind m_kind = PracticumKind::capstone;
    QString m_search;
    std::optional<AcademicTerm> m_targeted;
    std::optional<QUuid> m_draggingID;
    std::optional<QUuid> m_draggingStudentID;
    std::optional<EditorTarget> m_editorTarget;
    bool m_dragging = false;       // a drag started here is running (redraws wait for its end)
    bool m_refreshPending = false; // the store changed during it
    bool m_drawnDark = false;      // the appearance of the last redraw
    QWidget* m_retired = nullptr;  // hidden: widgets a redraw replaced, until they are deleted

    // What the last redraw used: the records, and judges for one redraw.
    std::unique_ptr<Redraw> m_redraw;

    QToolButton* m_newCard = nullptr;
    QToolButton* m_earlier = nullptr;
    QToolButton* m_later = nullptr;
    QPushButton* m_nextTerms = nullptr;
    QLabel* m_range = nullptr;
    UnassignedPanel* m_panel = nullptr;
    QScrollArea* m_strip = nullptr; // scrolls the row of columns sideways
    StripScrollBar* m_stripBar = nullptr;
    QWidget* m_columnsBox = nullptr; // the row of columns
    QList<TermColumn*> m_columns;
    std::vector<ColumnRows> m_rows; // one per column
    SymbolLabel* m_suggestions = nullptr;
    SymbolLabel* m_outside = nullptr;
    SymbolLabel* m_unreadableNote = nullptr;
    LazyCardList* m_unreadableCards = nullptr;
    QPointer<PracticumEditorView> m_editor;
    QPointer<AlertBox> m_confirmation;
    QPointer<AlertBox> m_alert;
};
