#include "ui/ControlIdentity.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>

QString controlShownText(const QWidget* widget)
{
    const QVariant text = widget->property("text");
    if (text.isValid() && text.canConvert<QString>())
        return text.toString();
    return widget->accessibleName();
}

ControlIdentity ControlIdentity::of(const QWidget* control)
{
    return {control->metaObject()->className(), control->objectName(), controlShownText(control)};
}

bool ControlIdentity::matches(const QWidget* widget) const
{
    return widget->metaObject()->className() == className && widget->objectName() == name &&
           controlShownText(widget) == text;
}

qint64 squaredDistance(QPoint from, QPoint to)
{
    const QPoint offset = to - from;
    return qint64(offset.x()) * offset.x() + qint64(offset.y()) * offset.y();
}

namespace {

QRect placeOf(const QWidget* widget, const QWidget* from)
{
    return QRect(widget->mapTo(from, QPoint()), widget->size());
}

QList<QWidget*> alikeUnder(const QWidget* scope, const ControlIdentity& identity,
                           const ControlTrace::Accept& accept)
{
    QList<QWidget*> alike;
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (identity.matches(w) && accept(w))
            alike << w;
    }
    return alike;
}

} // namespace

ControlTrace ControlTrace::of(QWidget* control, const QWidget* from, const Accept& accept)
{
    ControlTrace trace;
    trace.identity = ControlIdentity::of(control);
    trace.place = placeOf(control, from);
    const QList<QWidget*> alike = alikeUnder(from, trace.identity, accept);
    trace.index = std::max<qsizetype>(0, alike.indexOf(control));
    trace.alikeCount = alike.size();
    return trace;
}

QWidget* ControlTrace::nearestIn(const QWidget* scope, const QWidget* from, const Accept& accept) const
{
    QWidget* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!accept(w))
            continue;
        const qint64 distance = squaredDistance(place.center(), placeOf(w, from).center());
        if (distance < best) {
            best = distance;
            nearest = w;
        }
    }
    return nearest;
}

QWidget* ControlTrace::successorIn(const QWidget* scope, const QWidget* from, const Accept& accept) const
{
    const QList<QWidget*> alike = alikeUnder(scope, identity, accept);
    if (alike.isEmpty())
        return nullptr;
    if (alike.size() == alikeCount)
        return alike.at(index);
    return nearestIn(scope, from, [&alike](const QWidget* w) {
        return std::find(alike.cbegin(), alike.cend(), w) != alike.cend();
    });
}
