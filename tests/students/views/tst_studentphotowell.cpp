/*
 * Exercises StudentPhotoWell through its public calls and through the events a user would cause:
 * imports from file URLs, drops, drag hover and the file picker. initTestCase writes four fixture
 * files once into a temporary directory, and every test reads them by path. The fixtures are a
 * large red JPEG, a small blue PNG, a fully transparent PNG, and a text file named as a JPEG. The
 * namespace helpers inspect the well from outside: the titles of its visible buttons, its error
 * label (only while that label is visible), the centre colour of stored photo bytes, and whether a
 * synthetic drop was accepted.
 */
#include "students/StudentPhoto.h"
#include "students/views/StudentAvatar.h"
#include "students/views/StudentPhotoWell.h"

#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each error label is found by matching its text against these two strings, so they must match the
// well's messages exactly.
const QString tooLargeText = QStringLiteral("That photo is larger than 20 MB. Choose a smaller image.");
const QString unreadableText =
    QStringLiteral("That file couldn't be read as an image. Use a JPEG, PNG, or HEIC photo.");

// Only buttons that are not hidden count, and the titles are sorted, so a comparison ignores both
// child order and buttons the well keeps hidden.
QStringList buttonTitles(const StudentPhotoWell& well)
{
    QStringList titles;
    const auto buttons = well.findChildren<QPushButton*>();
    for (const QPushButton* button : buttons) {
        if (!button->isHidden())
            titles << button->text();
    }
    titles.sort();
    return titles;
}

// Returns the first label showing either known message, but only if that label would be visible
// inside the well. isVisibleTo is used because the well itself is never shown. A hidden or absent
// message yields an empty string.
QString shownError(const StudentPhotoWell& well)
{
    const auto labels = well.findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->text() == tooLargeText || label->text() == unreadableText)
            return label->isVisibleTo(&well) ? label->text() : QString();
    }
    return {};
}

// Samples the centre pixel of the decoded bytes, away from the edges; callers compare it with
// tolerances because the stored photo is re-encoded.
QColor colourOf(const QByteArray& photo)
{
    const QImage image = QImage::fromData(photo);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool dropUrls(StudentPhotoWell& well, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    // QEvent starts out accepted, so acceptance is cleared before dispatch; the return value then
    // reflects only what the well did with the drop.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    // Straight to the widget: the application delivers drops only to the target of a real drag.
    static_cast<QObject&>(well).event(&drop);
    return drop.isAccepted();
}

} // namespace

class TestStudentPhotoWell : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Paths of the fixtures written in initTestCase, shared read-only by every test.
    QString m_red;
    QString m_blue;
    QString m_transparent;
    QString m_text;

    QString writeImage(const QString& name, const QImage& image)
    {
        // Any failure to write a fixture aborts the whole run with qFatal rather than failing one
        // test.
        const QString path = m_dir.filePath(name);
        if (!image.save(path))
            qFatal("cannot write test image");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The red fixture is 600×400, larger than the size the import produces, so importing it
        // exercises downscaling; blue stays small.
        QImage red(600, 400, QImage::Format_RGB32);
        red.fill(Qt::red);
        m_red = writeImage(QStringLiteral("red.jpg"), red);
        QImage blue(60, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        m_blue = writeImage(QStringLiteral("blue.png"), blue);
        QImage transparent(100, 100, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        m_transparent = writeImage(QStringLiteral("transparent.png"), transparent);
        // A text file with an image extension, so only its content can make the import fail.
        m_text = m_dir.filePath(QStringLiteral("notes.jpg"));
        QFile text(m_text);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
    }

    void importSetsPhotoAndButtons()
    {
        StudentPhotoWell well;
        const QUuid id = QUuid::createUuid();
        well.setDraftId(id);
        QSignalSpy changed(&well, &StudentPhotoWell::photoDataChanged);
        // A new well offers only the add action; after an import the add action gives way to
        // remove and replace.
        QCOMPARE(buttonTitles(well), QStringList{QStringLiteral("Add Photo…")});

        well.importPhoto(QUrl::fromLocalFile(m_red));
        QVERIFY(well.photoData().has_value());
        QCOMPARE(changed.count(), 1);
        // The 600×400 source is expected at width 512, with height 400·512/600 ≈ 341.3, truncated
        // to 341.
        QCOMPARE(QImage::fromData(*well.photoData()).size(), QSize(512, 341));
        QCOMPARE(buttonTitles(well),
                 (QStringList{QStringLiteral("Remove Photo"), QStringLiteral("Replace Photo…")}));
        // Key format: "draft-", the draft id uppercased without braces, "-", then the byte count
        // of the stored photo, so a different photo gives a new key.
        QCOMPARE(well.previewCacheKey(), QStringLiteral("draft-%1-%2")
                                             .arg(id.toString(QUuid::WithoutBraces).toUpper())
                                             .arg(well.photoData()->size()));
        QVERIFY(!well.findChild<StudentAvatar*>()->showsDefaultPicture());

        // A transparent picture becomes an opaque JPEG on white.
        well.importPhoto(QUrl::fromLocalFile(m_transparent));
        const QImage stored = QImage::fromData(*well.photoData());
        QVERIFY(!stored.hasAlphaChannel());
        QCOMPARE(stored.pixelColor(50, 50), QColor(Qt::white));
    }

    void failedImportKeepsPhotoAndShowsError()
    {
        StudentPhotoWell well;
        well.importPhoto(QUrl::fromLocalFile(m_red));
        const QByteArray before = *well.photoData();
        QSignalSpy changed(&well, &StudentPhotoWell::photoDataChanged);

        // The text fixture fails to decode; the earlier photo bytes stay, and no change signal
        // fires.
        well.importPhoto(QUrl::fromLocalFile(m_text));
        QCOMPARE(well.photoError(), unreadableText);
        QCOMPARE(shownError(well), unreadableText);
        QCOMPARE(*well.photoData(), before);
        QCOMPARE(changed.count(), 0);

        // Over the size limit by one byte (a sparse file).
        QFile big(m_dir.filePath(QStringLiteral("big.jpg")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // resize extends the file without writing data, giving exactly one byte over the limit
        // cheaply; the size check rejects it before any decode.
        QVERIFY(big.resize(StudentPhoto::maximumFileSize + 1));
        big.close();
        well.importPhoto(QUrl::fromLocalFile(big.fileName()));
        QCOMPARE(shownError(well), tooLargeText);
        QCOMPARE(*well.photoData(), before);

        // Removing keeps the message; only a successful import clears it.
        well.removePhoto();
        QVERIFY(!well.photoData().has_value());
        // The spy was attached after the first import, so this single emission is the removal; the
        // two failed imports emitted nothing.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(buttonTitles(well), QStringList{QStringLiteral("Add Photo…")});
        QVERIFY(well.findChild<StudentAvatar*>()->showsDefaultPicture());
        QCOMPARE(shownError(well), tooLargeText);

        well.importPhoto(QUrl::fromLocalFile(m_blue));
        QVERIFY(well.photoError().isEmpty());
        QCOMPARE(shownError(well), QString());
    }

    void remoteUrlIsNotFetched()
    {
        StudentPhotoWell well;
        // A non-file URL gets the same unreadable message, and no photo is set.
        well.importPhoto(QUrl(QStringLiteral("https://example.org/photo.jpg")));
        QCOMPARE(well.photoError(), unreadableText);
        QVERIFY(!well.photoData().has_value());
    }

    void dropImportsOnlyTheFirstFile()
    {
        StudentPhotoWell well;
        // An empty URL list is refused, and nothing is imported.
        QVERIFY(!dropUrls(well, {}));
        QVERIFY(!well.photoData().has_value());

        // Blue comes first among three URLs; only that one should be imported, which the colour
        // check below confirms.
        QVERIFY(dropUrls(well, {QUrl::fromLocalFile(m_blue), QUrl::fromLocalFile(m_red),
                                QUrl::fromLocalFile(m_transparent)}));
        QVERIFY(well.photoData().has_value());
        const QColor colour = colourOf(*well.photoData());
        // Loose thresholds allow for re-encoding; the colour name is printed if the check fails.
        QVERIFY2(colour.blue() > 200 && colour.red() < 60, qPrintable(colour.name()));

        // A drop is accepted even when its file cannot be read.
        QVERIFY(dropUrls(well, {QUrl::fromLocalFile(m_text)}));
        QCOMPARE(well.photoError(), unreadableText);
    }

    void dragHoverTargetsTheRow()
    {
        StudentPhotoWell well;
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(m_red)});
        // A drag carrying a file URL is accepted and marks the well as targeted; leaving clears
        // the mark.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&well, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(well.isPhotoTargeted());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&well, &leave);
        QVERIFY(!well.isPhotoTargeted());

        QMimeData text;
        text.setText(QStringLiteral("plain text"));
        // A drag with only text and no URLs is refused and leaves the well untargeted.
        QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&well, &textEnter);
        QVERIFY(!textEnter.isAccepted());
        QVERIFY(!well.isPhotoTargeted());
    }

    void pickerImportsTheChosenFile()
    {
        StudentPhotoWell well;
        well.choosePhoto();
        QVERIFY(well.isChoosingPhoto());
        // The picker is looked up as a child of the well, so choosePhoto must create it with the
        // well as parent.
        auto* picker = well.findChild<QFileDialog*>();
        QVERIFY(picker);
        QCOMPARE(picker->fileMode(), QFileDialog::ExistingFile);

        // Emitting fileSelected stands in for a user's choice; reject then closes the dialog,
        // ending the choosing state.
        emit picker->fileSelected(m_red);
        picker->reject();
        QVERIFY(!well.isChoosingPhoto());
        QVERIFY(well.photoData().has_value());
    }
};

QTEST_MAIN(TestStudentPhotoWell)
#include "tst_studentphotowell.moc"
