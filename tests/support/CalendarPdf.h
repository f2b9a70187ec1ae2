#pragma once

// Calendar PDFs for tests and benchmarks, written directly in PDF syntax with the standard Helvetica
// fonts (no embedded font, so the text and its positions depend on nothing installed): a page is a list
// of text runs at given positions.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSizeF>
#include <QString>

namespace calendarpdf {

// One run of text; (x, y) is the start of its baseline in page points, origin at the lower left.
struct Run {
    double x = 0;
    double y = 0;
    QString text; // Latin-1 plus the typographic dashes and quotes
    double size = 8;
    bool bold = false;
};
using PageRuns = QList<Run>;

// A PDF file of these objects, numbered from 1 in order (the first is the catalog), with its
// cross-reference table and trailer, after the header line(s) given.
QByteArray assemble(const QList<QByteArray>& objects, const QByteArray& header = "%PDF-1.4\n");

// A PDF document of US Letter pages (612 x 792 points) unless another size is given.
QByteArray write(const QList<PageRuns>& pages, QSizeF pageSize = QSizeF(612, 792));

struct Entry {
    QDate date;
    QString title; // as the description reads with single spaces between its words
};

struct Calendar {
    QList<PageRuns> pages;
    QList<Entry> entries; // page by page, columns left to right, top to bottom
};

// A one-page PDF encrypted with the standard security handler (40-bit RC4) under a user password,
// so that it opens only as a locked document.
QByteArray lockedPdf();

// A one-page PDF of count short text runs drawn over one another on one spot: Poppler's text layout
// of its page takes minutes for tens of thousands of runs, and cannot be interrupted.
QByteArray overlappingRuns(int count);

// A registrar's calendar of pageCount Letter pages: a heading across the top, then three columns of
// entries, each a bold date at the column's left with its description wrapped over up to three lines
// to its right. With a footer, each page ends in a line of small print across the bottom. The same
// arguments always give the same calendar.
Calendar threeColumnCalendar(int pageCount, bool withFooter = false);

} // namespace calendarpdf
