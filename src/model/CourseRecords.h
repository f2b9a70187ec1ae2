/*
 * Declares two record types of a student's record, course attempts and audit adjustments. Each
 * keeps its values in a plain data struct wrapped by RecordWith and exposes most of them through
 * field macros. The student and group pointers have getters that read the struct directly and
 * setters defined elsewhere. A private tag constructor lets the friends ModelContext and
 * RecordAccess build records while loading. Each type overrides three hooks that handle linked
 * records and deletion.
 */
#pragma once

// A student's academic record: course attempts and audit adjustments (recorded decisions).

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Record.h"

#include <QDateTime>
#include <QString>

class Student;
class RequirementGroup;

// Defaults for a new attempt: no student, 3 credits, status planned, and empty texts.
struct CourseAttemptData {
    Student* student = nullptr;
    QString courseCode;
    QString courseTitle;
    QString term;
    Decimal credits = Decimal(3);
    CourseAttemptStatus status = CourseAttemptStatus::planned;
    QString grade;
    QString notes;
};

class CourseAttempt final : public RecordWith<CourseAttemptData> {
public:
    static constexpr RecordType staticType = RecordType::CourseAttempt;

    // Defaults, then courseCode = normalizedCourseCode(code), title, term, credits, status.
    CourseAttempt(const QString& courseCode, const QString& courseTitle, const QString& term,
                  const Decimal& credits, CourseAttemptStatus status);

    // The setter stores the code unchanged (only the constructor normalises).
    ORVANE_FIELD(QString, courseCode, setCourseCode)
    ORVANE_FIELD(QString, courseTitle, setCourseTitle)
    ORVANE_FIELD(QString, term, setTerm)
    ORVANE_FIELD(Decimal, credits, setCredits)
    ORVANE_FIELD(CourseAttemptStatus, status, setStatus)
    ORVANE_FIELD(QString, grade, setGrade)
    ORVANE_FIELD(QString, notes, setNotes)

    Student* student() const { return d.student; }
    void setStudent(Student* student);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    // Outside code cannot name this tag type, so only the two friends can call the load
    // constructor. It starts from the struct defaults alone.
    struct LoadTag {};
    explicit CourseAttempt(LoadTag)
        : RecordWith(staticType, false)
    {}
    // Left empty: the data struct keeps only forward pointers and no lists of other records to
    // clear.
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};

struct AuditAdjustmentData {
    Student* student = nullptr;
    // Defaults: a transfer-credit kind, zero credits, and a pending decision with no date. A new
    // adjustment has no student or group.
    AdjustmentKind kind = AdjustmentKind::transferCredit;
    RequirementGroup* group = nullptr;
    QString sourceCourse;
    Decimal credits = Decimal(0);
    DecisionStatus decision = DecisionStatus::pending;
    std::optional<QDateTime> decisionDate;
    QString decidedBy;
    QString rationale;
};

class AuditAdjustment final : public RecordWith<AuditAdjustmentData> {
public:
    static constexpr RecordType staticType = RecordType::AuditAdjustment;

    // Defaults, then kind.
    explicit AuditAdjustment(AdjustmentKind kind);

    // The kind has a setter, so the value given to the constructor can be changed later.
    ORVANE_FIELD(AdjustmentKind, kind, setKind)
    ORVANE_FIELD(QString, sourceCourse, setSourceCourse)
    ORVANE_FIELD(Decimal, credits, setCredits)
    ORVANE_FIELD(DecisionStatus, decision, setDecision)
    ORVANE_FIELD(std::optional<QDateTime>, decisionDate, setDecisionDate)
    ORVANE_FIELD(QString, decidedBy, setDecidedBy)
    ORVANE_FIELD(QString, rationale, setRationale)

    Student* student() const { return d.student; }
    void setStudent(Student* student);
    // Returns null until a group is set; the struct default is nullptr.
    RequirementGroup* group() const { return d.group; }
    void setGroup(RequirementGroup* group);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit AuditAdjustment(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};
