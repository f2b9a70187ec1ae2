#include "app/views/FeatureTourWindow.h"

#include "app/views/FeatureTourView.h"

#include <QVBoxLayout>

FeatureTourWindow::FeatureTourWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_tour(new FeatureTourView(this))
{
    setObjectName(QStringLiteral("feature-tour"));
    setWindowTitle(QStringLiteral("Feature Tour"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_tour);
    connect(m_tour, &FeatureTourView::doneRequested, this, &QWidget::close);
}
