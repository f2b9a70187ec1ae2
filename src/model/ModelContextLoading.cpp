// Reading a whole store into a new context: the record tables are read on several threads in
// ranges of rows, their moments converted to local time on one more, then the relationships are
// resolved and every inverse list built.

#include "model/ModelContext.h"

#include "model/Parallel.h"
#include "model/RecordAccess.h"
#include "model/Sqlite.h"
#include "model/StoreFile.h"
#include "model/StoreSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

// The tables from the largest to the smallest in a typical caseload, so that the threads
// finish together.
const std::array<RecordType, recordTypeCount>& readOrder()
{
    using T = RecordType;
    static const std::array<RecordType, recordTypeCount> order = {
        T::Interaction,      T::CourseAttempt,   T::MatterEvent, T::AdvisingTask,  T::AdvisingMatter,
        T::PlannedTerm,      T::AuditAdjustment, T::Student,     T::PlacementPlan, T::PracticumPlacement,
        T::LeavePeriod,      T::PartnerContact,  T::Partner,     T::CatalogCourse, T::CourseOffering,
        T::RequirementGroup, T::ProgramSOP,
    };
    return order;
}

// Whether the text of an id that QUuid reads as the null id says so (all zeros), rather than being
// no id at all.
bool isNullIdText(QLatin1StringView text)
{
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.sliced(1, 36);
    return text == QLatin1StringView("00000000-0000-0000-0000-000000000000");
}

} // namespace

namespace {

// Makes the dates of the ranges read so far local time on a thread of its own, while the other
// ranges are still being read (see Codec<QDateTime>). localize(i) converts range i. Without a
// thread of its own (the system refused one), finish() converts every range on the calling thread.
class MomentLocalizer {
public:
    explicit MomentLocalizer(std::function<void(int)> localize)
        : m_localize(std::move(localize))
    {
        if (auto started = startThread([this] { run(); }))
            m_thread = std::move(*started);
    }
    ~MomentLocalizer() { finish(); }

    // Range i has been read: its dates can be converted.
    void queue(int i)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(i);
        }
        m_rangeRead.notify_one();
    }
    // Every range has been read: converts what is left and ends the thread.
    void finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_allRead = true;
        }
        if (!m_thread.joinable()) {
            run();
            return;
        }
        m_rangeRead.notify_one();
        m_thread.join();
    }

private:
    void run()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_rangeRead.wait(lock, [&] { return m_allRead || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            const int i = m_waiting.front();
            m_waiting.pop_front();
            lock.unlock();
            m_localize(i);
        }
    }

    std::function<void(int)> m_localize;
    std::mutex m_mutex;
    std::condition_variable m_rangeRead;
    std::deque<int> m_waiting;
    bool m_allRead = false;
    std::thread m_thread; // last: started once the members it uses are made
};

} // namespace

// A range of one table's rows, read by one worker.
struct ModelContext::LoadRange {
    RecordType type;
    qint64 first, last;
    std::vector<OwnedRecord> records;
    std::optional<StoreError> error;
    // The records read whose fields could not all be read, with those fields' bits.
    std::vector<std::pair<Record*, quint64>> unreadable;
};

// What the steps of load() share: a reading connection per worker (the context's own for worker
// 0), each worker's text pool and record memory, the ranges of rows to read, the pk index and
// each table's first error.
struct ModelContext::Loading {
    Loading(sqlite::Database& db, int workers)
        : db(db)
        , workers(workers)
        , readers(size_t(workers))
        , pools(size_t(workers))
        , memory(size_t(workers))
    {}

    sqlite::Database& connection(int worker) { return worker == 0 ? db : *readers[size_t(worker)]; }
    bool failed() const
    {
        return std::any_of(errors.begin(), errors.end(), [](const auto& e) { return e.has_value(); });
    }

    sqlite::Database& db;
    const int workers;
    std::vector<std::unique_ptr<sqlite::Database>> readers;
    std::vector<LoadPool> pools;
    std::vector<RecordMemory> memory;
    std::vector<LoadRange> ranges;
    LoadIndex index;
    std::array<std::optional<StoreError>, recordTypeCount> errors;
    // Per type, the records whose relationships name records that are not there, with the bits
    // of those fields.
    std::array<std::vector<std::pair<Record*, quint64>>, recordTypeCount> unresolved;
};

Result<void, StoreError> ModelContext::load()
{
    sqlite::Database& db = *m_db;
    // The write lock is held while the tables are read, so that every reading connection sees
    // the same state of the store.
    if (!db.exec("BEGIN IMMEDIATE"))
        return fail(readFailure(db));

    // The tables are read in parallel, each thread on a connection of its own.
    Loading loading(db, parallelWorkers());
    if (auto failed = openReaders(loading)) {
        db.exec("ROLLBACK");
        return fail(*failed);
    }
    planRanges(loading);
    readRows(loading);
    keepRows(loading);
    if (!loading.failed())
        resolveRows(loading);
    for (auto& reader : loading.readers) {
        if (reader)
            reader->exec("COMMIT");
    }
    loading.readers.clear();
    db.exec("ROLLBACK");
    for (const auto& e : loading.errors) {
        if (e)
            return fail(*e);
    }
    linkLoadedInverses(loading.workers);
    return {};
}

StoreError ModelContext::readFailure(const sqlite::Database& connection) const
{
    // Why a connection failed, read before anything else replaces its message.
    const int code = connection.errorCode() & 0xff;
    StoreError why{StoreError::Kind::ReadFailed, m_path, connection.errorText()};
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        why.kind = StoreError::Kind::Damaged;
    if (why.detail.isEmpty() || why.detail == u"not an error")
        why.detail = QStringLiteral("The records could not be read.");
    return why;
}

std::optional<StoreError> ModelContext::openReaders(Loading& loading) const
{
    // Read-only, and memory-mapped so that pages are not copied out of the file cache.
    for (int w = 1; w < loading.workers; ++w) {
        auto reader = std::make_unique<sqlite::Database>();
        if (!reader->open(m_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) || !reader->exec("BEGIN"))
            return readFailure(*reader);
        loading.readers[size_t(w)] = std::move(reader);
    }
    return std::nullopt;
}

void ModelContext::planRanges(Loading& loading)
{
    // Ranges of pk of at most this many keys, largest tables first.
    constexpr qint64 rangeSize = 24576;
    for (RecordType type : readOrder()) {
        const TableSpec& table = m_schema->tables[int(type)];
        const qint64 lastPk = std::max<qint64>(
            loading.db.scalar(QByteArray("SELECT max(pk) FROM \"" + table.name + '"').constData(), 0), 0);
        loading.index.byPk[int(type)].assign(size_t(lastPk + 1), nullptr);
        m_nextPk[int(type)] = lastPk + 1;
        for (qint64 first = 1; first <= lastPk; first += rangeSize)
            loading.ranges.push_back({type, first, std::min(lastPk, first + rangeSize - 1), {}, {}, {}});
    }
}

// 1. Every row of every table, to-one relationships as the target's pk.
void ModelContext::readRows(Loading& loading)
{
    MomentLocalizer localizer([&](int i) { localizeRange(loading.ranges[size_t(i)]); });
    runParallel(int(loading.ranges.size()), loading.workers, [&](int i, int worker) {
        readRange(loading, loading.ranges[size_t(i)], worker);
        localizer.queue(i);
    });
    localizer.finish();
}

void ModelContext::readRange(Loading& loading, LoadRange& range, int worker)
{
    sqlite::Database& conn = loading.connection(worker);
    const TableSpec& table = m_schema->tables[int(range.type)];
    QByteArray sql = "SELECT pk, id";
    for (const ColumnSpec& c : table.columns)
        sql += ", \"" + c.name + '"';
    sql += " FROM \"" + table.name + "\" WHERE pk BETWEEN ? AND ? ORDER BY pk";
    sqlite::Statement s = conn.prepare(sql.constData());
    if (!s.isValid()) {
        range.error = readFailure(conn);
        return;
    }
    s.bindInt(1, range.first);
    s.bindInt(2, range.last);
    auto& byPk = loading.index.byPk[int(range.type)];
    LoadPool& pool = loading.pools[size_t(worker)];
    RecordMemory& memory = loading.memory[size_t(worker)];
    range.records.reserve(size_t(range.last - range.first + 1));
    while (s.step()) {
        OwnedRecord r(table.constructForLoad(memory.allocate(table.recordSize)));
        r->m_pk = s.columnInt(0);
        const auto [idText, idLength] = s.columnUtf8(1);
        const QLatin1StringView idView(idText, idLength);
        r->m_id = QUuid::fromString(idView);
        r->m_storedId = r->m_id;
        r->m_context = this;
        r->m_state = Record::State::Stored;
        r->m_wasStored = true;
        quint64 unreadable = r->m_id.isNull() && !isNullIdText(idView) ? TableSpec::idColumnBit : 0;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (!table.columns[c].read(r.get(), s, int(c) + 2, pool))
                unreadable |= quint64(1) << c;
        }
        if (unreadable)
            range.unreadable.emplace_back(r.get(), unreadable);
        byPk[size_t(r->m_pk)] = r.get(); // within [first, last], so no other range writes it
        range.records.push_back(std::move(r));
    }
    if (s.failed())
        range.error = readFailure(conn);
}

void ModelContext::localizeRange(LoadRange& range) const
{
    std::vector<const ColumnSpec*> dates;
    for (const ColumnSpec& c : m_schema->tables[int(range.type)].columns) {
        if (c.localize)
            dates.push_back(&c);
    }
    if (dates.empty())
        return;
    for (auto& r : range.records) {
        for (const ColumnSpec* c : dates)
            c->localize(r.get());
    }
}

// The records read join the context, in pk order per type; a table that failed keeps its error.
void ModelContext::keepRows(Loading& loading)
{
    for (RecordMemory& m : loading.memory) {
        if (!m_recordMemory)
            m_recordMemory = std::make_unique<RecordMemory>();
        m_recordMemory->takeOver(m);
    }
    for (LoadRange& range : loading.ranges) {
        if (range.error) {
            loading.errors[int(range.type)] = range.error;
            continue;
        }
        for (const auto& [record, fields] : range.unreadable)
            m_unreadable[record] |= fields;
        auto& records = m_records[int(range.type)];
        if (records.empty())
            records = std::move(range.records);
        else
            std::move(range.records.begin(), range.records.end(), std::back_inserter(records));
    }
    loading.ranges.clear();
}

// 2. Per type: relationships made pointers, stored bytes marked present, link rows read.
void ModelContext::resolveRows(Loading& loading)
{
    runParallel(recordTypeCount, loading.workers, [&](int i, int worker) {
        const RecordType type = readOrder()[size_t(i)];
        sqlite::Database& conn = loading.connection(worker);
        auto& unresolved = loading.unresolved[int(type)];
        resolveRelationships(type, loading.index, unresolved);
        if (!markStoredBlobs(type, conn, loading.index) ||
            !readLinkRows(type, conn, loading.index, unresolved))
            loading.errors[int(type)] = readFailure(conn);
    });
    for (const auto& records : loading.unresolved) {
        for (const auto& [record, fields] : records)
            m_unreadable[record] |= fields;
    }
}

void ModelContext::resolveRelationships(RecordType type, const LoadIndex& index,
                                        std::vector<std::pair<Record*, quint64>>& unresolved)
{
    std::vector<std::pair<const ColumnSpec*, quint64>> relations;
    const auto& columns = m_schema->tables[int(type)].columns;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].resolve)
            relations.emplace_back(&columns[c], quint64(1) << c);
    }
    if (relations.empty())
        return;
    for (auto& r : m_records[int(type)]) {
        quint64 unreadable = 0;
        for (const auto& [c, bit] : relations) {
            if (!c->resolve(r.get(), index))
                unreadable |= bit;
        }
        if (unreadable)
            unresolved.emplace_back(r.get(), unreadable);
    }
}

bool ModelContext::markStoredBlobs(RecordType type, sqlite::Database& conn, const LoadIndex& index)
{
    for (const BlobSpec& b : m_schema->tables[int(type)].blobs) {
        sqlite::Statement present = conn.prepare(QByteArray("SELECT pk FROM \"" + b.table + '"').constData());
        if (!present.isValid())
            return false;
        while (present.step()) {
            if (Record* r = index.get(type, present.columnInt(0))) {
                LazyBlob& blob = b.field(r);
                blob.present = true;
                blob.loaded = false;
            }
        }
        if (present.failed())
            return false;
    }
    return true;
}

bool ModelContext::readLinkRows(RecordType type, sqlite::Database& conn, const LoadIndex& index,
                                std::vector<std::pair<Record*, quint64>>& unresolved)
{
    for (const JoinSpec& j : m_schema->joins) {
        if (j.owner != type)
            continue;
        sqlite::Statement s =
            conn.prepare(QByteArray("SELECT owner, target FROM \"" + j.table + '"').constData());
        if (!s.isValid())
            return false;
        while (s.step()) {
            Record* owner = index.get(j.owner, s.columnInt(0));
            Record* target = index.get(j.target, s.columnInt(1));
            if (owner && target)
                j.appendLoaded(owner, target);
            else if (owner) // a link to a record that is not there: the list goes without it
                unresolved.emplace_back(owner, j.fieldBit);
        }
        if (s.failed())
            return false;
    }
    return true;
}

// 3. The inverse lists. Each list is filled by one record type only, so the types can be linked
// side by side.
void ModelContext::linkLoadedInverses(int workers)
{
    runParallel(recordTypeCount, workers, [&](int i, int) {
        for (auto& r : m_records[int(readOrder()[size_t(i)])])
            r->linkInverses();
    });
}
