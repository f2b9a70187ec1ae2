/*
 * Shows or hides one content widget at once, or by sliding it in from the top while fading it.
 * RevealFrame drives a QVariantAnimation whose values pass through apply into RevealLayout's
 * progress. While the layout is marked as moving, it reports only the uncovered share of the
 * content's natural height and places the content so that its bottom edge shows. moveTo starts a
 * move and settle ends it: settle drops the opacity effect, restores the content's size policy,
 * and hides the frame once the target is 0, emitting disappeared.
 */
#include "ui/RevealFrame.h"

#include "ui/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Lays the one content widget out at its natural size. Settled it is the content's own layout
// item in every respect; while moving it asks for the uncovered part of the content's height
// only and keeps the content's bottom edge on its own, so the content slides in from the top.
class RevealLayout : public QLayout {
public:
    explicit RevealLayout(QWidget* parent)
        : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~RevealLayout() override { delete m_item; }

    // Share of the content's natural height that shows while moving: 0 shows none and 1 shows all;
    // uncovered turns a value below 0 into no height.
    qreal progress = 1.0;
    // Set only between the start of an animated move and settle; while it is false, every query
    // passes straight through to the item.
    bool moving = false;

    void addItem(QLayoutItem* item) override
    {
        // Holds a single item: a second addItem deletes the first.
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override { return index == 0 ? std::exchange(m_item, nullptr) : nullptr; }

    Qt::Orientations expandingDirections() const override
    {
        if (!m_item)
            return {};
        // While moving, progress alone decides the height, so the layout never claims to grow
        // vertically.
        return moving ? m_item->expandingDirections() & Qt::Horizontal : m_item->expandingDirections();
    }
    // Height-for-width is off while moving, so the holder's height comes only from the uncovered
    // part in sizeHint.
    bool hasHeightForWidth() const override { return !moving && m_item && m_item->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return m_item ? m_item->heightForWidth(width) : -1; }
    int minimumHeightForWidth(int width) const override
    {
        return m_item ? m_item->minimumHeightForWidth(width) : -1;
    }

    QSize sizeHint() const override
    {
        if (!m_item)
            return {};
        const QSize hint = m_item->sizeHint();
        return moving ? QSize(hint.width(), uncovered()) : hint;
    }
    QSize minimumSize() const override
    {
        if (!m_item)
            return {};
        const QSize minimum = m_item->minimumSize();
        return moving ? QSize(minimum.width(), uncovered()) : minimum;
    }
    QSize maximumSize() const override
    {
        if (!m_item)
            return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
        const QSize maximum = m_item->maximumSize();
        return moving ? QSize(maximum.width(), uncovered()) : maximum;
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item)
            return;
        if (!moving) {
            m_item->setGeometry(rect);
            return;
        }
        const int natural = naturalHeight(rect.width());
        // Past the end of the spring the content stays at the top and the room below grows.
        const int top = std::min(0, rect.height() - natural);
        // Placed directly: a widget item would cut the content down to the room it is given.
        const QRect placed(rect.x(), rect.y() + top, rect.width(), natural);
        if (QWidget* content = m_item->widget())
            content->setGeometry(placed);
        else
            m_item->setGeometry(placed);
    }

private:
    int naturalHeight(int width) const
    {
        if (width > 0 && m_item->hasHeightForWidth())
            return m_item->heightForWidth(width);
        return std::max(m_item->minimumSize().height(),
                        std::min(m_item->sizeHint().height(), m_item->maximumSize().height()));
    }
    int uncovered() const
    {
        const QWidget* holder = parentWidget();
        // Before the holder has a width, the content's preferred width stands in for it.
        const int width = holder && holder->width() > 0 ? holder->width() : m_item->sizeHint().width();
        // Example: a natural height of 200 at progress 0.3 gives 60.
        return std::max(0, int(std::lround(naturalHeight(width) * progress)));
    }

    QLayoutItem* m_item = nullptr;
};

RevealLayout* revealLayout(const QWidget* holder)
{
    return static_cast<RevealLayout*>(holder->layout());
}

} // namespace

RevealFrame::RevealFrame(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_animation(new QVariantAnimation(this))
{
    auto* layout = new RevealLayout(this);
    layout->addWidget(content);
    setSizePolicy(content->sizePolicy());
    m_animation->setDuration(Theme::springDurationMs);
    m_animation->setEasingCurve(Theme::springCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, &RevealFrame::settle);
}

void RevealFrame::appear(bool animated)
{
    moveTo(1.0, animated);
}

void RevealFrame::disappear(bool animated)
{
    moveTo(0.0, animated);
}

bool RevealFrame::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void RevealFrame::moveTo(qreal target, bool animated)
{
    const bool wasHidden = isHidden();
    // A hidden frame starts from nothing shown, whatever progress it last had.
    if (wasHidden)
        m_progress = 0.0;
    // A repeat of the current target is ignored while that move runs or once it has arrived.
    if (m_target == target && (isAnimating() || m_progress == target))
        return;
    m_target = target;
    m_animation->stop();
    const bool onScreen = parentWidget() && parentWidget()->isVisible();
    // Reduced motion, a holder that is not on screen, or nothing left to move makes the frame
    // settle at once.
    if (!animated || Theme::reduceMotion() || !onScreen || m_progress == target) {
        settle();
        return;
    }

    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
    }
    // While it moves, the holder's height is the uncovered part and nothing else.
    setSizePolicy(QSizePolicy(m_content ? m_content->sizePolicy().horizontalPolicy() : QSizePolicy::Preferred,
                              QSizePolicy::Fixed));
    revealLayout(this)->moving = true;
    // What is going away takes no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, target == 0.0);
    apply(m_progress);
    if (wasHidden) {
        // A frame that was hidden starts at zero height before it shows, so it does not flash at
        // full size.
        resize(width(), 0);
        show();
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

void RevealFrame::apply(qreal progress)
{
    m_progress = progress;
    if (m_fade)
        m_fade->setOpacity(std::clamp(progress, 0.0, 1.0));
    revealLayout(this)->progress = progress;
    // The layout's hints changed, so the layout is invalidated and the parent's layout is asked to
    // recompute.
    layout()->invalidate();
    updateGeometry();
}

void RevealFrame::settle()
{
    m_animation->stop();
    m_progress = m_target;
    RevealLayout* layout = revealLayout(this);
    layout->progress = m_target;
    layout->moving = false;
    // Settled content is drawn directly: crisp text, nothing left translucent.
    setGraphicsEffect(nullptr);
    if (m_content)
        setSizePolicy(m_content->sizePolicy());
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    layout->invalidate();
    updateGeometry();
    // Only a target of 0 hides the frame; settling at 1 shows it, even when it was hidden and
    // appear was not animated.
    if (m_target == 0.0) {
        hide();
        emit disappeared();
    } else {
        show();
    }
}
