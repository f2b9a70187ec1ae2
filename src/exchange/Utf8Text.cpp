#include "exchange/Utf8Text.h"

#include "model/OutsideFile.h"
#include "model/Utf8Validation.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

QString notUtf8Message(qint64 offset)
{
    return QStringLiteral("The file is not valid UTF-8 text (the bytes at offset %1 are not UTF-8).")
        .arg(offset < 0 ? 0 : offset);
}

// How much of piece ends on a whole UTF-8 sequence: a sequence that the piece's end cuts off is
// left for the next piece, so that it is decoded whole. Bytes that are not UTF-8 stay where they
// are, for the decoder to refuse.
qsizetype wholeSequencesLength(QByteArrayView piece)
{
    const qsizetype n = piece.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, n); ++back) {
        const auto c = static_cast<unsigned char>(piece[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead byte is further back
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

} // namespace

qsizetype firstInvalidUtf8Offset(const QByteArray& bytes)
{
    const char* const end = bytes.constData() + bytes.size();
    const char* const valid = validUtf8End(bytes.constData(), end);
    return valid == end ? -1 : qsizetype(valid - bytes.constData());
}

Result<QString, QString> decodeUtf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    return fail(notUtf8Message(firstInvalidUtf8Offset(bytes)));
}

Result<QString, QString> readUtf8TextFile(const QString& path, qint64 limit)
{
    // The file is decoded as it is read, piece by piece, straight into the text: its bytes are
    // never held whole beside their text. The text takes at most one code unit per byte.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text;
    qsizetype length = 0;
    QByteArray carried;     // the start of a sequence cut off by the end of the last piece
    qint64 carriedFrom = 0; // the offset of the first byte not yet decoded
    std::optional<qint64> invalidAt;

    const auto decodePiece = [&](QByteArrayView piece) {
        if (length + piece.size() > text.size())
            text.resize(std::max<qsizetype>(length + piece.size(), text.size() + text.size() / 2));
        QChar* const start = text.data() + length;
        QChar* const end = decoder.appendToBuffer(start, piece);
        if (decoder.hasError()) {
            const qsizetype at = firstInvalidUtf8Offset(piece.toByteArray());
            invalidAt = at < 0 ? -1 : carriedFrom + at;
            return false;
        }
        length += end - start;
        carriedFrom += piece.size();
        return true;
    };

    const auto read = readOutsideFileInPieces(
        path, limit, [&](qint64 size) { text.resize(qsizetype(size)); },
        [&](QByteArrayView piece) {
            QByteArray joined;
            if (!carried.isEmpty()) {
                joined = carried;
                joined.append(piece);
                piece = joined;
            }
            const qsizetype whole = wholeSequencesLength(piece);
            if (!decodePiece(piece.first(whole)))
                return false;
            carried = piece.sliced(whole).toByteArray();
            return true;
        });
    if (!read)
        return fail(read.error().text());
    // A sequence still cut off at the end of the file. Not when a piece was refused already: what
    // is carried then is the start of that refused piece, and decoding it again would name its
    // offset instead of the bad byte's.
    if (!invalidAt && !carried.isEmpty())
        decodePiece(carried);
    if (invalidAt)
        return fail(notUtf8Message(*invalidAt));
    text.truncate(length);
    // Text of many multi-byte characters leaves room unused; giving it back moves no characters.
    if (text.capacity() - length > length / 8)
        text.squeeze();
    return text;
}
