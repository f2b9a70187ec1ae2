#pragma once

#include "ui/Theme.h"

#include <QVariantAnimation>
#include <QWidget>

// A capsule progress bar 8 points high: a faint track and a gradient fill in the tint colour,
// as wide as the fraction (clamped to 0…1). The fill grows into place with the spring when
// shown and when the fraction changes, or is drawn at once when motion is reduced.
class ThemedProgressMeter : public QWidget {
    Q_OBJECT
public:
    ThemedProgressMeter(double fraction, Theme::Color tint, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    // The fraction the fill is drawn at right now (0 until the meter has appeared).
    double shownFraction() const;
    // The clamped fraction the fill grows to.
    static double clamped(double fraction);

    QSize sizeHint() const override { return {120, 8}; }
    QSize minimumSizeHint() const override { return {16, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void appear();

    double m_fraction;
    Theme::Color m_tint;
    bool m_appeared = false;
    double m_drawn = 0.0;
    QVariantAnimation m_animation;
};
