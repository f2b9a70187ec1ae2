/*
 * Draws a fixed-size capsule label. sizeHint measures the text and the optional symbol in a font
 * 0.85 times the widget's size at medium weight. paintEvent fills a pill in the badge colour at
 * 0.18, then draws the symbol and the text in the full colour using the same padding constants.
 * Setters that change the content's width call updateGeometry so layouts ask for the size again;
 * the colour setter only repaints, and a font change also refreshes the geometry.
 */
#include "ui/StatusBadge.h"

#include "ui/Symbol.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Padding and the gap between symbol and text, in pixels. They are shared by sizeHint and
// paintEvent so the measured and drawn layouts agree.
constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 2;
constexpr int spacing = 4;
} // namespace

StatusBadge::StatusBadge(const QString& text, Theme::Color color, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_systemImage(systemImage)
{
    // With a fixed policy the badge takes exactly its sizeHint and never stretches.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted rather than held by a child label, so the accessible name is what
    // carries it.
    setAccessibleName(text);
}

void StatusBadge::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void StatusBadge::setColor(Theme::Color color)
{
    m_color = color;
    // A new colour leaves the size unchanged, so a repaint is enough.
    update();
}

void StatusBadge::setSystemImage(const QString& name)
{
    m_systemImage = name;
    updateGeometry();
    update();
}

QFont StatusBadge::badgeFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    f.setWeight(QFont::Medium);
    return f;
}

int StatusBadge::symbolSide() const
{
    // The symbol is a square as tall as the font's ascent, so it lines up with the text's
    // capitals.
    return QFontMetrics(badgeFont()).ascent();
}

QSize StatusBadge::sizeHint() const
{
    const QFontMetrics fm(badgeFont());
    int width = fm.horizontalAdvance(m_text);
    if (!m_systemImage.isEmpty())
        width += symbolSide() + spacing;
    // A text advance of 40 and an ascent of 9 give a width of 40 + 9 + 4 + 16 = 69; the height is
    // the line height plus 4.
    return {width + 2 * horizontalPadding, fm.height() + 2 * verticalPadding};
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath capsule;
    // A corner radius of half the height makes both ends fully round.
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, m_color.resolve(this, 0.18));

    const QColor ink = m_color.resolve(this);
    qreal x = horizontalPadding;
    if (!m_systemImage.isEmpty()) {
        const int side = symbolSide();
        // The symbol is centred vertically: at a height of 18 with a side of 9, it starts at y
        // 4.5.
        Symbol::paint(p, QRectF(x, (height() - side) / 2.0, side, side), m_systemImage, ink);
        x += side + spacing;
    }
    p.setFont(badgeFont());
    p.setPen(ink);
    // The text rect starts after the symbol and its gap, and the text is centred vertically in it.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void StatusBadge::changeEvent(QEvent* event)
{
    // The badge font derives from the widget font, so a font change alters sizeHint.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
