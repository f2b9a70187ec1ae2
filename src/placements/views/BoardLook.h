#pragma once

// The text styles of the planning board and its sheets, relative to the application font, and a
// label that shows a symbol before its text (the board's many "label with symbol" rows).

#include "ui/Theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <optional>

class QLabel;

namespace BoardLook {

enum class TextStyle { largeTitle, title2, title3, headline, body, callout, caption, caption2 };

// The font of a style: scaled from base, bold for the titles and the headline.
QFont font(const QFont& base, TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// Gives widget the style's font.
void setStyle(QWidget* widget, TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// Gives widget a text colour (window text and button text).
void setTextColor(QWidget* widget, const QColor& color);
void setSecondary(QWidget* widget);

// A plain-text label in a style; wrapping unless told otherwise.
QLabel* text(const QString& text, TextStyle style, QWidget* parent = nullptr, bool wrap = true);

// A symbol as an icon in a colour, made once per symbol and colour (the board draws many).
QIcon icon(QStringView symbol, const QColor& color);

// Takes a widget that a redraw replaces out of the screen at once, into graveyard (a hidden widget
// of the same window, so the move is cheap), and deletes it on a later turn: a menu of it may
// still be open, or the redraw may run inside its own signal.
void retire(QWidget* widget, QWidget* graveyard);

} // namespace BoardLook

// A borderless icon button that opens its menu at once (click, Space or Return), drawn without the
// menu arrow.
class IconMenuButton : public QToolButton {
    Q_OBJECT
public:
    IconMenuButton(const QString& symbol, const QString& label, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_symbol;
};

// A symbol and a text side by side, both in one colour (the secondary colour when none is given),
// the text wrapping. The colour follows the palette when it is a theme colour.
class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(const QString& symbol, const QString& text, BoardLook::TextStyle style,
                std::optional<Theme::Color> color = std::nullopt, QWidget* parent = nullptr,
                std::optional<QFont::Weight> weight = std::nullopt);

    QString text() const;
    QString symbol() const { return m_symbol; }
    QLabel* textLabel() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateColors();

    QString m_symbol;
    std::optional<Theme::Color> m_color;
    QLabel* m_icon;
    QLabel* m_text;
};
