#include "ui/WrappingLabel.h"

#include "ui/DisplayText.h"

#include <QEvent>

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

void WrappingLabel::setText(const QString& text)
{
    QLabel::setText(displayText(text));
}

int WrappingLabel::heightForWidth(int width) const
{
    // QLabel::setText is not virtual, so a changed text is noticed here.
    if (text() != m_measuredText) {
        m_heights.clear();
        m_measuredText = text();
    }
    if (const auto it = m_heights.constFind(width); it != m_heights.cend())
        return *it;
    // A few widths are enough: a pass asks about the same one or two again and again.
    if (m_heights.size() > 8)
        m_heights.clear();
    const int height = QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

void WrappingLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ContentsRectChange)
        m_heights.clear();
    QLabel::changeEvent(event);
}
