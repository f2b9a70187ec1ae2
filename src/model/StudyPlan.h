#pragma once

// A student's study plan: planned terms and leave periods.

#include "model/Enums.h"
#include "model/Record.h"

#include <QDateTime>
#include <QString>

class Student;

struct PlannedTermData {
    Student* student = nullptr;
    QString term;
    std::optional<QDateTime> startDate;
    StudyPace pace = StudyPace::fullTime;
    QString notes;
};

class PlannedTerm final : public RecordWith<PlannedTermData> {
public:
    static constexpr RecordType staticType = RecordType::PlannedTerm;

    // Defaults, then term, startDate and pace from the arguments.
    PlannedTerm(const QString& term, const std::optional<QDateTime>& startDate, StudyPace pace);

    ORVANE_FIELD(QString, term, setTerm)
    ORVANE_FIELD(std::optional<QDateTime>, startDate, setStartDate)
    ORVANE_FIELD(StudyPace, pace, setPace)
    ORVANE_FIELD(QString, notes, setNotes)

    Student* student() const { return d.student; }
    void setStudent(Student* student);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit PlannedTerm(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};

// A start and an end that is not before the start.
struct DateInterval {
    QDateTime start;
    QDateTime end;
    friend bool operator==(const DateInterval&, const DateInterval&) = default;
};

struct LeavePeriodData {
    Student* student = nullptr;
    QDateTime requestedDate;
    std::optional<QDateTime> requestedStart;
    std::optional<QDateTime> requestedEnd;
    LeaveStatus status = LeaveStatus::requested;
    std::optional<QDateTime> decisionDate;
    std::optional<QDateTime> approvedStart;
    std::optional<QDateTime> approvedEnd;
    std::optional<QDateTime> expectedReturn;
    QString reason;
    QString notes;
};

class LeavePeriod final : public RecordWith<LeavePeriodData> {
public:
    static constexpr RecordType staticType = RecordType::LeavePeriod;

    // Every default: requestedDate now, status requested, no other dates, empty texts.
    LeavePeriod();

    ORVANE_FIELD(QDateTime, requestedDate, setRequestedDate)
    ORVANE_FIELD(std::optional<QDateTime>, requestedStart, setRequestedStart)
    ORVANE_FIELD(std::optional<QDateTime>, requestedEnd, setRequestedEnd)
    ORVANE_FIELD(LeaveStatus, status, setStatus)
    ORVANE_FIELD(std::optional<QDateTime>, decisionDate, setDecisionDate)
    ORVANE_FIELD(std::optional<QDateTime>, approvedStart, setApprovedStart)
    ORVANE_FIELD(std::optional<QDateTime>, approvedEnd, setApprovedEnd)
    ORVANE_FIELD(std::optional<QDateTime>, expectedReturn, setExpectedReturn)
    ORVANE_FIELD(QString, reason, setReason)
    ORVANE_FIELD(QString, notes, setNotes)

    Student* student() const { return d.student; }
    void setStudent(Student* student);

    // The approved leave: approvedStart to approvedEnd, else expectedReturn, else the distant
    // future (4001-01-01 UTC). None unless approved with a start, or when the end is before it.
    std::optional<DateInterval> approvedInterval() const;

    // The fixed far-future end of an open-ended leave.
    static QDateTime distantFuture();

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit LeavePeriod(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};
