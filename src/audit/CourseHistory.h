#pragma once

// The course history list of the degree screen: the order of a student's course attempts and the
// texts of each row.

#include <QList>
#include <QString>

class CourseAttempt;
class Student;

namespace CourseHistory {

// The student's attempts ordered by term label (localized standard comparison: case ignored,
// digit runs by value; so an empty term first, then "Fall 2026" before "Spring 2026"), then by
// course code (code-point order), then by the id's text. Terms are labels, not dates.
QList<CourseAttempt*> attemptOrder(const Student& student);

// "<code> — <title>", an empty part left out, as stored.
QString headingLine(const CourseAttempt& attempt);
// "<term or Term not recorded> · <credits> recorded credits · <status> · Grade: <grade or Not
// recorded>".
QString detailLine(const CourseAttempt& attempt);
// "Edit <code>, <term>": the accessible name of the row's Edit button.
QString editAccessibleName(const CourseAttempt& attempt);

} // namespace CourseHistory
