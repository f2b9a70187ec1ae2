#pragma once

// The application's palette: eight colours, each a light and a dark value, resolved against the
// palette of whatever draws them, so a widget follows the desktop's light or dark appearance
// (and a dark-palette widget in a light desktop gets the dark values). Plus the subtle fill,
// the secondary colour and the two standard animations.

#include <QColor>
#include <QEasingCurve>
#include <QPalette>
#include <QRgb>

class QWidget;

namespace Theme {

// A colour with a light and a dark value (24-bit sRGB, fully opaque).
struct Color {
    QRgb light;
    QRgb dark;

    // The same value in both appearances, for callers that need a fixed colour.
    static Color fixed(const QColor& color) { return {color.rgb(), color.rgb()}; }

    QColor resolve(const QPalette& palette) const;
    // Resolved against the widget's own palette (the application palette when null).
    QColor resolve(const QWidget* widget) const;
    QColor resolve(const QPalette& palette, qreal opacity) const;
    QColor resolve(const QWidget* widget, qreal opacity) const;

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color berry{0xB7245C, 0xE5608F};
inline constexpr Color blue{0x4A6FA5, 0x8FB0E6};
inline constexpr Color green{0x2F855A, 0x5CC48C};
inline constexpr Color teal{0x247BA0, 0x4FB0D6};
inline constexpr Color ink{0x0F172A, 0xF1F5F9};
inline constexpr Color red{0xC8102F, 0xFF6B7F};
inline constexpr Color surface{0xFFFFFF, 0x1E222D};
inline constexpr Color amber{0x8A5B13, 0xE0B15F};

// Whether a palette is dark: its window background is darker than its text.
bool isDark(const QPalette& palette);

// The palette's foreground (primary) colour at the given opacity.
QColor primary(const QPalette& palette, qreal opacity = 1.0);
// The primary colour at opacity 0.1.
QColor subtleFill(const QPalette& palette);
// The secondary (dimmed) foreground colour.
QColor secondary(const QPalette& palette);

// The two standard animations. Every animation of the application takes its curve and length
// from here, so reduceMotion() turns them all off at once.
//
// The spring: a damped spring released toward its rest value, with a response (the period of the
// undamped oscillation) of 0.35 s and a damping fraction of 0.82, so it overshoots by about 1 %
// once and then settles. Its length is the time it takes to come within 0.1 % of rest for good.
inline constexpr double springResponse = 0.35;
inline constexpr double springDampingFraction = 0.82;
inline constexpr int springDurationMs = 510;
// The spring's value (0 at rest before, 1 at rest after) seconds after its release.
double springValue(double seconds);
// The spring over springDurationMs as an easing curve: 0 at the start, exactly 1 at the end.
QEasingCurve springCurve();
// The ease-out: the standard cubic ease-out (control points (0, 0) and (0.58, 1)), 0.25 s.
inline constexpr int easeOutDurationMs = 250;
QEasingCurve easeOutCurve();

// Whether motion should be reduced (animations drawn at their end state at once).
bool reduceMotion();
void setReduceMotion(bool reduce);

// A dark palette in the style of the desktop's dark appearance.
QPalette darkPalette();

} // namespace Theme
