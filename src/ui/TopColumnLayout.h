#pragma once

#include <QVBoxLayout>

// The column of a page of bounded length (headers, filters, cards, empty states): its items sit
// at the top at their height for the column's width, the spare height left empty below, unless
// an item expands vertically and takes it (an empty state stays centred). Use it, with no
// alignment set, in place of a QVBoxLayout aligned to the top, which measures its texts at their
// preferred widths and cuts off the lines a narrower column wraps. Unlike a vertical TallLayout
// it is a box layout: it keeps a widget with a Fixed width policy at its width, reports its
// minimum height and supports replaceWidget; a lazy card list of any length goes in a TallLayout,
// not in it.
class TopColumnLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    // Whether the items take the whole width (the default), or, unless one of them expands
    // sideways, keep to the column's preferred width at the leading edge.
    void setFillsWidth(bool fills);
    bool fillsWidth() const { return m_fillsWidth; }

    void setGeometry(const QRect& rect) override;

private:
    bool m_fillsWidth = true;
};
