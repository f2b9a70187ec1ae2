#pragma once

// The one look of keyboard focus in the application: a two-pixel ring in the focus colour with a
// one-pixel line of the field colour inside it, so it stands out on the window, on a white field
// and on a control filled with the accent colour alike, in both palettes. AppStyle draws it for
// the standard controls (and for every focus frame a control asks the style for); controls that
// paint themselves draw it through paint().
//
// A control shows the ring while it has the focus, unless a mouse press gave it that focus (a text
// field shows it however the focus came, since typing goes there).

#include <QColor>
#include <QRectF>

class QPainter;
class QPalette;
class QWidget;

namespace FocusRing {

// The ring's colour in a palette.
QColor color(const QPalette& palette);

// Whether widget shows its focus now.
bool shown(const QWidget* widget);

// The ring inside rect, its corners rounded by radius (clamped to half the shorter side).
void paint(QPainter* painter, const QRectF& rect, const QPalette& palette, qreal radius = 4);

// The ring of widget inside rect when shown(widget); nothing otherwise.
void paintFor(QPainter* painter, const QWidget* widget, const QRectF& rect, qreal radius = 4);

// Starts following the focus, once per application (AppStyle calls it): notes which widget took the
// focus from a mouse press, and brings a widget that takes it otherwise (Tab, Up and Down in a
// list, a sheet opening) into view in every scroll area that holds it, so no Tab stop is hidden
// off screen; a list scrolled away from its current row makes the first row in view current. A
// window made active again, which gives the focus back to where it was, moves nothing.
// Without it every focused control shows its ring.
void followFocus();

// While one lives, a control that takes the focus is brought into view nowhere, and which control
// took it from a mouse press is left as noted: a page rebuilt under the advisor keeps the part they
// see and the look of its focus.
class Unfollowed {
public:
    Unfollowed();
    ~Unfollowed();
    Unfollowed(const Unfollowed&) = delete;
    Unfollowed& operator=(const Unfollowed&) = delete;
};

// Scrolls every scroll area that holds widget only as far as it must to show it whole with its
// ring; not at all where it shows whole already.
void bringIntoView(QWidget* widget);

// Gives to the focus as from had it: to shows no ring where from had taken the focus from a mouse
// press (the control that takes from's place on a rebuilt page).
void passFocus(const QWidget* from, QWidget* to);

} // namespace FocusRing
