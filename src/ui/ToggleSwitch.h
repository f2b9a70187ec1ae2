#pragma once

#include <QCheckBox>

class QVariantAnimation;

// A check box drawn as a switch: a capsule track with a round knob, the text to its right. The track
// fills with the highlight colour when on; the knob slides between the ends (at once when motion is
// reduced). Clicking the text toggles it too.
class ToggleSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    static constexpr int trackWidth = 34;
    static constexpr int trackHeight = 20;
    static constexpr int spacing = 8;

    qreal m_position = 0;    // 0 = off, 1 = on
    bool m_toggling = false; // a click is changing the state: animate instead of jumping
    QVariantAnimation* m_slide;
};
