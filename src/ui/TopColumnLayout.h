#pragma once

#include <QVBoxLayout>

// A column whose items stay at the top at the heights they need for the column's width (their
// height for width, so wrapped text keeps every line), the spare height left empty below them.
// In place of a QVBoxLayout aligned to the top: an aligned layout takes its preferred height,
// measured at the preferred widths of its texts, which cuts off the lines a narrower column
// wraps. Set no alignment on it.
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
