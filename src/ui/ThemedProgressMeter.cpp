/*
 * Draws a rounded progress bar. The fill width comes from m_drawn, the animated value, while
 * m_fraction holds the requested target. appear() animates m_drawn from wherever it is toward the
 * clamped target; it is called on each show and on a change while visible. Each animation step
 * stores the value and repaints. When motion is reduced, appear sets the end state at once.
 */
#include "ui/ThemedProgressMeter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

ThemedProgressMeter::ThemedProgressMeter(double fraction, Theme::Color tint, QWidget* parent)
    : QWidget(parent)
    , m_fraction(fraction)
    , m_tint(tint)
{
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation.setDuration(Theme::springDurationMs);
    m_animation.setEasingCurve(Theme::springCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_drawn = value.toDouble();
        update();
    });
}

double ThemedProgressMeter::clamped(double fraction)
{
    // Negative values and NaN, which makes the comparison false, both give 0.
    if (!(fraction > 0))
        return 0;
    return fraction > 1 ? 1 : fraction;
}

double ThemedProgressMeter::shownFraction() const
{
    // Gives the clamped target once the meter has appeared, not the animation's current value.
    return m_appeared ? clamped(m_fraction) : 0.0;
}

void ThemedProgressMeter::setFraction(double fraction)
{
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    // A hidden meter only stores the value; showEvent starts the growth when it appears.
    if (isVisible())
        appear();
}

void ThemedProgressMeter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    appear();
}

void ThemedProgressMeter::appear()
{
    m_appeared = true;
    const double target = clamped(m_fraction);
    m_animation.stop();
    if (Theme::reduceMotion()) {
        m_drawn = target;
        update();
        return;
    }
    // Starting from m_drawn lets a change during a running animation continue from the bar's
    // current width instead of jumping.
    m_animation.setStartValue(m_drawn);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ThemedProgressMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const qreal radius = r.height() / 2;
    QPainterPath track;
    track.addRoundedRect(r, radius, radius);
    p.setClipPath(track);
    p.fillPath(track, Theme::primary(palette(), 0.08));

    // Up to 105 % is allowed so the spring's overshoot past the target is drawn; the track clip
    // keeps it inside the capsule.
    const qreal width = r.width() * std::clamp(m_drawn, 0.0, 1.05);
    if (width <= 0)
        return;
    QPainterPath fill;
    fill.addRoundedRect(QRectF(r.left(), r.top(), width, r.height()), radius, radius);
    const QColor tint = m_tint.resolve(this);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, tint.lighter(112));
    gradient.setColorAt(1, tint.darker(108));
    p.fillPath(fill, gradient);
}
