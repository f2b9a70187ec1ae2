#pragma once

// Pieces shared by the image wells of the editors (a student's photo, a partner's logo): the
// file-picker filter for images and the outline shown over the preview while a drag hovers.

#include <QWidget>

class QVariantAnimation;

// "Images (…)": every format this build can read, plus the JPEG, PNG and HEIC/HEIF names.
QString imageFileNameFilter();

// A teal outline over a preview (its parent, which it covers) while a drag hovers over the row
// that holds it. Its width grows to 3 points and back with the ease-out animation, or at once
// when motion is reduced. It never takes mouse events.
class DropTargetRing : public QWidget {
public:
    enum class Shape { circle, roundedRect };

    DropTargetRing(Shape shape, QWidget* preview);

    void setTargeted(bool targeted);
    bool isTargeted() const { return m_targeted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setLineWidth(qreal width);

    Shape m_shape;
    bool m_targeted = false;
    qreal m_width = 0;
    QVariantAnimation* m_animation;
};
