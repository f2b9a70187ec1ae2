#pragma once

// The base of every persistent record. Records are plain (QObject-free) objects owned by one
// ModelContext once inserted; a record made with its designated constructor and never
// inserted belongs to whoever made it (a std::unique_ptr) and is never stored.
//
// A deleted record stays in memory as a tombstone (isDeleted()) for as long as its context
// lives, so a pointer held across an event-loop turn never dangles; its relationships are
// cleared when it is deleted.

#include <QByteArray>
#include <QList>
#include <QUuid>

#include "model/Moments.h"
#include "model/StoreError.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class ModelContext;
struct RecordAccess;

// The seventeen record types, in the order of the store's schema.
enum class RecordType : int {
    Student,
    CourseAttempt,
    AdvisingMatter,
    MatterEvent,
    AdvisingTask,
    Interaction,
    AuditAdjustment,
    PlannedTerm,
    LeavePeriod,
    PlacementPlan,
    Partner,
    PartnerContact,
    PracticumPlacement,
    CatalogCourse,
    CourseOffering,
    RequirementGroup,
    ProgramSOP,
};
inline constexpr int recordTypeCount = 17;

// An optional byte field kept outside the record's row ("external storage"): its bytes are
// read from the store the first time they are asked for.
struct LazyBlob {
    bool present = false;
    bool loaded = true;
    QByteArray bytes;
};

class Record {
public:
    virtual ~Record();
    // How a context disposes of the records it owns: one that the store loaded lives in the
    // context's record memory, which is released as a whole with the context, and is only
    // destroyed; any other is deleted.
    struct Disposer {
        void operator()(Record* record) const;
    };
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    RecordType recordType() const { return m_type; }

    // The record's identity: a fresh random UUID at construction, the stored one once loaded.
    const QUuid& id() const { return m_id; }
    void setId(const QUuid& id);

    // True once the record has been deleted through its context (or its insert rolled back).
    bool isDeleted() const { return m_state == State::Deleted; }
    // The owning context, or nullptr for a record that was never inserted.
    ModelContext* context() const { return m_context; }
    // Counts writes of the record's stored values (and their restores on rollback), so that a
    // value derived from them can tell it is stale.
    quint32 revision() const { return m_revision; }
    // Why the last read of one of the record's external byte fields (photo, document, logo,
    // syllabus) failed; none when it succeeded. While a read fails, the field's getter returns
    // none and the next call reads again: callers must not take that none for "no bytes".
    std::optional<StoreError> blobReadError() const;

protected:
    explicit Record(RecordType type, bool freshId);

    // Every setter calls this before it writes a stored value: keeps the stored values for
    // rollback the first time, queues the record for the next save and marks the context
    // changed. row=false for writes that change only join rows (many-to-many lists).
    void aboutToWrite(bool row = true);
    // A change that is not stored on this record (an inverse list): only notifies.
    void touched();
    // A lazily loaded byte field changed.
    void blobWritten(int index);
    // Fills a lazily loaded byte field from the store.
    void ensureBlob(int index, LazyBlob& blob) const;

    virtual void takeSnapshot() = 0;
    virtual void restoreSnapshot() = 0;
    virtual void dropSnapshot() = 0;
    // A copy of every stored value as it is now (relationships included), and putting such a
    // copy back without the setters' side effects.
    virtual std::shared_ptr<const void> copyValues() const = 0;
    virtual void putValues(const void* values) = 0;
    // Empties every inverse (non-stored) relationship list.
    virtual void clearInverses() = 0;
    // Adds this record to the inverse lists of the records its stored relationships name.
    virtual void linkInverses() = 0;
    // Applies the delete rules: cascades through ctx.remove() and clears every relationship.
    virtual void applyDeleteRules(ModelContext& ctx) = 0;

private:
    friend class ModelContext;
    friend struct RecordAccess;
    enum class State : quint8 { Detached, New, Stored, Deleted };

    ModelContext* m_context = nullptr;
    QUuid m_id;
    QUuid m_storedId;
    qint64 m_pk = 0;
    RecordType m_type;
    State m_state = State::Detached;
    bool m_wasStored = false;
    bool m_rowDirty = false;
    bool m_linksDirty = false;
    bool m_pending = false;
    bool m_snapshotTaken = false;
    quint8 m_blobDirty = 0;
    bool m_inContextMemory = false;
    quint32 m_revision = 0;
    // Records created by a record operation before this record was inserted (an event of
    // AdvisingMatter::changeStatus); the context adopts them when this record is inserted.
    // Held apart: almost every record has none.
    std::unique_ptr<std::vector<std::unique_ptr<Record>>> m_adopted;
};

// Stored values of a record type D kept in one plain struct, so that a snapshot for rollback
// is one copy.
template<typename D> class RecordWith : public Record {
public:
    using Data = D;

protected:
    RecordWith(RecordType type, bool freshId)
        : Record(type, freshId)
    {}

    // Moments are kept in local time (localMoment), whatever representation they are given in.
    template<typename V, typename A> void write(V D::*field, A&& value)
    {
        aboutToWrite();
        if constexpr (std::is_same_v<V, QDateTime> || std::is_same_v<V, std::optional<QDateTime>>)
            d.*field = localMoment(value);
        else
            d.*field = std::forward<A>(value);
    }

    void takeSnapshot() override
    {
        if (!m_stored)
            m_stored = std::make_unique<D>(d);
    }
    void restoreSnapshot() override
    {
        if (m_stored)
            d = *m_stored;
        m_stored.reset();
    }
    void dropSnapshot() override { m_stored.reset(); }
    std::shared_ptr<const void> copyValues() const override { return std::make_shared<const D>(d); }
    void putValues(const void* values) override { d = *static_cast<const D*>(values); }

    D d;

private:
    friend class ModelContext;
    friend struct RecordAccess;
    // The stored values while the record has unsaved changes; none otherwise (most records).
    std::unique_ptr<D> m_stored;
};

// Getter and setter of a plain stored property held in d.
#define ORVANE_FIELD(Type, name, setter)                                                                     \
    const Type& name() const                                                                                 \
    {                                                                                                        \
        return d.name;                                                                                       \
    }                                                                                                        \
    void setter(Type value)                                                                                  \
    {                                                                                                        \
        write(&Data::name, std::move(value));                                                                \
    }
