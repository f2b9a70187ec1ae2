#pragma once

// The left-hand panel of the planning board: the currently enrolled students without a card of
// the chosen kind, a search over them, and one row per student with its final term, an "Assign
// to term" menu (each visible term with the student's eligibility) and a drag handle: pressing and
// dragging a row starts a board drag. The panel keeps no records: the board hands it the rows and
// answers its signals. Only the rows in or near the window are built (a lazy card list in the
// board's scrolling page); a row whose texts changed is built again, the others stay.

#include "model/AcademicTerm.h"
#include "model/Enums.h"
#include "placements/PracticumPlanner.h"
#include "placements/views/DragStart.h"

#include <QHash>
#include <QList>
#include <QTimeZone>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class LazyCardList;
class QLabel;
class QToolButton;
class SearchField;
class SegmentedPicker;
class Student;

// One student of the panel.
class UnassignedRow : public QWidget {
    Q_OBJECT
public:
    // The row's "Assign to term" items, asked for when its menu opens.
    using TermStates =
        std::function<QList<std::pair<AcademicTerm, PracticumEligibility::State>>(const QUuid&)>;

    UnassignedRow(const Student& student, const QTimeZone& zone, TermStates states,
                  QWidget* parent = nullptr);

    QUuid studentId() const { return m_studentId; }
    // Everything the row shows of student, as one text: a row whose key is unchanged stays.
    static QString contentKey(const Student& student, const QTimeZone& zone);
    QString contentKey() const { return m_key; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* finishesLabel() const { return m_finishes; }
    QToolButton* assignButton() const { return m_assign; }
    // The menu's items now: "<term> — <state>" with their terms.
    QList<std::pair<AcademicTerm, QString>> assignItems() const;

signals:
    void assignRequested(AcademicTerm term);
    void dragStarted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QUuid m_studentId;
    QString m_key;
    TermStates m_states;
    QLabel* m_name;
    QLabel* m_finishes;
    QToolButton* m_assign;
    DragStart m_dragStart;
};

class UnassignedPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 220;

    explicit UnassignedPanel(QWidget* parent = nullptr);

    SegmentedPicker* kindPicker() const { return m_kind; }
    SearchField* searchField() const { return m_search; }
    PracticumKind kind() const;

    // Shows the rows of students, in order, and the counts; search is the search text as typed
    // (it decides the text shown for an empty list).
    void setStudents(const QList<Student*>& students, const QTimeZone& zone, const QString& search,
                     UnassignedRow::TermStates states);
    // The rows built now, in order (those in or near the window, and a few kept from before).
    QList<UnassignedRow*> rows() const;
    // The row of a listed student, built at once if it was not; null for a student not listed.
    UnassignedRow* row(const QUuid& studentId) const;
    LazyCardList* rowList() const { return m_rows; }
    QLabel* countLabel() const { return m_count; }
    // The text shown instead of rows, or null while there are rows.
    QLabel* emptyLabel() const;

signals:
    void kindChanged(PracticumKind kind);
    void searchChanged(const QString& text);
    void assignRequested(const QUuid& studentId, AcademicTerm term);
    void dragStarted(const QUuid& studentId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SegmentedPicker* m_kind;
    SearchField* m_search;
    QLabel* m_count;
    QLabel* m_empty;
    QWidget* m_area; // the rows, or the empty text
    LazyCardList* m_rows;
    // What the rows are built from: the listed students by id, their zone and menu items.
    QHash<QUuid, const Student*> m_students;
    QTimeZone m_zone;
    UnassignedRow::TermStates m_states;
};
