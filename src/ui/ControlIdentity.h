#pragma once

// What tells a control apart when the page it sits on is built anew: its class, object name and
// text. A rebuilt page holds a new control where the old one stood; the one alike is the one that
// took its place. Used to keep or give back the keyboard focus across such a rebuild.

#include <QByteArray>
#include <QPoint>
#include <QString>

class QWidget;

struct ControlIdentity {
    QByteArray className;
    QString name;
    QString text;

    static ControlIdentity of(const QWidget* control);
    // Whether widget is alike: same class, name and text.
    bool matches(const QWidget* widget) const;
};

// The text a control shows (its "text" property), else its accessible name.
QString controlShownText(const QWidget* widget);

// The square of the distance between two points, to compare places by.
qint64 squaredDistance(QPoint from, QPoint to);
