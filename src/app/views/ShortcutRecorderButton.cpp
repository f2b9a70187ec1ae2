#include "app/views/ShortcutRecorderButton.h"

#include "ui/FocusRing.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int fieldHeight = 30;
constexpr int capPadding = 7;
constexpr int capSpacing = 4;
constexpr int fieldPadding = 10;
constexpr int minimumFieldWidth = 190;

} // namespace

ShortcutRecorderButton::ShortcutRecorderButton(QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ShortcutRecorderButton::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void ShortcutRecorderButton::setDimmed(bool dimmed)
{
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

QStringList ShortcutRecorderButton::keyCaps(const QString& text)
{
    // The modifiers are known words ending in "+"; whatever follows is the key, even "+" itself.
    static const QStringList modifiers{QStringLiteral("Ctrl+"), QStringLiteral("Alt+"),
                                       QStringLiteral("Shift+"), QStringLiteral("Super+")};
    QStringList caps;
    QStringView rest(text);
    bool found = true;
    while (found) {
        found = false;
        for (const QString& modifier : modifiers) {
            if (rest.startsWith(modifier) && rest.size() > modifier.size()) {
                caps.append(modifier.chopped(1));
                rest = rest.mid(modifier.size());
                found = true;
            }
        }
    }
    if (!rest.isEmpty())
        caps.append(rest.toString());
    return caps;
}

QFont ShortcutRecorderButton::capFont() const
{
    QFont f = font();
    f.setWeight(QFont::Medium);
    return f;
}

QSize ShortcutRecorderButton::sizeHint() const
{
    const QFontMetrics fm(capFont());
    int width = 2 * fieldPadding;
    const QStringList caps = keyCaps(text());
    for (const QString& cap : caps)
        width += fm.horizontalAdvance(cap) + 2 * capPadding + capSpacing;
    width =
        std::max(width, fm.horizontalAdvance(QStringLiteral("Press a shortcut…")) + 2 * fieldPadding + 20);
    return {std::max(width, minimumFieldWidth), fieldHeight};
}

void ShortcutRecorderButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool dark = Theme::isDark(pal);
    const QColor highlight = pal.color(QPalette::Highlight);
    const QColor red = Theme::red.resolve(pal);

    // The field.
    const QRectF field = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(field, 7, 7);
    p.fillPath(shape, dark ? Theme::primary(pal, 0.06) : pal.color(QPalette::Base));
    QColor ring = Theme::primary(pal, underMouse() ? 0.32 : 0.2);
    qreal ringWidth = 1;
    if (m_state == State::recording) {
        QColor wash = highlight;
        wash.setAlphaF(0.1);
        p.fillPath(shape, wash);
        ring = highlight;
        ringWidth = 2;
    } else if (m_state == State::refused) {
        p.fillPath(shape, Theme::red.resolve(pal, 0.07));
        ring = red;
        ringWidth = 2;
    }
    p.setPen(QPen(ring, ringWidth));
    p.drawRoundedRect(
        field.adjusted(ringWidth / 2 - 0.5, ringWidth / 2 - 0.5, 0.5 - ringWidth / 2, 0.5 - ringWidth / 2), 7,
        7);
    if (m_state == State::idle)
        FocusRing::paintFor(&p, this, field, 7);

    if (m_state != State::idle) {
        // Recording: a record dot and the title, centred.
        const QColor ink = m_state == State::recording ? highlight : red;
        const QFontMetrics fm(font());
        const int textWidth = fm.horizontalAdvance(text());
        const qreal dot = 7;
        const qreal left = (width() - textWidth - dot - 7) / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(left, (height() - dot) / 2.0, dot, dot));
        p.setPen(ink);
        p.drawText(QRectF(left + dot + 7, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
        return;
    }

    // Idle: the shortcut as key caps, centred.
    const QFont f = capFont();
    const QFontMetrics fm(f);
    p.setFont(f);
    const QStringList caps = keyCaps(text());
    qreal total = -capSpacing;
    for (const QString& cap : caps)
        total += fm.horizontalAdvance(cap) + 2 * capPadding + capSpacing;
    qreal x = (width() - total) / 2.0;
    const qreal capHeight = fieldHeight - 10;
    const qreal top = (height() - capHeight) / 2.0 - 0.5;
    const qreal opacity = m_dimmed || !isEnabled() ? 0.5 : 1.0;
    for (const QString& cap : caps) {
        const qreal w = fm.horizontalAdvance(cap) + 2 * capPadding;
        const QRectF key(x, top, w, capHeight);
        // A raised cap: a darker lip under a lighter face.
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::primary(pal, (dark ? 0.3 : 0.22) * opacity));
        p.drawRoundedRect(key.translated(0, 1.2), 4, 4);
        QColor face = dark ? QColor(0x3A, 0x40, 0x4E) : QColor(0xF4, 0xF5, 0xF8);
        face.setAlphaF(opacity);
        p.setBrush(face);
        p.setPen(QPen(Theme::primary(pal, 0.14 * opacity), 0.8));
        p.drawRoundedRect(key, 4, 4);
        p.setPen(Theme::primary(pal, 0.9 * opacity));
        p.drawText(key, Qt::AlignCenter, cap);
        x += w + capSpacing;
    }
}
