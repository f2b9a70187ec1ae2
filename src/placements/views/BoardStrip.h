#pragma once

// The sideways scrolling of the planning board's term columns. The strip is as tall as its
// longest column, so that the page around it scrolls up and down; a scroll bar of its own would
// therefore sit under the last card of that column, out of sight until the end of the page. Its
// bar stays hidden, and a StripScrollBar kept at the bottom of the page's viewport, under the
// strip, scrolls it instead.

#include <QScrollArea>
#include <QWidget>

class QScrollBar;

// A horizontal scroller as tall as what it shows. Up and down (wheel and keys) belong to the page.
class ColumnStrip : public QScrollArea {
    Q_OBJECT
public:
    explicit ColumnStrip(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The strip's sideways scroll bar: a row as high as the bar, placed below the page's scroll
// area, holding the bar under the strip's left and right edges wherever the page has scrolled to.
// The bar and the strip follow each other both ways; the row shows only while the columns are
// wider than the strip.
class StripScrollBar : public QWidget {
    Q_OBJECT
public:
    StripScrollBar(ColumnStrip* strip, QWidget* parent);

    QScrollBar* bar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the strip's range and position; shown while there is something to scroll.
    void follow();
    void showIfNeeded();
    // Under the strip.
    void place();

    ColumnStrip* m_strip;
    QScrollBar* m_bar;
    bool m_showPending = false;
};
