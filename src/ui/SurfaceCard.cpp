/*
 * Paints a rounded card and lays its children out in a TopColumnLayout. The constructor sets the
 * padding and 12 px spacing and, when a title is given, adds a bold label as the first item;
 * addContent appends below it. paintEvent fills the surface colour, lays the optional tint over
 * it, strokes the border and lets FocusRing draw its ring. Palette changes recolour the title.
 */
#include "ui/SurfaceCard.h"

#include "ui/FocusRing.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

SurfaceCard::SurfaceCard(std::optional<QString> title, std::optional<Theme::Color> tint, int padding,
                         QWidget* parent)
    : QFrame(parent)
    , m_title(std::move(title))
    , m_tint(tint)
    , m_layout(new TopColumnLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(12);
    // Children keep their preferred width instead of being stretched across the card.
    m_layout->setFillsWidth(false);
    if (m_title) {
        m_titleLabel = new QLabel(*m_title, this);
        QFont headline = m_titleLabel->font();
        headline.setBold(true);
        m_titleLabel->setFont(headline);
        m_layout->addWidget(m_titleLabel);
        // Theme::ink resolves against this widget, so the colour is set here and set again in
        // changeEvent when the palette changes.
        updateTitleColor();
    }
}

void SurfaceCard::addContent(QWidget* widget)
{
    m_layout->addWidget(widget);
}

void SurfaceCard::updateTitleColor()
{
    if (!m_titleLabel)
        return;
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, Theme::ink.resolve(this));
    m_titleLabel->setPalette(pal);
}

void SurfaceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is stroked inside the edge: inset by half the line width.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 12, 12);
    // The tint is painted over the surface at 0.05, so the surface colour still shows through.
    p.fillPath(shape, Theme::surface.resolve(this));
    if (m_tint)
        p.fillPath(shape, m_tint->resolve(this, 0.05));
    // The border is 1 px: the tint at 0.24 when there is one, otherwise the palette's subtle fill.
    p.setPen(QPen(m_tint ? m_tint->resolve(this, 0.24) : Theme::subtleFill(palette()), 1));
    p.drawPath(shape);
    // A card that lists records holds the focus itself while it lists none.
    FocusRing::paintFor(&p, this, rect(), 12);
}

void SurfaceCard::changeEvent(QEvent* event)
{
    // Re-resolves the title's ink when the theme or palette switches.
    if (event->type() == QEvent::PaletteChange)
        updateTitleColor();
    QFrame::changeEvent(event);
}
