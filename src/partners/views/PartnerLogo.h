#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// A partner's logo in a rounded square of `size` points: the stored picture (decoded once per
// cache key through the shared image cache), scaled to fit with a margin, or the placeholder
// building when there is none or it cannot be decoded; on a faint fill when logo data is present,
// a teal one when it is not, with a thin outline. Offers no actions and is hidden from
// accessibility.
class PartnerLogo : public QWidget {
    Q_OBJECT
public:
    PartnerLogo(qreal size, std::optional<QByteArray> logoData, QString name, QString cacheKey,
                QWidget* parent = nullptr);

    qreal logoSize() const { return m_size; }
    const std::optional<QByteArray>& logoData() const { return m_logoData; }
    const QString& cacheKey() const { return m_cacheKey; }
    void setLogo(std::optional<QByteArray> logoData, const QString& name, const QString& cacheKey);

    // The decoded logo, or a null image while the placeholder is shown.
    QImage picture() const;
    bool showsPlaceholder() const { return picture().isNull(); }

    // The rounded square's corner radius and the image's inset on each side, in points.
    qreal cornerRadius() const { return 0.2 * m_size; }
    qreal imageInset() const { return 0.08 * m_size; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
    std::optional<QByteArray> m_logoData;
    QString m_name;
    QString m_cacheKey;
};
