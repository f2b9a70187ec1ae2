/*
 * Holds the label and button helpers the matter screens share: each makes a new unparented widget,
 * or one parented to the given widget, with font scale, weight and colour set from the theme.
 */
#include "matters/views/MatterViewParts.h"

#include "ui/DisplayText.h"
#include "ui/Symbol.h"
#include "ui/WrappingLabel.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace MatterViewParts {

QLabel* label(const QString& text, qreal scale, QFont::Weight weight)
{
    // The text goes through displayText and is shown as plain text, so markup characters in user
    // data appear literally.
    auto* label = new QLabel(displayText(text));
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    // The scale multiplies the current point size, for example 0.85 of a 13 pt body gives 11.05
    // pt.
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setWeight(weight);
    label->setFont(f);
    return label;
}

WrappingLabel* wrappingLabel(const QString& text, qreal scale, QFont::Weight weight)
{
    // Unlike label, the text reaches WrappingLabel without passing through displayText.
    auto* label = new WrappingLabel(text);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setWeight(weight);
    label->setFont(f);
    return label;
}

void makeSecondary(QLabel* label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    // The foreground role is pinned to WindowText so the colour set in the palette is the one
    // used.
    label->setForegroundRole(QPalette::WindowText);
}

void tint(QLabel* label, Theme::Color color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color.resolve(pal));
    label->setPalette(pal);
    label->setForegroundRole(QPalette::WindowText);
}

QToolButton* symbolButton(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    // The icon is tinted once with the secondary colour of the button's palette at creation.
    button->setIcon(Symbol::icon(symbol, Theme::secondary(button->palette())));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

} // namespace MatterViewParts
