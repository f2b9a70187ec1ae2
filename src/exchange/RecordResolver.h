#pragma once

// RecordResolver: the lookup by id of the students, matters, partners, catalog courses and
// requirement groups that link cells of an import name. One resolver serves one preview or one
// apply and is then dropped, so each sees the store as it is when it starts.
//
// - Built from a model context, it holds every record of the five types (unsaved inserts
//   included; a failed fetch counts as no records, silently).
// - A preview registers the ids that the files under import are about to add ("incoming"), so
//   that a link to a record further on in the same import passes its check.
// - An apply records the partners, courses, groups and matters it inserts, so that rows of
//   later tables can link to them.
//
// has…() answers for stored, recorded and incoming ids (the checks); the lookups answer only
// for stored and recorded records (the set rules), so an incoming id never makes a link.
// Main thread only.

#include <QHash>
#include <QSet>
#include <QUuid>

#include <tuple>

class ModelContext;
class Student;
class AdvisingMatter;
class Partner;
class CatalogCourse;
class RequirementGroup;

class RecordResolver {
public:
    // Without a context every map stays empty.
    explicit RecordResolver(ModelContext* context);
    RecordResolver(const RecordResolver&) = delete;
    RecordResolver& operator=(const RecordResolver&) = delete;

    // The shared resolver without a context; it never changes.
    static const RecordResolver& empty();

    ModelContext* context() const { return m_context; }

    bool hasStudent(const QUuid& id) const { return has<Student>(id); }
    bool hasMatter(const QUuid& id) const { return has<AdvisingMatter>(id); }
    bool hasPartner(const QUuid& id) const { return has<Partner>(id); }
    bool hasCourse(const QUuid& id) const { return has<CatalogCourse>(id); }
    bool hasGroup(const QUuid& id) const { return has<RequirementGroup>(id); }

    Student* student(const QUuid& id) const { return find<Student>(id); }
    AdvisingMatter* matter(const QUuid& id) const { return find<AdvisingMatter>(id); }
    Partner* partner(const QUuid& id) const { return find<Partner>(id); }
    CatalogCourse* course(const QUuid& id) const { return find<CatalogCourse>(id); }
    RequirementGroup* group(const QUuid& id) const { return find<RequirementGroup>(id); }

    // Registering an id that the running preview expects the import to add or update.
    void addIncomingStudent(const QUuid& id) { incoming<Student>().insert(id); }
    void addIncomingMatter(const QUuid& id) { incoming<AdvisingMatter>().insert(id); }
    void addIncomingPartner(const QUuid& id) { incoming<Partner>().insert(id); }
    void addIncomingCourse(const QUuid& id) { incoming<CatalogCourse>().insert(id); }
    void addIncomingGroup(const QUuid& id) { incoming<RequirementGroup>().insert(id); }

    // Recording a record that the running apply has just inserted, under its id.
    void recordInserted(AdvisingMatter* matter);
    void recordInserted(Partner* partner);
    void recordInserted(CatalogCourse* course);
    void recordInserted(RequirementGroup* group);

    // The same, by linked type, for code generic over it.
    template<typename R> bool has(const QUuid& id) const
    {
        return map<R>().contains(id) || incoming<R>().contains(id);
    }
    template<typename R> R* find(const QUuid& id) const { return map<R>().value(id, nullptr); }

private:
    template<typename R> struct Slot {
        QHash<QUuid, R*> records;
        QSet<QUuid> incoming;
    };

    template<typename R> const QHash<QUuid, R*>& map() const { return std::get<Slot<R>>(m_slots).records; }
    template<typename R> QHash<QUuid, R*>& map() { return std::get<Slot<R>>(m_slots).records; }
    template<typename R> const QSet<QUuid>& incoming() const { return std::get<Slot<R>>(m_slots).incoming; }
    template<typename R> QSet<QUuid>& incoming() { return std::get<Slot<R>>(m_slots).incoming; }
    template<typename R> void load();

    ModelContext* m_context = nullptr;
    std::tuple<Slot<Student>, Slot<AdvisingMatter>, Slot<Partner>, Slot<CatalogCourse>,
               Slot<RequirementGroup>>
        m_slots;
};
