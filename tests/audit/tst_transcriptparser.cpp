/*
 * Parses transcript text and checks the result against expected lines. Each text comes from a
 * golden data file, an inline table row, or a PDF built from a golden file and read back.
 * `describe` flattens each parse result into one string per student name, program, course and
 * warning, so a whole result is checked with one `QCOMPARE`. The PDF case puts each row's trailing
 * result words in their own right-hand columns and expects `transcriptTextFromPdf` to rebuild text
 * that parses to the same lines. The term and transfer-institution line helpers are also checked
 * on their own, line by line.
 */
#include "audit/TranscriptImport.h"
#include "audit/TranscriptParser.h"

#include "CalendarPdf.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The name is appended to the compile-time data root plus the transcripts subfolder as given, with
// no separator added or checked.
QString dataPath(const QString& name)
{
    return QStringLiteral(ORVANE_TEST_DATA "/transcripts/") + name;
}

QByteArray readData(const QString& name)
{
    QFile file(dataPath(name));
    // `qFatal` ends the whole test run, not just the current row, so a missing data file stops
    // every later test too.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return file.readAll();
}

// One line per finding, in the golden files' form: the header values, then each course as
// "code | title | term | credits | grade | status" (and " | institution | notes" for transfer
// credit), then each warning.
QStringList describe(const TranscriptParseResult& result)
{
    QStringList lines;
    if (!result.studentName.isEmpty())
        lines << QStringLiteral("name: ") + result.studentName;
    if (!result.program.isEmpty())
        lines << QStringLiteral("program: ") + result.program;
    for (const ParsedTranscriptCourse& c : result.courses) {
        // Credits go through `decimalText`, so a transcript's "3.000" appears as "3" and "1.5"
        // stays "1.5" in the expected lines. The status shows as its title, such as "Completed".
        QStringList fields{c.subject + u' ' + c.number, c.title, c.term,
                           decimalText(c.credits),      c.grade, title(c.status)};
        // The two fields are added as a pair when either one is set. A transfer row with notes but
        // no institution therefore reads "| Transfer | 3 | A | Completed |  | Accepted transfer
        // credit.", with an empty field between the bars.
        if (!c.sourceInstitution.isEmpty() || !c.notes.isEmpty())
            fields << c.sourceInstitution << c.notes;
        lines << QStringLiteral("course: ") + fields.join(QStringLiteral(" | "));
    }
    for (const QString& warning : result.warnings)
        lines << QStringLiteral("warning: ") + warning;
    return lines;
}

QStringList describe(const QString& text)
{
    return describe(parseTranscriptText(text));
}

QStringList expectedLines(const QString& name)
{
    // Empty parts are skipped, so blank lines and the trailing newline of an expected file add no
    // empty entries.
    return QString::fromUtf8(readData(name)).split(u'\n', Qt::SkipEmptyParts);
}

// A transcript laid out as its PDF draws it: every line a run at the left margin, except that the
// result words at the end of a course row (grade, credit hours, quality points) sit in their own
// columns to the right. A page ends after each page counter line ("2 of 3").
QByteArray transcriptPdf(const QString& text)
{
    // A course row starts with 2 to 5 capital letters, a space and 3 to 5 digits. "HINF 5010L"
    // still matches because only the start is anchored.
    static const QRegularExpression courseRow(QStringLiteral("^[A-Z]{2,5} [0-9]{3,5}"));
    // A result word is a decimal written with a period, one letter with an optional + or -, or IP.
    // A title word such as "Topic" never matches, but a one-letter word does.
    static const QRegularExpression resultWord(QStringLiteral("^(?:[0-9]+\\.[0-9]+|[A-Za-z][+-]?|IP)$"));
    static const QRegularExpression pageCounter(QStringLiteral("^\\d+ of \\d+$"));
    QList<calendarpdf::PageRuns> pages(1);
    double y = 750;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList words = line.split(u' ');
        QStringList results;
        if (courseRow.match(line).hasMatch()) {
            // Up to three result words are taken from the end, and at least three words stay on
            // the left-hand run. For example, "VORN 5101 GR Intro Topic A 3.000 12.000" leaves
            // "VORN 5101 GR Intro Topic" and takes A, 3.000 and 12.000.
            while (words.size() > 3 && results.size() < 3 && resultWord.match(words.last()).hasMatch())
                results.prepend(words.takeLast());
        }
        // The rest of the line is one run at x 40 on the current baseline. The result words share
        // that baseline, so they belong to the same visual row.
        pages.last() << calendarpdf::Run{40, y, words.join(u' '), 9};
        const double columns[] = {390, 440, 500};
        // Results fill the columns from the right. With two results, first is 1, so they land at x
        // 440 and 500. With three, first is 0 and the first result starts at x 390.
        const qsizetype first = 3 - results.size();
        for (qsizetype i = 0; i < results.size(); ++i)
            pages.last() << calendarpdf::Run{columns[first + i], y, results.at(i), 9};
        // Each line moves down 14 units. Nothing checks for the bottom of the page, so pages break
        // only at counter lines.
        y -= 14;
        // The counter line is drawn on the page it closes. The next line starts a fresh page back
        // at y 750.
        if (pageCounter.match(line).hasMatch()) {
            pages.append(calendarpdf::PageRuns());
            y = 750;
        }
    }
    return calendarpdf::write(pages);
}

} // namespace

// Qt Test fixture whose private slots run as cases. Each `_data` slot supplies the rows for the
// slot of the same name without the suffix.
class TestTranscriptParser : public QObject {
    Q_OBJECT

private slots:
    void goldenTranscripts_data();
    void goldenTranscripts();
    void pdfOfTranscriptGivesTheSameCourses();
    void lines_data();
    void lines();
    void eachCourseHasItsOwnId();
    void termAndInstitutionLines_data();
    void termAndInstitutionLines();
};

void TestTranscriptParser::goldenTranscripts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Both the Unix and the Windows input share one expected file. Carriage returns and no-break
    // spaces must therefore leave the parse unchanged.
    QTest::newRow("unix line ends") << "transcript-unix.txt"
                                    << "transcript.expected";
    QTest::newRow("windows line ends and no-break spaces") << "transcript-windows.txt"
                                                           << "transcript.expected";
    QTest::newRow("no section heading") << "no-heading.txt"
                                        << "no-heading.expected";
}

void TestTranscriptParser::goldenTranscripts()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // The whole flattened result is compared at once. Any extra or missing course, header value or
    // warning fails the row.
    QCOMPARE(describe(QString::fromUtf8(readData(input))), expectedLines(expected));
}

void TestTranscriptParser::pdfOfTranscriptGivesTheSameCourses()
{
    const QString text = QString::fromUtf8(readData(QStringLiteral("transcript-unix.txt")));
    const QByteArray pdf = transcriptPdf(text);
    // The PDF is rebuilt from the same Unix text and compared with the same expected file as the
    // plain-text golden test.
    const auto extracted = transcriptTextFromPdf(pdf);
    // The ternary reads `error()` only when extraction failed. On success the message is empty and
    // never shown.
    QVERIFY2(extracted, qPrintable(extracted ? QString() : extracted.error().text()));
    QCOMPARE(describe(*extracted), expectedLines(QStringLiteral("transcript.expected")));
}

void TestTranscriptParser::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Each prefix supplies a section heading and, where needed, a term line, so a row's own text
    // begins with the course lines.
    const QString institution = QStringLiteral("INSTITUTION CREDIT\nTerm: Fall 2024\n");
    const QString transfer = QStringLiteral("TRANSFER CREDIT ACCEPTED BY INSTITUTION\n");
    const QString inProgress = QStringLiteral("COURSE(S) IN PROGRESS\nTerm: Spring 2026\n");

    QTest::newRow("name on the line after its header")
        << "Name:\nJane Example\nINSTITUTION CREDIT" << QStringList{"name: Jane Example"};
    // When the value shares the "Name:" line, neither that value nor the next line is taken, so no
    // name is reported at all.
    QTest::newRow("name on the header line is no header")
        << "Name: Jane Example\nJane Example\nINSTITUTION CREDIT" << QStringList{};
    QTest::newRow("program header replaces an expected name")
        << "Name\nPrimary Program\nExample Program MS\nINSTITUTION CREDIT"
        << QStringList{"program: Example Program MS"};
    // Header labels are read only before the first section heading. After "INSTITUTION CREDIT" the
    // same "Name:" pair yields nothing.
    QTest::newRow("header lines after the first heading are not read")
        << "INSTITUTION CREDIT\nName:\nJane Example" << QStringList{};

    QTest::newRow("level word dropped where courses are graded")
        << institution + "VORN 5101 GR Intro Topic A 3.000 12.000"
        << QStringList{"course: VORN 5101 | Intro Topic | Fall 2024 | 3 | A | Completed"};
    // In the transfer section the word after the number stays in the title. The term becomes
    // "Transfer", and the note is added with an empty institution field.
    QTest::newRow("level word kept in transfer credit")
        << transfer + "VORN 5101 GR Intro Topic A 3.000 12.000"
        << QStringList{"course: VORN 5101 | GR Intro Topic | Transfer | 3 | A | Completed |  | "
                       "Accepted transfer credit."};
    // A course row without results waits for the next line. "Topic B+ 3.000 9.990" completes it:
    // the grade and credits come from the continuation, and the title words are joined.
    QTest::newRow("continuation line")
        << institution + "VORN 5101 GR Intro\nTopic B+ 3.000 9.990"
        << QStringList{"course: VORN 5101 | Intro Topic | Fall 2024 | 3 | B+ | Completed"};
    // Both rows end in a warning that quotes the pending text with the level word already dropped.
    // No course is produced, and the next line is not used as a continuation.
    QTest::newRow("table-header word ends the course line")
        << institution + "VORN 5101 GR Intro\nCurrent Topic A 3.000 12.000"
        << QStringList{"warning: Could not parse a course near \u201cVORN 5101 Intro\u201d; it was skipped."};
    QTest::newRow("page counter ends the course line")
        << institution + "VORN 5101 GR Topic\n2 of 3"
        << QStringList{"warning: Could not parse a course near \u201cVORN 5101 Topic\u201d; it was skipped."};
    // With nothing after the number, the quoted text is the code plus a trailing space, as "VORN
    // 5101 ".
    QTest::newRow("bare course start keeps the space before the quote")
        << institution + "VORN 5101"
        << QStringList{"warning: Could not parse a course near \u201cVORN 5101 \u201d; it was skipped."};
    // Without a grade word, the last number is read as credits and the earlier number joins the
    // title. "Topic 3.000 12.000" gives the title "Topic 3.000" and 12 credits.
    QTest::newRow("credits and quality points without a grade")
        << institution + "VORN 5101 Topic 3.000 12.000"
        << QStringList{"course: VORN 5101 | Topic 3.000 | Fall 2024 | 12 |  | Completed"};
    QTest::newRow("grades decide the status")
        << institution +
               "VORN 5101 A W 3.000\nVORN 5102 B w 3.000\nVORN 5103 C I 3.000 0.000\nVORN 5104 D IP 3.000\n"
               "VORN 5105 E F 3.000 0.000\nVORN 5106 G P 1.5"
        << QStringList{"course: VORN 5101 | A | Fall 2024 | 3 | W | Withdrawn",
                       "course: VORN 5102 | B | Fall 2024 | 3 | W | Withdrawn",
                       "course: VORN 5103 | C | Fall 2024 | 3 | I | In progress",
                       "course: VORN 5104 | D | Fall 2024 | 3 | IP | In progress",
                       "course: VORN 5105 | E | Fall 2024 | 3 | F | Completed",
                       "course: VORN 5106 | G | Fall 2024 | 1.5 | P | Completed"};
    // In the in-progress section only the last number is read, as credits, and no grade is taken.
    // The trailing "A" stays in the second title.
    QTest::newRow("in progress reads credits alone")
        << inProgress + "VORN 6210 GR Data Topic 3.000\nVORN 6220 GR Data Topic A 3.000"
        << QStringList{"course: VORN 6210 | Data Topic | Spring 2026 | 3 |  | In progress",
                       "course: VORN 6220 | Data Topic A | Spring 2026 | 3 |  | In progress"};
    QTest::newRow("course codes with a letter suffix")
        << institution + "HINF 5010L Lab B 1.000 3.000"
        << QStringList{"course: HINF 5010L | Lab | Fall 2024 | 1 | B | Completed"};
    // "Transfer From:" with a space is not an institution line, so it becomes continuation text of
    // VORN 5102. The institution set by the earlier "TransferFrom:" line stays in force for that
    // course.
    QTest::newRow("transfer institution in force across lines")
        << transfer + "TransferFrom: Example College\nVORN 5101 Intro T 3.000\nVORN 5102 Next\n"
                      "Transfer From: Other College\nT 3.000"
        << QStringList{"course: VORN 5101 | Intro | Transfer | 3 | T | Completed | Example College | "
                       "Accepted transfer credit from Example College.",
                       "course: VORN 5102 | Next Transfer From: Other College | Transfer | 3 | T | Completed "
                       "| Example College | Accepted transfer credit from Example College."};
    // A term line completes nothing. VORN 5102 is still pending when the heading arrives, so it is
    // dropped with a warning, and the "B 3.000" after it is not joined.
    QTest::newRow("term line ends a pending course; term in force when it ended")
        << "INSTITUTION CREDIT\nTerm: Fall 2024\nVORN 5101 GR Intro A 3.000\nTerm: Spring 2025\nVORN 5102 GR "
           "Next\nINSTITUTION CREDIT\nB 3.000"
        << QStringList{"course: VORN 5101 | Intro | Fall 2024 | 3 | A | Completed",
                       "warning: Could not parse a course near \u201cVORN 5102 Next\u201d; it was skipped."};
    // The totals section yields no course for its VORN 5101 row. Its term line still sets the term
    // used by the later in-progress course.
    QTest::newRow("the totals hold no courses but change the term")
        << "TRANSCRIPT TOTALS\nVORN 5101 GR Intro A 3.000\nTerm: Fall 2030\nCOURSE(S) IN PROGRESS\n"
           "VORN 6000 Later 3.000"
        << QStringList{"course: VORN 6000 | Later | Fall 2030 | 3 |  | In progress"};
    // The heading is found inside a longer, lower-case line. With no term line before the course,
    // the term field is empty.
    QTest::newRow("heading anywhere in a line, any case")
        << "Page 1 - institution credit -\nVORN 5101 Intro A 3.000"
        << QStringList{"course: VORN 5101 | Intro |  | 3 | A | Completed"};
}

void TestTranscriptParser::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Inline text goes through the same flattening as the golden files. An empty expected list
    // means nothing at all was found.
    QCOMPARE(describe(text), expected);
}

void TestTranscriptParser::eachCourseHasItsOwnId()
{
    const auto result = parseTranscriptText(
        QStringLiteral("INSTITUTION CREDIT\nVORN 5101 Intro A 3.000\nVORN 5101 Intro A 3.000"));
    QCOMPARE(result.courses.size(), 2);
    QVERIFY(!result.courses.at(0).id.isNull());
    QVERIFY(result.courses.at(0).id != result.courses.at(1).id);
    auto second = result.courses.at(1);
    second.id = result.courses.at(0).id;
    // After copying the first id into the second course, the two compare equal. This shows the id
    // is the only field that differs between them.
    QCOMPARE(second, result.courses.at(0));
}

void TestTranscriptParser::termAndInstitutionLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("institution");
    // Each row gives a single line and the value each helper should return. An empty string stands
    // for both "not that kind of line" and "matched with no value".
    QTest::newRow("term") << "Term: Fall 2024"
                          << "Fall 2024"
                          << "";
    QTest::newRow("space before colon, semester") << "Term : Fall 2024 Semester"
                                                  << "Fall 2024"
                                                  << "";
    QTest::newRow("period") << "Period:Spring 2025  Semester "
                            << "Spring 2025"
                            << "";
    // Only a lower-case key is rejected for terms. The institution key is matched in any case, as
    // the TRANSFERFROM row shows.
    QTest::newRow("lower-case term") << "term: Fall 2024"
                                     << ""
                                     << "";
    // "Semester" is kept when it is the only word. It is dropped when it follows a term, as in
    // "Fall 2024 Semester".
    QTest::newRow("empty term") << "Term:   Semester"
                                << "Semester"
                                << "";
    QTest::newRow("nothing after the colon") << "Term:"
                                             << ""
                                             << "";
    QTest::newRow("institution keeps its case") << "TRANSFERFROM : Example College"
                                                << ""
                                                << "Example College";
    QTest::newRow("institution, mixed case") << "TransferFrom: McMaster U"
                                             << ""
                                             << "McMaster U";
    QTest::newRow("space inside the words") << "Transfer From: Example College"
                                            << ""
                                            << "";
    QTest::newRow("empty institution") << "TransferFrom:"
                                       << ""
                                       << "";
}

void TestTranscriptParser::termAndInstitutionLines()
{
    QFETCH(QString, line);
    QFETCH(QString, term);
    QFETCH(QString, institution);
    // `value_or(QString())` folds a missing result into an empty string. These rows cannot tell a
    // non-matching line from one that matched with nothing after the colon.
    QCOMPARE(transcriptTermLine(line).value_or(QString()), term);
    QCOMPARE(transferInstitutionLine(line).value_or(QString()), institution);
}

// A GUI-less main is enough here: parsing and building the PDF need no widgets.
QTEST_GUILESS_MAIN(TestTranscriptParser)
#include "tst_transcriptparser.moc"
