#pragma once

#include <QWidget>

// A small indeterminate progress indicator: twelve spokes whose brightness runs round the circle
// while it is shown (still when motion is reduced). Its accessible name says what is running.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicator(int side = 16, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(m_side, m_side); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int spokes = 12;
    int m_side;
    int m_timer = 0;
    int m_step = 0;
};
