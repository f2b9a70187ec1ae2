/*
 * Draws one term column of the board as a faint rounded fill with a border that eases between
 * idle, targeted and refused, and passes plain-text drags on as signals. setBorder records the
 * border as drawn at that moment as the fade's start and runs the animation; each frame stores its
 * value in m_progress and repaints, and shownColor and shownWidth blend from the start toward the
 * new border only while the fade runs. Drag events react only to mime data that holds text; the
 * board listening to dragEntered, dragLeft and textDropped decides what a drop means.
 */
#include "placements/views/TermColumn.h"

#include "placements/views/BoardMotion.h"
#include "ui/TallLayout.h"
#include "ui/Theme.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

TermColumn::TermColumn(AcademicTerm term, QWidget* parent)
    : QWidget(parent)
    , m_term(term)
    , m_layout(new TallLayout(Qt::Vertical, this))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("termColumn"));
    setAcceptDrops(true);
    setFixedWidth(columnWidth);
    setMinimumHeight(440);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(10);
    BoardMotion::configure(m_fade, BoardMotion::Curve::easeOut);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The frame's value is read as the fraction of the way from the old border to the new one
        // by shownColor and shownWidth, which paintEvent calls.
        m_progress = value.toReal();
        update();
    });
}

QColor TermColumn::borderColor(Border border) const
{
    switch (border) {
    case Border::refused:
        return Theme::red.resolve(this);
    case Border::targeted:
        return Theme::teal.resolve(this);
    case Border::idle:
        break;
    }
    // Each colour is resolved at call time, so a palette change shows on the next paint even
    // without a fade.
    return Theme::primary(palette(), 0.08);
}

void TermColumn::setBorder(Border border)
{
    if (border == m_border)
        return;
    // A new fade starts from wherever the last one had got to.
    m_fromColor = shownColor();
    m_fromWidth = shownWidth();
    m_border = border;
    // Stopping first lets a fade that is already running restart from the snapshot above. With
    // reduced motion or a hidden column, progress stays 1 and nothing runs, so the new border
    // shows at once.
    m_fade->stop();
    m_progress = 1;
    if (!Theme::reduceMotion() && isVisible()) {
        m_progress = 0;
        m_fade->start();
    }
    update();
}

QColor TermColumn::shownColor() const
{
    // At rest the colour is the palette's of now (it follows the appearance).
    const QColor to = borderColor(m_border);
    // Outside a running fade the result is simply the target, so the snapshot and progress are
    // ignored.
    if (m_fade->state() != QAbstractAnimation::Running)
        return to;
    const auto mix = [this](float from, float to) { return from + (to - from) * float(m_progress); };
    return QColor::fromRgbF(mix(m_fromColor.redF(), to.redF()), mix(m_fromColor.greenF(), to.greenF()),
                            mix(m_fromColor.blueF(), to.blueF()), mix(m_fromColor.alphaF(), to.alphaF()));
}

qreal TermColumn::shownWidth() const
{
    const qreal to = borderWidth(m_border);
    if (m_fade->state() != QAbstractAnimation::Running)
        return to;
    // Idle to targeted eases the width from 1 to 2, so at progress 0.5 it is 1.5.
    return m_fromWidth + (to - m_fromWidth) * m_progress;
}

void TermColumn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal width = shownWidth();
    // The pen is centred on the path, so an inset of half its width keeps the stroke inside the
    // widget: width 2 gives an inset of 1.
    const qreal inset = width / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 14, 14);
    p.fillPath(shape, Theme::primary(palette(), 0.04));
    p.setPen(QPen(shownColor(), width));
    p.drawPath(shape);
}

void TermColumn::dragEnterEvent(QDragEnterEvent* event)
{
    // Leaving a drag without text unaccepted means the column neither emits dragEntered nor
    // accepts its moves or drop.
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    emit dragEntered();
}

void TermColumn::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TermColumn::dragLeaveEvent(QDragLeaveEvent*)
{
    emit dragLeft();
}

void TermColumn::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    emit textDropped(event->mimeData()->text());
}
