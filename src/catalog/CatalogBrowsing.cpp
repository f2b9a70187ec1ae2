#include "catalog/CatalogBrowsing.h"

#include "model/Catalog.h"

#include <algorithm>

namespace CatalogBrowsing {

QStringList catalogYears(const QList<CatalogCourse*>& courses)
{
    QStringList years;
    for (const CatalogCourse* course : courses) {
        if (!years.contains(course->catalogYear()))
            years.append(course->catalogYear());
    }
    std::sort(years.begin(), years.end());
    return years;
}

QString searchText(const CatalogCourse& course)
{
    QStringList parts{course.courseCode(), course.courseTitle(), course.courseDescription(), course.notes()};
    for (const CourseOffering* offering : course.offerings())
        parts << offering->term() << offering->section() << offering->instructor();
    return parts.join(u' ');
}

bool matchesSearch(const CatalogCourse& course, const QString& query)
{
    return searchText(course).contains(query, Qt::CaseInsensitive);
}

bool matchesFilters(const CatalogCourse& course, const Filters& filters)
{
    if (filters.year && course.catalogYear() != *filters.year)
        return false;
    if (filters.campus && !course.isOffered(*filters.campus))
        return false;
    if (filters.modality && course.modality() != filters.modality)
        return false;
    const QString query = filters.search.trimmed();
    return query.isEmpty() || matchesSearch(course, query);
}

QList<CatalogCourse*> filteredCourses(const QList<CatalogCourse*>& courses, const Filters& filters)
{
    QList<CatalogCourse*> kept;
    for (CatalogCourse* course : courses) {
        if (matchesFilters(*course, filters))
            kept.append(course);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CatalogCourse* a, const CatalogCourse* b) {
        return a->courseCode() < b->courseCode();
    });
    return kept;
}

} // namespace CatalogBrowsing
