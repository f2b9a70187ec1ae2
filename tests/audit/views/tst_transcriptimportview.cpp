/*
 * Drives TranscriptImportView through its public widgets and checks what a user would see and what
 * ends up saved. Each test builds a Fixture store with one student and a requirement group, opens
 * a sheet with a fixed clock, and feeds it pasted text or a PDF written on the spot. Pasted text
 * is parsed at once, but file reading is asynchronous, so those tests poll isReading() or result()
 * with the QTRY macros before asserting. The helpers turn widget state into string lists so a
 * whole screen can be compared with one QCOMPARE. Import effects are checked in the view and by
 * re-running DegreeAudit over the same context.
 */
#include "audit/DegreeAudit.h"
#include "audit/views/TranscriptImportView.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "ui/ReadingProgress.h"
#include "ui/StatusBadge.h"

#include "CalendarPdf.h"
#include "TabWalk.h"
#include "TempStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A fixed instant handed to every sheet through setClock, so anything the view derives from the
// current time is identical on every run.
const QDateTime now(QDate(2025, 9, 15), QTime(10, 30));

// Reads a transcript fixture from the source tree as UTF-8. A missing file calls qFatal, which
// aborts the whole test binary rather than failing one test.
QString transcriptText(const QString& name)
{
    QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/tests/audit/data/transcripts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing transcript %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// A saved store with Jane Example of catalog year 2025-2026, a catalog of the transcript's
// institution courses and one requirement group that needs two of them.
struct Fixture {
    // Declared before ctx because members are initialised in declaration order, so ctx's
    // initialiser calls open() on a store that is already constructed. Swapping the two lines
    // would open an unbuilt TempStore.
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    // Only the id is kept. student() looks the object up in ctx on each call, so tests see the
    // context's current record.
    QUuid studentId;

    Fixture()
    {
        auto* student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Jane"));
        student->setLastName(QStringLiteral("Example"));
        student->setCatalogYear(QStringLiteral("2025-2026"));
        student->setLocation(QStringLiteral("Marrisford"));
        studentId = student->id();
        auto* core = ctx->create<RequirementGroup>(
            QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Core"), 2, 0);
        core->setCourses(
            {ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5101")),
             ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5120"))});
        // Saving here gives every test a persisted starting state: no course attempts and a
        // requirement still remaining. Later saves, failed or not, are measured against it.
        if (!ctx->save())
            qFatal("fixture did not save");
    }

    Student* student() const { return ctx->find<Student>(studentId); }

    // Each call builds a new view over the shared context. Returning a unique_ptr lets a test
    // destroy the sheet at a chosen moment, which the reader-shutdown check relies on.
    std::unique_ptr<TranscriptImportView> sheet() const
    {
        auto view = std::make_unique<TranscriptImportView>(*ctx, studentId);
        view->setClock([] { return now; });
        return view;
    }

    // Audits the student's current records against every stored catalog course and requirement
    // group. Calling it before and after an import shows exactly what the import changed.
    DegreeAuditResult audit() const
    {
        return DegreeAudit::audit(*student(), ctx->fetchOrEmpty<CatalogCourse>(),
                                  ctx->fetchOrEmpty<RequirementGroup>());
    }
};

// Writes the bytes and returns the full path. A short or failed write aborts via qFatal, so a
// truncated PDF can never be mistaken for a reader failure.
QString writePdf(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test PDF");
    return file.fileName();
}

// Clicks the toggle only when the editor is hidden, since clicking while it shows would hide it. A
// failing QVERIFY here returns from this helper only, so the calling test continues and may report
// follow-on failures.
void paste(TranscriptImportView& view, const QString& text)
{
    if (!view.isShowingPaste())
        view.pasteToggleButton()->click();
    view.pasteEditor()->setPlainText(text);
    QVERIFY(view.parseButton()->isEnabled());
    view.parseButton()->click();
}

// Encodes each row as its accessible name plus " enabled" and/or " ticked". A disabled, unticked
// row is the bare name, e.g. "Import VORN 5101", while an importable row reads "Import VORN 5101
// enabled ticked".
QStringList checkStates(const TranscriptImportView& view)
{
    QStringList out;
    for (const QCheckBox* check : view.rowCheckBoxes())
        out << check->accessibleName() + (check->isEnabled() ? QStringLiteral(" enabled") : QString()) +
                   (check->isChecked() ? QStringLiteral(" ticked") : QString());
    return out;
}

// findChildren is recursive and ignores visibility, so hidden labels are included. contains() on
// this list proves a text exists, not that it is shown; visibility is checked separately where it
// matters.
QStringList labelTexts(const QWidget* widget)
{
    QStringList out;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            out << label->text();
    }
    return out;
}

// The badges of each row, in row order: "New", "Already recorded", "Transfer credit".
QStringList badgeTexts(const QWidget* widget)
{
    QStringList out;
    for (const StatusBadge* badge : widget->findChildren<StatusBadge*>())
        out << badge->text();
    return out;
}

} // namespace

// Each private slot is one test case run by QTEST_MAIN. Every case builds its own Fixture, so no
// store or view state carries from one case to the next.
class TestTranscriptImportView : public QObject {
    Q_OBJECT

private slots:
    void beforeAParse();
    void pasteReviewAndImport();
    void textWithoutCoursesAndStartOver();
    void everyCourseAlreadyRecorded();
    void unreadableFileKeepsTheIntroduction();
    void pdfFileIsReadLikePastedText();
    void slowReadingCanBeStoppedWhileTheWindowResponds();
    void readingPastItsBudgetIsStopped();
    void tooLongATranscriptIsRefused();
    void failedImportIsReportedAndNothingKept();
    void everyControlIsReachableByKeyboard();
};

// Checks the initial sheet: only the introduction and the file choice are offered. Opening the
// paste editor reveals the parse button, which stays disabled for whitespace-only text like "
// \n\t\n " and enables for any visible character.
void TestTranscriptImportView::beforeAParse()
{
    Fixture f;
    auto view = f.sheet();
    QCOMPARE(view->windowTitle(), QStringLiteral("Import transcript"));
    QVERIFY(labelTexts(view.get())
                .contains(QStringLiteral("Parse Jane Example's unofficial transcript into structured course "
                                         "attempts. Existing courses are left "
                                         "unchanged.")));
    QCOMPARE(view->importButton()->text(), QStringLiteral("Import"));
    QVERIFY(!view->importButton()->isEnabled());
    QVERIFY(view->startOverButton()->isHidden());
    QVERIFY(!view->introduction()->isHidden());
    QVERIFY(view->preview()->isHidden());
    QVERIFY(view->parseButton()->isHidden());
    // isVisibleTo is used instead of isVisible because this test never shows the view. It answers
    // whether the editor would be visible once its parent is shown.
    QVERIFY(!view->pasteEditor()->isVisibleTo(view.get()));

    view->pasteToggleButton()->click();
    QCOMPARE(view->pasteToggleButton()->text(), QStringLiteral("Hide paste text"));
    QVERIFY(view->pasteEditor()->isVisibleTo(view.get()));
    QVERIFY(!view->parseButton()->isHidden());
    view->pasteEditor()->setPlainText(QStringLiteral("  \n\t\n "));
    QVERIFY(!view->parseButton()->isEnabled());
    view->pasteEditor()->setPlainText(QStringLiteral("INSTITUTION CREDIT"));
    QVERIFY(view->parseButton()->isEnabled());

    // Hiding the editor keeps its text.
    view->pasteToggleButton()->click();
    QCOMPARE(view->pasteToggleButton()->text(), QStringLiteral("Paste text instead"));
    QVERIFY(!view->pasteEditor()->isVisibleTo(view.get()));
    view->pasteToggleButton()->click();
    QCOMPARE(view->pasteEditor()->toPlainText(), QStringLiteral("INSTITUTION CREDIT"));
}

void TestTranscriptImportView::pasteReviewAndImport()
{
    Fixture f;
    const DegreeAuditResult before = f.audit();
    // The Fixture's group starts as remaining because the student has no attempts yet. The import
    // later must turn it complete.
    QCOMPARE(before.requirements.at(0).status, RequirementStatus::remaining);

    auto view = f.sheet();
    paste(*view, transcriptText(QStringLiteral("transcript-windows.txt")));
    // An empty status after parsing means no error; problems with individual courses go to the
    // warnings disclosure instead.
    QCOMPARE(view->statusText(), QString());
    QVERIFY(view->introduction()->isHidden());
    QVERIFY(!view->startOverButton()->isHidden());
    QVERIFY(view->chooseButton()->isHidden());

    const QStringList preview = labelTexts(view->preview()->widget());
    QVERIFY(preview.contains(QStringLiteral("Transcript: Jane Q. Example")));
    QVERIFY(preview.contains(QStringLiteral("Master of Science in Health Informatics")));
    QVERIFY(preview.contains(QStringLiteral("11 courses")));
    QVERIFY(preview.contains(QStringLiteral("HINF 5010 \u2014 GR Foundations of Health Data")));
    QVERIFY(preview.contains(
        QStringLiteral("Approved transfer credit \u00b7 3 credits \u00b7 from Marlow State University")));
    QVERIFY(
        preview.contains(QStringLiteral("Spring 2025 \u00b7 1.5 credits \u00b7 Completed \u00b7 Grade: P")));
    QVERIFY(preview.contains(
        QStringLiteral("Fall 2025 \u00b7 3 credits \u00b7 In progress \u00b7 Grade: Not recorded")));
    // The transcript's name includes a middle initial that the profile lacks. That mismatch is
    // enough to raise the name warning.
    QVERIFY(view->nameWarning());
    QCOMPARE(view->nameWarning()->text(),
             QStringLiteral("Transcript is for Jane Q. Example, but this profile is Jane Example."));

    // The warnings start collapsed.
    QToolButton* warnings = view->warningsDisclosure();
    QVERIFY(warnings);
    QCOMPARE(warnings->text(), QStringLiteral("1 parser warning(s)"));
    const QString warning =
        QStringLiteral("Could not parse a course near \u201cVORN 5170 Ethics in Health Data\u201d; "
                       "it was skipped.");
    // Looks the label up again on each call instead of caching it, returning nullptr when absent.
    // The && in the next check makes sure a label exists before its visibility is read.
    auto warningLabel = [&] {
        for (QLabel* label : view->preview()->widget()->findChildren<QLabel*>()) {
            if (label->text() == warning)
                return label;
        }
        return static_cast<QLabel*>(nullptr);
    };
    QVERIFY(warningLabel() && !warningLabel()->isVisibleTo(view.get()));
    warnings->click();
    QVERIFY(warningLabel()->isVisibleTo(view.get()));

    // Untick one course, tick it back, untick the last.
    QCOMPARE(view->importButton()->text(), QStringLiteral("Import 11 courses"));
    QList<QCheckBox*> checks = view->rowCheckBoxes();
    QCOMPARE(checks.size(), 11);
    QCOMPARE(checks.last()->accessibleName(), QStringLiteral("Import VORN 6400"));
    // Unticking the last of the 11 rows drops the button count to 10, and the import then saves
    // only those 10.
    checks.last()->click();
    QCOMPARE(view->importButton()->text(), QStringLiteral("Import 10 courses"));

    view->importButton()->click();
    QCOMPARE(view->statusText(), QStringLiteral("Imported 10 courses"));
    QStringList expected;
    for (const char* code : {"HINF 5010", "STAT 5200", "VORN 5101", "VORN 5120", "VORN 5190", "VORN 5150",
                             "VORN 5140", "VORN 5160", "VORN 5175", "VORN 6210"})
        expected << QStringLiteral("Import ") + QString::fromLatin1(code);
    expected << QStringLiteral("Import VORN 6400 enabled ticked");
    // After a successful import, the 10 saved rows become disabled and unticked ("Already
    // recorded"), and only the skipped row stays importable. A second Import would therefore add
    // just that one, as the singular "Import 1 course" shows.
    QCOMPARE(checkStates(*view), expected);
    QCOMPARE(view->importButton()->text(), QStringLiteral("Import 1 course"));
    const QStringList badges = badgeTexts(view->preview()->widget());
    QCOMPARE(badges.count(QStringLiteral("Already recorded")), 10);
    QCOMPARE(badges.count(QStringLiteral("New")), 1);
    // Transfer-credit badges sit on rows in addition to their New or Already recorded badge. That
    // is why the three counts total 13 for 11 rows.
    QCOMPARE(badges.count(QStringLiteral("Transfer credit")), 2);

    // The degree data sees the import at once.
    QCOMPARE(f.student()->courseAttempts().size(), 8);
    QCOMPARE(f.student()->auditAdjustments().size(), 2);
    QVERIFY(f.student()->needsTimelineReview());
    const DegreeAuditResult after = f.audit();
    // The group needs VORN 5101 and VORN 5120, both among the imported codes, so it flips from
    // remaining to complete without reopening the view.
    QCOMPARE(after.requirements.at(0).status, RequirementStatus::complete);
    QVERIFY(after.completedCredits > before.completedCredits);
    QVERIFY(after.inProgressCredits > before.inProgressCredits);
}

// Text with no recognisable course still produces a result: a zero-count preview, a status message
// and a disabled Import. Start Over must then clear all of that.
void TestTranscriptImportView::textWithoutCoursesAndStartOver()
{
    Fixture f;
    auto view = f.sheet();
    paste(*view, transcriptText(QStringLiteral("no-heading.txt")));
    QCOMPARE(view->statusText(), QStringLiteral("No courses were recognized in that text. Make sure it is a "
                                                "Halvern unofficial transcript."));
    QVERIFY(labelTexts(view->preview()->widget()).contains(QStringLiteral("No courses were recognized.")));
    QVERIFY(labelTexts(view->preview()->widget()).contains(QStringLiteral("0 courses")));
    QVERIFY(view->nameWarning()); // the name is checked whatever was recognised
    QVERIFY(!view->importButton()->isEnabled());

    view->startOverButton()->click();
    // Start Over drops the parsed result and empties the pasted text, but leaves the paste editor
    // open with the introduction back in view.
    QVERIFY(!view->result());
    QCOMPARE(view->statusText(), QString());
    QCOMPARE(view->pasteEditor()->toPlainText(), QString());
    QVERIFY(view->isShowingPaste());
    QVERIFY(!view->introduction()->isHidden());
    QVERIFY(view->startOverButton()->isHidden());
}

void TestTranscriptImportView::everyCourseAlreadyRecorded()
{
    Fixture f;
    // The first stored code is lower case with no space. Its row still shows as recorded, so
    // matching against existing attempts ignores case and that space.
    for (const char* code : {"vorn5101", "VORN 5102"}) {
        auto* attempt = f.ctx->create<CourseAttempt>(QString::fromLatin1(code), QString(), QString(),
                                                     Decimal(3), CourseAttemptStatus::completed);
        attempt->setStudent(f.student());
    }
    QVERIFY(f.ctx->save());
    auto view = f.sheet();
    paste(*view,
          QStringLiteral(
              "Name:\nExample Jane\nINSTITUTION CREDIT\nVORN 5101 Intro A 3.000\nVORN 5102 Next B 3.000"));
    // The transcript gives the name surname first, yet no warning appears, so the name comparison
    // does not depend on word order.
    QVERIFY(!view->nameWarning());
    QCOMPARE(checkStates(*view), (QStringList{"Import VORN 5101", "Import VORN 5102"}));
    // With no importable row, the button loses its count and reads plain "Import", and stays
    // disabled.
    QCOMPARE(view->importButton()->text(), QStringLiteral("Import"));
    QVERIFY(!view->importButton()->isEnabled());
}

// A file named .pdf whose bytes are plain text must fail as a PDF rather than be parsed as text.
// The sheet must also stay on the introduction with both input routes still offered.
void TestTranscriptImportView::unreadableFileKeepsTheIntroduction()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("transcript.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("INSTITUTION CREDIT\nVORN 5101 Intro A 3.000\n");
    file.close();

    auto view = f.sheet();
    view->readTranscriptFile(path);
    // Reading is asynchronous even when the file fails at once. QTRY_VERIFY spins the event loop
    // until the reading ends or the default timeout passes.
    QTRY_VERIFY(!view->isReading());
    QCOMPARE(view->statusText(), QStringLiteral("The transcript could not be opened as a PDF."));
    QVERIFY(!view->result());
    QVERIFY(!view->introduction()->isHidden());
    QVERIFY(!view->chooseButton()->isHidden());
    QVERIFY(!view->pasteToggleButton()->isHidden());
}

void TestTranscriptImportView::pdfFileIsReadLikePastedText()
{
    Fixture f;
    auto view = f.sheet();
    // The file choice opens a dialog exposed as filePanel so its filters can be checked. reject()
    // closes it without a selection, and no reading starts.
    view->chooseButton()->click();
    QVERIFY(view->filePanel());
    QVERIFY(view->filePanel()->nameFilters().join(u' ').contains(QStringLiteral("*.pdf")));
    view->filePanel()->reject();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("transcript.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Several runs share the second coordinate 644. The final label check shows they come back as
    // one course row with its grade and credits, just as pasted text would.
    file.write(calendarpdf::write(
        {{calendarpdf::Run{40, 700, "Name:"}, calendarpdf::Run{40, 686, "Jane Example"},
          calendarpdf::Run{40, 672, "INSTITUTION CREDIT"}, calendarpdf::Run{40, 658, "Term: Fall 2024"},
          calendarpdf::Run{40, 644, "VORN 5101 GR Foundations"}, calendarpdf::Run{400, 644, "A"},
          calendarpdf::Run{440, 644, "3.000"}, calendarpdf::Run{500, 644, "12.000"}}}));
    file.close();
    view->readTranscriptFile(path);
    QTRY_VERIFY(!view->isReading());
    QCOMPARE(view->statusText(), QString());
    QVERIFY(!view->nameWarning());
    QCOMPARE(checkStates(*view), QStringList{"Import VORN 5101 enabled ticked"});
    QVERIFY(labelTexts(view->preview()->widget())
                .contains(QStringLiteral("Fall 2024 \u00b7 3 credits \u00b7 Completed \u00b7 Grade: A")));
}

// The text of a PDF is read in a reader process: while one page holds it, the window goes on handling
// events and shows the page being read; "Stop" ends the reader at once and its text is never used. A
// sheet runs one reader at a time, and closing it ends the reader too.
void TestTranscriptImportView::slowReadingCanBeStoppedWhileTheWindowResponds()
{
    Fixture f;
    QTemporaryDir dir;
    const QString held = writePdf(dir, QStringLiteral("held.pdf"), calendarpdf::overlappingRuns(40'000));
    auto view = f.sheet();
    view->show();

    view->readTranscriptFile(held);
    // isReading becomes true synchronously inside readTranscriptFile, before the reader reports
    // anything. The choose button is disabled for as long as the reading lasts.
    QVERIFY(view->isReading());
    QVERIFY(view->readingProgress()->isVisible());
    QVERIFY(!view->chooseButton()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(view->readingProgress()->caption(), QStringLiteral("Reading page 1 of 1"),
                              10'000);
    // An independent 20 ms timer proves the event loop is not blocked: five timeouts need about
    // 100 ms of event handling while the reader is still held on its page.
    QTimer tick;
    QSignalSpy ticks(&tick, &QTimer::timeout);
    tick.start(20);
    QTRY_VERIFY(ticks.count() >= 5); // the event loop runs while the page is held
    QVERIFY(view->isReading());
    // readersRunning counts reader processes across all views. It stays at 1 after the second
    // choice, so the earlier reader was ended rather than joined by a second one.
    QCOMPARE(PdfExtraction::readersRunning(), 1);
    view->readTranscriptFile(held); // a second choice ends the first reading
    QCOMPARE(PdfExtraction::readersRunning(), 1);

    QElapsedTimer clock;
    clock.start();
    view->readingProgress()->stopButton()->click();
    // Stopping is synchronous. The reader count is already 0 right after the click, and the click
    // returns well within a second.
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(PdfExtraction::readersRunning(), 0);
    QVERIFY(!view->isReading());
    QVERIFY(!view->readingProgress()->isVisible());
    QVERIFY(view->chooseButton()->isEnabled());
    // The short wait lets any queued output of the stopped reader be delivered. An empty result
    // and status afterwards prove that output was discarded.
    QTest::qWait(50); // nothing of the stopped reading arrives
    QVERIFY(!view->result());
    QCOMPARE(view->statusText(), QString());

    // A readable transcript afterwards is parsed.
    view->readTranscriptFile(
        writePdf(dir, QStringLiteral("transcript.pdf"),
                 calendarpdf::write({{calendarpdf::Run{40, 700, "INSTITUTION CREDIT"},
                                      calendarpdf::Run{40, 680, "VORN 5101 Intro A 3.000"}}})));
    QTRY_VERIFY_WITH_TIMEOUT(view->result(), 10'000);
    QCOMPARE(checkStates(*view), QStringList{"Import VORN 5101 enabled ticked"});

    // Closing the sheet while a page is held ends its reader.
    view->startOver();
    view->readTranscriptFile(held);
    QCOMPARE(PdfExtraction::readersRunning(), 1);
    view.reset();
    QCOMPARE(PdfExtraction::readersRunning(), 0);
}

// A page that holds the reader past the budget ends the reading with the time message, within a second
// of the budget; the next reading starts without it.
void TestTranscriptImportView::readingPastItsBudgetIsStopped()
{
    Fixture f;
    QTemporaryDir dir;
    auto view = f.sheet();
    // Starts from the normal limits and shortens only the time budget to 1.5 s, so the test runs
    // quickly while every other limit stays as in normal use.
    PdfExtraction::Limits limits = transcriptReadingLimits();
    limits.timeBudget = std::chrono::milliseconds(1500);
    view->setReadingLimits(limits);

    // Timed from the reading's start, not from writing its file.
    const QString held = writePdf(dir, QStringLiteral("held.pdf"), calendarpdf::overlappingRuns(40'000));
    QElapsedTimer clock;
    clock.start();
    view->readTranscriptFile(held);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isReading(), 10'000);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(view->statusText(),
             QStringLiteral("Reading the transcript took longer than 20 seconds, so it was stopped. Use the "
                            "paste-text option with the transcript text."));
    QCOMPARE(PdfExtraction::readersRunning(), 0);

    // The message goes as the next reading starts, and stays gone when that one is stopped.
    view->readTranscriptFile(
        writePdf(dir, QStringLiteral("again.pdf"), calendarpdf::overlappingRuns(40'000)));
    // Starting another reading clears the previous time message at once. Stopping that reading by
    // hand does not bring the message back.
    QVERIFY(view->isReading());
    QCOMPARE(view->statusText(), QString());
    view->readingProgress()->stopButton()->click();
    QCOMPARE(view->statusText(), QString());
}

void TestTranscriptImportView::tooLongATranscriptIsRefused()
{
    Fixture f;
    QTemporaryDir dir;
    // Builds one page more than maxTranscriptPages, with only the first page carrying text. The
    // page count alone should cause the refusal, whatever the pages contain.
    QList<calendarpdf::PageRuns> pages(maxTranscriptPages + 1);
    pages.first() = {calendarpdf::Run{40, 700, "INSTITUTION CREDIT"}};
    QFile file(dir.filePath(QStringLiteral("transcript.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(calendarpdf::write(pages));
    file.close();

    auto view = f.sheet();
    view->readTranscriptFile(file.fileName());
    QTRY_VERIFY(!view->isReading());
    QCOMPARE(view->statusText(), QStringLiteral("The transcript has more than 200 pages, so it was not read. "
                                                "Choose the unofficial transcript PDF, or paste its text."));
    QVERIFY(!view->result());
    // After the refusal, the file choice is enabled again and no result exists, so the user can
    // pick another file straight away.
    QVERIFY(view->chooseButton()->isEnabled());
}

void TestTranscriptImportView::failedImportIsReportedAndNothingKept()
{
    Fixture f;
    auto view = f.sheet();
    paste(*view,
          QStringLiteral(
              "INSTITUTION CREDIT\nTerm: Fall 2025\nVORN 5101 Intro A 3.000\nVORN 5102 Next IP 3.000"));
    // Unticking the second row makes the first import save only VORN 5101. VORN 5102 stays
    // importable for the second attempt.
    view->rowCheckBoxes().at(1)->click();
    view->importButton()->click();
    QCOMPARE(view->statusText(), QStringLiteral("Imported 1 course"));

    // A failed second import shows its error, not the first import's summary, and keeps nothing.
    f.ctx->setSaveFailureForTesting(true);
    // setSaveFailureForTesting makes the context's next saves fail. The button still offers the
    // one remaining row.
    QCOMPARE(view->importButton()->text(), QStringLiteral("Import 1 course"));
    view->importButton()->click();
    QCOMPARE(view->statusText(),
             QStringLiteral("Import could not be saved: Couldn't save changes to the data store: "
                            "The save was refused."));
    // After the refused save, the row states match those before the attempt. The student still has
    // only the first import's single attempt and the review flag unset, so nothing of the failed
    // import was kept.
    QCOMPARE(checkStates(*view), (QStringList{"Import VORN 5101", "Import VORN 5102 enabled ticked"}));
    QCOMPARE(f.student()->courseAttempts().size(), 1);
    QVERIFY(!f.student()->needsTimelineReview());

    // With saving allowed again, the same button retries the remaining row and succeeds, and only
    // this successful save sets the review flag.
    f.ctx->setSaveFailureForTesting(false);
    view->importButton()->click();
    QCOMPARE(view->statusText(), QStringLiteral("Imported 1 course"));
    QVERIFY(f.student()->needsTimelineReview());
}

void TestTranscriptImportView::everyControlIsReachableByKeyboard()
{
    Fixture f;
    auto owner = f.sheet();
    // owner keeps the sheet alive for the whole test; the raw pointer is a shorthand for the many
    // calls below.
    TranscriptImportView* view = owner.get();
    view->show();
    // Waiting for the window to become active is needed before checking focus, since focusWidget
    // and key navigation only apply to an active window.
    QVERIFY(QTest::qWaitForWindowActive(view));

    // Returns a description of each wanted widget the tab walk did not reach: object name,
    // accessible name and button text. An empty list means all were reached, and a failure names
    // the missing controls.
    auto reached = [&](const QList<QWidget*>& wanted) {
        const QList<QWidget*> seen = TabWalk::reached(wanted, 40);
        QStringList missing;
        for (QWidget* w : wanted) {
            if (!seen.contains(w))
                missing << w->objectName() + u' ' + w->accessibleName() + u' ' +
                               (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                  : QString());
        }
        return missing;
    };

    // Before a parse: the file choice, the paste toggle, the editor and its parse button, Cancel.
    QCOMPARE(QApplication::focusWidget(), view->chooseButton());
    // Space on the toggle opens the editor and moves keyboard focus into it, so typing can start
    // without another key press.
    QTest::keyClick(view->pasteToggleButton(), Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), view->pasteEditor());
    view->pasteEditor()->setPlainText(
        QStringLiteral("Name:\nJane Q. Example\nINSTITUTION CREDIT\nVORN 5101 Intro A 3.000\nVORN 5102"));
    QCOMPARE(reached({view->chooseButton(), view->pasteToggleButton(), view->pasteEditor(),
                      view->parseButton(), view->cancelButton()}),
             QStringList());

    // Parsing by keyboard leads to the import button; the rows and the warnings are in the chain.
    view->parseButton()->setFocus();
    QTest::keyClick(view->parseButton(), Qt::Key_Space);
    QVERIFY(view->result());
    // A keyboard parse moves focus to the import button, so the next Return or Space acts on the
    // parsed rows.
    QCOMPARE(QApplication::focusWidget(), view->importButton());
    QList<QWidget*> wanted{view->startOverButton(), view->cancelButton(), view->importButton(),
                           view->warningsDisclosure(), view->pasteEditor()};
    for (QCheckBox* check : view->rowCheckBoxes())
        wanted << check;
    QCOMPARE(reached(wanted), QStringList());

    // Space ticks a row; Return imports; Escape closes.
    QCheckBox* row = view->rowCheckBoxes().first();
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Space);
    QVERIFY(!row->isChecked());
    QTest::keyClick(row, Qt::Key_Space);
    // Return on a focused checkbox triggers the import instead of toggling the row. This follows
    // the two Space presses that leave the row ticked again.
    QTest::keyClick(row, Qt::Key_Return);
    QCOMPARE(view->statusText(), QStringLiteral("Imported 1 course"));
    // Escape is sent to whatever holds focus after the import and must close the sheet from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!view->isVisible());
}

// QTEST_MAIN creates the QApplication that widgets need and runs every slot. The .moc include
// compiles the meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestTranscriptImportView)
#include "tst_transcriptimportview.moc"
