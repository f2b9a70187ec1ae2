/*
 * Builds one requirement tile from audit results: a semibold centred heading, a 78-point pie whose
 * slices come from the slot counts of the results, the aggregate status badge, and a caption
 * summary capped at two lines. The summary is computed once in the initializer and reused for both
 * the caption and the accessible description. The tile paints its own rounded fill at 3% of the
 * primary ink. The pie's gap colour is that same fill blended over the surface, so the gaps
 * between sectors match the tile.
 */
#include "audit/views/ProgressSummaryItem.h"

#include "audit/ProgressSummary.h"
#include "audit/views/ProgressColors.h"
#include "audit/views/ProgressPie.h"
#include "ui/StatusBadge.h"
#include "ui/TypeScale.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace TypeScale;

namespace {

constexpr qreal fillOpacity = 0.03;

// The tile's background over the card's surface: the gaps between the pie's sectors show it.
QColor tileBackground(const QWidget* widget)
{
    const QColor surface = Theme::surface.resolve(widget);
    const QColor ink = Theme::primary(widget->palette());
    // The blend is done by hand so the result is opaque. With a white surface (1,1,1) and black
    // ink (0,0,0), each channel is 1 × 0.97 + 0 × 0.03 = 0.97, the colour the 0.03 fill in
    // paintEvent shows over the surface.
    return QColor::fromRgbF(surface.redF() * (1 - fillOpacity) + ink.redF() * fillOpacity,
                            surface.greenF() * (1 - fillOpacity) + ink.greenF() * fillOpacity,
                            surface.blueF() * (1 - fillOpacity) + ink.blueF() * fillOpacity);
}

} // namespace

ProgressSummaryItem::ProgressSummaryItem(const QString& title, const QList<RequirementResult>& results,
                                         bool catalogAssumed, QWidget* parent)
    : QWidget(parent)
    , m_summary(ProgressSummary::summaryText(results, catalogAssumed))
{
    setObjectName(QStringLiteral("progressSummaryItem"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(8);
    column->setAlignment(Qt::AlignTop);

    auto* heading = label(title, TextStyle::callout, this);
    QFont semibold = heading->font();
    semibold.setWeight(QFont::DemiBold);
    heading->setFont(semibold);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    heading->setMinimumHeight(34);
    column->addWidget(heading);

    const QPalette pal = palette();
    QList<ProgressPie::Slice> slices;
    for (const ProgressSummary::PieSegment& segment :
         ProgressSummary::segments(ProgressSummary::slotCounts(results, catalogAssumed), results)) {
        // Each segment's isVerified becomes the slice's emphasis, so only verified sectors reach
        // the pie's full radius.
        slices.append({segment.label, segment.count, toneColor(segment.tone, pal, segment.opacity),
                       segment.isVerified});
    }
    m_pie = new ProgressPie(slices, tileBackground(this), 78, this);
    column->addWidget(m_pie, 0, Qt::AlignHCenter);

    const RequirementStatus status = ProgressSummary::aggregateStatus(results);
    m_badge = requirementStatusBadge(status, this);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);

    auto* summary = label(m_summary, TextStyle::caption, this, true);
    summary->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    summary->setMaximumHeight(2 * summary->fontMetrics().lineSpacing() + 2);
    column->addWidget(summary);

    setAccessibleName(title);
    setAccessibleDescription(::title(status) + QStringLiteral(". ") + m_summary + QStringLiteral("."));
}

void ProgressSummaryItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(shape, Theme::primary(palette(), fillOpacity));
}
