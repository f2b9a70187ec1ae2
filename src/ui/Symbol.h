#pragma once

// Our drawn symbol set: line icons named like the symbols the screens ask for
// ("person.2", "calendar", "xmark.circle.fill", …), painted in one colour so that they follow
// the theme. An unknown name draws nothing.

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace Symbol {

// Paints the symbol centred in rect (square symbols use the shorter side) in color.
void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color);

// The symbol as an icon in color, drawn crisp at the usual sizes (once per name and colour; GUI
// thread only).
QIcon icon(QStringView name, const QColor& color);

// Whether name is one of ours.
bool exists(QStringView name);

} // namespace Symbol
