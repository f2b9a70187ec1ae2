#include "ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
{}

FlowLayout::~FlowLayout()
{
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    // Preferred: everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (shown++ ? m_horizontalSpacing : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    // At the narrowest, one item a line: as wide as the widest item.
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const int height = arrange(rect, true);
    // Layouts that align their items (or hold this one in an aligned parent) size it by its
    // one-line size hint, not by its height for the width: a minimum height keeps every line
    // visible wherever the widget sits. It follows the width at each layout pass.
    QWidget* owner = parentWidget();
    if (owner && owner->layout() == this && owner->minimumHeight() != height)
        owner->setMinimumHeight(height);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Break the items into lines first, so each line can be centred vertically.
    QList<QList<QLayoutItem*>> lines(1);
    int x = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = item->sizeHint().width();
        if (!lines.last().isEmpty() && x + m_horizontalSpacing + width > area.width()) {
            lines.append(QList<QLayoutItem*>());
            x = 0;
        }
        x += (lines.last().isEmpty() ? 0 : m_horizontalSpacing) + width;
        lines.last().append(item);
    }
    int y = area.y();
    bool first = true;
    for (const QList<QLayoutItem*>& line : lines) {
        if (line.isEmpty())
            continue;
        if (!first)
            y += m_verticalSpacing;
        first = false;
        int lineHeight = 0;
        for (const QLayoutItem* item : line)
            lineHeight = std::max(lineHeight, item->sizeHint().height());
        int left = area.x();
        for (QLayoutItem* item : line) {
            QSize hint = item->sizeHint();
            // An item wider than the whole line gets the line, not more.
            hint.setWidth(std::max(std::min(hint.width(), area.width()), item->minimumSize().width()));
            if (apply)
                item->setGeometry(QRect(QPoint(left, y + (lineHeight - hint.height()) / 2), hint));
            left += hint.width() + m_horizontalSpacing;
        }
        y += lineHeight;
    }
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}
