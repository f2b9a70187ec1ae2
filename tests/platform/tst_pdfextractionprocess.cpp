// Reading a PDF in the reader process: what it returns matches a reading in this process; a page that
// holds Poppler for minutes ends at the time budget; a stop ends the reader at once; too much text and
// what is not a PDF or not a file end with their own reasons.

#include "TestFiles.h"
#include "platform/PdfExtractionFrames.h"
#include "platform/PdfExtractionProcess.h"

#include "CalendarPdf.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>

#include <sys/stat.h>

using namespace PdfExtraction;

namespace {

QByteArray smallPdf()
{
    return calendarpdf::write({{calendarpdf::Run{40, 700, QStringLiteral("Name: Jane Example")},
                                calendarpdf::Run{40, 680, QStringLiteral("VORN 5101 Foundations")}},
                               {calendarpdf::Run{40, 700, QStringLiteral("Second page")}}});
}

Limits limitsWithBudget(std::chrono::milliseconds budget)
{
    Limits limits;
    limits.timeBudget = budget;
    return limits;
}

// Waits for the run to end; its outcome.
const Outcome& waitFor(Run& run, int timeoutMs = 30'000)
{
    QSignalSpy ended(&run, &Run::finished);
    if (ended.isEmpty())
        ended.wait(timeoutMs);
    return run.outcome();
}

bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

} // namespace

class TestPdfExtractionProcess : public QObject {
    Q_OBJECT
private slots:
    void readerIsFound();
    void returnsWhatAReadingHereReads();
    void failuresNameTheirReason_data();
    void failuresNameTheirReason();
    void endsAtTheBudgetWithoutWaitingForThePage();
    void deletingTheRunEndsTheReaderAtOnce();
    void tooMuchTextIsRefused();
    void readerMemoryIsCapped();
    void readerOutOfMemoryInsidePopplerSaysSo();
    void readerEndingWithoutAnAnswerSaysWhy_data();
    void readerEndingWithoutAnAnswerSaysWhy();
    void killedReaderIsNotCalledNotAPdf();
    void damagedFramesAreRefused();
};

void TestPdfExtractionProcess::readerIsFound()
{
    const QString program = readerProgram();
    QVERIFY(!program.isEmpty());
    QVERIFY(QFileInfo(program).isExecutable());
}

// Texts and positioned words come back as PdfPositionedText reads them here, from a file or from bytes,
// with the progress of every page.
void TestPdfExtractionProcess::returnsWhatAReadingHereReads()
{
    QTemporaryDir dir;
    const QByteArray pdf = smallPdf();
    const QString path = writeFile(dir, QStringLiteral("two pages.pdf"), pdf);

    for (const Source& source : {Source::file(path, pdf.size()), Source::data(pdf)}) {
        Run texts(source, Output::pageTexts, Limits());
        QSignalSpy progress(&texts, &Run::progressed);
        const Outcome& read = waitFor(texts);
        QVERIFY(read);
        QCOMPARE(read->texts, *PdfPositionedText::readPageTexts(pdf));
        QVERIFY(read->pages.isEmpty());
        QCOMPARE(progress.size(), 2);
        QCOMPARE(progress.last(), (QVariantList{2, 2}));

        Run positioned(source, Output::positionedPages, Limits());
        const Outcome& words = waitFor(positioned);
        QVERIFY(words);
        const auto here = *PdfPositionedText::readPages(pdf);
        QCOMPARE(words->pages.size(), here.size());
        for (qsizetype i = 0; i < here.size(); ++i) {
            QCOMPARE(words->pages[i]->box, here[i]->box);
            QCOMPARE(words->pages[i]->words.size(), here[i]->words.size());
            for (qsizetype w = 0; w < here[i]->words.size(); ++w) {
                const PdfPositionedText::Word& a = words->pages[i]->words[w];
                const PdfPositionedText::Word& b = here[i]->words[w];
                QCOMPARE(a.text, b.text);
                QCOMPARE(a.bounds, b.bounds);
                QCOMPARE(a.glyphs, b.glyphs);
                QCOMPARE(a.spaceAfter, b.spaceAfter);
                QCOMPARE(a.endsLine, b.endsLine);
            }
        }
    }
    QCOMPARE(readersRunning(), 0);

    // A locked document gives no pages at all.
    Run locked(Source::data(calendarpdf::lockedPdf()), Output::pageTexts, Limits());
    const Outcome& none = waitFor(locked);
    QVERIFY(none);
    QVERIFY(none->texts.isEmpty());
}

void TestPdfExtractionProcess::failuresNameTheirReason_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fileErrorKind");
    using K = ReadError::Kind;
    using F = OutsideFileError::Kind;
    QTest::newRow("junk bytes") << "junk" << int(K::notAPdf) << -1;
    QTest::newRow("empty file") << "empty" << int(K::notAPdf) << -1;
    QTest::newRow("one byte over the limit") << "large" << int(K::fileNotRead) << int(F::tooLarge);
    QTest::newRow("link to /dev/zero") << "zero" << int(K::fileNotRead) << int(F::notAFile);
    QTest::newRow("pipe") << "fifo" << int(K::fileNotRead) << int(F::notAFile);
    QTest::newRow("missing") << "missing" << int(K::fileNotRead) << int(F::unreadable);
    QTest::newRow("more pages than the limit") << "pages" << int(K::stopped) << -1;
}

void TestPdfExtractionProcess::failuresNameTheirReason()
{
    QFETCH(QString, what);
    QFETCH(int, kind);
    QFETCH(int, fileErrorKind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
    const qint64 limit = 1024;
    if (what == QLatin1String("junk"))
        writeFile(dir, QStringLiteral("chosen.pdf"), "plain text, not a PDF");
    else if (what == QLatin1String("empty"))
        writeFile(dir, QStringLiteral("chosen.pdf"), {});
    else if (what == QLatin1String("large"))
        writeFile(dir, QStringLiteral("chosen.pdf"), QByteArray(limit + 1, '%'));
    else if (what == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (what == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (what == QLatin1String("pages"))
        writeFile(dir, QStringLiteral("chosen.pdf"), calendarpdf::write(QList<calendarpdf::PageRuns>(4)));

    Limits limits;
    limits.maxPages = 3;
    Run run(Source::file(path, what == QLatin1String("pages") ? 1 << 20 : limit), Output::pageTexts, limits);
    const Outcome& outcome = waitFor(run);
    QVERIFY(!outcome);
    QCOMPARE(int(outcome.error().kind), kind);
    if (fileErrorKind >= 0) {
        QCOMPARE(int(outcome.error().fileError.kind), fileErrorKind);
        QCOMPARE(outcome.error().fileError.fileName, QStringLiteral("chosen.pdf"));
    }
    if (what == QLatin1String("pages"))
        QCOMPARE(outcome.error().stop, Stop::tooManyPages);
}

// One page that holds Poppler for minutes: the reading ends at its budget, with the reason, and its
// reader is gone.
void TestPdfExtractionProcess::endsAtTheBudgetWithoutWaitingForThePage()
{
    const std::chrono::milliseconds budget(1500);
    // Made before the clock starts: only the reading is timed.
    const QByteArray slowPage = calendarpdf::overlappingRuns(40'000);
    QElapsedTimer clock;
    clock.start();
    Run run(Source::data(slowPage), Output::pageTexts, limitsWithBudget(budget));
    const qint64 pid = run.processId();
    const Outcome& outcome = waitFor(run);
    const qint64 took = clock.elapsed();
    QVERIFY(!outcome);
    QCOMPARE(outcome.error().kind, ReadError::Kind::stopped);
    QCOMPARE(outcome.error().stop, Stop::outOfTime);
    QVERIFY2(took >= budget.count() - 50 && took < budget.count() + 1000, qPrintable(QString::number(took)));
    QCOMPARE(readersRunning(), 0);
    QVERIFY(processGone(pid));

    // The positioned words end there as well.
    Run words(Source::data(slowPage), Output::positionedPages, limitsWithBudget(budget));
    clock.restart();
    QVERIFY(!waitFor(words));
    QVERIFY(clock.elapsed() < budget.count() + 1000);
}

void TestPdfExtractionProcess::deletingTheRunEndsTheReaderAtOnce()
{
    auto run = std::make_unique<Run>(Source::data(calendarpdf::overlappingRuns(40'000)), Output::pageTexts,
                                     limitsWithBudget(std::chrono::minutes(10)));
    QSignalSpy progress(run.get(), &Run::progressed);
    QVERIFY(progress.wait(10'000)); // the page is being read
    QCOMPARE(readersRunning(), 1);
    const qint64 pid = run->processId();
    QVERIFY(pid > 0);
    QSignalSpy ended(run.get(), &Run::finished);

    QElapsedTimer clock;
    clock.start();
    run.reset();
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(readersRunning(), 0);
    QVERIFY(processGone(pid));
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 0);
}

void TestPdfExtractionProcess::tooMuchTextIsRefused()
{
    Limits limits;
    limits.maxOutputBytes = 40; // less than the text of the first page
    Run run(Source::data(smallPdf()), Output::pageTexts, limits);
    const Outcome& outcome = waitFor(run);
    QVERIFY(!outcome);
    QCOMPARE(outcome.error().kind, ReadError::Kind::stopped);
    QCOMPARE(outcome.error().stop, Stop::tooMuchText);
    QCOMPARE(readersRunning(), 0);
}

// The reader cannot take more memory than its cap: 80 MB of bytes do not fit under a cap of 150 MB,
// and fit under the usual one.
void TestPdfExtractionProcess::readerMemoryIsCapped()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any cap");
#endif
    const QByteArray bytes(80 * 1024 * 1024, ' ');
    Limits capped;
    capped.maxMemoryBytes = 150 * 1024 * 1024;
    Run run(Source::data(bytes), Output::pageTexts, capped);
    const Outcome& outcome = waitFor(run);
    QVERIFY(!outcome);
    QCOMPARE(outcome.error().kind, ReadError::Kind::outOfMemory);

    Run usual(Source::data(bytes), Output::pageTexts, Limits());
    const Outcome& read = waitFor(usual);
    QVERIFY(!read);
    QCOMPARE(read.error().kind, ReadError::Kind::notAPdf);
}

// A page whose content stream asks Poppler for a 200 MB row buffer (a predictor of 200 million
// columns): under a cap of 150 MB, Poppler's allocator fails inside the library, which prints
// "Out of memory" and aborts.
void TestPdfExtractionProcess::readerOutOfMemoryInsidePopplerSaysSo()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any cap");
#endif
    const QByteArray content = qCompress(QByteArray("BT ET")).mid(4); // the zlib stream alone
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) +
            " /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 200000000 >> >>\nstream\n" +
            content + "\nendstream",
    };
    const QByteArray pdf = calendarpdf::assemble(objects);

    Limits capped;
    capped.maxMemoryBytes = 150 * 1024 * 1024;
    Run run(Source::data(pdf), Output::pageTexts, capped);
    const Outcome& outcome = waitFor(run);
    QVERIFY(!outcome);
    QCOMPARE(outcome.error().kind, ReadError::Kind::outOfMemory);
}

// A reader that is missing, cannot start, runs out of memory (in our code or inside Poppler), is
// killed, crashes or ends without its last frame says so; it is never taken for a file that is not
// a PDF.
void TestPdfExtractionProcess::readerEndingWithoutAnAnswerSaysWhy_data()
{
    QTest::addColumn<QString>("reader"); // a shell script's body in place of the reader; see below
    QTest::addColumn<int>("kind");
    using K = ReadError::Kind;
    QTest::newRow("no reader installed") << "(none)" << int(K::readerMissing);
    QTest::newRow("reader cannot be started") << "(not executable)" << int(K::readerNotStarted);
    QTest::newRow("out of memory") << "exit 3" << int(K::outOfMemory);
    // Poppler's allocator prints these words and aborts when an allocation fails.
    QTest::newRow("out of memory inside Poppler")
        << "echo 'Out of memory' >&2; kill -ABRT $$" << int(K::outOfMemory);
    QTest::newRow("out of memory inside Poppler after a megabyte of warnings")
        << "yes 'Syntax Error (12): Illegal character' | head -n 25000 >&2; echo 'Out of memory' >&2; "
           "kill -ABRT $$"
        << int(K::outOfMemory);
    QTest::newRow("aborted with other last words")
        << "echo 'Out of memory' >&2; echo 'Internal Error' >&2; kill -ABRT $$" << int(K::readerStopped);
    QTest::newRow("the words without the abort")
        << "echo 'Out of memory' >&2; exit 0" << int(K::readerStopped);
    QTest::newRow("killed") << "kill -KILL $$" << int(K::readerStopped);
    QTest::newRow("crashed") << "kill -SEGV $$" << int(K::readerStopped);
    QTest::newRow("ended without its last frame") << "exit 0" << int(K::readerStopped);
    QTest::newRow("ended with another status") << "exit 1" << int(K::readerStopped);
}

void TestPdfExtractionProcess::readerEndingWithoutAnAnswerSaysWhy()
{
    QFETCH(QString, reader);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString pdf = writeFile(dir, QStringLiteral("chosen.pdf"), smallPdf());
    QString program;
    if (reader != QLatin1String("(none)")) {
        program = writeFile(dir, QStringLiteral("reader"), "#!/bin/sh\n" + reader.toUtf8() + '\n');
        if (reader != QLatin1String("(not executable)"))
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    }
    setReaderProgramForTesting(program);
    const auto restore = qScopeGuard([] { setReaderProgramForTesting(std::nullopt); });
    Run run(Source::file(pdf, 1 << 20), Output::pageTexts, Limits());
    const Outcome& outcome = waitFor(run);
    QVERIFY(!outcome);
    QCOMPARE(int(outcome.error().kind), kind);
    QCOMPARE(readersRunning(), 0);
}

void TestPdfExtractionProcess::killedReaderIsNotCalledNotAPdf()
{
    Run run(Source::data(calendarpdf::overlappingRuns(40'000)), Output::pageTexts,
            limitsWithBudget(std::chrono::minutes(10)));
    QSignalSpy progress(&run, &Run::progressed);
    QVERIFY(progress.wait(10'000)); // the page is being read
    QCOMPARE(::kill(pid_t(run.processId()), SIGKILL), 0);
    const Outcome& outcome = waitFor(run);
    QVERIFY(!outcome);
    QCOMPARE(outcome.error().kind, ReadError::Kind::readerStopped);
    QCOMPARE(readersRunning(), 0);
}

// What comes from the reader is never trusted with an allocation or read past its frame.
void TestPdfExtractionProcess::damagedFramesAreRefused()
{
    namespace Frames = PdfExtraction::Frames;
    const auto page = *PdfPositionedText::readPages(smallPdf());
    const QByteArray frame = Frames::page(page.first());
    const QByteArray payload = frame.mid(Frames::headerBytes);
    QVERIFY(Frames::readPage(payload));

    // present (1 byte), box (32 bytes), then the word count, and the first word's text and bounds
    // before its glyph count.
    const qsizetype wordCount = 1 + 32;
    const qsizetype firstText = wordCount + 4;
    const quint32 textBytes = qFromBigEndian<quint32>(payload.constData() + firstText);
    const qsizetype glyphCount = firstText + 4 + qsizetype(textBytes) + 32;
    const auto withCount = [&](qsizetype at, quint32 count) {
        QByteArray damaged = payload;
        qToBigEndian(count, damaged.data() + at);
        return damaged;
    };
    QVERIFY(!Frames::readPage(withCount(wordCount, 0x7fffffff)));
    QVERIFY(!Frames::readPage(withCount(glyphCount, 0x7fffffff)));
    QVERIFY(!Frames::readPage(withCount(glyphCount, 0xffffffff)));
    QVERIFY(!Frames::readPage(payload.chopped(1)));
    QVERIFY(!Frames::readPage(payload + '\0'));
    QVERIFY(!Frames::readStopped(Frames::encode(Frames::Tag::stopped, QByteArray(4, '\x7f')).mid(5)));

    Frames::Reader reader(payload.size() - 1);
    reader.append(frame);
    QVERIFY(!reader.next());
    QVERIFY(reader.oversized());
    Frames::Reader exact(payload.size());
    exact.append(frame.left(frame.size() - 1));
    QVERIFY(!exact.next());
    exact.append(frame.right(1));
    QCOMPARE(exact.next()->payload, payload);
}

QTEST_GUILESS_MAIN(TestPdfExtractionProcess)
#include "tst_pdfextractionprocess.moc"
