/*
 * Holds a course attempt's editable fields as text, checks them, and writes them to a
 * CourseAttempt in the store. of reads an attempt into a draft, written gives the normalized form
 * that save compares with that reading, and apply writes the normalized fields, skipping any named
 * as kept. save and remove both snapshot the context before changing it and save through
 * saveOrRestore, so a failed save is rolled back; both flag the student's timeline for review when
 * timing may have moved. catalogOptions narrows a catalog to the student's year and campus.
 */
#include "audit/AcademicAttemptDraft.h"

#include "audit/CreditsText.h"
#include "model/CampusInference.h"
#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include <QRegularExpression>
#include <QStringBuilder>

#include <algorithm>
#include <utility>

AcademicAttemptDraft AcademicAttemptDraft::of(const CourseAttempt* attempt)
{
    AcademicAttemptDraft draft;
    // A null attempt gives a default-constructed draft.
    if (!attempt)
        return draft;
    draft.code = attempt->courseCode();
    draft.title = attempt->courseTitle();
    draft.term = attempt->term();
    // Credits become text through decimalText, the same formatting written uses, so an unchanged
    // attempt and its written draft compare equal.
    draft.credits = decimalText(attempt->credits());
    draft.status = attempt->status();
    draft.grade = attempt->grade();
    draft.notes = attempt->notes();
    return draft;
}

std::optional<Decimal> AcademicAttemptDraft::parsedCredits() const
{
    return parseCreditsText(credits);
}

std::optional<QString> AcademicAttemptDraft::validationMessage() const
{
    // The code is matched after normalization against capital letters, one space, digits and at
    // most one trailing capital: "MATH 101A" fits, "MATH 101AB" does not.
    static const QRegularExpression codeShape(QStringLiteral("^[A-Z]+ [0-9]+[A-Z]?$"));
    if (!codeShape.match(normalizedCourseCode(code)).hasMatch())
        return AcademicAttemptEditing::courseCodeMessage;
    if (!parsedCredits())
        return AcademicAttemptEditing::creditsMessage;
    return std::nullopt;
}

void AcademicAttemptDraft::apply(CourseAttempt& attempt, const Decimal& parsedCredits,
                                 const QSet<QByteArray>& kept) const
{
    attempt.setCourseCode(normalizedCourseCode(code));
    // kept holds fields whose stored text could not be read and which the advisor left as shown;
    // those keep their stored value instead of the shown text.
    if (!kept.contains("courseTitle"))
        attempt.setCourseTitle(title.trimmed());
    if (!kept.contains("term"))
        attempt.setTerm(term.trimmed());
    // Code, credits, status and notes are always written; notes are written as typed, without
    // trimming.
    attempt.setCredits(parsedCredits);
    attempt.setStatus(status);
    if (!kept.contains("grade"))
        attempt.setGrade(grade.trimmed().toUpper());
    attempt.setNotes(notes);
}

AcademicAttemptDraft AcademicAttemptDraft::written(const Decimal& parsedCredits) const
{
    return {normalizedCourseCode(code),
            title.trimmed(),
            term.trimmed(),
            decimalText(parsedCredits),
            status,
            grade.trimmed().toUpper(),
            notes};
}

namespace AcademicAttemptEditing {

QList<CatalogCourse*> catalogOptions(const Student& student, const QList<CatalogCourse*>& catalog)
{
    const QString year = student.catalogYear().trimmed();
    const Campus campus = inferCampus(student.location());
    QList<CatalogCourse*> kept;
    for (CatalogCourse* course : catalog) {
        // An empty student catalog year accepts every year; an unknown student campus, a course
        // campus that cannot be read, or a course marked unknown accepts every campus.
        const bool yearFits = year.isEmpty() || course->catalogYear() == year;
        const auto courseCampus = fromTitle<Campus>(course->campusRaw());
        const bool campusFits = campus == Campus::unknown || !courseCampus ||
                                *courseCampus == Campus::unknown || *courseCampus == campus;
        if (yearFits && campusFits)
            kept.append(course);
    }
    // When no course passes the filter, the whole catalog is offered instead of an empty list.
    if (kept.isEmpty())
        kept = catalog;
    // The stable sort keeps catalog order among courses sharing a code, such as one code in
    // several catalog years.
    std::stable_sort(kept.begin(), kept.end(), [](const CatalogCourse* a, const CatalogCourse* b) {
        return a->courseCode() < b->courseCode();
    });
    return kept;
}

void fill(AcademicAttemptDraft& draft, const CatalogCourse& course)
{
    draft.code = course.courseCode();
    draft.title = course.courseTitle();
    draft.credits = decimalText(course.credits());
}

Result<SaveOutcome, SaveError> save(ModelContext& context, Student& student, CourseAttempt* attempt,
                                    const AcademicAttemptDraft& draft, const QDateTime& now)
{
    if (const auto message = draft.validationMessage())
        return fail(SaveError(*message));
    // Validation passed, so parsedCredits holds a value here.
    const Decimal credits = *draft.parsedCredits();

    const std::optional<AcademicAttemptDraft> previous =
        attempt ? std::optional(AcademicAttemptDraft::of(attempt)) : std::nullopt;
    // The previous credits are taken from the attempt as a Decimal, so the timing check compares
    // the exact stored value.
    const Decimal previousCredits = attempt ? attempt->credits() : Decimal();

    // A title, term or grade whose stored text could not be read stays as stored while the draft
    // holds the text shown in its place, unless the advisor set it: trimmed or upper-cased, that
    // text would be another.
    AcademicAttemptDraft after = draft.written(credits);
    QSet<QByteArray> kept;
    if (previous) {
        const std::pair<const char*, QString AcademicAttemptDraft::*> texts[] = {
            {"courseTitle", &AcademicAttemptDraft::title},
            {"term", &AcademicAttemptDraft::term},
            {"grade", &AcademicAttemptDraft::grade}};
        for (const auto& [field, text] : texts) {
            // A field counts as kept only when the draft still holds what of read and the context
            // reports the stored text unreadable; after then takes that text, so the comparison
            // below sees no change for it.
            if (draft.*text == *previous.*text && context.keepsUnreadable(attempt, field)) {
                kept.insert(field);
                after.*text = *previous.*text;
            }
        }
    }

    // An existing attempt that the draft would leave as it is: nothing to write, and the student
    // keeps its stamp. Unless a field whose stored value could not be read was set, to the value
    // shown in its place: that is written.
    if (previous && *previous == after && !context.writesAtNextSave(attempt))
        return SaveOutcome::unchanged;

    const ContextSnapshot before = context.snapshot();
    CourseAttempt* target = attempt;
    if (!target) {
        // A new attempt starts with 3 credits and planned status, and apply then overwrites its
        // fields; kept is empty for it because there is no previous draft.
        target = context.create<CourseAttempt>(QString(), QString(), QString(), Decimal(3),
                                               CourseAttemptStatus::planned);
        target->setStudent(&student);
    }
    draft.apply(*target, credits, kept);

    // A new attempt, or any change to code, term, credits or status, may shift graduation timing
    // and so flags a timeline review; otherwise only the student's modification stamp moves.
    const bool timingUnchanged = previous && previous->code == after.code && previous->term == after.term &&
                                 previousCredits == credits && previous->status == after.status;
    if (timingUnchanged)
        student.setLocalModified(now);
    else
        student.flagTimelineReview(u"Course attempt " % target->courseCode() % u' ' %
                                       (attempt ? u"changed" : u"added") %
                                       u"; review graduation and placement timing.",
                                   now);

    // On failure saveOrRestore returns the context to the snapshot; the draft itself is untouched,
    // so the caller can retry with it.
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(SaveError(
            saved.error(), u"Could not save the course attempt: " % saved.error().text() %
                               u" Your draft is retained for retry. This attempt and its timeline metadata "
                               u"were restored; unrelated pending changes were not rolled back."));
    return SaveOutcome::saved;
}

Result<void, SaveError> remove(ModelContext& context, Student& student, CourseAttempt& attempt,
                               const QDateTime& now)
{
    const QString label =
        attempt.courseCode().isEmpty() ? QStringLiteral("course attempt") : attempt.courseCode();
    const ContextSnapshot before = context.snapshot();
    context.remove(&attempt);
    // Removal always flags a timeline review, whatever the attempt held.
    student.flagTimelineReview(u"Removed " % label % u"; review graduation and placement timing.", now);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(
            SaveError::prefixed(QStringLiteral("Could not delete the course attempt: "), saved.error()));
    return {};
}

} // namespace AcademicAttemptEditing
