/*
 * Tests the import and export view over a temporary store seeded with the student-list fixture.
 * Each test builds an ImportExportView whose environment points at the context opened in init,
 * then drives it through its direct entry points (exportStudentsTo, importStudentsFrom,
 * exportBackupTo, importBackupFrom) or through its buttons, file panel and keys. It then checks
 * the feedback text, the preview sheet that opens, and what the store holds afterwards. Two backup
 * tests write a bundle from the fixture and restore it into a second, empty TempStore through a
 * view of their own. setSaveFailureForTesting makes saves fail, so the tests can check that a
 * failed save rolls the import back and keeps the sheet open.
 */
#include "exchange/views/ImportExportView.h"

#include "exchange/BackupBundle.h"
#include "exchange/CSV.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/StudentCSV.h"
#include "exchange/views/PreviewLinesView.h"
#include "exchange/views/StudentImportPreviewView.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/AlertBox.h"
#include "ui/WorkProgressOverlay.h"

#include "ShownText.h"
#include "StudentListFixture.h"
#include "TempStore.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using Action = StudentImportRow::Action;

namespace {

// Folder of prepared student CSV files, built from the source-tree macro at compile time;
// importMixed reads mixed.csv from it.
const QString dataDir = QStringLiteral(ORVANE_SOURCE_DIR "/tests/exchange/data/students/");

// Gathers the text of every QLabel under root, searching children recursively, so card titles can
// be checked by content whatever the layout nests them in.
QStringList labelTexts(const QWidget* root)
{
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        // Empty labels are left out, so the list holds only text a reader could see.
        if (!l->text().isEmpty())
            out << l->text();
    }
    return out;
}

// Creates or truncates the file at path and writes the bytes; tests use it both for CSV input and
// for files that must block or survive an export.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Flattens each preview line into one string, adding " | " and the detail only when a detail
// exists, e.g. "Add · Grace Hopper | No stable ID; …", so one comparison covers both parts.
QStringList lineTexts(const PreviewLinesView* view)
{
    QStringList out;
    for (const PreviewLine& l : view->linesModel()->lines())
        out << (l.detail.isEmpty() ? l.text : l.text + u" | " + l.detail);
    return out;
}

} // namespace

class TestImportExportView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsCardsAndLiveStudentCount();
    void exportsStudentListOrReportsTheFailure();
    void cancelledPanelReportsNothing();
    void refusesUnreadableStudentFiles_data();
    void refusesUnreadableStudentFiles();
    void previewSheetShowsCountsAndRows();
    void previewSheetListsTheFirstRowsWithErrors();
    void previewLinesShowLongPathsWhole();
    void applyEnabledOnlyForAdditionsOrUpdates_data();
    void applyEnabledOnlyForAdditionsOrUpdates();
    void applyReportsSummaryAndClosesSheet();
    void failedSaveRollsBackAndKeepsSheetOpen();
    void pendingChangeThatCannotBeSavedStopsTheApply();
    void everyActionIsReachableByKeyboard();
    void exportsBackupFolderReplacingOnlyItsFiles();
    void backupExportOntoAFileFailsAndWritesNothing();
    void exportFailureShowsItsWholeReason();
    void backupPanelNamesAnExistingFolder();
    void folderWithoutBundleOpensBlockedSheet();
    void backupApplyReportsSummaryOrKeepsSheetWithError();
    void refusedRestoreNamesTheRowsOwnCause();

private:
    StudentImportPreviewView* importMixed(ImportExportView& view);
    // Only the context is set, so every view in these tests works on m_ctx unless a test builds
    // its own environment.
    ViewEnvironment environment() const
    {
        ViewEnvironment e;
        e.context = m_ctx.get();
        return e;
    }

    // Store and temporary folder are created in init and deleted in cleanup, so each test function
    // starts from a new fixture store and an empty folder.
    TempStore* m_store = nullptr;
    // The context the views read and write; tests count students through it to see what an import
    // or a rollback left.
    std::unique_ptr<ModelContext> m_ctx;
    QTemporaryDir* m_dir = nullptr;
};

void TestImportExportView::init()
{
    // A new TempStore per test; its path is what applyReportsSummaryAndClosesSheet reopens to
    // prove the import was saved.
    m_store = new TempStore;
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
    // The fixture is saved, not just inserted, so the nine students count as stored; later checks
    // that hasChanges is false after a rollback depend on that.
    studentlist::insertFixture(*m_ctx);
    QVERIFY(m_ctx->save());
    m_dir = new QTemporaryDir;
}

void TestImportExportView::cleanup()
{
    // Deleted in reverse order of creation: the context is reset before the store it was opened
    // from.
    delete m_dir;
    m_ctx.reset();
    delete m_store;
}

// Returns the sheet the import opened, or null when the view opened none; callers QVERIFY it
// before use.
StudentImportPreviewView* TestImportExportView::importMixed(ImportExportView& view)
{
    view.importStudentsFrom(dataDir + QStringLiteral("mixed.csv"));
    return view.studentSheet();
}

// The card texts are checked by presence only, and the count label must follow changes to the
// context.
void TestImportExportView::showsCardsAndLiveStudentCount()
{
    ImportExportView view(environment());
    const QStringList texts = labelTexts(&view);
    for (const char* text :
         {"Import & export", "Student CSV", "Complete backup bundle", "Students CSV", "Backup bundle"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    QCOMPARE(view.exportStudentsButton()->text(), QStringLiteral("Export students.csv"));
    QCOMPARE(view.importStudentsButton()->text(), QStringLiteral("Import students.csv\u2026"));
    QCOMPARE(view.studentCountLabel()->text(),
             QStringLiteral(
                 "Export the preserved Microsoft student schema (9 students). Linked advising records are "
                 "separate."));

    // Inserting one unsaved student takes the count from 9 to 10; QTRY_VERIFY polls because the
    // label may update only after the event loop runs.
    m_ctx->insert(std::make_unique<Student>());
    QTRY_VERIFY(view.studentCountLabel()->text().contains(u"(10 students)"));
}

void TestImportExportView::exportsStudentListOrReportsTheFailure()
{
    ImportExportView view(environment());
    const QString path = m_dir->filePath(QStringLiteral("out.csv"));
    view.exportStudentsTo(path);
    QCOMPARE(view.feedback(), QStringLiteral("Exported students.csv."));
    QVERIFY(view.feedbackBox() && view.feedbackBox()->isVisible());
    QCOMPARE(view.feedbackBox()->windowTitle(), QStringLiteral("Import & Export"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The student export writes exportStudentsCSV with the flag false; the backup folder's
    // students.csv is compared with the flag true, so the two exports differ by that flag.
    QCOMPARE(written.readAll(), exportStudentsCSV(m_ctx->fetchOrEmpty<Student>(), false)->text.toUtf8());

    // A place that cannot be written is reported, not passed over.
    view.exportStudentsTo(m_dir->filePath(QStringLiteral("no/such/folder/students.csv")));
    // Only the prefix is compared, because the system's reason after the colon varies.
    QVERIFY2(view.feedback().startsWith(
                 u"Export failed: The file \u201Cstudents.csv\u201D couldn\u2019t be saved: "),
             qPrintable(view.feedback()));
}

void TestImportExportView::cancelledPanelReportsNothing()
{
    ImportExportView view(environment());
    // Each of the four actions opens the view's file panel; rejecting it must leave no feedback
    // and no sheet.
    for (QPushButton* button : {view.exportStudentsButton(), view.exportBackupButton(),
                                view.importStudentsButton(), view.importBackupButton()}) {
        button->click();
        QFileDialog* panel = view.fileDialog();
        QVERIFY2(panel && panel->isVisible(), qPrintable(button->text()));
        panel->reject();
        // Waits so any handling of the rejection queued on the event loop has run before the
        // checks.
        QTest::qWait(200);
        QVERIFY(view.feedback().isEmpty());
        QVERIFY(!view.studentSheet() && !view.bundleSheet());
    }
}

void TestImportExportView::refusesUnreadableStudentFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A lone 0xE9 byte after "Jos" is not a valid UTF-8 sequence, so reading stops before any row
    // is parsed.
    QTest::newRow("not UTF-8") << QByteArray("Orvane ID,First Name\r\n,Jos\xe9\r\n")
                               << "Could not read students CSV: The file is not valid UTF-8 text";
    QTest::newRow("duplicate header")
        << QByteArray("ID,First Name,ID\r\n")
        << "Could not read students CSV: The column \u201CID\u201D appears more than once.";
    // Title and HVID are reported as one column named twice, so the reader counts Title as a
    // spelling of HVID.
    QTest::newRow("both HVID spellings")
        << QByteArray("Title,HVID\r\n")
        << "Could not read students CSV: The column \u201CHVID\u201D appears more than once.";
}

void TestImportExportView::refusesUnreadableStudentFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(QStringLiteral("students.csv"));
    writeFile(path, bytes);
    ImportExportView view(environment());
    view.importStudentsFrom(path);
    // Only the start is compared, since the message may carry more text after it.
    QVERIFY2(view.feedback().startsWith(message), qPrintable(view.feedback()));
    QVERIFY(!view.studentSheet());
    // The progress overlay must be stopped even though the import was refused.
    QVERIFY(!view.progress()->isRunning());
}

// A file of many invalid rows: the tiles count them all, the list shows the first thousand and a
// line counting the others after every other row.
void TestImportExportView::previewSheetListsTheFirstRowsWithErrors()
{
    // Rows Name0 to Name1001 all carry GPA "x"; one valid row, Last, follows them.
    QString text = QStringLiteral("First Name,GPA\r\n");
    for (int r = 0; r < 1'002; ++r)
        text += QStringLiteral("Name%1,x\r\n").arg(r);
    text += QStringLiteral("Last,3\r\n");
    const QString path = m_dir->filePath(QStringLiteral("students.csv"));
    writeFile(path, text.toUtf8());
    ImportExportView view(environment());
    view.importStudentsFrom(path);
    StudentImportPreviewView* sheet = view.studentSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->tileCount("Invalid"), QStringLiteral("1002"));
    const QStringList lines = lineTexts(sheet->rowsView());
    // 1,000 listed invalid rows, the Last addition, and one counting line: 1,002 lines, the same
    // number as the invalid rows.
    QCOMPARE(lines.size(), 1'002);
    QCOMPARE(lines.at(999), u"Invalid \u00B7 Name999 \u00B7 GPA: \u201Cx\u201D is not a number."_qs);
    QCOMPARE(lines.at(1'000),
             u"Add \u00B7 Last | No stable ID; future imports of this row cannot be matched."_qs);
    // 1,002 invalid rows minus the 1,000 listed leaves the "2 more" in this line.
    QCOMPARE(lines.at(1'001), QStringLiteral("2 more rows have errors; the first 1,000 are listed."));
    // Apply stays on because the one addition can still be applied alongside the invalid rows.
    QVERIFY(sheet->applyButton()->isEnabled());
}

void TestImportExportView::previewSheetShowsCountsAndRows()
{
    ImportExportView view(environment());
    StudentImportPreviewView* sheet = importMixed(view);
    QVERIFY(sheet);
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Preview student import"));
    const QStringList counts{sheet->tileCount("Add"), sheet->tileCount("Update"),
                             sheet->tileCount("Unchanged"), sheet->tileCount("Conflict"),
                             sheet->tileCount("Invalid")};
    // 2 + 2 + 1 + 7 + 2 = 14, the number of lines compared next, so every row of mixed.csv gets a
    // line.
    QCOMPARE(counts, (QStringList{"2", "2", "1", "7", "2"}));
    QVERIFY(sheet->unrecognizedLabel());
    QCOMPARE(sheet->unrecognizedLabel()->text(),
             QStringLiteral("Unrecognized columns ignored: Extra Column"));

    const QStringList lines = lineTexts(sheet->rowsView());
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines.at(0), u"Update \u00B7 Ada Lovelace \u00B7 1 field"_qs);
    QCOMPARE(lines.at(1), u"Unchanged \u00B7 Anita Hopper"_qs);
    QCOMPARE(
        lines.at(3),
        u"Invalid \u00B7 Bad Date \u00B7 Graduation Date: \u201C31/31/2025\u201D is not a recognized date.; "
        u"Orvane ID \u201Cnot-an-id\u201D is not a valid ID."_qs);
    QCOMPARE(lines.at(9),
             u"Add \u00B7 Grace Hopper | No stable ID; future imports of this row cannot be matched."_qs);
    QCOMPARE(lines.at(11), u"Add \u00B7 New Person"_qs);
    QCOMPARE(lines.at(13), u"Update \u00B7 Min Lee (renamed) \u00B7 4 fields"_qs);
    QCOMPARE(lines.at(10), u"Conflict \u00B7 Ada again \u00B7 Matches the same student as row 2."_qs);

    // A file whose every header is used has no "Unrecognized" line; a new import is a new sheet.
    const QString path = m_dir->filePath(QStringLiteral("students.csv"));
    // The view's own export of the fixture students is fed back as input, so every header is one
    // the reader knows.
    writeFile(path, exportStudentsCSV(m_ctx->fetchOrEmpty<Student>(), false)->text.toUtf8());
    view.importStudentsFrom(path);
    // Comparing pointers shows that the second import opened a new sheet instead of refilling the
    // old one.
    QVERIFY(view.studentSheet() && view.studentSheet() != sheet);
    QVERIFY(!view.studentSheet()->unrecognizedLabel());
}

void TestImportExportView::applyEnabledOnlyForAdditionsOrUpdates_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<bool>("enabled");
    const QString header = QStringLiteral("Orvane ID,ID,First Name,Last Name,HV Email Address\r\n");
    // A header with no rows gives nothing to apply, so the button is off.
    QTest::newRow("no rows") << header << false;
    // The first row matches a fixture student by Orvane ID with the same values; the second has no
    // IDs. The row name says they give one unchanged and one conflict, neither of which can be
    // applied.
    QTest::newRow("unchanged and conflict")
        << header + "5A7D0C1E-0000-4000-8000-000000000001,101,Ada,Lovelace,ada.lovelace@example.edu\r\n"
                    ",,X,Y,GRACE.HOPPER@example.edu\r\n"
        << false;
    // One addition is enough to turn Apply on, whatever conflicts sit beside it.
    QTest::newRow("one addition among conflicts")
        << header + ",,X,Y,GRACE.HOPPER@example.edu\r\n,,New,Student,new@example.edu\r\n"
        << true;
}

void TestImportExportView::applyEnabledOnlyForAdditionsOrUpdates()
{
    QFETCH(QString, csv);
    QFETCH(bool, enabled);
    const QString path = m_dir->filePath(QStringLiteral("students.csv"));
    writeFile(path, csv.toUtf8());
    ImportExportView view(environment());
    view.importStudentsFrom(path);
    QVERIFY(view.studentSheet());
    QCOMPARE(view.studentSheet()->applyButton()->isEnabled(), enabled);
}

void TestImportExportView::applyReportsSummaryAndClosesSheet()
{
    ImportExportView view(environment());
    // QPointer, because the sheet deletes itself after closing and a raw pointer would dangle.
    QPointer<StudentImportPreviewView> sheet = importMixed(view);
    QVERIFY(sheet);
    sheet->applyButton()->click();
    QCOMPARE(view.feedback(), QStringLiteral("Students import applied: 2 added, 2 updated."));
    QVERIFY(!view.progress()->isRunning());
    // QTRY_VERIFY waits for the deferred deletion to clear the guard.
    QTRY_VERIFY(!sheet); // closed and deleted
    QVERIFY(!m_ctx->hasChanges());
    // Saved: a fresh context over the same file sees the import.
    auto reopened = ModelContext::open(m_store->path(), ModelContext::LockMode::unlockedForTesting);
    QVERIFY(reopened);
    QCOMPARE((*reopened)->fetchCount<Student>().value(), 11);
}

void TestImportExportView::failedSaveRollsBackAndKeepsSheetOpen()
{
    ImportExportView view(environment());
    StudentImportPreviewView* sheet = importMixed(view);
    QVERIFY(sheet);

    // The pre-apply save succeeds (nothing is pending); the import's own save fails.
    m_ctx->setSaveFailureForTesting(true);
    // Only the import's own save fails: the earlier save finds nothing pending.
    sheet->apply();
    QVERIFY(sheet->applyError());
    QVERIFY(sheet->applyErrorLabel());
    QVERIFY(sheet->applyErrorLabel()->text().startsWith(u"Import could not be saved: "));
    QVERIFY(sheet->isVisible());
    // 9 students again and Ada's GPA back at 3.5 show that both the additions and the updates were
    // undone.
    QCOMPARE(m_ctx->fetchCount<Student>().value(), 9); // the additions were rolled back
    QCOMPARE(m_ctx->find<Student>(studentlist::fixtureID(1))->gpa(),
             Decimal::fromText(QStringLiteral("3.5")));
    QVERIFY(!m_ctx->hasChanges());

    // Pressed again once saving works: applied, closed.
    m_ctx->setSaveFailureForTesting(false);
    // The guard is taken before the second apply, since a successful apply closes and deletes the
    // sheet.
    QPointer<StudentImportPreviewView> guard = sheet;
    sheet->apply();
    QCOMPARE(view.feedback(), QStringLiteral("Students import applied: 2 added, 2 updated."));
    QTRY_VERIFY(!guard);
}

// A pending change makes the pre-apply save do real work, and it is that save which fails here.
void TestImportExportView::pendingChangeThatCannotBeSavedStopsTheApply()
{
    ImportExportView view(environment());
    StudentImportPreviewView* sheet = importMixed(view);
    QVERIFY(sheet);
    Student* grace = m_ctx->find<Student>(studentlist::fixtureID(2));
    grace->setCoursesTaken(QStringLiteral("Changed elsewhere"));
    m_ctx->setSaveFailureForTesting(true);
    sheet->apply();
    // The error is the bare save message, without the "Import could not be saved: " prefix, which
    // shows that the pre-apply save failed, not the import's own save.
    QCOMPARE(*sheet->applyError(),
             QStringLiteral("Couldn't save changes to the data store: The save was refused."));
    // Nothing of the import was touched, and the earlier change is still pending, not rolled back.
    QCOMPARE(m_ctx->fetchCount<Student>().value(), 9);
    QCOMPARE(m_ctx->find<Student>(studentlist::fixtureID(1))->gpa(),
             Decimal::fromText(QStringLiteral("3.5")));
    QCOMPARE(grace->coursesTaken(), QStringLiteral("Changed elsewhere"));
    QVERIFY(m_ctx->hasChanges());
}

void TestImportExportView::everyActionIsReachableByKeyboard()
{
    ImportExportView view(environment());
    view.resize(900, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSet<QWidget*> reached;
    view.exportStudentsButton()->setFocus();
    // Ten Tab presses from the first button, recording each focus holder; enough to pass over
    // every card's button.
    for (int i = 0; i < 10; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QPushButton* b : {view.exportStudentsButton(), view.exportBackupButton(),
                           view.importStudentsButton(), view.importBackupButton()}) {
        // Disabled buttons cannot take focus, so only enabled ones must have been reached.
        if (b->isEnabled())
            QVERIFY2(reached.contains(b), qPrintable(b->text()));
    }

    // In the sheet, Escape cancels and changes nothing.
    StudentImportPreviewView* sheet = importMixed(view);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QPointer<StudentImportPreviewView> guard = sheet;
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(!guard);
    // Still the 9 fixture students: Escape closed the sheet without applying anything.
    QCOMPARE(m_ctx->fetchCount<Student>().value(), 9);

    // Return applies.
    sheet = importMixed(view);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    guard = sheet;
    sheet->rowsView()->setFocus();
    // With focus in the rows list, Return still reaches the sheet's apply action rather than being
    // used up by the list.
    QTest::keyClick(sheet->rowsView(), Qt::Key_Down);
    QTest::keyClick(sheet->rowsView(), Qt::Key_Return);
    QTRY_VERIFY(!guard);
    QCOMPARE(view.feedback(), QStringLiteral("Students import applied: 2 added, 2 updated."));
}

void TestImportExportView::exportsBackupFolderReplacingOnlyItsFiles()
{
    const QString folder = m_dir->filePath(QStringLiteral("Orvane-backup"));
    // The folder already holds the advisor's notes.txt and a stale students.csv, to check that
    // export replaces bundle files and leaves other files alone.
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/notes.txt"), "mine");
    writeFile(folder + QStringLiteral("/students.csv"), "old");
    ImportExportView view(environment());
    view.exportBackupTo(folder);
    QCOMPARE(view.feedback(), QStringLiteral("Exported 18 files to Orvane-backup."));
    QVERIFY(!view.progress()->isRunning());
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // QDir::Hidden is included so that a hidden leftover file would push the count past 18 + 1 =
    // 19.
    QCOMPARE(names.size(), 19); // the bundle's eighteen and the advisor's own file, no temporary left
    QFile notes(folder + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("mine"));
    QFile students(folder + QStringLiteral("/students.csv"));
    QVERIFY(students.open(QIODevice::ReadOnly));
    // The stale "old" content has been replaced by the backup form of the students export, with
    // the flag true.
    QCOMPARE(students.readAll(), exportStudentsCSV(m_ctx->fetchOrEmpty<Student>(), true)->text.toUtf8());
}

void TestImportExportView::backupExportOntoAFileFailsAndWritesNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("Orvane-backup"));
    // A plain file already holds the backup folder's name.
    writeFile(path, "a file, not a folder");
    ImportExportView view(environment());
    view.exportBackupTo(path);
    QCOMPARE(view.feedback(),
             u"Export failed: The folder \u201COrvane-backup\u201D couldn\u2019t be created because a "
             u"file with the same name already exists."_qs);
    // The temporary folder still holds only that file: the failed export created nothing beside
    // it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Orvane-backup")});
}

// A reading error naming a long path takes every line it needs in a preview's list.
void TestImportExportView::previewLinesShowLongPathsWhole()
{
    // A path long enough that it must wrap; it appears both in the message and as the detail.
    const QString path = ShownText::longPath();
    PreviewLine line;
    line.symbol = QStringLiteral("exclamationmark.triangle");
    line.text = u"The file \u201C%1\u201D couldn\u2019t be read: Permission denied"_qs.arg(path);
    line.detail = path;
    PreviewLinesView view({line});
    view.resize(420, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int width = view.viewport()->width();
    // The height the delegate gives the only row, asked with a default style option.
    const int height =
        view.itemDelegate()->sizeHint(QStyleOptionViewItem(), view.model()->index(0, 0)).height();
    // Measured at the list's whole width, wider than the text column beside the symbol.
    QFont caption = view.font();
    // Measured with the detail at 0.85 of the view's font size, the size this test takes the
    // caption to be drawn at.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    // Text height plus detail height, each wrapped at that width, is the least height the row may
    // have.
    const int needed = ShownText::neededHeight(line.text, view.font(), width) +
                       ShownText::neededHeight(line.detail, caption, width);
    QVERIFY2(height >= needed, qPrintable(QStringLiteral("%1 < %2").arg(height).arg(needed)));
}

// A backup folder of a long name asked for inside a file: the alert over the window at its default
// size shows the whole message, the folder's name and the system's reason included.
void TestImportExportView::exportFailureShowsItsWholeReason()
{
    // "notes" is a file, so creating a folder inside it fails with the system's "Not a directory".
    writeFile(m_dir->filePath(QStringLiteral("notes")), "a file, not a folder");
    // Only the last segment of the long path is used as the folder name, the part the message
    // quotes.
    const QString name = ShownText::longPath().section(u'/', -1);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new ImportExportView(environment(), &window);
    layout->addWidget(view);
    // The window is shown at this size before the export fails, so the alert is laid out against
    // it.
    window.resize(1042, 619);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view->exportBackupTo(m_dir->filePath(QStringLiteral("notes/") + name));
    QCOMPARE(
        view->feedback(),
        u"Export failed: The folder \u201C%1\u201D couldn\u2019t be created: Not a directory"_qs.arg(name));
    // The feedback box here is an AlertBox; a null cast fails the test.
    auto* alert = qobject_cast<AlertBox*>(view->feedbackBox());
    QVERIFY(alert);
    QVERIFY(QTest::qWaitForWindowExposed(alert));
    QCOMPARE(alert->text(), view->feedback());
    // whyNotWhole and whyNotWithin return an empty string when the text shows in full and the
    // alert fits the window; any other return is printed as the cause.
    QVERIFY2(ShownText::whyNotWhole(alert->textLabel()).isEmpty(),
             qPrintable(ShownText::whyNotWhole(alert->textLabel())));
    QVERIFY2(ShownText::whyNotWithin(alert, window.size()).isEmpty(),
             qPrintable(ShownText::whyNotWithin(alert, window.size())));
}

// A name already taken in the backup panel: an existing folder is written into, and the panel
// says so beside the name; a file of that name cannot be, and the panel says why Export is off.
void TestImportExportView::backupPanelNamesAnExistingFolder()
{
    QDir(m_dir->path()).mkdir(QStringLiteral("Orvane-backup"));
    writeFile(m_dir->filePath(QStringLiteral("notes")), "mine");
    ImportExportView view(environment());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.exportBackupButton()->click();
    QFileDialog* panel = view.fileDialog();
    QVERIFY(panel);
    // Names typed below are looked up in the temporary folder, which holds the Orvane-backup
    // folder and the notes file.
    panel->setDirectory(m_dir->path());
    // Found by object name: the file-name field of the panel and the hint label the view adds to
    // it; all three must exist.
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* hint = panel->findChild<QLabel*>(QStringLiteral("backupNameHint"));
    auto* buttons = panel->findChild<QDialogButtonBox*>();
    QVERIFY(name && hint && buttons);
    // The Save-role button is the panel's export button; its text is checked to read "Export".
    QPushButton* exportButton = buttons->button(QDialogButtonBox::Save);
    // Typed as the advisor types it: into the focused name field.
    QVERIFY(QTest::qWaitForWindowActive(panel));
    name->setFocus();

    struct Case {
        QString typed;
        bool enabled;
        QString hint;
    };
    const QList<Case> cases{
        {QStringLiteral("Orvane-backup"), true,
         u"\u201COrvane-backup\u201D is an existing folder. Export writes the backup files into it, "
         u"replacing "
         u"files of the same names; its other files stay."_qs},
        {QStringLiteral("notes"), false,
         u"A file named \u201Cnotes\u201D already exists here, and a backup needs a folder. Choose another "
         u"name."_qs},
        {QStringLiteral("Fresh"), true, QString()},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so each hint reflects only the name just typed.
        name->clear();
        QTest::keyClicks(name, c.typed);
        // QTRY, because the hint and the button follow the typed text through signals that may run
        // after the key events.
        QTRY_COMPARE(hint->text(), c.hint);
        // The hint is shown only when it has text, as with the "Fresh" case.
        QCOMPARE(hint->isVisibleTo(panel), !c.hint.isEmpty());
        QTRY_COMPARE(exportButton->isEnabled(), c.enabled);
        if (c.enabled)
            QTRY_COMPARE(exportButton->text(), QStringLiteral("Export"));
    }
    panel->reject();
}

void TestImportExportView::folderWithoutBundleOpensBlockedSheet()
{
    ImportExportView view(environment());
    // An empty temporary folder: no bundle file is present.
    view.importBackupFrom(m_dir->path());
    BundlePreviewView* sheet = view.bundleSheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Preview backup bundle import"));
    QVERIFY(sheet->blockedLabel());
    QCOMPARE(sheet->blockedLabel()->text(),
             QStringLiteral("This backup cannot be imported until all listed errors are resolved."));
    QVERIFY(!sheet->studentsLabel());
    QVERIFY(sheet->readErrorsView());
    const QStringList errors = lineTexts(sheet->readErrorsView());
    // Each of the 16 errors is a missing file, students.csv first; with all of them listed, the
    // sheet is blocked.
    QCOMPARE(errors.size(), 16);
    QCOMPARE(errors.first(), QStringLiteral("students.csv: file is missing."));
    QVERIFY(!sheet->applyButton()->isEnabled());
    QPointer<BundlePreviewView> guard = sheet;
    sheet->cancelButton()->click();
    QTRY_VERIFY(!guard);
}

void TestImportExportView::backupApplyReportsSummaryOrKeepsSheetWithError()
{
    // A bundle of the fixture, restored into an empty store.
    const QString folder = m_dir->filePath(QStringLiteral("bundle"));
    {
        // No calendar store is passed, and the calendar file is dropped from what is written.
        auto files = BackupBundle::exportFiles(*m_ctx, QDateTime::currentDateTime());
        QVERIFY(files);
        files->remove(BackupBundle::calendarFileName);
        QVERIFY(writeTextFilesToFolder(folder, *files));
    }
    TempStore empty;
    auto target = empty.open();
    QVERIFY(target);
    ViewEnvironment env;
    env.context = target.get();
    ImportExportView view(env);
    view.importBackupFrom(folder);
    BundlePreviewView* sheet = view.bundleSheet();
    QVERIFY(sheet);
    QVERIFY(!sheet->blockedLabel());
    QCOMPARE(sheet->studentsLabel()->text(),
             QStringLiteral("Students: 9 add, 0 update, 0 unchanged, 0 conflict, 0 invalid"));
    const QStringList files = lineTexts(sheet->filesView());
    // 15 file lines follow the students summary; partners.csv is first, with no rows.
    QCOMPARE(files.size(), 15);
    QCOMPARE(files.first(), u"partners.csv | 0 rows \u00B7 0 add \u00B7 0 update"_qs);
    QVERIFY(sheet->applyButton()->isEnabled());

    // The save fails: the sheet says so and the import is rolled back.
    target->setSaveFailureForTesting(true);
    sheet->apply();
    QVERIFY(sheet->applyErrorLabel());
    QCOMPARE(
        sheet->applyErrorLabel()->text(),
        QStringLiteral("Import could not be saved: Couldn't save changes to the data store: The save was "
                       "refused."));
    // After the failed save the target is empty again, and Apply stays on so the restore can be
    // retried.
    QCOMPARE(target->fetchCount<Student>().value(), 0);
    QVERIFY(sheet->applyButton()->isEnabled());

    target->setSaveFailureForTesting(false);
    QPointer<BundlePreviewView> guard = sheet;
    // Return applies the sheet once saving works.
    QTest::keyClick(sheet, Qt::Key_Return);
    QTRY_VERIFY(!guard);
    QVERIFY(view.feedback().startsWith(u"Students: 9 added, 0 updated\npartners.csv: 0 applied\n"));
    // The students line plus the 15 file lines make 16 lines, joined by 15 newlines.
    QCOMPARE(view.feedback().count(u'\n'), 15);
    QCOMPARE(target->fetchCount<Student>().value(), 9);
    QVERIFY(!target->hasChanges());
}

// A student row refused for its date, with a sound Orvane ID: the sheet names the date, not the id.
void TestImportExportView::refusedRestoreNamesTheRowsOwnCause()
{
    const QString folder = m_dir->filePath(QStringLiteral("bundle"));
    {
        auto files = BackupBundle::exportFiles(*m_ctx, QDateTime::currentDateTime());
        QVERIFY(files);
        // The students file is parsed and copied cell by cell, so one value can be changed and the
        // file rewritten with the same headers.
        auto students = CSV::parse(files->value(BackupBundle::studentsFileName));
        QVERIFY(students);
        QList<QStringList> rows;
        for (const CSV::Row& row : students->rows)
            rows.append(row.cells());
        rows[0][students->headers.indexOf(QStringLiteral("Expected Graduation Date"))] =
            QStringLiteral("9999-12-31 23:59:59"); // in the year 10000 in UTC here (New York)
        files->insert(BackupBundle::studentsFileName, CSV::write(students->headers, rows));
        QVERIFY(writeTextFilesToFolder(folder, *files));
    }
    TempStore empty;
    auto target = empty.open();
    QVERIFY(target);
    ViewEnvironment env;
    env.context = target.get();
    ImportExportView view(env);
    view.importBackupFrom(folder);
    BundlePreviewView* sheet = view.bundleSheet();
    QVERIFY(sheet);
    QVERIFY(sheet->blockedLabel());
    // Of the nine students, eight are still added and the edited row is the one invalid.
    QCOMPARE(sheet->studentsLabel()->text(),
             QStringLiteral("Students: 8 add, 0 update, 0 unchanged, 0 conflict, 1 invalid"));
    QVERIFY(sheet->readErrorsView());
    // The only read error names the date, and "row 2" is rows[0], counting the header as row 1.
    QCOMPARE(lineTexts(sheet->readErrorsView()),
             QStringList{u"students.csv, row 2: Expected Graduation Date: \u201C9999-12-31 23:59:59\u201D is "
                         u"not a recognized date."_qs});
    // A single invalid student row is enough to block the whole restore.
    QVERIFY(!sheet->applyButton()->isEnabled());
}

QTEST_MAIN(TestImportExportView)
#include "tst_importexportview.moc"
