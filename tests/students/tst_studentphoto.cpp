/*
 * Checks StudentPhoto's import pipeline: reading a file from disk, refusing non-regular paths and
 * oversized files, decoding photo formats including HEIC, scaling down so the longer side is at
 * most 512, re-encoding as JPEG or, when transparency is to be kept, PNG, and caching decoded
 * images by key. Helpers in the anonymous namespace build inputs in memory: a red/blue split
 * picture whose colours show scaling, rotation and cropping, encoded bytes in a chosen format, and
 * hand-built PNGs that claim sizes they do not hold. Each test passes bytes or files through
 * StudentPhoto and checks format, size and sampled colours within a tolerance, since JPEG is
 * lossy. initTestCase must run first, because it creates the named pipe that
 * onlyRegularFilesAreRead reads.
 */
#include "students/StudentPhoto.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using StudentPhoto::PhotoError;

namespace {

// Encodes the image into memory through QImageWriter, optionally recording an orientation
// transformation in the file instead of rotating the pixels; a failed write aborts the whole run,
// so every data row starts from valid bytes.
QByteArray encode(const QImage& image, const char* format,
                  QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(transformation);
    if (!writer.write(image))
        qFatal("cannot encode test image");
    return bytes;
}

// A picture whose left half is red and right half blue, so that scaling, rotation and cropping
// show in its pixels.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return image;
}

// Lets QImageReader detect the format from the content alone, so the result names what the bytes
// are, such as "jpeg" or "png", whatever a file name says.
QByteArray formatOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

QImage decoded(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

// Compares all four channels, alpha included; the default of 24 absorbs JPEG artefacts and scaling
// blur.
bool near(QColor actual, QColor expected, int tolerance = 24)
{
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance &&
           qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

// Bitwise CRC-32 over the reflected polynomial, starting from all ones and inverted at the end,
// the checksum each PNG chunk carries over its type and data, so the hand-built chunks pass a
// decoder's checksum check.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out one PNG chunk: the data length as a big-endian 32-bit value (QDataStream's default byte
// order), then type and data, then the CRC over type plus data.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    const QByteArray body = QByteArray(type) + data;
    out.writeRawData(body.constData(), int(body.size()));
    out << crc32(body);
    return chunk;
}

// A few hundred bytes that announce a width × height RGBA PNG: what a decompression bomb looks
// like before its pixels are decoded.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // IHDR fields: width and height as big-endian 32-bit values, then bit depth 8, colour type 6
    // (RGBA), and compression, filter and interlace methods 0, which makes 13 bytes.
    out << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    // Signature, header, a tiny data chunk and the end marker: the structure is well formed, but
    // the data is far too small for the claimed size.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray::fromHex("789c636000000000000100")) + pngChunk("IEND", {});
}

} // namespace

// Holds one temporary directory for the whole run; files written into it stay between tests and
// are removed along with the directory when the fixture is destroyed.
class TestStudentPhoto : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path of the written file; a failed open or a short write aborts the run, so no
    // test reads a partial file.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write test file");
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The pipe is created once, readable and writable only by its owner, because the data rows
        // of onlyRegularFilesAreRead name it by path; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    }

    void errorTexts()
    {
        // allCases fixes both the set of error kinds and their order.
        QCOMPARE(PhotoError::allCases(), (QList<PhotoError>{PhotoError::tooLarge, PhotoError::unreadable}));
        QCOMPARE(PhotoError(PhotoError::tooLarge).text(),
                 QStringLiteral("That photo is larger than 20 MB. Choose a smaller image."));
        QCOMPARE(PhotoError(PhotoError::unreadable).text(),
                 QStringLiteral("That file couldn't be read as an image. Use a JPEG, PNG, or HEIC photo."));
    }

    // The longer side is capped at 512 and the aspect ratio kept: 3000 × 2000 gives 2000·512/3000
    // = 341.33, rounded to 341; 1024 × 5 gives 2.5, rounded to 3; sizes already within 512 come
    // back unchanged, and an empty size gives an invalid QSize.
    void normalizedSize_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("landscape 4:3") << QSize(4032, 3024) << QSize(512, 384);
        QTest::newRow("portrait 4:3") << QSize(3024, 4032) << QSize(384, 512);
        QTest::newRow("3:2 rounds 341.33 down") << QSize(3000, 2000) << QSize(512, 341);
        QTest::newRow("square") << QSize(1000, 1000) << QSize(512, 512);
        QTest::newRow("half rounds away from zero") << QSize(1024, 5) << QSize(512, 3);
        QTest::newRow("exactly the limit") << QSize(512, 100) << QSize(512, 100);
        QTest::newRow("small is not enlarged") << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("thin strip keeps one pixel") << QSize(4000, 1) << QSize(512, 1);
        QTest::newRow("empty") << QSize(0, 10) << QSize();
    }
    void normalizedSize()
    {
        QFETCH(QSize, pixels);
        QFETCH(QSize, expected);
        QCOMPARE(StudentPhoto::normalizedSize(pixels), expected);
    }

    // Without the transparency flag the output is JPEG whatever the input, and with it PNG. The
    // rotated row stores 1024 × 512 with an orientation tag, so 256 × 512 comes out only if the
    // tag is applied before the size is computed.
    void normalizeScalesAndReencodes_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("preservingTransparency");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<QByteArray>("expectedFormat");
        QTest::newRow("phone JPEG photo")
            << encode(halves({4032, 3024}), "jpeg") << false << QSize(512, 384) << QByteArray("jpeg");
        QTest::newRow("3:2 PNG photo")
            << encode(halves({3000, 2000}), "png") << false << QSize(512, 341) << QByteArray("jpeg");
        QTest::newRow("small JPEG kept at its size")
            << encode(halves({300, 200}), "jpeg") << false << QSize(300, 200) << QByteArray("jpeg");
        QTest::newRow("JPEG as logo becomes PNG")
            << encode(halves({1000, 1000}), "jpeg") << true << QSize(512, 512) << QByteArray("png");
        // EXIF orientation "rotate 90°": stored 1024 × 512, shown 512 × 1024 (red half on top).
        QTest::newRow("EXIF-rotated JPEG")
            << encode(halves({1024, 512}), "jpeg", QImageIOHandler::TransformationRotate90) << false
            << QSize(256, 512) << QByteArray("jpeg");
    }
    void normalizeScalesAndReencodes()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, preservingTransparency);
        QFETCH(QSize, expectedSize);
        QFETCH(QByteArray, expectedFormat);

        const auto result = StudentPhoto::normalize(input, preservingTransparency);
        QVERIFY(result.ok());
        // The output must differ from the input even when the size is kept, so a small JPEG is
        // re-encoded and not passed through.
        QVERIFY(*result != input);
        QCOMPARE(formatOf(*result), expectedFormat);
        const QImage image = decoded(*result);
        QCOMPARE(image.size(), expectedSize);
        // Portrait results come from the rotated row, whose red half is on top, so the top and
        // bottom are sampled; otherwise left and right, 4 pixels in from the edge to stay clear of
        // blurred borders.
        if (expectedSize.width() < expectedSize.height()) {
            QVERIFY(near(image.pixelColor(expectedSize.width() / 2, 4), Qt::red));
            QVERIFY(near(image.pixelColor(expectedSize.width() / 2, expectedSize.height() - 5), Qt::blue));
        } else {
            QVERIFY(near(image.pixelColor(4, expectedSize.height() / 2), Qt::red));
            QVERIFY(near(image.pixelColor(expectedSize.width() - 5, expectedSize.height() / 2), Qt::blue));
        }
    }

    void transparencyOnWhiteForPhotosKeptForLogos()
    {
        // 2000 × 1000, transparent but for an opaque red middle and a half-transparent blue band.
        QImage source(2000, 1000, QImage::Format_ARGB32);
        source.fill(Qt::transparent);
        {
            QPainter painter(&source);
            painter.fillRect(800, 300, 400, 400, Qt::red);
            painter.fillRect(0, 900, 2000, 100, QColor(0, 0, 255, 128));
        }
        const QByteArray png = encode(source, "png");

        const auto photo = StudentPhoto::normalize(png, false);
        QVERIFY(photo.ok());
        QCOMPARE(formatOf(*photo), QByteArray("jpeg"));
        const QImage photoImage = decoded(*photo);
        // 2000 × 1000 scales by 512/2000 to 512 × 256.
        QCOMPARE(photoImage.size(), QSize(512, 256));
        QVERIFY(!photoImage.hasAlphaChannel());
        // Transparent areas turn white when flattened for JPEG.
        QVERIFY(near(photoImage.pixelColor(10, 10), Qt::white));
        QVERIFY(near(photoImage.pixelColor(256, 128), Qt::red));
        // The blue band, rows 900 to 1000, scales to rows 230 to 256; alpha 128 over white leaves
        // red and green at 255·(1 − 128/255) = 127.
        QVERIFY(near(photoImage.pixelColor(256, 250), QColor(127, 127, 255)));

        const auto logo = StudentPhoto::normalize(png, true);
        QVERIFY(logo.ok());
        QCOMPARE(formatOf(*logo), QByteArray("png"));
        const QImage logoImage = decoded(*logo);
        QCOMPARE(logoImage.size(), QSize(512, 256));
        QCOMPARE(logoImage.pixelColor(10, 10).alpha(), 0);
        QVERIFY(near(logoImage.pixelColor(256, 128), Qt::red));
        // Kept alpha is held to a tolerance of 4, since PNG is lossless and only scaling can shift
        // it.
        QVERIFY(near(logoImage.pixelColor(256, 250), QColor(0, 0, 255, 128), 4));
    }

    void heicIsDecoded()
    {
        // 640 × 480 HEIC, red left half and blue right half (encoded with libheif from a generated picture).
        const QString path = QStringLiteral(ORVANE_TEST_DATA "/red-blue-640x480.heic");
        // Going through importFile covers reading from disk as well as HEIC decoding; the 32
        // tolerance below allows for source colours that are not pure plus JPEG recompression.
        const auto result = StudentPhoto::importFile(path, false);
        QVERIFY(result.ok());
        QCOMPARE(formatOf(*result), QByteArray("jpeg"));
        const QImage image = decoded(*result);
        QCOMPARE(image.size(), QSize(512, 384));
        QVERIFY(near(image.pixelColor(100, 192), QColor(230, 20, 20), 32));
        QVERIFY(near(image.pixelColor(400, 192), QColor(20, 20, 230), 32));
    }

    // Every row must be refused as unreadable, not decoded into a partly blank picture; formats
    // this Qt build cannot write are skipped.
    void undecodableBytesAreUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Dear advisor,\nthis is not a picture.\n");
        QTest::newRow("truncated JPEG") << encode(halves({64, 64}), "jpeg").left(20);
        // Cut after the picture data has begun: decoders fill the rest with grey or black.
        for (const char* format : {"jpeg", "png", "bmp", "gif", "webp"}) {
            if (!QImageWriter::supportedImageFormats().contains(format))
                continue;
            const QByteArray whole = encode(halves({256, 256}), format);
            QTest::addRow("%s cut at half its length", format) << whole.left(whole.size() / 2);
            QTest::addRow("%s without its last byte", format) << whole.chopped(1);
        }
        // 20000 × 20000 is 400 million pixels, announced by a file of a few hundred bytes.
        QTest::newRow("PNG claiming 20000 x 20000 pixels") << pngClaiming(20000, 20000);
        QTest::newRow("PNG claiming zero width") << pngClaiming(0, 10);
    }
    void undecodableBytesAreUnreadable()
    {
        QFETCH(QByteArray, bytes);
        const auto result = StudentPhoto::normalize(bytes, false);
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), PhotoError(PhotoError::unreadable));
        // cachedImage must also give no image for the same bytes, so display and import agree on
        // what is unreadable.
        QVERIFY(StudentPhoto::cachedImage(bytes, QStringLiteral("undecodable")).isNull());
    }

    void largeRealPhotoIsAccepted()
    {
        // 108 million pixels: below the decoded-pixel limit that refuses decompression bombs.
        QImage big(12000, 9000, QImage::Format_Grayscale8);
        big.fill(200);
        const auto result = StudentPhoto::normalize(encode(big, "jpeg"), false);
        QVERIFY(result.ok());
        QCOMPARE(decoded(*result).size(), QSize(512, 384));
    }

    void textFileWithImageNameIsRefused()
    {
        // The .png name is ignored; the content decides.
        const QString path = writeFile(QStringLiteral("notes.png"), "just some notes\n");
        const auto result = StudentPhoto::importFile(path, false);
        QVERIFY(!result.ok());
        QCOMPARE(result.error().text(),
                 QStringLiteral("That file couldn't be read as an image. Use a JPEG, PNG, or HEIC photo."));
    }

    void sizeLimitIsExact()
    {
        // A PNG padded (sparsely) to the size under test: decoders ignore what follows the image.
        const QString path = writeFile(QStringLiteral("padded.png"), encode(halves({40, 20}), "png"));
        QFile file(path);

        // resize fills with zeros; the limit is inclusive: exactly maximumFileSize imports, and
        // one byte more fails as tooLarge.
        QVERIFY(file.resize(StudentPhoto::maximumFileSize));
        const auto atLimit = StudentPhoto::importFile(path, false);
        QVERIFY(atLimit.ok());
        // The padding leaves the decoded image unchanged, and at 40 × 20 it is under the cap, so
        // it keeps its size.
        QCOMPARE(decoded(*atLimit).size(), QSize(40, 20));

        QVERIFY(file.resize(StudentPhoto::maximumFileSize + 1));
        const auto overLimit = StudentPhoto::importFile(path, false);
        QVERIFY(!overLimit.ok());
        QCOMPARE(overLimit.error().text(),
                 QStringLiteral("That photo is larger than 20 MB. Choose a smaller image."));
    }

    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("path");
        // A pipe, a device, a directory and a missing path must all fail as unreadable.
        QTest::newRow("named pipe") << m_dir.filePath(QStringLiteral("pipe"));
        QTest::newRow("character device") << QStringLiteral("/dev/zero");
        QTest::newRow("directory") << m_dir.path();
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.jpg"));
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, path);
        // Reading a pipe without a writer would block for ever; it must be refused at once.
        const auto result = StudentPhoto::readFile(path);
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), PhotoError(PhotoError::unreadable));
    }

    void cacheNoticesNewBytesUnderTheSameKey()
    {
        // BMP files of one size have one length, like two photos whose byte count happens to match.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue(8, 8, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QByteArray redBytes = encode(red, "bmp");
        const QByteArray blueBytes = encode(blue, "bmp");
        QCOMPARE(redBytes.size(), blueBytes.size());

        // A key built from an id and the byte count: both photos have the same length, so the key
        // alone cannot tell them apart, and the cache has to compare the bytes as well.
        const QString key = QStringLiteral("A1B2-%1-64").arg(redBytes.size());
        QCOMPARE(StudentPhoto::cachedImage(redBytes, key).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(StudentPhoto::cachedImage(blueBytes, key).pixelColor(0, 0), QColor(Qt::blue));
        // A separate copy of the bytes checks that a match is found by content, not by sharing the
        // same QByteArray data.
        QCOMPARE(StudentPhoto::cachedImage(QByteArray(blueBytes), key).pixelColor(0, 0), QColor(Qt::blue));

        // Undecodable bytes under the key give none, and the key still works afterwards.
        QVERIFY(StudentPhoto::cachedImage(QByteArray(redBytes.size(), 'x'), key).isNull());
        QCOMPARE(StudentPhoto::cachedImage(redBytes, key).pixelColor(0, 0), QColor(Qt::red));
    }
};

// Runs with QCoreApplication only; painting into QImage and encoding need no GUI.
QTEST_GUILESS_MAIN(TestStudentPhoto)
#include "tst_studentphoto.moc"
