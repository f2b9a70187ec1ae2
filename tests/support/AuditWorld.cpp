/*
 * Builds detached audit fixtures. Each factory appends a unique_ptr to its vector and returns the
 * raw pointer, which stays valid as long as the world exists. Attempts and decisions are tied to
 * the single student. audit() hands every course and group to DegreeAudit::audit. A group links
 * only to courses that already exist when it is made, so tests must create their courses before
 * the groups that list them.
 */
#include "AuditWorld.h"

#include "model/CourseCode.h"

AuditWorld::AuditWorld()
    : m_student(std::make_unique<Student>())
{
    m_student->setLocation(QStringLiteral("Marrisford"));
    m_student->setCatalogYear(QStringLiteral("2025-2026"));
}

AuditWorld::~AuditWorld() = default;

CatalogCourse* AuditWorld::course(const QString& code, const Decimal& credits, Campus campus,
                                  const QString& year, const QString& title)
{
    m_courses.push_back(std::make_unique<CatalogCourse>(year, code, title, credits, campus));
    return m_courses.back().get();
}

RequirementGroup* AuditWorld::group(const QString& name, qint64 requiredCount, const QStringList& codes,
                                    qint64 sortIndex, const QString& year, const QString& concentration)
{
    // The group is stored before its courses are linked, so the returned pointer is the one the
    // world owns and audit() later passes on.
    m_groups.push_back(
        std::make_unique<RequirementGroup>(year, concentration, name, requiredCount, sortIndex));
    RequirementGroup* g = m_groups.back().get();
    QList<CatalogCourse*> linked;
    // Linking is done once, here. A course created after this group is never linked to it. One
    // code can match several courses, for example the same code in two catalog years, and all of
    // them are linked. A code listed twice in codes links the same course twice.
    for (const auto& c : m_courses) {
        for (const QString& code : codes) {
            if (normalizedCourseCode(c->courseCode()) == normalizedCourseCode(code))
                linked.append(c.get());
        }
    }
    g->setCourses(linked);
    return g;
}

CourseAttempt* AuditWorld::attempt(const QString& code, CourseAttemptStatus status, const QString& grade,
                                   const Decimal& credits, const QString& term, const QString& title)
{
    m_attempts.push_back(std::make_unique<CourseAttempt>(code, title, term, credits, status));
    CourseAttempt* a = m_attempts.back().get();
    a->setGrade(grade);
    // Every attempt belongs to the world's one student; setting the student is what lets the
    // student's records include it.
    a->setStudent(m_student.get());
    return a;
}

AuditAdjustment* AuditWorld::decision(AdjustmentKind kind, DecisionStatus status, RequirementGroup* group,
                                      const QString& sourceCourse, const Decimal& credits)
{
    m_decisions.push_back(std::make_unique<AuditAdjustment>(kind));
    AuditAdjustment* d = m_decisions.back().get();
    d->setDecision(status);
    d->setGroup(group);
    d->setSourceCourse(sourceCourse);
    d->setCredits(credits);
    // Decisions also attach to the world's student, and the group pointer is stored as given, so
    // nullptr makes a decision with no group.
    d->setStudent(m_student.get());
    return d;
}

DegreeAuditResult AuditWorld::audit() const
{
    // The raw pointers are collected in creation order on each call, so courses and groups added
    // after an earlier audit are included in the next one.
    QList<CatalogCourse*> courses;
    for (const auto& c : m_courses)
        courses.append(c.get());
    QList<RequirementGroup*> groups;
    for (const auto& g : m_groups)
        groups.append(g.get());
    return DegreeAudit::audit(*m_student, courses, groups);
}

QStringList itemLabels(const QList<AuditItem>& items)
{
    QStringList out;
    for (const AuditItem& item : items)
        out.append(item.label);
    return out;
}

QStringList itemExplanations(const QList<AuditItem>& items)
{
    QStringList out;
    for (const AuditItem& item : items)
        out.append(item.explanation);
    return out;
}

RequirementResult requirementNamed(const DegreeAuditResult& result, const QString& name)
{
    // The first requirement with that exact name wins when names repeat.
    for (const RequirementResult& r : result.requirements) {
        if (r.name == name)
            return r;
    }
    return {};
}
