#pragma once

// The requirement sets of the Requirements settings: the groups of one catalog year and
// concentration at a time, their editing, adding a concentration by copying the selected one,
// and starting a new cohort by copying the latest catalog year.
//
// Failed saves here leave the change pending in the context (it is stored by the next save that
// succeeds) and are only reported through saveError().

#include <QList>
#include <QString>
#include <QStringList>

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

} // namespace DegreeRequirements

// The state of the Requirements settings (the chosen year and concentration, the last error)
// and its operations on the context. Everything it lists is read live from the context.
class RequirementsEditor {
public:
    explicit RequirementsEditor(ModelContext& context);

    ModelContext& context() const { return m_context; }

    const std::optional<QString>& selectedYear() const { return m_selectedYear; }
    // The "Catalog year" picker's choice; the concentration stays.
    void selectYear(const QString& year) { m_selectedYear = year; }
    const QString& selectedConcentration() const { return m_selectedConcentration; }
    void selectConcentration(const QString& concentration) { m_selectedConcentration = concentration; }
    // The message of the last failed operation, until a save succeeds.
    const std::optional<QString>& saveError() const { return m_saveError; }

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
};
