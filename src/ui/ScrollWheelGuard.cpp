#include "ui/ScrollWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QPointer<ScrollWheelGuard> installedGuard;

// The nearest scroll area whose scrolled content holds widget; none outside any.
QAbstractScrollArea* enclosingScrollArea(const QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent);
            area && area->viewport()->isAncestorOf(widget))
            return area;
        if (parent->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

ScrollWheelGuard::ScrollWheelGuard(QObject* parent)
    : QObject(parent)
{}

void ScrollWheelGuard::install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || installedGuard)
        return;
    installedGuard = new ScrollWheelGuard(app);
    app->installEventFilter(installedGuard);
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        if (isValueControl(widget))
            dropWheelFocus(widget);
    }
}

bool ScrollWheelGuard::isInstalled()
{
    return !installedGuard.isNull();
}

bool ScrollWheelGuard::isValueControl(const QWidget* widget)
{
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

bool ScrollWheelGuard::redirectsWheel(const QWidget* widget)
{
    return widget && isValueControl(widget) && !widget->hasFocus() && enclosingScrollArea(widget);
}

void ScrollWheelGuard::dropWheelFocus(QWidget* widget)
{
    // Qt hands keyboard focus to a wheel-focus control under the pointer before the wheel event
    // reaches any filter, which would make every control the wheel passes over "focused".
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

void ScrollWheelGuard::scrollEnclosingArea(QWidget* control, QWheelEvent* event)
{
    // Each scroll area outwards gets the turn until one of them can still scroll that way.
    for (QAbstractScrollArea* area = enclosingScrollArea(control); area; area = enclosingScrollArea(area)) {
        QWidget* viewport = area->viewport();
        QWheelEvent forwarded(viewport->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                              event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                              event->phase(), event->inverted(), event->source(), event->pointingDevice());
        forwarded.setAccepted(false);
        QCoreApplication::sendEvent(viewport, &forwarded);
        if (forwarded.isAccepted())
            return;
    }
}

bool ScrollWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && isValueControl(widget))
            dropWheelFocus(widget);
        break;
    case QEvent::Wheel:
        if (auto* widget = qobject_cast<QWidget*>(watched); redirectsWheel(widget)) {
            scrollEnclosingArea(widget, static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
