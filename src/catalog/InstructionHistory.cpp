/*
 * Orders a course's offerings and formats the facts shown on its card: sortedOfferings sorts a
 * copy with comesBefore, and each other helper formats one value.
 */
#include "catalog/InstructionHistory.h"

#include "model/AcademicTerm.h"
#include "model/Catalog.h"
#include "model/Decimal.h"
#include "model/TextRules.h"

#include <algorithm>

namespace InstructionHistory {

bool comesBefore(const CourseOffering& a, const CourseOffering& b)
{
    const auto termA = AcademicTerm::parse(a.term());
    const auto termB = AcademicTerm::parse(b.term());
    // When both terms parse, the higher index comes first, and equal indexes fall through to the
    // section.
    if (termA && termB) {
        if (termA->index() != termB->index())
            return termA->index() > termB->index();
    } else if (termA || termB) {
        // When exactly one parses, that one comes first, so unreadable terms sink to the end; when
        // neither parses, the section decides.
        return termA.has_value();
    }
    const int sections = localizedStandardCollator().compare(a.section(), b.section());
    if (sections != 0)
        return sections < 0;
    // The id text breaks the last tie, so offerings with different ids never compare equal and
    // std::sort, which is not stable, still yields one fixed order.
    return uuidTextLess(a.id(), b.id());
}

QList<CourseOffering*> sortedOfferings(const CatalogCourse& course)
{
    QList<CourseOffering*> offerings = course.offerings();
    std::sort(offerings.begin(), offerings.end(),
              [](const CourseOffering* a, const CourseOffering* b) { return comesBefore(*a, *b); });
    return offerings;
}

bool showsTermWarning(const QString& term)
{
    // An empty term gets no warning.
    return !term.isEmpty() && !AcademicTerm::parse(term);
}

QStringList groupNames(const CatalogCourse& course)
{
    QStringList names;
    for (const RequirementGroup* group : course.groups()) {
        if (!names.contains(group->name()))
            names.append(group->name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

QString creditsLine(const Decimal& credits)
{
    return decimalText(credits) + QStringLiteral(" credits");
}

} // namespace InstructionHistory
