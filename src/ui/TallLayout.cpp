/*
 * Lays out a row or a column by hand so that each item gets its height for its given width, with
 * no cap from layout items. place() is the one routine that decides every rectangle: setGeometry
 * applies its result, heightForWidth measures it on a zero-height rectangle, and sizeHint and
 * minimumSize derive their widths through spanWidth. A row first splits its width among its items
 * with rowWidths. The height for one width and the size hint are cached, and invalidate clears
 * both; every change to the items or the spacing calls it.
 */
#include "ui/TallLayout.h"

#include <QWidget>

#include <algorithm>

namespace {

// An explicit minimum width wins; otherwise the widget's minimum size hint is used, floored at 0
// because that hint may be negative when it is not set.
int minimumWidthOf(const QLayoutItem* item)
{
    if (const QWidget* w = item->widget())
        return w->minimumWidth() > 0 ? w->minimumWidth() : std::max(0, w->minimumSizeHint().width());
    return item->minimumSize().width();
}

int maximumWidthOf(const QLayoutItem* item)
{
    if (const QWidget* w = item->widget())
        return w->maximumWidth();
    return item->maximumSize().width();
}

// The size hint width, clamped into the item's minimum-to-maximum range. The upper bound is raised
// to the minimum so the range is never inverted: a minimum of 200 and a maximum of 100 give 200.
int preferredWidthOf(const QLayoutItem* item)
{
    const int hint = item->widget() ? item->widget()->sizeHint().width() : item->sizeHint().width();
    return std::clamp(std::max(hint, 0), minimumWidthOf(item),
                      std::max(minimumWidthOf(item), maximumWidthOf(item)));
}

// The item's height at width. Widgets are asked directly: a widget's layout item would bound the
// answer by QLAYOUTSIZE_MAX.
int heightOf(const QLayoutItem* item, int width)
{
    if (const QWidget* w = item->widget()) {
        // A negative height for width means the widget gives none at this width, so its size hint
        // height is used instead.
        int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
        if (h < 0)
            h = w->sizeHint().height();
        const int least = w->minimumHeight() > 0 ? w->minimumHeight() : w->minimumSizeHint().height();
        // Raised to the minimum height and to 0, then capped by the maximum height, so the maximum
        // wins over the minimum.
        return std::min(std::max({h, least, 0}), w->maximumHeight());
    }
    // Nested layouts and spacers answer through the item itself, which holds their own
    // height-for-width logic.
    const int h = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    return std::max(h, item->minimumSize().height());
}

} // namespace

TallLayout::TallLayout(Qt::Orientation orientation, QWidget* parent)
    : QLayout(parent)
    , m_orientation(orientation)
{
    setContentsMargins(0, 0, 0, 0);
}

// takeAt detaches each nested layout before its item is deleted; deleting a widget's layout item
// leaves the widget itself alone.
TallLayout::~TallLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TallLayout::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    // addChildWidget reparents the widget to the layout's parent widget. The stretch is read only
    // by rowWidths, and the alignment only by a column's place().
    addChildWidget(widget);
    auto* item = new QWidgetItem(widget);
    item->setAlignment(alignment);
    m_items.append({item, stretch});
    invalidate();
}

void TallLayout::addLayout(QLayout* layout, int stretch)
{
    addChildLayout(layout);
    m_items.append({layout, stretch});
    invalidate();
}

void TallLayout::setSpacing(int spacing)
{
    m_spacing = spacing;
    invalidate();
}

void TallLayout::addItem(QLayoutItem* item)
{
    m_items.append({item, 0});
    invalidate();
}

QLayoutItem* TallLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem* TallLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index).item;
    // Clearing the parent set by addChildLayout hands the nested layout to the caller, so it is
    // not deleted along with this layout.
    if (QLayout* layout = item->layout())
        layout->setParent(nullptr);
    invalidate();
    return item;
}

Qt::Orientations TallLayout::expandingDirections() const
{
    // A row's height follows its items' heights for their widths, so a row expands only
    // horizontally.
    return m_orientation == Qt::Vertical ? Qt::Horizontal | Qt::Vertical : Qt::Horizontal;
}

// Returns one width per entry, with 0 for hidden ones, so the indices match m_items. Example:
// inner 300, spacing 8, one fixed item of preferred width 100, and items with stretch 1 and 2.
// Then left = 300 − 100 − 16 = 184, and the shares are 61 and 122. The pixel lost to integer
// division stays empty at the end of the row.
QList<int> TallLayout::rowWidths(int inner) const
{
    QList<int> widths;
    int fixed = 0;
    int stretches = 0;
    int shown = 0;
    for (const Entry& e : m_items) {
        if (e.item->isEmpty()) {
            widths.append(0);
            continue;
        }
        ++shown;
        if (e.stretch > 0) {
            stretches += e.stretch;
            widths.append(0);
        } else {
            widths.append(preferredWidthOf(e.item));
            fixed += widths.back();
        }
    }
    const int left = inner - fixed - m_spacing * std::max(0, shown - 1);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Entry& e = m_items.at(i);
        if (e.item->isEmpty() || e.stretch <= 0)
            continue;
        // The product is widened to 64 bits so a large width times a stretch cannot overflow. A
        // negative remainder gives every stretch item 0, before its minimum is applied.
        const int share = stretches > 0 ? int(qint64(std::max(0, left)) * e.stretch / stretches) : 0;
        // The minimum wins over both the share and the maximum, so a row narrower than its
        // minimums places items past its right edge.
        widths[i] = std::max(minimumWidthOf(e.item), std::min(share, maximumWidthOf(e.item)));
    }
    return widths;
}

QList<TallLayout::Placed> TallLayout::place(const QRect& rect) const
{
    const QRect inner = rect.marginsRemoved(contentsMargins());
    QList<Placed> out;
    if (m_orientation == Qt::Vertical) {
        int y = inner.top();
        for (const Entry& e : m_items) {
            if (e.item->isEmpty())
                continue;
            const Qt::Alignment align = e.item->alignment();
            // Only a left or right alignment shrinks a column item to its preferred width. A
            // centred item is narrower than the column only when its maximum width is smaller.
            int width = std::min(inner.width(), maximumWidthOf(e.item));
            if (align & (Qt::AlignLeft | Qt::AlignRight))
                width = std::min(width, preferredWidthOf(e.item));
            width = std::max(width, 0);
            int x = inner.left();
            if (align & Qt::AlignHCenter)
                x += (inner.width() - width) / 2;
            else if (align & Qt::AlignRight)
                x += inner.width() - width;
            const int height = heightOf(e.item, width);
            out.append({e.item, QRect(x, y, width, height)});
            // A column has no stretch: each item takes exactly its height for its width.
            y += height + m_spacing;
        }
        return out;
    }
    const QList<int> widths = rowWidths(inner.width());
    int x = inner.left();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Entry& e = m_items.at(i);
        if (e.item->isEmpty())
            continue;
        // Every row item starts at the top edge. Its height depends only on its own width, so
        // items in a row may differ in height.
        out.append({e.item, QRect(x, inner.top(), widths[i], heightOf(e.item, widths[i]))});
        x += widths[i] + m_spacing;
    }
    return out;
}

int TallLayout::heightForWidth(int width) const
{
    // Only one width is remembered at a time, which covers repeated questions about the same width
    // within a layout pass.
    if (width == m_hfwWidth)
        return m_hfwHeight;
    // Starts at the top margin, so an empty layout measures as its two margins alone.
    int bottom = contentsMargins().top();
    for (const Placed& p : place(QRect(0, 0, width, 0)))
        bottom = std::max(bottom, p.rect.y() + p.rect.height());
    m_hfwWidth = width;
    m_hfwHeight = bottom + contentsMargins().bottom();
    return m_hfwHeight;
}

void TallLayout::invalidate()
{
    m_hfwWidth = -1;
    m_hint = QSize();
    QLayout::invalidate();
}

QSize TallLayout::sizeHint() const
{
    if (m_hint.isValid())
        return m_hint;
    // The width spans the preferred widths, and the height is asked at that width. Both stay
    // cached until invalidate.
    const int width = spanWidth([](const Entry& e) { return preferredWidthOf(e.item); });
    m_hint = QSize(width, heightForWidth(width));
    return m_hint;
}

QSize TallLayout::minimumSize() const
{
    const int width = spanWidth([this](const Entry& e) {
        // A row gives a non-stretch item exactly its preferred width in rowWidths, so it cannot go
        // narrower than that. Stretch items, and every item of a column, can shrink to their
        // minimum width.
        return e.stretch > 0 || m_orientation == Qt::Vertical ? minimumWidthOf(e.item)
                                                              : preferredWidthOf(e.item);
    });
    // Height comes from heightForWidth, which every holder of this layout asks.
    return {width, 0};
}

int TallLayout::spanWidth(const std::function<int(const Entry&)>& widthOf) const
{
    int width = 0;
    int shown = 0;
    for (const Entry& e : m_items) {
        if (e.item->isEmpty())
            continue;
        ++shown;
        const int w = widthOf(e);
        width = m_orientation == Qt::Vertical ? std::max(width, w) : width + w;
    }
    if (m_orientation == Qt::Horizontal)
        width += m_spacing * std::max(0, shown - 1);
    const QMargins m = contentsMargins();
    return width + m.left() + m.right();
}

void TallLayout::setGeometry(const QRect& rect)
{
    // The base call records rect, so geometry() reports it.
    QLayout::setGeometry(rect);
    for (const Placed& p : place(rect)) {
        if (QWidget* w = p.item->widget())
            w->setGeometry(p.rect); // not through the item, which would bound the height
        else
            p.item->setGeometry(p.rect);
    }
}
