#pragma once

// Small text helpers shared by the academic calendar's screen, sheet and rows.

#include "ui/Theme.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace CalendarViewStyle {

// Colours a widget's text, whether it sits on the window background or on a list's base
// background (where text takes the Text role rather than WindowText).
inline void setForeground(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    widget->setPalette(pal);
}

// The caption size: 85% of the body font.
inline QFont captionFont(const QWidget* widget)
{
    QFont f = widget->font();
    f.setPointSizeF((f.pointSizeF() > 0 ? f.pointSizeF() : 10.0) * 0.85);
    return f;
}

// A plain-text label; wrapping unless told otherwise.
inline QLabel* textLabel(const QString& text, QWidget* parent, bool wrap = true)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

} // namespace CalendarViewStyle
