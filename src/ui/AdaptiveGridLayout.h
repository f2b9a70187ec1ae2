#pragma once

#include <QLayout>
#include <QList>

// A grid of equal columns: as many as fit the width at the given minimum column width (at least
// one, even when the width is narrower), the spare width shared among them. Items fill their
// cells in order, row by row; every item of a row is as tall as the tallest of that row. The
// height follows the width (height-for-width), so the grid can sit in a scrolling page.
class AdaptiveGridLayout : public QLayout {
public:
    AdaptiveGridLayout(int minimumColumnWidth, int horizontalSpacing, int verticalSpacing,
                       QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The number of columns for a width (contents margins excluded).
    int columnCount(int width) const;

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
    // Places the items in rect (only measures when apply is false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_minimumColumnWidth;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
