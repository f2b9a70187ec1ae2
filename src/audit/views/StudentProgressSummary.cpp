/*
 * Builds the compact "Academic progress" card from a fresh audit of the student, which lives only
 * as a local in the constructor. The card shows a catalog caption or, when the catalog year was
 * assumed, a berry warning with a button that emits editRequested. Below that come a credits row
 * with meter, count and badge, a GPA row, an optional breakdown, one tile per requirement, a
 * colour legend and a footer. The card's buttons only emit signals, leaving their handling to the
 * owner.
 */
#include "audit/views/StudentProgressSummary.h"

#include "audit/DegreeAudit.h"
#include "audit/ProgressSummary.h"
#include "audit/views/ProgressColors.h"
#include "audit/views/ProgressSummaryItem.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/FlowLayout.h"
#include "ui/StatusBadge.h"
#include "ui/ThemedProgressMeter.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TypeScale;

namespace {

// Callout text at medium weight, kept on one line as the leading label of a row.
QLabel* mediumLabel(const QString& text, QWidget* parent)
{
    auto* shown = label(text, TextStyle::callout, parent);
    QFont medium = shown->font();
    medium.setWeight(QFont::Medium);
    shown->setFont(medium);
    shown->setWordWrap(false);
    return shown;
}

// A filled circle of 8 × 8 points and its label.
QWidget* legendEntry(const QString& text, const QColor& color, QWidget* parent)
{
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* dot = new QLabel(entry);
    // The parent must not be null, since its ratio is read here. The pixmap is sized in device
    // pixels and tagged with that ratio so the 8-point dot stays sharp; at a ratio of 2 it holds
    // 16 × 16 pixels.
    const qreal dpr = parent->devicePixelRatioF();
    QPixmap pixmap(QSize(8, 8) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, 8, 8));
    p.end();
    dot->setPixmap(pixmap);
    // A fixed size in points, so the layout neither stretches nor shrinks the dot.
    dot->setFixedSize(8, 8);
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto* name = label(text, TextStyle::caption, entry, true);
    name->setWordWrap(false);
    row->addWidget(name, 0, Qt::AlignVCenter);
    return entry;
}

} // namespace

StudentProgressSummary::StudentProgressSummary(const ModelContext& context, const Student& student,
                                               bool offersDegreeProgress, QWidget* parent)
    : SurfaceCard(QStringLiteral("Academic progress"), std::nullopt, 16, parent)
{
    setObjectName(QStringLiteral("academicProgress"));
    TopColumnLayout* column = contentLayout();
    // Wrapped texts take the card's whole width.
    column->setFillsWidth(true);
    column->setSpacing(14);
    const QPalette pal = palette();

    const DegreeAuditResult audit = DegreeAudit::audit(student, context.fetchOrEmpty<CatalogCourse>(),
                                                       context.fetchOrEmpty<RequirementGroup>());

    // 1. Which catalog applied, or why none did.
    if (!audit.catalogYearAssumed) {
        // When the catalog year was not assumed, only the caption line about the catalog is shown.
        column->addWidget(
            label(ProgressSummary::catalogLine(student, audit), TextStyle::caption, this, true));
    } else {
        // An assumed catalog year gets a warning symbol, a berry message and a button that
        // forwards its click as editRequested.
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        const QColor berry = Theme::berry.resolve(this);
        auto* message =
            label(ProgressSummary::catalogApplicabilityMessage(student), TextStyle::callout, this);
        message->setObjectName(QStringLiteral("catalogApplicability"));
        setTextColor(message, berry);
        row->addWidget(symbolLabel(u"exclamationmark.triangle", berry, message->font(), this), 0,
                       Qt::AlignTop);
        row->addWidget(message, 1, Qt::AlignTop);
        m_setCatalogYear = new QPushButton(QStringLiteral("Set catalog year\u2026"), this);
        connect(m_setCatalogYear, &QPushButton::clicked, this, &StudentProgressSummary::editRequested);
        row->addWidget(m_setCatalogYear, 0, Qt::AlignTop);
        column->addLayout(row);
    }

    // 2. Credits and GPA.
    auto* figures = new QVBoxLayout;
    figures->setSpacing(8);
    auto* creditRow = new QHBoxLayout;
    creditRow->setSpacing(10);
    creditRow->addWidget(mediumLabel(QStringLiteral("Credits"), this));
    // The meter draws the audit's credit fraction in green and is capped at 220 wide, so the count
    // and badge stay close to it.
    auto* meter = new ThemedProgressMeter(ProgressSummary::creditFraction(audit), Theme::green, this);
    meter->setObjectName(QStringLiteral("creditMeter"));
    meter->setMaximumWidth(220);
    meter->setAccessibleName(QStringLiteral("Credits"));
    creditRow->addWidget(meter, 1);
    auto* count = label(ProgressSummary::creditCountText(audit), TextStyle::caption, this, true);
    count->setObjectName(QStringLiteral("creditCount"));
    count->setWordWrap(false);
    creditRow->addWidget(count);
    creditRow->addWidget(requirementStatusBadge(audit.creditStatus, this));
    // Once the meter reaches its 220 maximum, this spacer takes the remaining width, keeping the
    // badge beside the count.
    creditRow->addStretch(0);
    figures->addLayout(creditRow);

    auto* gpaRow = new QHBoxLayout;
    gpaRow->setSpacing(10);
    gpaRow->addWidget(mediumLabel(QStringLiteral("GPA"), this));
    // With no recorded GPA the value reads "Not recorded", while the minimum and the status badge
    // are still shown.
    const auto gpa = student.gpa();
    auto* gpaValue =
        label(gpa ? decimalText(*gpa) : QStringLiteral("Not recorded"), TextStyle::callout, this);
    gpaValue->setObjectName(QStringLiteral("gpaValue"));
    gpaValue->setWordWrap(false);
    gpaRow->addWidget(gpaValue);
    auto* minimum = label(QStringLiteral("minimum ") + decimalText(DegreeAudit::minimumGPA),
                          TextStyle::caption, this, true);
    minimum->setWordWrap(false);
    gpaRow->addWidget(minimum);
    gpaRow->addWidget(requirementStatusBadge(audit.gpaStatus, this));
    gpaRow->addStretch(1);
    figures->addLayout(gpaRow);

    const QString breakdown = ProgressSummary::breakdownText(audit);
    // An empty breakdown adds no line at all instead of an empty caption.
    if (!breakdown.isEmpty()) {
        auto* line = label(breakdown, TextStyle::caption, this, true);
        line->setObjectName(QStringLiteral("creditBreakdown"));
        figures->addWidget(line);
    }
    column->addLayout(figures);

    // 3. One tile per requirement.
    auto* tiles = new QWidget(this);
    tiles->setObjectName(QStringLiteral("requirementTiles"));
    auto* grid = new AdaptiveGridLayout(150, 12, 14, tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    // Tiles in one row are made equally tall, so their pies and badges line up.
    grid->setRowItemsShareHeight(true);
    for (const RequirementResult& requirement : audit.requirements)
        grid->addWidget(
            new ProgressSummaryItem(requirement.name, {requirement}, audit.catalogYearAssumed, tiles));
    // Hidden when there are no requirements, so no empty block takes space.
    tiles->setVisible(!audit.requirements.isEmpty());
    column->addWidget(tiles);

    // 4. Legend of the pie colours.
    auto* legendHost = new QWidget(this);
    auto* legend = new FlowLayout(14, 6, legendHost);
    legend->setContentsMargins(0, 0, 0, 0);
    // Counts are zero because these segments only supply the label, tone and opacity for the dots.
    // The secondary opacities 0.45 and 0.2 tell planned apart from remaining.
    const QList<ProgressSummary::PieSegment> kinds{
        {QStringLiteral("Verified"), 0, ProgressTone::green, 1.0, true},
        {QStringLiteral("Needs verification"), 0, ProgressTone::berry, 1.0, false},
        {QStringLiteral("Underway"), 0, ProgressTone::blue, 1.0, false},
        {QStringLiteral("Planned"), 0, ProgressTone::secondary, 0.45, false},
        {QStringLiteral("Remaining"), 0, ProgressTone::secondary, 0.2, false},
    };
    for (const auto& kind : kinds)
        legend->addWidget(legendEntry(kind.label, toneColor(kind.tone, pal, kind.opacity), legendHost));
    column->addWidget(legendHost);

    // 5. Footer.
    if (offersDegreeProgress) {
        // When degree progress is on offer, a flat button emits openDegreeProgressRequested.
        // Otherwise, a longer caption points to the tab in text only.
        auto* footer = new QHBoxLayout;
        footer->addWidget(label(QStringLiteral("Planned and underway courses never count as completed."),
                                TextStyle::caption, this, true),
                          1);
        m_openDegreeProgress = new QPushButton(QStringLiteral("Open Degree progress \u2192"), this);
        m_openDegreeProgress->setFlat(true);
        m_openDegreeProgress->setCursor(Qt::PointingHandCursor);
        m_openDegreeProgress->setFont(TypeScale::font(this, TextStyle::caption));
        // The style sheet strips the button's frame and colours its text teal, so it reads as a
        // link.
        m_openDegreeProgress->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 0; }")
                .arg(Theme::teal.resolve(this).name()));
        connect(m_openDegreeProgress, &QPushButton::clicked, this,
                &StudentProgressSummary::openDegreeProgressRequested);
        footer->addWidget(m_openDegreeProgress, 0, Qt::AlignVCenter);
        column->addLayout(footer);
    } else {
        column->addWidget(
            label(QStringLiteral("Open Degree progress for course-level evidence and audit issues. "
                                 "Planned and underway courses never count as completed."),
                  TextStyle::caption, this, true));
    }
}
