/*
 * Wraps the tour view in its own top-level window. The fixed-size layout makes the window take the
 * tour's fixed size, and both Done from the tour and Escape close the window.
 */
#include "app/views/FeatureTourWindow.h"

#include "app/views/AppCommands.h"
#include "app/views/FeatureTourView.h"
#include "ui/ScreenFit.h"

#include <QShortcut>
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
    keepOnScreen(this);
    // Escape closes the tour, as it does every sheet.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    AppCommands::addCloseWindow(this);
}
