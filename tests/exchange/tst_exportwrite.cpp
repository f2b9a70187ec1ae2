// A backup or an export whose write fails part-way (here at a file-size limit; a full disk fails the
// same way) names the system's reason and leaves nothing it made: no folder, no temporary file, and
// whatever was there before unchanged.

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

QTEST_GUILESS_MAIN(TestExportWrite)
#include "tst_exportwrite.moc"
