#include "app/views/OpeningView.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

OpeningView::OpeningView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // indeterminate
    bar->setTextVisible(false);
    bar->setFixedWidth(180);
    bar->setAccessibleName(QStringLiteral("Opening advising data…"));
    auto* label = new QLabel(QStringLiteral("Opening advising data…"), this);
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
