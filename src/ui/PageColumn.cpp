#include "ui/PageColumn.h"

#include "ui/Theme.h"
#include "ui/TopColumnLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

PageColumn PageColumn::make()
{
    PageColumn result;
    result.page = new QWidget;
    result.page->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(result.page);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setSpacing(0);
    result.column = new QWidget(result.page);
    result.column->setMaximumWidth(maximumWidth);
    centring->addStretch(0);
    centring->addWidget(result.column, 1);
    centring->addStretch(0);
    result.layout = new TopColumnLayout(result.column);
    result.layout->setContentsMargins(padding, padding, padding, padding);
    result.layout->setSpacing(spacing);
    return result;
}

PageColumn PageColumn::makeIn(QWidget* host)
{
    PageColumn result = make();
    showIn(host, result.page);
    return result;
}

void PageColumn::showIn(QWidget* host, QWidget* page)
{
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(host);
    setUpScrollArea(scroll);
    outer->addWidget(scroll);
    scroll->setWidget(page);
}

void PageColumn::setUpScrollArea(QScrollArea* scroll)
{
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Not a Tab stop of its own: it would take the focus without showing it, and keys typed
    // then would go nowhere. A control that gets the focus inside is scrolled into view.
    scroll->setFocusPolicy(Qt::NoFocus);
}

QWidget* PageColumn::header(const QString& title, const QString& note, QWidget* parent, QLabel** noteLabel)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* titleLabel = new QLabel(title, box);
    QFont large = titleLabel->font();
    large.setPointSizeF(large.pointSizeF() * 1.9);
    large.setBold(true);
    titleLabel->setFont(large);
    auto* label = new QLabel(note, box);
    label->setWordWrap(true);
    QFont callout = label->font();
    callout.setPointSizeF(callout.pointSizeF() * 0.95);
    label->setFont(callout);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    layout->addWidget(titleLabel);
    layout->addWidget(label);
    if (noteLabel)
        *noteLabel = label;
    return box;
}

void PageColumn::replacePage(QScrollArea* scroll, QWidget* page)
{
    const int scrolled = scroll->verticalScrollBar()->value();
    QWidget* old = scroll->takeWidget();
    scroll->setWidget(page);
    if (old) {
        old->hide();
        old->setParent(scroll);
        old->deleteLater();
    }
    page->adjustSize();
    scroll->verticalScrollBar()->setValue(scrolled);
}
