/*
 * Draws a student's picture in a circular widget. The photo bytes are decoded through
 * StudentPhoto's cache under a key made of the student id, the byte count and the size. A drawn
 * silhouette stands in when there are no bytes or they fail to decode. The static pictureFor and
 * paint let list delegates draw the same avatar without a widget, and the widget uses them too.
 * The widget renders once into m_rendered at the screen's pixel ratio and reuses it until
 * setPhoto, a ratio change, or a palette or style change clears it.
 */
#include "students/views/StudentAvatar.h"

#include "model/Student.h"
#include "students/StudentPhoto.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// Called only from defaultPicture's static initialiser, so it runs once. The shoulders circle ends
// at 348, past the 256-pixel edge, so only its upper arc shows.
QImage drawDefaultPicture()
{
    // A light head-and-shoulders silhouette on a grey-blue ground, drawn large enough for every
    // avatar size; the avatar scales it down like a photo.
    constexpr int side = 256;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xB8, 0xC2, 0xCE));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF3, 0xF5, 0xF8));
    painter.drawEllipse(QPointF(128, 102), 48, 52);
    QPainterPath shoulders;
    shoulders.addEllipse(QRectF(38, 168, 180, 180));
    painter.drawPath(shoulders);
    return image;
}

} // namespace

StudentAvatar::StudentAvatar(qreal size, std::optional<QByteArray> photoData, QString cacheKey,
                             QWidget* parent)
    : QWidget(parent)
    , m_size(std::isfinite(size) && size >= 1 ? size : 1)
    , m_photoData(std::move(photoData))
    , m_cacheKey(std::move(cacheKey))
{
    // m_size was already clamped in the initialiser: NaN, infinity and anything below 1 become 1.
    // The side is rounded up, so 40.5 points gives a fixed 41 by 41 widget and a fractional avatar
    // is never cut off.
    const int side = qCeil(m_size);
    setFixedSize(side, side);
    // The avatar has no actions, so it never takes focus.
    setFocusPolicy(Qt::NoFocus);
}

StudentAvatar::StudentAvatar(const Student* student, qreal size, QWidget* parent)
    : StudentAvatar(size, std::nullopt, {}, parent)
{
    setStudent(student);
}

void StudentAvatar::setStudent(const Student* student)
{
    // No student clears both the photo and the key, which shows the default picture.
    if (!student) {
        setPhoto(std::nullopt, {});
        return;
    }
    std::optional<QByteArray> photo = student->photoData();
    // The key is built at this avatar's own size, so the same student shown at two sizes uses two
    // cache entries.
    const QString key = cacheKey(student->id(), photo, m_size);
    setPhoto(std::move(photo), key);
}

void StudentAvatar::setPhoto(std::optional<QByteArray> photoData, const QString& cacheKey)
{
    m_photoData = std::move(photoData);
    m_cacheKey = cacheKey;
    // Dropping the rendered pixmap makes the next paintEvent draw again, and update() schedules
    // that paint.
    m_rendered = {};
    update();
}

QString StudentAvatar::cacheKey(const QUuid& studentId, const std::optional<QByteArray>& photoData,
                                qreal size)
{
    // Example: 812 photo bytes at size 64.7 give "<ID>-812-64". No photo counts as 0 bytes, and a
    // non-finite size counts as 0 points.
    const qint64 byteCount = photoData ? photoData->size() : 0;
    const qint64 points = std::isfinite(size) ? qint64(std::trunc(size)) : 0;
    return studentId.toString(QUuid::WithoutBraces).toUpper() % u'-' % QString::number(byteCount) % u'-' %
           QString::number(points);
}

QString StudentAvatar::cacheKey(const Student& student, qreal size)
{
    return cacheKey(student.id(), student.photoData(), size);
}

QImage StudentAvatar::defaultPicture()
{
    // This is a function-local static, so every call returns copies of one image that share its
    // QImage::cacheKey. showsDefaultPicture relies on that.
    static const QImage picture = drawDefaultPicture();
    return picture;
}

QImage StudentAvatar::pictureFor(const std::optional<QByteArray>& photoData, const QString& cacheKey)
{
    // Bytes that decode to a null image fall through to the default picture, the same as having no
    // bytes.
    if (photoData) {
        const QImage decoded = StudentPhoto::cachedImage(*photoData, cacheKey);
        if (!decoded.isNull())
            return decoded;
    }
    return defaultPicture();
}

QImage StudentAvatar::pictureFor(const Student* student, qreal size)
{
    if (!student)
        return defaultPicture();
    const std::optional<QByteArray> photo = student->photoData();
    // The key is built exactly as in setStudent, so a delegate and a widget of the same size share
    // one cache entry.
    return pictureFor(photo, cacheKey(student->id(), photo, size));
}

QImage StudentAvatar::picture() const
{
    return pictureFor(m_photoData, m_cacheKey);
}

bool StudentAvatar::showsDefaultPicture() const
{
    // This compares cache keys, not pixels. Copies of the shared default image keep its key, while
    // a decoded photo has a key of its own.
    return picture().cacheKey() == defaultPicture().cacheKey();
}

void StudentAvatar::paint(QPainter* painter, const QRectF& square, const QImage& picture,
                          const QColor& outline)
{
    // A null picture or an empty square draws nothing. save and restore leave the caller's painter
    // as it was.
    if (picture.isNull() || square.isEmpty())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    // Scaled to fill: the aspect ratio is kept and the square covered; the circle cuts the rest.
    QPainterPath circle;
    circle.addEllipse(square);
    painter->setClipPath(circle, Qt::IntersectClip);
    // The larger ratio makes the picture cover the square. A 200×100 picture in a 40-point square
    // takes max(0.2, 0.4) = 0.4 and is drawn 80×40, centred, so 20 points overhang each side
    // before the circle clips them.
    const qreal scale = std::max(square.width() / picture.width(), square.height() / picture.height());
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    painter->drawImage(QRectF(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
                       picture);
    painter->setClipping(false);

    QPen pen(outline, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The ellipse is inset by half the pen width, so the 1-pixel stroke lies wholly inside the
    // square.
    painter->drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

QSize StudentAvatar::sizeHint() const
{
    const int side = qCeil(m_size);
    return {side, side};
}

void StudentAvatar::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Redraws only when nothing is cached or the pixel ratio has changed. For example, 40 points
    // at ratio 2 gives an 80×80 canvas.
    if (m_rendered.isNull() || !qFuzzyCompare(m_rendered.devicePixelRatio(), ratio)) {
        const QSize pixels(qCeil(m_size * ratio), qCeil(m_size * ratio));
        // Reduced once with a smooth filter, so a 512-pixel photo stays clean at 32 points.
        const QImage reduced =
            picture().scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        // With the ratio set, the painter below works in points (0 to m_size) while the canvas
        // holds device pixels.
        canvas.setDevicePixelRatio(ratio);
        const QColor outline = Theme::primary(palette(), 0.12);
        {
            // The painter lives in its own scope, so it has finished with the canvas before the
            // canvas becomes a pixmap.
            QPainter painter(&canvas);
            paint(&painter, QRectF(0, 0, m_size, m_size), reduced, outline);
        }
        m_rendered = QPixmap::fromImage(canvas);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_rendered);
}

void StudentAvatar::changeEvent(QEvent* event)
{
    // The outline colour comes from the palette, so these changes drop the cached pixmap and the
    // next paint redraws it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_rendered = {};
    QWidget::changeEvent(event);
}
