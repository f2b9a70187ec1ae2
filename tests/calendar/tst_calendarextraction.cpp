/*
 * Tests the import of academic calendars from PDFs. It covers reading "Mon D, YYYY" dates out of
 * plain text and out of positioned words on three-column pages, and PDFs written two ways. It also
 * checks that damaged or foreign documents fail with the expected message, that background reading
 * answers on the caller's thread, and that page, time, size and reader-process limits are
 * enforced. Expected results are compared as string lists built by the summary helpers, so a
 * mismatch shows the differing dates and titles directly. Synthetic pages give every glyph a fixed
 * advance, so the column and edge cases below can be placed to the point.
 */
#include "CalendarPdf.h"
#include "calendar/AcademicCalendarImport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

using namespace AcademicCalendarImport;
using PdfPositionedText::Page;

namespace {

// One event as "yyyy-MM-dd|title", with "|selected" for a key date: compact enough for tables.
QStringList summary(const QList<AcademicEvent>& events)
{
    QStringList lines;
    for (const AcademicEvent& event : events) {
        // Only the calendar day goes into the line; eventText checks separately that the time is
        // local midnight.
        QString line = event.date.date().toString(Qt::ISODate) + QLatin1Char('|') + event.title;
        // The flag is read from the event as the parser set it, unlike the Entry overload, which
        // recomputes it from the title.
        if (event.selected)
            line += QStringLiteral("|selected");
        lines << line;
    }
    return lines;
}

// Expected side of a comparison: a calendarpdf entry is marked selected exactly when
// AcademicEvent::isKeyDate accepts its title, which is what an import is expected to have done.
QStringList summary(const QList<calendarpdf::Entry>& entries)
{
    QStringList lines;
    for (const calendarpdf::Entry& entry : entries) {
        QString line = entry.date.toString(Qt::ISODate) + QLatin1Char('|') + entry.title;
        if (AcademicEvent::isKeyDate(entry.title))
            line += QStringLiteral("|selected");
        lines << line;
    }
    return lines;
}

// A failed result becomes the single line "error: <text>", so a test that expects events fails
// with the error message in its diff instead of dereferencing an empty result.
QStringList summary(const EventsResult& result)
{
    return result ? summary(*result) : QStringList{QStringLiteral("error: ") + result.error().text()};
}

// Taken by value so the caller's list stays in generation order. The stable sort keeps entries of
// the same day in their original order, which matches the parser's stable ordering checked by the
// "sorted by date, stable" row.
QStringList sortedByDate(QList<calendarpdf::Entry> entries)
{
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const calendarpdf::Entry& a, const calendarpdf::Entry& b) { return a.date < b.date; });
    return summary(entries);
}

// A line of a synthetic page: its glyphs are `advance` points wide and 8 points tall, standing on y.
struct Line {
    double x;
    double y;
    QString text;
    // With the default advance, an 11-character date such as "Sep 2, 2025" is 55 points wide, the
    // width the column-edge rows are computed from.
    double advance = 5;
};

// A synthetic US Letter page; the lines come in the given reading order.
Page page(const QList<Line>& lines)
{
    Page result;
    // 612 by 792 points is US Letter; the three 204-point columns in the tests divide this width.
    result.box = QRectF(0, 0, 612, 792);
    for (const Line& line : lines) {
        double x = line.x;
        // Words are split on single spaces, so two spaces in a row would give an empty word with
        // no glyphs.
        const QStringList words = line.text.split(QLatin1Char(' '));
        for (qsizetype w = 0; w < words.size(); ++w) {
            PdfPositionedText::Word word;
            word.text = words.at(w);
            for (qsizetype i = 0; i < word.text.size(); ++i)
                word.glyphs << QRectF(x + i * line.advance, line.y, line.advance, 8);
            word.bounds = QRectF(x, line.y, line.advance * word.text.size(), 8);
            // Every word but the last is followed by a space, and only the last ends the line, so
            // each Line becomes exactly one text line.
            word.spaceAfter = w + 1 < words.size();
            word.endsLine = w + 1 == words.size();
            result.words << word;
            // The next word starts one advance after this one ends: "Sep" at 10 ends at 25, so
            // "2," starts at 30.
            x += line.advance * (word.text.size() + 1);
        }
    }
    return result;
}

QByteArray pdfOf(const QList<calendarpdf::PageRuns>& pages)
{
    // Writes the runs with the calendarpdf writer, the reference against which painted PDFs are
    // compared.
    return calendarpdf::write(pages);
}

// Draws text runs with QPainter into a PDF of Letter pages (embedded fonts, as office software writes).
QByteArray paintedPdf(const QList<calendarpdf::PageRuns>& pages, double scale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi a painter unit is one PDF point, so run coordinates can be used as they are.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const calendarpdf::Run& run : pages.at(p)) {
            QFont font(QStringLiteral("DejaVu Sans Condensed"));
            // scale shrinks every run's font; the painted test uses 0.85 so bold dates fit their
            // 60-point slot.
            font.setPointSizeF(run.size * scale);
            font.setBold(run.bold);
            painter.setFont(font);
            // Runs give y upward from the page bottom, while QPainter measures downward from the
            // top, hence 792 - y.
            painter.drawText(QPointF(run.x, 792 - run.y), run.text);
        }
    }
    // Ending the painter finishes the PDF before the buffer's bytes are returned.
    painter.end();
    return bytes;
}

} // namespace

class TestCalendarExtraction : public QObject {
    Q_OBJECT

private slots:
    void eventText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("two runs") << "Jan 5, 2026 Classes begin Jan 9, 2026 Last day to add/drop"
                                  << QStringList{"2026-01-05|Classes begin",
                                                 "2026-01-09|Last day to add/drop|selected"};
        QTest::newRow("text before the first date is ignored")
            << "Spring term\nJan 5, 2026  Classes\n   begin" << QStringList{"2026-01-05|Classes begin"};
        QTest::newRow("blank description gives nothing, the next date is read")
            << "Jan 5, 2026 \n\t Jan 9, 2026 Reading week" << QStringList{"2026-01-09|Reading week"};
        // The second date ends the first description, so the text before it stays with Sep 2 and
        // the rest goes to Dec 8.
        QTest::newRow("a date inside a description splits it")
            << "Sep 2, 2025 Classes begin; exams from Dec 8, 2025 onward"
            << QStringList{"2025-09-02|Classes begin; exams from", "2025-12-08|onward"};
        QTest::newRow("sorted by date, stable")
            << "Mar 2, 2026 B Jan 9, 2026 A Mar 2, 2026 C"
            << QStringList{"2026-01-09|A", "2026-03-02|B", "2026-03-02|C"};
        // Line breaks may stand where spaces do inside a date, and a two-digit day with a leading
        // zero is read.
        QTest::newRow("leading zero and line breaks inside the date")
            << "Sep 05, 2025 One Sep\n6,\n2025 Two" << QStringList{"2025-09-05|One", "2025-09-06|Two"};
        QTest::newRow("a day the month lacks drops its text")
            << "Feb 30, 2026 Nothing Mar 1, 2026 Something" << QStringList{"2026-03-01|Something"};
        // Rejected forms: a four-letter or upper-case month, no comma, no space after the comma, a
        // two-digit year, a letter glued before the month, and a five-digit year. None of them
        // yields an event.
        QTest::newRow("not dates") << "Sept 5, 2025 a SEP 5, 2025 b Sep 5 2025 c Sep 5,2025 d Sep 5, 25 e "
                                      "xSep 5, 2025 f Sep 5, 20255"
                                   << QStringList{};
    }

    void eventText()
    {
        QFETCH(QString, text);
        // The source URL given here must reach every event unchanged.
        const QList<AcademicEvent> events = parseEventText(text, QStringLiteral("https://a.example/c.pdf"));
        QTEST(summary(events), "events");
        for (const AcademicEvent& event : events) {
            QCOMPARE(event.sourceURL, QStringLiteral("https://a.example/c.pdf"));
            QCOMPARE(event.date, event.date.date().startOfDay()); // local midnight
            // Parsed events carry a fresh non-null id and no originals; those are set only by
            // reconciliation.
            QVERIFY(!event.id.isNull() && !event.originalTitle && !event.originalDate);
        }
    }

    void threeColumnPage()
    {
        // Dates are 11 glyphs (55 points) wide. Column 0: 0–204, column 1: 204–408, column 2: 408–612.
        const Page calendar = page({
            {40, 760, "Academic Calendar 2025-2026"}, // above every date: nobody's title
            // Column 1 is listed bottom-up: dates are ordered top-down by position, not by text order.
            {214, 600, "Oct 1, 2025"},
            {274, 600, "Midterm grades due"},
            {214, 700, "Sep 9, 2025"},
            {274, 700, "USA: Labor Day"},
            {274, 690, "(no classes)"},
            {2, 700, "*"}, // a marker left of a date
            {10, 700, "Sep 2, 2025"},
            {70, 700, "Classes begin for all"},
            {70, 690, "programmes"},
            {10, 650, "Sep 3, 2025"},
            {70, 650, "Last day to add/drop"},
            {418, 700, "Nov 3, 2025"},
            {478, 700, "Registration period"},
            {478, 690, "opens"},
            {290, 20, "Page 1"}, // in column 1 below its last date: becomes part of that title
        });
        // The header above every date is dropped, and the "*" left of a date is not part of any
        // title. Lines under a description join it with a space. Events come out ordered by date
        // across all columns.
        const auto events = parsePages({calendar}, QStringLiteral("src"));
        QCOMPARE(summary(events), QStringList({
                                      "2025-09-02|Classes begin for all programmes",
                                      "2025-09-03|Last day to add/drop|selected",
                                      "2025-09-09|USA: Labor Day (no classes)",
                                      "2025-10-01|Midterm grades due Page 1",
                                      "2025-11-03|Registration period opens|selected",
                                  }));
    }

    void columnEdges_data()
    {
        // Each row pairs lines to place on one page with the expected summaries.
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QStringList>("events");

        const Line kept{10, 700, "Sep 2, 2025"};
        const Line keptTitle{70, 700, "Kept"};
        const QList<Line> keptInColumnOne{{214, 700, "Sep 2, 2025"}, {274, 700, "Kept"}};
        const QList<Line> keptInColumnTwo{{418, 700, "Sep 2, 2025"}, {478, 700, "Kept"}};
        // The date at 148.5 ends at 203.5, within a point of column 0's right edge at 204, so it
        // is skipped. The "Kept" entry makes sure the page still yields one event instead of the
        // no-events error.
        QTest::newRow("date ending within a point of its column's right edge is skipped")
            << keptInColumnOne + QList<Line>{{148.5, 600, "Sep 3, 2025"}} << QStringList{"2025-09-02|Kept"};
        // 176.5 + 55 / 2 = 204, exactly column 1's left edge, so the date is read in column 1 and
        // takes the description at 240.
        QTest::newRow("midpoint on a column's left edge belongs to that column")
            << keptInColumnTwo + QList<Line>{{176.5, 600, "Sep 3, 2025"}, {240, 600, "Column one"}}
            << QStringList{"2025-09-02|Kept", "2025-09-03|Column one"};
        // 584.5 + 27.5 = 612, column 2's right edge, which no column includes, so only "Kept" is
        // read.
        QTest::newRow("midpoint on the third column's right edge belongs to none")
            << keptInColumnOne + QList<Line>{{584.5, 600, "Sep 3, 2025"}} << QStringList{"2025-09-02|Kept"};
        QTest::newRow("a date inside a description starts an entry of its own")
            << QList<Line>{kept, {70, 700, "Classes begin; exams"}, {70, 690, "from Dec 8, 2025 onward"}}
            << QStringList{"2025-09-02|Classes begin; exams", "2025-12-08|onward"};
        // Sep 4 sits 12 points below Kept's line; its description "Second" must start a new entry,
        // not continue "Kept".
        QTest::newRow("the next entry's first line is not in the band")
            << QList<Line>{kept, keptTitle, {10, 688, "Sep 4, 2025"}, {70, 688, "Second"}}
            << QStringList{"2025-09-02|Kept", "2025-09-04|Second"};
        // "under" lies below the date in the date's own x range, not to its right, so Sep 3 has no
        // description and is dropped.
        QTest::newRow("a date with nothing to its right gives nothing")
            << QList<Line>{kept, keptTitle, {10, 600, "Sep 3, 2025"}, {10, 590, "under"}}
            << QStringList{"2025-09-02|Kept"};
    }

    void columnEdges()
    {
        QFETCH(QList<Line>, lines);
        // An empty source string is accepted.
        QTEST(summary(parsePages({page(lines)}, {})), "events");
    }

    void sameDayOnTwoPagesKeepsPageOrder()
    {
        // The first entry is in column 2 of page one and the second in column 0 of page two.
        // Same-day entries keep page order, and the missing page between them is skipped without
        // error.
        const Page first = page({{418, 700, "Sep 2, 2025"}, {478, 700, "First page"}});
        const Page second = page({{10, 700, "Sep 2, 2025"}, {70, 700, "Second page"}});
        QCOMPARE(summary(parsePages({first, std::nullopt, second}, {})),
                 QStringList({"2025-09-02|First page", "2025-09-02|Second page"}));
    }

    void pagesWithoutDatesHaveNoEvents()
    {
        // The full month name "September" is not a recognised date, so the page gives no events
        // and the noEvents error.
        const auto none =
            parsePages({page({{10, 700, "September 2, 2025 Classes begin"}}), std::nullopt}, {});
        QVERIFY(!none);
        QCOMPARE(none.error(), ImportError::noEvents());
        // An empty page list fails as well.
        QVERIFY(!parsePages({}, {}));
    }

    void generatedCalendarPdf()
    {
        const calendarpdf::Calendar calendar = calendarpdf::threeColumnCalendar(3);
        // The whole pipeline from PDF bytes must reproduce exactly the entries the generator
        // placed, sorted by date.
        const auto events =
            parsePDF(pdfOf(calendar.pages), QStringLiteral("https://r.example/academic-calendar.pdf"));
        QCOMPARE(summary(events), sortedByDate(calendar.entries));
        for (const AcademicEvent& event : *events)
            QCOMPARE(event.sourceURL, QStringLiteral("https://r.example/academic-calendar.pdf"));
    }

    void paintedCalendarPdfGivesTheSameEvents()
    {
        const calendarpdf::Calendar calendar = calendarpdf::threeColumnCalendar(2);
        // Dates must end before the descriptions start, 60 points to their right.
        QFont bold(QStringLiteral("DejaVu Sans Condensed"));
        // 8 * 0.85 matches the size and scale paintedPdf uses for the dates.
        bold.setPointSizeF(8 * 0.85);
        bold.setBold(true);
        QByteArray scratch;
        QBuffer buffer(&scratch);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter device(&buffer);
        device.setResolution(72);
        // Measured against a 72 dpi QPdfWriter, so the width is in points, the same units as the
        // painted page.
        const double width = QFontMetricsF(bold, &device).horizontalAdvance(QStringLiteral("Sep 30, 2025"));
        QVERIFY2(width < 58, qPrintable(QString::number(width)));

        const auto fromPaint = parsePDF(paintedPdf(calendar.pages, 0.85), QString());
        QCOMPARE(summary(fromPaint), sortedByDate(calendar.entries));
        // Painted and generated PDFs of the same runs must give identical events.
        QCOMPARE(summary(fromPaint), summary(parsePDF(pdfOf(calendar.pages), QString())));
    }

    void otherDocumentsFailCleanly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("outcome");

        const QString noEvents = ImportError::noEvents().text();
        const QString unreadable = ImportError::unreadablePDF().text();

        // A list with each description at the left and its date flush right: nothing lies right of a date.
        calendarpdf::PageRuns list;
        list << calendarpdf::Run{36, 750, QStringLiteral("Important dates, fall 2025"), 14, true};
        const char* titles[] = {"Classes begin", "Last day to add/drop", "Labor Day",
                                "Withdrawal period ends"};
        for (int i = 0; i < 4; ++i) {
            // Descriptions stand at x 36 and their dates at 520, with nothing to a date's right,
            // so no date gets a title.
            list << calendarpdf::Run{36, 700.0 - 20 * i, QString::fromLatin1(titles[i]), 10}
                 << calendarpdf::Run{520, 700.0 - 20 * i, QStringLiteral("Sep %1, 2025").arg(i + 2), 10};
        }
        QTest::newRow("dates right of their descriptions") << pdfOf({list}) << noEvents;

        calendarpdf::PageRuns table;
        // A weekday with a full month name and a numeric date are both not the accepted form.
        table << calendarpdf::Run{36, 700, QStringLiteral("Tuesday, September 2, 2025"), 10}
              << calendarpdf::Run{250, 700, QStringLiteral("Classes begin"), 10}
              << calendarpdf::Run{36, 680, QStringLiteral("9/8/2025"), 10}
              << calendarpdf::Run{250, 680, QStringLiteral("Last day to add/drop"), 10};
        QTest::newRow("full month names and numeric dates") << pdfOf({table}) << noEvents;

        // The scope destroys the painter and writer before the row is added, so the image-only PDF
        // is complete in scanned.
        QByteArray scanned;
        {
            QBuffer buffer(&scanned);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            QImage image(200, 100, QImage::Format_RGB32);
            image.fill(Qt::white);
            painter.drawImage(QPointF(0, 0), image);
        }
        QTest::newRow("scanned pages without text") << scanned << noEvents;
        // A locked PDF reads as having no events, not as unreadable.
        QTest::newRow("password-protected") << calendarpdf::lockedPdf() << noEvents;
        QTest::newRow("not a PDF") << QByteArray("<html><body>Sep 2, 2025 Classes begin</body></html>")
                                   << unreadable;
        QTest::newRow("empty") << QByteArray() << unreadable;
        // A header with nothing after it is unreadable, not empty of events.
        QTest::newRow("PDF header only") << QByteArray("%PDF-1.7\n%%EOF\n") << unreadable;
    }

    void otherDocumentsFailCleanly()
    {
        QFETCH(QByteArray, bytes);
        const auto result = parsePDF(bytes, QString());
        QVERIFY(!result);
        QTEST(result.error().text(), "outcome");
    }

    void damagedPdfNeverCrashes()
    {
        const QByteArray pdf = pdfOf(calendarpdf::threeColumnCalendar(2).pages);
        // Truncated to a quarter, a half, and 40 bytes short of the end; each must succeed or fail
        // with one of the two import errors.
        for (const qsizetype length : {pdf.size() / 4, pdf.size() / 2, pdf.size() - 40}) {
            const auto result = parsePDF(pdf.left(length), QString());
            QVERIFY(result || result.error() == ImportError::unreadablePDF() ||
                    result.error() == ImportError::noEvents());
        }
        QByteArray scrambled = pdf;
        // Flips bits in every 97th byte from offset 200 on; only the absence of a crash is
        // checked.
        for (qsizetype i = 200; i < scrambled.size(); i += 97)
            scrambled[i] = char(scrambled.at(i) ^ 0x5A);
        (void)parsePDF(scrambled, QString());
    }

    void backgroundReadingAnswersOnTheCallersThread()
    {
        const calendarpdf::Calendar calendar = calendarpdf::threeColumnCalendar(1);
        QObject context;
        std::optional<ImportResult> received;
        QThread* answeredOn = nullptr;
        // The callback gets the result through the context object; QTRY_VERIFY spins the event
        // loop until it arrives.
        parsePDFInBackground(pdfOf(calendar.pages), QStringLiteral("s"), &context,
                             [&](const ImportResult& r) {
                                 received = r;
                                 answeredOn = QThread::currentThread();
                             });
        QTRY_VERIFY(received.has_value());
        // The answer must run on the test's thread, not on the thread that read the PDF.
        QCOMPARE(answeredOn, QThread::currentThread());
        QCOMPARE(received->value().size(), calendar.entries.size());

        // A context gone before the answer: nothing is called.
        bool called = false;
        auto* gone = new QObject;
        parsePDFInBackground(pdfOf(calendar.pages), {}, gone, [&](const ImportResult&) { called = true; });
        delete gone;
        // 300 ms gives a late answer time to arrive; with its context deleted, the callback must
        // stay uncalled.
        QTest::qWait(300);
        QVERIFY(!called);
    }

    // The page limit is checked before any page is read, the time budget and a cancel before every
    // page; each ends the reading with its own error.
    void readingStopsAtItsLimits()
    {
        // maxCalendarPages + 1 empty pages, one over the page limit in the Pace below.
        const QByteArray tooLong = pdfOf(QList<calendarpdf::PageRuns>(maxCalendarPages + 1));
        PdfExtraction::Pace unhurried({maxCalendarPages, std::chrono::minutes(1)});
        const EventsResult refused = parsePDF(tooLong, QString(), unhurried);
        QVERIFY(!refused);
        QCOMPARE(refused.error(), ImportError::tooManyPages());
        QCOMPARE(refused.error().text(), QStringLiteral("The calendar has more than 500 pages, so it was not "
                                                        "read. The existing calendar has not been changed."));

        const QByteArray calendar = pdfOf(calendarpdf::threeColumnCalendar(2).pages);
        QList<int> pages;
        PdfExtraction::Pace counted({maxCalendarPages, std::chrono::minutes(1)}, {},
                                    [&](int page, int count) { pages.append(page * 10 + count); });
        QVERIFY(parsePDF(calendar, QString(), counted));
        // 12 and 22 mean page 1 of 2 and page 2 of 2, so the callback runs once per page, in
        // order.
        QCOMPARE(pages, (QList<int>{12, 22}));

        // A zero time budget is already spent before the first page.
        PdfExtraction::Pace spent({maxCalendarPages, std::chrono::milliseconds(0)});
        QCOMPARE(parsePDF(calendar, QString(), spent).error(), ImportError::tookTooLong());
        // A cancel flag that is already true stops reading before the first page.
        PdfExtraction::Pace cancelled({maxCalendarPages, std::chrono::minutes(1)},
                                      std::make_shared<const std::atomic<bool>>(true));
        QCOMPARE(parsePDF(calendar, QString(), cancelled).error(), ImportError::cancelled());

        // A chosen file too long to read is refused in the background with the same error.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("calendar.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tooLong);
        file.close();
        QObject context;
        std::optional<ImportResult> received;
        // Default limits are used here, and their page limit refuses the same file.
        importChosenPDF(file.fileName(), &context, [&](const ImportResult& r) { received = r; });
        QTRY_VERIFY(received.has_value());
        QCOMPARE(received->error().importError, ImportError::tooManyPages());
    }

    void chosenFile()
    {
        QTemporaryDir dir;
        const QByteArray pdf = pdfOf(calendarpdf::threeColumnCalendar(1).pages);
        const QString path = dir.filePath(QStringLiteral("calendar.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();

        QObject context;
        const auto import = [&](const QString& chosen, qint64 maxBytes) {
            std::optional<ImportResult> received;
            Limits limits;
            limits.maxBytes = maxBytes;
            importChosenPDF(
                chosen, &context, [&](const ImportResult& r) { received = r; }, limits);
            // qWaitFor gives up after its default timeout; the lambda then returns a failure named
            // "no answer" so the checks below fail readably.
            if (!QTest::qWaitFor([&] { return received.has_value(); }))
                return ImportResult(fail(ImportFailure(QStringLiteral("no answer"))));
            return *received;
        };

        // A byte limit equal to the file size still reads it.
        const ImportResult read = import(path, pdf.size());
        QVERIFY(read);
        QVERIFY(!read->isEmpty());
        // A chosen file has no source URL, unlike a download.
        QVERIFY(std::all_of(read->begin(), read->end(),
                            [](const AcademicEvent& e) { return e.sourceURL.isEmpty(); }));

        // One byte under the file size is refused before reading. importError stays unset because
        // this failure concerns the file, not the import.
        const ImportResult tooLarge = import(path, pdf.size() - 1);
        QVERIFY(!tooLarge);
        QVERIFY(!tooLarge.error().importError);
        QCOMPARE(
            tooLarge.error().text(),
            QStringLiteral("\u201Ccalendar.pdf\u201D is larger than %1 bytes, the most that is read from it.")
                .arg(pdf.size() - 1));

        // A missing file fails with a message that names it.
        const ImportResult missing = import(dir.filePath(QStringLiteral("gone.pdf")), pdf.size());
        QVERIFY(!missing);
        QVERIFY(!missing.error().importError);
        QVERIFY2(missing.error().text().contains(QStringLiteral("gone.pdf")),
                 qPrintable(missing.error().text()));
    }

    // What was chosen is never called downloaded; each refusal names its reason.
    void chosenFileMessages_data()
    {
        QTest::addColumn<QString>("file"); // "junk", "empty", "large", "zero", "fifo"
        QTest::addColumn<QString>("message");
        const QString notAPdf = QStringLiteral("The chosen calendar could not be read as a PDF.");
        const QString notAFile =
            QStringLiteral("\u201Cchosen.pdf\u201D is not a regular file, so it was not read.");
        QTest::newRow("junk") << "junk" << notAPdf;
        QTest::newRow("empty") << "empty" << notAPdf;
        QTest::newRow("over 50 MB")
            << "large"
            << QStringLiteral("\u201Cchosen.pdf\u201D is larger than 50 MB, the most that is read from it.");
        QTest::newRow("link to /dev/zero") << "zero" << notAFile;
        QTest::newRow("pipe") << "fifo" << notAFile;
    }

    void chosenFileMessages()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
        // A symlink to /dev/zero and a named pipe are both refused as not regular files.
        if (file == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (file == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile written(path);
            QVERIFY(written.open(QIODevice::WriteOnly));
            if (file == QLatin1String("junk"))
                written.write("<html>not a calendar</html>");
            else if (file == QLatin1String("large"))
                QVERIFY(written.resize(Limits().maxBytes + 1));
        }
        QObject context;
        std::optional<ImportResult> received;
        importChosenPDF(path, &context, [&](const ImportResult& r) { received = r; });
        // A 30-second timeout allows for a slow reader process.
        QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), 30'000);
        QVERIFY(!*received);
        QCOMPARE(received->error().text(), message);
    }

    // A reader that ran out of memory (or crashed, or is missing) is never called a file that is
    // not a PDF, downloaded or chosen.
    void readerFailureNamesItsCause()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4 whatever");
        pdf.close();
        QFile reader(dir.filePath(QStringLiteral("reader")));
        QVERIFY(reader.open(QIODevice::WriteOnly));
        // The script exits with status 3, which the import must report as running out of memory.
        reader.write("#!/bin/sh\nexit 3\n"); // as the reader ends when it runs out of memory
        reader.close();
        QVERIFY(reader.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        // Both imports below run this script as the PDF reader.
        PdfExtraction::setReaderProgramForTesting(reader.fileName());
        QObject context;
        std::optional<ImportResult> chosen;
        std::optional<ImportResult> downloaded;
        importChosenPDF(path, &context, [&](const ImportResult& r) { chosen = r; });
        parsePDFInBackground("%PDF-1.4", QStringLiteral("https://r.example/a.pdf"), &context,
                             [&](const ImportResult& r) { downloaded = r; });
        QTRY_VERIFY_WITH_TIMEOUT(chosen.has_value() && downloaded.has_value(), 30'000);
        // The default reader is restored before the checks, so a failing comparison cannot leave
        // the replacement in place for later tests.
        PdfExtraction::setReaderProgramForTesting(std::nullopt);
        const QString outOfMemory = QStringLiteral(
            "The PDF reader ran out of memory, so the calendar was not read. The existing calendar has not "
            "been changed.");
        // Chosen and downloaded inputs get the same reader error, with no "not a PDF" wording.
        for (const std::optional<ImportResult>& received : {chosen, downloaded}) {
            QVERIFY(!*received);
            QCOMPARE(received->error().importError,
                     ImportError::readerFailed(PdfExtraction::ReadError::Kind::outOfMemory));
            QCOMPARE(received->error().text(), outOfMemory);
        }
        QCOMPARE(ImportError::readerFailed(PdfExtraction::ReadError::Kind::readerMissing).text(),
                 QStringLiteral("The PDF reader could not be started because the installation is incomplete "
                                "(orvane-pdf-reader is missing), so the calendar was not read. The existing "
                                "calendar has not been changed."));
        QCOMPARE(
            ImportError::readerFailed(PdfExtraction::ReadError::Kind::readerStopped).text(),
            QStringLiteral("The PDF reader stopped unexpectedly, so the calendar was not read. The existing "
                           "calendar has not been changed."));
    }

    // A page that holds Poppler for minutes ends the import at the budget, with the time message.
    void heldPageEndsAtTheBudget()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("held.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(calendarpdf::overlappingRuns(40'000));
        file.close();
        Limits limits;
        // A 1.5-second budget; the run must end within 2.5 seconds even though the page holds the
        // reader far longer.
        limits.reading.timeBudget = std::chrono::milliseconds(1500);
        QObject context;
        std::optional<ImportResult> received;
        QElapsedTimer clock;
        clock.start();
        importChosenPDF(
            file.fileName(), &context, [&](const ImportResult& r) { received = r; }, limits);
        QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), 10'000);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!*received);
        QCOMPARE(received->error().importError, ImportError::tookTooLong());
        // Once the import has answered, no reader process may still be running.
        QCOMPARE(PdfExtraction::readersRunning(), 0);
    }

    // A downloaded body that is not a PDF keeps the download's own message.
    void downloadedJunkIsCalledDownloaded()
    {
        QObject context;
        std::optional<ImportResult> received;
        parsePDFInBackground("<html>not a calendar</html>", QStringLiteral("https://r.example/a.pdf"),
                             &context, [&](const ImportResult& r) { received = r; });
        QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), 30'000);
        QVERIFY(!*received);
        // Downloaded bytes that are not a PDF are unreadablePDF, and the message calls them
        // downloaded.
        QCOMPARE(received->error().importError, ImportError::unreadablePDF());
        QCOMPARE(received->error().text(),
                 QStringLiteral("The downloaded calendar could not be read as a PDF."));
    }
};

QTEST_MAIN(TestCalendarExtraction)
#include "tst_calendarextraction.moc"
