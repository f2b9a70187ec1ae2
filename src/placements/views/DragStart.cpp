/*
 * Records the left-button press point and reports one drag start once a move with the button held
 * passes the platform's drag distance.
 */
#include "placements/views/DragStart.h"

#include <QApplication>
#include <QMouseEvent>

void DragStart::press(const QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
}

bool DragStart::starts(const QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return false;
    m_pressAt.reset();
    return true;
}
