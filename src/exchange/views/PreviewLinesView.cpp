/*
 * Shows preview lines in a list view that draws each row itself. PreviewLinesModel holds the lines
 * and gives each row's text and detail as one string for display and accessibility.
 * PreviewLinesView owns the model and installs PreviewLinesDelegate. The delegate computes a
 * line's geometry with layout() at a given width. sizeHint() uses the viewport width and paint()
 * uses the item's width, so a row's measured height and its drawing come from the same arithmetic.
 * When the view is resized, the items are laid out again, because wrapped text changes height with
 * the width.
 */
#include "exchange/views/PreviewLinesView.h"

#include "exchange/views/ExchangeViewStyle.h"
#include "ui/FocusRing.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/WrappedText.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

constexpr int rowGap = 8;      // between lines, as in a stack with spacing 8
constexpr int markPadding = 3; // around a line's text inside its keyboard focus mark
constexpr int symbolGap = 6;   // between a symbol and its text
constexpr int dividerGap = 8;  // between a divider and the next line
constexpr int sideInset = 4;   // room for the keyboard focus mark

// Maps a tone to a theme colour resolved against the palette. Primary, and any value outside the
// enum, falls through to the palette's WindowText.
QColor toneColor(PreviewLine::Tone tone, const QPalette& palette)
{
    switch (tone) {
    case PreviewLine::Tone::green:
        return Theme::green.resolve(palette);
    case PreviewLine::Tone::teal:
        return Theme::teal.resolve(palette);
    case PreviewLine::Tone::secondary:
        return Theme::secondary(palette);
    case PreviewLine::Tone::berry:
        return Theme::berry.resolve(palette);
    case PreviewLine::Tone::red:
        return Theme::red.resolve(palette);
    case PreviewLine::Tone::primary:
        break;
    }
    return palette.color(QPalette::WindowText);
}

} // namespace

PreviewLinesModel::PreviewLinesModel(QList<PreviewLine> lines, QObject* parent)
    : QAbstractListModel(parent)
    , m_lines(std::move(lines))
{}

int PreviewLinesModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant PreviewLinesModel::data(const QModelIndex& index, int role) const
{
    // An invalid or out-of-range index yields an empty QVariant.
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const PreviewLine& l = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Screen readers get both lines. For example, text "Add · Ann" with detail "late" gives
        // "Add · Ann\nlate".
        return l.detail.isEmpty() ? l.text : l.text + u'\n' + l.detail;
    case Qt::ToolTipRole:
        return {};
    default:
        return {};
    }
}

// The model is parented to the view, and the delegate to the view through its base class, so both
// are deleted with the view.
PreviewLinesView::PreviewLinesView(QList<PreviewLine> lines, QWidget* parent)
    : QListView(parent)
    , m_model(new PreviewLinesModel(std::move(lines), this))
{
    setModel(m_model);
    setItemDelegate(new PreviewLinesDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows differ in height, so the view scrolls by pixels; a single arrow step moves 16 pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll view that shows it is one, whether or not its lines overflow yet.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Adjust lays the items out again on resize. Batched mode measures 500 items at a time, so the
    // first rows appear before a long list has been measured in full.
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setFrameShape(QFrame::NoFrame);
    // The viewport does not fill its background, so the sheet behind it shows through.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(16);
}

void PreviewLinesView::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first. The delayed layout then asks every sizeHint() again
    // at the new viewport width.
    QListView::resizeEvent(event);
    // Wrapped lines change height with the width.
    scheduleDelayedItemsLayout();
}

// Geometry of one line. contentHeight is the text plus its padding above and below, which is the
// height of the focus mark. height is the full row, including the gap and any divider.
struct PreviewLinesDelegate::Layout {
    QFont textFont;
    QFont detailFont;
    int symbolSide = 0;
    QRect textRect;   // relative to the item's top left
    QRect detailRect; // likewise
    int contentHeight = 0;
    int height = 0; // with the gap below and the divider
};

PreviewLinesDelegate::PreviewLinesDelegate(QListView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{}

// Works out one line's geometry. For example, width 300 gives inner 292. An entry whose symbol has
// a text line height of 17 gets a 17-pixel symbol square, text at x = 4 + 17 + 6 = 27, and a text
// width of 4 + 292 − 27 = 265. With one wrapped line of 17, contentHeight is 17 + 6 = 23 and
// height is 17 + 8 = 25, or 34 with a divider.
PreviewLinesDelegate::Layout PreviewLinesDelegate::layout(const PreviewLine& line, int width) const
{
    using ExchangeStyle::TextStyle;
    Layout out;
    out.textFont = ExchangeStyle::font(m_view, line.caption ? TextStyle::caption : TextStyle::body);
    out.detailFont = ExchangeStyle::font(m_view, TextStyle::caption);
    // A floor of 40 keeps a very narrow viewport from giving a negative width.
    const int inner = std::max(40, width - 2 * sideInset);
    const QFontMetrics tm(out.textFont);
    const QFontMetrics dm(out.detailFont);

    if (line.kind == PreviewLine::Kind::fileHeader) {
        // Only the header's name takes medium weight. The weight is set before WrappedText
        // measures the name, so the name's height is measured in that weight.
        out.textFont.setWeight(QFont::Medium);
        const int detailWidth = dm.horizontalAdvance(line.detail);
        // The name leaves 12 pixels before the right-aligned caption, with a floor of 20. For
        // example, inner 292 and a caption 60 wide give a name width of 220 and a caption at x = 4
        // + 292 − 60 = 236.
        const int nameWidth = std::max(20, inner - detailWidth - 12);
        const int nameHeight = WrappedText::height(line.text, out.textFont, nameWidth);
        out.textRect = QRect(sideInset, 0, nameWidth, nameHeight);
        out.detailRect = QRect(sideInset + inner - detailWidth, 0, detailWidth, dm.height());
        out.height = std::max(nameHeight, dm.height());
    } else {
        // The symbol is a square as tall as one text line. An empty symbol gives side 0, and the
        // text then starts at the inset.
        out.symbolSide = line.symbol.isEmpty() ? 0 : tm.height();
        const int textX = sideInset + (out.symbolSide ? out.symbolSide + symbolGap : 0);
        const int textWidth = std::max(20, sideInset + inner - textX);
        out.textRect = QRect(textX, 0, textWidth, WrappedText::height(line.text, out.textFont, textWidth));
        out.height = out.textRect.height();
        if (!line.detail.isEmpty()) {
            // The detail sits 2 pixels below the text, with the same x and width. The height then
            // runs to the detail's last pixel row.
            out.detailRect = QRect(textX, out.height + 2, textWidth,
                                   WrappedText::height(line.detail, out.detailFont, textWidth));
            out.height = out.detailRect.bottom() + 1;
        }
    }
    // The text sits inside the focus mark, clear of its edges; the mark reaches into the gap to
    // the next line, which stays as it was.
    out.textRect.translate(0, markPadding);
    // An entry without a detail keeps a null rect, and the translation is skipped for it.
    if (!out.detailRect.isNull())
        out.detailRect.translate(0, markPadding);
    // textHeight is the wrapped text only. Both heights below are built from it.
    const int textHeight = out.height;
    out.contentHeight = textHeight + 2 * markPadding;
    out.height = textHeight + rowGap;
    if (line.dividerBelow)
        out.height += 1 + dividerGap;
    return out;
}

// The width comes from the viewport, not from the option, so every row is measured at the width
// the list shows. The cast relies on the view's model being a PreviewLinesModel.
QSize PreviewLinesDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = static_cast<const PreviewLinesModel*>(index.model());
    const int width = m_view->viewport()->width();
    return {width, layout(model->line(index.row()), width).height};
}

void PreviewLinesDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const auto* model = static_cast<const PreviewLinesModel*>(index.model());
    const PreviewLine& line = model->line(index.row());
    // The same layout() call as sizeHint() makes, here at the item's own width, so the drawing
    // fits the measured row.
    const Layout l = layout(line, option.rect.width());
    const QPalette& palette = m_view->palette();
    const QPoint origin = option.rect.topLeft();

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The focus mark covers only contentHeight, not the gap or the divider below it.
    if (option.state & QStyle::State_HasFocus)
        FocusRing::paintFor(p, m_view, QRectF(origin.x(), origin.y(), option.rect.width(), l.contentHeight),
                            5);

    // Entries use one tone for both the symbol and the main text.
    const QColor tone = toneColor(line.tone, palette);
    if (line.kind == PreviewLine::Kind::fileHeader) {
        p->setFont(l.textFont);
        p->setPen(palette.color(QPalette::WindowText));
        WrappedText::draw(*p, l.textRect.translated(origin), line.text);
        p->setFont(l.detailFont);
        p->setPen(Theme::secondary(palette));
        // The header's caption is right-aligned within its measured rect, at the trailing edge.
        p->drawText(l.detailRect.translated(origin), Qt::AlignRight | Qt::AlignTop, line.detail);
    } else {
        if (l.symbolSide) {
            // The symbol square starts at the same top padding as the text, so it lines up with
            // the first text line.
            Symbol::paint(
                *p, QRectF(origin.x() + sideInset, origin.y() + markPadding, l.symbolSide, l.symbolSide),
                line.symbol, tone);
        }
        p->setFont(l.textFont);
        p->setPen(tone);
        WrappedText::draw(*p, l.textRect.translated(origin), line.text);
        if (!line.detail.isEmpty()) {
            p->setFont(l.detailFont);
            // An entry's second line is always berry, whatever the line's tone.
            p->setPen(Theme::berry.resolve(palette));
            WrappedText::draw(*p, l.detailRect.translated(origin), line.detail);
        }
    }
    if (line.dividerBelow) {
        // With textHeight 16, height is 16 + 8 + 1 + 8 = 33, so y = 33 − 1 − 8 = 24. That is the
        // first row after the text and its gap, and the divider gap follows it.
        const int y =
            origin.y() + l.height - 1 - dividerGap; // the divider's own line and its gap end the row
        p->setPen(QPen(Theme::primary(palette, 0.15), 1));
        // Drawing at y + 0.5 with a 1-pixel pen keeps the antialiased line on a single pixel row.
        p->drawLine(QPointF(origin.x() + sideInset, y + 0.5),
                    QPointF(option.rect.right() - sideInset, y + 0.5));
    }
    // Restores the font, pen and render hints saved at the start, so the next item starts from a
    // clean painter state.
    p->restore();
}
