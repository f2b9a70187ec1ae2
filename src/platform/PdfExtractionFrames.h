#pragma once

// What the reader process tells the application over its standard output: a sequence of frames, each
// one tag byte, the payload's length (four bytes, most significant first) and the payload, written with
// QDataStream at a fixed version. A reading ends in exactly one of end, stopped, fileError or notAPdf;
// progress and page frames come before it.

#include "model/OutsideFile.h"
#include "platform/PdfExtraction.h"
#include "platform/PdfPositionedText.h"

#include <QByteArray>

#include <optional>

namespace PdfExtraction::Frames {

enum class Tag : char {
    progress = 'p',  // page (from 1) and page count
    pageText = 't',  // one page's plain text, or none
    page = 'w',      // one page's positioned words, or none
    end = 'e',       // every page was sent
    stopped = 's',   // the pace stopped the reading: a Stop
    fileError = 'f', // the file could not be read: an OutsideFileError
    notAPdf = 'n',   // the bytes do not open as a PDF
};

// The reader's exit status when it ran out of memory under its cap (an allocation failed) before it
// could send its last frame.
inline constexpr int outOfMemoryExitCode = 3;

struct Frame {
    Tag tag = Tag::end;
    QByteArray payload;
};

inline constexpr qsizetype headerBytes = 5;

QByteArray encode(Tag tag, const QByteArray& payload = {});
QByteArray progress(int page, int pageCount);
QByteArray pageText(const std::optional<QString>& text);
QByteArray page(const std::optional<PdfPositionedText::Page>& page);
QByteArray stopped(Stop stop);
QByteArray fileError(const OutsideFileError& error);

// Splits what arrives into frames. A frame is taken whole or not at all; a payload longer than the
// reader's limit is reported as oversized, never buffered.
class Reader {
public:
    explicit Reader(qint64 maxPayload)
        : m_maxPayload(maxPayload)
    {}
    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // The next whole frame, or none while it has not fully arrived (or is oversized()).
    std::optional<Frame> next();
    bool oversized() const { return m_oversized; }

private:
    qint64 m_maxPayload;
    QByteArray m_buffer;
    qsizetype m_read = 0;
    bool m_oversized = false;
};

// The payloads read back; none when malformed.
std::optional<std::pair<int, int>> readProgress(const QByteArray& payload);
std::optional<std::optional<QString>> readPageText(const QByteArray& payload);
std::optional<std::optional<PdfPositionedText::Page>> readPage(const QByteArray& payload);
std::optional<Stop> readStopped(const QByteArray& payload);
std::optional<OutsideFileError> readFileError(const QByteArray& payload);

} // namespace PdfExtraction::Frames
