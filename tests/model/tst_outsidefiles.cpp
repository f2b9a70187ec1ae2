// Every reader of a file from outside, given what is not a file it can read: a link to
// /dev/zero, a pipe nobody writes to, a folder, and a file one byte over its limit (sparse, so
// nothing is written). Each gives its message at once (a pipe opened for reading would wait for a
// writer forever, /dev/zero would be read without end) and changes nothing.

#include "audit/TranscriptImport.h"
#include "catalog/SyllabusStore.h"
#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/Utf8Text.h"
#include "model/OutsideFile.h"
#include "placements/CapstoneDetails.h"
#include "sops/ProgramSOPTransfer.h"
#include "students/StudentPhoto.h"

#include "Caseload.h"
#include "TempStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

// The four kinds of input that must be refused. Each row of test data stores its kind as an int
// and casts it back, so the enumerators keep their order.
enum class Hostile { devZero, fifo, folder, overLimit };

// Puts the hostile thing at path.
bool makeHostile(Hostile kind, const QString& path, qint64 limit)
{
    // Clears whatever stands at the path first. In the bundle case the exported bundle has already
    // written a real file under this name, and the link, the pipe or the folder could not be made
    // over it.
    QFile::remove(path);
    switch (kind) {
    case Hostile::devZero:
        // QFile::link makes a symbolic link. The reader has to look through the link to see that
        // its target is a device, not a regular file, and must refuse it before reading, because
        // /dev/zero never ends.
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Hostile::fifo:
        // A pipe readable and writable only by the owner, whose write end nobody opens. The reader
        // has to refuse it by its type, since a blocking open for reading would wait forever. This
        // returns true only when mkfifo returns 0.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Hostile::folder:
        return QDir().mkdir(path);
    case Hostile::overLimit: {
        QFile file(path);
        // Resizing an empty file to limit + 1 gives it a size but no written data. For example, a
        // limit of 10 makes an 11-byte file. The reader must refuse it from its size alone.
        return file.open(QIODevice::WriteOnly) && file.resize(limit + 1);
    }
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

// The message expected from the readers that report OutsideFileError: tooLarge for the oversized
// file, and notAFile for the link, the pipe and the folder. The last member is left
// default-constructed.
OutsideFileError readerError(Hostile kind, const QString& fileName, qint64 limit)
{
    return {kind == Hostile::overLimit ? OutsideFileError::Kind::tooLarge : OutsideFileError::Kind::notAFile,
            fileName,
            limit,
            {}};
}

// One reader: the name its file has, its limit, and the message it gives for a path.
struct Reader {
    // Bundle readers get the path of a file inside an exported bundle folder, and the whole folder
    // is previewed.
    bool inBundle = false; // read by previewing a bundle folder that holds the file
    // Both the name of the hostile file in the temporary folder and part of the test row's name.
    QString fileName;
    qint64 limit = 0;
    // Returns an empty string when the read succeeds, otherwise the reader's message.
    std::function<QString(const QString& path)> read;
    std::function<QString(Hostile)> expected;
};

// A bundle folder exported from an empty store, whose one file is then made hostile.
QString bundleMessage(const QString& path)
{
    // The preview runs against a store that has generated records and has been saved. This lets
    // the check below show that previewing a bad bundle neither marks the store changed nor alters
    // its record counts. The early returns give marker strings that can never equal an expected
    // message, so a setup failure fails the comparison.
    TempStore store;
    auto ctx = store.open();
    if (!ctx)
        return QStringLiteral("no store");
    caseload::generate(*ctx, {5});
    if (!ctx->save())
        return QStringLiteral("not saved");
    const QList<qsizetype> before = caseload::recordCounts(*ctx);
    const QString folder = QFileInfo(path).absolutePath();
    // The preview takes the folder, not the file, so the hostile file is found under the name the
    // bundle gives it.
    const BackupBundle::Preview preview = BackupBundle::preview(folder, *ctx);
    if (ctx->hasChanges() || caseload::recordCounts(*ctx) != before)
        return QStringLiteral("the store changed");
    // All read errors are joined by line feeds. The result equals the single expected message only
    // when every other file in the folder reads cleanly.
    return preview.readErrors.join(u'\n');
}

QList<Reader> readers()
{
    // For bundle files the expected message is the file name, a colon and a space, then the
    // reader's text, for example "partners.csv: " followed by the text.
    const auto exchangeFile = [](const QString& name, qint64 limit) {
        return [name, limit](Hostile kind) -> QString {
            return name + u": " + readerError(kind, name, limit).text();
        };
    };
    return {
        {false, QStringLiteral("students.csv"), maxStudentsFileBytes,
         [](const QString& path) {
             const auto text = readUtf8TextFile(path, maxStudentsFileBytes);
             return text ? QString() : text.error();
         },
         [](Hostile kind) {
             return readerError(kind, QStringLiteral("students.csv"), maxStudentsFileBytes).text();
         }},
        {true, BackupBundle::studentsFileName, maxBackupStudentsFileBytes, bundleMessage,
         exchangeFile(BackupBundle::studentsFileName, maxBackupStudentsFileBytes)},
        {true, QStringLiteral("partners.csv"), maxBackupTableFileBytes, bundleMessage,
         exchangeFile(QStringLiteral("partners.csv"), maxBackupTableFileBytes)},
        {true, BackupBundle::calendarFileName, maxCalendarFileBytes, bundleMessage,
         exchangeFile(BackupBundle::calendarFileName, maxCalendarFileBytes)},
        {false, QStringLiteral("Program SOPs.json"), ProgramSOPTransfer::maxFileBytes,
         [](const QString& path) {
             const auto payloads = ProgramSOPTransfer::readFile(path);
             return payloads ? QString() : payloads.error();
         },
         [](Hostile kind) {
             return readerError(kind, QStringLiteral("Program SOPs.json"), ProgramSOPTransfer::maxFileBytes)
                 .text();
         }},
        {false, QStringLiteral("capstone.pdf"), CapstoneDetails::maximumDocumentSize,
         [](const QString& path) {
             const auto document = CapstoneDetails::loadDocument(path);
             return document ? QString() : document.error().text();
         },
         [](Hostile kind) {
             using E = CapstoneDetails::DocumentError;
             // Unlike the other readers, the capstone document's not-a-file error carries a detail
             // text, while its too-large error carries none.
             return kind == Hostile::overLimit
                        ? E{E::Kind::tooLarge, QStringLiteral("capstone.pdf"), {}}.text()
                        : E{E::Kind::unreadable, QStringLiteral("capstone.pdf"),
                            QStringLiteral("it is not a regular file")}
                              .text();
         }},
        {false, QStringLiteral("syllabus.pdf"), SyllabusStore::maximumBytes,
         [](const QString& path) {
             const auto loaded = SyllabusStore::load(path);
             return loaded ? QString() : loaded.error().text();
         },
         [](Hostile kind) {
             using E = SyllabusStore::StoreError;
             return E{kind == Hostile::overLimit ? E::Kind::tooLarge : E::Kind::unreadable,
                      QStringLiteral("syllabus.pdf")}
                 .text();
         }},
        {false, QStringLiteral("transcript.pdf"), maxTranscriptFileBytes,
         [](const QString& path) {
             const auto text = extractTranscriptText(path);
             return text ? QString() : text.error().text();
         },
         [](Hostile kind) {
             return readerError(kind, QStringLiteral("transcript.pdf"), maxTranscriptFileBytes).text();
         }},
        {false, QStringLiteral("photo.jpg"), StudentPhoto::maximumFileSize,
         [](const QString& path) {
             const auto bytes = StudentPhoto::readFile(path);
             return bytes ? QString() : bytes.error().text();
         },
         [](Hostile kind) {
             // The photo error is built from its kind alone, with no file name or limit.
             return StudentPhoto::PhotoError(kind == Hostile::overLimit
                                                 ? StudentPhoto::PhotoError::tooLarge
                                                 : StudentPhoto::PhotoError::unreadable)
                 .text();
         }},
    };
}

} // namespace

class TestOutsideFiles : public QObject {
    Q_OBJECT
private slots:
    void hostileFilesAreRefusedAtOnce_data();
    void hostileFilesAreRefusedAtOnce();
    void readsRegularFilesAndLinksToThem();
};

// Rows are every reader crossed with every kind, four per reader, named like "backup partners.csv,
// pipe". A row carries only the reader's index, and the test function rebuilds the list to find
// it.
void TestOutsideFiles::hostileFilesAreRefusedAtOnce_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<int>("kind");
    const std::pair<Hostile, const char*> kinds[] = {{Hostile::devZero, "link to /dev/zero"},
                                                     {Hostile::fifo, "pipe"},
                                                     {Hostile::folder, "folder"},
                                                     {Hostile::overLimit, "one byte over the limit"}};
    const QList<Reader> all = readers();
    for (int i = 0; i < all.size(); ++i) {
        const char* where = all.at(i).inBundle ? "backup " : "";
        for (const auto& [kind, name] : kinds)
            QTest::addRow("%s%s, %s", where, qPrintable(all.at(i).fileName), name) << i << int(kind);
    }
}

void TestOutsideFiles::hostileFilesAreRefusedAtOnce()
{
    QFETCH(int, reader);
    QFETCH(int, kind);
    const Hostile hostile = Hostile(kind);
    // Builds the list again, so readers() must return its entries in the same order every time.
    const Reader r = readers().at(reader);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(r.fileName);
    if (r.inBundle) {
        // A whole bundle beside the hostile file, so that its message is the only one.
        TempStore empty;
        auto ctx = empty.open();
        QVERIFY(ctx);
        // Exports every bundle file from an empty store at the current time. makeHostile then
        // replaces the one named after this reader.
        auto files = BackupBundle::exportFiles(*ctx, QDateTime::currentDateTimeUtc(), {});
        QVERIFY(files);
        QVERIFY(writeTextFilesToFolder(dir.path(), *files));
    }
    QVERIFY(makeHostile(hostile, path, r.limit));
    // Messages are compared in full. A reader that opened the pipe or read /dev/zero would hang
    // here rather than fail.
    QCOMPARE(r.read(path), r.expected(hostile));
}

// A file exactly at its limit is read, and one byte less is refused. A symbolic link behaves like
// its target, and a missing file is unreadable.
void TestOutsideFiles::readsRegularFilesAndLinksToThem()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("exact.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(10, 'a'));
    }
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    QVERIFY(QFile::link(path, link));
    for (const QString& p : {path, link}) {
        const auto bytes = readOutsideFile(p, 10);
        QVERIFY(bytes);
        QCOMPARE(*bytes, QByteArray(10, 'a'));
        const auto tooLarge = readOutsideFile(p, 9);
        QVERIFY(!tooLarge);
        // The message names the path it was given, so the link's own name appears, not its
        // target's.
        QCOMPARE(tooLarge.error().text(),
                 QStringLiteral("“%1” is larger than 9 bytes, the most that is read from it.")
                     .arg(QFileInfo(p).fileName()));
    }
    const auto missing = readOutsideFile(dir.filePath(QStringLiteral("none.txt")), 10);
    QVERIFY(!missing);
    QCOMPARE(missing.error().kind, OutsideFileError::Kind::unreadable);
    // The limit text uses binary megabytes: 256 × 1024 × 1024 bytes reads as "256 MB".
    QCOMPARE(byteLimitText(256LL * 1024 * 1024), QStringLiteral("256 MB"));
}

QTEST_GUILESS_MAIN(TestOutsideFiles)
#include "tst_outsidefiles.moc"
