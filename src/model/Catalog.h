#pragma once

// The curriculum: catalog courses, their offerings (with syllabi) and requirement groups.

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Record.h"

#include <QDateTime>
#include <QSet>
#include <QString>

class CourseOffering;
class RequirementGroup;
class AuditAdjustment;

struct CatalogCourseData {
    QString catalogYear;
    QString courseCode;
    QString courseTitle;
    Decimal credits = Decimal(3);
    QString campusRaw = QStringLiteral("Unknown");
    std::optional<CourseModality> modality;
    QString notes;
    QString courseDescription;
};

class CatalogCourse final : public RecordWith<CatalogCourseData> {
public:
    static constexpr RecordType staticType = RecordType::CatalogCourse;

    // Defaults, then the arguments in order; courseCode through normalizedCourseCode and
    // campusRaw as the campus's title.
    explicit CatalogCourse(const QString& catalogYear = {}, const QString& courseCode = {},
                           const QString& courseTitle = {}, const Decimal& credits = Decimal(3),
                           Campus campus = Campus::unknown,
                           std::optional<CourseModality> modality = std::nullopt, const QString& notes = {},
                           const QString& courseDescription = {});

    ORVANE_FIELD(QString, catalogYear, setCatalogYear)
    // The setter stores the code unchanged (only the constructor normalises).
    ORVANE_FIELD(QString, courseCode, setCourseCode)
    ORVANE_FIELD(QString, courseTitle, setCourseTitle)
    ORVANE_FIELD(Decimal, credits, setCredits)
    ORVANE_FIELD(QString, campusRaw, setCampusRaw)
    ORVANE_FIELD(std::optional<CourseModality>, modality, setModality)
    ORVANE_FIELD(QString, notes, setNotes)
    ORVANE_FIELD(QString, courseDescription, setCourseDescription)

    // The campus whose title equals campusRaw exactly; Unknown otherwise.
    Campus campus() const;
    void setCampus(Campus campus);
    // Offered at every campus when Unknown, else only at its own campus.
    bool isOffered(Campus campus) const;
    // "All campuses" for Unknown, else the campus title.
    QString campusLabel() const;

    const QList<CourseOffering*>& offerings() const { return m_offerings; }
    void setOfferings(const QList<CourseOffering*>& list);
    // Inverse side of RequirementGroup::courses (many-to-many).
    const QList<RequirementGroup*>& groups() const { return m_groups; }
    void setGroups(const QList<RequirementGroup*>& list);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit CatalogCourse(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override;
    void linkInverses() override {}
    void applyDeleteRules(ModelContext& ctx) override;

    QList<CourseOffering*> m_offerings;
    QList<RequirementGroup*> m_groups;
};

struct CourseOfferingData {
    CatalogCourse* course = nullptr;
    QString term;
    QString section;
    QString instructor;
    QString syllabusFileName;
    LazyBlob syllabusData;
    QDateTime localModified;
};

class CourseOffering final : public RecordWith<CourseOfferingData> {
public:
    static constexpr RecordType staticType = RecordType::CourseOffering;

    // Defaults (localModified now, no syllabus), then term, section, instructor.
    CourseOffering(const QString& term, const QString& section, const QString& instructor);

    ORVANE_FIELD(QString, term, setTerm)
    ORVANE_FIELD(QString, section, setSection)
    ORVANE_FIELD(QString, instructor, setInstructor)
    ORVANE_FIELD(QString, syllabusFileName, setSyllabusFileName)
    ORVANE_FIELD(QDateTime, localModified, setLocalModified)

    // External-storage syllabus bytes, read from the store on first access.
    std::optional<QByteArray> syllabusData() const;
    void setSyllabusData(std::optional<QByteArray> data);

    CatalogCourse* course() const { return d.course; }
    void setCourse(CatalogCourse* course);

    // True when syllabus data is present, even with no bytes.
    bool hasSyllabus() const { return d.syllabusData.present; }
    // Replaces the syllabus (data, then file name) and stamps localModified with now. Saves nothing.
    void attachSyllabus(const QByteArray& data, const QString& fileName, const QDateTime& now);
    // Clears data and file name and stamps localModified with now. Saves nothing.
    void removeSyllabus(const QDateTime& now);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit CourseOffering(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};

struct RequirementGroupData {
    QString catalogYear;
    QString concentration;
    QString name;
    qint64 requiredCount = 1;
    qint64 sortIndex = 0;
    QList<CatalogCourse*> courses; // declaring side of the many-to-many link
};

class RequirementGroup final : public RecordWith<RequirementGroupData> {
public:
    static constexpr RecordType staticType = RecordType::RequirementGroup;

    // Defaults, then the arguments unchanged.
    RequirementGroup(const QString& catalogYear, const QString& concentration, const QString& name,
                     qint64 requiredCount, qint64 sortIndex);

    ORVANE_FIELD(QString, catalogYear, setCatalogYear)
    ORVANE_FIELD(QString, concentration, setConcentration)
    ORVANE_FIELD(QString, name, setName)
    ORVANE_FIELD(qint64, requiredCount, setRequiredCount)
    ORVANE_FIELD(qint64, sortIndex, setSortIndex)

    const QList<CatalogCourse*>& courses() const { return d.courses; }
    void setCourses(const QList<CatalogCourse*>& list);
    const QList<AuditAdjustment*>& adjustments() const { return m_adjustments; }
    void setAdjustments(const QList<AuditAdjustment*>& list);

    // normalizedCourseCode of every course's code, duplicates collapsed.
    QSet<QString> courseCodes() const;

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit RequirementGroup(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override { m_adjustments.clear(); }
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;

    QList<AuditAdjustment*> m_adjustments;
};

// The first course in list order whose stored code equals normalizedCourseCode(code).
CatalogCourse* firstCourseWithCode(const QString& code, const QList<CatalogCourse*>& courses);
