#pragma once

// The words of a PDF's pages with their positions on the page, read through Poppler. Safe to call from
// any thread; each call opens its own document.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace PdfPositionedText {

// One word as the page draws it. Boxes are in page points with the origin at the lower left of the page
// and y growing upward.
struct Word {
    QString text;
    QRectF bounds;
    QList<QRectF> glyphs;    // one box per UTF-16 unit of text
    bool spaceAfter = false; // a space separates it from the next word of its line
    bool endsLine = false;   // the last word of its line
};

struct Page {
    QRectF box;        // the page's visible area, origin (0, 0)
    QList<Word> words; // in reading order
};

// Every page of a PDF in order, or nothing when the bytes do not open as a PDF. A page that cannot be
// read, and every page of a password-protected document, comes as nothing.
std::optional<QList<std::optional<Page>>> readPages(const QByteArray& pdf);

} // namespace PdfPositionedText
