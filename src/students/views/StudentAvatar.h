#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class QPainter;
class Student;

// The circular picture of a student: the stored photo decoded through the shared image cache,
// scaled to fill a `size` × `size` square, clipped to a circle and outlined; the default profile
// picture when there is no photo or its bytes cannot be decoded. Offers no actions.
class StudentAvatar : public QWidget {
    Q_OBJECT
public:
    // An avatar made from its fields: the size in logical pixels (points), the photo bytes (none
    // for no photo) and the key of the decoded picture in the image cache.
    explicit StudentAvatar(qreal size, std::optional<QByteArray> photoData = std::nullopt,
                           QString cacheKey = {}, QWidget* parent = nullptr);

    // The avatar of a student (none: the default picture, with no cache key), copying the
    // student's photo bytes now; the student is not kept.
    StudentAvatar(const Student* student, qreal size, QWidget* parent = nullptr);

    qreal avatarSize() const { return m_size; }
    const std::optional<QByteArray>& photoData() const { return m_photoData; }
    const QString& cacheKey() const { return m_cacheKey; }

    // Shows other photo bytes under another key (screens call it when the student's photo changes).
    void setPhoto(std::optional<QByteArray> photoData, const QString& cacheKey);

    // Shows another student (or none), as a new avatar made from it would.
    void setStudent(const Student* student);

    // The key of a student's picture: the id's upper-case text, "-", the photo's byte count (0
    // without a photo), "-" and the size truncated to an integer, e.g. "…-812-64".
    static QString cacheKey(const QUuid& studentId, const std::optional<QByteArray>& photoData, qreal size);
    static QString cacheKey(const Student& student, qreal size);

    // The picture shown before clipping: the decoded photo, or defaultPicture().
    QImage picture() const;
    // Whether the default profile picture stands in for a photo.
    bool showsDefaultPicture() const;

    // "StudentProfileDefault": the neutral head-and-shoulders picture shown without a photo.
    static QImage defaultPicture();

    // Draws an avatar into `square` with `painter` (for item delegates that draw rows themselves);
    // `outline` is the colour of the circle drawn over the picture.
    static void paint(QPainter* painter, const QRectF& square, const QImage& picture, const QColor& outline);
    // The picture for photo bytes under a key, falling back to defaultPicture().
    static QImage pictureFor(const std::optional<QByteArray>& photoData, const QString& cacheKey);
    // The picture of a student's avatar at `size` (the default picture without a student).
    static QImage pictureFor(const Student* student, qreal size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal m_size;
    std::optional<QByteArray> m_photoData;
    QString m_cacheKey;
    QPixmap m_rendered; // the drawn avatar, kept until the photo, size, scale or palette changes
};
