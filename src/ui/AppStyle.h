#pragma once

#include <QProxyStyle>

// The application's widget style: Fusion, with the frames of text fields, spin boxes, date fields,
// check boxes and framed groups drawn so they stay visible in a dark palette (Fusion darkens the window
// colour for them, which almost vanishes against a dark field). The light palette is left as Fusion draws it.
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
