#pragma once

// The planning board's motion: cards that arrive in a column fade in and grow from 95 % about
// their centre; cards that leave one fade, shrink and close the space they took (both with the
// spring); a change of the window of terms cross-fades the columns, the old picture sliding out
// as the new columns slide in (ease-out); a column's refusal hint fades in (ease-out).
//
// Every animation belongs to the widget it moves and is deleted with it, and each only changes
// how a widget is drawn: once it is over, the board looks as it would without it. With
// Theme::reduceMotion() nothing moves.

#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QVariantAnimation;

namespace BoardMotion {

enum class Curve { spring, easeOut };

// Cards arrive from, and leave toward, this scale.
inline constexpr qreal cardScale = 0.95;

// Gives animation the length and curve of one of the theme's animations.
void configure(QVariantAnimation* animation, Curve curve);

// The part of widget that shows: its rectangle cut by every widget that holds it (a scroll area's
// viewport), in its own coordinates; empty when none of it shows.
QRect shownPart(const QWidget* widget);

// Draws target (the widget it is set on) as the motion at progress (0 to 1) has it: at 0
// transparent, scaled to fromScale about its centre and shifted by fromOffset; at 1 as it is.
// Only the part of target that shows is drawn, however large target is.
class MotionEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    MotionEffect(QWidget* target, qreal fromScale, QPointF fromOffset, QObject* parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    QPointer<QWidget> m_target;
    qreal m_fromScale;
    QPointF m_fromOffset;
    qreal m_progress = 0;
};

// Brings widget in: it fades in, growing from fromScale about its centre. The effect is removed
// when the motion ends.
void enter(QWidget* widget, Curve curve, qreal fromScale = 1.0);

// The picture of a card that left its column, in the card's place: it fades and shrinks to 95 %
// while the space it takes closes, then deletes itself (collapsed() tells its list first). The
// picture is of the part of the card that showed (shownPart), at pictureAt in the card of
// cardSize. after is the card it followed (null when it was the first), for placing it again when
// the column is redrawn.
class CardGhost : public QWidget {
    Q_OBJECT
public:
    CardGhost(const QPixmap& picture, QPoint pictureAt, QSize cardSize, const QUuid& after,
              QWidget* parent = nullptr);
    // A ghost of card as it shows now.
    static CardGhost* of(QWidget* card, const QUuid& after, QWidget* parent);

    QUuid after() const { return m_after; }
    qreal progress() const { return m_progress; }
    void start();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The space is closed; the ghost is deleted on the next turn of the event loop.
    void collapsed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QPoint m_pictureAt;
    QSize m_cardSize;
    QUuid m_after;
    int m_fullHeight;
    qreal m_progress = 0;
    QVariantAnimation* m_collapse;
};

// A picture of the part of area that shows, and where that part lies in area.
struct ShownPicture {
    QPixmap picture;
    QPoint at;
};
ShownPicture grabShown(QWidget* area);

// Cross-fades content (shown in area) from before, a picture of what showed of area before content
// changed: the picture, laid over its place in area, fades and slides out toward -direction while
// content fades in from direction. Ends any cross-fade still running over area first.
void crossFade(QWidget* area, QWidget* content, const ShownPicture& before, int direction);
// Ends a running cross-fade at once: the picture goes and content is drawn as it is.
void endCrossFade(QWidget* area, QWidget* content);

} // namespace BoardMotion
