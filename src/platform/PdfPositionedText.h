#pragma once

// The text of a PDF's pages, read through Poppler: each page's plain text, or its words with their
// positions on the page. Safe to call from any thread; each call opens its own document.

#include "platform/PdfExtraction.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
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
// read comes as nothing; a password-protected document gives no pages at all.
std::optional<QList<std::optional<Page>>> readPages(const QByteArray& pdf);
// The same at pace: nothing as well when the document has more pages than the pace admits or the
// reading is cancelled or out of time, pace.stop() then saying which.
std::optional<QList<std::optional<Page>>> readPages(const QByteArray& pdf, PdfExtraction::Pace& pace);

// The plain text of every page of a PDF in order, each page's lines top to bottom with the words of
// a line (also those set in separate columns) on one line, or nothing when the bytes do not open as
// a PDF. A page that cannot be read comes as nothing, a page without text as an empty text; a
// password-protected document gives no pages at all.
std::optional<QList<std::optional<QString>>> readPageTexts(const QByteArray& pdf);
// The same at pace, as readPages.
std::optional<QList<std::optional<QString>>> readPageTexts(const QByteArray& pdf, PdfExtraction::Pace& pace);

// The same at pace, handing each page to each as soon as it is read instead of keeping them: true when
// every page was handed over (none for a password-protected document), false when the bytes do not
// open as a PDF or pace stopped the reading.
using PageSink = std::function<void(std::optional<Page> page)>;
using TextSink = std::function<void(std::optional<QString> text)>;
bool readPages(const QByteArray& pdf, PdfExtraction::Pace& pace, const PageSink& each);
bool readPageTexts(const QByteArray& pdf, PdfExtraction::Pace& pace, const TextSink& each);

} // namespace PdfPositionedText
