/*
 * Turns a transcript into stored coursework in three stages. First it extracts text from a PDF,
 * either directly through a Pace or through a PdfExtraction::Run whose outcome transcriptTextOf
 * reads. Then it lists the parsed courses as import items, marking those already recorded. Finally
 * it writes the selected new items, as approved transfer-credit adjustments when a source
 * institution is given and as course attempts otherwise. Failures map onto TranscriptImportError
 * kinds, whose text() gives the message shown to the user.
 */
#include "audit/TranscriptImport.h"

#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/OutsideFile.h"
#include "model/Student.h"
#include "platform/PdfPositionedText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QStringList whiteSpaceWords(const QString& text)
{
    // The split is Unicode-aware and skips empty parts, so leading or trailing whitespace produces
    // no empty words.
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return text.split(space, Qt::SkipEmptyParts);
}

TranscriptImportError importError(TranscriptImportError::Kind kind)
{
    TranscriptImportError error;
    error.kind = kind;
    return error;
}

TranscriptImportError fileNotRead(const OutsideFileError& error)
{
    TranscriptImportError failure = importError(TranscriptImportError::Kind::fileNotRead);
    // The file reader's own message is kept, and text() returns it unchanged for fileNotRead.
    failure.fileErrorText = error.text();
    return failure;
}

TranscriptImportError stoppedBy(PdfExtraction::Stop stop)
{
    switch (stop) {
    case PdfExtraction::Stop::tooManyPages:
        return importError(TranscriptImportError::Kind::tooManyPages);
    case PdfExtraction::Stop::outOfTime:
        return importError(TranscriptImportError::Kind::tookTooLong);
    case PdfExtraction::Stop::cancelled:
        // A cancelled stop breaks out to the shared return after the switch, as does any stop
        // value not listed.
        break;
    case PdfExtraction::Stop::tooMuchText:
        return importError(TranscriptImportError::Kind::tooMuchText);
    }
    return importError(TranscriptImportError::Kind::cancelled);
}

// Every page's text that has any, joined by line feeds and trimmed; noText when there is none.
Result<QString, TranscriptImportError> joinedPageTexts(const QList<std::optional<QString>>& pages)
{
    QStringList texts;
    // Absent or empty pages are skipped, so blank pages add no extra line feeds. Trimming happens
    // after joining, so pages holding only whitespace still end in noText. For example, pages "A",
    // none and "B" give "A\nB".
    for (const std::optional<QString>& page : pages) {
        if (page && !page->isEmpty())
            texts.append(*page);
    }
    const QString text = texts.join(u'\n').trimmed();
    if (text.isEmpty())
        return fail(importError(TranscriptImportError::Kind::noText));
    return text;
}

QString countedCourses(int count)
{
    // For example, 1 gives "1 course" and 0 gives "0 courses".
    return QString::number(count) + (count == 1 ? QStringLiteral(" course") : QStringLiteral(" courses"));
}

} // namespace

QString TranscriptImportError::text() const
{
    switch (kind) {
    case Kind::couldNotOpen:
        return QStringLiteral("The transcript could not be opened as a PDF.");
    case Kind::noText:
        return QStringLiteral(
            "No text could be extracted from the transcript. If this is a scanned image, use "
            "the paste-text option with the transcript text.");
    case Kind::noCourses:
        return QStringLiteral(
            "No courses were recognized in that text. Make sure it is a Halvern unofficial transcript.");
    case Kind::tooManyPages:
        // The page limit and the time budget are read from the same constants that set the reading
        // limits, so the message always quotes the limit that applied.
        return QStringLiteral("The transcript has more than ") + QString::number(maxTranscriptPages) +
               QStringLiteral(" pages, so it was not read. Choose the unofficial transcript PDF, or paste "
                              "its text.");
    case Kind::tookTooLong:
        return QStringLiteral("Reading the transcript took longer than ") +
               QString::number(transcriptReadingBudget.count()) +
               QStringLiteral(" seconds, so it was stopped. Use the paste-text option with the transcript "
                              "text.");
    case Kind::cancelled:
        return QStringLiteral("Reading the transcript was cancelled.");
    case Kind::fileNotRead:
        return fileErrorText;
    case Kind::tooMuchText:
        return QStringLiteral("The transcript holds more text than is read, so it was not read. Use the "
                              "paste-text option with the transcript text.");
    case Kind::readerFailed:
        return PdfExtraction::readerFailureText(readerFailure) +
               QStringLiteral(", so the transcript was not read. Use the paste-text option with the "
                              "transcript text.");
    }
    // This return is reached only for a kind value outside the enum.
    return {};
}

QString transcriptImportReviewReason()
{
    return QStringLiteral(
        "Transcript import added planned/in-progress coursework; review graduation and placement timing.");
}

bool isTransferCredit(const ParsedTranscriptCourse& course)
{
    // Any non-empty source institution marks a course as transfer credit. That choice decides both
    // the duplicate lookup in makeTranscriptImportItems and which record applyTranscriptImport
    // creates.
    return !course.sourceInstitution.isEmpty();
}

QString transcriptCourseCode(const ParsedTranscriptCourse& course)
{
    // Subject and number are joined by one space before normalizing, so the code can be compared
    // with other codes passed through normalizedCourseCode.
    return normalizedCourseCode(QString(course.subject + u' ' + course.number));
}

PdfExtraction::Limits transcriptReadingLimits()
{
    PdfExtraction::Limits limits;
    limits.maxPages = maxTranscriptPages;
    limits.timeBudget = transcriptReadingBudget;
    limits.maxOutputBytes = maxTranscriptTextBytes;
    return limits;
}

Result<QString, TranscriptImportError> extractTranscriptText(const QString& path)
{
    // Each call builds a fresh Pace from transcriptReadingLimits. The overload that takes a Pace
    // lets a caller supply its own, and that caller can read its stop reason afterwards.
    PdfExtraction::Pace pace(transcriptReadingLimits());
    return extractTranscriptText(path, pace);
}

Result<QString, TranscriptImportError> extractTranscriptText(const QString& path, PdfExtraction::Pace& pace)
{
    // The file read is bounded by maxTranscriptFileBytes before any PDF parsing starts.
    const auto bytes = readOutsideFile(path, maxTranscriptFileBytes);
    if (!bytes)
        return fail(fileNotRead(bytes.error()));
    return transcriptTextFromPdf(*bytes, pace);
}

Result<QString, TranscriptImportError> transcriptTextFromPdf(const QByteArray& pdf)
{
    PdfExtraction::Pace pace(transcriptReadingLimits());
    return transcriptTextFromPdf(pdf, pace);
}

Result<QString, TranscriptImportError> transcriptTextFromPdf(const QByteArray& pdf, PdfExtraction::Pace& pace)
{
    const auto pages = PdfPositionedText::readPageTexts(pdf, pace);
    // The stop is checked before the page result, so a stopped read reports why it stopped even
    // when no pages came back. Missing pages mean couldNotOpen only when there was no stop.
    if (const auto stop = pace.stop())
        return fail(stoppedBy(*stop));
    if (!pages)
        return fail(importError(TranscriptImportError::Kind::couldNotOpen));
    return joinedPageTexts(*pages);
}

PdfExtraction::Run* readTranscriptFile(const QString& path, QObject* parent,
                                       const PdfExtraction::Limits& limits)
{
    // The run reads from the file with the size bound and the limits the caller passes, and its
    // outcome is meant for transcriptTextOf.
    return new PdfExtraction::Run(PdfExtraction::Source::file(path, maxTranscriptFileBytes),
                                  PdfExtraction::Output::pageTexts, limits, parent);
}

Result<QString, TranscriptImportError> transcriptTextOf(const PdfExtraction::Outcome& outcome)
{
    if (outcome)
        return joinedPageTexts(outcome->texts);
    const PdfExtraction::ReadError& error = outcome.error();
    switch (error.kind) {
    case PdfExtraction::ReadError::Kind::stopped:
        return fail(stoppedBy(error.stop));
    case PdfExtraction::ReadError::Kind::fileNotRead:
        return fail(fileNotRead(error.fileError));
    case PdfExtraction::ReadError::Kind::notAPdf:
        return fail(importError(TranscriptImportError::Kind::couldNotOpen));
    case PdfExtraction::ReadError::Kind::readerMissing:
    case PdfExtraction::ReadError::Kind::readerNotStarted:
    case PdfExtraction::ReadError::Kind::outOfMemory:
    case PdfExtraction::ReadError::Kind::readerStopped:
        break;
    }
    // The reader-side kinds fall through to readerFailed, which keeps the reader's error kind so
    // that text() can build its message from readerFailureText.
    TranscriptImportError failure = importError(TranscriptImportError::Kind::readerFailed);
    failure.readerFailure = error.kind;
    return fail(failure);
}

QString transcriptCodeKey(const QString& sourceCourse)
{
    static const QRegularExpression subject(QStringLiteral("^[A-Z]{2,5}$"));
    static const QRegularExpression number(QStringLiteral("^[0-9]{3,5}[A-Z]?$"));
    const QStringList words = whiteSpaceWords(sourceCourse);
    // This recovers a code from a source course written as recordTransferCredit writes it. For
    // example, "ABC 1234 — Title" splits into "ABC" and "1234", which pass both patterns and give
    // normalizedCourseCode("ABC 1234"). Any text that does not fit both patterns is compared
    // whole, upper-cased.
    if (words.size() >= 2 && subject.match(words.at(0)).hasMatch() && number.match(words.at(1)).hasMatch())
        return normalizedCourseCode(QString(words.at(0) + u' ' + words.at(1)));
    return sourceCourse.toUpper();
}

QList<TranscriptImportItem> makeTranscriptImportItems(const QList<ParsedTranscriptCourse>& courses,
                                                      const Student& student)
{
    // There are two separate lookups. Ordinary courses are matched against course attempts by
    // normalized code, and transfer courses are matched against transfer-credit adjustments by
    // transcriptCodeKey. A course is never checked against the other kind of record.
    QSet<QString> recordedCodes;
    for (const CourseAttempt* attempt : student.courseAttempts())
        recordedCodes.insert(normalizedCourseCode(attempt->courseCode()));
    QSet<QString> decisionKeys;
    for (const AuditAdjustment* adjustment : student.auditAdjustments()) {
        if (adjustment->kind() == AdjustmentKind::transferCredit)
            decisionKeys.insert(transcriptCodeKey(adjustment->sourceCourse()));
    }

    QList<TranscriptImportItem> items;
    items.reserve(courses.size());
    for (const ParsedTranscriptCourse& course : courses) {
        const QString code = transcriptCourseCode(course);
        const bool recorded =
            isTransferCredit(course) ? decisionKeys.contains(code) : recordedCodes.contains(code);
        TranscriptImportItem item;
        // A new id is made on every call, so rebuilding the list gives the items new ids.
        item.id = QUuid::createUuid();
        item.course = course;
        item.disposition = recorded ? TranscriptImportItem::Disposition::alreadyRecorded(code)
                                    : TranscriptImportItem::Disposition::newCourse();
        // Already-recorded items start unselected. applyTranscriptImport also skips any
        // disposition that is not new, even when it is selected.
        item.isSelected = !recorded;
        items.append(std::move(item));
    }
    return items;
}

RequirementGroup* transferCreditGroup(const QString& code, const Student& student,
                                      const QList<RequirementGroup*>& groups)
{
    const QString year = student.catalogYear().trimmed();
    // A blank concentration matches groups stored under "No concentration". The year is compared
    // trimmed, but a non-blank concentration is compared as stored.
    const QString concentration = student.concentration().trimmed().isEmpty()
                                      ? QStringLiteral("No concentration")
                                      : student.concentration();
    const QString key = normalizedCourseCode(code);
    QList<RequirementGroup*> candidates;
    for (RequirementGroup* group : groups) {
        if (group->catalogYear() == year && group->concentration() == concentration &&
            group->courseCodes().contains(key))
            candidates.append(group);
    }
    // The stable sort keeps input order among equal sortIndex values. The first candidate
    // requiring one course wins, otherwise the lowest sortIndex, otherwise nullptr. For example,
    // candidates with sortIndex 2 needing 3 and sortIndex 5 needing 1 give the sortIndex 5 group.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const RequirementGroup* a, const RequirementGroup* b) { return a->sortIndex() < b->sortIndex(); });
    const auto single =
        std::find_if(candidates.cbegin(), candidates.cend(),
                     [](const RequirementGroup* group) { return group->requiredCount() == 1; });
    if (single != candidates.cend())
        return *single;
    return candidates.isEmpty() ? nullptr : candidates.first();
}

Result<void, StoreError> recordTransferCredit(const ParsedTranscriptCourse& course, Student& student,
                                              ModelContext& context)
{
    auto groups = context.fetch<RequirementGroup>();
    // The groups are fetched before anything is inserted, so a fetch failure leaves the context
    // unchanged.
    if (!groups)
        return fail(groups.error());
    const QString code = transcriptCourseCode(course);
    auto adjustment = std::make_unique<AuditAdjustment>(AdjustmentKind::transferCredit);
    AuditAdjustment* decision = context.insert(std::move(adjustment));
    decision->setGroup(transferCreditGroup(code, student, *groups));
    // The code, an em dash and the title form the text that transcriptCodeKey later parses back
    // into the code.
    decision->setSourceCourse(code + QStringLiteral(" \u2014 ") + course.title);
    decision->setCredits(course.credits);
    decision->setDecision(DecisionStatus::approved);
    decision->setDecidedBy(QStringLiteral("Institution"));
    decision->setRationale(course.notes);
    decision->setStudent(&student);
    return {};
}

void recordCourseAttempt(const ParsedTranscriptCourse& course, Student& student, ModelContext& context)
{
    // Every value passed to create is then overwritten from the parsed course, so the attempt
    // holds the transcript's code, credits, status and grade.
    CourseAttempt* attempt = context.create<CourseAttempt>(QString(), QString(), QString(), Decimal(3),
                                                           CourseAttemptStatus::planned);
    attempt->setCourseCode(transcriptCourseCode(course));
    attempt->setCourseTitle(course.title);
    attempt->setTerm(course.term);
    attempt->setCredits(course.credits);
    attempt->setStatus(course.status);
    attempt->setGrade(course.grade);
    attempt->setNotes(course.notes);
    attempt->setStudent(&student);
}

Result<TranscriptImportApplied, SaveError> applyTranscriptImport(ModelContext& context,
                                                                 const QList<TranscriptImportItem>& items,
                                                                 Student& student, const QDateTime& now)
{
    TranscriptImportApplied applied;
    bool unfinishedWork = false;
    for (const TranscriptImportItem& item : items) {
        if (!item.isSelected || !item.disposition.isNew())
            continue;
        if (isTransferCredit(item.course)) {
            // A failure returns at once. Adjustments inserted for earlier items stay in the
            // context unsaved, and importSelectedTranscriptItems rolls them back.
            if (auto recorded = recordTransferCredit(item.course, student, context); !recorded)
                return fail(recorded.error());
        } else {
            recordCourseAttempt(item.course, student, context);
            // Only a non-transfer course that is not completed asks for the timeline review.
            // Transfer credit never does.
            if (item.course.status != CourseAttemptStatus::completed)
                unfinishedWork = true;
        }
        ++applied.count;
    }
    // When nothing was applied, there is no review flag, no modified stamp and no save.
    if (applied.count == 0)
        return applied;

    if (unfinishedWork) {
        student.flagTimelineReview(transcriptImportReviewReason(), now);
        applied.addedReviewNote = true;
    }
    student.setLocalModified(now);
    // The whole batch, including the review flag and the modified stamp, is written by this one
    // save.
    if (auto saved = context.save(); !saved)
        return fail(saved.error());
    return applied;
}

TranscriptImportOutcome importSelectedTranscriptItems(ModelContext& context, const QUuid& studentId,
                                                      const QList<TranscriptImportItem>& items,
                                                      const QList<ParsedTranscriptCourse>& parsedCourses,
                                                      const QDateTime& now)
{
    TranscriptImportOutcome outcome;
    // Saving first keeps the user's pending edits apart from the import, so that a later rollback
    // undoes only the import.
    if (auto saved = context.save(); !saved) {
        outcome.errorText = QStringLiteral("Could not save existing changes: ") + saved.error().text();
        return outcome;
    }
    // The student is looked up by id after the save and may no longer exist.
    Student* student = context.find<Student>(studentId);
    if (!student) {
        outcome.errorText = QStringLiteral("Import could not be saved: This student is no longer available.");
        return outcome;
    }
    const auto applied = applyTranscriptImport(context, items, *student, now);
    if (!applied) {
        // Everything else was saved just above: the rollback takes back this import alone.
        context.rollback();
        outcome.errorText = QStringLiteral("Import could not be saved: ") + applied.error().text();
        return outcome;
    }
    outcome.succeeded = true;
    // Applying nothing still counts as success, but it leaves no summary and no rebuilt items.
    if (applied->count < 1)
        return outcome;
    outcome.summary = QStringLiteral("Imported ") + countedCourses(applied->count);
    // The list is rebuilt from all parsed courses against the updated student, so the courses just
    // imported now appear as already recorded and unselected.
    outcome.items = makeTranscriptImportItems(parsedCourses, *student);
    return outcome;
}
