#pragma once

// What tells a control apart when the page it sits on is built anew: its class, object name and
// text. A rebuilt page holds a new control where the old one stood; the one alike is the one that
// took its place. Used to keep or give back the keyboard focus across such a rebuild.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

struct ControlIdentity {
    QByteArray className;
    QString name;
    QString text;

    static ControlIdentity of(const QWidget* control);
    // Whether widget is alike: same class, name and text.
    bool matches(const QWidget* widget) const;
};

// A control as it stood before what holds it was built anew: what tells it apart, where it
// stood, and its place in order among the controls alike around it. Places are taken relative to
// a widget both the old and the new control are seen from (the window, or each one's page).
//
// The one rule by which a control is found again: among the controls alike (same class, name and
// text) that the caller accepts, the one at the same place in their order when there are as many
// as before (the same row of a list rebuilt with the same rows), else the one nearest to where it
// stood.
struct ControlTrace {
    using Accept = std::function<bool(const QWidget*)>;

    ControlIdentity identity;
    QRect place;
    qsizetype index = 0;
    qsizetype alikeCount = 0;

    // control, relative to from (an ancestor of it); its order is counted among the controls
    // alike under from that accept takes.
    static ControlTrace of(QWidget* control, const QWidget* from, const Accept& accept);

    // The control under scope (scope itself excluded) that took this one's place, by the rule
    // above, among those accept takes; places relative to from. Null when there is none.
    QWidget* successorIn(const QWidget* scope, const QWidget* from, const Accept& accept) const;
    // The control under scope that accept takes, alike or not, nearest to where this one stood;
    // null when there is none.
    QWidget* nearestIn(const QWidget* scope, const QWidget* from, const Accept& accept) const;
};

// The text a control shows (its "text" property), else its accessible name.
QString controlShownText(const QWidget* widget);

// The square of the distance between two points, to compare places by.
qint64 squaredDistance(QPoint from, QPoint to);
