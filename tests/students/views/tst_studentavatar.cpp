/*
 * Tests StudentAvatar's cache key, its two ways of being built (from a student pointer, or from a
 * size, optional photo bytes and a key), and what it paints. The key is the student id, uppercased
 * and without braces, then the photo's byte count and the size. A missing or undecodable photo
 * falls back to the default picture. A wide photo is cropped to cover the whole circle rather than
 * fitted inside it. Painted results are checked by grabbing the widget and reading single pixels.
 */
#include "model/Student.h"
#include "students/views/StudentAvatar.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

namespace {

// Encodes an image as PNG bytes in memory, so tests can pass real, decodable photo data. The
// QBuffer writes straight into the byte array it wraps.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

class TestStudentAvatar : public QObject {
    Q_OBJECT
private slots:
    // The expected suffix is "-<photo byte count>-<size>": an absent photo counts as 0 bytes, and
    // a size of 72.9 yields 72, so the size is truncated, not rounded.
    void cacheKey_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("photo");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("812-byte photo at 64") << std::optional(QByteArray(812, 'x')) << 64.0 << "-812-64";
        QTest::newRow("812-byte photo at 32") << std::optional(QByteArray(812, 'x')) << 32.0 << "-812-32";
        QTest::newRow("no photo") << std::optional<QByteArray>() << 32.0 << "-0-32";
        QTest::newRow("size truncated") << std::optional(QByteArray(5, 'x')) << 72.9 << "-5-72";
    }
    void cacheKey()
    {
        QFETCH(std::optional<QByteArray>, photo);
        QFETCH(qreal, size);
        QFETCH(QString, suffix);
        // The id is given in lower case with braces; the expected key has neither braces nor
        // lower-case hex.
        const QUuid id(QStringLiteral("{0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b}"));
        QCOMPARE(StudentAvatar::cacheKey(id, photo, size), "0F8E2C1A-3B4D-4E5F-8A9B-0C1D2E3F4A5B" + suffix);
    }

    void avatarOfAStudent()
    {
        Student student;
        student.setId(QUuid(QStringLiteral("{0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b}")));
        const QString id = QStringLiteral("0F8E2C1A-3B4D-4E5F-8A9B-0C1D2E3F4A5B");
        StudentAvatar withoutPhoto(&student, 32);
        QCOMPARE(withoutPhoto.cacheKey(), id + "-0-32");
        QVERIFY(!withoutPhoto.photoData().has_value());

        // The photo is set after the first avatar exists; avatars built afterwards see 812 bytes,
        // and the two sizes keep the same photo under separate keys.
        student.setPhotoData(QByteArray(812, 'x'));
        const StudentAvatar small(&student, 32);
        const StudentAvatar large(&student, 64);
        QCOMPARE(small.cacheKey(), id + "-812-32");
        QCOMPARE(large.cacheKey(), id + "-812-64");
        QCOMPARE(large.photoData(), std::optional(QByteArray(812, 'x')));

        // Without a student: no photo, no key, the default picture.
        const StudentAvatar nobody(nullptr, 64);
        QVERIFY(!nobody.photoData().has_value());
        QCOMPARE(nobody.cacheKey(), QString());
        QVERIFY(nobody.showsDefaultPicture());
    }

    void defaultPictureStandsInForMissingOrBadPhotos_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("photo");
        QTest::addColumn<bool>("isDefault");
        QImage square(20, 20, QImage::Format_RGB32);
        square.fill(Qt::green);
        QTest::newRow("no photo") << std::optional<QByteArray>() << true;
        QTest::newRow("undecodable bytes") << std::optional(QByteArray("not a picture")) << true;
        QTest::newRow("a photo") << std::optional(png(square)) << false;
    }
    void defaultPictureStandsInForMissingOrBadPhotos()
    {
        QFETCH(std::optional<QByteArray>, photo);
        QFETCH(bool, isDefault);
        // Using the data tag keeps each row's key distinct, so one row's cached picture cannot be
        // reused by another.
        const QString key = QStringLiteral("avatar-test-%1").arg(QTest::currentDataTag());
        StudentAvatar avatar(32, photo, key);
        QCOMPARE(avatar.showsDefaultPicture(), isDefault);
        QCOMPARE(avatar.size(), QSize(32, 32));
        // The default picture is drawn like a photo: something visible inside the circle.
        QCOMPARE(avatar.grab().toImage().pixelColor(16, 16).alpha(), 255);
    }

    void landscapePhotoFillsTheCircle()
    {
        // Green | red | blue thirds: filling a square keeps only the red middle third, while
        // fitting would have shown green and blue, and left the top and bottom empty.
        QImage photo(300, 100, QImage::Format_RGB32);
        {
            QPainter painter(&photo);
            painter.fillRect(0, 0, 100, 100, Qt::green);
            painter.fillRect(100, 0, 100, 100, Qt::red);
            painter.fillRect(200, 0, 100, 100, Qt::blue);
        }
        // Covering 64x64 scales the 300x100 photo by 0.64 to 192x64; a centred 64-pixel crop
        // starts at x=64, exactly the red third (64 to 128).
        StudentAvatar avatar(64, png(photo), QStringLiteral("landscape"));
        const QImage drawn = avatar.grab().toImage();
        QCOMPARE(drawn.size(), QSize(64, 64));
        // Each point lies within the circle of radius 32 about (32,32); for example (8,32) is 24
        // pixels from the centre.
        for (const QPoint inside :
             {QPoint(32, 32), QPoint(8, 32), QPoint(56, 32), QPoint(32, 6), QPoint(32, 58)}) {
            const QColor colour = drawn.pixelColor(inside);
            QVERIFY2(colour.red() > 200 && colour.green() < 60 && colour.blue() < 60,
                     qPrintable(
                         QStringLiteral("(%1,%2) is %3").arg(inside.x()).arg(inside.y()).arg(colour.name())));
        }
        // Outside the circle only the window's background shows.
        QCOMPARE(drawn.pixelColor(1, 1), avatar.palette().color(QPalette::Window));
    }
};

QTEST_MAIN(TestStudentAvatar)
#include "tst_studentavatar.moc"
