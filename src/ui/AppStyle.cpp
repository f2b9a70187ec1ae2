#include "ui/AppStyle.h"

#include "ui/FocusRing.h"
#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

#include <algorithm>

namespace {

// A frame line the eye finds on a dark window and a dark field alike.
void strokeFrame(const QStyleOption* option, QPainter* painter, qreal opacity, qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(Theme::primary(option->palette, opacity), 1.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->restore();
}

// Whether the control drawn with option shows its focus ring: the widget's own rule when there is
// one, else the option's focus state.
bool showsFocus(const QStyleOption* option, const QWidget* widget)
{
    if (!(option->state & QStyle::State_HasFocus))
        return false;
    return widget ? FocusRing::shown(widget) : true;
}

// A copy of option without the focus state, so the base style draws no focus cue of its own.
template<typename Option> Option withoutFocus(const Option& option)
{
    Option copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    return copy;
}

// A Tab stop that draws no focus of its own: the focus frame goes over it.
bool wantsFocusFrame(const QWidget* widget)
{
    if (qobject_cast<const QLabel*>(widget))
        return true;
    const auto* scroll = qobject_cast<const QAbstractScrollArea*>(widget);
    return scroll && !qobject_cast<const QAbstractItemView*>(widget) &&
           !qobject_cast<const QPlainTextEdit*>(widget) && !qobject_cast<const QTextEdit*>(widget);
}

bool isTextEditor(const QWidget* widget)
{
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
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
{
    FocusRing::followFocus();
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        if (showsFocus(option, widget))
            FocusRing::paint(painter, option->rect, option->palette, 4);
        return;
    }
    const bool dark = Theme::isDark(option->palette);
    if (element == PE_FrameLineEdit || element == PE_IndicatorCheckBox ||
        element == PE_IndicatorRadioButton) {
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            const QStyleOptionFrame plain = withoutFocus(*frame);
            QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        } else if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            const QStyleOptionButton plain = withoutFocus(*button);
            QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        } else {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        if (dark && element != PE_IndicatorRadioButton)
            strokeFrame(option, painter, 0.3, 2);
        if (element == PE_FrameLineEdit && showsFocus(option, widget))
            FocusRing::paint(painter, option->rect, option->palette, 3);
        return;
    }
    if (element == PE_PanelLineEdit) {
        // Fusion draws the frame from here too; it comes through PE_FrameLineEdit above.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            const QStyleOptionFrame plain = withoutFocus(*frame);
            QProxyStyle::drawPrimitive(element, &plain, painter, widget);
            if (frame->lineWidth > 0 && showsFocus(option, widget))
                FocusRing::paint(painter, option->rect, option->palette, 3);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_Frame)
        return;
    const bool textEditor = isTextEditor(widget);
    if (dark)
        strokeFrame(option, painter, textEditor ? 0.3 : 0.18, 0);
    // Text editors and lists show the focus on their frame (a list also on its current row).
    if ((textEditor || qobject_cast<const QAbstractItemView*>(widget)) && FocusRing::shown(widget))
        FocusRing::paint(painter, option->rect, option->palette, 2);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    if (element == CE_FocusFrame) {
        // The frame stands out from its control by the focus frame margins; the ring goes just
        // inside the control's edge, where a scroll area's sides are not cut off by its window.
        const auto* frame = qobject_cast<const QFocusFrame*>(widget);
        if (frame && FocusRing::shown(frame->widget())) {
            const int h = pixelMetric(PM_FocusFrameHMargin, option, widget);
            const int v = pixelMetric(PM_FocusFrameVMargin, option, widget);
            FocusRing::paint(painter, QRectF(option->rect.adjusted(h, v, -h, -v)), option->palette, 4);
        }
        return;
    }
    if (element == CE_PushButton) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            const QStyleOptionButton plain = withoutFocus(*button);
            QProxyStyle::drawControl(element, &plain, painter, widget);
            if (showsFocus(option, widget))
                FocusRing::paint(painter, option->rect, option->palette, 4);
            return;
        }
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || !(button->features & QStyleOptionButton::HasMenu) || button->text.isEmpty() ||
        (element != CE_PushButtonBevel && element != CE_PushButtonLabel)) {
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
    const int content = labelWidth(button, button->text, button->icon, button->iconSize);
    const int left = button->rect.center().x() - (content + menuArrowGap + menuArrowSide) / 2;
    plain.rect = QRect(left, button->rect.top(), content, button->rect.height());
    QProxyStyle::drawControl(element, &plain, painter, widget);
    drawMenuArrow(proxy(), button, plain.rect.right() + 1 + menuArrowGap, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const
{
    // Tool buttons, combo boxes and spin boxes are drawn without Fusion's focus cue, then the ring.
    qreal ringRadius = 4;
    if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        control == CC_ToolButton && tool) {
        const QStyleOptionToolButton plain = withoutFocus(*tool);
        if (hasCornerMenuArrow(tool))
            drawToolButtonWithArrowAfterText(plain, painter, widget);
        else
            QProxyStyle::drawComplexControl(control, &plain, painter, widget);
    } else if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
               control == CC_ComboBox && combo) {
        const QStyleOptionComboBox plain = withoutFocus(*combo);
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
    } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
               control == CC_SpinBox && spin) {
        const QStyleOptionSpinBox plain = withoutFocus(*spin);
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
        if (spin->frame && Theme::isDark(option->palette))
            strokeFrame(option, painter, 0.3, 2);
        ringRadius = 3;
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (showsFocus(option, widget))
        FocusRing::paint(painter, option->rect, option->palette, ringRadius);
}

// The panel alone, then the label and the arrow after it, centred together.
void AppStyle::drawToolButtonWithArrowAfterText(const QStyleOptionToolButton& tool, QPainter* painter,
                                                const QWidget* widget) const
{
    QStyleOptionToolButton panel = tool;
    panel.features &= ~QStyleOptionToolButton::HasMenu;
    panel.text.clear();
    panel.icon = QIcon();
    QProxyStyle::drawComplexControl(CC_ToolButton, &panel, painter, widget);
    QStyleOptionToolButton label = tool;
    label.features &= ~QStyleOptionToolButton::HasMenu;
    const bool withIcon = label.toolButtonStyle != Qt::ToolButtonTextOnly;
    const int content = labelWidth(&tool, tool.text, withIcon ? tool.icon : QIcon(), tool.iconSize);
    const int left = tool.rect.center().x() - (content + menuArrowGap + menuArrowSide) / 2;
    label.rect = QRect(left, tool.rect.top(), content, tool.rect.height());
    if (tool.state & (State_Sunken | State_On))
        label.rect.translate(pixelMetric(PM_ButtonShiftHorizontal, &tool, widget),
                             pixelMetric(PM_ButtonShiftVertical, &tool, widget));
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
    drawMenuArrow(proxy(), &tool, label.rect.right() + 1 + menuArrowGap, painter, widget);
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

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    // The focus frame lies over its control (a scroll area's page would hide it from below), and
    // unmasked: it draws its ring only, inside the control's edge.
    if (hint == SH_FocusFrame_AboveWidget)
        return 1;
    if (hint == SH_FocusFrame_Mask)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect AppStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    // A check box's or radio button's ring goes around its label with room for the label's text.
    if (element == SE_CheckBoxFocusRect || element == SE_RadioButtonFocusRect)
        return rect.adjusted(-3, -2, 3, 2) & option->rect;
    return rect;
}

void AppStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A text editor or a list draws its focus on its frame, which it does not repaint by itself
    // when the focus comes or goes; a scroll area or a label takes the focus frame.
    if (isTextEditor(widget) || qobject_cast<QAbstractItemView*>(widget) || wantsFocusFrame(widget))
        widget->installEventFilter(this);
}

void AppStyle::unpolish(QWidget* widget)
{
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool AppStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!wantsFocusFrame(widget)) {
            widget->update();
        } else if (event->type() == QEvent::FocusIn && widget->focusPolicy() != Qt::NoFocus) {
            if (!m_focusFrame)
                m_focusFrame = new QFocusFrame;
            m_focusFrame->setWidget(widget);
        } else if (m_focusFrame && m_focusFrame->widget() == widget) {
            m_focusFrame->setWidget(nullptr);
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}
