#pragma once

#include "audit/DegreeAuditResult.h"
#include "ui/SurfaceCard.h"

class HorizontalBarChart;

// The box "Degree progress at a glance": the student's credits by evidence (four bars) and the
// requirements by status (five bars), each a horizontal bar chart with its heading and caption.
class DegreeProgressCharts : public SurfaceCard {
    Q_OBJECT
public:
    explicit DegreeProgressCharts(const DegreeAuditResult& audit, QWidget* parent = nullptr);

    HorizontalBarChart* creditChart() const { return m_credits; }
    HorizontalBarChart* statusChart() const { return m_statuses; }

private:
    HorizontalBarChart* m_credits;
    HorizontalBarChart* m_statuses;
};
