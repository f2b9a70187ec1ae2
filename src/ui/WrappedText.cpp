#include "ui/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Lays text out in width, one line under another; returns the height taken.
qreal layOut(QTextLayout& layout, int width, Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(layout.font()).leading();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height() + std::max<qreal>(0, leading);
    }
    layout.endLayout();
    return y;
}

QString withLineSeparators(QString text)
{
    return text.replace(u'\n', QChar::LineSeparator);
}

int heightOf(qreal laidOut, const QFont& font)
{
    return std::max(int(std::ceil(laidOut)), QFontMetrics(font).height());
}

// A few widths are enough: a layout pass asks about the same one or two again and again.
constexpr qsizetype rememberedWidths = 8;

} // namespace

int WrappedText::height(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(withLineSeparators(text), font);
    return heightOf(layOut(layout, width), font);
}

void WrappedText::draw(QPainter& painter, const QRect& rect, const QString& text)
{
    QTextLayout layout(withLineSeparators(text), painter.font());
    layOut(layout, rect.width());
    layout.draw(&painter, rect.topLeft());
}

namespace WrappedText {

Layout::Layout() = default;
Layout::~Layout() = default;

void Layout::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    forget();
}

void Layout::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    forget();
}

void Layout::setAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    forget();
}

void Layout::forget()
{
    m_layout.reset();
    m_width = -1;
    m_measured.clear();
}

Layout::Measure Layout::layOutAt(int width)
{
    width = std::max(1, width);
    if (!m_layout || m_width != width) {
        if (!m_layout)
            m_layout = std::make_unique<QTextLayout>(withLineSeparators(m_text), m_font);
        const qreal laidOut = layOut(*m_layout, width, m_alignment);
        qreal widest = 0;
        for (int i = 0; i < m_layout->lineCount(); ++i)
            widest = std::max(widest, m_layout->lineAt(i).naturalTextWidth());
        m_width = width;
        if (m_measured.size() >= rememberedWidths)
            m_measured.clear();
        m_measured.insert(width, {heightOf(laidOut, m_font), int(std::ceil(widest))});
    }
    return m_measured.value(width);
}

int Layout::heightForWidth(int width)
{
    if (const auto known = m_measured.constFind(std::max(1, width)); known != m_measured.cend())
        return known->height;
    return layOutAt(width).height;
}

int Layout::widestLine(int width)
{
    if (const auto known = m_measured.constFind(std::max(1, width)); known != m_measured.cend())
        return known->widest;
    return layOutAt(width).widest;
}

const QTextLayout& Layout::at(int width)
{
    layOutAt(width);
    return *m_layout;
}

int Layout::positionAt(int width, QPointF point)
{
    const QTextLayout& layout = at(width);
    const int count = layout.lineCount();
    if (count == 0)
        return 0;
    // The first line whose bottom is below the point (lines are in order from the top).
    int low = 0, high = count - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (layout.lineAt(middle).rect().bottom() < point.y())
            low = middle + 1;
        else
            high = middle;
    }
    return layout.lineAt(low).xToCursor(point.x());
}

void Layout::draw(QPainter& painter, QPointF topLeft, int width,
                  const QList<QTextLayout::FormatRange>& selections, const QRectF& clip)
{
    at(width).draw(&painter, topLeft, selections, clip);
}

} // namespace WrappedText
