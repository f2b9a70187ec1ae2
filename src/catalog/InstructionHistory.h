#pragma once

// How a catalog course's instruction history and facts read on its card: the order of its
// offerings (newest term first), the warning on terms that cannot be read, the requirement
// groups it counts for, and its credits line.

#include <QList>
#include <QString>
#include <QStringList>

class CatalogCourse;
class CourseOffering;
class Decimal;

namespace InstructionHistory {

// Whether a comes before b: the later parsed term first (unreadable terms after every readable
// one), then the smaller section by localized standard comparison, then the smaller id text.
bool comesBefore(const CourseOffering& a, const CourseOffering& b);

// A copy of the course's offerings in that order; the relationship itself is left as it is.
QList<CourseOffering*> sortedOfferings(const CatalogCourse& course);

// Whether a stored term (untrimmed) should carry the "use a term such as Fall 2026" warning:
// it is not empty and no term can be read from it.
bool showsTermWarning(const QString& term);

// The names of the requirement groups that list the course, repeated names once, ascending by
// character code.
QStringList groupNames(const CatalogCourse& course);

// "3 credits", "1.5 credits" (plural even for 1).
QString creditsLine(const Decimal& credits);

} // namespace InstructionHistory
