/*
 * Builds the rows of the course history list. attemptOrder drops deleted attempts and sorts the
 * rest by term with the shared localized collator, then by code, then by id text. The three text
 * functions each format one attempt from its own fields only, so each row is built the same way
 * whatever the list's order.
 */
#include "audit/CourseHistory.h"

#include "model/CourseRecords.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include <QStringBuilder>

#include <algorithm>

namespace CourseHistory {

QList<CourseAttempt*> attemptOrder(const Student& student)
{
    QList<CourseAttempt*> attempts;
    for (CourseAttempt* attempt : student.courseAttempts()) {
        // Deleted attempts stay in courseAttempts, so they are filtered out here and never listed.
        if (!attempt->isDeleted())
            attempts.append(attempt);
    }
    const QCollator& collator = localizedStandardCollator();
    std::sort(attempts.begin(), attempts.end(), [&collator](const CourseAttempt* a, const CourseAttempt* b) {
        // Two terms that differ only in letter case compare equal here and fall through to the
        // code, so that the order stays total.
        if (const int byTerm = collator.compare(a->term(), b->term()); byTerm != 0)
            return byTerm < 0;
        // An exact QString comparison: codes that differ only in case or spacing are different
        // keys here, ordered by code point (upper-case letters before lower-case).
        if (a->courseCode() != b->courseCode())
            return a->courseCode() < b->courseCode();
        // The id is the last key, so two attempts with the same term and code still get the same
        // order on every call.
        return uuidTextLess(a->id(), b->id());
    });
    return attempts;
}

QString headingLine(const CourseAttempt& attempt)
{
    if (attempt.courseCode().isEmpty())
        return attempt.courseTitle();
    if (attempt.courseTitle().isEmpty())
        return attempt.courseCode();
    // With both parts present, "HI 601" and "Data Systems" give "HI 601 — Data Systems".
    return attempt.courseCode() % u" \u2014 " % attempt.courseTitle();
}

QString detailLine(const CourseAttempt& attempt)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    return (attempt.term().isEmpty() ? QStringLiteral("Term not recorded") : attempt.term()) % dot %
           decimalText(attempt.credits()) % u" recorded credits" % dot % title(attempt.status()) % dot %
           u"Grade: " % (attempt.grade().isEmpty() ? QStringLiteral("Not recorded") : attempt.grade());
}

QString editAccessibleName(const CourseAttempt& attempt)
{
    // An empty code or term is not replaced, so a row with no code reads "Edit , Fall 2026".
    return u"Edit " % attempt.courseCode() % u", " % attempt.term();
}

} // namespace CourseHistory
