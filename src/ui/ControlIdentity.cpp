#include "ui/ControlIdentity.h"

#include <QVariant>
#include <QWidget>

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
