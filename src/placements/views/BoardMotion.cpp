#include "placements/views/BoardMotion.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace BoardMotion {

namespace {

// How far the columns slide when the window of terms moves.
constexpr qreal windowSlide = 48;

const QString overlayName = QStringLiteral("windowChangePicture");

qreal clamped(qreal value)
{
    return std::clamp(value, 0.0, 1.0);
}

// The picture of the columns from before a cross-fade, laid over them while it fades and slides.
class SnapshotOverlay : public QWidget {
public:
    SnapshotOverlay(const QPixmap& picture, QPointF toOffset, QWidget* stage)
        : QWidget(stage)
        , m_picture(picture)
        , m_toOffset(toOffset)
    {
        setObjectName(overlayName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void setProgress(qreal progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(clamped(1 - m_progress));
        p.drawPixmap(m_toOffset * m_progress, m_picture);
    }

private:
    QPixmap m_picture;
    QPointF m_toOffset;
    qreal m_progress = 0;
};

} // namespace

void configure(QVariantAnimation* animation, Curve curve)
{
    const bool spring = curve == Curve::spring;
    animation->setDuration(spring ? Theme::springDurationMs : Theme::easeOutDurationMs);
    animation->setEasingCurve(spring ? Theme::springCurve() : Theme::easeOutCurve());
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
}

// --- MotionEffect ---------------------------------------------------------------------------------

QRect shownPart(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint());
    QRect part(origin, widget->size());
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        part &= QRect(w->mapTo(window, QPoint()), w->size());
        if (w == window)
            break;
    }
    return part.isEmpty() ? QRect() : part.translated(-origin);
}

MotionEffect::MotionEffect(QWidget* target, qreal fromScale, QPointF fromOffset, QObject* parent)
    : QGraphicsEffect(parent)
    , m_target(target)
    , m_fromScale(fromScale)
    , m_fromOffset(fromOffset)
{}

void MotionEffect::setProgress(qreal progress)
{
    m_progress = progress;
    update();
}

QRectF MotionEffect::boundingRectFor(const QRectF& rect) const
{
    // A shifted widget draws beside its own place.
    return rect.united(rect.translated(m_fromOffset));
}

void MotionEffect::draw(QPainter* painter)
{
    if (!m_target)
        return;
    // The picture is of the part that shows and of what the shift and the scale bring into it:
    // the whole of a widget as tall as a long column, drawn on every frame, would cost what the
    // column holds.
    const QRect whole = m_target->rect();
    const qreal grown = (1 - std::min(m_fromScale, 1.0)) * std::max(whole.width(), whole.height()) / 2;
    const int dx = int(std::ceil(std::abs(m_fromOffset.x()) + grown));
    const int dy = int(std::ceil(std::abs(m_fromOffset.y()) + grown));
    const QRect part = shownPart(m_target).adjusted(-dx, -dy, dx, dy) & whole;
    if (part.isEmpty())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap pixmap((QSizeF(part.size()) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    m_target->render(&pixmap, QPoint(), QRegion(part), QWidget::DrawChildren);
    const QPoint offset = part.topLeft();
    // The spring overshoots a little: the picture grows past its size, but never past opaque.
    const qreal scale = m_fromScale + (1 - m_fromScale) * m_progress;
    const QPointF shift = m_fromOffset * (1 - m_progress);
    const QPointF centre = QRectF(whole).center();
    painter->save();
    painter->setOpacity(painter->opacity() * clamped(m_progress));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QTransform motion;
    motion.translate(centre.x() + shift.x(), centre.y() + shift.y());
    motion.scale(scale, scale);
    motion.translate(-centre.x(), -centre.y());
    painter->setWorldTransform(motion, true);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void enter(QWidget* widget, Curve curve, qreal fromScale)
{
    if (!widget || Theme::reduceMotion())
        return;
    auto* effect = new MotionEffect(widget, fromScale, QPointF());
    widget->setGraphicsEffect(effect); // replaces (and deletes) any earlier one
    // The animation belongs to the widget: replacing the effect must not delete the animation
    // while it reports.
    auto* animation = new QVariantAnimation(widget);
    configure(animation, curve);
    const QPointer<MotionEffect> guard(effect);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, [guard](const QVariant& value) {
        if (guard)
            guard->setProgress(value.toReal());
    });
    QObject::connect(animation, &QAbstractAnimation::finished, widget, [widget, guard] {
        if (guard && widget->graphicsEffect() == guard)
            widget->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- CardGhost ------------------------------------------------------------------------------------

CardGhost* CardGhost::of(QWidget* card, const QUuid& after, QWidget* parent)
{
    const QRect part = shownPart(card);
    return new CardGhost(part.isEmpty() ? QPixmap() : card->grab(part), part.topLeft(), card->size(), after,
                         parent);
}

CardGhost::CardGhost(const QPixmap& picture, QPoint pictureAt, QSize cardSize, const QUuid& after,
                     QWidget* parent)
    : QWidget(parent)
    , m_picture(picture)
    , m_pictureAt(pictureAt)
    , m_cardSize(cardSize)
    , m_after(after)
    , m_fullHeight(cardSize.height())
    , m_collapse(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("leavingCard"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(m_fullHeight);
    configure(m_collapse, Curve::spring);
    connect(m_collapse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        setFixedHeight(std::max(0, int(std::lround(m_fullHeight * (1 - m_progress)))));
        update();
    });
    connect(m_collapse, &QAbstractAnimation::finished, this, [this] {
        hide();
        emit collapsed();
        deleteLater();
    });
}

void CardGhost::start()
{
    if (m_collapse->state() == QAbstractAnimation::Stopped)
        m_collapse->start();
}

QSize CardGhost::sizeHint() const
{
    return {m_cardSize.width(), height()};
}

QSize CardGhost::minimumSizeHint() const
{
    return {0, height()};
}

void CardGhost::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(clamped(1 - m_progress));
    // The card keeps its size and its centre on the ghost's centre as the space closes; the
    // picture stands where it showed in the card.
    const QSizeF size(m_cardSize);
    const QPointF centre = QRectF(rect()).center();
    const qreal scale = 1 - (1 - cardScale) * clamped(m_progress);
    p.translate(centre);
    p.scale(scale, scale);
    p.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2) + QPointF(m_pictureAt), m_picture);
}

// --- Cross-fade of the window of terms ----------------------------------------------------------

ShownPicture grabShown(QWidget* area)
{
    const QRect part = shownPart(area);
    if (part.isEmpty())
        return {};
    return {area->grab(part), part.topLeft()};
}

void crossFade(QWidget* area, QWidget* content, const ShownPicture& before, int direction)
{
    endCrossFade(area, content);
    QWidget* stage = area->parentWidget();
    if (Theme::reduceMotion() || before.picture.isNull() || !stage)
        return;
    const QPointF slide(direction < 0 ? windowSlide : -windowSlide, 0);
    // The picture lies over the part of the area it was taken of, in the area's parent, at its
    // own size: the area may have grown shorter, and the picture is not cut off while it fades.
    auto* overlay = new SnapshotOverlay(before.picture, slide, stage);
    overlay->setGeometry(QRect(area->pos() + before.at, before.picture.deviceIndependentSize().toSize()));
    overlay->raise();
    overlay->show();
    auto* effect = new MotionEffect(content, 1.0, -slide);
    content->setGraphicsEffect(effect);

    auto* animation = new QVariantAnimation(overlay);
    configure(animation, Curve::easeOut);
    const QPointer<MotionEffect> guard(effect);
    QObject::connect(animation, &QVariantAnimation::valueChanged, overlay,
                     [overlay, guard](const QVariant& value) {
                         overlay->setProgress(value.toReal());
                         if (guard)
                             guard->setProgress(value.toReal());
                     });
    const QPointer<QWidget> shown(content);
    QObject::connect(animation, &QAbstractAnimation::finished, overlay, [overlay, guard, shown] {
        if (shown && guard && shown->graphicsEffect() == guard)
            shown->setGraphicsEffect(nullptr);
        overlay->hide();
        overlay->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void endCrossFade(QWidget* area, QWidget* content)
{
    if (QWidget* stage = area->parentWidget()) {
        for (QWidget* overlay : stage->findChildren<QWidget*>(overlayName, Qt::FindDirectChildrenOnly))
            delete overlay; // with its animation
    }
    if (content && qobject_cast<MotionEffect*>(content->graphicsEffect()))
        content->setGraphicsEffect(nullptr);
}

} // namespace BoardMotion
