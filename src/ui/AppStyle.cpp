#include "ui/AppStyle.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

namespace {

// A frame line the eye finds on a dark window and a dark field alike; the focused field keeps
// the style's own highlight.
void strokeFrame(const QStyleOption* option, QPainter* painter, qreal opacity, qreal radius)
{
    if (option->state & QStyle::State_HasFocus)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(Theme::primary(option->palette, opacity), 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->restore();
}

} // namespace

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (!Theme::isDark(option->palette))
        return;
    if (element == PE_FrameLineEdit || element == PE_IndicatorCheckBox)
        strokeFrame(option, painter, 0.3, 2);
    else if (element == PE_Frame &&
             (qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)))
        strokeFrame(option, painter, 0.3, 0);
    else if (element == PE_Frame)
        strokeFrame(option, painter, 0.18, 0);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_SpinBox || !Theme::isDark(option->palette))
        return;
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option); spin && spin->frame)
        strokeFrame(option, painter, 0.3, 2);
}
