#pragma once

// ModelContext: the one owner of the caseload's records, over one SQLite store file.
//
// - Records are inserted (ownership passes to the context), changed through their setters and
//   deleted with remove(); nothing reaches the disk until save(), which writes every pending
//   insert, change and delete in one transaction.
// - Relationships are kept consistent on both sides at once, and remove() applies the delete
//   rules (cascade or nullify) in memory immediately.
// - A deleted record is a tombstone (Record::isDeleted()) until the context is destroyed.
// - fetch()/fetchCount()/find() see unsaved inserts and never deleted records.
// - Every write marks the context changed; changed() is emitted once per event-loop turn.
// - Use from the main thread only.

#include "model/Record.h"
#include "model/Result.h"
#include "model/StoreError.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class StoreLock;

namespace sqlite {
class Database;
}
struct SchemaHistory;
struct StoreSchema;
struct LoadIndex;
class RecordMemory;

// The context as it stood at a moment, kept so that the work done since can be put back
// (ModelContext::snapshot() and restore()). It costs nothing until something is written: then
// each record's values and state are kept once, before its first write, delete or insert since.
// Keep it on the stack of the transaction that takes it; it stops keeping when destroyed.
class ContextSnapshot {
public:
    ContextSnapshot(const ContextSnapshot&) = delete;
    ContextSnapshot& operator=(const ContextSnapshot&) = delete;
    ~ContextSnapshot();

private:
    friend class ModelContext;
    struct Journal;
    explicit ContextSnapshot(std::unique_ptr<Journal> journal);
    std::unique_ptr<Journal> m_journal;
};

class ModelContext : public QObject {
    Q_OBJECT
public:
    // The schema version recorded in every store this build writes (SchemaHistory::product()).
    static QString schemaVersion();
    // <AppDataLocation>/default.store.
    static QString defaultStorePath();

    // unlockedForTesting opens a store that another context or process holds, so that tests
    // can show what two writers do to each other.
    enum class LockMode { exclusive, unlockedForTesting };

    // Opens the store at path and loads every record. A missing store is created (its folder
    // owner-only) under a temporary name and appears at path only once complete. The store is
    // held with a lock file beside it for as long as the context lives: a store another Orvane
    // holds is refused (AlreadyOpen, or OpenElsewhere when the lock names another computer), and
    // so is one whose lock file a process it does not name as a running Orvane holds (CannotOpen:
    // another program or an Orvane that cannot be seen); a lock no running process holds is taken
    // over (StoreLock). A store of an earlier schema version is first brought to the current one
    // by the history's steps, all in one transaction, after its pages pass SQLite's check; a
    // failed step is rolled back (UpgradeFailed). A file that is not an Orvane store or is one of
    // a version no step leads from (told apart without creating anything beside it), a store
    // whose pages fail SQLite's check (Damaged), and a store that cannot be written (ReadOnly) are
    // refused and left untouched: nothing is ever deleted, moved or recreated.
    static Result<std::unique_ptr<ModelContext>, StoreError> open(const QString& path,
                                                                  LockMode lockMode = LockMode::exclusive);
    // The same with another schema history than this build's: for tests of a version to come.
    static Result<std::unique_ptr<ModelContext>, StoreError>
    open(const QString& path, const SchemaHistory& history, LockMode lockMode = LockMode::exclusive);

    ~ModelContext() override;

    QString path() const { return m_path; }

    // Takes ownership of a record that belongs to no context and queues it for the next save.
    // Records created by its operations before the insert (matter events) join with it.
    // Returns the record, or nullptr when it was null or already belonged to a context.
    template<typename T> T* insert(std::unique_ptr<T> record)
    {
        T* raw = record.get();
        return adopt(std::move(record)) ? raw : nullptr;
    }
    // Constructs a record with its designated constructor and inserts it.
    template<typename T, typename... Args> T* create(Args&&... args)
    {
        return insert(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // Deletes a record of this context: applies the delete rules at once (cascades delete the
    // owned records, inverse lists lose it) and removes its row at the next save. The record
    // stays readable as a tombstone. Records of another context, or already deleted, are ignored.
    void remove(Record* record);

    // The live records of type T that satisfy pred (all when empty), stably sorted by order
    // (load and insert order when empty). Fails only when fetch failure is injected for tests.
    template<typename T>
    Result<QList<T*>, StoreError> fetch(const std::function<bool(const T*)>& pred = {},
                                        const std::function<bool(const T*, const T*)>& order = {}) const
    {
        if (m_failFetches)
            return fail(fetchError());
        QList<T*> out;
        for (const auto& r : m_records[int(T::staticType)]) {
            if (r->isDeleted())
                continue;
            T* t = static_cast<T*>(r.get());
            if (!pred || pred(t))
                out.append(t);
        }
        if (order)
            std::stable_sort(out.begin(), out.end(), order);
        return out;
    }
    // fetch() where a failed fetch counts as no records (the rule of most screens). Use this,
    // not `*fetch<T>()`, in a range-for: the Result is a temporary.
    template<typename T>
    QList<T*> fetchOrEmpty(const std::function<bool(const T*)>& pred = {},
                           const std::function<bool(const T*, const T*)>& order = {}) const
    {
        auto result = fetch<T>(pred, order);
        return result ? std::move(*result) : QList<T*>();
    }
    // The number of live records of type T that satisfy pred.
    template<typename T>
    Result<qsizetype, StoreError> fetchCount(const std::function<bool(const T*)>& pred = {}) const
    {
        if (m_failFetches)
            return fail(fetchError());
        qsizetype n = 0;
        for (const auto& r : m_records[int(T::staticType)]) {
            if (!r->isDeleted() && (!pred || pred(static_cast<const T*>(r.get()))))
                ++n;
        }
        return n;
    }
    // The live record of type T with this id, or nullptr.
    template<typename T> T* find(const QUuid& id) const
    {
        return static_cast<T*>(findRecord(T::staticType, id));
    }
    Record* findRecord(RecordType type, const QUuid& id) const;

    // A number that grows with every insert, change or delete of a record of type, and with
    // every rollback: what a cache of facts drawn from those records compares to know it is
    // still good. Saving does not change it.
    quint64 changeCount(RecordType type) const { return m_typeChanges[int(type)]; }

    // True while inserts, changes or deletes wait for a save.
    bool hasChanges() const { return !m_pending.isEmpty(); }

    // The fields of a record whose stored values the load could not read as the field's type,
    // by property ("id" for the record's id, a many-to-many list by its owner's property): text
    // that is not UTF-8, a title of no case, a decimal that is not its plain text (or has more
    // digits than a Decimal keeps), a number or date that is not an integer (a flag neither 0 nor
    // 1), a date further than a day outside the years a backup carries (isStoredDateMSecs), a
    // relationship naming no record, an id that is not a UUID. Each field holds another value in
    // its place: the text with a replacement character for every sequence that is not UTF-8, the
    // decimal rounded to the digits kept, the date outside those years as it is (the epoch when it
    // is no date at all), else the type's default (0, the first case, the epoch), no
    // relationship, the null id. A save writes such a field when its value changes, as any other,
    // or when it was set with writeAtNextSave() (an editor, a restore): editing another field of
    // the record keeps the stored value, and a save that writes the field takes it off the list.
    // Empty for every record when none is (the rule of every store Orvane wrote).
    QList<QByteArray> unreadableFields(const Record* record) const;
    // Whether any record has such a field.
    bool hasUnreadableFields() const { return !m_unreadable.isEmpty(); }
    // Says that field of record (a property, as unreadableFields() names it) was set to the value
    // it holds now by someone who means it, the value shown in its place included (an editor the
    // advisor set it in, a restore): when it is one of the record's unreadable fields, the next
    // save writes it even if its value did not change. Call it after the setter, before the save;
    // it holds for that one save whether it succeeds or not, and is dropped by rollback(), by a
    // restore() that puts the record back and by forgetWritesAtNextSave(). Nothing for a field
    // that was read.
    void writeAtNextSave(const Record* record, const QByteArray& field);
    // Drops what writeAtNextSave() asked for, when the save it was meant for did not come.
    void forgetWritesAtNextSave() { m_writeAnyway.clear(); }
    // Whether the next save writes a field of record whatever its value (writeAtNextSave()): a
    // save transaction that writes nothing for an edit that changes nothing still saves then.
    bool writesAtNextSave(const Record* record) const { return m_writeAnyway.contains(record); }
    // Whether field of record (as unreadableFields() names it) holds a value the load could not
    // read that the next save is not asked to write (writeAtNextSave()): the advisor did not set
    // it. A save transaction that would write such a field made over from the value shown in its
    // place (normalised, upper-cased, a list read from it, a default) leaves it as it is then.
    bool keepsUnreadable(const Record* record, const QByteArray& field) const;

    // Writes every pending change in one transaction. On failure nothing reaches the disk and
    // every change stays pending (the caller may retry, or restore() its snapshot). While another
    // connection holds the store's write lock, it waits at most busyWait() and then fails with
    // StoreError::busy set.
    Result<void, StoreError> save();

    // Closes the store at the end of a run: its statements, its database (which folds the
    // write-ahead log into the store) and its lock. The records stay in memory and readable;
    // every later save fails and nothing more is loaded.
    void close();

    // Saves run on the GUI thread: they wait only briefly for another writer.
    static constexpr std::chrono::milliseconds defaultBusyWait{100};
    std::chrono::milliseconds busyWait() const { return m_busyWait; }
    void setBusyWait(std::chrono::milliseconds wait);

    // Returns every record to its stored state: unsaved inserts become tombstones, deleted
    // stored records come back, changed values and relationships are restored. It discards every
    // pending change, whoever made it: only for a transaction that saved everything pending just
    // before it wrote, so that nothing else can be (the imports, the catalog course editor).
    void rollback();

    // Starts keeping what the context holds now, pending changes included, so that restore() can
    // put back whatever is written from here on. How every save transaction undoes its own work
    // when its save is refused: take the snapshot before the first write, restore it when save()
    // fails. A save that succeeds while the snapshot lives makes what it stored the new start.
    [[nodiscard]] ContextSnapshot snapshot();
    // Puts back everything written to the context since the snapshot (or its last successful
    // save), and nothing else: changed records get their values, relationships and pending state
    // back, records inserted since become tombstones, records deleted since (cascades included)
    // are live again. Changes that were pending before the snapshot stay pending, as they were.
    // The snapshot then starts again from the restored state.
    void restore(const ContextSnapshot& snapshot);
    // save(), and when it fails restore(before) as well: the last step of a save transaction.
    Result<void, StoreError> saveOrRestore(const ContextSnapshot& before);

    // Test hooks: make fetch()/fetchCount() fail, or make save() fail before it writes.
    void setFetchFailureForTesting(bool fail) { m_failFetches = fail; }
    void setSaveFailureForTesting(bool fail) { m_failSaves = fail; }

signals:
    // Something in the context changed; emitted at most once per event-loop turn.
    void changed();
    // A save stored everything that was pending: emitted by save() before it returns, once for
    // each save that wrote something. A message about changes left unsaved goes on it.
    void saved();

private:
    friend class Record;
    friend class ContextSnapshot;
    friend struct StoreSchema;
    ModelContext();

    // Keeps r's values and state in every open snapshot that has not seen it since its start;
    // inserted says r is joining the context now.
    void keepForSnapshots(Record* r, bool inserted = false)
    {
        if (!m_snapshots.isEmpty())
            keepInSnapshots(r, inserted);
    }
    void keepInSnapshots(Record* r, bool inserted);

    bool adopt(std::unique_ptr<Record> record);
    void markPending(Record* r);
    void markChanged();
    void idChanged(Record* r, const QUuid& old);
    // Reads a stored byte field; false (and the reason kept for blobReadError()) on failure.
    bool loadBlob(const Record* r, int index, QByteArray& out) const;
    std::optional<StoreError> blobReadError(const Record* r) const;
    StoreError fetchError() const;
    // Loading, in the order load() takes the steps.
    struct Loading;
    struct LoadRange;
    Result<void, StoreError> load();
    StoreError readFailure(const sqlite::Database& connection) const;
    std::optional<StoreError> openReaders(Loading& loading) const;
    void planRanges(Loading& loading);
    void readRows(Loading& loading);
    void readRange(Loading& loading, LoadRange& range, int worker);
    void localizeRange(LoadRange& range) const;
    void keepRows(Loading& loading);
    void resolveRows(Loading& loading);
    // Both add the records whose relationships name records that are not there to unresolved,
    // with the bits of those fields.
    void resolveRelationships(RecordType type, const LoadIndex& index,
                              std::vector<std::pair<Record*, quint64>>& unresolved);
    bool markStoredBlobs(RecordType type, sqlite::Database& connection, const LoadIndex& index);
    bool readLinkRows(RecordType type, sqlite::Database& connection, const LoadIndex& index,
                      std::vector<std::pair<Record*, quint64>>& unresolved);
    void linkLoadedInverses(int workers);
    // The bit of field (as unreadableFields() names it) among a record of type's fields; 0 for none.
    quint64 fieldBit(RecordType type, const QByteArray& field) const;
    // The columns of a pending stored record that a save writes (its field bits, StoreSchema.h).
    quint64 changedColumns(const Record* r) const;
    // Writes every pending change; adds to written the unreadable fields of each record that it
    // writes over (or deletes: all of them).
    Result<void, StoreError> writePending(QHash<const Record*, quint64>& written);
    // Derives every inverse relationship list again from the stored sides.
    void relinkInverses();
    // The first new or changed text of a pending record that is longer than its field's limit.
    std::optional<QString> overLongText() const;

    QString m_path;
    std::unique_ptr<StoreLock> m_lock;
    std::unique_ptr<sqlite::Database> m_db;
    std::unique_ptr<StoreSchema> m_schema;
    // Where loaded records live; declared before m_records so that it outlives them.
    std::unique_ptr<RecordMemory> m_recordMemory;
    using OwnedRecord = std::unique_ptr<Record, Record::Disposer>;
    std::array<std::vector<OwnedRecord>, recordTypeCount> m_records;
    QHash<QUuid, Record*>& idIndex(int type) const;
    // Live records by id, per type; a type's index is made on first use (idIndex()).
    mutable std::array<QHash<QUuid, Record*>, recordTypeCount> m_byId;
    mutable std::array<bool, recordTypeCount> m_byIdBuilt{};
    std::array<qint64, recordTypeCount> m_nextPk{};
    QList<Record*> m_pending;
    // The open snapshots' journals (owned by their ContextSnapshot).
    QList<ContextSnapshot::Journal*> m_snapshots;
    std::array<quint64, recordTypeCount> m_typeChanges{};
    mutable QHash<const Record*, StoreError> m_blobErrors;
    // The fields of loaded records that the load could not read (unreadableFields()), as bits.
    QHash<const Record*, quint64> m_unreadable;
    // The unreadable fields that the next save writes whatever their value (writeAtNextSave()).
    QHash<const Record*, quint64> m_writeAnyway;
    bool m_changeQueued = false;
    bool m_failFetches = false;
    bool m_failSaves = false;
    std::chrono::milliseconds m_busyWait{defaultBusyWait};
};
