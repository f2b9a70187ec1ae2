#pragma once

#include <QWidget>

class FeatureTourView;

// The "Feature Tour" window (id "feature-tour"), 760×560, holding the tour; Done and Escape close it.
class FeatureTourWindow : public QWidget {
    Q_OBJECT
public:
    explicit FeatureTourWindow(QWidget* parent = nullptr);

    FeatureTourView* tour() const { return m_tour; }

private:
    FeatureTourView* m_tour;
};
