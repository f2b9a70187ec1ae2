#include "ui/LinkButton.h"

#include "ui/LiteralText.h"
#include "ui/OpenExternally.h"
#include "ui/ReturnPress.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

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

QSize LinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text().replace(QStringLiteral("&&"), QStringLiteral("&"))) + 4,
                 metrics.height() + 2);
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
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}
