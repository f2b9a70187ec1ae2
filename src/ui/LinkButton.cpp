#include "ui/LinkButton.h"

#include "ui/ElidedLabel.h"
#include "ui/LiteralText.h"
#include "ui/OpenExternally.h"
#include "ui/ReturnPress.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

LinkButton::LinkButton(const QString& text, QWidget* parent)
    : QPushButton(literalAmpersands(text), parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    pressOnReturn(this);
}

LinkButton::LinkButton(const QString& text, const QUrl& url, QWidget* parent)
    : LinkButton(text, parent)
{
    m_url = url;
    setToolTip(url.toString());
    connect(this, &QPushButton::clicked, this, [this] {
        if (openExternally(m_url, this))
            emit opened(m_url);
    });
}

QString LinkButton::plainText() const
{
    return text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QSize LinkButton::sizeHint() const
{
    return QSize(wholeTextWidth(plainText(), font()) + 4, QFontMetrics(font()).height() + 2);
}

QSize LinkButton::minimumSizeHint() const
{
    if (!m_elidesText)
        return sizeHint();
    // Room for the ellipsis at least.
    return QSize(std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QChar(0x2026)) + 4),
                 sizeHint().height());
}

void LinkButton::setElidesText(bool elides)
{
    if (elides == m_elidesText)
        return;
    m_elidesText = elides;
    updateGeometry();
    update();
}

QString LinkButton::shownText() const
{
    const QString whole = plainText();
    return m_elidesText ? elidedToWidth(whole, font(), width() - 4) : whole;
}

void LinkButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setUnderline(m_hovered);
    p.setFont(f);
    QColor color = palette().color(QPalette::Link);
    if (isDown())
        color = color.darker(130);
    p.setPen(isEnabled() ? color : palette().color(QPalette::Disabled, QPalette::WindowText));
    const QRect room = rect().adjusted(2, 0, -2, 0);
    if (const QString shown = shownText(); shown != plainText())
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    else
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}
