#pragma once

// The Catalog screen's list: which catalog years exist, and which courses pass the screen's
// search, year, campus and modality filters, in list order.

#include "model/Enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CatalogCourse;

namespace CatalogBrowsing {

// The filter bar's values. No year, campus or modality means "all".
struct Filters {
    QString search; // as delivered by the search field; trimmed when applied
    std::optional<QString> year;
    std::optional<Campus> campus;
    std::optional<CourseModality> modality;

    friend bool operator==(const Filters&, const Filters&) = default;
};

// The distinct catalog years of the courses, ascending by plain text comparison.
QStringList catalogYears(const QList<CatalogCourse*>& courses);

// The course's searchable text: code, title, description and notes, then each offering's term,
// section and instructor (relationship order), joined by single spaces, empty fields included.
QString searchText(const CatalogCourse& course);

// Whether the course's searchable text contains query (already trimmed, not empty), ignoring
// letter case.
bool matchesSearch(const CatalogCourse& course, const QString& query);

// The filter tests in order: exact year, campus (a course for every campus passes any campus),
// modality (a course without one fails a set modality), then the trimmed search text.
bool matchesFilters(const CatalogCourse& course, const Filters& filters);

// The courses that pass the filters, stably ordered by course code in plain text order.
QList<CatalogCourse*> filteredCourses(const QList<CatalogCourse*>& courses, const Filters& filters);

} // namespace CatalogBrowsing
