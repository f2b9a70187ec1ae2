/*
 * Declares the partner organisation record and its contact record. Each keeps its stored values in
 * a Data struct, read and written through ORVANE_FIELD accessors whose setters go through the
 * base's write, so every change is snapshotted and queued for saving. Partner also keeps five
 * relationship lists outside PartnerData, so a snapshot never copies them. PartnerContact stores
 * its partner pointer in its data. Private LoadTag constructors, open to ModelContext and
 * RecordAccess, build records for the store without a fresh id.
 */
#pragma once

// Partner organisations and the people who work there.

#include "model/Enums.h"
#include "model/Record.h"

#include <QString>

class PartnerContact;
class PlacementPlan;
class PracticumPlacement;
class Student;

struct PartnerData {
    QString name;
    QString sector;
    QString website;
    QString notes;
    QString orgDescription;
    // Kept outside the record's row. It starts absent and already loaded, so a new partner has no
    // logo and nothing is read for it.
    LazyBlob logoData;
    QString orgType;
    QString location;
    QString foundedYear;
    QString staffSize;
    QString annualBudget;
    QString populationServed;
    QString contactPersonName;
    QString contactPersonEmail;
};

class Partner final : public RecordWith<PartnerData> {
public:
    static constexpr RecordType staticType = RecordType::Partner;

    // Defaults, then name unchanged (untrimmed, possibly empty).
    explicit Partner(const QString& name);

    ORVANE_FIELD(QString, name, setName)
    ORVANE_FIELD(QString, sector, setSector)
    ORVANE_FIELD(QString, website, setWebsite)
    ORVANE_FIELD(QString, notes, setNotes)
    ORVANE_FIELD(QString, orgDescription, setOrgDescription)
    ORVANE_FIELD(QString, orgType, setOrgType)
    ORVANE_FIELD(QString, location, setLocation)
    ORVANE_FIELD(QString, foundedYear, setFoundedYear)
    ORVANE_FIELD(QString, staffSize, setStaffSize)
    ORVANE_FIELD(QString, annualBudget, setAnnualBudget)
    ORVANE_FIELD(QString, populationServed, setPopulationServed)
    ORVANE_FIELD(QString, contactPersonName, setContactPersonName)
    ORVANE_FIELD(QString, contactPersonEmail, setContactPersonEmail)

    // External-storage logo bytes, read from the store on first access.
    std::optional<QByteArray> logoData() const;
    // logoData() can give none while a read is failing; blobReadError tells that case apart from a
    // partner that has no logo.
    void setLogoData(std::optional<QByteArray> data);

    // These lists live on the record itself, not in PartnerData, so rollback and copyValues leave
    // them out.
    const QList<PartnerContact*>& contacts() const { return m_contacts; }
    void setContacts(const QList<PartnerContact*>& list);
    const QList<PlacementPlan*>& prospectivePlacements() const { return m_prospectivePlacements; }
    void setProspectivePlacements(const QList<PlacementPlan*>& list);
    const QList<PlacementPlan*>& confirmedPlacements() const { return m_confirmedPlacements; }
    void setConfirmedPlacements(const QList<PlacementPlan*>& list);
    const QList<PracticumPlacement*>& practicumPlacements() const { return m_practicumPlacements; }
    void setPracticumPlacements(const QList<PracticumPlacement*>& list);
    const QList<Student*>& capstoneStudents() const { return m_capstoneStudents; }
    void setCapstoneStudents(const QList<Student*>& list);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    // Passing false for freshId leaves the id null until setId gives it one.
    explicit Partner(LoadTag)
        : RecordWith(staticType, false)
    {}
    // Partner overrides clearInverses but links nothing itself, since PartnerData names no other
    // record.
    void clearInverses() override;
    void linkInverses() override {}
    void applyDeleteRules(ModelContext& ctx) override;

    QList<PartnerContact*> m_contacts;
    QList<PlacementPlan*> m_prospectivePlacements;
    QList<PlacementPlan*> m_confirmedPlacements;
    QList<PracticumPlacement*> m_practicumPlacements;
    QList<Student*> m_capstoneStudents;
};

struct PartnerContactData {
    // Stored in the data, so a snapshot and a rollback restore it along with the other fields.
    Partner* partner = nullptr;
    QString name;
    QString role;
    PartnerContactType contactType = PartnerContactType::other;
    QString email;
    QString phone;
    QString notes;
};

class PartnerContact final : public RecordWith<PartnerContactData> {
public:
    static constexpr RecordType staticType = RecordType::PartnerContact;

    // Defaults, then name and contactType unchanged.
    PartnerContact(const QString& name, PartnerContactType contactType);

    ORVANE_FIELD(QString, name, setName)
    ORVANE_FIELD(QString, role, setRole)
    ORVANE_FIELD(PartnerContactType, contactType, setContactType)
    ORVANE_FIELD(QString, email, setEmail)
    ORVANE_FIELD(QString, phone, setPhone)
    ORVANE_FIELD(QString, notes, setNotes)

    Partner* partner() const { return d.partner; }
    void setPartner(Partner* partner);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit PartnerContact(LoadTag)
        : RecordWith(staticType, false)
    {}
    // A contact holds no inverse lists, so only linkInverses has work: by the base's contract it
    // adds the contact to the lists of the partner it names.
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};
