#include "ui/TabOrder.h"

#include "ui/LazyCardList.h"

#include <QLayout>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace {

void collect(QLayout* layout, QList<QWidget*>& out);

void collectWidget(QWidget* widget, QList<QWidget*>& out)
{
    // Hidden and disabled widgets are put in their place too (Tab passes over them while they
    // are): one shown later, such as the date field and Clear button of an optional date once
    // "Set date" is pressed, then sits where its layout shows it and Tab goes on from it to the
    // control below, not to wherever it was first built.
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
        out.append(widget);
    if (QLayout* layout = widget->layout())
        collect(layout, out);
    else if (auto* list = qobject_cast<LazyCardList*>(widget))
        for (QWidget* row : list->builtWidgets())
            collectWidget(row, out);
    else if (auto* scroll = qobject_cast<QScrollArea*>(widget); scroll && scroll->widget())
        collectWidget(scroll->widget(), out);
}

void collect(QLayout* layout, QList<QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            collectWidget(widget, out);
        else if (QLayout* inner = item->layout())
            collect(inner, out);
    }
}

} // namespace

void setTabOrderFromLayouts(QWidget* root)
{
    QList<QWidget*> widgets;
    collectWidget(root, widgets);
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void setTabOrderFromLayoutsSoon(QWidget* root)
{
    static constexpr char pending[] = "_orvaneTabOrderPending";
    if (root->property(pending).toBool())
        return;
    root->setProperty(pending, true);
    QTimer::singleShot(0, root, [root] {
        root->setProperty(pending, false);
        setTabOrderFromLayouts(root);
    });
}
