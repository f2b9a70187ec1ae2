#pragma once

#include <QProxyStyle>

// The application's widget style: Fusion, with the frames of text fields, spin boxes, date fields,
// check boxes and framed groups drawn so they stay visible in a dark palette (Fusion darkens the window
// colour for them, which almost vanishes against a dark field). The light palette is left as Fusion draws it.
// A button that opens a menu draws its arrow a small, fixed distance after its text (Fusion puts it at the
// button's far edge, or in a tool button's corner, touching or far from the text).
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
};
