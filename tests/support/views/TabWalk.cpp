/*
 * Moves keyboard focus by sending Tab to whichever widget holds it, reading
 * QApplication::focusWidget between presses, and grabs the window's pixels around a widget.
 */
#include "TabWalk.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace TabWalk {

QList<QWidget*> reached(const QList<QWidget*>& wanted, int presses)
{
    QList<QWidget*> seen;
    // The focus is checked before each press, so the last press's result is not examined.
    for (int i = 0; i < presses && seen.size() < wanted.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (wanted.contains(focus) && !seen.contains(focus))
            seen << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return seen;
}

QList<QWidget*> tour(int presses, const std::function<bool(QWidget*)>& visit, const QWidget* within)
{
    QList<QWidget*> visited;
    // Up to presses + 1 widgets are visited, with no press after the last.
    for (int i = 0; i <= presses; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || visited.contains(focus) || (within && !within->isAncestorOf(focus) && focus != within))
            break;
        visited << focus;
        if (!visit(focus) || i == presses)
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return visited;
}

QImage shownAround(QWidget* widget, int margin)
{
    QWidget* window = widget->window();
    const QRect area =
        QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).adjusted(-margin, -margin, margin, margin);
    // Clipped to the window, so a margin past its edge grabs nothing outside it.
    return window->grab(area & window->rect()).toImage();
}

} // namespace TabWalk
