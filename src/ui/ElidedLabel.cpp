#include "ui/ElidedLabel.h"

#include "ui/DisplayText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QtMath>

#include <algorithm>

int wholeTextWidth(const QString& text, const QFont& font)
{
    // Rounded up: a width rounded to the nearest pixel can be a fraction short of the text and
    // shorten it by its last letters.
    return qCeil(QFontMetricsF(font).horizontalAdvance(text));
}

QString elidedToWidth(const QString& text, const QFont& font, int width)
{
    if (wholeTextWidth(text, font) <= width)
        return text;
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, width));
}

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    const QString shown = displayText(text);
    if (shown == m_fullText)
        return;
    m_fullText = shown;
    updateGeometry();
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int text = wholeTextWidth(m_fullText, font()) + 1;
    return QSize(text + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide()
{
    const QString shown = elidedToWidth(m_fullText, font(), contentsRect().width());
    setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
