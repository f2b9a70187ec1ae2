#pragma once

// Walking a screen's Tab order the way a keyboard user does, for the widget tests.

#include <QImage>
#include <QList>

#include <functional>

class QWidget;

namespace TabWalk {

// Presses Tab on the focused widget up to `presses` times, noting before each press whether the
// focus is on one of `wanted`. Returns the widgets of `wanted` the focus reached, in the order it
// first reached them; the walk ends early once every one is reached (after that press).
QList<QWidget*> reached(const QList<QWidget*>& wanted, int presses);

// Visits the Tab stops from the focused widget on: calls visit for the focused widget, presses Tab,
// and so on until the focus comes back to a widget already visited, leaves `within` (when given),
// visit returns false, or after `presses` presses. Returns the widgets visited, in order.
QList<QWidget*> tour(int presses, const std::function<bool(QWidget*)>& visit,
                     const QWidget* within = nullptr);

// The part of widget's window around widget (with a margin for a ring drawn just outside it), as
// the window shows it now.
QImage shownAround(QWidget* widget, int margin = 3);

} // namespace TabWalk
