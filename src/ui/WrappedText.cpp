#include "ui/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// The stretches of text with no line break opportunity inside them (a path, an address) that
// are long enough to fill a line of any width, as [start, end) pairs in order.
QList<std::pair<int, int>> longStretches(const QString& text)
{
    // Shorter than this, a stretch never fills a line: breaking it is the ordinary wrapping.
    constexpr int shortest = 32;
    QList<std::pair<int, int>> stretches;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int start = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - start >= shortest)
            stretches.append({start, int(at)});
        start = int(at);
    }
    return stretches;
}

// Lays text out in width, one line under another; returns the height taken.
//
// A line that starts inside a stretch with no break opportunity, and longer than any line can
// hold, is laid out breaking anywhere: wrapping at word boundaries would look for the stretch's
// end on every line of it before breaking it, which makes a long path take a time that grows with
// the square of its length. It breaks where it would have broken anyway, at the width.
qreal layOut(QTextLayout& layout, int width, Qt::Alignment alignment,
             const QList<std::pair<int, int>>& stretches)
{
    width = std::max(1, width);
    QTextOption words(alignment);
    words.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextOption anywhere(alignment);
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(words);
    layout.setCacheEnabled(true);
    const QFontMetricsF metrics(layout.font());
    // More characters than a line of this width holds, even of narrow ones.
    const qreal lineHolds = 4 * width / std::max<qreal>(1, metrics.averageCharWidth()) + 8;
    const qreal leading = metrics.leading();
    auto stretch = stretches.cbegin();
    bool breakingAnywhere = false;
    int next = 0;
    qreal y = 0;
    layout.beginLayout();
    for (;;) {
        while (stretch != stretches.cend() && stretch->second <= next)
            ++stretch;
        const bool insideLongStretch =
            stretch != stretches.cend() && stretch->first <= next && stretch->second - next > lineHolds;
        if (insideLongStretch != breakingAnywhere) {
            breakingAnywhere = insideLongStretch;
            layout.setTextOption(breakingAnywhere ? anywhere : words);
        }
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + std::max<qreal>(0, leading);
        next = line.textStart() + line.textLength();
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
    return heightOf(layOut(layout, width, Qt::AlignLeft, longStretches(text)), font);
}

void WrappedText::draw(QPainter& painter, const QRect& rect, const QString& text)
{
    QTextLayout layout(withLineSeparators(text), painter.font());
    layOut(layout, rect.width(), Qt::AlignLeft, longStretches(text));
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
        if (!m_layout) {
            m_layout = std::make_unique<QTextLayout>(withLineSeparators(m_text), m_font);
            m_stretches = longStretches(m_text);
        }
        const qreal laidOut = layOut(*m_layout, width, m_alignment, m_stretches);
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
