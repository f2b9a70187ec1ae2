#pragma once

// Text styles and small pieces shared by the Import & Export screen and its preview sheets: the
// type scale relative to the body font, coloured and secondary labels, and a symbol beside a text.

#include "ui/DisplayText.h"
#include "ui/MessageLabel.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace ExchangeStyle {

enum class TextStyle { largeTitle, title2, headline, body, callout, caption };

inline QFont font(const QWidget* widget, TextStyle style)
{
    QFont f = widget->font();
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    auto sized = [&](qreal factor, QFont::Weight weight) {
        f.setPointSizeF(base * factor);
        f.setWeight(weight);
    };
    switch (style) {
    case TextStyle::largeTitle:
        sized(2.0, QFont::Bold);
        break;
    case TextStyle::title2:
        sized(1.35, QFont::Bold);
        break;
    case TextStyle::headline:
        sized(1.0, QFont::DemiBold);
        break;
    case TextStyle::body:
        sized(1.0, QFont::Normal);
        break;
    case TextStyle::callout:
        sized(0.93, QFont::Normal);
        break;
    case TextStyle::caption:
        sized(0.85, QFont::Normal);
        break;
    }
    return f;
}

// Colours a label's text.
inline void setTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// A plain-text, wrapping label in a style; secondary dims it.
inline QLabel* label(const QString& text, TextStyle style, QWidget* parent, bool secondary = false)
{
    auto* l = new QLabel(displayText(text), parent);
    l->setFont(font(parent, style));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (secondary)
        setTextColor(l, Theme::secondary(parent->palette()));
    return l;
}

// A message in a style: selectable, and every line of it shown, a long path wrapped too.
inline MessageLabel* messageLabel(const QString& text, TextStyle style, QWidget* parent)
{
    auto* l = new MessageLabel(displayText(text), parent);
    l->setFont(font(parent, style));
    return l;
}

// A symbol and a message side by side, both in one colour; the message is selectable with the
// mouse, and with the keyboard too when asked.
class SymbolLabel : public QWidget {
public:
    SymbolLabel(QStringView symbol, const QString& text, Theme::Color color, TextStyle style, QWidget* parent,
                bool selectable = false)
        : QWidget(parent)
        , m_symbolName(symbol.toString())
        , m_color(color)
        , m_symbol(new QLabel(this))
        , m_text(messageLabel(text, style, this))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(m_symbol, 0, Qt::AlignTop);
        row->addWidget(m_text, 1);
        if (selectable)
            m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        recolor();
    }

    MessageLabel* textLabel() const { return m_text; }
    void setText(const QString& text) { m_text->setText(text); }
    QString text() const { return m_text->text(); }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            recolor();
        QWidget::changeEvent(event);
    }

private:
    void recolor()
    {
        const QColor c = m_color.resolve(this);
        const int side = QFontMetrics(m_text->font()).height();
        m_symbol->setPixmap(Symbol::icon(m_symbolName, c).pixmap(side, side));
        m_symbol->setFixedSize(side, side);
        setTextColor(m_text, c);
    }

    QString m_symbolName;
    Theme::Color m_color;
    QLabel* m_symbol;
    MessageLabel* m_text;
};

} // namespace ExchangeStyle
