#pragma once

// A small detached world for degree-audit tests: catalog courses, requirement groups and one
// student with course attempts and audit decisions, none of them in a store. The world owns every
// record it makes. The student starts at Marrisford in catalog year "2025-2026", no concentration.

#include "audit/DegreeAudit.h"
#include "model/Records.h"

#include <QStringList>

#include <memory>
#include <vector>

class AuditWorld {
public:
    AuditWorld();
    ~AuditWorld();

    Student& student() { return *m_student; }

    CatalogCourse* course(const QString& code, const Decimal& credits = Decimal(3),
                          Campus campus = Campus::unknown, const QString& year = QStringLiteral("2025-2026"),
                          const QString& title = {});
    // A group linked to every catalog course of the world whose code is one of codes (normalised),
    // whatever its year or campus.
    RequirementGroup* group(const QString& name, qint64 requiredCount, const QStringList& codes,
                            qint64 sortIndex = 0, const QString& year = QStringLiteral("2025-2026"),
                            const QString& concentration = QStringLiteral("No concentration"));
    CourseAttempt* attempt(const QString& code, CourseAttemptStatus status, const QString& grade = {},
                           const Decimal& credits = Decimal(3),
                           const QString& term = QStringLiteral("Fall 2025"), const QString& title = {});
    AuditAdjustment* decision(AdjustmentKind kind, DecisionStatus status, RequirementGroup* group,
                              const QString& sourceCourse, const Decimal& credits = Decimal(0));

    // The audit of the student over every course and group of the world, in creation order.
    DegreeAuditResult audit() const;

private:
    std::vector<std::unique_ptr<CatalogCourse>> m_courses;
    std::vector<std::unique_ptr<RequirementGroup>> m_groups;
    std::unique_ptr<Student> m_student;
    std::vector<std::unique_ptr<CourseAttempt>> m_attempts;
    std::vector<std::unique_ptr<AuditAdjustment>> m_decisions;
};

// Readable summaries for QCOMPARE.
QStringList itemLabels(const QList<AuditItem>& items);
QStringList itemExplanations(const QList<AuditItem>& items);
// The requirement named name, or a default result when there is none.
RequirementResult requirementNamed(const DegreeAuditResult& result, const QString& name);
