#include "ui/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Lays text out in width, one line under another; returns the height taken.
qreal layOut(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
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

} // namespace

int WrappedText::height(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(withLineSeparators(text), font);
    return std::max(int(std::ceil(layOut(layout, width))), QFontMetrics(font).height());
}

void WrappedText::draw(QPainter& painter, const QRect& rect, const QString& text)
{
    QTextLayout layout(withLineSeparators(text), painter.font());
    layOut(layout, rect.width());
    layout.draw(&painter, rect.topLeft());
}
