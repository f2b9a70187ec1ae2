// Photo intake and the decoded-image cache: a phone photo taken in, and a list redraw that finds
// every avatar's picture in the cache.

#include "bench.h"

#include "students/StudentPhoto.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

QByteArray phonePhoto()
{
    QImage image(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4032, 3024);
    gradient.setColorAt(0, QColor(220, 120, 40));
    gradient.setColorAt(1, QColor(40, 60, 160));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 90);
    return bytes;
}

} // namespace

BENCH_SCENARIO("photo_normalize_12mp_jpeg")
{
    const QByteArray input = phonePhoto();
    QByteArray stored;
    const double ms = bench::timeMs([&] { stored = *StudentPhoto::normalize(input, false); });
    bench::report(QStringLiteral("photo_normalize_12mp_jpeg"), 1, ms,
                  QStringLiteral("\"bytes\":%1").arg(stored.size()));
}

BENCH_SCENARIO("photo_cache_hits_screenful")
{
    const QByteArray stored = *StudentPhoto::normalize(phonePhoto(), false);
    constexpr int rows = 60; // the avatars of one screenful of rows, redrawn
    QList<QByteArray> photos;
    for (int i = 0; i < rows; ++i)
        photos << QByteArray(stored); // each student's own copy of the bytes, as loaded from the store
    for (int i = 0; i < rows; ++i)
        (void)StudentPhoto::cachedImage(photos[i], QStringLiteral("bench-%1-32").arg(i));
    const double ms = bench::timeMs([&] {
        for (int i = 0; i < rows; ++i)
            (void)StudentPhoto::cachedImage(photos[i], QStringLiteral("bench-%1-32").arg(i));
    });
    bench::report(QStringLiteral("photo_cache_hits_screenful"), rows, ms);
}
