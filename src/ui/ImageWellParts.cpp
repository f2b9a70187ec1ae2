/*
 * Builds the file-dialog filter for image files and the outline drawn over a preview while a drag
 * hovers. DropTargetRing is a mouse-transparent child covering the preview. It animates its pen
 * width between 0 and targetedWidth with a QVariantAnimation and repaints on each step.
 */
#include "ui/ImageWellParts.h"

#include "ui/Theme.h"

#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QVariantAnimation>

namespace {

constexpr qreal targetedWidth = 3;
constexpr qreal cornerRadius = 14;

} // namespace

QString imageFileNameFilter()
{
    // A set merges the lower-cased reader formats with the extras below, so a format that appears
    // in both is listed once.
    QSet<QString> patterns;
    const auto formats = QImageReader::supportedImageFormats();
    for (const QByteArray& format : formats)
        patterns.insert(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
    for (const char* extra : {"jpg", "jpeg", "png", "heic", "heif", "hif"})
        patterns.insert(QStringLiteral("*.") + QLatin1String(extra));
    // Sorting gives a stable order, for example "Images (*.heic *.heif *.hif *.jpeg *.jpg *.png
    // …)".
    QStringList sorted(patterns.begin(), patterns.end());
    sorted.sort();
    return QStringLiteral("Images (") + sorted.join(u' ') + u')';
}

DropTargetRing::DropTargetRing(Shape shape, QWidget* preview)
    : QWidget(preview)
    , m_shape(shape)
    , m_animation(new QVariantAnimation(this))
{
    // Mouse events pass through to the preview beneath; the geometry is taken from the preview
    // once, here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(preview->rect());
    m_animation->setDuration(Theme::easeOutDurationMs);
    m_animation->setEasingCurve(Theme::easeOutCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setLineWidth(value.toReal()); });
}

void DropTargetRing::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    // A change in the middle of an animation starts from the width shown now, so reversing at 1.5
    // animates from 1.5 back to 0 without a jump.
    const qreal current = m_animation->state() == QAbstractAnimation::Running
                              ? m_animation->currentValue().toReal()
                              : (targeted ? 0 : targetedWidth);
    m_animation->stop();
    // With reduced motion the width jumps straight to its end value.
    if (Theme::reduceMotion()) {
        setLineWidth(targeted ? targetedWidth : 0);
        return;
    }
    m_animation->setStartValue(current);
    m_animation->setEndValue(targeted ? targetedWidth : 0);
    m_animation->start();
}

void DropTargetRing::setLineWidth(qreal width)
{
    m_width = width;
    update();
}

void DropTargetRing::paintEvent(QPaintEvent*)
{
    if (m_width <= 0)
        return; // a pen of width 0 would still draw a hairline
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::teal.resolve(palette()), m_width));
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on the path, so an inset of half the pen keeps it inside the widget; a
    // width of 3 gives an inset of 1.5.
    const qreal inset = m_width / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_shape == Shape::circle)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, cornerRadius, cornerRadius);
}
