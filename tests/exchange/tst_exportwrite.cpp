// A backup or an export whose write fails part-way (here at a file-size limit; a full disk fails the
// same way), whose folder cannot be made, or whose renames fail after some succeeded, names the
// system's reason and leaves nothing it made: no folder, no temporary file, and whatever was there
// before unchanged (never some files of the new backup beside some of the older one). One that is
// cut off (the process ended at any step) leaves a whole file, previous or new, at every name, and
// the next write into the folder removes what it left hidden there; a write that fails keeps what
// earlier ones kept aside, and every folder a write made is durable before it succeeds.

#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The visible files of folder (hidden ones left out), with their bytes.
QMap<QString, QByteArray> visibleContents(const QString& folder)
{
    QMap<QString, QByteArray> out = contents(folder);
    out.removeIf([](const auto& entry) { return entry.key().startsWith(u'.'); });
    return out;
}

using Kind = FolderWriteStep::Kind;

// A hook that refuses links as FAT does (EPERM) when refuseLinks, and fails with error every step
// named in refused ("replace terms.csv", "putBack courses.csv", "sync Orvane-backup", …).
FolderWriteHook refusing(bool refuseLinks, const QStringList& refused = {}, int error = 0)
{
    return [=](const FolderWriteStep& step) {
        static const QMap<Kind, QString> kinds{{Kind::sync, "sync"},       {Kind::link, "link"},
                                               {Kind::copy, "copy"},       {Kind::replace, "replace"},
                                               {Kind::putBack, "putBack"}, {Kind::discard, "discard"}};
        if (refused.contains(kinds.value(step.kind) + u' ' + step.name))
            return error;
        return refuseLinks && step.kind == Kind::link ? EPERM : 0;
    };
}

enum class CutOff { stopped, finished, failed };

// Writes files into folder in a child process that ends just before step `stop` of the write, as a
// kill or a power cut ends it: nothing runs after it, no clean-up and no destructor.
CutOff writeCutOffAt(int stop, const QString& folder, const QMap<QString, QByteArray>& files,
                     bool refuseLinks)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int step = 0;
        const FolderWriteHook refuse = refusing(refuseLinks);
        const auto hook = [&](const FolderWriteStep& s) {
            if (step++ == stop)
                ::_exit(0);
            return refuse(s);
        };
        ::_exit(writeFilesToFolder(folder, files, hook) ? 1 : 2);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return CutOff::failed;
    return WEXITSTATUS(status) == 0   ? CutOff::stopped
           : WEXITSTATUS(status) == 1 ? CutOff::finished
                                      : CutOff::failed;
}

const QString tooLarge =
    QStringLiteral("The file \u201Cstudents.csv\u201D couldn\u2019t be saved: File too large");

// Writes of files into folder that fail: at a file too large to write, at the rename of terms.csv
// (the last name, once every other holds its new file) and at making the folder's names durable
// once every name holds its new file. None changes anything in folder but to remove the new files
// a cut-off write left: above all, each keeps what earlier writes kept aside, which may be the only
// copy left of an earlier backup's file.
void failingWritesChangeNothing(const QString& folder, const QMap<QString, QByteArray>& files,
                                bool refuseLinks)
{
    QMap<QString, QByteArray> was = contents(folder);
    was.removeIf([](const auto& entry) { return entry.key().contains(u".orvane-new."); });
    QMap<QString, QByteArray> tooLargeFiles = files;
    tooLargeFiles.insert(QStringLiteral("students.csv"), large);
    Result<void, QString> written;
    {
        const FileSizeLimit fileSize(limit);
        QVERIFY(fileSize.isSet());
        written = writeFilesToFolder(folder, tooLargeFiles, refusing(refuseLinks));
    }
    QVERIFY(!written);
    QCOMPARE(written.error(), tooLarge);
    QCOMPARE(contents(folder), was);
    for (const QString& refused :
         {QStringLiteral("replace terms.csv"), QStringLiteral("sync Orvane-backup")}) {
        written = writeFilesToFolder(folder, files, refusing(refuseLinks, {refused}, EIO));
        QVERIFY2(!written, qPrintable(refused));
        QVERIFY2(written.error().contains(u"Input/output error."), qPrintable(written.error()));
        QCOMPARE(contents(folder), was);
    }
}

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
    void cutOffWriteLeavesAWholeFileAtEveryName_data();
    void cutOffWriteLeavesAWholeFileAtEveryName();
    void refusedStepPutsBackThePreviousFiles_data();
    void refusedStepPutsBackThePreviousFiles();
    void onlyTheWritersOwnLeftoversAreRemoved();
    void setAsideNameTooLongNamesTheReason();
    void everyFolderMadeIsDurable_data();
    void everyFolderMadeIsDurable();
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

void TestExportWrite::cutOffWriteLeavesAWholeFileAtEveryName_data()
{
    QTest::addColumn<bool>("refuseLinks");
    QTest::newRow("hard links") << false;
    QTest::newRow("links refused, as on FAT") << true;
}

// The previous backup has a file the new one lacks (notes.txt, which stays) and lacks one it has
// (terms.csv). The process is ended before each step in turn, until the write finishes first; each
// time, writes that fail change nothing, and the next one that succeeds takes over.
void TestExportWrite::cutOffWriteLeavesAWholeFileAtEveryName()
{
    QFETCH(bool, refuseLinks);
    const QMap<QString, QByteArray> previous{{"README.txt", "old readme"},
                                             {"academic_calendar.json", "old calendar"},
                                             {"notes.txt", "notes"},
                                             {"students.csv", "old students"}};
    const QMap<QString, QByteArray> next{{"README.txt", "new readme"},
                                         {"academic_calendar.json", "new calendar"},
                                         {"students.csv", "new students"},
                                         {"terms.csv", "new terms"}};
    const QByteArray none = "(no file)";
    bool sawMixed = false;
    bool sawLeftovers = false;
    for (int stop = 0;; ++stop) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
        for (auto it = previous.cbegin(); it != previous.cend(); ++it)
            writeFile(QDir(folder).filePath(it.key()), it.value());

        const CutOff outcome = writeCutOffAt(stop, folder, next, refuseLinks);
        QVERIFY(outcome != CutOff::failed);
        if (outcome == CutOff::finished) {
            QCOMPARE(contents(folder), visibleContents(folder));
            break;
        }
        const QMap<QString, QByteArray> visible = visibleContents(folder);
        int newFiles = 0;
        for (auto it = visible.cbegin(); it != visible.cend(); ++it)
            QVERIFY2(previous.contains(it.key()) || next.contains(it.key()), qPrintable(it.key()));
        for (const QString& name : previous.keys() + next.keys()) {
            const QByteArray now = visible.value(name, none);
            QVERIFY2(
                now == previous.value(name, none) || now == next.value(name),
                qPrintable(QStringLiteral("step %1, %2: %3").arg(stop).arg(name, QString::fromUtf8(now))));
            newFiles += next.contains(name) && now == next.value(name);
        }
        sawMixed = sawMixed || (newFiles > 0 && newFiles < next.size());
        sawLeftovers = sawLeftovers || contents(folder).size() > visible.size();

        failingWritesChangeNothing(folder, next, refuseLinks);
        if (QTest::currentTestFailed())
            return;
        // The next write takes over: every new file at its name, nothing hidden left.
        QVERIFY(writeFilesToFolder(folder, next));
        QMap<QString, QByteArray> expected = next;
        expected.insert(QStringLiteral("notes.txt"), "notes");
        QCOMPARE(contents(folder), expected);
    }
    QVERIFY(sawMixed);
    QVERIFY(sawLeftovers);
}

void TestExportWrite::refusedStepPutsBackThePreviousFiles_data()
{
    QTest::addColumn<bool>("refuseLinks");
    QTest::addColumn<QStringList>("refused"); // the steps that fail with error
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("holdingNew"); // the names left holding the new file
    QTest::addColumn<QString>("message");
    const QString previous =
        QStringLiteral(" The folder \u201COrvane-backup\u201D still holds the previous backup.");
    QTest::newRow("the very first step refused")
        << false << QStringList{"link README.txt"} << EIO << QStringList()
        << u"The file \u201CREADME.txt\u201D couldn\u2019t be saved: Input/output error." + previous;
    QTest::newRow("the first copy refused, links refused")
        << true << QStringList{"copy README.txt"} << ENOSPC << QStringList()
        << u"The file \u201CREADME.txt\u201D couldn\u2019t be saved: No space left on device." + previous;
    QTest::newRow("the last rename refused, links refused")
        << true << QStringList{"replace terms.csv"} << EIO << QStringList()
        << u"The file \u201Cterms.csv\u201D couldn\u2019t be saved: Input/output error." + previous;
    QTest::newRow("a put-back refused")
        << false << QStringList{"replace terms.csv", "putBack courses.csv"} << EIO
        << QStringList{"courses.csv"}
        << QStringLiteral(
               "The file \u201Cterms.csv\u201D couldn\u2019t be saved: Input/output error. Not every "
               "previous file could be put back: \u201Ccourses.csv\u201D in the folder "
               "\u201COrvane-backup\u201D now holds the new export\u2019s file.");
    QTest::newRow("two put-backs refused, links refused")
        << true << QStringList{"replace terms.csv", "putBack README.txt", "putBack students.csv"} << EIO
        << QStringList{"README.txt", "students.csv"}
        << QStringLiteral(
               "The file \u201Cterms.csv\u201D couldn\u2019t be saved: Input/output error. Not every "
               "previous file could be put back: \u201CREADME.txt\u201D and \u201Cstudents.csv\u201D "
               "in the folder \u201COrvane-backup\u201D now hold the new export\u2019s files.");
}

void TestExportWrite::refusedStepPutsBackThePreviousFiles()
{
    QFETCH(bool, refuseLinks);
    QFETCH(QStringList, refused);
    QFETCH(int, error);
    QFETCH(QStringList, holdingNew);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    const QStringList previous{"README.txt", "courses.csv", "notes.txt", "students.csv"};
    for (const QString& name : previous)
        writeFile(QDir(folder).filePath(name), "old " + name.toUtf8());
    QMap<QString, QByteArray> next;
    for (const char* name : {"README.txt", "courses.csv", "students.csv", "terms.csv"})
        next.insert(QString::fromLatin1(name), "new " + QByteArray(name));

    const Result<void, QString> written =
        writeFilesToFolder(folder, next, refusing(refuseLinks, refused, error));
    QVERIFY(!written);
    QCOMPARE(written.error(), message);
    // Every name holds its previous file but those named, which hold the new one; their previous
    // files stay beside them, hidden.
    QMap<QString, QByteArray> expected;
    for (const QString& name : previous)
        expected.insert(name, (holdingNew.contains(name) ? "new " : "old ") + name.toUtf8());
    QCOMPARE(visibleContents(folder), expected);
    const QMap<QString, QByteArray> all = contents(folder);
    QByteArrayList hidden;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!expected.contains(it.key()))
            hidden.append(it.value());
    }
    QByteArrayList kept;
    for (const QString& name : holdingNew)
        kept.append("old " + name.toUtf8());
    QCOMPARE(hidden, kept);

    failingWritesChangeNothing(folder, next, refuseLinks);
    if (QTest::currentTestFailed())
        return;
    // The next write replaces every file and removes the hidden ones.
    QVERIFY(writeFilesToFolder(folder, next, refusing(refuseLinks)));
    expected = next;
    expected.insert(QStringLiteral("notes.txt"), "old notes.txt");
    QCOMPARE(contents(folder), expected);
}

// Only regular files under the hidden names of the files being written, with six letters or digits
// after the mark, are taken for a write's leftovers.
void TestExportWrite::onlyTheWritersOwnLeftoversAreRemoved()
{
    QTemporaryDir dir;
    const QDir folder(dir.filePath(QStringLiteral("Orvane-backup")));
    const QStringList leftovers{".students.csv.orvane-new.aB3dE9", ".students.csv.orvane-previous.Qx81zz",
                                ".students.csv.previous.AbCdEf"};
    const QStringList others{".students.csv.Ab12Cd",
                             ".notes.txt.orvane-new.aB3dE9",
                             ".students.csv.orvane-new.aB3dE",
                             ".students.csv.orvane-new.aB3dE9x",
                             ".students.csv.orvane-new.aB3-E9",
                             ".students.csv.orvane-previous.aB3dE9.txt",
                             "students.csv.orvane-new.aB3dE9",
                             ".students.csvx.orvane-new.aB3dE9"};
    for (const QString& name : leftovers + others)
        writeFile(folder.filePath(name), "kept?");
    writeFile(folder.filePath(QStringLiteral(".students.csv.orvane-new.Folder/inside.txt")), "inside");

    QVERIFY(writeFilesToFolder(folder.path(), {{QStringLiteral("students.csv"), "new"}}));
    QMap<QString, QByteArray> expected{{"students.csv", "new"},
                                       {".students.csv.orvane-new.Folder", "(folder)"},
                                       {".students.csv.orvane-new.Folder/inside.txt", "inside"}};
    for (const QString& name : others)
        expected.insert(name, "kept?");
    QCOMPARE(contents(folder.path()), expected);
}

// A folder so deep that students.csv and the hidden name its new file is written under can be made
// in it, but not the longer hidden name its previous file is kept under.
void TestExportWrite::setAsideNameTooLongNamesTheReason()
{
    constexpr qsizetype longestPath = 4095; // PATH_MAX less its terminating zero
    const QString stagedName = QStringLiteral("/.students.csv.orvane-new.XXXXXX");
    QTemporaryDir dir;
    QString folder = dir.path();
    for (qsizetype left = longestPath - stagedName.size() - folder.size(); left > 0;) {
        // One more folder of up to 200 characters, never leaving room for a slash alone.
        qsizetype length = std::min<qsizetype>(left - 1, 200);
        if (left - 1 - length == 1)
            --length;
        folder += u'/' + QString(length, u'd');
        left -= 1 + length;
    }
    QCOMPARE(folder.size() + stagedName.size(), longestPath);
    writeFile(folder + QStringLiteral("/students.csv"), "old");

    const Result<void, QString> written =
        writeFilesToFolder(folder, {{QStringLiteral("students.csv"), "new"}});
    QVERIFY(!written);
    QCOMPARE(written.error(),
             u"The file \u201Cstudents.csv\u201D couldn\u2019t be saved: File name too long. "
             u"The folder \u201C" +
                 QFileInfo(folder).fileName() + u"\u201D still holds the previous backup.");
    QCOMPARE(contents(folder), (QMap<QString, QByteArray>{{"students.csv", "old"}}));
}

void TestExportWrite::everyFolderMadeIsDurable_data()
{
    QTest::addColumn<QString>("folder");     // where the backup goes, under the test's folder
    QTest::addColumn<bool>("older");         // the folder holds an older backup's students.csv
    QTest::addColumn<QString>("refused");    // the folder whose names cannot be made durable
    QTest::addColumn<int>("error");          // … and the error it fails with
    QTest::addColumn<QStringList>("synced"); // every folder made durable, in order ("." the test's folder)
    QTest::addColumn<QString>("message");    // none when the write succeeds
    const QString deep = QStringLiteral("Backups/2026/Orvane-backup");
    const QStringList chain{".", "Backups", "2026", "Orvane-backup"};
    const QString notMade =
        QStringLiteral("The folder \u201COrvane-backup\u201D couldn\u2019t be created: Input/output error");
    const QString notSaved =
        QStringLiteral("The folder \u201COrvane-backup\u201D couldn\u2019t be saved: Input/output error.");
    QTest::newRow("new folders") << deep << false << QString() << 0 << chain << QString();
    QTest::newRow("an older backup's folder")
        << "Orvane-backup" << true << QString() << 0 << QStringList{"Orvane-backup"} << QString();
    QTest::newRow("the folder the new ones are made in")
        << deep << false << "." << EIO << QStringList{"."} << notMade;
    QTest::newRow("a folder made on the way") << deep << false << "2026" << EIO << chain.first(3) << notMade;
    QTest::newRow("the new backup's folder")
        << deep << false << "Orvane-backup" << EIO << chain + QStringList{"Orvane-backup"} << notSaved;
    QTest::newRow("an older backup's folder refused")
        << "Orvane-backup" << true << "Orvane-backup" << EIO << QStringList{"Orvane-backup", "Orvane-backup"}
        << notSaved +
               QStringLiteral(" The folder \u201COrvane-backup\u201D still holds the previous backup.");
    // A file system with no fsync(2) for a folder has nothing more to make durable.
    QTest::newRow("no fsync for folders") << deep << false << "2026" << EINVAL << chain << QString();
}

void TestExportWrite::everyFolderMadeIsDurable()
{
    QFETCH(QString, folder);
    QFETCH(bool, older);
    QFETCH(QString, refused);
    QFETCH(int, error);
    QFETCH(QStringList, synced);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString top = QFileInfo(dir.path()).fileName();
    if (older)
        writeFile(dir.filePath(folder + QStringLiteral("/students.csv")), "old");
    const QMap<QString, QByteArray> was = contents(dir.path());

    QStringList seen;
    const auto hook = [&](const FolderWriteStep& step) {
        if (step.kind != Kind::sync)
            return 0;
        const QString name = step.name == top ? QStringLiteral(".") : step.name;
        seen.append(name);
        return name == refused ? error : 0;
    };
    const Result<void, QString> written =
        writeFilesToFolder(dir.filePath(folder), {{QStringLiteral("students.csv"), "new"}}, hook);
    QCOMPARE(seen, synced);
    if (message.isEmpty()) {
        QVERIFY2(written, qPrintable(written ? QString() : written.error()));
        QCOMPARE(contents(dir.filePath(folder)), (QMap<QString, QByteArray>{{"students.csv", "new"}}));
    } else {
        QVERIFY(!written);
        QCOMPARE(written.error(), message);
        QCOMPARE(contents(dir.path()), was);
    }
}

QTEST_GUILESS_MAIN(TestExportWrite)
#include "tst_exportwrite.moc"
