#pragma once

// The type scale of the detail screens and their sheets (title, title 2, headline, body, callout,
// caption relative to the body font), selectable labels in those styles, secondary text, a symbol
// beside a text, a divider line, and a plain-text field that grows with its lines between a
// minimum and a maximum.

#include "ui/DisplayText.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace TypeScale {

enum class TextStyle { title, title2, headline, body, callout, caption };

inline QFont font(const QWidget* widget, TextStyle style)
{
    QFont f = widget->font();
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    auto sized = [&](qreal factor, bool bold) {
        f.setPointSizeF(base * factor);
        f.setBold(bold);
    };
    switch (style) {
    case TextStyle::title:
        sized(1.7, true);
        break;
    case TextStyle::title2:
        sized(1.35, true);
        break;
    case TextStyle::headline:
        sized(1.0, true);
        break;
    case TextStyle::body:
        sized(1.0, false);
        break;
    case TextStyle::callout:
        sized(0.93, false);
        break;
    case TextStyle::caption:
        sized(0.85, false);
        break;
    }
    return f;
}

// A selectable label in the given style (its text as displayText clamps it).
inline QLabel* label(const QString& text, TextStyle style, QWidget* parent, bool secondary = false)
{
    auto* l = new QLabel(displayText(text), parent);
    l->setFont(font(parent, style));
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    if (secondary) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Theme::secondary(parent->palette()));
        l->setPalette(p);
    }
    return l;
}

// Colours a label's text.
inline void setTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// A symbol drawn at the height of the label's font.
inline QLabel* symbolLabel(QStringView name, const QColor& color, const QFont& font, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    const int side = QFontMetrics(font).height();
    icon->setPixmap(Symbol::icon(name, color).pixmap(side, side));
    icon->setFixedSize(side, side);
    return icon;
}

// Makes a plain-text field as tall as its lines, between minLines and maxLines (it scrolls
// beyond that).
inline void growWithLines(QPlainTextEdit* edit, int minLines, int maxLines)
{
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto fit = [edit, minLines, maxLines] {
        // The plain-text layout measures its height in lines.
        const int lines = int(edit->document()->documentLayout()->documentSize().height());
        const int shown = std::clamp(lines, minLines, maxLines);
        const int margins = int(2 * edit->document()->documentMargin()) + 2 * edit->frameWidth() +
                            edit->contentsMargins().top() + edit->contentsMargins().bottom();
        edit->setFixedHeight(shown * edit->fontMetrics().lineSpacing() + margins);
    };
    QObject::connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     edit, fit);
    fit();
}

// A hairline horizontal divider: the foreground colour at a low opacity. Owned by the parent
// (or by the layout it is added to when the parent is null).
inline QFrame* divider(QWidget* parent = nullptr, qreal opacity = 0.12)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // Drawn in the colour set below even inside a list on the base colour, whose children
    // would otherwise draw in its solid text colour.
    line->setForegroundRole(QPalette::WindowText);
    QPalette pal = parent ? parent->palette() : line->palette();
    pal.setColor(QPalette::WindowText, Theme::primary(pal, opacity));
    line->setPalette(pal);
    return line;
}

} // namespace TypeScale
