#pragma once

// Keeping one course attempt of a student by hand: the editable copy of an attempt, its parsing,
// validation and writing rules, the catalog courses offered to fill it from, and the two write
// transactions (save and delete). Both transactions append a timing-review note to the student
// when they change what bears on graduation and placement timing, and both put back what they
// changed when the store refuses the change.

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class CatalogCourse;
class CourseAttempt;
class ModelContext;
class Student;

struct AcademicAttemptDraft {
    QString code;
    QString title;
    QString term;
    QString credits = QStringLiteral("3");
    CourseAttemptStatus status = CourseAttemptStatus::planned;
    QString grade;
    QString notes;

    // The draft of an attempt as stored (credits as plain decimal text), or of a new attempt
    // (empty texts, credits "3", planned) when there is none.
    static AcademicAttemptDraft of(const CourseAttempt* attempt);

    // credits trimmed must be digits with an optional fraction after a period, or a period and
    // digits ("3", "1.5", ".5"); anything else (a comma, "1.", a sign, an exponent, words) is none.
    std::optional<Decimal> parsedCredits() const;
    // The first failing check: the normalised code must read as letters, one space, digits and at
    // most one trailing letter ("VORN 5101", "VORN 5101A"); then the credits must parse. None when
    // both pass; title, term, grade and notes are never checked.
    std::optional<QString> validationMessage() const;
    // Writes the draft into attempt: the code normalised, title and term trimmed, the given
    // credits, the status, the grade trimmed and upper-cased, the notes as typed; the fields kept
    // names (courseTitle, term, grade) are left as they are. Saves nothing.
    void apply(CourseAttempt& attempt, const Decimal& parsedCredits, const QSet<QByteArray>& kept = {}) const;
    // The draft that apply() would leave behind: of(attempt) after writing this draft into it.
    AcademicAttemptDraft written(const Decimal& parsedCredits) const;

    friend bool operator==(const AcademicAttemptDraft&, const AcademicAttemptDraft&) = default;
};

namespace AcademicAttemptEditing {

inline const QString courseCodeMessage =
    QStringLiteral("Enter a course code such as VORN 5101 (letters followed by a course number).");
inline const QString creditsMessage =
    QStringLiteral("Credits must be a nonnegative decimal using a period, such as 0, 1.5, or 3.");

// The catalog courses offered by "Fill from catalog": those of the student's catalog year
// (trimmed; any year when blank) that serve the student's campus (any course when the campus is
// unknown; all-campus courses always), or the whole catalog when none does; ordered by code
// (code-point order), equal codes keeping the catalog's order.
QList<CatalogCourse*> catalogOptions(const Student& student, const QList<CatalogCourse*>& catalog);

// Fills the draft's code, title and credits from a catalog course; the rest stays as typed.
void fill(AcademicAttemptDraft& draft, const CatalogCourse& course);

enum class SaveOutcome {
    unchanged, // an existing attempt whose draft changed nothing (and none of whose fields the
               // context is asked to write, ModelContext::writesAtNextSave): nothing written or saved
    saved,
};

// Saves the draft into attempt (or into a new attempt of the student when attempt is null) and
// saves the context once. A new attempt, or a change of code, term, credits or status, appends
// "Course attempt <code> added|changed; review graduation and placement timing." to the student's
// timing-review note; a change of title, grade or notes only stamps the student's localModified
// with now, and so does a save of an unchanged draft that writes a field the advisor set to the
// value shown in place of one that could not be read. A title, term or grade whose stored text
// could not be read is left as stored while the draft holds the text shown in its place, unless
// the advisor set it (ModelContext::keepsUnreadable). An invalid draft writes nothing and fails
// with its validation message.
//
// When the save fails the context is not rolled back: everything the call wrote is put back (a
// new attempt is gone again, the student's note and stamp are as before) and the error is "Could
// not save the course attempt: <store error> Your draft is retained for retry. …".
Result<SaveOutcome, SaveError> save(ModelContext& context, Student& student, CourseAttempt* attempt,
                                    const AcademicAttemptDraft& draft, const QDateTime& now);

// Deletes the attempt, appends "Removed <code or course attempt>; review graduation and
// placement timing." (dated now) to the student's note and saves. When the save fails the attempt
// is back, the student's note and stamp are set back, and the error is "Could not delete the
// course attempt: <store error>".
Result<void, SaveError> remove(ModelContext& context, Student& student, CourseAttempt& attempt,
                               const QDateTime& now);

} // namespace AcademicAttemptEditing
