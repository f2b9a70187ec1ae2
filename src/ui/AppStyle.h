#pragma once

#include <QPointer>
#include <QProxyStyle>

class QFocusFrame;
class QStyleOptionToolButton;

// The application's widget style: Fusion, with three changes.
// - Focus: every control that has the keyboard focus shows it the one way FocusRing draws (buttons,
//   tool buttons, check boxes, combo boxes, text, spin and date fields, tabs, list rows and every
//   focus frame a control asks the style for; a scroll area or a label with links under a focus
//   frame laid over it), in place of Fusion's own cues, which are faint or missing on several
//   controls and in the dark palette.
// - The frames of text fields, spin boxes, date fields, check boxes and framed groups are drawn so
//   they stay visible in a dark palette (Fusion darkens the window colour for them, which almost
//   vanishes against a dark field). Unfocused, the light palette is left as Fusion draws it.
// - A button that opens a menu draws its arrow a small, fixed distance after its text (Fusion puts it
//   at the button's far edge, or in a tool button's corner, touching or far from the text).
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawToolButtonWithArrowAfterText(const QStyleOptionToolButton& tool, QPainter* painter,
                                          const QWidget* widget) const;
    // Draws the ring over a focused control that draws no focus of its own (a scroll area, a label
    // with links), made when first needed.
    QPointer<QFocusFrame> m_focusFrame;
};
