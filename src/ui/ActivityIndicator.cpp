/*
 * Draws a spinner of twelve spokes. An 80 ms timer runs only while the widget is shown and moves
 * the brightest spoke one place clockwise on each tick. When motion is reduced no timer starts, so
 * the spokes stay in the step-0 pattern.
 */
#include "ui/ActivityIndicator.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QTimerEvent>

ActivityIndicator::ActivityIndicator(int side, QWidget* parent)
    : QWidget(parent)
    , m_side(side)
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    // A timer starts only if none is running, which stops repeated show events from stacking
    // timers. hideEvent() kills it, so a hidden indicator does no work.
    if (!m_timer && !Theme::reduceMotion())
        m_timer = startTimer(80);
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    QWidget::hideEvent(event);
}

void ActivityIndicator::timerEvent(QTimerEvent* event)
{
    // Timer events from other timers go to the base class.
    if (event->timerId() != m_timer)
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % spokes;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const qreal radius = std::min(width(), height()) / 2.0;
    const qreal weight = std::max(1.4, radius / 5.0);
    for (int i = 0; i < spokes; ++i) {
        // For example, at step 3 spoke 5 has age (3 − 5 + 12) % 12 = 10. Alpha falls from 0.85 at
        // age 0 to 0.20 at age 11.
        const int age = (m_step - i + spokes) % spokes; // 0 = the brightest spoke
        QPen pen(Theme::primary(palette(), 0.85 - 0.65 * age / (spokes - 1)), weight);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.save();
        p.rotate(360.0 * i / spokes);
        // Each spoke runs from 45% of the radius out to the radius less half the pen width, so the
        // round cap stays inside the widget.
        p.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius + weight / 2));
        p.restore();
    }
}
