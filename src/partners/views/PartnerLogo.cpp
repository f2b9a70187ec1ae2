/*
 * Paints a partner logo as a fixed-size rounded square. The stored bytes are decoded through
 * StudentPhoto::cachedImage under the given cache key, scaled to fit inside an inset, and centred.
 * When there are no bytes or they fail to decode, a building symbol is drawn instead. setLogo()
 * replaces the data, name and key and schedules a repaint, and picture() is decoded again on each
 * paint and each showsPlaceholder() call.
 */
#include "partners/views/PartnerLogo.h"

#include "students/StudentPhoto.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

PartnerLogo::PartnerLogo(qreal size, std::optional<QByteArray> logoData, QString name, QString cacheKey,
                         QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_logoData(std::move(logoData))
    , m_name(std::move(name))
    , m_cacheKey(std::move(cacheKey))
{
    // Rounds up so a fractional size still fits the whole square, for example 72.5 gives a 73 by
    // 73 widget.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString()); // decoration only
}

void PartnerLogo::setLogo(std::optional<QByteArray> logoData, const QString& name, const QString& cacheKey)
{
    m_logoData = std::move(logoData);
    m_name = name;
    m_cacheKey = cacheKey;
    update();
}

QImage PartnerLogo::picture() const
{
    if (!m_logoData)
        return {};
    return StudentPhoto::cachedImage(*m_logoData, m_cacheKey);
}

QSize PartnerLogo::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void PartnerLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, m_size, m_size);
    QPainterPath shape;
    // The path is inset by half a unit so the 1-wide outline drawn on it stays inside the widget.
    // At size 72 the corner radius is 14.4.
    shape.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius(), cornerRadius());
    // The fill depends on whether bytes are present, not on whether they decode, so bytes that
    // fail to decode show the placeholder on the faint fill.
    p.fillPath(shape, m_logoData ? Theme::primary(palette(), 0.04) : Theme::teal.resolve(this, 0.14));

    const qreal inset = imageInset();
    const QRectF content = square.adjusted(inset, inset, -inset, -inset);
    const QImage image = picture();
    if (!image.isNull()) {
        QSizeF fitted = image.size();
        // Keeps the aspect ratio. At size 72 the content box is 60.48 square, so a 200 by 100
        // image becomes 60.48 by 30.24 and is centred vertically.
        fitted.scale(content.size(), Qt::KeepAspectRatio);
        const QRectF target(content.center().x() - fitted.width() / 2,
                            content.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
        p.drawImage(target, image);
    } else {
        // The placeholder: a building in the theme's teal, inset a little further than a logo.
        const qreal extra = content.width() * 0.18;
        Symbol::paint(p, content.adjusted(extra, extra, -extra, -extra), u"building.2",
                      Theme::teal.resolve(this));
    }

    // The outline is drawn last so it lies over both the image and the fill.
    QPen outline(Theme::primary(palette(), 0.12), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(10);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
