#pragma once

// The requirement sets of the Requirements settings: the groups of one catalog year and
// concentration at a time, their editing, adding a concentration by copying the selected one,
// and starting a new cohort by copying the latest catalog year.
//
// The save transactions have the one shape (the context first, a SaveError whose text() is the
// message the tab shows), but undo nothing when the store refuses: what they wrote stays pending
// in the context and is stored by the next save that succeeds. None of them stamps a moment.

#include "model/Result.h"
#include "model/SaveError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class CatalogCourse;
class ModelContext;
class RequirementGroup;

namespace DegreeRequirements {

inline const QString noConcentration = QStringLiteral("No concentration");
// The catalog year shown while the catalog has none.
inline const QString defaultCatalogYear = QStringLiteral("2025-2026");

// The last of the catalog years (ascending), or defaultCatalogYear when there is none.
QString latestCatalogYear(const QStringList& catalogYears);
// selectedYear while it is one of the catalog years, otherwise the latest year.
QString activeYear(const std::optional<QString>& selectedYear, const QStringList& catalogYears);
// Every concentration named by a group, of any year, with "No concentration", ascending by
// character code.
QStringList concentrations(const QList<RequirementGroup*>& groups);
// The courses of the year, of every campus, stably ordered by course code.
QList<CatalogCourse*> yearCourses(const QList<CatalogCourse*>& catalog, const QString& year);
// The groups of the year and concentration, stably ordered by sort index.
QList<RequirementGroup*> visibleGroups(const QList<RequirementGroup*>& groups, const QString& year,
                                       const QString& concentration);
// The group's courses, stably ordered by course code.
QList<CatalogCourse*> assignedCourses(const RequirementGroup& group);
// The catalog in its given order without the courses the group already holds (compared by id).
QList<CatalogCourse*> addableCourses(const RequirementGroup& group, const QList<CatalogCourse*>& catalog);
// "1 course", "3 courses", "0 courses".
QString requiredCountLabel(qint64 count);
// The catalog year after label: when the last run of number characters in label is four
// characters that read as a decimal integer Y, "Y-(Y+1)"; otherwise built from currentYear.
QString nextCatalogYear(const QString& label, int currentYear);

// Saves the context; the store's message, without prefix.
Result<void, SaveError> saveChanges(ModelContext& context);
// Inserts a group "New requirement" requiring 1 course for year and concentration, after the
// pair's groups (its sort index is their number), and returns it. Saves nothing: adding a group is
// this, then saveChanges, after which the group is there whether the save was refused or not.
RequirementGroup* insertRequirementGroup(ModelContext& context, const QString& year,
                                         const QString& concentration);
// Deletes the group (its courses and decisions stay), then saves. A group already gone is left
// so, and nothing is saved.
Result<void, SaveError> deleteGroup(ModelContext& context, const QUuid& groupId);
// Appends the course unless the group holds one with its id already, then saves.
Result<void, SaveError> addCourse(ModelContext& context, RequirementGroup& group, CatalogCourse& course);
// Removes every course with the course's id from the group only, then saves.
Result<void, SaveError> removeCourse(ModelContext& context, RequirementGroup& group,
                                     const CatalogCourse& course);
// Copies the groups of year and concentration under name, in the same year (the same courses,
// names, counts and sort indexes), and saves. A name any group of any year uses, or "No
// concentration", is refused before anything is written ("A concentration named “…” already
// exists."); a refused save says "Could not add concentration: " and the reason.
Result<void, SaveError> addConcentration(ModelContext& context, const QString& year,
                                         const QString& concentration, const QString& name);
// Copies every course and every group of the latest catalog year into the next year
// (nextCatalogYear; currentYear, the calendar year the screen read, stands in for a label without
// a four-digit year), each copied group listing the copied courses (offerings and audit decisions
// are not copied), and saves. Returns the new year's label; a refused save says "Could not add the
// … catalog: " and the reason.
Result<QString, SaveError> startNewCohort(ModelContext& context, int currentYear);

} // namespace DegreeRequirements

// The state of the Requirements settings (the chosen year and concentration, the last error)
// and its operations on the context, each the save transaction of the same name above with the
// tab's selection. Everything it lists is read live from the context.
class RequirementsEditor {
public:
    explicit RequirementsEditor(ModelContext& context);

    ModelContext& context() const { return m_context; }

    const std::optional<QString>& selectedYear() const { return m_selectedYear; }
    // The "Catalog year" picker's choice; the concentration stays.
    void selectYear(const QString& year) { m_selectedYear = year; }
    const QString& selectedConcentration() const { return m_selectedConcentration; }
    void selectConcentration(const QString& concentration) { m_selectedConcentration = concentration; }
    // The message of the last failed operation, until a save succeeds. A refusal by the store
    // goes as soon as what it left pending is stored, by whichever save: the context then holds
    // nothing unsaved. A refusal of the operation itself (a name in use) stays until the next
    // operation.
    std::optional<QString> saveError() const;

    QList<CatalogCourse*> catalog() const;
    QList<RequirementGroup*> groups() const;
    QStringList catalogYears() const;
    QString latestCatalogYear() const;
    QString activeYear() const;
    QStringList concentrations() const;
    QList<CatalogCourse*> yearCourses() const;
    QList<RequirementGroup*> visibleGroups() const;

    // A group "New requirement" requiring 1 course, placed after the visible groups, then saved.
    RequirementGroup* addRequirementGroup();
    // Saves the context; the error (no prefix) is kept on failure and cleared on success.
    void saveChanges();
    // Deletes the group without asking (its courses and decisions stay), then saves.
    void deleteGroup(RequirementGroup* group);
    // Appends the course unless the group holds it already, then saves; a failed save is ignored.
    void addCourse(RequirementGroup& group, CatalogCourse& course);
    // Removes the course from the group only, then saves; a failed save is ignored.
    void removeCourse(RequirementGroup& group, const CatalogCourse& course);

    // The "New concentration" alert's Add: the typed name, trimmed; a blank name changes nothing.
    void confirmNewConcentration(const QString& typedName);
    // Copies the groups of the active year and selected concentration under name (same courses),
    // saves and selects name. A name already used by any group, or "No concentration", is refused.
    void addConcentration(const QString& name);
    // Copies every course and every group of the latest year into the next year (groups point at
    // the copied courses; offerings and audit decisions are not copied), saves and selects the new
    // year. currentYear stands in for a latest year whose label has no four-digit year.
    void startNewCohort(int currentYear);

private:
    ModelContext& m_context;
    std::optional<QString> m_selectedYear;
    QString m_selectedConcentration = DegreeRequirements::noConcentration;
    std::optional<QString> m_saveError;
    // m_saveError is the store's refusal, whose changes wait in the context.
    bool m_storeRefused = false;

    // Keeps the failure's message, or clears the last one after a success.
    template<typename T> void keepError(const Result<T, SaveError>& outcome)
    {
        if (outcome) {
            m_saveError.reset();
            m_storeRefused = false;
        } else {
            m_saveError = outcome.error().text();
            m_storeRefused = outcome.error().storeError() != nullptr;
        }
    }
};
