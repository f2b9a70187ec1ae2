#include "ui/PageWithList.h"

#include "ui/LazyCardList.h"
#include "ui/PageColumn.h"
#include "ui/TallLayout.h"

#include <QWidget>

QWidget* PageWithList::make(QWidget* page, LazyCardList* list, int gap)
{
    auto* host = new QWidget;
    auto* stack = new TallLayout(Qt::Vertical, host);
    // The list stands in the page column's place: as wide as the column's content, centred, and
    // in place of the column's bottom padding.
    stack->setSpacing(gap - PageColumn::padding);
    stack->addWidget(page);
    auto* listColumn = new TallLayout(Qt::Vertical);
    listColumn->setContentsMargins(PageColumn::padding, 0, PageColumn::padding, PageColumn::padding);
    list->setMaximumWidth(PageColumn::maximumWidth - 2 * PageColumn::padding);
    listColumn->addWidget(list, 0, Qt::AlignHCenter);
    stack->addLayout(listColumn);
    return host;
}

QWidget* PageWithList::centred(QWidget* content, int maximumWidth)
{
    auto* host = new QWidget;
    auto* centring = new TallLayout(Qt::Vertical, host);
    content->setMaximumWidth(maximumWidth);
    centring->addWidget(content, 0, Qt::AlignHCenter);
    return host;
}
