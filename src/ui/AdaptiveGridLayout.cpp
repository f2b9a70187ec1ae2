/*
 * Lays items out in rows of equal-width columns, fitting as many columns of at least the minimum
 * width as the width allows. arrange() does both jobs: with apply false it only measures, which
 * serves heightForWidth(); with apply true, from setGeometry(), it places the items. Empty
 * (hidden) items take no cell when arranged. The layout owns its items and deletes them in its
 * destructor.
 */
#include "ui/AdaptiveGridLayout.h"

#include <QWidget>

#include <algorithm>

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing,
                                       QWidget* parent)
    : QLayout(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_columnSpacing(columnSpacing)
    , m_rowSpacing(rowSpacing)
{}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // takeAt(0) returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int AdaptiveGridLayout::columnCount(int width) const
{
    // For example, a width of 500 with a minimum of 150 and spacing of 20 gives (500 + 20) / (150
    // + 20) = 3 columns. A width too narrow for even one column still gives 1.
    return std::max(1, (width + m_columnSpacing) / (m_minimumColumnWidth + m_columnSpacing));
}

void AdaptiveGridLayout::setRowItemsShareHeight(bool share)
{
    // invalidate() makes the next layout pass apply the new setting.
    m_rowItemsShareHeight = share;
    invalidate();
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int AdaptiveGridLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* AdaptiveGridLayout::itemAt(int index) const
{
    // value() returns null for an index out of range, as itemAt() must.
    return m_items.value(index);
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations AdaptiveGridLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool AdaptiveGridLayout::hasHeightForWidth() const
{
    return true;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize AdaptiveGridLayout::sizeHint() const
{
    // One row as wide as the items want, at least one column's width.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        // For example, items 100 and 200 wide with a minimum of 150 and spacing of 20 sum to 150 +
        // 20 + 200 + 20. Taking off the trailing spacing gives 370 before margins.
        width += std::max(item->sizeHint().width(), m_minimumColumnWidth) + m_columnSpacing;
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {std::max(0, width - m_columnSpacing) + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // One column wide; as tall as the tallest item at the least. The height at a given width is
    // the height for width: the one-column height here would hold a wide page (and its scroll
    // range) at the height of a narrow one.
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            height = std::max(height, item->minimumSize().height());
    }
    const QMargins m = contentsMargins();
    return {m_minimumColumnWidth + m.left() + m.right(), height + m.top() + m.bottom()};
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The base setGeometry() records the rectangle; arrange() then places the items inside it.
    arrange(rect, true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int columns = columnCount(area.width());
    // For example, 500 px across 3 columns with 20 px spacing gives (500 − 40) / 3 = 153 px per
    // column.
    const int columnWidth = std::max(1, (area.width() - (columns - 1) * m_columnSpacing) / columns);
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    int y = area.y();
    for (qsizetype start = 0; start < shown.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, shown.size());
        QList<QSize> sizes;
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = shown.at(i);
            // This works out to columnWidth for every item, whatever its minimum width.
            const int width = std::min(columnWidth, std::max(item->minimumSize().width(), columnWidth));
            // Items that report a height for width are measured at the cell width; the others use
            // the height of their size hint.
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            sizes.append({width, height});
            rowHeight = std::max(rowHeight, height);
        }
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const QSize size = sizes.at(i - start);
                const int x = area.x() + int(i - start) * (columnWidth + m_columnSpacing);
                // With shared height on, every cell in the row takes the row's tallest height;
                // otherwise each keeps its own.
                shown.at(i)->setGeometry(
                    QRect(x, y, size.width(), m_rowItemsShareHeight ? rowHeight : size.height()));
            }
        }
        // Row spacing is added only between rows, never after the last one.
        y += rowHeight + (end < shown.size() ? m_rowSpacing : 0);
    }
    const QMargins m = contentsMargins();
    // The result includes the vertical margins; with no shown items it is just the margins.
    return y - area.y() + m.top() + m.bottom();
}
