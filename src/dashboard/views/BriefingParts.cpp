/*
 * Draws the Dashboard's building pieces: a tint-to-colour map and font scalers shared by every
 * piece, a hand-painted metric tile button, a count capsule, and a section box that lays out a
 * header row above a body layout the screen refills. Each piece keeps its own small state (the
 * tile, the count and tint, the symbol name and tint) and repaints on every change but asks for a
 * new layout only when its size can change. Fonts are derived from the widget's current font at
 * each call, so a font change reaches them without any cache. The box renders its symbol into a
 * pixmap with the colour baked in, so it renders it again on palette and tint changes.
 */
#include "dashboard/views/BriefingParts.h"

#include "ui/FocusRing.h"
#include "ui/LinkButton.h"
#include "ui/Symbol.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace BriefingLook {

// Teal breaks out of the switch instead of returning, so the final return also covers any value
// outside the listed cases.
Theme::Color color(BriefingTint tint)
{
    switch (tint) {
    case BriefingTint::red:
        return Theme::red;
    case BriefingTint::berry:
        return Theme::berry;
    case BriefingTint::blue:
        return Theme::blue;
    case BriefingTint::green:
        return Theme::green;
    case BriefingTint::teal:
        break;
    }
    return Theme::teal;
}

namespace {

// A font sized in pixels reports a point size of -1, so 10 points is the base then; for example
// factor 0.85 on a 12-point font gives 10.2 points, and on a pixel-sized font 8.5 points.
QFont scaled(const QWidget* widget, qreal factor, QFont::Weight weight)
{
    QFont f = widget->font();
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    f.setPointSizeF(base * factor);
    f.setWeight(weight);
    return f;
}

} // namespace

// The four text styles differ only in factor: 0.93, 0.95, 0.85 and 0.78 of the widget's own size,
// so on a 13-point font a caption is 11.05 points and the smallest caption 10.14.
QFont subheadline(const QWidget* widget, QFont::Weight weight)
{
    return scaled(widget, 0.93, weight);
}

QFont callout(const QWidget* widget, QFont::Weight weight)
{
    return scaled(widget, 0.95, weight);
}

QFont caption(const QWidget* widget, QFont::Weight weight)
{
    return scaled(widget, 0.85, weight);
}

QFont caption2(const QWidget* widget, QFont::Weight weight)
{
    return scaled(widget, 0.78, weight);
}

QLabel* symbol(const QString& name, const QColor& color, int side, QWidget* parent)
{
    // The pixmap is rendered at side by side pixels and the label fixed to that size, so a layout
    // never stretches or squeezes the symbol; the empty accessible name and no focus keep it out
    // of the screen reader's and the Tab key's way.
    auto* label = new QLabel(parent);
    label->setPixmap(Symbol::icon(name, color).pixmap(side, side));
    label->setFixedSize(side, side);
    label->setAccessibleName(QString());
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

} // namespace BriefingLook

// ---- Metric tile ----------------------------------------------------------------------------

namespace {

// Both sizeHint() and paintEvent() use these pixel values, so the height the tile asks for is
// exactly the height its three lines are drawn in.
constexpr int tilePadding = 14;
constexpr int tileSpacing = 6;

} // namespace

MetricTileButton::MetricTileButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Strong focus lets both Tab and a click focus the tile; WA_Hover makes Qt repaint when the
    // pointer enters or leaves, which the hovered wash in paintEvent() relies on; the fixed
    // vertical policy keeps the height at sizeHint().
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void MetricTileButton::setTile(const DashboardBriefing::MetricTile& tile)
{
    // Only a change of title, value or caption asks the layout to measure again; a change of tint,
    // symbol or target only repaints.
    const bool sameText =
        tile.title == m_tile.title && tile.value == m_tile.value && tile.caption == m_tile.caption;
    m_tile = tile;
    // No setText(): an "&" in the title would become a keyboard mnemonic.
    setAccessibleName(tile.accessibleText());
    if (!sameText)
        updateGeometry();
    update();
}

QFont MetricTileButton::titleFont() const
{
    return BriefingLook::subheadline(this, QFont::Medium);
}

QFont MetricTileButton::valueFont() const
{
    QFont f = font();
    // Same rule as the shared scaler: 1.7 times the point size, or 17 points for a pixel-sized
    // font; a 13-point font gives a 22.1-point value.
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    f.setPointSizeF(base * 1.7);
    f.setBold(true);
    return f;
}

QFont MetricTileButton::captionFont() const
{
    return BriefingLook::caption(this);
}

QSize MetricTileButton::sizeHint() const
{
    // Two paddings plus the three lines and the two gaps between them; with line heights 16, 30
    // and 14 that is 28 + 16 + 6 + 30 + 6 + 14 = 100 pixels, whatever the text.
    const int height = 2 * tilePadding + QFontMetrics(titleFont()).height() + tileSpacing +
                       QFontMetrics(valueFont()).height() + tileSpacing +
                       QFontMetrics(captionFont()).height();
    // 220 is only the preferred width: the Expanding horizontal policy lets the grid widen the
    // tile.
    return QSize(220, height);
}

QSize MetricTileButton::minimumSizeHint() const
{
    // The tile may shrink to 120 pixels wide, since its title and caption elide, but never below
    // the height its three lines need.
    return QSize(120, sizeHint().height());
}

void MetricTileButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Color tint = BriefingLook::color(m_tile.tint);
    // The half-pixel inset puts the 1-pixel outline on whole pixels, so antialiasing does not blur
    // it or clip it at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 12, 12);
    // The opaque surface goes first and the tint wash over it, so the wash looks the same on any
    // window background; the wash is strongest when pressed (0.14), then hovered (0.10), then at
    // rest (0.06).
    p.fillPath(shape, Theme::surface.resolve(this));
    p.fillPath(shape, tint.resolve(this, isDown() ? 0.14 : underMouse() ? 0.10 : 0.06));
    p.setPen(QPen(tint.resolve(this, 0.22), 1));
    p.drawPath(shape);
    // The focus ring is drawn with the same 12-pixel corner radius as the tile's shape.
    FocusRing::paintFor(&p, this, rect(), 12);

    const QRect content = rect().adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);
    const QFontMetrics titleMetrics(titleFont());
    const int headerHeight = titleMetrics.height();
    // The symbol is a square as tall as the title line, so it sits level with the title text.
    const int side = headerHeight;
    Symbol::paint(p, QRectF(content.left(), content.top(), side, side), m_tile.symbol, tint.resolve(this));

    // The chevron is as tall as a line of the smallest caption and is centred on the header line;
    // a 18-pixel header and 12-pixel chevron put it (18 − 12) / 2 = 3 pixels below the content
    // top.
    const int chevronSide = QFontMetrics(BriefingLook::caption2(this)).height();
    const QColor tertiary = Theme::primary(palette(), 0.35);
    Symbol::paint(p,
                  QRectF(content.right() - chevronSide + 1,
                         content.top() + (headerHeight - chevronSide) / 2.0, chevronSide, chevronSide),
                  u"chevron.right", tertiary);

    p.setFont(titleFont());
    p.setPen(Theme::secondary(palette()));
    // The title starts after the symbol and a gap and leaves room for a second gap and the
    // chevron, so a long title elides before reaching the chevron.
    const QRect titleRect(content.left() + side + tileSpacing, content.top(),
                          content.width() - side - 2 * tileSpacing - chevronSide, headerHeight);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_tile.title, Qt::ElideRight, titleRect.width()));

    int y = content.top() + headerHeight + tileSpacing;
    p.setFont(valueFont());
    p.setPen(palette().color(QPalette::WindowText));
    const int valueHeight = QFontMetrics(valueFont()).height();
    // The value is drawn whole, without eliding, across the full content width.
    p.drawText(QRect(content.left(), y, content.width(), valueHeight), Qt::AlignLeft | Qt::AlignVCenter,
               m_tile.value);

    y += valueHeight + tileSpacing;
    const QFontMetrics captionMetrics(captionFont());
    p.setFont(captionFont());
    p.setPen(Theme::secondary(palette()));
    p.drawText(QRect(content.left(), y, content.width(), captionMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               captionMetrics.elidedText(m_tile.caption, Qt::ElideRight, content.width()));
}

void MetricTileButton::changeEvent(QEvent* event)
{
    // Every font of the tile is derived from font(), so a font change alters the height and the
    // layout must measure again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

// ---- Count pill -----------------------------------------------------------------------------

CountPill::CountPill(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CountPill::set(qsizetype count, BriefingTint tint)
{
    // The width depends only on how many characters the number has, so going from 9 to 10
    // re-measures while 10 to 11 only repaints.
    const bool resized = QString::number(count).size() != QString::number(m_count).size();
    m_count = count;
    m_tint = tint;
    // The accessible name is the bare number; BriefingBox puts the title beside it in its own
    // name.
    setAccessibleName(QString::number(count));
    if (resized)
        updateGeometry();
    update();
}

QFont CountPill::pillFont() const
{
    return BriefingLook::caption(this, QFont::DemiBold);
}

QSize CountPill::sizeHint() const
{
    const QFontMetrics metrics(pillFont());
    // The number's width plus 7 pixels on each side, and its line height plus 2 pixels above and
    // below.
    return QSize(metrics.horizontalAdvance(QString::number(m_count)) + 14, metrics.height() + 4);
}

void CountPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme::Color tint = BriefingLook::color(m_tint);
    const QRectF r = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(tint.resolve(this, 0.14));
    // A corner radius of half the height makes both ends fully round, whatever the width.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(pillFont());
    p.setPen(tint.resolve(this));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_count));
}

// ---- Briefing box ---------------------------------------------------------------------------

BriefingBox::BriefingBox(const QString& symbol, const QString& title, QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 14, parent)
    , m_symbolName(symbol)
    , m_symbol(new QLabel)
    , m_title(new QLabel(title))
    , m_pill(new CountPill)
    , m_link(new LinkButton(title))
    , m_body(new QVBoxLayout)
{
    contentLayout()->setFillsWidth(true);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Plain text, so a title holding markup characters is shown as written.
    m_title->setTextFormat(Qt::PlainText);
    QFont headline = m_title->font();
    headline.setBold(true);
    m_title->setFont(headline);
    m_symbol->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_symbol);
    row->addWidget(m_title);
    row->addWidget(m_pill);
    row->addStretch(1);
    // The link's font is derived from its own font, one step smaller than the title.
    m_link->setFont(BriefingLook::callout(m_link));
    row->addWidget(m_link);
    addContent(header);

    auto* rows = new QWidget;
    rows->setLayout(m_body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    addContent(rows);
    // The link's clicks are passed on as linkActivated(), so the screen connects to the box and
    // not to the link inside it.
    connect(m_link, &QPushButton::clicked, this, &BriefingBox::linkActivated);
    // The symbol is rendered once here in the default teal; setHeader() renders it again if the
    // tint differs.
    updateSymbol();
}

void BriefingBox::setHeader(BriefingTint tint, qsizetype count, const QString& linkTitle)
{
    // The tint is compared before it is stored, so the symbol is rendered again only when the
    // colour really changed.
    const bool retint = tint != m_tint;
    m_tint = tint;
    m_pill->set(count, tint);
    // The box reads as its title and count, e.g. "Needs contact, 3".
    setAccessibleName(m_title->text() + QStringLiteral(", ") + QString::number(count));
    // An empty link title leaves the last text in place and only hides the link; a non-empty one
    // replaces text, accessible name and measured size.
    if (!linkTitle.isEmpty()) {
        m_link->setText(linkTitle);
        m_link->setAccessibleName(linkTitle);
        m_link->updateGeometry();
    }
    m_link->setVisible(!linkTitle.isEmpty());
    if (retint)
        updateSymbol();
}

QString BriefingBox::title() const
{
    return m_title->text();
}

void BriefingBox::setSymbol(const QString& name)
{
    // The same name returns at once, so setting it on every draw renders nothing.
    if (name == m_symbolName)
        return;
    m_symbolName = name;
    updateSymbol();
}

void BriefingBox::clearBody()
{
    // Items are taken from the front until none remain; widgets are hidden at once, so they leave
    // the view now, and deleted on a later turn of the event loop, so that a row whose own click
    // led here is not destroyed while its handler still runs; nested layouts and the layout items
    // themselves are deleted right away.
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            delete l;
        }
        delete item;
    }
}

void BriefingBox::updateSymbol()
{
    // The symbol is as tall as a line of the bold title, and its pixmap carries the tint's colour
    // as resolved for the current palette.
    const int side = QFontMetrics(m_title->font()).height();
    m_symbol->setPixmap(
        Symbol::icon(m_symbolName, BriefingLook::color(m_tint).resolve(this)).pixmap(side, side));
    m_symbol->setFixedSize(side, side);
}

void BriefingBox::changeEvent(QEvent* event)
{
    // The pixmap holds a colour resolved for the old palette, so a palette change renders it
    // again.
    if (event->type() == QEvent::PaletteChange)
        updateSymbol();
    SurfaceCard::changeEvent(event);
}
