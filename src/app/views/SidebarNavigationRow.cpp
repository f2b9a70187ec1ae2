#include "app/views/SidebarNavigationRow.h"

#include "ui/FocusRing.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int hPad = 8;
constexpr int vPad = 5;
constexpr int iconSide = 18;
constexpr int iconGap = 8;
} // namespace

SidebarNavigationRow::SidebarNavigationRow(const QString& title, const QString& systemImage, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemImage(systemImage)
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarNavigationRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SidebarNavigationRow::setBadge(const QString& badge)
{
    if (m_badge == badge)
        return;
    m_badge = badge;
    update();
}

QSize SidebarNavigationRow::sizeHint() const
{
    const QFontMetrics fm(font());
    return {hPad * 2 + iconSide + iconGap + fm.horizontalAdvance(text()) + 32,
            std::max(iconSide, fm.height()) + 2 * vPad + 2};
}

void SidebarNavigationRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QColor background = Qt::transparent;
    if (m_selected)
        background = Theme::teal.resolve(this, 0.22);
    else if (m_hovered)
        background = Theme::primary(palette(), 0.08);
    if (background.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(r, 6, 6);
        p.fillPath(shape, background);
    }
    FocusRing::paintFor(&p, this, r, 6);

    const QColor accent = Theme::teal.resolve(this);
    const QColor textColor = palette().color(QPalette::WindowText);
    Symbol::paint(p, QRectF(hPad, (height() - iconSide) / 2.0, iconSide, iconSide), m_systemImage, accent);

    qreal right = width() - hPad;
    if (!m_badge.isEmpty()) {
        QFont badgeFont = font();
        badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.85);
        badgeFont.setWeight(QFont::DemiBold);
        const QFontMetrics bfm(badgeFont);
        const qreal bw = std::max<qreal>(bfm.horizontalAdvance(m_badge) + 12, bfm.height() + 4);
        const qreal bh = bfm.height() + 2;
        const QRectF badgeRect(right - bw, (height() - bh) / 2.0, bw, bh);
        QPainterPath capsule;
        capsule.addRoundedRect(badgeRect, bh / 2, bh / 2);
        p.fillPath(capsule, Theme::primary(palette(), 0.12));
        p.setFont(badgeFont);
        p.setPen(Theme::secondary(palette()));
        p.drawText(badgeRect, Qt::AlignCenter, m_badge);
        right = badgeRect.left() - 6;
    }

    p.setFont(font());
    p.setPen(textColor);
    const qreal textLeft = hPad + iconSide + iconGap;
    const QRectF textRect(textLeft, 0, right - textLeft, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(textRect.width())));
}

void SidebarNavigationRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarNavigationRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
