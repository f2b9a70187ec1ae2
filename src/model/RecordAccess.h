#pragma once

// Internal to the model: the one place that reaches into records' stored data and inverse
// lists, and the table of relationships that keeps both sides of every link in step.
// Not for use outside src/model.

#include "model/Records.h"

#include <QSet>

struct RecordAccess {
    template<typename R> static auto& data(R* r) { return r->d; }
    template<typename R> static const auto& data(const R* r) { return r->d; }
    // The values kept for rollback when the record was first changed since its last save.
    template<typename R> static const auto& stored(const R* r) { return r->m_stored; }
    // Constructs a record for loading in memory the caller provides (sizeof(R), suitably aligned)
    // and owned by the context; deleting it then only destroys it.
    template<typename R> static Record* constructForLoad(void* memory)
    {
        R* r = new (memory) R(typename R::LoadTag{});
        r->m_inContextMemory = true;
        return r;
    }
    static void write(Record* r, bool row = true) { r->aboutToWrite(row); }
    static void adopt(Record* owner, std::unique_ptr<Record> r)
    {
        if (!owner->m_adopted)
            owner->m_adopted = std::make_unique<std::vector<std::unique_ptr<Record>>>();
        owner->m_adopted->push_back(std::move(r));
    }
    static void touch(Record* r) { r->touched(); }
    static qint64 pk(const Record* r) { return r->m_pk; }

    // A list of at most this many records is searched; a longer one is hashed.
    static constexpr qsizetype shortList = 16;

    // Membership in a list of records as it was when the lookup was made, answered in constant
    // time: a short list is searched, a longer one hashed once, so that setting a list of N links
    // costs about N steps however long. The lookup keeps what it needs (a shared copy of a short
    // list, the hash of a longer one), so a later change of the list, or its end, does not reach it.
    template<typename T> class Members {
    public:
        explicit Members(const QList<T*>& list)
            : m_hashed(list.size() > shortList)
        {
            if (m_hashed)
                m_set = QSet<T*>(list.cbegin(), list.cend());
            else
                m_list = list;
        }
        bool contains(T* t) const { return m_hashed ? m_set.contains(t) : m_list.contains(t); }

    private:
        bool m_hashed;
        QList<T*> m_list;
        QSet<T*> m_set;
    };

    // The list without null entries and repeats, in the order of first appearance.
    template<typename T> static QList<T*> unique(const QList<T*>& list)
    {
        QList<T*> out;
        out.reserve(list.size());
        QSet<T*> seen;
        for (T* t : list) {
            if (!t)
                continue;
            if (out.size() <= shortList) {
                if (!out.contains(t))
                    out.append(t);
                continue;
            }
            if (seen.isEmpty())
                seen = QSet<T*>(out.cbegin(), out.cend());
            const qsizetype before = seen.size();
            seen.insert(t);
            if (seen.size() != before)
                out.append(t);
        }
        return out;
    }

    // One-to-many: the child's stored field names the parent; the parent's list is derived.
    template<typename C, typename D, typename P>
    static void setParent(C* child, P* D::*field, P* parent, QList<C*> P::*list)
    {
        P* old = child->d.*field;
        child->aboutToWrite();
        if (old == parent)
            return;
        child->d.*field = parent;
        if (old) {
            (old->*list).removeOne(child);
            old->touched();
        }
        if (parent) {
            (parent->*list).append(child);
            parent->touched();
        }
    }
    template<typename P, typename C, typename D>
    static void setChildren(P* parent, QList<C*> P::*list, const QList<C*>& wanted, P* D::*field)
    {
        const QList<C*> w = unique(wanted);
        const QList<C*> current = parent->*list;
        // Rebuilt below: emptied first so that taking children out of it costs nothing.
        (parent->*list).clear();
        const Members<C> keep(w);
        for (C* c : current) {
            if (!keep.contains(c))
                setParent(c, field, static_cast<P*>(nullptr), list);
        }
        for (C* c : w) {
            if (c->d.*field != parent)
                setParent(c, field, parent, list);
        }
        parent->*list = w;
        parent->touched();
    }
    template<typename C, typename D, typename P>
    static void linkParent(C* child, P* D::*field, QList<C*> P::*list)
    {
        if (P* p = child->d.*field; p && !p->isDeleted())
            (p->*list).append(child);
    }

    // Many-to-many: the declaring record A stores the list of B; B's list of A is derived.
    template<typename A, typename D, typename B>
    static void setLinks(A* a, QList<B*> D::*field, const QList<B*>& wanted, QList<A*> B::*inverse)
    {
        const QList<B*> w = unique(wanted);
        a->aboutToWrite(false);
        const QList<B*> old = a->d.*field;
        const Members<B> kept(w);
        const Members<B> had(old);
        for (B* b : old) {
            if (!kept.contains(b)) {
                (b->*inverse).removeOne(a);
                b->touched();
            }
        }
        for (B* b : w) {
            if (!had.contains(b)) {
                (b->*inverse).append(a);
                b->touched();
            }
        }
        a->d.*field = w;
    }
    template<typename B, typename A, typename D>
    static void setInverseLinks(B* b, QList<A*> B::*inverse, const QList<A*>& wanted, QList<B*> D::*field)
    {
        const QList<A*> w = unique(wanted);
        const QList<A*> old = b->*inverse;
        // Rebuilt below: emptied first so that taking records out of it costs nothing.
        (b->*inverse).clear();
        const Members<A> kept(w);
        const Members<A> had(old);
        for (A* a : old) {
            if (!kept.contains(a)) {
                QList<B*> l = a->d.*field;
                l.removeAll(b);
                setLinks(a, field, l, inverse);
            }
        }
        for (A* a : w) {
            if (!had.contains(a)) {
                QList<B*> l = a->d.*field;
                l.append(b);
                setLinks(a, field, l, inverse);
            }
        }
        b->*inverse = w;
        b->touched();
    }
    template<typename A, typename D, typename B>
    static void linkMany(A* a, QList<B*> D::*field, QList<A*> B::*inverse)
    {
        for (B* b : a->d.*field) {
            if (!b->isDeleted())
                (b->*inverse).append(a);
        }
    }

    // The inverse lists, named once so that every record's code can use them.
    static constexpr auto studentAttempts = &Student::m_courseAttempts;
    static constexpr auto studentMatters = &Student::m_matters;
    static constexpr auto studentInteractions = &Student::m_interactions;
    static constexpr auto studentAdjustments = &Student::m_auditAdjustments;
    static constexpr auto studentPlannedTerms = &Student::m_plannedTerms;
    static constexpr auto studentLeavePeriods = &Student::m_leavePeriods;
    static constexpr auto studentPlan = &Student::m_placementPlan;
    static constexpr auto studentPlacements = &Student::m_practicumPlacements;
    static constexpr auto matterTasks = &AdvisingMatter::m_tasks;
    static constexpr auto matterEvents = &AdvisingMatter::m_events;
    static constexpr auto interactionMatters = &Interaction::m_matters;
    static constexpr auto partnerContacts = &Partner::m_contacts;
    static constexpr auto partnerProspective = &Partner::m_prospectivePlacements;
    static constexpr auto partnerConfirmed = &Partner::m_confirmedPlacements;
    static constexpr auto partnerPlacements = &Partner::m_practicumPlacements;
    static constexpr auto partnerCapstoneStudents = &Partner::m_capstoneStudents;
    static constexpr auto courseOfferings = &CatalogCourse::m_offerings;
    static constexpr auto courseGroups = &CatalogCourse::m_groups;
    static constexpr auto groupAdjustments = &RequirementGroup::m_adjustments;
};
