#pragma once

#include <QRect>
#include <QString>

class QFont;
class QPainter;

// Painted text laid out as a MessageLabel lays out its text: wrapped at word boundaries and,
// inside a word too long for a line (a path), anywhere, so that no line runs past the width.
// Line breaks in the text are kept. For delegates and other widgets that paint their own text;
// QFontMetrics::boundingRect and QPainter::drawText with Qt::TextWordWrap let a long word run on.
namespace WrappedText {

// The height text takes in font at width (at least one line).
int height(const QString& text, const QFont& font, int width);

// Draws text in the painter's font and pen, its lines starting at rect's top left and wrapped at
// rect's width; lines below rect are drawn too, so give it the height the text takes.
void draw(QPainter& painter, const QRect& rect, const QString& text);

} // namespace WrappedText
