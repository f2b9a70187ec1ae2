#include "students/StudentPhoto.h"

#include "model/OutsideFile.h"

#include <QBuffer>
#include <QCache>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <libheif/heif.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace StudentPhoto {

QString PhotoError::text() const
{
    switch (m_case) {
    case tooLarge:
        return QStringLiteral("That photo is larger than 20 MB. Choose a smaller image.");
    case unreadable:
        break;
    }
    return QStringLiteral("That file couldn't be read as an image. Use a JPEG, PNG, or HEIC photo.");
}

QSize normalizedSize(QSize pixels)
{
    const int w = pixels.width();
    const int h = pixels.height();
    if (w < 1 || h < 1)
        return {};
    const double factor = std::min(double(maximumSide) / std::max(w, h), 1.0);
    // std::lround rounds halves away from zero.
    const auto side = [factor](int n) { return int(std::max(1L, std::lround(factor * n))); };
    return {side(w), side(h)};
}

namespace {

// Room for a full-resolution decode of the largest accepted picture (4 bytes a pixel), for the
// formats that Qt cannot decode at a reduced scale.
constexpr int allocationLimitMegabytes = int(maximumDecodedPixels * 4 / (1024 * 1024)) + 1;

// Decoded pictures kept at most, in bytes: the cache gives up its least recently used entries
// beyond this (a list of a few hundred avatars at the stored 512-pixel size fits).
constexpr qsizetype cacheCostLimit = 256 * 1024 * 1024;

bool tooManyPixels(QSize size)
{
    return qint64(size.width()) * size.height() > maximumDecodedPixels;
}

// Owns a libheif object and frees it with `Free`.
template<auto Free> struct HeifDeleter {
    template<typename T> void operator()(T* p) const { Free(p); }
};
template<typename T, auto Free> using HeifPtr = std::unique_ptr<T, HeifDeleter<Free>>;

bool isHeif(const QByteArray& bytes)
{
    if (bytes.size() < 12)
        return false;
    const int length = int(std::min<qsizetype>(bytes.size(), INT_MAX));
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()), length) ==
           heif_filetype_yes_supported;
}

// The primary picture of HEIF bytes (HEIC), with its rotation and mirroring applied; null on failure.
QImage decodeHeif(const QByteArray& bytes)
{
    HeifPtr<heif_context, heif_context_free> context(heif_context_alloc());
    if (!context)
        return {};
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()),
                                                   nullptr)
            .code != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    HeifPtr<heif_image_handle, heif_image_handle_release> handle(rawHandle);

    const QSize size(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    if (size.isEmpty() || tooManyPixels(size))
        return {};
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;

    HeifPtr<heif_decoding_options, heif_decoding_options_free> options(heif_decoding_options_alloc());
    if (!options)
        return {};
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())
            .code != heif_error_Ok)
        return {};
    HeifPtr<heif_image, heif_image_release> image(rawImage);

    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width < 1 || height < 1 ||
        heif_image_get_bits_per_pixel(image.get(), heif_channel_interleaved) != (alpha ? 32 : 24))
        return {};
    const QImage view(plane, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QImage result = view.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);

    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle.get());
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle.get())),
                       Qt::Uninitialized);
        if (!icc.isEmpty() &&
            heif_image_handle_get_raw_color_profile(handle.get(), icc.data()).code == heif_error_Ok) {
            const QColorSpace space = QColorSpace::fromIccProfile(icc);
            if (space.isValid())
                result.setColorSpace(space);
        }
    }
    return result;
}

quint32 littleEndian32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint32 bigEndian32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// A JPEG whose entropy-coded data does not end in the end-of-image marker was cut short (Qt's
// decoder fills the missing rows with grey and reports success).
bool jpegIsComplete(const QByteArray& b)
{
    qsizetype at = 2; // after the start-of-image marker
    while (at + 4 <= b.size()) {
        if (quint8(b[at]) != 0xFF)
            return false;
        const quint8 marker = quint8(b[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xDA) // start of scan: the end-of-image marker must follow somewhere after it
            return b.lastIndexOf("\xFF\xD9") > at;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        at += 2 + ((quint8(b[at + 2]) << 8) | quint8(b[at + 3]));
    }
    return false;
}

// Every chunk of a PNG is whole, up to and including IEND.
bool pngIsComplete(const QByteArray& b)
{
    qsizetype at = 8; // after the signature
    while (at + 12 <= b.size()) {
        const qint64 length = bigEndian32(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        at += 12 + length;
        if (at > b.size())
            return false;
        if (type == "IEND")
            return true;
    }
    return false;
}

// An uncompressed BMP holds every row its header announces.
bool bmpIsComplete(const QByteArray& b)
{
    if (b.size() < 34)
        return false;
    const qint64 offset = littleEndian32(b, 10);
    const qint64 width = qint32(littleEndian32(b, 18));
    const qint64 height = qint32(littleEndian32(b, 22));
    const qint64 bitsPerPixel = quint16(quint8(b[28]) | quint8(b[29]) << 8);
    const quint32 compression = littleEndian32(b, 30);
    if (compression != 0 && compression != 3 && compression != 6)
        return true; // run-length data: its decoder stops where the data does
    const qint64 stride = (std::abs(width) * bitsPerPixel + 31) / 32 * 4;
    return b.size() >= offset + stride * std::abs(height);
}

// False when bytes of a format whose Qt decoder keeps quiet about a cut-short file are not whole.
bool isComplete(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg")
        return jpegIsComplete(bytes);
    if (format == "png")
        return pngIsComplete(bytes);
    if (format == "bmp")
        return bmpIsComplete(bytes);
    return true;
}

// The picture of bytes in a format Qt reads, oriented by its EXIF data; null on failure. With
// `reduce`, a JPEG is decoded straight at its stored size, saving the memory and time of a
// full-resolution decode.
QImage decodeWithQt(const QByteArray& bytes, bool reduce)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMegabytes);
    if (!isComplete(bytes, reader.format()))
        return {};
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (stored.isEmpty() || tooManyPixels(stored))
            return {};
        if (reduce && reader.format() == "jpeg") {
            // The reduced size applies before the EXIF rotation.
            const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
            const QSize oriented = turned ? stored.transposed() : stored;
            const QSize target = normalizedSize(oriented);
            if (target != oriented)
                reader.setScaledSize(turned ? target.transposed() : target);
        }
    }
    QImage image = reader.read();
    if (image.isNull() || tooManyPixels(image.size()))
        return {};
    return image;
}

// The picture of `bytes` in sRGB pixels; with `reduce`, possibly already reduced to its stored
// size. Null when no decoder accepts the bytes or the picture is empty or too big.
QImage decode(const QByteArray& bytes, bool reduce)
{
    QImage image = isHeif(bytes) ? decodeHeif(bytes) : decodeWithQt(bytes, reduce);
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    const QImage::Format wanted =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != wanted)
        image.convertTo(wanted);
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

struct CachedPicture {
    QByteArray bytes;
    QImage image;
};

struct PictureCache {
    QMutex mutex;
    QCache<QString, CachedPicture> pictures{cacheCostLimit};
};

PictureCache& pictureCache()
{
    static PictureCache cache; // created once, thread-safely, at the first call
    return cache;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

Result<QByteArray, PhotoError> normalize(const QByteArray& bytes, bool preservingTransparency)
{
    const QImage picture = decode(bytes, true);
    if (picture.isNull())
        return fail(PhotoError::unreadable);
    const QSize target = normalizedSize(picture.size());

    QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return fail(PhotoError::unreadable);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        if (!painter.isActive())
            return fail(PhotoError::unreadable);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!preservingTransparency)
            painter.fillRect(canvas.rect(), Qt::white);
        if (picture.size() == target)
            painter.drawImage(QPoint(0, 0), picture);
        else
            painter.drawImage(QPoint(0, 0),
                              picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly))
        return fail(PhotoError::unreadable);
    if (preservingTransparency) {
        QImageWriter writer(&buffer, "png");
        if (!writer.write(canvas))
            return fail(PhotoError::unreadable);
    } else {
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(85);
        if (!writer.write(canvas.convertToFormat(QImage::Format_RGB32)))
            return fail(PhotoError::unreadable);
    }
    if (encoded.isEmpty())
        return fail(PhotoError::unreadable);
    return encoded;
}

Result<QByteArray, PhotoError> readFile(const QString& path)
{
    auto bytes = readOutsideFile(path, maximumFileSize);
    if (!bytes)
        return fail(bytes.error().kind == OutsideFileError::Kind::tooLarge ? PhotoError::tooLarge
                                                                           : PhotoError::unreadable);
    return std::move(*bytes);
}

Result<QByteArray, PhotoError> importFile(const QString& path, bool preservingTransparency)
{
    auto bytes = readFile(path);
    if (!bytes)
        return fail(bytes.error());
    return normalize(*bytes, preservingTransparency);
}

QImage cachedImage(const QByteArray& bytes, const QString& key)
{
    PictureCache& cache = pictureCache();
    {
        QMutexLocker lock(&cache.mutex);
        if (const CachedPicture* hit = cache.pictures.object(key); hit && sameBytes(hit->bytes, bytes))
            return hit->image;
    }
    const QImage image = decode(bytes, false);
    QMutexLocker lock(&cache.mutex);
    if (image.isNull()) {
        cache.pictures.remove(key);
        return {};
    }
    cache.pictures.insert(key, new CachedPicture{bytes, image}, image.sizeInBytes() + bytes.size());
    return image;
}

} // namespace StudentPhoto
