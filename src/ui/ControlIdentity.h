#pragma once

// What tells a control apart when the page it sits on is built anew: its class, object name and
// text, and the records of the cards and rows that hold it. A rebuilt page holds a new control
// where the old one stood; the one alike is the one that took its place. Used to keep or give
// back the keyboard focus across such a rebuild.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUuid>

#include <functional>
#include <tuple>

class QWidget;

struct ControlIdentity {
    QByteArray className;
    QString name;
    QString text;
    // The records of the cards and rows that hold the control (markRecord), outermost first.
    QList<QUuid> records;
    // Those records less the lists among them (markList): what the control stands for, in
    // whichever list it shows.
    QList<QUuid> ownRecords;
    // How many of records, from the outermost, reach the innermost list that holds the control;
    // 0 when no list does.
    qsizetype listDepth = 0;

    static ControlIdentity of(const QWidget* control);
    // Whether widget is alike: same class, name, text and records.
    bool matches(const QWidget* widget) const;
    // Whether widget is alike but for the lists that hold it: the same control of the same record
    // in another list.
    bool matchesInAnyList(const QWidget* widget) const;
    // How many of records, from the outermost, widget is held by too: the same card (1) and the
    // same row in it (2), say.
    qsizetype sharedRecords(const QWidget* widget) const;
};

// Marks widget (a card or a row, or each control of a row that has no widget of its own) as
// showing record: a control in it is told apart by it from the look-alike controls of other
// records, so that the focus given back after a rebuild stays with the record it was on.
void markRecord(QWidget* widget, const QUuid& record);
// The records of the cards and rows that hold widget (itself included), outermost first.
QList<QUuid> recordsOf(const QWidget* widget);
// Marks widget as a list of its own, named name (the same name each time the list is built): a
// record shown in two lists at once (a student in two boxes) is then two rows, and a control of
// its row in one list is told apart from the look-alike of its row in the other. A record that
// moves from one list to another stays the same record: its control there takes the focus. A list
// left empty keeps the focus: its own control where one shows, else the list itself.
void markList(QWidget* widget, QStringView name);
// Marks control as one that deletes its record: the neighbour given the focus in that record's
// card or row is another of its controls while there is one, so the key pressed next never asks
// to delete what the advisor was working on.
void markDeletes(QWidget* control);
// Whether control was marked as one that deletes its record.
bool deletesRecord(const QWidget* control);

// A control as it stood before what holds it was built anew: what tells it apart, where it
// stood, and its place in order among the controls alike around it. Places are taken relative to
// a widget both the old and the new control are seen from (the window, or each one's page).
//
// The one rule by which a control is found again: among the controls alike (same class, name,
// text and records) that the caller accepts, the one at the same place in their order when there
// are as many as before (the same row of a list rebuilt with the same rows), else the one nearest
// to where it stood. When none is alike, a neighbour: of those the caller accepts, one held by
// as many of the control's records as any (its card or row first, a look-alike of another record
// never before them), of those one that deletes nothing (markDeletes) while there is one, of those
// one of the row that stood next after its own (else next before it), and of those the one nearest
// to where it stood. A control held by a list finds again, when none is
// alike, the same control of its record in a list that did not show that record before (the row
// moved from one list to another); and its neighbour is never outside that list while the list
// still shows: the list itself stands in when it holds no control.
struct ControlTrace {
    using Accept = std::function<bool(const QWidget*)>;

    ControlIdentity identity;
    QRect place;
    qsizetype index = 0;
    qsizetype alikeCount = 0;
    // The records of every row of the control's innermost record that showed (its row in each
    // list that listed it), outermost first.
    QList<QList<QUuid>> rowsOfRecord;
    // The records beside the control's innermost record (held by the same outer records), itself
    // included, in the order their rows showed: the row that takes the place of one that went is
    // the one after it, else the one before.
    QList<QUuid> recordsInOrder;

    // control, relative to from (an ancestor of it); its order is counted among the controls
    // alike under from that accept takes.
    static ControlTrace of(QWidget* control, const QWidget* from, const Accept& accept);

    // The control under scope (scope itself excluded) that took this one's place, by the rule
    // above, among those accept takes; places relative to from. Null when there is none.
    QWidget* successorIn(const QWidget* scope, const QWidget* from, const Accept& accept) const;
    // The same control of the same record under scope, now in a list where its record did not
    // show before (its row moved there), the nearest where there are several; null when there is
    // none.
    QWidget* movedIn(const QWidget* scope, const QWidget* from, const Accept& accept) const;
    // The list that held the control, as it shows now under scope (scope itself included), when
    // neighbour (the neighbour found by the rule, or null) is not in it: the list stands in for a
    // neighbour outside it. Null when no list held the control, the list shows no more, or the
    // neighbour is in it.
    QWidget* listStandingIn(const QWidget* scope, const QWidget* neighbour) const;
    // The neighbour under scope that accept takes, by the rule above (alike or not); null when
    // there is none.
    QWidget* nearestIn(const QWidget* scope, const QWidget* from, const Accept& accept) const;
    // How widget ranks as a neighbour by the rule above (its place relative to from), the
    // greater the better: the records it shares, whether it deletes nothing, for a control of
    // another row beside the control's own how near that row stood after it (else before it), its
    // nearness.
    using Rank = std::tuple<qsizetype, bool, qsizetype, qint64>;
    Rank rankOf(const QWidget* widget, const QWidget* from) const;
    // For a control of another row beside the control's own (recordsInOrder), how near that row
    // stood after the control's own (the greatest), else before it; 0 for any other control.
    qsizetype rowOrderRank(const QWidget* widget) const;
    // The neighbour by the rule above among the nearest of each of scopes (nested, innermost
    // first): an inner scope's unless an outer one holds one of more of the control's records, or
    // of as many and deletes nothing where the inner one does.
    QWidget* nearestIn(const QList<QWidget*>& scopes, const QWidget* from, const Accept& accept) const;

    // Whether the control's innermost record keeps its place in order among the records beside
    // it (held by the same outer records) that both before and after show: false when a rebuild
    // moved its row among the others (a list reordered by an edit), true when rows only came or
    // went around it, and when the control has no record or either side does not show it.
    bool keepsItsOrder(const QWidget* before, const QWidget* after) const;
};

// The text a control shows (its "text" property), else its accessible name.
QString controlShownText(const QWidget* widget);

// The square of the distance between two points, to compare places by.
qint64 squaredDistance(QPoint from, QPoint to);
