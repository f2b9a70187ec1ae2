#include "placements/views/TermColumn.h"

#include "ui/Theme.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

TermColumn::TermColumn(AcademicTerm term, QWidget* parent)
    : QWidget(parent)
    , m_term(term)
    , m_layout(new QVBoxLayout(this))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("termColumn"));
    setAcceptDrops(true);
    setFixedWidth(columnWidth);
    setMinimumHeight(440);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(10);
    m_layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_shownColor = borderColor(Border::idle);
    m_fade->setDuration(Theme::easeOutDurationMs);
    m_fade->setEasingCurve(Theme::easeOutCurve());
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shownColor = value.value<QColor>();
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
    return Theme::primary(palette(), 0.08);
}

void TermColumn::setBorder(Border border)
{
    if (border == m_border)
        return;
    m_border = border;
    m_shownWidth = border == Border::idle ? 1 : 2;
    m_fade->stop();
    if (Theme::reduceMotion()) {
        m_shownColor = borderColor(border);
        update();
        return;
    }
    m_fade->setStartValue(m_shownColor);
    m_fade->setEndValue(borderColor(border));
    m_fade->start();
}

void TermColumn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = m_shownWidth / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 14, 14);
    p.fillPath(shape, Theme::primary(palette(), 0.04));
    // The resting colour follows the palette; a drag's colour is the animated one.
    const QColor color = m_border == Border::idle && m_fade->state() != QAbstractAnimation::Running
                             ? borderColor(Border::idle)
                             : m_shownColor;
    p.setPen(QPen(color, m_shownWidth));
    p.drawPath(shape);
}

void TermColumn::dragEnterEvent(QDragEnterEvent* event)
{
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
