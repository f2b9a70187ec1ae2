#include "ui/AppStyle.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

#include <algorithm>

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

// The menu arrow after a button's text: its side and its distance from the text.
constexpr int menuArrowSide = 8;
constexpr int menuArrowGap = 6;

// A tool button showing text whose menu opens on a press (Fusion draws its arrow in a corner).
bool hasCornerMenuArrow(const QStyleOptionToolButton* button)
{
    return button && (button->features & QStyleOptionToolButton::HasMenu) &&
           !(button->features & QStyleOptionToolButton::MenuButtonPopup) && !button->text.isEmpty() &&
           button->toolButtonStyle != Qt::ToolButtonIconOnly;
}

// How wide a button's icon and text are drawn side by side.
int labelWidth(const QStyleOption* option, const QString& text, const QIcon& icon, QSize iconSize)
{
    int width = option->fontMetrics.horizontalAdvance(text);
    if (!icon.isNull())
        width += iconSize.width() + 4;
    return width;
}

void drawMenuArrow(const QStyle* style, const QStyleOption* option, int left, QPainter* painter,
                   const QWidget* widget)
{
    QStyleOption arrow = *option;
    arrow.rect = QRect(left, option->rect.center().y() - menuArrowSide / 2 + 1, menuArrowSide, menuArrowSide);
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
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
    if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        control == CC_ToolButton && hasCornerMenuArrow(tool)) {
        // The panel alone, then the label and the arrow after it, centred together.
        QStyleOptionToolButton panel = *tool;
        panel.features &= ~QStyleOptionToolButton::HasMenu;
        panel.text.clear();
        panel.icon = QIcon();
        QProxyStyle::drawComplexControl(control, &panel, painter, widget);
        QStyleOptionToolButton label = *tool;
        label.features &= ~QStyleOptionToolButton::HasMenu;
        const bool withIcon = label.toolButtonStyle != Qt::ToolButtonTextOnly;
        const int content = labelWidth(tool, tool->text, withIcon ? tool->icon : QIcon(), tool->iconSize);
        const int left = tool->rect.center().x() - (content + menuArrowGap + menuArrowSide) / 2;
        label.rect = QRect(left, tool->rect.top(), content, tool->rect.height());
        if (tool->state & (State_Sunken | State_On))
            label.rect.translate(pixelMetric(PM_ButtonShiftHorizontal, tool, widget),
                                 pixelMetric(PM_ButtonShiftVertical, tool, widget));
        proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
        drawMenuArrow(proxy(), tool, label.rect.right() + 1 + menuArrowGap, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_SpinBox || !Theme::isDark(option->palette))
        return;
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option); spin && spin->frame)
        strokeFrame(option, painter, 0.3, 2);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || !(button->features & QStyleOptionButton::HasMenu) || button->text.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionButton plain = *button;
    plain.features &= ~QStyleOptionButton::HasMenu;
    if (element == CE_PushButtonBevel) {
        // The arrow comes with the label.
        QProxyStyle::drawControl(element, &plain, painter, widget);
        return;
    }
    if (element != CE_PushButtonLabel) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const int content = labelWidth(button, button->text, button->icon, button->iconSize);
    const int left = button->rect.center().x() - (content + menuArrowGap + menuArrowSide) / 2;
    plain.rect = QRect(left, button->rect.top(), content, button->rect.height());
    QProxyStyle::drawControl(element, &plain, painter, widget);
    drawMenuArrow(proxy(), button, plain.rect.right() + 1 + menuArrowGap, painter, widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ToolButton && hasCornerMenuArrow(qstyleoption_cast<const QStyleOptionToolButton*>(option)))
        result.rwidth() += menuArrowGap + menuArrowSide;
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        type == CT_PushButton && button && (button->features & QStyleOptionButton::HasMenu)) {
        // Fusion leaves room for an arrow at the edge; the label and arrow need their own.
        const int needed = labelWidth(button, button->text, button->icon, button->iconSize) + menuArrowGap +
                           menuArrowSide + 2 * pixelMetric(PM_ButtonMargin, button, widget) +
                           2 * pixelMetric(PM_DefaultFrameWidth, button, widget);
        result.setWidth(std::max(result.width(), needed));
    }
    return result;
}
