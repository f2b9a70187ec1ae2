/*
 * Encodes each message of the reader process as a tagged, length-prefixed frame whose payload is
 * written by QDataStream, and reads frames and payloads back on the application side. Reader
 * collects arriving bytes and hands out whole frames. Each read function then decodes one payload
 * and rejects it unless every byte was consumed without error. Writers and readers must stream the
 * same fields in the same order at the same stream version.
 */
#include "platform/PdfExtractionFrames.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace PdfExtraction::Frames {
namespace {

// Pinned so both processes use one serialization format.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

template<typename Write> QByteArray written(Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    write(out);
    return bytes;
}

// Reads with read and accepts the result only when the whole payload was read without error.
template<typename T, typename Read> std::optional<T> readWhole(const QByteArray& payload, Read read)
{
    QDataStream in(payload);
    in.setVersion(streamVersion);
    // read may leave the stream corrupt, and the status and atEnd checks below decide the outcome,
    // so trailing bytes also reject the payload.
    T value = read(in);
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return value;
}

// What a rectangle and the least a word take in a frame.
constexpr qint64 rectBytes = 4 * sizeof(double);
// An empty word takes a QString length prefix (4), its bounds, a glyph count (4) and the two bools
// (1 each), 42 bytes in all.
constexpr qint64 minimumWordBytes = 4 + rectBytes + 4 + 2;

// Whether count items of at least itemBytes each can still be in the stream: a count read from a frame
// is never trusted with an allocation. Marks the stream corrupt when not.
bool fits(QDataStream& in, qint32 count, qint64 itemBytes)
{
    // For example, a word count of 1000 with 100 bytes left needs 42000 bytes, which is more than
    // 100, so the read fails before any reserve.
    if (in.status() == QDataStream::Ok && count >= 0 &&
        qint64(count) * itemBytes <= in.device()->bytesAvailable())
        return true;
    in.setStatus(QDataStream::ReadCorruptData);
    return false;
}

} // namespace

QByteArray encode(Tag tag, const QByteArray& payload)
{
    // Byte 0 holds the tag and bytes 1 to 4 the payload length; progress(3, 10) gives an 8-byte
    // payload and a 13-byte frame.
    QByteArray frame(headerBytes, Qt::Uninitialized);
    frame[0] = char(tag);
    qToBigEndian(quint32(payload.size()), frame.data() + 1);
    frame.append(payload);
    return frame;
}

QByteArray progress(int page, int pageCount)
{
    return encode(Tag::progress,
                  written([&](QDataStream& out) { out << qint32(page) << qint32(pageCount); }));
}

QByteArray pageText(const std::optional<QString>& text)
{
    return encode(Tag::pageText, written([&](QDataStream& out) {
                      // A presence flag comes first, so a page without text differs from an empty
                      // text.
                      out << text.has_value();
                      if (text)
                          out << *text;
                  }));
}

QByteArray page(const std::optional<PdfPositionedText::Page>& page)
{
    return encode(Tag::page, written([&](QDataStream& out) {
                      out << page.has_value();
                      if (!page)
                          return;
                      // The field order here must match readPage exactly.
                      out << page->box << qint32(page->words.size());
                      for (const PdfPositionedText::Word& word : page->words) {
                          out << word.text << word.bounds << qint32(word.glyphs.size());
                          for (const QRectF& glyph : word.glyphs)
                              out << glyph;
                          out << word.spaceAfter << word.endsLine;
                      }
                  }));
}

QByteArray stopped(Stop stop)
{
    return encode(Tag::stopped, written([&](QDataStream& out) { out << qint32(stop); }));
}

QByteArray fileError(const OutsideFileError& error)
{
    return encode(Tag::fileError, written([&](QDataStream& out) {
                      out << qint32(error.kind) << error.fileName << error.limit << error.reason;
                  }));
}

std::optional<Frame> Reader::next()
{
    // Once oversized, no frame is returned again.
    if (m_oversized || m_buffer.size() - m_read < headerBytes)
        return std::nullopt;
    const char* header = m_buffer.constData() + m_read;
    const quint32 length = qFromBigEndian<quint32>(header + 1);
    // Checked from the header alone, before the payload arrives, so a huge declared length is
    // never waited for or buffered as a frame.
    if (qint64(length) > m_maxPayload) {
        m_oversized = true;
        m_buffer.clear();
        return std::nullopt;
    }
    // A partial payload leaves m_read unchanged, so the next call, after more bytes arrive, parses
    // the same header again.
    if (m_buffer.size() - m_read - headerBytes < qsizetype(length))
        return std::nullopt;
    Frame frame{Tag(header[0]), m_buffer.mid(m_read + headerBytes, qsizetype(length))};
    m_read += headerBytes + qsizetype(length);
    // What was taken goes once it is most of the buffer, so a long reading does not copy it over and over.
    if (m_read > m_buffer.size() / 2) {
        // For example, when 60 of 100 buffered bytes have been taken, those 60 are dropped and
        // m_read restarts at 0.
        m_buffer.remove(0, m_read);
        m_read = 0;
    }
    return frame;
}

std::optional<std::pair<int, int>> readProgress(const QByteArray& payload)
{
    return readWhole<std::pair<int, int>>(payload, [](QDataStream& in) {
        qint32 page = 0;
        qint32 count = 0;
        in >> page >> count;
        return std::make_pair(int(page), int(count));
    });
}

std::optional<std::optional<QString>> readPageText(const QByteArray& payload)
{
    return readWhole<std::optional<QString>>(payload, [](QDataStream& in) -> std::optional<QString> {
        bool present = false;
        in >> present;
        if (!present)
            return std::nullopt;
        QString text;
        in >> text;
        return text;
    });
}

std::optional<std::optional<PdfPositionedText::Page>> readPage(const QByteArray& payload)
{
    return readWhole<std::optional<PdfPositionedText::Page>>(
        payload, [](QDataStream& in) -> std::optional<PdfPositionedText::Page> {
            bool present = false;
            in >> present;
            if (!present)
                return std::nullopt;
            PdfPositionedText::Page page;
            qint32 count = 0;
            in >> page.box >> count;
            // When the count does not fit, the stream is already marked corrupt, so readWhole
            // discards this partial page.
            if (!fits(in, count, minimumWordBytes))
                return page;
            page.words.reserve(count);
            // Stops early once a field read fails; the stream status then rejects the whole
            // payload.
            for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                PdfPositionedText::Word word;
                qint32 glyphs = 0;
                in >> word.text >> word.bounds >> glyphs;
                if (!fits(in, glyphs, rectBytes))
                    return page;
                word.glyphs.reserve(glyphs);
                for (qint32 g = 0; g < glyphs; ++g) {
                    QRectF glyph;
                    in >> glyph;
                    word.glyphs.append(glyph);
                }
                in >> word.spaceAfter >> word.endsLine;
                page.words.append(std::move(word));
            }
            return page;
        });
}

std::optional<Stop> readStopped(const QByteArray& payload)
{
    const auto value = readWhole<qint32>(payload, [](QDataStream& in) {
        qint32 stop = -1;
        in >> stop;
        return stop;
    });
    // Values outside the range of the Stop enumerators, or a payload of the wrong length, give
    // nothing.
    if (!value || *value < qint32(Stop::tooManyPages) || *value > qint32(Stop::tooMuchText))
        return std::nullopt;
    return Stop(*value);
}

std::optional<OutsideFileError> readFileError(const QByteArray& payload)
{
    const auto error = readWhole<std::pair<qint32, OutsideFileError>>(payload, [](QDataStream& in) {
        qint32 kind = -1;
        OutsideFileError error;
        in >> kind >> error.fileName >> error.limit >> error.reason;
        return std::make_pair(kind, error);
    });
    // Kinds below notAFile or above unreadable are refused, and the kind is set only after this
    // check.
    if (!error || error->first < qint32(OutsideFileError::Kind::notAFile) ||
        error->first > qint32(OutsideFileError::Kind::unreadable))
        return std::nullopt;
    OutsideFileError result = error->second;
    result.kind = OutsideFileError::Kind(error->first);
    return result;
}

} // namespace PdfExtraction::Frames
