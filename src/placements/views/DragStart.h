#pragma once

// Tells a press and drag on a board piece (a card, a student row) from a click: the piece hands
// it its mouse presses and moves, and it says once per press when the pointer has moved the
// platform's drag distance with the left button held.

#include <QPoint>

#include <optional>

class QMouseEvent;

class DragStart {
public:
    // Remembers where the left button went down.
    void press(const QMouseEvent* event);
    // True when this move starts a drag (then not again until the next press).
    bool starts(const QMouseEvent* event);
    // Forgets the press (a double click opens the piece instead).
    void cancel() { m_pressAt.reset(); }

private:
    std::optional<QPoint> m_pressAt;
};
