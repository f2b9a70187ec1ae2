/*
 * Places a title and a set of action widgets, side by side when they fit on one line and stacked
 * otherwise. arrange() handles both cases; it either only measures (for heightForWidth and
 * minimumSize) or also moves the items (for setGeometry). The title is whichever item setTitle or
 * the first addItem supplied. count, itemAt and takeAt put it at index 0, ahead of the actions.
 * Hidden items are skipped everywhere and take no space.
 */
#include "ui/TitleActionsLayout.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kHorizontalSpacing = 8;
constexpr int kVerticalSpacing = 6;

// The width the title takes on one line: a wrapping label's size hint is a guess at a pleasing
// shape, not the width of its text.
int oneLineWidth(QLayoutItem* item)
{
    // The label's text advance on one line, plus its margin on both sides and its contents
    // margins.
    if (auto* label = qobject_cast<QLabel*>(item->widget()); label && label->wordWrap()) {
        const QMargins m = label->contentsMargins();
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + m.left() +
               m.right() + 1;
    }
    return item->sizeHint().width();
}

int heightAt(QLayoutItem* item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

TitleActionsLayout::TitleActionsLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

TitleActionsLayout::~TitleActionsLayout()
{
    // Deleting the layout items leaves the widgets, which addChildWidget made children of the
    // parent widget.
    delete m_title;
    qDeleteAll(m_actions);
}

void TitleActionsLayout::setTitle(QWidget* title)
{
    addChildWidget(title);
    // The previous title item is deleted; its widget stays a child of the parent widget.
    delete m_title;
    m_title = new QWidgetItem(title);
    invalidate();
}

void TitleActionsLayout::addAction(QWidget* action)
{
    addChildWidget(action);
    m_actions.append(new QWidgetItem(action));
    invalidate();
}

void TitleActionsLayout::addItem(QLayoutItem* item)
{
    // Through the generic QLayout path, the first item added becomes the title and every later one
    // an action.
    if (!m_title)
        m_title = item;
    else
        m_actions.append(item);
    invalidate();
}

int TitleActionsLayout::count() const
{
    return int(m_actions.size()) + (m_title ? 1 : 0);
}

QLayoutItem* TitleActionsLayout::itemAt(int index) const
{
    if (m_title) {
        if (index == 0)
            return m_title;
        --index;
    }
    return index >= 0 && index < m_actions.size() ? m_actions.at(index) : nullptr;
}

QLayoutItem* TitleActionsLayout::takeAt(int index)
{
    if (m_title) {
        if (index == 0)
            return std::exchange(m_title, nullptr);
        --index;
    }
    return index >= 0 && index < m_actions.size() ? m_actions.takeAt(index) : nullptr;
}

// Sums the shown actions' hint widths with spacing between them: 80 and 60 give 80 + 8 + 60 = 148.
int TitleActionsLayout::actionsWidth() const
{
    int width = 0;
    int shown = 0;
    for (QLayoutItem* action : m_actions) {
        if (!action->isEmpty())
            width += action->sizeHint().width() + (shown++ ? kHorizontalSpacing : 0);
    }
    return width;
}

int TitleActionsLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize TitleActionsLayout::sizeHint() const
{
    const int actions = actionsWidth();
    const bool hasTitle = m_title && !m_title->isEmpty();
    // The one-line width: a 200-pixel title with those actions gives 200 + 8 + 148 = 356.
    int width =
        (hasTitle ? oneLineWidth(m_title) : 0) + (hasTitle && actions > 0 ? kHorizontalSpacing : 0) + actions;
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize TitleActionsLayout::minimumSize() const
{
    // At the narrowest: the title over the actions, one action a line.
    int width = m_title && !m_title->isEmpty() ? m_title->minimumSize().width() : 0;
    for (QLayoutItem* action : m_actions) {
        if (!action->isEmpty())
            width = std::max(width, action->minimumSize().width());
    }
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    // The height that the width given calls for comes from heightForWidth; the height at the
    // narrowest would hold every row that uses this layout that tall at any width.
    return {width, arrange(QRect(0, 0, sizeHint().width(), 0), false)};
}

void TitleActionsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TitleActionsLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int width = std::max(0, area.width());
    QList<QLayoutItem*> actions;
    for (QLayoutItem* action : m_actions) {
        if (!action->isEmpty())
            actions.append(action);
    }
    const bool hasTitle = m_title && !m_title->isEmpty();
    const int actionsTotal = actionsWidth();
    const int titleWidth = hasTitle ? oneLineWidth(m_title) : 0;
    const int besideGap = hasTitle && !actions.isEmpty() ? kHorizontalSpacing : 0;
    const QMargins m = contentsMargins();

    // One line is used only if the title on one line, the gap and every action all fit. With the
    // 356-pixel example it fits at 356 and stacks at 355.
    if (titleWidth + besideGap + actionsTotal <= width) {
        // One line: the title at the leading edge, the actions at the trailing one.
        const int titleRoom = width - besideGap - actionsTotal;
        int lineHeight = hasTitle ? heightAt(m_title, titleRoom) : 0;
        for (QLayoutItem* action : actions)
            lineHeight = std::max(lineHeight, action->sizeHint().height());
        if (apply) {
            if (hasTitle) {
                const int h = heightAt(m_title, titleRoom);
                // The title is centred vertically in the line, which is as tall as its tallest
                // member.
                m_title->setGeometry(QRect(area.left(), area.top() + (lineHeight - h) / 2, titleRoom, h));
            }
            // The actions are packed against the trailing edge, in their order.
            int x = area.left() + width - actionsTotal;
            for (QLayoutItem* action : actions) {
                const QSize hint = action->sizeHint();
                action->setGeometry(QRect(QPoint(x, area.top() + (lineHeight - hint.height()) / 2), hint));
                x += hint.width() + kHorizontalSpacing;
            }
        }
        return lineHeight + m.top() + m.bottom();
    }

    // Stacked: the title over lines of actions.
    int y = area.top();
    if (hasTitle) {
        const int h = heightAt(m_title, width);
        if (apply)
            m_title->setGeometry(QRect(area.left(), y, width, h));
        y += h;
    }
    QList<QList<QLayoutItem*>> lines;
    int x = 0;
    for (QLayoutItem* action : actions) {
        // An action wider than the area counts as the area's width, so it still fits on a line of
        // its own.
        const int w = std::min(action->sizeHint().width(), width);
        // A new line starts for the first action, or when the next one no longer fits after the
        // spacing. A line's first action always stays on it, so no line is empty.
        if (lines.isEmpty() || (!lines.last().isEmpty() && x + kHorizontalSpacing + w > width)) {
            lines.append(QList<QLayoutItem*>());
            x = 0;
        }
        x += (lines.last().isEmpty() ? 0 : kHorizontalSpacing) + w;
        lines.last().append(action);
    }
    for (const QList<QLayoutItem*>& line : lines) {
        // Vertical spacing goes before a line only when the title or an earlier line lies above
        // it.
        if (y > area.top())
            y += kVerticalSpacing;
        int lineHeight = 0;
        for (QLayoutItem* action : line)
            lineHeight = std::max(lineHeight, action->sizeHint().height());
        int left = area.left();
        for (QLayoutItem* action : line) {
            QSize hint = action->sizeHint();
            // Shrunk to the area's width, but never below the action's minimum width.
            hint.setWidth(std::max(std::min(hint.width(), width), action->minimumSize().width()));
            if (apply)
                action->setGeometry(QRect(QPoint(left, y + (lineHeight - hint.height()) / 2), hint));
            left += hint.width() + kHorizontalSpacing;
        }
        y += lineHeight;
    }
    return y - area.top() + m.top() + m.bottom();
}
