#include "ui/TopColumnLayout.h"

#include <algorithm>

void TopColumnLayout::setFillsWidth(bool fills)
{
    if (m_fillsWidth == fills)
        return;
    m_fillsWidth = fills;
    invalidate();
}

void TopColumnLayout::setGeometry(const QRect& rect)
{
    QRect used = rect;
    if (!m_fillsWidth && !(expandingDirections() & Qt::Horizontal))
        used.setWidth(std::min(rect.width(), std::max(sizeHint().width(), minimumSize().width())));
    if (!(expandingDirections() & Qt::Vertical)) {
        const int needed = hasHeightForWidth() ? heightForWidth(used.width()) : sizeHint().height();
        used.setHeight(std::min(rect.height(), std::max(needed, minimumSize().height())));
    }
    QVBoxLayout::setGeometry(used);
}
