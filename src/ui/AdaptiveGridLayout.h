#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in as many equal columns as fit the width, each at least minimumColumnWidth
// wide (at least one column), filling rows left to right; items are aligned at the leading edge
// of their cells, and hidden items take no cell. The height follows the width
// (height-for-width).
class AdaptiveGridLayout : public QLayout {
public:
    AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The number of columns at a given width of the layout's contents.
    int columnCount(int width) const;

    // Whether every item of a row is made as tall as the tallest of that row (cards of a grid),
    // rather than keeping its own height at the top of its cell. Off by default.
    void setRowItemsShareHeight(bool share);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_minimumColumnWidth;
    int m_columnSpacing;
    int m_rowSpacing;
    bool m_rowItemsShareHeight = false;
};
