/*
 * A flat push button drawn as a link, painted entirely here rather than by the style. The caption
 * is stored with doubled ampersands; plainText undoes that and clamps it, and that plain text is
 * what sizeHint measures, shownText elides and paintEvent draws. Made with an address, a click
 * hands it to openExternally and emits opened only when that succeeds. Hover state drives the
 * underline, and eliding lets the minimum width shrink to an ellipsis.
 */
#include "ui/LinkButton.h"

#include "ui/DisplayText.h"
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
    // Off so the button does not become a dialog's default button when it takes focus.
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    pressOnReturn(this);
}

LinkButton::LinkButton(const QString& text, const QUrl& url, QWidget* parent)
    : LinkButton(text, parent)
{
    m_url = url;
    setToolTip(displayText(url.toString()));
    // m_url is read at click time, and opened is emitted only when openExternally reports success.
    connect(this, &QPushButton::clicked, this, [this] {
        if (openExternally(m_url, this))
            emit opened(m_url);
    });
}

QString LinkButton::plainText() const
{
    // Read only as far as the cut needs: the text can be megabytes long.
    const QString escaped = text();
    QString plain;
    // Each "&&" goes back to one "&" by appending the first and skipping the second, so "A&&B"
    // gives "A&B". Reading stops once plain has passed maxDisplayedCharacters.
    for (qsizetype i = 0; i < escaped.size() && plain.size() <= maxDisplayedCharacters; ++i) {
        plain.append(escaped.at(i));
        if (escaped.at(i) == u'&' && i + 1 < escaped.size() && escaped.at(i + 1) == u'&')
            ++i;
    }
    return displayText(plain);
}

QSize LinkButton::sizeHint() const
{
    // The extra 4 pixels match the 2-pixel inset on each side that paintEvent draws within.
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
    // width() - 4 is the space left between the 2-pixel insets that paintEvent uses.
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
    // Darkened while held down, as feedback for the press.
    if (isDown())
        color = color.darker(130);
    // A disabled link takes the disabled window-text colour instead of the link colour.
    p.setPen(isEnabled() ? color : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus ring is drawn by the style over the whole button.
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}
