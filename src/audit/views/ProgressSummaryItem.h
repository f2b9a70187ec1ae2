#pragma once

#include "audit/DegreeAuditResult.h"

#include <QWidget>

class ProgressPie;
class StatusBadge;

// One requirement tile of the "Academic progress" card: the requirement's name, a small pie of
// its course slots (verified at full radius, the rest slightly smaller), its aggregate status
// badge and a one-line summary such as "1 of 3 verified · 1 planned". For assistive technology it
// is one element named by the title, described by the status and the summary.
class ProgressSummaryItem : public QWidget {
    Q_OBJECT
public:
    ProgressSummaryItem(const QString& title, const QList<RequirementResult>& results, bool catalogAssumed,
                        QWidget* parent = nullptr);

    ProgressPie* pie() const { return m_pie; }
    StatusBadge* badge() const { return m_badge; }
    QString summaryText() const { return m_summary; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressPie* m_pie;
    StatusBadge* m_badge;
    QString m_summary;
};
