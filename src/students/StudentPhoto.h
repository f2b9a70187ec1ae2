#pragma once

// The image intake shared by student photos and partner logos, and the process-wide cache of
// decoded stored pictures.
//
//   importFile(path, false)   a picked or dropped file to the JPEG bytes stored as a student photo
//   importFile(path, true)    the same for a partner logo: PNG bytes that keep transparency
//   cachedImage(bytes, key)   the decoded picture of stored bytes, decoded once per key

#include "model/Result.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace StudentPhoto {

// The largest image file that may be taken in: 20 MB (20 × 1024 × 1024 bytes).
inline constexpr qint64 maximumFileSize = 20 * 1024 * 1024;

// The longer side of a stored picture, in pixels.
inline constexpr int maximumSide = 512;

// The most pixels (width × height at full resolution) a picture may have to be decoded at all.
// A real 12000 × 9000 photo passes; a small file that claims a giant canvas (a decompression
// bomb) is refused as unreadable before any pixel is decoded.
inline constexpr qint64 maximumDecodedPixels = 128LL * 1024 * 1024;

// The failures of an intake; text() is the message the pickers show.
class PhotoError {
public:
    enum Case { tooLarge, unreadable };

    constexpr PhotoError(Case c = unreadable)
        : m_case(c)
    {}

    constexpr Case value() const { return m_case; }
    QString text() const;

    static QList<PhotoError> allCases() { return {tooLarge, unreadable}; }

    friend constexpr bool operator==(PhotoError, PhotoError) = default;
    friend size_t qHash(PhotoError e, size_t seed = 0) noexcept { return size_t(e.m_case) ^ seed; }

private:
    Case m_case;
};

// The stored size of a picture of `pixels` (oriented width × height): the longer side scaled down
// to maximumSide, each side rounded to the nearest pixel (halves away from zero); never enlarged.
// A side that would round to 0 (a strip more than 1024 times longer than wide) is kept at 1 pixel.
// An empty size gives an empty size.
QSize normalizedSize(QSize pixels);

// Picked bytes to the bytes to store: the picture decoded (JPEG, PNG, HEIC and the other formats
// Qt reads; EXIF and HEIF orientation applied), scaled to normalizedSize() and encoded either as a
// PNG that keeps transparency (`preservingTransparency`) or drawn on white and encoded as JPEG at
// quality 85. Keeps no state. Every failure is PhotoError::unreadable.
Result<QByteArray, PhotoError> normalize(const QByteArray& bytes, bool preservingTransparency);

// Reads a picked file whole. Refuses anything that is not a regular file (a pipe or device could
// be read without end) and any file over maximumFileSize (tooLarge), reading no more than the
// limit plus one byte; a file that cannot be opened or read is unreadable.
Result<QByteArray, PhotoError> readFile(const QString& path);

// The whole intake of a picked file: readFile() then normalize().
Result<QByteArray, PhotoError> importFile(const QString& path, bool preservingTransparency);

// The decoded picture of stored bytes, at their own resolution, through the process-wide cache
// under `key`; a null image when the bytes cannot be decoded (nothing is cached then). A cached
// entry is used only when it was decoded from the same bytes, so a new picture under an old key
// (same byte count) is decoded afresh and replaces the entry. Thread-safe.
QImage cachedImage(const QByteArray& bytes, const QString& key);

} // namespace StudentPhoto
