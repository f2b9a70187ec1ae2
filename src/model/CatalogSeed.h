#pragma once

// The first-launch catalog seed: thirteen courses of catalog year "2025-2026" and, for every
// catalog year present, the seven default requirement groups of "No concentration".
// Nothing here saves: the records stay pending for the automatic save of the main context.

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

class CatalogCourse;
class ModelContext;

namespace CatalogSeed {
inline constexpr auto seedYear = u"2025-2026";
inline constexpr auto seedNote = u"Seed entry — verify against the published catalog.";
} // namespace CatalogSeed

// Adds the seed courses when the store holds no catalog course and the seed groups when it
// holds no requirement group. A count or fetch that fails skips its step (the next launch tries
// again), so a second set is never created beside existing data.
void seedCatalogIfNeeded(ModelContext& ctx);
// The thirteen seed courses of a catalog year, in table order, not inserted; each has the id
// seedCourseID gives for its year and code.
std::vector<std::unique_ptr<CatalogCourse>> makeSeedCatalogCourses(const QString& catalogYear);
// Inserts the seven seed groups for every distinct catalog year of the catalog courses, in
// ascending year order.
void seedRequirementGroups(ModelContext& ctx);
// Inserts the seven seed groups of one year, linked to that year's courses by code; each has the
// id seedGroupID gives, unless a live group of the context holds it already (then a fresh one).
// The seeding inserts the seed courses the same way.
void seedRequirementGroupsForYear(ModelContext& ctx, const QString& catalogYear);

// The ids of the seed's records, the same on every machine: a seed course by its catalog year and
// code, a seed group by its catalog year, concentration and name. A backup of a seeded store
// restored into another seeded store so matches the seed records it holds (name-based UUIDs).
QUuid seedCourseID(const QString& catalogYear, const QString& courseCode);
QUuid seedGroupID(const QString& catalogYear, const QString& concentration, const QString& name);
