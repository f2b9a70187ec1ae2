#pragma once

// Checking that a message is shown whole, for the widget tests: every line of its text laid out
// inside its label, and the label inside the widgets around it and the window inside its room.

#include <QFont>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace ShownText {

// The height text needs in font at width, wrapped as a message must be: at word boundaries and,
// inside a word too long for a line, anywhere. Measured apart from any label.
int neededHeight(const QString& text, const QFont& font, int width);

// Empty when label shows its whole plain text, else why not: it is shown, it is as tall as its
// text needs at its width (neededHeight), no line it paints is wider than it, and no widget
// around it (up to its window) cuts any of it off. Paints the label first.
QString whyNotWhole(QLabel* label);

// Empty when window (a top-level widget) fits in room, else why not.
QString whyNotWithin(const QWidget* window, QSize room);

// A path of `length` characters (200 by default) with no space in it, most of it one folder name
// that no line of a message can hold.
QString longPath(int length = 200);

} // namespace ShownText
