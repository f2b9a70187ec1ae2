/*
 * Tests loading a capstone document from disk and saving a student's capstone fields.
 * `loadDocument` turns a path into either the bytes with the file's base name or a `DocumentError`
 * carrying a kind and a message. `CapstoneDraft::of` copies a student into an editable draft, and
 * `attach` and `removeDocument` change only that draft. `CapstoneDetails::save` then writes the
 * draft into the student through the `ModelContext` and stamps `localModified`. The tests check
 * that size is judged before reading, that a failed store save leaves the student as it was, and
 * that the same draft can be saved again.
 */
#include "placements/CapstoneDetails.h"

#include "PlacementWorld.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed save time, so `localModified` can be compared exactly after a save.
const QDateTime now(QDate(2026, 3, 2), QTime(9, 30));
// Boundary rows are built from this constant, so they follow it if the limit changes.
constexpr qint64 limit = CapstoneDetails::maximumDocumentSize;

// Writes a file of size bytes (sparse beyond the first bytes) and returns its path.
QString fileOf(const QTemporaryDir& dir, const QString& name, qint64 size, const QByteArray& start = "%PDF")
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // `left(size)` keeps small files honest: a one-byte file holds just "%", and a zero-byte file
    // gets nothing written.
    file.write(start.left(size));
    // `resize` pads the rest with zero bytes without writing them, so multi-gigabyte files cost
    // almost nothing to create.
    file.resize(size);
    return path;
}

} // namespace

// Each private slot is one test, and the slots ending in `_data` supply rows to the slot of the
// same name.
class TestCapstoneDetails : public QObject {
    Q_OBJECT

private slots:
    void documentIntake_data();
    void documentIntake();
    void sizeIsJudgedBeforeReadingAndReadingIsBounded();
    void fieldsFollowTheAttachedDocument();
    void saveWritesTheCopyIntoTheStudent();
    void failedSaveLeavesTheStudentAsItWas_data();
    void failedSaveLeavesTheStudentAsItWas();
};

void TestCapstoneDetails::documentIntake_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("error"); // empty: accepted

    QTest::newRow("one byte") << qint64(1) << QString();
    // Exactly the limit is accepted and one byte more is refused, so only sizes strictly above the
    // limit fail.
    QTest::newRow("exactly 25 MB") << limit << QString();
    QTest::newRow("one byte more") << limit + 1
                                   << QStringLiteral(
                                          "The document is larger than 25 MB. Choose a smaller file.");
    // Zero bytes are refused with their own message rather than being treated as a tiny document.
    QTest::newRow("empty") << qint64(0) << QStringLiteral("The selected document is empty.");
}

void TestCapstoneDetails::documentIntake()
{
    QFETCH(qint64, size);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = fileOf(dir, QStringLiteral("Capstone Proposal.pdf"), size);
    auto loaded = CapstoneDetails::loadDocument(path);
    if (error.isEmpty()) {
        QVERIFY(loaded);
        QCOMPARE(loaded->data.size(), size);
        // For the one-byte row both sides reduce to "%", since `left(4)` of a shorter array
        // returns all of it.
        QCOMPARE(loaded->data.left(4), QByteArray("%PDF").left(size));
        // The stored name is the base name, not the temporary directory path.
        QCOMPARE(loaded->fileName, QStringLiteral("Capstone Proposal.pdf"));
    } else {
        QVERIFY(!loaded);
        // The user-visible message is compared word for word.
        QCOMPARE(loaded.error().text(), error);
    }
}

void TestCapstoneDetails::sizeIsJudgedBeforeReadingAndReadingIsBounded()
{
    QTemporaryDir dir;
    // A huge file that may not even be opened is refused for its size: it was never read.
    const QString huge = fileOf(dir, QStringLiteral("huge.pdf"), qint64(8) << 30);
    // Leaving only write permission makes the file unreadable by its owner. A `tooLarge` result
    // rather than `unreadable` therefore shows the size was checked before any open.
    QVERIFY(QFile::setPermissions(huge, QFileDevice::WriteOwner));
    auto refused = CapstoneDetails::loadDocument(huge);
    QVERIFY(!refused);
    QCOMPARE(refused.error().kind, CapstoneDetails::DocumentError::Kind::tooLarge);

    // A source without a size of its own is not a regular file: refused without reading it.
    auto endless = CapstoneDetails::loadDocument(QStringLiteral("/dev/zero"));
    QVERIFY(!endless);
    QCOMPARE(endless.error().kind, CapstoneDetails::DocumentError::Kind::unreadable);
    // The message names only the base name "zero", not the full device path.
    QCOMPARE(endless.error().text(),
             QStringLiteral("The file “zero” couldn’t be read: it is not a regular file."));

    auto missing = CapstoneDetails::loadDocument(dir.filePath(QStringLiteral("gone.pdf")));
    QVERIFY(!missing);
    QCOMPARE(missing.error().kind, CapstoneDetails::DocumentError::Kind::unreadable);
    // Only the prefix is compared, because the rest of the text depends on the system's error.
    QVERIFY(missing.error().text().startsWith(QStringLiteral("The file “gone.pdf” couldn’t be read")));
}

void TestCapstoneDetails::fieldsFollowTheAttachedDocument()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    // A newly created student starts with no document.
    QVERIFY(!CapstoneDraft::of(*ana).hasDocument());

    // Bytes without a name are an uploaded document; present but empty bytes are none.
    ana->setCapstoneDocumentData(QByteArray("doc"));
    CapstoneDraft fields = CapstoneDraft::of(*ana);
    QVERIFY(fields.hasDocument());
    QCOMPARE(fields.documentTitle(), QStringLiteral("Uploaded document"));
    ana->setCapstoneDocumentData(QByteArray(""));
    // Setting empty bytes counts as having no document.
    QVERIFY(!CapstoneDraft::of(*ana).hasDocument());

    // A second file replaces bytes and name; removing leaves neither. The student is not touched.
    fields.attach({QByteArray("first"), QStringLiteral("a.pdf")});
    fields.attach({QByteArray("second"), QStringLiteral("b.docx")});
    QCOMPARE(fields.documentData, QByteArray("second"));
    QCOMPARE(fields.documentTitle(), QStringLiteral("b.docx"));
    fields.removeDocument();
    QVERIFY(!fields.hasDocument());
    // Removing still marks the document as changed, so a save would clear it.
    QVERIFY(fields.documentChanged);
    // The student keeps the empty bytes set above, since draft edits do not reach it.
    QCOMPARE(ana->capstoneDocumentData(), QByteArray(""));
}

void TestCapstoneDetails::saveWritesTheCopyIntoTheStudent()
{
    PlacementWorld world;
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    Partner* harbor = world.partner(QStringLiteral("Harbor Health"));
    Partner* gone = world.partner(QStringLiteral("Gone Clinic"));

    CapstoneDraft fields = CapstoneDraft::of(*ana);
    // Padded values are saved verbatim. The reopened store below shows no trimming happens.
    fields.capstoneTitle = QStringLiteral("  Sepsis alerts ");
    fields.preceptor = QStringLiteral("Dr. Reyes ");
    fields.partnerID = harbor->id();
    fields.attach({QByteArray("%PDF-1.7"), QStringLiteral("proposal.pdf")});
    QVERIFY(CapstoneDetails::save(world.context(), ana->id(), fields, now));
    QCOMPARE(ana->localModified(), now);
    // Saving also updates the partner's side of the link.
    QCOMPARE(harbor->capstoneStudents(), QList<Student*>{ana});

    // Reopening the store from disk proves the values were persisted, not just held in memory.
    auto stored = ModelContext::open(world.storePath(), ModelContext::LockMode::unlockedForTesting);
    QVERIFY(stored);
    const Student* again = (*stored)->find<Student>(ana->id());
    QVERIFY(again);
    QCOMPARE(again->capstoneTitle(), QStringLiteral("  Sepsis alerts "));
    QCOMPARE(again->preceptor(), QStringLiteral("Dr. Reyes "));
    QVERIFY(again->capstonePartner());
    QCOMPARE(again->capstonePartner()->id(), harbor->id());
    QCOMPARE(again->capstoneDocumentData(), QByteArray("%PDF-1.7"));
    QCOMPARE(again->capstoneDocumentName(), QStringLiteral("proposal.pdf"));

    // An unchanged document stays; a partner deleted meanwhile is saved as none.
    fields = CapstoneDraft::of(*ana);
    fields.partnerID = gone->id();
    // The partner is deleted after the draft picked it but before saving.
    world.context().remove(gone);
    QVERIFY(CapstoneDetails::save(world.context(), ana->id(), fields, now));
    QCOMPARE(ana->capstonePartner(), nullptr);
    // The document was not reattached, so its bytes stay as saved.
    QCOMPARE(ana->capstoneDocumentData(), QByteArray("%PDF-1.7"));
}

void TestCapstoneDetails::failedSaveLeavesTheStudentAsItWas_data()
{
    QTest::addColumn<bool>("otherChangePending");
    QTest::newRow("nothing else pending") << false;
    QTest::newRow("another change pending") << true;
}

void TestCapstoneDetails::failedSaveLeavesTheStudentAsItWas()
{
    QFETCH(bool, otherChangePending);
    PlacementWorld world;
    ModelContext& ctx = world.context();
    Student* ana = world.student(QStringLiteral("Ana"), QStringLiteral("Lima"));
    Student* ben = world.student(QStringLiteral("Ben"), QStringLiteral("Okoro"));
    Partner* harbor = world.partner(QStringLiteral("Harbor Health"));
    Partner* north = world.partner(QStringLiteral("Northwind Clinic"));
    ana->setCapstoneTitle(QStringLiteral("Old title"));
    ana->setCapstonePartner(harbor);
    ana->setCapstoneDocumentData(QByteArray("old bytes"));
    ana->setCapstoneDocumentName(QStringLiteral("old.pdf"));
    // Commits the old values, so the stamp read next is the saved one.
    world.save();
    const QDateTime stamp = ana->localModified();
    if (otherChangePending)
        ben->setPreferredName(QStringLiteral("Benny"));

    CapstoneDraft fields = CapstoneDraft::of(*ana);
    fields.capstoneTitle = QStringLiteral("New title");
    fields.preceptor = QStringLiteral("Dr. New");
    fields.partnerID = north->id();
    fields.attach({QByteArray("new bytes"), QStringLiteral("new.pdf")});
    // Makes the context's next save fail at the store.
    ctx.setSaveFailureForTesting(true);
    auto failed = CapstoneDetails::save(ctx, ana->id(), fields, now);
    QVERIFY(!failed);
    QVERIFY(failed.error().storeError());

    QCOMPARE(ana->capstoneTitle(), QStringLiteral("Old title"));
    // The preceptor was never set before the baseline save, so it is still empty.
    QCOMPARE(ana->preceptor(), QString());
    QCOMPARE(ana->capstonePartner(), harbor);
    QCOMPARE(ana->capstoneDocumentData(), QByteArray("old bytes"));
    QCOMPARE(ana->capstoneDocumentName(), QStringLiteral("old.pdf"));
    QCOMPARE(ana->localModified(), stamp);
    // The partner's side of the link is unchanged as well.
    QVERIFY(north->capstoneStudents().isEmpty());
    QCOMPARE(ben->preferredName(), otherChangePending ? QStringLiteral("Benny") : QString());

    // The copy is untouched, so saving again once the store accepts it writes it all.
    ctx.setSaveFailureForTesting(false);
    // The same draft, untouched by the failure, now saves fully.
    QVERIFY(CapstoneDetails::save(ctx, ana->id(), fields, now));
    QCOMPARE(ana->capstoneDocumentName(), QStringLiteral("new.pdf"));
    QCOMPARE(ana->capstonePartner(), north);
    // A successful save leaves nothing pending, including Ben's change in the pending row.
    QVERIFY(!ctx.hasChanges());
}

// Runs the tests without a GUI application. The `.moc` include is needed because the `Q_OBJECT`
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCapstoneDetails)
#include "tst_capstonedetails.moc"
