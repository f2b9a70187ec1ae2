#include "ui/ToggleSwitch.h"

#include "ui/FocusRing.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QVariantAnimation>

ToggleSwitch::ToggleSwitch(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
    , m_slide(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_slide->setDuration(Theme::easeOutDurationMs * 2 / 3);
    m_slide->setEasingCurve(Theme::easeOutCurve());
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toReal();
        update();
    });
}

QSize ToggleSwitch::sizeHint() const
{
    const QFontMetrics fm(font());
    const int textWidth = text().isEmpty() ? 0 : spacing + fm.horizontalAdvance(text());
    return {trackWidth + textWidth + 2, std::max(trackHeight, fm.height()) + 4};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void ToggleSwitch::checkStateSet()
{
    // Set from code (a binding refresh): jump to the end state.
    QCheckBox::checkStateSet();
    if (m_toggling)
        return;
    m_slide->stop();
    m_position = isChecked() ? 1 : 0;
    update();
}

void ToggleSwitch::nextCheckState()
{
    const qreal from = m_position;
    m_toggling = true;
    QCheckBox::nextCheckState();
    m_toggling = false;
    const qreal target = isChecked() ? 1 : 0;
    m_slide->stop();
    if (Theme::reduceMotion() || !isVisible()) {
        m_position = target;
        update();
        return;
    }
    m_slide->setStartValue(from);
    m_slide->setEndValue(target);
    m_slide->start();
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    const qreal opacity = enabled ? 1.0 : 0.55;

    const QRectF track(1, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    QColor off = Theme::primary(pal, Theme::isDark(pal) ? 0.28 : 0.2);
    QColor on = pal.color(QPalette::Highlight);
    QColor fill;
    fill.setRgbF(off.redF() + (on.redF() - off.redF()) * m_position,
                 off.greenF() + (on.greenF() - off.greenF()) * m_position,
                 off.blueF() + (on.blueF() - off.blueF()) * m_position,
                 (off.alphaF() + (on.alphaF() - off.alphaF()) * m_position) * opacity);
    p.fillPath(capsule, fill);

    const qreal knob = trackHeight - 4;
    const qreal x = track.left() + 2 + (trackWidth - knob - 4) * m_position;
    const QRectF knobRect(x, track.top() + 2, knob, knob);
    p.setPen(QPen(QColor(0, 0, 0, enabled ? 60 : 40), 0.8));
    QColor knobColor(Qt::white);
    knobColor.setAlphaF(enabled ? 1.0 : 0.85);
    p.setBrush(knobColor);
    p.drawEllipse(knobRect);

    if (focusPolicy() != Qt::NoFocus)
        FocusRing::paintFor(&p, this, track.adjusted(-3, -3, 3, 3), trackHeight / 2.0 + 3);

    if (!text().isEmpty()) {
        QColor textColor = pal.color(QPalette::WindowText);
        if (!enabled)
            textColor = Theme::secondary(pal);
        p.setPen(textColor);
        const QRectF textRect(track.right() + spacing, 0, width() - track.right() - spacing, height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}
