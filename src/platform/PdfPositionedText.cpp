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

Word toWord(const Poppler::TextBox& box, double pageHeight)
{
    Word word;
    word.text = box.text();
    word.bounds = toPageSpace(box.boundingBox(), pageHeight);
    word.spaceAfter = box.hasSpaceAfter();
    word.endsLine = box.nextWord() == nullptr;

    // Poppler gives one box per character (code point); a character outside the BMP takes two units.
    word.glyphs.reserve(word.text.size());
    int character = 0;
    for (qsizetype unit = 0; unit < word.text.size(); ++unit) {
        const QRectF glyph = toPageSpace(box.charBoundingBox(character), pageHeight);
        word.glyphs.append(glyph.isEmpty() ? word.bounds : glyph);
        if (!(word.text.at(unit).isHighSurrogate() && unit + 1 < word.text.size()))
            ++character;
    }
    return word;
}

} // namespace

std::optional<QList<std::optional<Page>>> readPages(const QByteArray& pdf)
{
    silencePoppler();
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document)
        return std::nullopt;

    QList<std::optional<Page>> pages;
    const int count = document->isLocked() ? 0 : document->numPages();
    if (document->isLocked())
        pages.resize(document->numPages());
    pages.reserve(count);
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<Poppler::Page> source = document->page(index);
        if (!source) {
            pages.append(std::nullopt);
            continue;
        }
        Page page;
        const QSizeF size = source->pageSizeF();
        page.box = QRectF(QPointF(0, 0), size);
        const auto boxes = source->textList();
        page.words.reserve(qsizetype(boxes.size()));
        for (const auto& box : boxes)
            page.words.append(toWord(*box, size.height()));
        pages.append(std::move(page));
    }
    return pages;
}

} // namespace PdfPositionedText
