#include "ui/TabOrder.h"

#include "ui/LazyCardList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace {

void collect(QLayout* layout, QList<QWidget*>& out, const QWidget* also);

// The Tab stops under widget in the order its layouts show them; also, when given, is put in its
// place among them though it is no Tab stop.
void collectWidget(QWidget* widget, QList<QWidget*>& out, const QWidget* also = nullptr)
{
    // Hidden and disabled widgets are put in their place too (Tab passes over them while they
    // are): one shown later, such as the date field and Clear button of an optional date once
    // "Set date" is pressed, then sits where its layout shows it and Tab goes on from it to the
    // control below, not to wherever it was first built.
    if (((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) || widget == also)
        out.append(widget);
    if (QLayout* layout = widget->layout())
        collect(layout, out, also);
    else if (auto* list = qobject_cast<LazyCardList*>(widget))
        for (QWidget* row : list->builtWidgets())
            collectWidget(row, out, also);
    else if (auto* scroll = qobject_cast<QScrollArea*>(widget); scroll && scroll->widget())
        collectWidget(scroll->widget(), out, also);
}

void collect(QLayout* layout, QList<QWidget*>& out, const QWidget* also)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            collectWidget(widget, out, also);
        else if (QLayout* inner = item->layout())
            collect(inner, out, also);
    }
}

bool layoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && layoutHolds(item->layout(), widget)))
            return true;
    }
    return false;
}

// The highest ancestor of widget from which collectWidget still reaches it: through layouts, the
// page of a scroll area and the rows of a lazy list, up to what holds its screen.
QWidget* layoutRoot(QWidget* widget)
{
    QWidget* top = widget;
    while (!top->isWindow()) {
        QWidget* parent = top->parentWidget();
        if (!parent)
            break;
        if (parent->layout() && layoutHolds(parent->layout(), top))
            top = parent;
        else if (auto* list = qobject_cast<LazyCardList*>(parent); list && list->builtWidgets().contains(top))
            top = parent;
        else if (auto* scroll = qobject_cast<QScrollArea*>(parent->parentWidget());
                 scroll && scroll->widget() == top)
            top = scroll;
        else
            break;
    }
    return top;
}

// Passes the focus from a widget that holds it though it is no Tab stop (a list that shows none of
// its controls) to the control that follows it on its screen, or that precedes it.
class TabOnFromWidget : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || !widget || !widget->hasFocus() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QObject::eventFilter(watched, event);
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        return passOn(widget, forward);
    }

private:
    static bool passOn(QWidget* from, bool forward)
    {
        QList<QWidget*> order;
        collectWidget(layoutRoot(from), order, from);
        const qsizetype at = order.indexOf(from);
        if (at < 0)
            return false;
        for (qsizetype i = at + (forward ? 1 : -1); i >= 0 && i < order.size(); i += forward ? 1 : -1) {
            QWidget* next = order.at(i);
            // Not what holds it (a scroll area it shows in), which would take the focus unseen.
            if (next != from && !next->isAncestorOf(from) && next->isVisible() && next->isEnabled() &&
                next->window() == from->window()) {
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }
};

} // namespace

void passFocusOnByTab(QWidget* widget)
{
    static QPointer<TabOnFromWidget> filter;
    if (!filter)
        filter = new TabOnFromWidget(qApp);
    widget->installEventFilter(filter);
}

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
