/*
 * Fills a SurfaceCard with two HorizontalBarChart views built from one DegreeAuditResult: credit
 * totals from DegreeProgress::creditBars and requirement counts from DegreeProgress::statusBars,
 * each under a heading and a callout. Each DegreeProgress bar becomes a HorizontalBarChart::Bar
 * whose colour comes from its tone through the card's palette, and whose accessible value adds a
 * unit to the text shown at the bar's end. The charts are built once and can be reached through
 * creditChart and statusChart.
 */
#include "audit/views/DegreeProgressCharts.h"

#include "audit/DegreeProgress.h"
#include "audit/views/HorizontalBarChart.h"
#include "audit/views/ProgressColors.h"
#include "ui/TypeScale.h"

#include <QVBoxLayout>

using namespace TypeScale;

DegreeProgressCharts::DegreeProgressCharts(const DegreeAuditResult& audit, QWidget* parent)
    : SurfaceCard(QStringLiteral("Degree progress at a glance"), std::nullopt, 16, parent)
{
    setObjectName(QStringLiteral("degreeProgressCharts"));
    TopColumnLayout* column = contentLayout();
    // Wrapped texts take the card's whole width.
    column->setFillsWidth(true);
    column->setSpacing(16);
    const QPalette pal = palette();

    column->addWidget(label(QStringLiteral("Credits by evidence"), TextStyle::headline, this));
    column->addWidget(
        label(QStringLiteral("These categories are separate. The program minimum is 33 credits; "
                             "planned and in-progress credits are not earned."),
              TextStyle::callout, this, true));
    QList<HorizontalBarChart::Bar> creditBars;
    for (const DegreeProgress::CreditBar& bar : DegreeProgress::creditBars(audit)) {
        // Formatted once and used twice: as the text at the bar's end, and with " credits" added
        // as its accessible value. If decimalText gives "27", a screen reader hears "27 credits".
        const QString value = decimalText(bar.value);
        // The decimal value is converted to double only for drawing; the text keeps decimalText's
        // form.
        creditBars.append({bar.label, bar.value.toDouble(), value, toneColor(bar.tone, pal),
                           value + QStringLiteral(" credits")});
    }
    // countsOnly is false because credit values can be fractional, so the value axis uses six
    // evenly spaced ticks rather than whole-number steps.
    m_credits = new HorizontalBarChart(QStringLiteral("Credits by evidence"), creditBars, 160, false, this);
    column->addWidget(m_credits);

    column->addWidget(divider(this));

    column->addWidget(label(QStringLiteral("Requirement statuses"), TextStyle::headline, this));
    column->addWidget(label(QStringLiteral("Each bar counts requirements, not courses or credits."),
                            TextStyle::callout, this, true));
    QList<HorizontalBarChart::Bar> statusBars;
    for (const DegreeProgress::StatusBar& bar : DegreeProgress::statusBars(audit)) {
        const QString count = QString::number(bar.count);
        statusBars.append({::title(bar.status), double(bar.count), count,
                           toneColor(DegreeProgress::statusTone(bar.status), pal),
                           count + QStringLiteral(" requirements")});
    }
    // Counts are whole numbers, so countsOnly is true and the axis marks whole numbers only.
    m_statuses = new HorizontalBarChart(QStringLiteral("Requirement statuses"), statusBars, 180, true, this);
    column->addWidget(m_statuses);
}
