/*
 * Draws and assembles the small widgets of a term column. paintDashedOutline is shared by the
 * suggestion tile and the empty-column placeholder, each passing its own fill, line colour and
 * radius; HintBox fills a plain red rounded box instead. SuggestionTile stacks labels that ignore
 * the mouse inside a flat button, so every click lands on the button, and keeps those labels in
 * m_lines to report their texts and build its accessible name. kindMenu makes one action per
 * PracticumKind, and each action calls back with its kind.
 */
#include "placements/views/ColumnPieces.h"

#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "placements/views/BoardLook.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

using BoardLook::TextStyle;

void paintDashedOutline(QWidget* widget, const QColor& fill, const QColor& line, qreal radius)
{
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the 1-pixel antialiased stroke on whole pixels inside the widget.
    // Without it, half the stroke would be clipped at the edges.
    shape.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // A fill that is fully transparent skips the fill pass; the placeholder passes Qt::transparent
    // and gets only the outline.
    if (fill.alpha() > 0)
        p.fillPath(shape, fill);
    QPen pen(line, 1);
    // Dash lengths are in units of the pen width, so at width 1 this is 5 pixels drawn, 4 skipped.
    pen.setDashPattern({5, 4});
    p.setPen(pen);
    p.drawPath(shape);
}

SuggestionTile::SuggestionTile(const PracticumPlacement& coop, const std::optional<QString>& warning,
                               QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("suggestionTile"));
    setFlat(true);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Create a tentative capstone from this suggestion"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(6);
    // Every label passes mouse events through, so hovering or pressing anywhere on the tile
    // updates isDown and underMouse for paintEvent. Labels are secondary by default; the warning
    // opts out so it keeps its red.
    auto add = [&](QLabel* label, bool secondary = true) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (secondary)
            BoardLook::setSecondary(label);
        stack->addWidget(label);
        m_lines.append(label);
    };
    // The heading is a SymbolLabel rather than a QLabel, so only its inner text label goes into
    // m_lines.
    auto* heading = new SymbolLabel(QStringLiteral("graduationcap"), QStringLiteral("Suggested capstone"),
                                    TextStyle::caption, std::nullopt, this, QFont::Bold);
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(heading);
    m_lines.append(heading->textLabel());
    add(BoardLook::text(coop.student() ? coop.student()->fullName() : QStringLiteral("Student not assigned"),
                        TextStyle::headline, this));
    add(BoardLook::text(coop.partner() ? coop.partner()->name() : QStringLiteral("Partner not assigned"),
                        TextStyle::callout, this));
    add(BoardLook::text(
        QStringLiteral("Follows %1 co-op \u00b7 Select to plan")
            .arg(coop.isConfirmed() ? QStringLiteral("confirmed") : QStringLiteral("tentative")),
        TextStyle::caption, this));
    if (warning) {
        QLabel* red = BoardLook::text(*warning, TextStyle::caption, this);
        BoardLook::setTextColor(red, Theme::red.resolve(this));
        add(red, false);
    }
    // The accessible name joins the same texts lines() returns, in the same order, separated by ",
    // ".
    QStringList names;
    for (const QLabel* l : m_lines)
        names << l->text();
    setAccessibleName(names.join(QStringLiteral(", ")));
}

QStringList SuggestionTile::lines() const
{
    QStringList out;
    for (const QLabel* l : m_lines)
        out << l->text();
    return out;
}

// Sizes come from the layout of labels, since the button itself has no text to measure.
QSize SuggestionTile::sizeHint() const
{
    return layout()->sizeHint();
}

QSize SuggestionTile::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int SuggestionTile::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void SuggestionTile::paintEvent(QPaintEvent*)
{
    // The fill's alpha rises with interaction: 0.04 at rest, 0.07 under the mouse, 0.1 while
    // pressed, and pressed wins over hover.
    const qreal pressed = isDown() ? 0.1 : underMouse() ? 0.07 : 0.04;
    paintDashedOutline(this, Theme::blue.resolve(this, pressed), Theme::blue.resolve(this, 0.6), 10);
    // This paintEvent replaces the button's own drawing, so the keyboard focus frame is drawn
    // here, 2 pixels inside the edge.
    if (hasFocus()) {
        QStylePainter p(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

ColumnPlaceholder::ColumnPlaceholder(QWidget* parent)
    : QWidget(parent)
    , m_text(BoardLook::text(QStringLiteral("Drag a student or card here, or add one with +"),
                             TextStyle::callout, this))
{
    setObjectName(QStringLiteral("columnPlaceholder"));
    setMinimumHeight(90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    BoardLook::setSecondary(m_text);
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_text, 1, Qt::AlignCenter);
}

QString ColumnPlaceholder::text() const
{
    return m_text->text();
}

void ColumnPlaceholder::paintEvent(QPaintEvent*)
{
    // There is no fill; the outline is the palette's primary colour at 0.15.
    paintDashedOutline(this, Qt::transparent, Theme::primary(palette(), 0.15), 10);
}

HintBox::HintBox(QWidget* parent)
    : QWidget(parent)
    , m_label(new SymbolLabel(QStringLiteral("nosign"), QString(), TextStyle::caption, Theme::red, this,
                              QFont::Medium))
{
    setObjectName(QStringLiteral("refusalHint"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_label);
}

void HintBox::setText(const QString& text)
{
    m_label->textLabel()->setText(text);
}

QString HintBox::text() const
{
    return m_label->text();
}

void HintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Unlike paintDashedOutline, the full rect is filled with no inset and no stroke.
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, Theme::red.resolve(this, 0.1));
}

QMenu* kindMenu(QWidget* parent, const std::function<void(PracticumKind)>& chosen)
{
    auto* menu = new QMenu(parent);
    // There is one action per kind, in allCases order. capstone gets the graduationcap symbol and
    // every other kind the briefcase.
    for (const PracticumKind kind : allCases<PracticumKind>()) {
        const QString symbol =
            kind == PracticumKind::capstone ? QStringLiteral("graduationcap") : QStringLiteral("briefcase");
        QAction* action =
            menu->addAction(BoardLook::icon(symbol, parent->palette().color(QPalette::Text)), title(kind));
        // chosen is copied into each lambda, so the caller's function need not outlive this call.
        // With parent as context, the actions stop calling it once parent is destroyed.
        QObject::connect(action, &QAction::triggered, parent, [chosen, kind] { chosen(kind); });
    }
    return menu;
}
