/*
 * Resolves the paired colours against a palette, derives foreground tints from a palette's text
 * and window colours, computes the spring animation and both easing curves, holds the
 * reduce-motion switch and builds the dark palette. A Color takes its dark value exactly when
 * isDark finds the palette's window less light than its text. That way the same constant follows
 * whichever palette the drawing widget carries. reduceMotion is a plain process-wide flag with no
 * notification, so readers see a new value only the next time they ask.
 */
#include "ui/Theme.h"

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace Theme {

QColor Color::resolve(const QPalette& palette) const
{
    return QColor::fromRgb(isDark(palette) ? dark : light);
}

QColor Color::resolve(const QWidget* widget) const
{
    // A null widget falls back to the application palette.
    return resolve(widget ? widget->palette() : QApplication::palette());
}

QColor Color::resolve(const QPalette& palette, qreal opacity) const
{
    QColor color = resolve(palette);
    // Only the alpha is replaced; the resolved colour itself is fully opaque.
    color.setAlphaF(float(opacity));
    return color;
}

QColor Color::resolve(const QWidget* widget, qreal opacity) const
{
    return resolve(widget ? widget->palette() : QApplication::palette(), opacity);
}

bool isDark(const QPalette& palette)
{
    // When the two colours are equally light, the palette counts as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor primary(const QPalette& palette, qreal opacity)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(float(opacity));
    return color;
}

QColor subtleFill(const QPalette& palette)
{
    return primary(palette, 0.1);
}

QColor secondary(const QPalette& palette)
{
    // Halfway between text and background reads as the dimmed label colour in both appearances.
    const QColor text = palette.color(QPalette::WindowText);
    const QColor back = palette.color(QPalette::Window);
    // Each channel is weighted separately toward the text. With white text on black, every channel
    // comes out at 1.0 × 0.55 + 0 = 0.55.
    return QColor::fromRgbF((text.redF() * 0.55f + back.redF() * 0.45f),
                            (text.greenF() * 0.55f + back.greenF() * 0.45f),
                            (text.blueF() * 0.55f + back.blueF() * 0.45f));
}

double springValue(double seconds)
{
    // Before its release the spring stays at rest at 0.
    if (seconds <= 0)
        return 0;
    // An underdamped spring started at rest: x(t) = 1 - e^(-zwt) (cos(w't) + zw/w' sin(w't)).
    const double omega = 2 * std::numbers::pi / springResponse;
    const double decay = springDampingFraction * omega;
    const double damped = omega * std::sqrt(1 - springDampingFraction * springDampingFraction);
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(damped * seconds) + decay / damped * std::sin(damped * seconds));
}

namespace {
qreal springProgress(qreal progress)
{
    // The last step to rest (under 0.1 %) is taken at the very end.
    return progress >= 1 ? 1.0 : springValue(progress * springDurationMs / 1000.0);
}
} // namespace

QEasingCurve springCurve()
{
    QEasingCurve curve;
    // The curve maps an animation's 0-to-1 progress through springProgress, which always ends at
    // exactly 1.
    curve.setCustomType(springProgress);
    return curve;
}

QEasingCurve easeOutCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

namespace {
bool g_reduceMotion = false;
}

bool reduceMotion()
{
    return g_reduceMotion;
}

void setReduceMotion(bool reduce)
{
    g_reduceMotion = reduce;
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x23, 0x26, 0x2E);
    const QColor base(0x1A, 0x1D, 0x24);
    const QColor text(0xE8, 0xEA, 0xEE);
    const QColor disabled(0x7A, 0x80, 0x8C);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x2E, 0x32, 0x3C));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xFF, 0x6B, 0x7F));
    p.setColor(QPalette::Light, QColor(0x3A, 0x3F, 0x4B));
    p.setColor(QPalette::Midlight, QColor(0x33, 0x37, 0x42));
    p.setColor(QPalette::Mid, QColor(0x2A, 0x2E, 0x37));
    p.setColor(QPalette::Dark, QColor(0x15, 0x17, 0x1C));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor::fromRgb(teal.dark));
    p.setColor(QPalette::HighlightedText, QColor(0x10, 0x14, 0x1C));
    p.setColor(QPalette::Link, QColor::fromRgb(teal.dark));
    // Disabled text in every text role takes the same dimmed colour as the placeholder text.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

} // namespace Theme
