/*
 * Qt tests cover the transcript import from end to end. They check turning a PDF into text, both
 * in-process and through the separate reader process, and the page, time and cancel limits on
 * reading. They also check matching parsed courses to records the student already has, picking the
 * requirement group for transfer credit, and writing the selected items into the store. Parsed
 * courses first go through makeTranscriptImportItems against a student; the resulting items then
 * go, with the same course list, to importSelectedTranscriptItems or applyTranscriptImport.
 * Fixture supplies a saved store with one student and two groups, and its stored() reopens the
 * file so checks see only what reached disk.
 */
#include "audit/TranscriptImport.h"
#include "audit/TranscriptPreview.h"
#include "model/CourseCode.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include "AuditWorld.h"
#include "CalendarPdf.h"
#include "TempStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Fixed moments let tests compare the student's localModified stamp exactly: the fixture stamps
// earlier, and each import is given now.
const QDateTime now(QDate(2025, 9, 15), QTime(10, 30));
const QDateTime earlier(QDate(2025, 1, 2), QTime(9, 0));

QString goldenTranscript()
{
    // ORVANE_TEST_DATA names the test-data directory; a missing file stops the whole test run
    // through qFatal.
    QFile file(QStringLiteral(ORVANE_TEST_DATA "/transcripts/transcript-unix.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing transcript");
    return QString::fromUtf8(file.readAll());
}

// A non-empty institution turns the course into transfer credit, with term "Transfer" and a note
// naming the institution, which rowTexts and the import tests read back. Titles are "Course " plus
// the number, as in the expected "STAT 5200 — Course 5200".
ParsedTranscriptCourse course(const QString& subject, const QString& number, const QString& institution = {},
                              CourseAttemptStatus status = CourseAttemptStatus::completed)
{
    ParsedTranscriptCourse c;
    c.id = QUuid::createUuid();
    c.subject = subject;
    c.number = number;
    c.title = QStringLiteral("Course ") + number;
    c.credits = Decimal(3);
    c.status = status;
    c.term = institution.isEmpty() ? QStringLiteral("Fall 2024") : QStringLiteral("Transfer");
    c.sourceInstitution = institution;
    if (!institution.isEmpty())
        c.notes = QStringLiteral("Accepted transfer credit from ") + institution + u'.';
    return c;
}

// A store with one student of catalog year 2025-2026 (no concentration) and two requirement groups
// of that year: "Foundations" (3 courses, sortIndex 1: HINF 5010, VORN 5101) and "Statistics"
// (1 course, sortIndex 2: STAT 5200), all saved.
struct Fixture {
    // Members initialize in declaration order, so the store exists before ctx is opened on it.
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    Student* student = nullptr;
    QUuid studentId;
    RequirementGroup* foundations = nullptr;
    RequirementGroup* statistics = nullptr;

    Fixture()
    {
        student = ctx->create<Student>();
        student->setFirstName(QStringLiteral("Jane"));
        student->setLastName(QStringLiteral("Example"));
        student->setCatalogYear(QStringLiteral("2025-2026"));
        // Stamped with earlier before saving, so a later check can tell whether an import moved
        // the stamp to now.
        student->setLocalModified(earlier);
        studentId = student->id();
        auto courseNamed = [&](const QString& code) {
            return ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), code);
        };
        foundations =
            ctx->create<RequirementGroup>(QStringLiteral("2025-2026"), QStringLiteral("No concentration"),
                                          QStringLiteral("Foundations"), 3, 1);
        foundations->setCourses(
            {courseNamed(QStringLiteral("HINF 5010")), courseNamed(QStringLiteral("VORN 5101"))});
        statistics =
            ctx->create<RequirementGroup>(QStringLiteral("2025-2026"), QStringLiteral("No concentration"),
                                          QStringLiteral("Statistics"), 1, 2);
        statistics->setCourses({courseNamed(QStringLiteral("STAT 5200"))});
        // Every test builds on a saved baseline, so a failed save here stops the run instead of
        // letting later checks run on unsaved state.
        if (!ctx->save())
            qFatal("fixture did not save");
    }

    QList<TranscriptImportItem> itemsOf(const QList<ParsedTranscriptCourse>& courses) const
    {
        // Dispositions are worked out against the in-memory student held by ctx.
        return makeTranscriptImportItems(courses, *student);
    }

    // The records of the student as the file on disk holds them: "attempt CODE" and
    // "decision SOURCE", sorted, and the student's review note.
    QStringList stored() const
    {
        // A second context on the same file is opened with the unlockedForTesting lock mode, so it
        // can read while ctx stays open; it sees only what was saved.
        const auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
        QStringList out;
        for (const CourseAttempt* a : reopened->fetchOrEmpty<CourseAttempt>())
            out << QStringLiteral("attempt ") + a->courseCode();
        for (const AuditAdjustment* d : reopened->fetchOrEmpty<AuditAdjustment>())
            out << QStringLiteral("decision ") + d->sourceCourse();
        // Sorting happens before the note is appended, so the note is always the last entry.
        out.sort();
        const Student* s = reopened->find<Student>(studentId);
        // The note entry is present even when empty, reading "note: ".
        out << QStringLiteral("note: ") + s->timelineReviewReason();
        return out;
    }
};

// Renders each item as the code of the record it matched, or "new", plus " selected" when checked.
// For example, an unmatched checked item is "new selected", and a matched unchecked one is just
// its code.
QStringList dispositions(const QList<TranscriptImportItem>& items)
{
    QStringList out;
    for (const TranscriptImportItem& item : items) {
        out << item.disposition.existingCode.value_or(QStringLiteral("new")) +
                   (item.isSelected ? QStringLiteral(" selected") : QString());
    }
    return out;
}

} // namespace

// Lets an optional error kind sit in a data column, where an empty optional stands for success.
Q_DECLARE_METATYPE(std::optional<TranscriptImportError::Kind>)

class TestTranscriptImport : public QObject {
    Q_OBJECT

private slots:
    void extraction_data();
    void extraction();
    void readerFailuresNameTheirCause_data();
    void readerFailuresNameTheirCause();
    void readingLimits_data();
    void readingLimits();
    void dispositions_data();
    void dispositions();
    void transferCreditGroupChoice_data();
    void transferCreditGroupChoice();
    void importRecordsTheTranscriptOnce();
    void onlyCompletedCourseworkAddsNoNote();
    void unselectedNewItemsComeBackSelected();
    void nothingSelectedWritesNothing();
    void failedSaveLeavesTheStoreUnchanged();
    void failedGroupLookupAbortsTheImport();
    void failedSaveOfPendingChangesImportsNothing();
    void nameCheck_data();
    void nameCheck();
    void rowTexts();
};

void TestTranscriptImport::extraction_data()
{
    QTest::addColumn<QString>(
        "file"); // "bytes" (the bytes, grown to size when given), "zero", "fifo", "none"
    // Only the bytes mode uses these two columns; a size above zero grows the written file to that
    // size.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<std::optional<TranscriptImportError::Kind>>("error");
    QTest::addColumn<QString>("text"); // the text read, or the error's message

    using Kind = TranscriptImportError::Kind;
    // Three pages, the middle one empty; the expected text joins the first and third pages,
    // showing that an empty page adds no lines.
    const QByteArray twoPages =
        calendarpdf::write({{calendarpdf::Run{40, 700, "Name:"}, calendarpdf::Run{40, 680, "Jane Example"}},
                            {},
                            {calendarpdf::Run{40, 700, "INSTITUTION CREDIT"}}});
    // The no-text message is taken from the error type itself, so those rows pin the kind and stay
    // in step with its wording.
    const QString noText = TranscriptImportError{Kind::noText, {}}.text();
    const QString notAPdf = QStringLiteral("The transcript could not be opened as a PDF.");
    QTest::newRow("pages in order, empty page skipped")
        << "bytes" << twoPages << qint64(0) << std::optional<Kind>()
        << "Name:\nJane Example\nINSTITUTION CREDIT";
    QTest::newRow("pages without text") << "bytes" << calendarpdf::write({{}, {}}) << qint64(0)
                                        << std::optional<Kind>(Kind::noText) << noText;
    QTest::newRow("no pages") << "bytes" << calendarpdf::write({}) << qint64(0)
                              << std::optional<Kind>(Kind::noText) << noText;
    // A locked PDF is reported as having no text, not as one that could not be opened.
    QTest::newRow("locked") << "bytes" << calendarpdf::lockedPdf() << qint64(0)
                            << std::optional<Kind>(Kind::noText) << noText;
    QTest::newRow("not a PDF") << "bytes" << QByteArray("Name:\nJane Example\n") << qint64(0)
                               << std::optional<Kind>(Kind::couldNotOpen) << notAPdf;
    QTest::newRow("empty file") << "bytes" << QByteArray() << qint64(0)
                                << std::optional<Kind>(Kind::couldNotOpen) << notAPdf;
    // The file is grown past maxTranscriptFileBytes by resize, so the size alone triggers the
    // error even though the content is a valid PDF.
    QTest::newRow("larger than 25 MB")
        << "bytes" << twoPages << maxTranscriptFileBytes + 1 << std::optional<Kind>(Kind::fileNotRead)
        << QStringLiteral("\u201Ctranscript.pdf\u201D is larger than 25 MB, the most that is read from it.");
    const QString notAFile =
        QStringLiteral("\u201Ctranscript.pdf\u201D is not a regular file, so it was not read.");
    // A symbolic link to a device and a named pipe both end as "not a regular file", so the link
    // is judged by what it points to.
    QTest::newRow("link to /dev/zero")
        << "zero" << QByteArray() << qint64(0) << std::optional<Kind>(Kind::fileNotRead) << notAFile;
    QTest::newRow("pipe") << "fifo" << QByteArray() << qint64(0) << std::optional<Kind>(Kind::fileNotRead)
                          << notAFile;
    // The none mode creates nothing, so the error carries the system's own reason.
    QTest::newRow("missing")
        << "none" << QByteArray() << qint64(0) << std::optional<Kind>(Kind::fileNotRead)
        << QStringLiteral(
               "The file \u201Ctranscript.pdf\u201D couldn\u2019t be read: No such file or directory.");
}

// The same texts and messages here and through the reader process of the sheet.
void TestTranscriptImport::extraction()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(std::optional<TranscriptImportError::Kind>, error);
    QFETCH(QString, text);

    // The directory and everything in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("transcript.pdf"));
    if (file == QLatin1String("bytes")) {
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(bytes);
        // resize pads the file with zero bytes past what was written.
        if (size > 0)
            QVERIFY(written.resize(size));
    } else if (file == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (file == QLatin1String("fifo")) {
        // mkfifo with mode 0600 makes a named pipe at the path; the call must return 0.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    const auto check = [&](const Result<QString, TranscriptImportError>& extracted) {
        // Comparing kinds as an optional makes a success where an error was expected, and the
        // reverse, fail on one line.
        QCOMPARE(extracted ? std::optional<TranscriptImportError::Kind>() : extracted.error().kind, error);
        if (extracted) // the page texts in order, whatever blank lines the PDF layer leaves between them
            QCOMPARE(extracted->split(u'\n', Qt::SkipEmptyParts), text.split(u'\n'));
        else
            QCOMPARE(extracted.error().text(), text);
    };
    check(extractTranscriptText(path));
    // The reader process is tried only when the in-process read matched, so a failed row does not
    // also wait on it.
    if (QTest::currentTestFailed())
        return;

    QObject owner;
    // The run is created with owner as its parent, and its outcome is read only after finished is
    // emitted.
    PdfExtraction::Run* run = readTranscriptFile(path, &owner);
    QSignalSpy ended(run, &PdfExtraction::Run::finished);
    // Waits up to 30 seconds; wait returns false if finished was not emitted by then, which fails
    // the row.
    QVERIFY(ended.wait(30'000));
    check(transcriptTextOf(run->outcome()));
}

// A reader that ended without an answer is never reported as a file that is not a PDF.
void TestTranscriptImport::readerFailuresNameTheirCause_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    using K = PdfExtraction::ReadError::Kind;
    const QString after = QStringLiteral(
        ", so the transcript was not read. Use the paste-text option with the transcript text.");
    QTest::newRow("missing") << int(K::readerMissing)
                             << QStringLiteral(
                                    "The PDF reader could not be started because the installation is "
                                    "incomplete (orvane-pdf-reader is missing)") +
                                    after;
    QTest::newRow("not started") << int(K::readerNotStarted)
                                 << QStringLiteral("The PDF reader could not be started") + after;
    QTest::newRow("out of memory") << int(K::outOfMemory)
                                   << QStringLiteral("The PDF reader ran out of memory") + after;
    QTest::newRow("crashed or killed")
        << int(K::readerStopped) << QStringLiteral("The PDF reader stopped unexpectedly") + after;
}

void TestTranscriptImport::readerFailuresNameTheirCause()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    // A failed Outcome is built directly, so no process is started. Each reader kind maps to
    // readerFailed, with its own opening and the shared ending held in after.
    PdfExtraction::ReadError error;
    error.kind = PdfExtraction::ReadError::Kind(kind);
    const auto read = transcriptTextOf(PdfExtraction::Outcome(fail(error)));
    QVERIFY(!read);
    QCOMPARE(read.error().kind, TranscriptImportError::Kind::readerFailed);
    QCOMPARE(read.error().text(), text);
}

void TestTranscriptImport::readingLimits_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("budgetMs");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<std::optional<TranscriptImportError::Kind>>("error");
    QTest::addColumn<int>("pagesReported");

    using Kind = TranscriptImportError::Kind;
    // Sixty seconds is ample for a few small pages; the budget-spent row gives 0 ms, so the budget
    // is already gone at the first page.
    const int budget = 60'000;
    QTest::newRow("at the page limit")
        << maxTranscriptPages << budget << false << std::optional<Kind>() << maxTranscriptPages;
    // Failing rows report 0 pages, including the cancelled one, whose flag is set before the first
    // page.
    QTest::newRow("one page past the limit")
        << maxTranscriptPages + 1 << budget << false << std::optional<Kind>(Kind::tooManyPages) << 0;
    QTest::newRow("budget spent") << 3 << 0 << false << std::optional<Kind>(Kind::tookTooLong) << 0;
    QTest::newRow("cancelled") << 3 << budget << true << std::optional<Kind>(Kind::cancelled) << 0;
}

// The page limit is checked before any page is read, the budget and a cancel before every page; the
// progress names each page read.
void TestTranscriptImport::readingLimits()
{
    QFETCH(int, pageCount);
    QFETCH(int, budgetMs);
    QFETCH(bool, cancelled);
    QFETCH(std::optional<TranscriptImportError::Kind>, error);
    QFETCH(int, pagesReported);

    // pageCount pages with text only on the first, so a successful read returns exactly that one
    // run.
    QList<calendarpdf::PageRuns> pages(pageCount);
    pages.first() = {calendarpdf::Run{40, 700, "Name: Jane Example"}};
    const QByteArray pdf = calendarpdf::write(pages);
    QList<std::pair<int, int>> reported;
    // Pace takes the page limit and the budget, a shared cancel flag that stays fixed here, and a
    // callback that records each (page, count) report.
    PdfExtraction::Pace pace({maxTranscriptPages, std::chrono::milliseconds(budgetMs)},
                             std::make_shared<const std::atomic<bool>>(cancelled), [&](int page, int count) {
                                 reported.append({page, count});
                             });

    const auto text = transcriptTextFromPdf(pdf, pace);
    QCOMPARE(text ? std::optional<TranscriptImportError::Kind>() : text.error().kind, error);
    QCOMPARE(reported.size(), pagesReported);
    // Pages are reported numbered from one, so the final report of a full read is (pageCount,
    // pageCount).
    if (!reported.isEmpty())
        QCOMPARE(reported.last(), std::make_pair(pageCount, pageCount));
    if (text)
        QCOMPARE(*text, QStringLiteral("Name: Jane Example"));
    if (error == TranscriptImportError::Kind::tooManyPages) {
        QCOMPARE(text.error().text(), QStringLiteral("The transcript has more than 200 pages, so it was not "
                                                     "read. Choose the unofficial transcript PDF, or paste "
                                                     "its text."));
        // The same limits hold without a pace of one's own.
        QCOMPARE(transcriptTextFromPdf(pdf).error().kind, TranscriptImportError::Kind::tooManyPages);
    }
}

void TestTranscriptImport::dispositions_data()
{
    QTest::addColumn<QStringList>("attempts");  // codes on record
    QTest::addColumn<QStringList>("decisions"); // "kind|decision|source course"
    QTest::addColumn<QString>("institution");   // of the parsed course; empty for no transfer
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    // An attempt stored as vorn5101 still matches VORN 5101, so attempt matching ignores case and
    // spacing; a matched item starts unselected.
    QTest::newRow("attempt on record in another spelling")
        << QStringList{"vorn5101"} << none << "" << QStringList{"VORN 5101"};
    QTest::newRow("nothing on record") << none << none << "" << QStringList{"new selected"};
    // For transfer credit only transfer decisions are compared; an attempt with the same code does
    // not count.
    QTest::newRow("transfer credit ignores attempts")
        << QStringList{"VORN 5101"} << none << "Example College" << QStringList{"new selected"};
    // A decision of any outcome counts, here a denied one, and its source text matches by the code
    // that comes before the dash and title.
    QTest::newRow("denied transfer decision counts")
        << none << QStringList{"Transfer credit|Denied|VORN 5101 \u2014 Old title"} << "Example College"
        << QStringList{"VORN 5101"};
    QTest::newRow("decision typed as the code") << none << QStringList{"Transfer credit|Pending|VORN  5101"}
                                                << "Example College" << QStringList{"VORN 5101"};
    // Unlike the attempt row, a decision source written as vorn5101 does not match, while "VORN
    // 5101" with two blanks does.
    QTest::newRow("decision without a course number")
        << none << QStringList{"Transfer credit|Approved|vorn5101"} << "Example College"
        << QStringList{"new selected"};
    // Only the transfer credit kind counts; a substitution for the same course leaves the item
    // new.
    QTest::newRow("substitution is no transfer decision")
        << none << QStringList{"Substitution|Approved|VORN 5101"} << "Example College"
        << QStringList{"new selected"};
    // A course from this institution is matched against attempts only, so a transfer decision is
    // ignored.
    QTest::newRow("course attempt ignores transfer decisions")
        << none << QStringList{"Transfer credit|Approved|VORN 5101"} << "" << QStringList{"new selected"};
}

void TestTranscriptImport::dispositions()
{
    QFETCH(QStringList, attempts);
    QFETCH(QStringList, decisions);
    QFETCH(QString, institution);
    QFETCH(QStringList, expected);

    AuditWorld world;
    for (const QString& code : attempts)
        world.attempt(code, CourseAttemptStatus::withdrawn);
    for (const QString& decision : decisions) {
        const QStringList parts = decision.split(u'|');
        // fromTitle is dereferenced unchecked, so the first two parts must be exact titles.
        world.decision(*fromTitle<AdjustmentKind>(parts.at(0)), *fromTitle<DecisionStatus>(parts.at(1)),
                       nullptr, parts.at(2));
    }
    const auto items = makeTranscriptImportItems(
        {course(QStringLiteral("VORN"), QStringLiteral("5101"), institution)}, world.student());
    QCOMPARE(::dispositions(items), expected);
}

void TestTranscriptImport::transferCreditGroupChoice_data()
{
    QTest::addColumn<QString>("catalogYear");
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<QString>("expected");

    // For no concentration, the candidates listing VORN 5101 are Elective (count 1, sortIndex 2)
    // and Core (count 3, sortIndex 1). The table expects Elective, so a one-course group wins over
    // a lower sortIndex.
    QTest::newRow("the one-course group, though later") << "2025-2026"
                                                        << "No concentration"
                                                        << "Elective";
    // The year is trimmed, and a blank concentration is read as No concentration.
    QTest::newRow("year trimmed, blank concentration") << " 2025-2026\n"
                                                       << "  "
                                                       << "Elective";
    // Under Clinical only the two Clinical groups qualify; the expected Clinical core has both the
    // lower count and the lower sortIndex.
    QTest::newRow("only the concentration's groups") << "2025-2026"
                                                     << "Clinical"
                                                     << "Clinical core";
    // No group of the year gives a null result, shown here as an empty name.
    QTest::newRow("no group of the year") << "2030-2031"
                                          << "No concentration"
                                          << "";
}

void TestTranscriptImport::transferCreditGroupChoice()
{
    QFETCH(QString, catalogYear);
    QFETCH(QString, concentration);
    QFETCH(QString, expected);

    AuditWorld world;
    world.course(QStringLiteral("VORN 5101"));
    world.course(QStringLiteral("VORN 5102"));
    const QString year = QStringLiteral("2025-2026");
    const QString clinical = QStringLiteral("Clinical");
    // Listed out of sortIndex order.
    const QList<RequirementGroup*> groups{
        world.group(QStringLiteral("Clinical extra"), 3, {QStringLiteral("VORN 5101")}, 2, year, clinical),
        world.group(QStringLiteral("Elective"), 1, {QStringLiteral("VORN 5101")}, 2),
        world.group(QStringLiteral("Unrelated"), 1, {QStringLiteral("VORN 5102")}, 0),
        world.group(QStringLiteral("Core"), 3, {QStringLiteral("VORN 5101")}, 1),
        world.group(QStringLiteral("Clinical core"), 2, {QStringLiteral("VORN 5101")}, 1, year, clinical),
    };
    world.student().setCatalogYear(catalogYear);
    world.student().setConcentration(concentration);

    // The code is passed in lower case without a blank, yet it still finds groups listing VORN
    // 5101.
    const RequirementGroup* chosen = transferCreditGroup(QStringLiteral("vorn5101"), world.student(), groups);
    QCOMPARE(chosen ? chosen->name() : QString(), expected);
}

void TestTranscriptImport::importRecordsTheTranscriptOnce()
{
    Fixture f;
    // The golden transcript yields 11 items: 2 transfer courses become decisions and 9 become
    // attempts, so stored() later lists 9 + 2 records plus the note, 12 entries.
    const TranscriptParseResult parsed = parseTranscriptText(goldenTranscript());
    const auto items = f.itemsOf(parsed.courses);
    QCOMPARE(items.size(), 11);

    const TranscriptImportOutcome outcome =
        importSelectedTranscriptItems(*f.ctx, f.studentId, items, parsed.courses, now);
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText));
    QCOMPARE(outcome.summary, QStringLiteral("Imported 11 courses"));
    QVERIFY(outcome.items);
    // After the import every item is matched to its new record and none is selected, in parsed
    // order.
    QCOMPARE(::dispositions(*outcome.items),
             (QStringList{"HINF 5010", "STAT 5200", "VORN 5101", "VORN 5120", "VORN 5190", "VORN 5150",
                          "VORN 5140", "VORN 5160", "VORN 5175", "VORN 6210", "VORN 6400"}));

    // Transfer credit as approved decisions in the group that lists the course, decided by the institution.
    QCOMPARE(f.student->auditAdjustments().size(), 2);
    // Adjustments keep parsed order, HINF first. The source course joins code and title with a
    // dash, and the rationale is the parsed course's note.
    const AuditAdjustment* hinf = f.student->auditAdjustments().at(0);
    QCOMPARE(hinf->kind(), AdjustmentKind::transferCredit);
    QCOMPARE(hinf->sourceCourse(), QStringLiteral("HINF 5010 \u2014 GR Foundations of Health Data"));
    QCOMPARE(hinf->group(), f.foundations);
    QCOMPARE(hinf->credits(), Decimal(3));
    QCOMPARE(hinf->decision(), DecisionStatus::approved);
    QCOMPARE(hinf->decisionDate(), std::nullopt);
    QCOMPARE(hinf->decidedBy(), QStringLiteral("Institution"));
    QCOMPARE(hinf->rationale(), QStringLiteral("Accepted transfer credit from Marlow State University."));
    QCOMPARE(f.student->auditAdjustments().at(1)->group(), f.statistics);

    // Everything else as attempts, as parsed.
    QCOMPARE(f.student->courseAttempts().size(), 9);
    // Index 4 among attempts is the fifth non-transfer course in parsed order: VORN 5101, 5120,
    // 5190, 5150, then 5140.
    const CourseAttempt* withdrawn = f.student->courseAttempts().at(4);
    QCOMPARE(withdrawn->courseCode(), QStringLiteral("VORN 5140"));
    QCOMPARE(withdrawn->courseTitle(), QStringLiteral("Health Information Privacy"));
    QCOMPARE(withdrawn->term(), QStringLiteral("Spring 2025"));
    QCOMPARE(withdrawn->credits(), Decimal(3));
    QCOMPARE(withdrawn->status(), CourseAttemptStatus::withdrawn);
    QCOMPARE(withdrawn->grade(), QStringLiteral("W"));
    QCOMPARE(withdrawn->notes(), QString());

    // One note for the whole import, the stamp at the given moment, and all of it on disk.
    QCOMPARE(f.student->timelineReviewReason().count(u'\n'), 0);
    // The whole import adds a single line, ending with the import reason after a prefix that ends
    // in ": ".
    QVERIFY(
        f.student->timelineReviewReason().endsWith(QStringLiteral(": ") + transcriptImportReviewReason()));
    QCOMPARE(f.student->localModified(), now);
    // Nothing is left unsaved; stored() confirms the same on disk.
    QVERIFY(!f.ctx->hasChanges());
    QCOMPARE(f.stored().size(), 12);

    // The same transcript again: every course already recorded, nothing written.
    const TranscriptParseResult again = parseTranscriptText(goldenTranscript());
    // Building items again against the updated student matches every course, so none is new or
    // selected.
    const auto secondItems = f.itemsOf(again.courses);
    QVERIFY(std::none_of(secondItems.cbegin(), secondItems.cend(), [](const TranscriptImportItem& i) {
        return i.disposition.isNew() || i.isSelected;
    }));
    // The stamp is reset and saved so the second import can show that it leaves the stamp alone
    // when nothing is selected.
    f.student->setLocalModified(earlier);
    QVERIFY(f.ctx->save());
    const TranscriptImportOutcome second =
        importSelectedTranscriptItems(*f.ctx, f.studentId, secondItems, again.courses, now);
    QVERIFY(second.succeeded);
    // An import that writes nothing succeeds but returns neither a summary nor refreshed items.
    QCOMPARE(second.summary, std::nullopt);
    QCOMPARE(second.items, std::nullopt);
    QCOMPARE(f.student->localModified(), earlier);
    QCOMPARE(f.student->courseAttempts().size(), 9);
}

void TestTranscriptImport::onlyCompletedCourseworkAddsNoNote()
{
    Fixture f;
    const QList<ParsedTranscriptCourse> courses{
        course(QStringLiteral("VORN"), QStringLiteral("5101")),
        course(QStringLiteral("STAT"), QStringLiteral("5200"), QStringLiteral("Example College")),
        course(QStringLiteral("VORN"), QStringLiteral("6000"), {}, CourseAttemptStatus::inProgress),
    };
    auto items = f.itemsOf(courses);
    // The in-progress course is deselected, leaving a completed attempt and a transfer decision.
    // These add no review note, though the stamp still moves to now.
    items[2].isSelected = false;
    const auto applied = applyTranscriptImport(*f.ctx, items, *f.student, now);
    QVERIFY(applied);
    QCOMPARE(applied->count, 2);
    QCOMPARE(applied->addedReviewNote, false);
    QCOMPARE(f.student->timelineReviewReason(), QString());
    QCOMPARE(f.student->localModified(), now);
    QCOMPARE(f.stored(),
             (QStringList{"attempt VORN 5101", "decision STAT 5200 \u2014 Course 5200", "note: "}));
}

void TestTranscriptImport::unselectedNewItemsComeBackSelected()
{
    Fixture f;
    // An existing note must survive: the import adds its own line below it.
    f.student->setTimelineReviewReason(QStringLiteral("Jan 2, 2025: Leave approved."));
    QVERIFY(f.ctx->save());
    const QList<ParsedTranscriptCourse> courses{
        course(QStringLiteral("VORN"), QStringLiteral("5101"), {}, CourseAttemptStatus::withdrawn),
        course(QStringLiteral("VORN"), QStringLiteral("5102"), {}, CourseAttemptStatus::inProgress),
        course(QStringLiteral("VORN"), QStringLiteral("5103")),
    };
    auto items = f.itemsOf(courses);
    // The completed third course is deselected; the withdrawn and in-progress courses are
    // imported, and the note grows to two lines.
    items[2].isSelected = false;
    const auto outcome = importSelectedTranscriptItems(*f.ctx, f.studentId, items, courses, now);
    QCOMPARE(outcome.summary, QStringLiteral("Imported 2 courses"));
    // The skipped item comes back unmatched and selected again, ready for a second import.
    QCOMPARE(::dispositions(*outcome.items), (QStringList{"VORN 5101", "VORN 5102", "new selected"}));
    const QStringList note = f.student->timelineReviewReason().split(u'\n');
    QCOMPARE(note.size(), 2);
    QCOMPARE(note.at(0), QStringLiteral("Jan 2, 2025: Leave approved."));

    // Feeding back the returned items imports only the remaining course, and the note keeps its
    // two lines.
    items = *outcome.items;
    const auto last = importSelectedTranscriptItems(*f.ctx, f.studentId, items, courses, now);
    QCOMPARE(last.summary, QStringLiteral("Imported 1 course"));
    QCOMPARE(f.student->timelineReviewReason().split(u'\n').size(), 2);
}

void TestTranscriptImport::nothingSelectedWritesNothing()
{
    Fixture f;
    auto items = f.itemsOf({course(QStringLiteral("VORN"), QStringLiteral("5101"))});
    items[0].isSelected = false;
    // applyTranscriptImport is given the context and the student object directly; with nothing
    // selected it reports a count of 0.
    const auto applied = applyTranscriptImport(*f.ctx, items, *f.student, now);
    QVERIFY(applied);
    QCOMPARE(applied->count, 0);
    // With nothing selected, the stamp stays at earlier and the context holds no pending change.
    QCOMPARE(f.student->localModified(), earlier);
    QVERIFY(!f.ctx->hasChanges());
}

void TestTranscriptImport::failedSaveLeavesTheStoreUnchanged()
{
    Fixture f;
    const TranscriptParseResult parsed = parseTranscriptText(goldenTranscript());
    const auto items = f.itemsOf(parsed.courses);
    // Snapshot of the file before the import, compared at the end.
    const QStringList before = f.stored();

    // Every save now fails; the import must roll back its in-memory changes too, not only leave
    // the file alone.
    f.ctx->setSaveFailureForTesting(true);
    const auto outcome = importSelectedTranscriptItems(*f.ctx, f.studentId, items, parsed.courses, now);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(
        outcome.errorText,
        QStringLiteral("Import could not be saved: Couldn't save changes to the data store: The save was "
                       "refused."));
    QCOMPARE(outcome.summary, std::nullopt);
    QCOMPARE(outcome.items, std::nullopt);

    QVERIFY(!f.ctx->hasChanges());
    QVERIFY(f.student->courseAttempts().isEmpty());
    QVERIFY(f.student->auditAdjustments().isEmpty());
    QVERIFY(f.foundations->adjustments().isEmpty());
    QCOMPARE(f.student->timelineReviewReason(), QString());
    QCOMPARE(f.student->localModified(), earlier);
    // fetchCount is checked as well, so no new attempt remains in the context either.
    QCOMPARE(f.ctx->fetchCount<CourseAttempt>().value(), 0);
    f.ctx->setSaveFailureForTesting(false);
    QCOMPARE(f.stored(), before);
}

void TestTranscriptImport::failedGroupLookupAbortsTheImport()
{
    Fixture f;
    // An attempt comes before the transfer course, so the abort must also undo it.
    const QList<ParsedTranscriptCourse> courses{
        course(QStringLiteral("VORN"), QStringLiteral("5101"), {}, CourseAttemptStatus::inProgress),
        course(QStringLiteral("STAT"), QStringLiteral("5200"), QStringLiteral("Example College")),
    };
    // Fetches fail only during the import call. The transfer course needs a group lookup, and its
    // failure undoes the attempt placed before it.
    f.ctx->setFetchFailureForTesting(true);
    const auto outcome = importSelectedTranscriptItems(*f.ctx, f.studentId, f.itemsOf(courses), courses, now);
    f.ctx->setFetchFailureForTesting(false);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(outcome.errorText, QStringLiteral("Import could not be saved: Couldn't read the data store: The "
                                               "records could not be fetched."));
    QVERIFY(!f.ctx->hasChanges());
    QVERIFY(f.student->courseAttempts().isEmpty());
    QCOMPARE(f.student->timelineReviewReason(), QString());
    // Only the empty note entry remains, so nothing from the import reached disk.
    QCOMPARE(f.stored(), QStringList{"note: "});
}

void TestTranscriptImport::failedSaveOfPendingChangesImportsNothing()
{
    Fixture f;
    // An unsaved change exists before the import, so the import first has to save it, and that
    // save fails.
    f.student->setPreferredName(QStringLiteral("Janie"));
    f.ctx->setSaveFailureForTesting(true);
    const QList<ParsedTranscriptCourse> courses{course(QStringLiteral("VORN"), QStringLiteral("5101"))};
    const auto outcome = importSelectedTranscriptItems(*f.ctx, f.studentId, f.itemsOf(courses), courses, now);
    QVERIFY(!outcome.succeeded);
    // This prefix differs from the one for the import's own failed save, which tells the two
    // stages apart.
    QCOMPARE(outcome.errorText,
             QStringLiteral("Could not save existing changes: Couldn't save changes to the "
                            "data store: The save was refused."));
    QVERIFY(f.student->courseAttempts().isEmpty());
    // The advisor's own pending change is neither saved nor thrown away.
    QCOMPARE(f.student->preferredName(), QStringLiteral("Janie"));
    QVERIFY(f.ctx->hasChanges());
}

void TestTranscriptImport::nameCheck_data()
{
    QTest::addColumn<QString>("transcriptName");
    QTest::addColumn<bool>("matches");
    // Names match word for word regardless of case, order and spacing; an extra word, a missing
    // word or a comma makes them differ.
    QTest::newRow("same words") << "Jane Example" << true;
    QTest::newRow("other order, case and spacing") << "  EXAMPLE \t jane " << true;
    QTest::newRow("middle initial") << "Jane Q. Example" << false;
    QTest::newRow("punctuation") << "Example, Jane" << false;
    QTest::newRow("one name") << "Jane" << false;
}

void TestTranscriptImport::nameCheck()
{
    QFETCH(QString, transcriptName);
    QFETCH(bool, matches);
    QCOMPARE(transcriptNameMatches(transcriptName, QStringLiteral("Jane Example")), matches);
}

void TestTranscriptImport::rowTexts()
{
    // Clearing the title and term, and setting credits to 1.50, shows how each empty or padded
    // field is rendered.
    ParsedTranscriptCourse bare = course(QStringLiteral("VORN"), QStringLiteral("5101"));
    bare.title.clear();
    bare.term.clear();
    bare.credits = *Decimal::fromText(u"1.50");
    QCOMPARE(transcriptItemHeading(bare), QStringLiteral("VORN 5101"));
    // An empty term and grade read "Not recorded", and 1.50 credits print as 1.5.
    QCOMPARE(
        transcriptItemDetail(bare),
        QStringLiteral("Term not recorded \u00b7 1.5 credits \u00b7 Completed \u00b7 Grade: Not recorded"));

    const ParsedTranscriptCourse transfer =
        course(QStringLiteral("STAT"), QStringLiteral("5200"), QStringLiteral("Example College"));
    // A transfer heading adds the title after a dash, and its detail names the institution instead
    // of term and grade.
    QCOMPARE(transcriptItemHeading(transfer), QStringLiteral("STAT 5200 \u2014 Course 5200"));
    QCOMPARE(transcriptItemDetail(transfer),
             QStringLiteral("Approved transfer credit \u00b7 3 credits \u00b7 from Example College"));

    // Zero selected gives the plain title; one uses the singular "course".
    QCOMPARE(transcriptImportButtonTitle(0), QStringLiteral("Import"));
    QCOMPARE(transcriptImportButtonTitle(1), QStringLiteral("Import 1 course"));
    QCOMPARE(transcriptImportButtonTitle(3), QStringLiteral("Import 3 courses"));
}

// Runs the slots without a GUI application; the moc include is needed since the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTranscriptImport)
#include "tst_transcriptimport.moc"
