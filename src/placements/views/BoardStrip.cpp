#include "placements/views/BoardStrip.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

ColumnStrip::ColumnStrip(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("termColumns"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The page scrolls up and down; the columns stay at the strip's top.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0)
            verticalScrollBar()->setValue(0);
    });
}

QSize ColumnStrip::sizeHint() const
{
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width(), content.height() + horizontalScrollBar()->sizeHint().height()};
}

QSize ColumnStrip::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool ColumnStrip::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    // Turning the wheel up or down scrolls the page, never the columns inside the strip.
    if (event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        if (std::abs(delta.y()) > std::abs(delta.x())) {
            event->ignore();
            return false;
        }
    }
    return QScrollArea::viewportEvent(event);
}

void ColumnStrip::keyPressEvent(QKeyEvent* event)
{
    // Keys that move up and down belong to the page, which scrolls that way.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore();
        return;
    default:
        QScrollArea::keyPressEvent(event);
    }
}

bool ColumnStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
