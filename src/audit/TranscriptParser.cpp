/*
 * Turns transcript text into the student's name, programme, courses and warnings. transcriptLines
 * splits the text into trimmed lines, and Parser::run passes each one to read(). Headings, term
 * lines and TransferFrom lines change the parser's state. Lines before the first heading go to
 * readHeader. In course sections, a course start opens a pending line and the lines after it are
 * added to that line. flush turns the pending line into a course or a warning, using the section,
 * term and institution in force at that moment. The public helpers hold the line-level rules and
 * can also be called alone.
 */
#include "audit/TranscriptParser.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Finds a match anywhere in the text; the word patterns below anchor themselves with ^ and $ to
// match a whole word.
bool matches(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

bool isSubjectWord(const QString& word)
{
    // Only ASCII capitals count, so "Cs" or "COMP1" is not a subject.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2,5}$"));
    return matches(pattern, word);
}

bool isCourseNumberWord(const QString& word)
{
    // For example "5101" or "101L"; "10" and "101LL" fail.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{3,5}[A-Z]?$"));
    return matches(pattern, word);
}

bool isLevelWord(const QString& word)
{
    // Any two capitals match, so outside transfer credit a two-capital first title word is dropped
    // as the level.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2}$"));
    return matches(pattern, word);
}

bool isNumberWord(const QString& word)
{
    // "3", "3.00" and "12.5" match; ".5", "-1" and "1,000" do not.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(?:\\.[0-9]+)?$"));
    return matches(pattern, word);
}

// The words of a text: split at every white-space character, empty pieces dropped.
QStringList words(QStringView text)
{
    QStringList out;
    qsizetype start = -1;
    // The loop runs one past the end so that a word ending at the text's end is still closed; "
    // AB 12 " gives ["AB", "12"].
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            out.append(text.sliced(start, i - start).toString());
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return out;
}

bool isHorizontalSpace(QChar c)
{
    // Only space and tab are trimmed; other characters stay in the line.
    return c == u' ' || c == u'\t';
}

QString trimmedOfSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin).toString();
}

// The lines the parser reads: no-break spaces as spaces, split at every newline character, each
// piece trimmed of spaces and tabs, empty pieces dropped.
QStringList transcriptLines(const QString& text)
{
    QString prepared = text;
    // No-break spaces become plain spaces here, so the space-and-tab trimming and the " :"
    // collapsing treat them as spaces.
    prepared.replace(QChar(0x00A0), QLatin1Char(' '));
    QStringList out;
    qsizetype start = 0;
    auto take = [&](qsizetype end) {
        QString line = trimmedOfSpacesAndTabs(QStringView(prepared).sliced(start, end - start));
        if (!line.isEmpty())
            out.append(std::move(line));
    };
    for (qsizetype i = 0; i < prepared.size(); ++i) {
        switch (prepared.at(i).unicode()) {
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0085:
        case 0x2028:
        case 0x2029:
            // A CR LF pair leaves an empty piece between its two characters, and take drops it;
            // "a\r\nb" gives ["a", "b"].
            take(i);
            start = i + 1;
            break;
        default:
            break;
        }
    }
    // Takes the text after the last newline, which has no newline of its own to end it.
    take(prepared.size());
    return out;
}

// " :" and then ": " collapsed to ":", each in one left-to-right pass.
QString withTightColons(const QString& line)
{
    QString out = line;
    // " :" is collapsed before ": ", so "Term : Fall 2024" becomes "Term: Fall 2024" and then
    // "Term:Fall 2024".
    out.replace(QStringLiteral(" :"), QStringLiteral(":"));
    out.replace(QStringLiteral(": "), QStringLiteral(":"));
    return out;
}

std::optional<TranscriptSection> headingSection(const QString& line)
{
    // The phrases are found anywhere in the line, in any case. A line holding more than one phrase
    // takes the first one checked.
    const QString upper = line.toUpper();
    if (upper.contains(u"TRANSFER CREDIT ACCEPTED BY INSTITUTION"))
        return TranscriptSection::transferCredit;
    if (upper.contains(u"INSTITUTION CREDIT"))
        return TranscriptSection::institutionCredit;
    if (upper.contains(u"COURSE(S) IN PROGRESS"))
        return TranscriptSection::inProgress;
    if (upper.contains(u"TRANSCRIPT TOTALS"))
        return TranscriptSection::totals;
    return std::nullopt;
}

bool isCourseSection(TranscriptSection section)
{
    return section == TranscriptSection::transferCredit || section == TranscriptSection::institutionCredit ||
           section == TranscriptSection::inProgress;
}

QString courseWarning(const PendingCourseLine& pending)
{
    // For example "Could not parse a course near “VORN 5101 Intro”; it was skipped.". When the
    // pending text is empty, a trailing space comes before the closing quote.
    return QStringLiteral("Could not parse a course near \u201c") + pending.subject + u' ' + pending.number +
           u' ' + pending.text + QStringLiteral("\u201d; it was skipped.");
}

class Parser {
public:
    TranscriptParseResult run(const QString& text)
    {
        for (const QString& line : transcriptLines(text))
            read(line);
        // Without this final flush, the last course line of the text would be lost. m_result is
        // moved out, so each Parser runs once.
        flush();
        return std::move(m_result);
    }

private:
    // Which header value the next line is expected to hold.
    enum class Expected { nothing, name, program };

    void read(const QString& line)
    {
        // These three checks run in every section, the header area and the totals included. Each
        // one flushes first, so the pending line is parsed with the state it was collected under.
        // The term and institution are not cleared at a heading, so they carry into later
        // sections.
        if (const auto section = headingSection(line)) {
            flush();
            m_section = *section;
            return;
        }
        if (auto term = transcriptTermLine(line)) {
            flush();
            m_term = std::move(*term);
            return;
        }
        if (auto institution = transferInstitutionLine(line)) {
            flush();
            m_institution = std::move(*institution);
            return;
        }
        if (m_section == TranscriptSection::none) {
            readHeader(line);
            return;
        }
        // The totals lines are ignored. Any pending line was already flushed at their heading.
        if (!isCourseSection(m_section))
            return; // the totals
        // This check comes before the course-start check. A line whose first word is in the header
        // set, even a subject-shaped "GPA", therefore only ends the pending line and never starts
        // a course.
        if (isTranscriptHeaderWord(firstWordUppercased(line)) || isTranscriptNoiseLine(line)) {
            flush();
        } else if (auto start = matchCourseLineStart(line, m_section)) {
            flush();
            m_pending = std::move(*start);
        } else if (m_pending) {
            m_pending->text += u' ' + line;
        }
    }

    void readHeader(const QString& line)
    {
        // The labels must match the whole line. A value on the same line, as in "Name: Ann", is
        // not captured. Labels are checked before values, so a label line is never taken as the
        // expected value.
        if (line == u"Name" || line == u"Name:") {
            m_expected = Expected::name;
        } else if (line == u"Primary Program" || line == u"Primary Program:") {
            m_expected = Expected::program;
        } else if (m_expected == Expected::program) {
            m_result.program = line;
            m_expected = Expected::nothing;
        } else if (m_expected == Expected::name) {
            m_result.studentName = line;
            m_expected = Expected::nothing;
        }
    }

    void flush()
    {
        if (!m_pending)
            return;
        // The pending line is reset before it is parsed, so a second flush in a row does nothing.
        const PendingCourseLine pending = std::move(*m_pending);
        m_pending.reset();
        if (auto course = parseCourseLine(pending, m_section, m_term, m_institution))
            m_result.courses.append(std::move(*course));
        else
            m_result.warnings.append(courseWarning(pending));
    }

    TranscriptSection m_section = TranscriptSection::none;
    Expected m_expected = Expected::nothing;
    QString m_term;
    QString m_institution;
    std::optional<PendingCourseLine> m_pending;
    TranscriptParseResult m_result;
};

} // namespace

bool isTranscriptHeaderWord(const QString& upperCasedWord)
{
    // In course sections these words are checked only as a line's first word. "R" is also a grade
    // word.
    static const QSet<QString> words{
        QStringLiteral("SUBJECT"),  QStringLiteral("COURSE"),     QStringLiteral("LEVEL"),
        QStringLiteral("TITLE"),    QStringLiteral("GRADE"),      QStringLiteral("CREDIT"),
        QStringLiteral("HOURS"),    QStringLiteral("QUALITY"),    QStringLiteral("POINTS"),
        QStringLiteral("START"),    QStringLiteral("DATES"),      QStringLiteral("CEU"),
        QStringLiteral("CONTACT"),  QStringLiteral("CAMPUS"),     QStringLiteral("ATTEMPT"),
        QStringLiteral("PASSED"),   QStringLiteral("EARNED"),     QStringLiteral("GPA"),
        QStringLiteral("CURRENT"),  QStringLiteral("CUMULATIVE"), QStringLiteral("PERIOD"),
        QStringLiteral("TOTAL"),    QStringLiteral("OVERALL"),    QStringLiteral("TRANSCRIPT"),
        QStringLiteral("ACADEMIC"), QStringLiteral("GOOD"),       QStringLiteral("R"),
    };
    return words.contains(upperCasedWord);
}

bool isTranscriptGradeWord(const QString& upperCasedWord)
{
    static const QSet<QString> words{
        QStringLiteral("A"),  QStringLiteral("A-"), QStringLiteral("B+"), QStringLiteral("B"),
        QStringLiteral("B-"), QStringLiteral("C+"), QStringLiteral("C"),  QStringLiteral("C-"),
        QStringLiteral("D+"), QStringLiteral("D"),  QStringLiteral("D-"), QStringLiteral("F"),
        QStringLiteral("P"),  QStringLiteral("S"),  QStringLiteral("U"),  QStringLiteral("NP"),
        QStringLiteral("T"),  QStringLiteral("W"),  QStringLiteral("I"),  QStringLiteral("IP"),
        QStringLiteral("R"),  QStringLiteral("AU"), QStringLiteral("CR"), QStringLiteral("NC"),
    };
    return words.contains(upperCasedWord);
}

TranscriptParseResult parseTranscriptText(const QString& text)
{
    return Parser().run(text);
}

std::optional<QString> transcriptTermLine(const QString& line)
{
    const QString tight = withTightColons(line);
    QStringView term;
    // 7 and 5 are the lengths of "Period:" and "Term:". The prefix check is case-sensitive. "Term
    // : Fall 2024 Semester" gives "Fall 2024".
    if (tight.startsWith(u"Period:"))
        term = QStringView(tight).sliced(7);
    else if (tight.startsWith(u"Term:"))
        term = QStringView(tight).sliced(5);
    else
        return std::nullopt;
    static const QRegularExpression semester(QStringLiteral("\\s+Semester\\s*$"));
    QString value = trimmedOfSpacesAndTabs(term);
    value.remove(semester);
    value = trimmedOfSpacesAndTabs(value);
    // A bare "Term:" gives none, so the parser keeps the term it already had.
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QString> transferInstitutionLine(const QString& line)
{
    const QString tight = withTightColons(line);
    // Only the prefix test is upper-cased. The name is cut from the tight line, so its own letter
    // case stays.
    if (!tight.toUpper().startsWith(u"TRANSFERFROM:"))
        return std::nullopt;
    QString institution =
        trimmedOfSpacesAndTabs(QStringView(tight).sliced(std::min<qsizetype>(13, tight.size())));
    if (institution.isEmpty())
        return std::nullopt;
    return institution;
}

QString firstWordUppercased(const QString& line)
{
    const QStringList all = words(line);
    return all.isEmpty() ? QString() : all.first().toUpper();
}

bool isTranscriptNoiseLine(const QString& line)
{
    // The page counter must fill the whole line. The date only has to start the line, so
    // "2025-01-15 10:02 …" also counts.
    static const QRegularExpression pageCounter(QStringLiteral("^\\d+\\s+of\\s+\\d+$"));
    static const QRegularExpression leadingDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    return line.toLower().startsWith(u"http") || matches(pageCounter, line) || matches(leadingDate, line);
}

std::optional<PendingCourseLine> matchCourseLineStart(const QString& line, TranscriptSection section)
{
    const QStringList all = words(line);
    if (all.size() < 2 || !isSubjectWord(all.at(0)) || !isCourseNumberWord(all.at(1)))
        return std::nullopt;
    qsizetype first = 2;
    // A level word is dropped only when a third word exists, and never in transfer credit.
    if (section != TranscriptSection::transferCredit && all.size() > 2 && isLevelWord(all.at(2)))
        first = 3;
    // The rest is rejoined with single spaces. "VORN 5101 UG Intro A 3.00 12.00" gives the text
    // "Intro A 3.00 12.00".
    return PendingCourseLine{all.at(0), all.at(1), all.sliced(first).join(u' ')};
}

std::optional<ParsedTranscriptCourse> parseCourseLine(const PendingCourseLine& pending,
                                                      TranscriptSection section, const QString& term,
                                                      const QString& institution)
{
    if (!isCourseSection(section) || pending.subject.isEmpty() || pending.number.isEmpty())
        return std::nullopt;
    const QStringList all = words(pending.text);
    const qsizetype n = all.size();
    auto isGrade = [](const QString& word) { return isTranscriptGradeWord(word.toUpper()); };

    QString creditsWord;
    QString grade;
    qsizetype titleWords = 0;
    // The words are read from the end. "Intro A 3.00 12.00" gives grade A, credits 3.00 and title
    // "Intro". "Intro B 3" gives grade B and credits 3. "Intro 3" gives credits 3 and no grade. In
    // progress only the last shape is tried, so "Topics A 3.00" keeps "A" in its title.
    if (section != TranscriptSection::inProgress && n >= 3 && isNumberWord(all.at(n - 1)) &&
        isNumberWord(all.at(n - 2)) && isGrade(all.at(n - 3))) {
        creditsWord = all.at(n - 2); // the last number, the quality points, is dropped
        grade = all.at(n - 3);
        titleWords = n - 3;
    } else if (section != TranscriptSection::inProgress && n >= 2 && isNumberWord(all.at(n - 1)) &&
               isGrade(all.at(n - 2))) {
        creditsWord = all.at(n - 1);
        grade = all.at(n - 2);
        titleWords = n - 2;
    } else if (n > 0 && isNumberWord(all.at(n - 1))) {
        creditsWord = all.at(n - 1);
        titleWords = n - 1;
    } else {
        // With no trailing number the line yields none, and flush records a warning for it.
        return std::nullopt;
    }
    const std::optional<Decimal> credits = Decimal::fromText(creditsWord);
    if (!credits)
        return std::nullopt;

    ParsedTranscriptCourse course;
    // Each parse creates a new id, so parsing the same text twice gives courses that do not
    // compare equal.
    course.id = QUuid::createUuid();
    course.subject = pending.subject;
    course.number = pending.number;
    course.title = all.first(titleWords).join(u' ');
    course.credits = *credits;
    course.grade = grade.toUpper();
    switch (section) {
    // Transfer credit is completed whatever its grade, for example with the note "Accepted
    // transfer credit from North College.".
    case TranscriptSection::transferCredit:
        course.term = QStringLiteral("Transfer");
        course.status = CourseAttemptStatus::completed;
        course.sourceInstitution = institution;
        course.notes = institution.isEmpty()
                           ? QStringLiteral("Accepted transfer credit.")
                           : QStringLiteral("Accepted transfer credit from ") + institution + u'.';
        break;
    case TranscriptSection::institutionCredit:
        course.term = term;
        if (course.grade == u"W")
            course.status = CourseAttemptStatus::withdrawn;
        else if (course.grade == u"I" || course.grade == u"IP")
            course.status = CourseAttemptStatus::inProgress;
        else
            course.status = CourseAttemptStatus::completed;
        break;
    case TranscriptSection::inProgress:
        course.term = term;
        course.grade.clear();
        course.status = CourseAttemptStatus::inProgress;
        break;
    // These cases make the switch cover every section. isCourseSection has already returned none
    // for them.
    case TranscriptSection::none:
    case TranscriptSection::totals:
        return std::nullopt;
    }
    return course;
}
