/*
 * Turns abstract text styles into fonts scaled from a widget's own font, sets text colours through
 * palettes, and builds plain-text labels. Symbol icons come from a per-colour cache that the two
 * widgets here use whenever their palette changes, so a theme switch re-tints without re-rendering
 * symbols already seen. IconMenuButton and SymbolLabel keep their symbol name so they can ask the
 * cache again for the new colour.
 */
#include "placements/views/BoardLook.h"

#include "ui/DisplayText.h"
#include "ui/Symbol.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace BoardLook {

QFont font(const QFont& base, TextStyle style, std::optional<QFont::Weight> weight)
{
    QFont f = base;
    qreal scale = 1.0;
    bool bold = false;
    // Example: a 12 pt base with title2 gives 17.4 pt bold, and caption gives 10.2 pt normal; body
    // and headline keep the base size.
    switch (style) {
    case TextStyle::largeTitle:
        scale = 1.9;
        bold = true;
        break;
    case TextStyle::title2:
        scale = 1.45;
        bold = true;
        break;
    case TextStyle::title3:
        scale = 1.25;
        bold = true;
        break;
    case TextStyle::headline:
        bold = true;
        break;
    case TextStyle::body:
        break;
    case TextStyle::callout:
        scale = 0.95;
        break;
    case TextStyle::caption:
        scale = 0.85;
        break;
    case TextStyle::caption2:
        scale = 0.78;
        break;
    }
    if (scale != 1.0)
        f.setPointSizeF(base.pointSizeF() * scale);
    // An explicit weight overrides the style's bold or normal choice.
    f.setWeight(weight ? *weight : bold ? QFont::Bold : QFont::Normal);
    return f;
}

void setStyle(QWidget* widget, TextStyle style, std::optional<QFont::Weight> weight)
{
    widget->setFont(font(widget->font(), style, weight));
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    // Sets all three roles so labels, tool buttons and editable text take the same colour.
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::Text, color);
    widget->setPalette(pal);
}

void setSecondary(QWidget* widget)
{
    setTextColor(widget, Theme::secondary(widget->palette()));
}

QLabel* text(const QString& text, TextStyle style, QWidget* parent, bool wrap)
{
    auto* label = new QLabel(parent);
    // Plain-text format stops characters in record text from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(displayText(text));
    label->setWordWrap(wrap);
    setStyle(label, style);
    return label;
}

QIcon icon(QStringView symbol, const QColor& color)
{
    // Never cleared: one entry stays for each distinct symbol and colour pair requested. The
    // static has no lock, so calls must all come from one thread.
    static QHash<QString, QIcon> cache;
    // Example: symbol "star" in opaque red (rgba 0xffff0000) gives the key "star#ffff0000", so the
    // same symbol in two colours gets two entries.
    const QString key = symbol.toString() + u'#' + QString::number(color.rgba(), 16);
    auto it = cache.constFind(key);
    if (it == cache.cend())
        it = cache.insert(key, Symbol::icon(symbol, color));
    return *it;
}

void retire(QWidget* widget, QWidget* graveyard)
{
    // Hiding first removes it from the screen at once, before the deferred delete runs.
    widget->hide();
    widget->setParent(graveyard);
    widget->deleteLater();
}

} // namespace BoardLook

IconMenuButton::IconMenuButton(const QString& symbol, const QString& label, QWidget* parent)
    : QToolButton(parent)
    , m_symbol(symbol)
{
    setAutoRaise(true);
    // InstantPopup opens the menu on press instead of waiting for a held press.
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(18, 18));
    setIcon(BoardLook::icon(m_symbol, palette().color(QPalette::ButtonText)));
    setToolTip(label);
    setAccessibleName(label);
}

void IconMenuButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Clearing both menu features makes the style draw the button with no arrow, though it still
    // has a menu.
    option.features &= ~(QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup);
    p.drawComplexControl(QStyle::CC_ToolButton, option);
}

void IconMenuButton::changeEvent(QEvent* event)
{
    // The icon is a tinted picture, so a palette change, such as a theme switch, must fetch it
    // again in the new ButtonText colour.
    if (event->type() == QEvent::PaletteChange)
        setIcon(BoardLook::icon(m_symbol, palette().color(QPalette::ButtonText)));
    QToolButton::changeEvent(event);
}

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, BoardLook::TextStyle style,
                         std::optional<Theme::Color> color, QWidget* parent,
                         std::optional<QFont::Weight> weight)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color)
    , m_icon(new QLabel(this))
    , m_text(BoardLook::text(text, style, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    BoardLook::setStyle(m_text, style, weight);
    // Top alignment keeps the symbol beside the first line when the text wraps.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    setAccessibleName(text);
    updateColors();
}

QString SymbolLabel::text() const
{
    return m_text->text();
}

void SymbolLabel::changeEvent(QEvent* event)
{
    // A font change alters the line height that sizes the icon, so it is handled along with
    // palette changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        updateColors();
    QWidget::changeEvent(event);
}

void SymbolLabel::updateColors()
{
    // A theme colour is resolved against this widget each time, so it follows the current palette.
    const QColor color = m_color ? m_color->resolve(this) : Theme::secondary(palette());
    QPalette pal = m_text->palette();
    // Only sets a palette on the text when the colour differs.
    if (pal.color(QPalette::WindowText) != color) {
        pal.setColor(QPalette::WindowText, color);
        m_text->setPalette(pal);
    }
    // The icon is a square as tall as one line of the text's font; the pixmap is made at the
    // device pixel ratio so it stays sharp on high-density screens.
    const int side = QFontMetrics(m_text->font()).height();
    m_icon->setFixedSize(side, side);
    m_icon->setPixmap(BoardLook::icon(m_symbol, color).pixmap(QSize(side, side), devicePixelRatioF()));
}
