#pragma once

// Student: one advisee, the central record of the caseload. Every other caseload record is
// reached through a student. Property names are those of the university's student list
// (prefix ms for the list item's own fields) and of this application (prefix local).

#include "model/Decimal.h"
#include "model/Enums.h"
#include "model/Record.h"

#include <QDateTime>
#include <QString>

class CourseAttempt;
class AdvisingMatter;
class AdvisingTask;
class Interaction;
class AuditAdjustment;
class PlannedTerm;
class LeavePeriod;
class PlacementPlan;
class PracticumPlacement;
class Partner;

struct StudentData {
    std::optional<QString> msItemID;
    QString title;
    QString firstName;
    QString lastName;
    QString hvEmailAddress;
    QString startTerm;
    std::optional<QDateTime> expectedGraduationDate;
    std::optional<Decimal> totalCreditsEarned;
    QString location;
    std::optional<Decimal> gpa;
    QString studentStatus;
    std::optional<QDateTime> graduationDate;
    QString reasonForWithdrawal;
    QString coursesTaken;
    QString displayName;
    QString firstSemester;
    QString preferredName;
    std::optional<bool> coopInterested;
    QString supportRequested;
    std::optional<QDateTime> msModified;
    std::optional<QDateTime> msCreated;
    QString msCreatedBy;
    QString msModifiedBy;
    QDateTime localCreated;
    QDateTime localModified;
    QString catalogYear;
    QString concentration = QStringLiteral("No concentration");
    QString timelineReviewReason;
    std::optional<QDateTime> contactNotificationSentForDueDate;
    LazyBlob photoData;
    QString interestsRaw;
    QString capstoneTitle;
    QString preceptor;
    LazyBlob capstoneDocumentData;
    QString capstoneDocumentName;
    Partner* capstonePartner = nullptr;
};

class Student final : public RecordWith<StudentData> {
public:
    static constexpr RecordType staticType = RecordType::Student;

    // A new student with every default: fresh id, localCreated and localModified now,
    // concentration "No concentration", empty texts, no optionals, no related records.
    Student();

    ORVANE_FIELD(std::optional<QString>, msItemID, setMsItemID)
    ORVANE_FIELD(QString, title, setTitle)
    ORVANE_FIELD(QString, firstName, setFirstName)
    ORVANE_FIELD(QString, lastName, setLastName)
    ORVANE_FIELD(QString, hvEmailAddress, setHvEmailAddress)
    ORVANE_FIELD(QString, startTerm, setStartTerm)
    ORVANE_FIELD(std::optional<QDateTime>, expectedGraduationDate, setExpectedGraduationDate)
    ORVANE_FIELD(std::optional<Decimal>, totalCreditsEarned, setTotalCreditsEarned)
    ORVANE_FIELD(QString, location, setLocation)
    ORVANE_FIELD(std::optional<Decimal>, gpa, setGpa)
    ORVANE_FIELD(QString, studentStatus, setStudentStatus)
    ORVANE_FIELD(std::optional<QDateTime>, graduationDate, setGraduationDate)
    ORVANE_FIELD(QString, reasonForWithdrawal, setReasonForWithdrawal)
    ORVANE_FIELD(QString, coursesTaken, setCoursesTaken)
    ORVANE_FIELD(QString, displayName, setDisplayName)
    ORVANE_FIELD(QString, firstSemester, setFirstSemester)
    ORVANE_FIELD(QString, preferredName, setPreferredName)
    ORVANE_FIELD(std::optional<bool>, coopInterested, setCoopInterested)
    ORVANE_FIELD(QString, supportRequested, setSupportRequested)
    ORVANE_FIELD(std::optional<QDateTime>, msModified, setMsModified)
    ORVANE_FIELD(std::optional<QDateTime>, msCreated, setMsCreated)
    ORVANE_FIELD(QString, msCreatedBy, setMsCreatedBy)
    ORVANE_FIELD(QString, msModifiedBy, setMsModifiedBy)
    ORVANE_FIELD(QDateTime, localCreated, setLocalCreated)
    ORVANE_FIELD(QDateTime, localModified, setLocalModified)
    ORVANE_FIELD(QString, catalogYear, setCatalogYear)
    ORVANE_FIELD(QString, concentration, setConcentration)
    ORVANE_FIELD(QString, timelineReviewReason, setTimelineReviewReason)
    ORVANE_FIELD(std::optional<QDateTime>, contactNotificationSentForDueDate,
                 setContactNotificationSentForDueDate)
    ORVANE_FIELD(QString, interestsRaw, setInterestsRaw)
    ORVANE_FIELD(QString, capstoneTitle, setCapstoneTitle)
    ORVANE_FIELD(QString, preceptor, setPreceptor)
    ORVANE_FIELD(QString, capstoneDocumentName, setCapstoneDocumentName)

    // External-storage bytes, read from the store on first access. None when absent.
    std::optional<QByteArray> photoData() const;
    void setPhotoData(std::optional<QByteArray> data);
    std::optional<QByteArray> capstoneDocumentData() const;
    void setCapstoneDocumentData(std::optional<QByteArray> data);

    // Relationships. The lists are kept by the context in step with the other side: setting
    // a child's student() adds it here, and setting a list here sets each child's student().
    // Records on both sides must belong to the same context (or both to none).
    const QList<CourseAttempt*>& courseAttempts() const { return m_courseAttempts; }
    void setCourseAttempts(const QList<CourseAttempt*>& list);
    const QList<AdvisingMatter*>& matters() const { return m_matters; }
    void setMatters(const QList<AdvisingMatter*>& list);
    const QList<Interaction*>& interactions() const { return m_interactions; }
    void setInteractions(const QList<Interaction*>& list);
    const QList<AuditAdjustment*>& auditAdjustments() const { return m_auditAdjustments; }
    void setAuditAdjustments(const QList<AuditAdjustment*>& list);
    const QList<PlannedTerm*>& plannedTerms() const { return m_plannedTerms; }
    void setPlannedTerms(const QList<PlannedTerm*>& list);
    const QList<LeavePeriod*>& leavePeriods() const { return m_leavePeriods; }
    void setLeavePeriods(const QList<LeavePeriod*>& list);
    PlacementPlan* placementPlan() const { return m_placementPlan; }
    void setPlacementPlan(PlacementPlan* plan);
    const QList<PracticumPlacement*>& practicumPlacements() const { return m_practicumPlacements; }
    void setPracticumPlacements(const QList<PracticumPlacement*>& list);
    Partner* capstonePartner() const { return d.capstonePartner; }
    void setCapstonePartner(Partner* partner);

    // The name shown for the student: preferred (else first) name and last name joined by
    // one space, else displayName, else hvEmailAddress, else "Unnamed student".
    QString fullName() const;
    // interestsRaw split at "," into exact interest titles; unknown pieces are dropped.
    QList<HealthInformaticsInterest> interests() const;
    // Writes the titles joined by "," into interestsRaw; localModified is not touched.
    void setInterests(const QList<HealthInformaticsInterest>& interests);
    // True when timelineReviewReason is not empty.
    bool needsTimelineReview() const { return !d.timelineReviewReason.isEmpty(); }
    // Appends "<Mmm d, yyyy>: reason" (now's local day) as a new line of timelineReviewReason and
    // stamps localModified with now. Saves nothing. The note stays within its text limit: its
    // oldest lines are dropped to make room (an entry longer than the whole limit is cut short).
    void flagTimelineReview(const QString& reason, const QDateTime& now);
    // Case-insensitive containment of query in the joined searchable texts; an empty query
    // matches every student.
    bool matchesSearch(const QString& query) const;
    // The searchable texts joined by single spaces, each character simply case-folded; kept
    // until the next write. matchesSearch(q) is foldedSearchText().contains(caseFolded(q)).
    const QString& foldedSearchText() const;
    static QString caseFolded(QStringView text);
    // The open tasks of all the student's matters, and the open matters, in list order.
    QList<AdvisingTask*> openTasks() const;
    QList<AdvisingMatter*> openMatters() const;

private:
    friend class ModelContext;
    friend struct RecordAccess;
    friend class PlacementPlan;
    struct LoadTag {};
    explicit Student(LoadTag)
        : RecordWith(staticType, false)
    {}

    void clearInverses() override;
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;

    QList<CourseAttempt*> m_courseAttempts;
    QList<AdvisingMatter*> m_matters;
    QList<Interaction*> m_interactions;
    QList<AuditAdjustment*> m_auditAdjustments;
    QList<PlannedTerm*> m_plannedTerms;
    QList<LeavePeriod*> m_leavePeriods;
    PlacementPlan* m_placementPlan = nullptr;
    QList<PracticumPlacement*> m_practicumPlacements;
    mutable QString m_foldedSearchText;
    mutable std::optional<quint32> m_foldedSearchRevision;
};
