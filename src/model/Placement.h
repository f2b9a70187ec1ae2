/*
 * Declares the placement plan and practicum placement records. Their stored relationships sit in
 * their Data structs beside the plain fields, so a snapshot restores them too. These are the
 * student and partner pointers and the plan's list of potential partners. Neither type holds an
 * inverse list, so clearInverses is empty; linkInverses, by the base's contract, adds each record
 * to the lists of the records it names.
 */
#pragma once

// Placement planning: a student's placement plan and the planning board's placement cards.

#include "model/Enums.h"
#include "model/Record.h"

#include <QDateTime>
#include <QString>

class Student;
class Partner;

struct PlacementPlanData {
    Student* student = nullptr;
    PlacementKind kind = PlacementKind::capstone;
    QString targetTerm;
    QString interests;
    QString preferences;
    PlacementStatus status = PlacementStatus::notStarted;
    // Written through the base's write, which keeps a moment in local time whatever zone it was
    // given in; none means no confirmation date.
    std::optional<QDateTime> confirmationDate;
    QString confirmationDetails;
    QString notes;
    QList<Partner*> potentialPartners; // declaring side of the many-to-many link
    Partner* confirmedPartner = nullptr;
};

class PlacementPlan final : public RecordWith<PlacementPlanData> {
public:
    static constexpr RecordType staticType = RecordType::PlacementPlan;

    // Every default: capstone, not started, empty texts, no partners, no student.
    PlacementPlan();

    // Each setter takes its value by value and moves it into write. A QDateTime or optional moment
    // is converted there, and every other value is stored as given.
    ORVANE_FIELD(PlacementKind, kind, setKind)
    ORVANE_FIELD(QString, targetTerm, setTargetTerm)
    ORVANE_FIELD(QString, interests, setInterests)
    ORVANE_FIELD(QString, preferences, setPreferences)
    ORVANE_FIELD(PlacementStatus, status, setStatus)
    ORVANE_FIELD(std::optional<QDateTime>, confirmationDate, setConfirmationDate)
    ORVANE_FIELD(QString, confirmationDetails, setConfirmationDetails)
    ORVANE_FIELD(QString, notes, setNotes)

    // One-to-one with Student::placementPlan: a student has at most one plan, so giving this
    // plan a student takes that student's previous plan away from it.
    Student* student() const { return d.student; }
    void setStudent(Student* student);
    const QList<Partner*>& potentialPartners() const { return d.potentialPartners; }
    void setPotentialPartners(const QList<Partner*>& list);
    Partner* confirmedPartner() const { return d.confirmedPartner; }
    void setConfirmedPartner(Partner* partner);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    // Makes no fresh id, so the id stays null until setId gives one.
    explicit PlacementPlan(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};

struct PracticumPlacementData {
    Student* student = nullptr;
    Partner* partner = nullptr;
    PracticumKind kind = PracticumKind::capstone;
    // False marks the placement as tentative, which is the state the public constructor starts
    // with.
    bool isConfirmed = false;
    bool allowsDifferentPartner = false;
    QString term;
    QString projectTitle;
    QString projectDescription;
    // A plain QDateTime, not optional: the public constructor sets it to now, and the setter
    // converts it to local time like the other moments.
    QDateTime localModified;
};

class PracticumPlacement final : public RecordWith<PracticumPlacementData> {
public:
    static constexpr RecordType staticType = RecordType::PracticumPlacement;

    // Defaults (tentative, localModified now), then kind and term unchanged.
    PracticumPlacement(PracticumKind kind, const QString& term);

    ORVANE_FIELD(PracticumKind, kind, setKind)
    ORVANE_FIELD(bool, isConfirmed, setIsConfirmed)
    ORVANE_FIELD(bool, allowsDifferentPartner, setAllowsDifferentPartner)
    ORVANE_FIELD(QString, term, setTerm)
    ORVANE_FIELD(QString, projectTitle, setProjectTitle)
    ORVANE_FIELD(QString, projectDescription, setProjectDescription)
    ORVANE_FIELD(QDateTime, localModified, setLocalModified)

    Student* student() const { return d.student; }
    void setStudent(Student* student);
    Partner* partner() const { return d.partner; }
    void setPartner(Partner* partner);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit PracticumPlacement(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};
