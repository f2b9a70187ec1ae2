#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

// Text wrapped at word boundaries and, inside a word too long for a line (a path), anywhere, so
// that no line runs past the width; line breaks in the text are kept. QFontMetrics::boundingRect and
// QPainter::drawText with Qt::TextWordWrap let a long word run on, and a QLabel lays its text out
// again on every measurement. This is the one wrapping of the application: MessageLabel and every
// alert show their texts through a Layout, delegates and widgets that paint their own text use
// height() and draw().
namespace WrappedText {

// The height text takes in font at width (at least one line).
int height(const QString& text, const QFont& font, int width);

// Draws text in the painter's font and pen, its lines starting at rect's top left and wrapped at
// rect's width; lines below rect are drawn too, so give it the height the text takes.
void draw(QPainter& painter, const QRect& rect, const QString& text);

// A text kept laid out for the last width it was asked about, so that measuring it and painting
// it at the same width lay it out once; the heights of a few other widths are remembered too.
// Setting the same text, font or alignment again keeps what was laid out.
class Layout {
public:
    Layout();
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    void setText(const QString& text);
    void setFont(const QFont& font);
    // The horizontal alignment of the lines within the width.
    void setAlignment(Qt::Alignment alignment);
    const QString& text() const { return m_text; }

    // The height the text takes at width (at least one line).
    int heightForWidth(int width);
    // The width of the widest line of the text laid out at width.
    int widestLine(int width);

    // The text laid out at width, its first line at (0, 0).
    const QTextLayout& at(int width);
    // The position in the text nearest point (relative to the first line's top left) at width.
    int positionAt(int width, QPointF point);
    // Draws the lines within clip (in the painter's coordinates; all when empty) of the text laid
    // out at width, its first line at topLeft, in the painter's pen, selections over them.
    void draw(QPainter& painter, QPointF topLeft, int width,
              const QList<QTextLayout::FormatRange>& selections = {}, const QRectF& clip = {});

private:
    struct Measure {
        int height = 0;
        int widest = 0;
    };
    void forget();
    Measure layOutAt(int width);

    QString m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    std::unique_ptr<QTextLayout> m_layout;
    // Where the text cannot be broken at a word boundary for longer than a line (layOut).
    QList<std::pair<int, int>> m_stretches;
    int m_width = -1;
    QHash<int, Measure> m_measured;
};

} // namespace WrappedText
