#include "platform/PdfPositionedText.h"

#include <poppler-qt6.h>

#include <mutex>

namespace PdfPositionedText {
namespace {

void silencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, {}); });
}

// Poppler's boxes have the origin at the top left, y growing downward.
QRectF toPageSpace(const QRectF& box, double pageHeight)
{
    return QRectF(box.left(), pageHeight - box.bottom(), box.width(), box.height());
}

// Typographic ligatures (U+FB00 to U+FB06) read as their letters, so that "office" is found in text
// drawn with an "ffi" glyph.
bool isLigature(QChar c)
{
    return c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06;
}

Word toWord(const Poppler::TextBox& box, double pageHeight)
{
    Word word;
    const QString text = box.text();
    word.bounds = toPageSpace(box.boundingBox(), pageHeight);
    word.spaceAfter = box.hasSpaceAfter();
    word.endsLine = box.nextWord() == nullptr;

    // Poppler gives one box per character (code point); a character outside the BMP takes two units, a
    // ligature shares its box among its letters.
    word.text.reserve(text.size());
    word.glyphs.reserve(text.size());
    int character = 0;
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        QRectF glyph = toPageSpace(box.charBoundingBox(character), pageHeight);
        if (glyph.isEmpty())
            glyph = word.bounds;
        const QChar c = text.at(unit);
        if (isLigature(c)) {
            const QString letters = QString(c).normalized(QString::NormalizationForm_KC);
            const double width = glyph.width() / double(letters.size());
            for (qsizetype i = 0; i < letters.size(); ++i)
                word.glyphs.append(
                    QRectF(glyph.left() + width * double(i), glyph.top(), width, glyph.height()));
            word.text += letters;
        } else {
            word.glyphs.append(glyph);
            word.text += c;
        }
        if (!(c.isHighSurrogate() && unit + 1 < text.size()))
            ++character;
    }
    return word;
}

std::unique_ptr<Poppler::Document> openDocument(const QByteArray& pdf)
{
    silencePoppler();
    return Poppler::Document::loadFromData(pdf);
}

} // namespace

namespace {

// Poppler asks this while it draws a page for its text.
bool abortReading(const QVariant& pace)
{
    return static_cast<PdfExtraction::Pace*>(pace.value<void*>())->shouldAbort();
}

// Whether the document's pages are within the pace's page limit; pace may be null: no limits.
bool admitted(const Poppler::Document& document, PdfExtraction::Pace* pace)
{
    return !pace || pace->admits(document.numPages());
}

bool mayRead(int index, int count, PdfExtraction::Pace* pace)
{
    return !pace || pace->beforePage(index, count);
}

// Hands every page of the PDF to each in order; false when the bytes do not open as a PDF or the pace
// stops the reading (pace.stop() then saying why).
bool eachPage(const QByteArray& pdf, PdfExtraction::Pace* pace, const PageSink& each)
{
    const std::unique_ptr<Poppler::Document> document = openDocument(pdf);
    if (!document)
        return false;

    // A locked document has no page that can be read, and Poppler cannot even count its pages.
    if (document->isLocked())
        return true;
    if (!admitted(*document, pace))
        return false;
    const int count = document->numPages();
    for (int index = 0; index < count; ++index) {
        if (!mayRead(index, count, pace))
            return false;
        const std::unique_ptr<Poppler::Page> source = document->page(index);
        if (!source) {
            each(std::nullopt);
            continue;
        }
        Page page;
        const QSizeF size = source->pageSizeF();
        page.box = QRectF(QPointF(0, 0), size);
        const auto boxes = pace ? source->textList(Poppler::Page::Rotate0, abortReading,
                                                   QVariant::fromValue(static_cast<void*>(pace)))
                                : source->textList();
        if (pace && pace->shouldAbort())
            return false;
        page.words.reserve(qsizetype(boxes.size()));
        for (const auto& box : boxes)
            page.words.append(toWord(*box, size.height()));
        each(std::move(page));
    }
    return true;
}

bool eachPageText(const QByteArray& pdf, PdfExtraction::Pace* pace, const TextSink& each)
{
    const std::unique_ptr<Poppler::Document> document = openDocument(pdf);
    if (!document)
        return false;
    if (document->isLocked())
        return true;
    if (!admitted(*document, pace))
        return false;
    const int count = document->numPages();
    for (int index = 0; index < count; ++index) {
        if (!mayRead(index, count, pace))
            return false;
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        each(page ? std::optional<QString>(page->text(QRectF(), Poppler::Page::PhysicalLayout))
                  : std::nullopt);
    }
    return true;
}

std::optional<QList<std::optional<Page>>> pagesOf(const QByteArray& pdf, PdfExtraction::Pace* pace)
{
    QList<std::optional<Page>> pages;
    if (!eachPage(pdf, pace, [&pages](std::optional<Page> page) { pages.append(std::move(page)); }))
        return std::nullopt;
    return pages;
}

std::optional<QList<std::optional<QString>>> pageTextsOf(const QByteArray& pdf, PdfExtraction::Pace* pace)
{
    QList<std::optional<QString>> pages;
    if (!eachPageText(pdf, pace, [&pages](std::optional<QString> page) { pages.append(std::move(page)); }))
        return std::nullopt;
    return pages;
}

} // namespace

std::optional<QList<std::optional<Page>>> readPages(const QByteArray& pdf)
{
    return pagesOf(pdf, nullptr);
}

std::optional<QList<std::optional<Page>>> readPages(const QByteArray& pdf, PdfExtraction::Pace& pace)
{
    return pagesOf(pdf, &pace);
}

std::optional<QList<std::optional<QString>>> readPageTexts(const QByteArray& pdf)
{
    return pageTextsOf(pdf, nullptr);
}

std::optional<QList<std::optional<QString>>> readPageTexts(const QByteArray& pdf, PdfExtraction::Pace& pace)
{
    return pageTextsOf(pdf, &pace);
}

bool readPages(const QByteArray& pdf, PdfExtraction::Pace& pace, const PageSink& each)
{
    return eachPage(pdf, &pace, each);
}

bool readPageTexts(const QByteArray& pdf, PdfExtraction::Pace& pace, const TextSink& each)
{
    return eachPageText(pdf, &pace, each);
}

} // namespace PdfPositionedText
