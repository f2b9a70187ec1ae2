#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Holds one widget and shows or hides it with the shared spring: appearing, the holder grows
// from no height to the content's natural height while the content fades in and slides down
// from the top edge as the room opens; disappearing runs the same motion backwards and then
// hides the holder. The content is always laid out at its natural size (nothing is squeezed);
// the holder clips what is not yet uncovered. Once settled the holder adds nothing: no effect is
// installed and it takes exactly the content's sizes and policies. Under reduced motion, or while
// the holder is not on screen, every change is immediate.
//
// The animation and the fade belong to the holder, so deleting the holder (or its parent) in the
// middle of a motion is safe.
class RevealFrame : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of content. The holder starts shown and settled.
    explicit RevealFrame(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

    // Shows the content (growing in when animated). Reverses a disappearance under way.
    void appear(bool animated);
    // Hides the content (shrinking away when animated), then hides the holder and emits
    // disappeared(). Reverses an appearance under way.
    void disappear(bool animated);

    // Whether the holder is on its way out or gone: disappear() was the last call.
    bool isDisappearing() const { return m_target == 0.0; }
    bool isAnimating() const;
    // How far the content is uncovered: 0 hidden, 1 at its natural height (the spring can pass 1
    // for a moment).
    qreal progress() const { return m_progress; }

signals:
    // Emitted once the holder is hidden at the end of disappear().
    void disappeared();

private:
    void moveTo(qreal target, bool animated);
    void apply(qreal progress);
    void settle();

    QPointer<QWidget> m_content;
    QVariantAnimation* m_animation;
    QPointer<QGraphicsOpacityEffect> m_fade;
    qreal m_progress = 1.0;
    qreal m_target = 1.0;
};
