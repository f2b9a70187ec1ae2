/*
 * Builds the value lists and picker rows for the student editor's status, catalog year and
 * concentration pickers. The options functions read the catalog and sort by character code. The
 * choices functions take those options plus the draft's current value, and they add a row for any
 * non-empty draft value that the options lack.
 */
#include "students/StudentEditorChoices.h"

#include "model/Catalog.h"

#include <QSet>

#include <algorithm>

namespace {

const QString noConcentration = QStringLiteral("No concentration");

// Plain character-code order (QString's operator<), never locale-aware.
QStringList sortedDistinct(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

const QStringList& standardStudentStatuses()
{
    static const QStringList statuses{QStringLiteral("Enrolled"), QStringLiteral("Graduated"),
                                      QStringLiteral("Withdrew")};
    return statuses;
}

QList<PickerRow> studentStatusChoices(const QString& draftStatus)
{
    // Matching against the standard statuses is case-sensitive, so a stored "enrolled" shows as
    // its own "enrolled (existing)" row.
    QList<PickerRow> rows{{QStringLiteral("Not recorded"), QString()}};
    if (!draftStatus.isEmpty() && !standardStudentStatuses().contains(draftStatus))
        rows.append({draftStatus + QStringLiteral(" (existing)"), draftStatus});
    for (const QString& status : standardStudentStatuses())
        rows.append({status, status});
    return rows;
}

QStringList catalogYearOptions(const QList<CatalogCourse*>& courses)
{
    QSet<QString> years;
    for (const CatalogCourse* course : courses) {
        if (!course->catalogYear().isEmpty())
            years.insert(course->catalogYear());
    }
    return sortedDistinct(years);
}

QList<PickerRow> catalogYearChoices(const QString& draftYear, const QStringList& options)
{
    QList<PickerRow> rows{{QStringLiteral("Not selected"), QString()}};
    if (!draftYear.isEmpty() && !options.contains(draftYear))
        rows.append({draftYear + QStringLiteral(" (no catalog)"), draftYear});
    for (const QString& year : options)
        rows.append({year, year});
    return rows;
}

QStringList concentrationOptions(const QList<RequirementGroup*>& groups)
{
    // Seeding the set puts "No concentration" among the options even when there are no groups; an
    // empty group concentration also becomes an option.
    QSet<QString> concentrations{noConcentration};
    for (const RequirementGroup* group : groups)
        concentrations.insert(group->concentration());
    return sortedDistinct(concentrations);
}

QList<PickerRow> concentrationChoices(const QString& draftConcentration, const QStringList& options)
{
    QList<PickerRow> rows{{noConcentration, noConcentration}};
    if (!draftConcentration.isEmpty() && draftConcentration != noConcentration &&
        !options.contains(draftConcentration))
        rows.append({draftConcentration, draftConcentration});
    // "No concentration" is skipped here because it is already the first row, so it never appears
    // twice.
    for (const QString& concentration : options) {
        if (concentration != noConcentration)
            rows.append({concentration, concentration});
    }
    return rows;
}
