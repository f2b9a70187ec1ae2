#pragma once

// The sideways scroller of the planning board's term columns.

#include <QScrollArea>

// A horizontal scroller as tall as what it shows, so the page around it scrolls up and down (wheel
// and keys that go up and down belong to the page).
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
