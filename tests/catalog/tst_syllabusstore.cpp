/*
 * Tests how SyllabusStore loads, names and privately copies syllabus files, and how
 * CatalogOfferings imports, removes and deletes against a temporary model store. Helpers write
 * zero-filled files of a chosen size, read raw permission bits with lstat, and make offerings tied
 * to one catalog course. Each test makes its own temporary folders, so leftovers from one test
 * never reach another. Save failures are forced with the context's testing switch, and the same
 * call is then repeated with saving allowed. Mode and link checks use POSIX calls, so these tests
 * need a POSIX file system.
 */
#include "catalog/CatalogOfferings.h"
#include "catalog/SyllabusStore.h"

#include "TempStore.h"
#include "model/Records.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using SyllabusError = SyllabusStore::StoreError;
// Lets QFETCH and addColumn carry an optional refusal kind; an empty optional in a row means the
// load must succeed.
Q_DECLARE_METATYPE(std::optional<SyllabusError::Kind>)

namespace {

// Opening WriteOnly creates or truncates the file, and resize fills it with zero bytes up to size.
// A failure stops the whole test run, because every later check would be meaningless.
QString writeFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot write the test file");
    return path;
}

// lstat reports a symlink itself, not its target. A missing path gives 0, which never equals a
// mode the tests expect. The 07777 mask keeps the permission, setuid, setgid and sticky bits and
// drops the file-type bits.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// The member initializers depend on each other, so the order matters: store before ctx, and ctx
// before course.
struct Offerings {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    CatalogCourse* course = ctx->create<CatalogCourse>("2025-2026", "VORN 5101", "Foundations");

    // Without data no syllabus is attached. Every call saves the whole context, so any pending
    // change is stored with the new offering.
    CourseOffering* offering(const QString& fileName = {}, std::optional<QByteArray> data = std::nullopt)
    {
        auto* o = ctx->create<CourseOffering>("Fall 2025", "01", "Lee");
        o->setCourse(course);
        if (data)
            o->attachSyllabus(*data, fileName);
        if (!ctx->save())
            qFatal("cannot save the test store");
        return o;
    }
};

} // namespace

class TestSyllabusStore : public QObject {
    Q_OBJECT

private slots:
    void loadSizeRules_data();
    void loadSizeRules();
    void refusalMessagesNameTheFile();
    void copyNames_data();
    void copyNames();
    void temporaryCopyIsPrivateAndRewritten();
    void unsafeFoldersAreRefused();
    void importKeepsThePreviousSyllabusOnRefusalOrFailedSave();
    void removeDeleteAndAddTerm();
};

// The rows bracket the limits: 1 byte and exactly maximumBytes load, maximumBytes + 1 is tooLarge,
// and 0 bytes is its own refusal, empty, rather than a small size.
void TestSyllabusStore::loadSizeRules_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<std::optional<SyllabusError::Kind>>("refusal");
    QTest::newRow("one byte") << qint64(1) << std::optional<SyllabusError::Kind>();
    QTest::newRow("exactly 25 MB") << SyllabusStore::maximumBytes << std::optional<SyllabusError::Kind>();
    QTest::newRow("one byte over") << SyllabusStore::maximumBytes + 1
                                   << std::optional<SyllabusError::Kind>(SyllabusError::Kind::tooLarge);
    QTest::newRow("empty") << qint64(0) << std::optional<SyllabusError::Kind>(SyllabusError::Kind::empty);
}

void TestSyllabusStore::loadSizeRules()
{
    QFETCH(qint64, size);
    QFETCH(std::optional<SyllabusError::Kind>, refusal);
    QTemporaryDir dir;
    // The error and the loaded record carry only the file's name, not the temporary folder's path.
    const auto loaded = SyllabusStore::load(writeFile(dir, QStringLiteral("outline.pdf"), size));
    if (refusal) {
        QVERIFY(!loaded);
        // The whole error is compared, both the kind and the name, so StoreError must support
        // equality.
        QCOMPARE(loaded.error(), (SyllabusError{*refusal, QStringLiteral("outline.pdf")}));
    } else {
        QVERIFY(loaded);
        QCOMPARE(loaded->data.size(), size);
        QCOMPARE(loaded->fileName, QStringLiteral("outline.pdf"));
    }
}

void TestSyllabusStore::refusalMessagesNameTheFile()
{
    // text() puts the file name in curly quotes. The name is shown as given, spaces included.
    QCOMPARE((SyllabusError{SyllabusError::Kind::tooLarge, "outline.pdf"}.text()),
             QStringLiteral("“outline.pdf” is larger than 25 MB. Choose a smaller file."));
    QCOMPARE((SyllabusError{SyllabusError::Kind::empty, "a b.txt"}.text()),
             QStringLiteral("“a b.txt” is empty."));

    QTemporaryDir dir;
    // A path that does not exist is refused as unreadable.
    const auto missing = SyllabusStore::load(dir.filePath(QStringLiteral("gone.docx")));
    QVERIFY(!missing);
    QCOMPARE(missing.error().text(), QStringLiteral("“gone.docx” could not be read."));
    // A size the file system reports is refused before reading: an unreadable big file is too large.
    const QString big = writeFile(dir, QStringLiteral("big.pdf"), SyllabusStore::maximumBytes + 1);
    QVERIFY(QFile::setPermissions(big, QFileDevice::Permissions()));
    // The result is tooLarge whether or not the read itself would fail, because the size check
    // comes before any read.
    QCOMPARE(SyllabusStore::load(big).error().kind, SyllabusError::Kind::tooLarge);
    // A folder cannot be read as a file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    // A folder named like a PDF counts as unreadable, not empty and not too large.
    const auto folder = SyllabusStore::load(dir.filePath(QStringLiteral("folder.pdf")));
    QVERIFY(!folder);
    QCOMPARE(folder.error().kind, SyllabusError::Kind::unreadable);
}

// The copy name is the last path component of the stored name. If that component is empty, "." or
// "..", the copy is called "Syllabus". For example, "../../.bashrc" becomes ".bashrc": the leading
// dot is kept and no folder part survives.
void TestSyllabusStore::copyNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("copy");
    QTest::newRow("plain") << "Syllabus Fall 2025.pdf"
                           << "Syllabus Fall 2025.pdf";
    QTest::newRow("empty") << ""
                           << "Syllabus";
    QTest::newRow("dot") << "."
                         << "Syllabus";
    QTest::newRow("dot dot") << ".."
                             << "Syllabus";
    QTest::newRow("climbs out") << "../../.bashrc"
                                << ".bashrc";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd";
    QTest::newRow("ends in a separator") << "notes/"
                                         << "Syllabus";
    QTest::newRow("ends in dot dot") << "a/.."
                                     << "Syllabus";
    // The explicit length of 12 keeps the embedded NUL in the QString. Without it the string would
    // end after "out".
    QTest::newRow("NUL characters dropped") << QString::fromUtf8("out\0line.pdf", 12) << "outline.pdf";
}

void TestSyllabusStore::copyNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, copy);
    // copyFileName is static, so it can be tested without any offering or store.
    QCOMPARE(SyllabusStore::copyFileName(stored), copy);
}

void TestSyllabusStore::temporaryCopyIsPrivateAndRewritten()
{
    QTemporaryDir temp;
    Offerings o;
    // temporaryCopy returns an expected holding an optional path. With no syllabus attached it
    // succeeds with nullopt instead of writing a file.
    QCOMPARE(*SyllabusStore::temporaryCopy(*o.offering(), temp.path()), std::nullopt);

    // The stored name tries to climb out of the folder. Only "outline.pdf" may appear in the
    // copy's path.
    CourseOffering* offering = o.offering(QStringLiteral("../outline.pdf"), QByteArray("first"));
    const auto copy = SyllabusStore::temporaryCopy(*offering, temp.path());
    // error() is read only when the copy failed, so the success case never touches the error.
    QVERIFY2(copy, copy ? "" : qPrintable(copy.error()));
    const QString folder = SyllabusStore::copiesFolder(temp.path());
    // The copy goes in copiesFolder(root), then the offering's uuid in upper case without braces,
    // then copyFileName of the stored name.
    const QString offeringFolder = folder + u'/' + offering->id().toString(QUuid::WithoutBraces).toUpper();
    QCOMPARE(**copy, offeringFolder + QStringLiteral("/outline.pdf"));
    // Both folder levels must be 0700 and the file 0600, so no other user can list or read the
    // copy.
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(offeringFolder), mode_t(0700));
    QCOMPARE(modeOf(**copy), mode_t(0600));

    // Opening again rewrites the one file, and an executable leftover loses its x bits.
    QVERIFY(QFile::setPermissions(**copy,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther));
    // New bytes under a clean name map to the same path as before, so the next copy has to
    // overwrite the old file.
    offering->attachSyllabus(QByteArray("second"), QStringLiteral("outline.pdf"));
    QVERIFY(SyllabusStore::temporaryCopy(*offering, temp.path()));
    // Exactly one file is left: the rewrite replaces the copy rather than adding a second, renamed
    // one.
    QCOMPARE(QDir(offeringFolder).entryList(QDir::Files), QStringList{"outline.pdf"});
    QFile file(**copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
    // The mode is reset to 0600 even though the leftover had owner-execute and other-read set.
    QCOMPARE(modeOf(**copy), mode_t(0600));

    // A link planted at the file's place is replaced, its target left alone.
    QTemporaryDir elsewhere;
    // The target holds 3 bytes. Its size is checked again after the copy to show nothing was
    // written through the link.
    const QString target = writeFile(elsewhere, QStringLiteral("target"), 3);
    QVERIFY(QFile::remove(**copy));
    QVERIFY(QFile::link(target, **copy));
    QVERIFY(SyllabusStore::temporaryCopy(*offering, temp.path()));
    QCOMPARE(QFileInfo(target).size(), 3);
    QVERIFY(!QFileInfo(**copy).isSymLink());

    // Bytes without a name are written as "Syllabus".
    CourseOffering* unnamed = o.offering(QString(), QByteArray("x"));
    // An empty stored name with bytes attached falls back to "Syllabus", as in copyNames.
    QVERIFY((*SyllabusStore::temporaryCopy(*unnamed, temp.path()))->endsWith(u"/Syllabus"));
}

void TestSyllabusStore::unsafeFoldersAreRefused()
{
    // One offering with a syllabus is shared by every case; each case uses its own root folder.
    Offerings o;
    CourseOffering* offering = o.offering(QStringLiteral("outline.pdf"), QByteArray("x"));

    // A link in the folder's place (to a folder of someone else's choosing) is never followed.
    QTemporaryDir temp;
    QTemporaryDir planted;
    // The symlink takes the exact path temporaryCopy would create as its copies folder.
    QVERIFY(QFile::link(planted.path(), SyllabusStore::copiesFolder(temp.path())));
    // syllabusToOpen reports the store's refusal with a prefix meant for the user, rather than as
    // a bare store error.
    auto refused = CatalogOfferings::syllabusToOpen(*o.ctx, offering->id(), temp.path());
    QVERIFY(!refused);
    QVERIFY2(refused.error().startsWith(QStringLiteral("Couldn't open the syllabus: ")),
             qPrintable(refused.error()));
    // The planted folder stays empty, so no copy or subfolder was made through the link.
    QVERIFY(QDir(planted.path()).isEmpty());

    // A file in the folder's place.
    QTemporaryDir other;
    // section(u'/', -1) takes the last component of the copies-folder path, so a regular file sits
    // exactly where the folder belongs.
    writeFile(other, SyllabusStore::copiesFolder(other.path()).section(u'/', -1), 1);
    QVERIFY(!SyllabusStore::temporaryCopy(*offering, other.path()));

    // A folder of another user is refused (where this process may hand one to another user).
    QTemporaryDir foreign;
    const QString foreignFolder = SyllabusStore::copiesFolder(foreign.path());
    QVERIFY(QDir().mkdir(foreignFolder));
    // Changing a folder's owner usually needs privilege. When chown fails, this case is skipped
    // rather than failed.
    if (::chown(QFile::encodeName(foreignFolder).constData(), 65534, 65534) == 0) {
        const auto refusedForeign = SyllabusStore::temporaryCopy(*offering, foreign.path());
        QVERIFY(!refusedForeign);
        QVERIFY(refusedForeign.error().contains(QStringLiteral("belongs to another user")));
    }

    // A folder of our own with loose permissions is tightened.
    QTemporaryDir loose;
    QVERIFY(QDir().mkdir(SyllabusStore::copiesFolder(loose.path())));
    // The folder is ours but open to group and others. temporaryCopy tightens it to 0700 instead
    // of refusing it.
    QVERIFY(::chmod(QFile::encodeName(SyllabusStore::copiesFolder(loose.path())).constData(), 0777) == 0);
    QVERIFY(SyllabusStore::temporaryCopy(*offering, loose.path()));
    QCOMPARE(modeOf(SyllabusStore::copiesFolder(loose.path())), mode_t(0700));
}

void TestSyllabusStore::importKeepsThePreviousSyllabusOnRefusalOrFailedSave()
{
    QTemporaryDir dir;
    Offerings o;
    CourseOffering* offering = o.offering(QStringLiteral("old.pdf"), QByteArray("old"));
    const QUuid id = offering->id();

    // importSyllabus returns a message when it refuses or fails, and nullopt when it succeeds. A
    // refused file never touches the stored syllabus.
    QCOMPARE(CatalogOfferings::importSyllabus(*o.ctx, id, writeFile(dir, "empty.pdf", 0)),
             std::optional<QString>(QStringLiteral("“empty.pdf” is empty.")));
    QCOMPARE(offering->syllabusData(), std::optional<QByteArray>("old"));

    const QString fresh = writeFile(dir, "new.rtf", 4);
    // With saving forced to fail, the import gives a non-empty message and the offering goes back
    // to the old bytes and name. The new attachment is not left pending.
    o.ctx->setSaveFailureForTesting(true);
    const auto failed = CatalogOfferings::importSyllabus(*o.ctx, id, fresh);
    QVERIFY(failed && !failed->isEmpty());
    QCOMPARE(offering->syllabusData(), std::optional<QByteArray>("old"));
    QCOMPARE(offering->syllabusFileName(), QStringLiteral("old.pdf"));

    o.ctx->setSaveFailureForTesting(false);
    QCOMPARE(CatalogOfferings::importSyllabus(*o.ctx, id, fresh), std::nullopt);
    // The imported bytes are the four zero bytes writeFile produced.
    QCOMPARE(offering->syllabusData(), std::optional<QByteArray>(QByteArray(4, '\0')));
    QCOMPARE(offering->syllabusFileName(), QStringLiteral("new.rtf"));
    // An offering deleted meanwhile is skipped.
    QCOMPARE(CatalogOfferings::importSyllabus(*o.ctx, QUuid::createUuid(), fresh), std::nullopt);
}

// Each of the three operations is tried first with saving forced to fail and then with saving
// allowed.
void TestSyllabusStore::removeDeleteAndAddTerm()
{
    Offerings o;
    CourseOffering* offering = o.offering(QStringLiteral("old.pdf"), QByteArray("old"));
    o.ctx->setSaveFailureForTesting(true);
    // A failed save leaves the syllabus attached, with its name unchanged.
    const auto removeFailed = CatalogOfferings::removeSyllabus(*o.ctx, offering->id());
    QVERIFY(removeFailed && removeFailed->startsWith(QStringLiteral("Couldn't remove the syllabus: ")));
    QVERIFY(offering->hasSyllabus());
    QCOMPARE(offering->syllabusFileName(), QStringLiteral("old.pdf"));

    // A failed deletion deletes nothing and takes back no other unsaved change.
    o.course->setCourseTitle(QStringLiteral("Unsaved title"));
    // Undoing the failed deletion restores only the deleted term. The unrelated unsaved course
    // title is still there afterwards.
    const auto deleteFailed = CatalogOfferings::deleteTerm(*o.ctx, offering->id());
    QVERIFY(deleteFailed && deleteFailed->startsWith(QStringLiteral("Couldn't delete the term: ")));
    QVERIFY(!offering->isDeleted());
    QCOMPARE(o.course->courseTitle(), QStringLiteral("Unsaved title"));

    // A term added in March is that spring's; kept in the context when its save fails.
    CourseOffering* added = nullptr;
    // The date picks the term: 14 March 2026 gives "Spring 2026". The new offering is returned
    // through the out-pointer, with an empty section, and stays in the context even though its
    // save failed.
    const auto addFailed = CatalogOfferings::addTerm(*o.ctx, o.course->id(), QDate(2026, 3, 14), &added);
    QVERIFY(addFailed && addFailed->startsWith(QStringLiteral("Couldn't save your changes: ")));
    QVERIFY(added && !added->isDeleted());
    QCOMPARE(added->term(), QStringLiteral("Spring 2026"));
    QCOMPARE(added->section(), QString());
    QCOMPARE(added->course(), o.course);

    o.ctx->setSaveFailureForTesting(false);
    QCOMPARE(CatalogOfferings::removeSyllabus(*o.ctx, offering->id()), std::nullopt);
    QVERIFY(!offering->hasSyllabus());
    QCOMPARE(CatalogOfferings::deleteTerm(*o.ctx, offering->id()), std::nullopt);
    // The later successful saves also store the term that stayed pending, so only that added term
    // remains on the course.
    QCOMPARE(o.course->offerings(), QList<CourseOffering*>{added});
}

QTEST_MAIN(TestSyllabusStore)
#include "tst_syllabusstore.moc"
