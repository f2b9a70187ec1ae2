#pragma once

// The degree audit: one student's course attempts and recorded audit decisions measured against
// the catalog courses and requirement groups of the student's catalog year, campus and
// concentration. A pure computation on the main thread: it reads the records it is given, changes
// none of them, keeps nothing between calls and caches nothing.
//
// The programme thresholds and the grade and status rules are in audit/ProgramRules.h; the result
// types in audit/DegreeAuditResult.h.

#include "audit/DegreeAuditResult.h"
#include "audit/ProgramRules.h"

#include <QList>
#include <QMap>
#include <QString>

class CatalogCourse;
class CourseAttempt;
class RequirementGroup;
class Student;

namespace DegreeAudit {

// The audit of one student. Pass every catalog course and every requirement group (unfiltered,
// in any order): the audit selects what applies to the student and orders it. The records are
// borrowed for the call only; the result owns plain copies of everything it reports.
//
// Never fails: every problem found (no catalog year, an unknown campus, missing or duplicate
// catalog entries, credit differences, repeated attempts, decisions that cannot be applied) is
// reported in the result's issues and the audit goes on. A requirement group with a negative
// requiredCount is read as needing 0 courses.
DegreeAuditResult audit(const Student& student, const QList<CatalogCourse*>& catalogCourses,
                        const QList<RequirementGroup*>& requirementGroups);

// One course attempt that may count, before it is placed (the audit's working record).
struct Candidate {
    const CourseAttempt* attempt = nullptr;          // borrowed; never changed
    AuditProgress progress = AuditProgress::planned; // completed, unverified, inProgress or planned
    Decimal credits;         // catalog credits when the resolved catalog lists the course
    bool isRepeated = false; // several candidate attempts share the code and this one is counted
    QString code;            // normalizedCourseCode of the attempt's code, kept for the run
};

// The ranking of candidates: lower progress first, then fewer credits, then the attempt id's
// upper-case text ascending. A strict weak order, for a stable sort.
bool candidateOrder(const Candidate& a, const Candidate& b);

// The courses grouped by the normalised form of their courseCode, codes in ascending text order,
// each list in input order.
QMap<QString, QList<CatalogCourse*>> catalogByCode(const QList<CatalogCourse*>& courses);

// The groups ordered by sortIndex ascending; equal sortIndex keeps the input order.
QList<RequirementGroup*> groupOrder(QList<RequirementGroup*> groups);

// (The look-up of one code in a catalog list is firstCourseWithCode of model/Catalog.h.)

} // namespace DegreeAudit
