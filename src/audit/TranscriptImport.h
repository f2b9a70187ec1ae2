#pragma once

// Bringing a parsed unofficial transcript into one student's record: the transcript's text from a
// PDF, every parsed course offered as an import item marked new or already recorded, and the import
// of the selected new ones: transfer credit as an approved transfer-credit decision placed in a
// requirement group, every other course as a course attempt, with the student stamped, a
// timing-review note when coursework that is not completed was added, and one save.
//
// Main thread only (the records are written through the model context).

#include "audit/TranscriptParser.h"
#include "model/Result.h"
#include "model/SaveError.h"
#include "model/StoreError.h"
#include "platform/PdfExtraction.h"
#include "platform/PdfExtractionProcess.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class ModelContext;
class RequirementGroup;
class Student;

struct TranscriptImportError {
    enum class Kind {
        couldNotOpen,
        noText,
        noCourses,
        tooManyPages,
        tookTooLong,
        cancelled,
        fileNotRead,
        tooMuchText,
        readerFailed
    };
    Kind kind = Kind::couldNotOpen;
    QString fileErrorText; // fileNotRead: why the file was not read (OutsideFileError::text())
    // readerFailed: why the PDF reader ended without an answer (readerMissing, readerNotStarted,
    // outOfMemory or readerStopped).
    PdfExtraction::ReadError::Kind readerFailure = PdfExtraction::ReadError::Kind::readerStopped;

    // "The transcript could not be opened as a PDF.", "No text could be extracted …", "No courses
    // were recognized …", the reason the file was not read, the reasons a reading of the PDF was
    // stopped, and why the PDF reader ended without an answer ("The PDF reader ran out of memory,
    // so the transcript was not read. …").
    QString text() const;
    friend bool operator==(const TranscriptImportError&, const TranscriptImportError&) = default;
};

// One parsed course offered for import.
struct TranscriptImportItem {
    // Whether the student already has the course on record.
    struct Disposition {
        std::optional<QString> existingCode; // the normalised code found on record; none when new

        static Disposition newCourse() { return {}; }
        static Disposition alreadyRecorded(const QString& code) { return {code}; }
        bool isNew() const { return !existingCode; }
        friend bool operator==(const Disposition&, const Disposition&) = default;
    };

    QUuid id; // fresh for every item
    ParsedTranscriptCourse course;
    Disposition disposition;
    bool isSelected = false; // starts true for a new course, false for one already recorded
};

// The largest transcript file read.
inline constexpr qint64 maxTranscriptFileBytes = 26'214'400;
// The most pages read from a transcript PDF (an unofficial transcript has a handful), and the time its
// text may take.
inline constexpr int maxTranscriptPages = 200;
inline constexpr std::chrono::seconds transcriptReadingBudget{20};
// The most text a reading of a transcript returns (UTF-16, as the reader sends it): far beyond the
// few pages of an unofficial transcript.
inline constexpr qint64 maxTranscriptTextBytes = 16 * 1024 * 1024;
PdfExtraction::Limits transcriptReadingLimits();

// The reason of the timing-review note an import adds.
QString transcriptImportReviewReason();

// Whether a parsed course is transfer credit: its source institution is not empty.
bool isTransferCredit(const ParsedTranscriptCourse& course);
// normalizedCourseCode of the subject, one space and the number.
QString transcriptCourseCode(const ParsedTranscriptCourse& course);

// The transcript text of the PDF file at path: every page's text that has any, joined by line
// feeds and trimmed. fileNotRead when the file cannot be read, is not a regular file or is larger
// than maxTranscriptFileBytes; couldNotOpen when it is not a PDF; noText when no page gives text (a
// locked PDF gives none); tooManyPages beyond the pace's page limit, tookTooLong past its time budget,
// cancelled when it was cancelled. Without a pace, the transcript's limits apply. Runs on the
// caller's thread, in this process: the sheet reads in a reader process (readTranscriptFile).
Result<QString, TranscriptImportError> extractTranscriptText(const QString& path);
Result<QString, TranscriptImportError> extractTranscriptText(const QString& path, PdfExtraction::Pace& pace);
// The same for PDF bytes already in memory.
Result<QString, TranscriptImportError> transcriptTextFromPdf(const QByteArray& pdf);
Result<QString, TranscriptImportError> transcriptTextFromPdf(const QByteArray& pdf,
                                                             PdfExtraction::Pace& pace);

// Starts reading the page texts of the transcript file at path in a reader process owned by parent,
// within limits (a file of at most maxTranscriptFileBytes). Stopping is deleting the run.
PdfExtraction::Run* readTranscriptFile(const QString& path, QObject* parent,
                                       const PdfExtraction::Limits& limits = transcriptReadingLimits());
// The transcript text of such a run's outcome, with the errors of extractTranscriptText; a reader
// that ended without an answer (missing, not started, out of memory, crashed or killed) is
// readerFailed, never a file that is not a PDF.
Result<QString, TranscriptImportError> transcriptTextOf(const PdfExtraction::Outcome& outcome);

// One item per course, in order: a transfer course is already recorded when one of the student's
// transfer-credit decisions (whatever its decision) has its code as transcriptCodeKey, any other
// course when one of the student's attempts has its code (both normalised). Reads only.
QList<TranscriptImportItem> makeTranscriptImportItems(const QList<ParsedTranscriptCourse>& courses,
                                                      const Student& student);

// The key of a decision's source-course text compared with course codes: the normalised code when
// the text starts with a subject word and a course number ("VORN 5101 — Title" gives "VORN 5101"),
// otherwise the whole text upper-cased.
QString transcriptCodeKey(const QString& sourceCourse);

struct TranscriptImportApplied {
    int count = 0;                // items recorded
    bool addedReviewNote = false; // coursework that is not completed was recorded
};

// Records the items that are selected and new (transfer credit with recordTransferCredit, the rest
// with recordCourseAttempt). With none, returns {0, false} and writes nothing. Otherwise stamps the
// student's localModified with now, adds the timing-review note when an in-progress or withdrawn
// attempt was recorded (dated now), and saves the context once. On an error (a failed
// requirement-group fetch or a failed save) the records inserted so far stay in the context: the
// caller, which saved everything else just before, rolls back.
Result<TranscriptImportApplied, SaveError> applyTranscriptImport(ModelContext& context,
                                                                 const QList<TranscriptImportItem>& items,
                                                                 Student& student, const QDateTime& now);

// Inserts one approved transfer-credit decision for the course, decided by "Institution", placed in
// the group transferCreditGroup chooses from every requirement group of the context (none when no
// group fits). Fails, inserting nothing, when the requirement groups cannot be fetched.
Result<void, StoreError> recordTransferCredit(const ParsedTranscriptCourse& course, Student& student,
                                              ModelContext& context);

// The group that transfer credit for code goes to: among the groups of the student's catalog year
// (trimmed) and concentration ("No concentration" when blank) whose courses include the code, in
// ascending sortIndex order, the first needing exactly one course, else the first; none when no
// group fits.
RequirementGroup* transferCreditGroup(const QString& code, const Student& student,
                                      const QList<RequirementGroup*>& groups);

// Inserts one course attempt of the student with the parsed code, title, term, credits, status,
// grade and notes.
void recordCourseAttempt(const ParsedTranscriptCourse& course, Student& student, ModelContext& context);

// What the import sheet shows after its import button.
struct TranscriptImportOutcome {
    bool succeeded = false;
    QString errorText;              // when not succeeded
    std::optional<QString> summary; // "Imported 1 course", "Imported 4 courses"; none when nothing
    // The items rebuilt against the student's records as they now stand; none when nothing changed.
    std::optional<QList<TranscriptImportItem>> items;
};

// The import transaction of the sheet: saves the context's pending changes first ("Could not save
// existing changes: " and the reason on failure, nothing imported), looks the student up again by
// id, then applies the items. When that fails the context is rolled back, so that no inserted
// record, stamp or note survives ("Import could not be saved: " and the reason). After a successful
// import of at least one item, the summary and the items rebuilt from the parsed courses.
TranscriptImportOutcome importSelectedTranscriptItems(ModelContext& context, const QUuid& studentId,
                                                      const QList<TranscriptImportItem>& items,
                                                      const QList<ParsedTranscriptCourse>& parsedCourses,
                                                      const QDateTime& now);
