/*
 * Builds small styled Qt widgets for forms and restyles existing ones. Each factory returns a new
 * widget with no parent; it belongs to whichever widget's layout it is added to. caption starts
 * from secondary and shrinks its font. tint and dim only replace the WindowText colour in a
 * label's palette. scaleFont works from the widget's current font, so repeated calls compound.
 */
#include "interactions/views/FormParts.h"

#include "ui/LiteralText.h"
#include "ui/Symbol.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

namespace InteractionForm {

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    // Scales from the label's current size, so a 12-point default becomes an 18-point heading.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    label->setFont(f);
    // Expanding horizontally lets the heading take the spare width of its row.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

QLabel* secondary(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    // Inside a button a label would take the button's text role and lose the secondary colour.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

QLabel* caption(const QString& text)
{
    QLabel* label = secondary(text);
    QFont f = label->font();
    // Multiplies the size that secondary left in place, so a 12-point font becomes 10.2 points.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    return label;
}

void tint(QLabel* label, Theme::Color color)
{
    QPalette pal = label->palette();
    // The theme colour is resolved against this label before being written into WindowText.
    pal.setColor(QPalette::WindowText, color.resolve(label));
    label->setPalette(pal);
}

void dim(QLabel* label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
}

void scaleFont(QWidget* widget, qreal scale, bool bold)
{
    QFont f = widget->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    // With bold false the font keeps whatever weight it had, so this never removes bold.
    if (bold)
        f.setBold(true);
    widget->setFont(f);
}

QLabel* selectable(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    label->setWordWrap(true);
    // setSizePolicy would drop the height-for-width that word wrap turns on: keep it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets the layout ask the label how tall its wrapped text is at a given
    // width.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

QLabel* symbolLabel(const QString& name, const QColor& color, int side)
{
    auto* label = new QLabel;
    // Rendering at the label's device pixel ratio keeps the symbol sharp on high-density screens,
    // while side stays in device-independent pixels.
    label->setPixmap(Symbol::icon(name, color).pixmap(QSize(side, side), label->devicePixelRatioF()));
    label->setFixedSize(side, side);
    return label;
}

QPushButton* linkButton(const QString& text)
{
    auto* button = new QPushButton(literalAmpersands(text));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Without this, Return in an enclosing dialog could trigger the link instead of the dialog's
    // default button.
    button->setAutoDefault(false);
    // The teal colour is resolved once, here, and baked into the style sheet as a name. A later
    // palette change does not recolour the button.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid transparent; "
                                         "border-radius: 4px; padding: 0 3px; }")
                              .arg(Theme::teal.resolve(button).name()));
    return button;
}

} // namespace InteractionForm
