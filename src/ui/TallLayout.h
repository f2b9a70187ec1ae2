#pragma once

// A row or a column for a page that holds a lazy card list of any length, from the scroll area
// down to the list; every other page column is a TopColumnLayout. Unlike that box layout, it gives
// no item more than its height for its width (an expanding empty state is not centred), stretches
// every widget to the column's width whatever its size policy (only a maximum width holds one
// back), reports a minimum height of 0 and does not support replaceWidget.
//
// Where Qt's height limit bites (measured with Qt 6.4): a box layout (QVBoxLayout or
// QHBoxLayout, nested or not) gives an item that has a vertical alignment (Qt::AlignTop, say)
// at most QLAYOUTSIZE_MAX, 524,287 pixels, because it places such an item within the item's
// maximum size, which layout items cap there; an item without a vertical alignment is given its
// whole height (a bare QVBoxLayout, and box layouts nested three deep, held a 700,000-pixel
// widget). This layout never places an item through that cap, aligned or not, so a list under it
// is limited only by the widget height limit, QWIDGETSIZE_MAX (16,777,215 pixels).
// - A column gives each item the column's width (at most the item's maximum width; an item added
//   with Qt::AlignHCenter is centred in the column) and its height for that width.
// - A row gives each item its preferred width, an item with a stretch shares what is left (never
//   less than its minimum width), and each item its height for its width, aligned to the top.
// - Hidden widgets take no space. Extra height is left empty below the items.
// - The layout always reports a height for width, so a scroll area holding it takes its full
//   height.

#include <QLayout>
#include <QWidget>

#include <functional>

class TallLayout : public QLayout {
public:
    explicit TallLayout(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~TallLayout() override;

    using QLayout::addWidget;
    // Adds widget with a stretch (rows) and an alignment (Qt::AlignHCenter centres it in a column).
    void addWidget(QWidget* widget, int stretch, Qt::Alignment alignment = {});
    void addLayout(QLayout* layout, int stretch = 0);

    int spacing() const override { return m_spacing; }
    void setSpacing(int spacing) override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    struct Entry {
        QLayoutItem* item;
        int stretch;
    };
    struct Placed {
        QLayoutItem* item;
        QRect rect;
    };

    // Where each shown item goes in rect (the layout's own rectangle, margins included).
    QList<Placed> place(const QRect& rect) const;
    QList<int> rowWidths(int inner) const;
    // The width of the shown items side by side (a row) or the widest of them (a column), each
    // as widthOf says, with the spacing and margins.
    int spanWidth(const std::function<int(const Entry&)>& widthOf) const;

    Qt::Orientation m_orientation;
    QList<Entry> m_items;
    int m_spacing = 0;
    // The last height for width and size hint worked out, until the layout is invalidated (as
    // box layouts keep theirs): every holder up the page asks for them several times a pass.
    mutable int m_hfwWidth = -1;
    mutable int m_hfwHeight = 0;
    mutable QSize m_hint;
};
