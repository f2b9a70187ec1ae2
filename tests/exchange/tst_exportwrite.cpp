// A backup or an export whose write fails part-way (here at a file-size limit; a full disk fails the
// same way), whose folder cannot be made, or whose renames fail after some succeeded, names the
// system's reason and leaves nothing it made: no folder, no temporary file, and whatever was there
// before unchanged (never some files of the new backup beside some of the older one).

#include "exchange/ExchangeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// The process may write no file beyond bytes while this lives. The signal that would end the
// process at the limit is ignored, as the application ignores it, so the write fails instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

constexpr rlim_t limit = 16 * 1024;
const QByteArray large(4 * limit, 'x');

// Every file and folder under root (hidden ones too), by path relative to root, with the bytes of
// each file.
QMap<QString, QByteArray> contents(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray bytes = "(folder)";
        if (it.fileInfo().isFile()) {
            QFile file(path);
            bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        }
        out.insert(QDir(root).relativeFilePath(path), bytes);
    }
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QString tooLarge =
    QStringLiteral("The file \u201Cstudents.csv\u201D couldn\u2019t be saved: File too large");

} // namespace

class TestExportWrite : public QObject {
    Q_OBJECT

private slots:
    void backupFolderWrittenPastTheLimit_data();
    void backupFolderWrittenPastTheLimit();
    void singleFileWrittenPastTheLimit();
    void renameFailingPartwayPutsBackThePreviousFiles_data();
    void renameFailingPartwayPutsBackThePreviousFiles();
    void folderThatCannotBeMadeNamesTheReason_data();
    void folderThatCannotBeMadeNamesTheReason();
};

void TestExportWrite::backupFolderWrittenPastTheLimit_data()
{
    QTest::addColumn<QString>("folder");     // where the backup goes, under the test's folder
    QTest::addColumn<QStringList>("before"); // files there before (each holding "old")
    QTest::newRow("new folder in new folders") << "Backups/2026/Orvane-backup" << QStringList();
    QTest::newRow("new folder beside other files") << "Orvane-backup" << QStringList{"notes.txt"};
    QTest::newRow("an older backup's folder")
        << "Orvane-backup" << QStringList{"Orvane-backup/students.csv", "Orvane-backup/README.txt"};
}

void TestExportWrite::backupFolderWrittenPastTheLimit()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, before);
    QTemporaryDir dir;
    for (const QString& file : std::as_const(before))
        writeFile(dir.filePath(file), "old");
    const QMap<QString, QByteArray> was = contents(dir.path());

    Result<void, QString> written;
    {
        const FileSizeLimit fileSize(limit);
        QVERIFY(fileSize.isSet());
        written = writeFilesToFolder(dir.filePath(folder), {{QStringLiteral("README.txt"), "small"},
                                                            {QStringLiteral("students.csv"), large}});
    }
    QVERIFY(!written);
    QCOMPARE(written.error(), tooLarge);
    QCOMPARE(contents(dir.path()), was);

    // Within the limit the same write succeeds.
    QVERIFY(writeFilesToFolder(dir.filePath(folder), {{QStringLiteral("students.csv"), large}}));
    QCOMPARE(contents(dir.filePath(folder)).value(QStringLiteral("students.csv")), large);
}

void TestExportWrite::singleFileWrittenPastTheLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("students.csv"));
    writeFile(path, "old");
    Result<void, QString> written;
    {
        const FileSizeLimit fileSize(limit);
        QVERIFY(fileSize.isSet());
        written = writeFileAtomically(path, large);
    }
    QVERIFY(!written);
    QCOMPARE(written.error(), tooLarge);
    QCOMPARE(contents(dir.path()), (QMap<QString, QByteArray>{{QStringLiteral("students.csv"), "old"}}));
}

// A folder with a file in it stands at one of the new files' names: renaming a file onto it fails
// (whoever runs the test), after the files before it in name order were renamed.
void TestExportWrite::renameFailingPartwayPutsBackThePreviousFiles_data()
{
    QTest::addColumn<QStringList>("before"); // files in Orvane-backup (each holding "old")
    QTest::addColumn<QString>("blocked");    // the new file a folder stands in the way of
    QTest::addColumn<QString>("error");
    const QString previous =
        QStringLiteral(" The folder \u201COrvane-backup\u201D still holds the previous backup.");
    const QStringList older{"README.txt", "courses.csv", "students.csv", "terms.csv"};
    QTest::newRow("older backup, the last file blocked")
        << older << "terms.csv"
        << u"The file \u201Cterms.csv\u201D couldn\u2019t be saved: Is a directory." + previous;
    QTest::newRow("older backup, the first file blocked")
        << older << "README.txt"
        << u"The file \u201CREADME.txt\u201D couldn\u2019t be saved: Is a directory." + previous;
    QTest::newRow("part of an older backup")
        << QStringList{"courses.csv", "notes.txt"} << "terms.csv"
        << u"The file \u201Cterms.csv\u201D couldn\u2019t be saved: Is a directory." + previous;
    QTest::newRow("no older backup")
        << QStringList{"notes.txt"} << "terms.csv"
        << QStringLiteral("The file \u201Cterms.csv\u201D couldn\u2019t be saved: Is a directory.");
}

void TestExportWrite::renameFailingPartwayPutsBackThePreviousFiles()
{
    QFETCH(QStringList, before);
    QFETCH(QString, blocked);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QDir folder(dir.filePath(QStringLiteral("Orvane-backup")));
    for (const QString& file : std::as_const(before))
        writeFile(folder.filePath(file), "old");
    if (before.contains(blocked))
        QVERIFY(QFile::remove(folder.filePath(blocked)));
    writeFile(folder.filePath(blocked + QStringLiteral("/kept.txt")), "kept");
    const QMap<QString, QByteArray> was = contents(dir.path());

    QMap<QString, QByteArray> files;
    for (const char* name : {"README.txt", "courses.csv", "students.csv", "terms.csv"})
        files.insert(QString::fromLatin1(name), "new");
    const Result<void, QString> written = writeFilesToFolder(folder.path(), files);
    QVERIFY(!written);
    QCOMPARE(written.error(), error);
    QCOMPARE(contents(dir.path()), was);

    // With the way clear, every new file takes its name and nothing set aside stays.
    QVERIFY(QDir(folder.filePath(blocked)).removeRecursively());
    QVERIFY(writeFilesToFolder(folder.path(), files));
    QMap<QString, QByteArray> now = files;
    for (const QString& file : std::as_const(before))
        now.insert(file, files.value(file, "old"));
    QCOMPARE(contents(folder.path()), now);
}

void TestExportWrite::folderThatCannotBeMadeNamesTheReason_data()
{
    QTest::addColumn<QString>("folder"); // under the test's folder, where notes.txt is a file
    QTest::newRow("in a file") << "notes.txt/Orvane-backup";
    QTest::newRow("in a folder to be made in a file") << "notes.txt/Backups/Orvane-backup";
}

void TestExportWrite::folderThatCannotBeMadeNamesTheReason()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "notes");
    const QMap<QString, QByteArray> was = contents(dir.path());
    const Result<void, QString> written =
        writeFilesToFolder(dir.filePath(folder), {{QStringLiteral("students.csv"), "new"}});
    QVERIFY(!written);
    QCOMPARE(
        written.error(),
        QStringLiteral("The folder \u201COrvane-backup\u201D couldn\u2019t be created: Not a directory"));
    QCOMPARE(contents(dir.path()), was);
}

QTEST_GUILESS_MAIN(TestExportWrite)
#include "tst_exportwrite.moc"
