#pragma once

// One placement card of the planning board: kind and confirmation, project, the student and
// partner slots with their menus, the eligibility of the student in the card's term, the first
// rule the card breaks, and the actions menu (also the context menu): "Edit…", "Move to" the
// board's terms, "Delete…". The card changes nothing itself: every choice is a signal that the
// board answers through the card operations. A double click asks for the editor; pressing and
// dragging the card starts a board drag (dragStarted()).

#include "model/AcademicTerm.h"
#include "placements/PracticumPlanner.h"
#include "placements/views/DragStart.h"
#include "ui/Theme.h"

#include <QList>
#include <QTimeZone>
#include <QToolButton>
#include <QUuid>
#include <QWidget>

#include <optional>

class Partner;
class PracticumPlacement;
class QLabel;
class QMenu;
class SlotButton;
class Student;
class SymbolLabel;

// What the board hands to every card it shows.
struct CardInputs {
    QList<AcademicTerm> terms; // "Move to" choices, in order
    QList<Student*> students;  // the student slot's choices, in order
    QList<Partner*> partners;  // the partner slot's choices, in order
    QTimeZone zone;            // the calendar's zone (final terms)
    // Judges with the board's catalog and groups (the eligibility line); never null.
    PracticumPlanner::EligibilityJudge* judge = nullptr;
    // Judges with everything in the store, or null to fetch from the student's context (the card's
    // rule check).
    PracticumPlanner::EligibilityJudge* contextJudge = nullptr;
};

class PracticumCardView : public QWidget {
    Q_OBJECT
public:
    // card is borrowed; a deleted card keeps its last values.
    PracticumCardView(PracticumPlacement& card, const CardInputs& inputs, QWidget* parent = nullptr);

    QUuid cardId() const { return m_cardId; }
    // Everything the card shows of card with these inputs, as one text: a card whose key has not
    // changed can stay as it is drawn (setInputs() gives it the new lists for its menus).
    static QString contentKey(const PracticumPlacement& card, const CardInputs& inputs);
    QString contentKey() const { return m_key; }
    void setInputs(const CardInputs& inputs) { m_inputs = inputs; }
    // The accent colour of the card's kind and confirmation.
    static Theme::Color accent(const PracticumPlacement& card);

    // "Move to" items for the card as it is now: text and whether it can be chosen.
    struct MoveItem {
        AcademicTerm term;
        QString text;
        bool enabled = true;
    };
    QList<MoveItem> moveItems() const;

    // Parts, for tests and screenshots.
    QLabel* headlineLabel() const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }
    SymbolLabel* eligibilityLabel() const { return m_eligibility; }
    QLabel* explanationLabel() const { return m_explanation; }
    SymbolLabel* problemLabel() const { return m_problem; }
    QToolButton* actionsButton() const { return m_actions; }
    QToolButton* studentButton() const;
    QToolButton* partnerButton() const;
    bool showsProblem() const { return m_hasProblem; }
    // A fresh actions menu (the header's menu and the context menu are built the same way).
    QMenu* buildActionsMenu(QWidget* parent) const;
    // Replaces the items of menu with the actions menu's.
    void fillActionsMenu(QMenu* menu) const;
    // The slot menus' choices: (text, record id or none, checked).
    struct Choice {
        QString text;
        std::optional<QUuid> id;
        bool checked = false;
    };
    QList<Choice> studentChoices() const;
    QList<Choice> partnerChoices() const;

signals:
    void editRequested();
    void deleteRequested();
    void moveRequested(AcademicTerm term);
    // A slot choice: the chosen record's id, or none for "Unassigned" / "No partner".
    void studentChosen(std::optional<QUuid> studentId);
    void partnerChosen(std::optional<QUuid> partnerId);
    void dragStarted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSlot(const QString& caption, const QString& symbol, bool isStudent);
    void fillSlotMenu(QMenu* menu, bool isStudent);

    PracticumPlacement* m_card;
    QUuid m_cardId;
    CardInputs m_inputs;
    QString m_key;
    Theme::Color m_accent;
    bool m_hasProblem = false;
    DragStart m_dragStart;
    SymbolLabel* m_headline = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    SymbolLabel* m_eligibility = nullptr;
    QLabel* m_explanation = nullptr;
    SymbolLabel* m_problem = nullptr;
    QToolButton* m_actions = nullptr;
    SlotButton* m_student = nullptr;
    SlotButton* m_partner = nullptr;
};

// A slot's menu button: the value (or the placeholder in the secondary colour) and an up-down
// chevron, borderless; its menu opens on click, Space or Return.
class SlotButton : public QToolButton {
    Q_OBJECT
public:
    SlotButton(const QString& value, const QString& placeholder, QWidget* parent = nullptr);

    bool isEmpty() const { return m_value.isEmpty(); }
    // What the button shows: the value or the placeholder.
    QString shownText() const { return m_value.isEmpty() ? m_placeholder : m_value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_value;
    QString m_placeholder;
};
