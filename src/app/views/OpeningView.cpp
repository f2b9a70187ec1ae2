/*
 * Builds the opening screen, a 32-pixel activity indicator above a caption in the theme's
 * secondary colour, with equal stretches above and below keeping both in the vertical middle.
 */
#include "app/views/OpeningView.h"

#include "ui/ActivityIndicator.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

OpeningView::OpeningView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* spinner = new ActivityIndicator(32, this);
    // The indicator carries the caption's words as its accessible name.
    spinner->setAccessibleName(QStringLiteral("Opening advising data…"));
    auto* label = new QLabel(QStringLiteral("Opening advising data…"), this);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
