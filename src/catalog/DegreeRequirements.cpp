/*
 * Pure helpers that filter and order the catalog's courses and requirement groups for the
 * Requirements tab, the save transactions that edit them through a ModelContext, and
 * RequirementsEditor, which holds the tab's selection and last error. Each transaction writes into
 * the context first and then calls save, and a refusal leaves those writes pending rather than
 * undoing them. The editor's read methods fetch from the context on every call, so activeYear and
 * the lists follow inserts and deletes at once. Its write methods pass each outcome they keep to
 * keepError, and saveError then filters that by whether the context still holds unsaved changes.
 */
#include "catalog/DegreeRequirements.h"

#include "catalog/CatalogBrowsing.h"
#include "model/Catalog.h"
#include "model/CourseCode.h"
#include "model/ModelContext.h"

#include <QHash>

#include <algorithm>

namespace DegreeRequirements {

namespace {

// Orders by course code alone; callers use stable sorts, so courses with equal codes keep their
// incoming order.
bool codeLess(const CatalogCourse* a, const CatalogCourse* b)
{
    return a->courseCode() < b->courseCode();
}

// Membership is decided by id, not by pointer identity.
bool containsCourse(const RequirementGroup& group, const CatalogCourse& course)
{
    return std::any_of(group.courses().cbegin(), group.courses().cend(),
                       [&](const CatalogCourse* c) { return c->id() == course.id(); });
}

// Only '0' to '9' pass; a run of number characters from another script, such as Arabic-Indic
// digits, fails, so nextCatalogYear never converts it.
bool isAsciiDigits(const QList<uint>& run)
{
    return std::all_of(run.cbegin(), run.cend(), [](uint c) { return c >= '0' && c <= '9'; });
}

} // namespace

QString latestCatalogYear(const QStringList& catalogYears)
{
    // Takes the last entry as the latest, so the list must arrive ascending; an empty list gives
    // the fixed default label.
    return catalogYears.isEmpty() ? defaultCatalogYear : catalogYears.last();
}

QString activeYear(const std::optional<QString>& selectedYear, const QStringList& catalogYears)
{
    // A selection absent from catalogYears falls back to the latest year without the stored choice
    // being cleared.
    if (selectedYear && catalogYears.contains(*selectedYear))
        return *selectedYear;
    return latestCatalogYear(catalogYears);
}

QStringList concentrations(const QList<RequirementGroup*>& groups)
{
    // Seeding with noConcentration lists it even when there are no groups, and makes
    // addConcentration refuse that name as already in use.
    QStringList out{noConcentration};
    for (const RequirementGroup* group : groups) {
        if (!out.contains(group->concentration()))
            out.append(group->concentration());
    }
    // QString's operator< compares UTF-16 code units with no locale rules, so "Zoology" sorts
    // before "biology".
    std::sort(out.begin(), out.end());
    return out;
}

QList<CatalogCourse*> yearCourses(const QList<CatalogCourse*>& catalog, const QString& year)
{
    QList<CatalogCourse*> out;
    for (CatalogCourse* course : catalog) {
        if (course->catalogYear() == year)
            out.append(course);
    }
    // Stable, so courses with equal codes keep the order the catalog list gave them.
    std::stable_sort(out.begin(), out.end(), codeLess);
    return out;
}

QList<RequirementGroup*> visibleGroups(const QList<RequirementGroup*>& groups, const QString& year,
                                       const QString& concentration)
{
    QList<RequirementGroup*> out;
    for (RequirementGroup* group : groups) {
        if (group->catalogYear() == year && group->concentration() == concentration)
            out.append(group);
    }
    // Groups sharing a sort index keep their fetch order.
    std::stable_sort(out.begin(), out.end(), [](const RequirementGroup* a, const RequirementGroup* b) {
        return a->sortIndex() < b->sortIndex();
    });
    return out;
}

QList<CatalogCourse*> assignedCourses(const RequirementGroup& group)
{
    // Sorts a copy; the group's stored list keeps its own order.
    QList<CatalogCourse*> out = group.courses();
    std::stable_sort(out.begin(), out.end(), codeLess);
    return out;
}

QList<CatalogCourse*> addableCourses(const RequirementGroup& group, const QList<CatalogCourse*>& catalog)
{
    QList<CatalogCourse*> out;
    for (CatalogCourse* course : catalog) {
        // Filters only by membership, not by year, so courses of any year in catalog pass.
        if (!containsCourse(group, *course))
            out.append(course);
    }
    return out;
}

QString requiredCountLabel(qint64 count)
{
    // Singular only for exactly 1; every other count, 0 included, takes the plural, e.g. 0 gives
    // "0 courses".
    return QString::number(count) + (count == 1 ? QStringLiteral(" course") : QStringLiteral(" courses"));
}

QString nextCatalogYear(const QString& label, int currentYear)
{
    // The runs of number characters (of every script), split at anything else.
    QList<QList<uint>> runs;
    QList<uint> run;
    // toUcs4 yields whole code points, so a number character outside the Basic Multilingual Plane
    // is not split into two surrogate halves.
    for (const uint c : label.toUcs4()) {
        if (QChar::isNumber(char32_t(c))) {
            run.append(c);
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    // Flushes the final run when label ends in a number character.
    if (!run.isEmpty())
        runs.append(run);

    int year = currentYear;
    // Only the last run counts, and it must be exactly four ASCII digits: "2025-2026" ends in 2026
    // and gives "2026-2027", while "2025-26" ends in the two-digit run "26" and "Fall" has no run,
    // so both fall back to currentYear, e.g. 2024 gives "2024-2025".
    if (!runs.isEmpty() && runs.last().size() == 4 && isAsciiDigits(runs.last())) {
        year = 0;
        // Four ASCII digits cap the value at 9999, so the int cannot overflow.
        for (const uint digit : runs.last())
            year = year * 10 + int(digit - '0');
    }
    return QStringLiteral("%1-%2").arg(year).arg(year + 1);
}

Result<void, SaveError> saveChanges(ModelContext& context)
{
    // The store's error is wrapped without a prefix, so the tab shows it as the store wrote it.
    if (auto saved = context.save(); !saved)
        return fail(SaveError(saved.error()));
    return {};
}

RequirementGroup* insertRequirementGroup(ModelContext& context, const QString& year,
                                         const QString& concentration)
{
    // The new index is the count of the pair's groups, e.g. indexes 0, 1 and 2 give 3, which
    // visibleGroups then orders last.
    const qsizetype after =
        visibleGroups(context.fetchOrEmpty<RequirementGroup>(), year, concentration).size();
    // Nothing is saved here; callers follow with a save.
    return context.create<RequirementGroup>(year, concentration, QStringLiteral("New requirement"), 1,
                                            qint64(after));
}

Result<void, SaveError> deleteGroup(ModelContext& context, const QUuid& groupId)
{
    RequirementGroup* group = context.find<RequirementGroup>(groupId);
    // A missing group counts as success and skips the save, so unrelated pending changes stay
    // unsaved.
    if (!group)
        return {};
    // Only the group is removed; the CatalogCourse objects it listed are untouched.
    context.remove(group);
    return saveChanges(context);
}

Result<void, SaveError> addCourse(ModelContext& context, RequirementGroup& group, CatalogCourse& course)
{
    // The whole list is rebuilt and passed to setCourses; a duplicate by id is skipped, but the
    // save still runs.
    if (!containsCourse(group, course))
        group.setCourses(group.courses() + QList<CatalogCourse*>{&course});
    return saveChanges(context);
}

Result<void, SaveError> removeCourse(ModelContext& context, RequirementGroup& group,
                                     const CatalogCourse& course)
{
    QList<CatalogCourse*> kept;
    // Filters by id, so every entry with that id goes, while the course itself stays in the
    // context.
    for (CatalogCourse* c : group.courses()) {
        if (c->id() != course.id())
            kept.append(c);
    }
    group.setCourses(kept);
    return saveChanges(context);
}

Result<void, SaveError> addConcentration(ModelContext& context, const QString& year,
                                         const QString& concentration, const QString& name)
{
    const QList<RequirementGroup*> groups = context.fetchOrEmpty<RequirementGroup>();
    // The check spans every year and includes noConcentration, so a name used only in another
    // catalog year is refused too; nothing has been created when it fails.
    if (concentrations(groups).contains(name))
        return fail(SaveError(QStringLiteral("A concentration named “%1” already exists.").arg(name)));
    // When the selected pair has no groups, nothing is copied and the save below still runs.
    for (const RequirementGroup* source : groups) {
        if (source->catalogYear() != year || source->concentration() != concentration)
            continue;
        // The copy keeps the source's sort index, so the new concentration lists its groups in the
        // same order.
        auto* copy = context.create<RequirementGroup>(year, name, source->name(), source->requiredCount(),
                                                      source->sortIndex());
        // The copy holds the source's own course objects, so both concentrations list the same
        // courses of this year.
        copy->setCourses(source->courses());
    }
    // A refused save leaves the copies pending in the context.
    if (auto saved = context.save(); !saved)
        return fail(SaveError::prefixed(QStringLiteral("Could not add concentration: "), saved.error()));
    return {};
}

Result<QString, SaveError> startNewCohort(ModelContext& context, int currentYear)
{
    const QList<CatalogCourse*> catalog = context.fetchOrEmpty<CatalogCourse>();
    // With no courses at all the source is defaultCatalogYear, and no course copies are made.
    const QString source = latestCatalogYear(CatalogBrowsing::catalogYears(catalog));
    const QString target = nextCatalogYear(source, currentYear);
    // Maps each source course's id to its copy, so the group loop below can point the copied
    // groups at the copied courses.
    QHash<QUuid, CatalogCourse*> copies;
    for (const CatalogCourse* course : catalog) {
        if (course->catalogYear() != source)
            continue;
        // The code is normalized on the copy; the source course keeps its code as stored.
        copies.insert(course->id(), context.create<CatalogCourse>(
                                        target, normalizedCourseCode(course->courseCode()),
                                        course->courseTitle(), course->credits(), course->campus(),
                                        course->modality(), course->notes(), course->courseDescription()));
    }
    // The range is evaluated once before the loop starts, so groups created inside it are never
    // revisited.
    for (const RequirementGroup* group : context.fetchOrEmpty<RequirementGroup>()) {
        if (group->catalogYear() != source)
            continue;
        auto* copy = context.create<RequirementGroup>(target, group->concentration(), group->name(),
                                                      group->requiredCount(), group->sortIndex());
        QList<CatalogCourse*> courses;
        for (const CatalogCourse* course : group->courses()) {
            // A listed course of another year has no copy and is left out.
            if (CatalogCourse* mapped = copies.value(course->id()))
                courses.append(mapped);
        }
        copy->setCourses(courses);
    }
    // A refused save leaves every copy pending and returns no label, so the editor keeps its
    // selection.
    if (auto saved = context.save(); !saved)
        return fail(
            SaveError::prefixed(QStringLiteral("Could not add the %1 catalog: ").arg(target), saved.error()));
    return target;
}

} // namespace DegreeRequirements

using namespace DegreeRequirements;

RequirementsEditor::RequirementsEditor(ModelContext& context)
    : m_context(context)
{}

QList<CatalogCourse*> RequirementsEditor::catalog() const
{
    // Fetched afresh on every call; the editor caches no list.
    return m_context.fetchOrEmpty<CatalogCourse>();
}

QList<RequirementGroup*> RequirementsEditor::groups() const
{
    return m_context.fetchOrEmpty<RequirementGroup>();
}

QStringList RequirementsEditor::catalogYears() const
{
    return CatalogBrowsing::catalogYears(catalog());
}

QString RequirementsEditor::latestCatalogYear() const
{
    return DegreeRequirements::latestCatalogYear(catalogYears());
}

QString RequirementsEditor::activeYear() const
{
    // Recomputed on each call, so a selection that stops naming a year falls back to the latest
    // while m_selectedYear stays unchanged.
    return DegreeRequirements::activeYear(m_selectedYear, catalogYears());
}

QStringList RequirementsEditor::concentrations() const
{
    return DegreeRequirements::concentrations(groups());
}

QList<CatalogCourse*> RequirementsEditor::yearCourses() const
{
    return DegreeRequirements::yearCourses(catalog(), activeYear());
}

QList<RequirementGroup*> RequirementsEditor::visibleGroups() const
{
    // The stored concentration is used as it is; when no group of the active year carries it, the
    // list is empty.
    return DegreeRequirements::visibleGroups(groups(), activeYear(), m_selectedConcentration);
}

std::optional<QString> RequirementsEditor::saveError() const
{
    // What the store refused stays pending (these operations undo nothing), and pending changes
    // leave the context only through a save that stores them.
    if (m_storeRefused && !m_context.hasChanges())
        return std::nullopt;
    // Any other failure, such as a refused name (m_storeRefused false), stays shown until
    // keepError clears it after a successful operation.
    return m_saveError;
}

RequirementGroup* RequirementsEditor::addRequirementGroup()
{
    RequirementGroup* group = insertRequirementGroup(m_context, activeYear(), m_selectedConcentration);
    // A refused save leaves the group pending, listed with the others.
    saveChanges();
    return group;
}

void RequirementsEditor::saveChanges()
{
    keepError(DegreeRequirements::saveChanges(m_context));
}

void RequirementsEditor::deleteGroup(RequirementGroup* group)
{
    // A null or already deleted group is ignored, and the last error stays as it was.
    if (!group || group->isDeleted())
        return;
    keepError(DegreeRequirements::deleteGroup(m_context, group->id()));
}

void RequirementsEditor::addCourse(RequirementGroup& group, CatalogCourse& course)
{
    // A refused save is not shown: the changed list stays pending.
    (void)DegreeRequirements::addCourse(m_context, group, course);
}

void RequirementsEditor::removeCourse(RequirementGroup& group, const CatalogCourse& course)
{
    (void)DegreeRequirements::removeCourse(m_context, group, course);
}

void RequirementsEditor::confirmNewConcentration(const QString& typedName)
{
    // Trimming turns "  Data  " into "Data", and a name of only spaces does nothing.
    const QString name = typedName.trimmed();
    if (!name.isEmpty())
        addConcentration(name);
}

void RequirementsEditor::addConcentration(const QString& name)
{
    const auto added =
        DegreeRequirements::addConcentration(m_context, activeYear(), m_selectedConcentration, name);
    // The error is kept or cleared first, and the selection moves only on success.
    keepError(added);
    if (added)
        m_selectedConcentration = name;
}

void RequirementsEditor::startNewCohort(int currentYear)
{
    const auto started = DegreeRequirements::startNewCohort(m_context, currentYear);
    // On success m_selectedYear becomes the new label, which activeYear honors once catalogYears
    // contains it.
    keepError(started);
    if (started)
        m_selectedYear = *started;
}
