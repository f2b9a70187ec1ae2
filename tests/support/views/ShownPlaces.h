#pragma once

// Where the widgets of a window stand on screen, for the widget tests that show something
// appearing moves and covers nothing the user types into or points at.

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QStringList>

class QWidget;

namespace ShownPlaces {

// The rectangle on screen of every visible widget under root (root too), or of its controls only
// (widgets that take the focus, and buttons), apart from `apart` and what is inside it.
struct Place {
    QPointer<const QWidget> widget; // null once it is gone
    QString name;                   // describe(widget) when noted
    QRect rect;
};
using Places = QHash<const QWidget*, Place>;
enum class Which { widgets, controls };
Places of(const QWidget* root, const QWidget* apart = nullptr, Which which = Which::widgets);

// The widgets of before that are no longer shown, or stand elsewhere or at another size in after,
// each described with where it went.
QStringList moved(const Places& before, const Places& after);

// The controls (widgets that take the focus, and buttons) under root, outside over, whose part
// shown within their parents lies partly under over.
QStringList coveredBy(const QWidget* over, const QWidget* root);

// The widget's class and its text, object name or accessible name, for messages.
QString describe(const QWidget* widget);

} // namespace ShownPlaces
