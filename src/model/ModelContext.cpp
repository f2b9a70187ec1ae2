/*
 * Holds the records of an opened SQLite store in memory and writes their changes back. open()
 * checks the folder, takes the lock, identifies the file, creates or upgrades it, and prepares
 * StoreSchema's statements. It then loads every record while a second connection checks the pages.
 * Changes reach markPending(), so m_pending lists each changed record once until save() writes
 * them all in one transaction or rollback() puts back the stored values. Snapshot journals keep
 * each record's state before its first change after they start, so restore() can undo a group of
 * edits, for example the ones a failed save leaves pending.
 */
#include "model/ModelContext.h"
#include "model/TextRules.h"

#include "model/Parallel.h"
#include "model/RecordAccess.h"
#include "model/SchemaHistory.h"
#include "model/Sqlite.h"
#include "model/StoreFile.h"
#include "model/StoreLock.h"
#include "model/StoreSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace {

// Runs the steps and records the version they reach, all in one transaction. On failure the
// transaction is rolled back and the reason returned: Damaged when SQLite found the file damaged
// on the way, else UpgradeFailed with SQLite's message.
std::optional<std::pair<StoreError::Kind, QString>>
runSteps(sqlite::Database& db, const std::vector<SchemaStep>& steps, const QString& version)
{
    // The code and text are read before ROLLBACK, which would replace them with its own outcome.
    // The mask keeps SQLite's primary result code, so an extended code such as SQLITE_CORRUPT_VTAB
    // still counts as damage.
    const auto failure = [&db] {
        const int code = db.errorCode() & 0xff;
        QString why = db.errorText();
        db.exec("ROLLBACK");
        // SQLite reports "not an error" when its last call succeeded; the message then says only
        // that the change could not be written.
        if (why.isEmpty() || why == u"not an error")
            why = QStringLiteral("the change could not be written");
        const bool damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
        return std::pair(damaged ? StoreError::Kind::Damaged : StoreError::Kind::UpgradeFailed, why);
    };
    // BEGIN IMMEDIATE takes the write lock before the first step, so no other writer can change
    // the store between steps.
    if (!db.exec("BEGIN IMMEDIATE"))
        return failure();
    for (const SchemaStep& step : steps) {
        if (!db.exec(step.sql.constData()))
            return failure();
    }
    {
        // The new version is written in the same transaction as the steps, so the store never
        // records a version whose steps were not all applied.
        sqlite::Statement record =
            db.prepare("INSERT OR REPLACE INTO orvane_metadata (key, value) VALUES ('schemaVersion', ?)");
        if (!record.isValid())
            return failure();
        record.bindText(1, version);
        if (!record.run())
            return failure();
    }
    if (!db.exec("COMMIT"))
        return failure();
    return std::nullopt;
}

// A version as Orvane writes one: a few numbers joined by dots ("1.0.0"), perhaps with a label
// ("1.2.0-beta"). What a store records in its place may be anything (control characters, a NUL,
// pages of text) and is then not shown.
bool isVersionText(const QString& text)
{
    constexpr qsizetype maxLength = 32;
    // Worked cases: "1.2.0-beta" passes; "v1" fails on its first character, "1." on its last,
    // "1..2" on the doubled dot, and any text over 32 characters fails at once.
    if (text.isEmpty() || text.size() > maxLength || !text.front().isDigit() || text.back() == u'.')
        return false;
    QChar previous;
    for (const QChar c : text) {
        const bool ascii = c.unicode() < 0x80;
        // Only ASCII letters, digits, '-' and '.' are allowed; isLetterOrNumber alone would also
        // let other scripts' letters and digits through.
        if (!(ascii && (c.isLetterOrNumber() || c == u'-' || c == u'.')) || (c == u'.' && previous == u'.'))
            return false;
        previous = c;
    }
    return true;
}

} // namespace

// What a snapshot keeps of one record: its values and state before the first write, delete or
// insert since the snapshot's start (for an insert, only that it is new).
struct KeptRecord {
    Record* record = nullptr;
    // The record's values as copyValues() gave them, handed back to putValues() on restore; empty
    // for an insert.
    std::shared_ptr<const void> values;
    QUuid id;
    // Record::State stored as a byte and cast back on restore.
    quint8 state = 0;
    quint8 blobDirty = 0;
    bool inserted = false;
    bool rowDirty = false;
    bool linksDirty = false;
    // The flags as they stood, so restore() can tell which records leave m_pending again.
    bool pending = false;
    bool snapshotTaken = false;
};

struct ContextSnapshot::Journal {
    ModelContext* context = nullptr; // none once the context is gone
    // seen holds each record already kept, so only its state before its first change since the
    // start is recorded.
    std::vector<KeptRecord> kept;
    QSet<const Record*> seen;

    // After a save or a restore, the journal starts again from the new state.
    void startAgain()
    {
        kept.clear();
        seen.clear();
    }
};

QString StoreError::text() const
{
    // Messages show the path with the platform's separators.
    const QString where = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::NotAStore:
        return QStringLiteral("The file at “%1” is not an Orvane data store. It has been left as it is.")
            .arg(where);
    case Kind::WrongVersion:
        // A stored version that isVersionText rejects is left out of the message instead of being
        // shown.
        if (!isVersionText(storeVersion))
            return QStringLiteral("The data store at “%1” does not record a version that Orvane knows; this "
                                  "version of Orvane opens version %2. It has been left as it is.")
                .arg(where, buildVersion);
        return QStringLiteral(
                   "The data store at “%1” has version %2; this version of Orvane opens version %3. "
                   "It has been left as it is.")
            .arg(where, storeVersion, buildVersion);
    case Kind::CannotOpen:
        return QStringLiteral("Couldn't open the data store at “%1”: %2").arg(where, detail);
    case Kind::SaveFailed:
        return QStringLiteral("Couldn't save changes to the data store: %1").arg(detail);
    case Kind::ReadFailed:
        return QStringLiteral("Couldn't read the data store: %1").arg(detail);
    case Kind::AlreadyOpen:
        return QStringLiteral(
                   "Orvane is already open with this advising data (“%1”) and holds its lock "
                   "file “%2”. Switch to the Orvane window that is open, or quit it and try again.")
            .arg(where, QDir::toNativeSeparators(StoreLock::lockPathFor(path)));
    case Kind::OpenElsewhere:
        return QStringLiteral(
                   "The advising data at “%1” is in use by Orvane on another computer, “%2”. Quit "
                   "Orvane on that computer, then try again. If Orvane is not open there (it may "
                   "have ended without closing the data), delete the lock file “%3” and try again.")
            .arg(where, detail, QDir::toNativeSeparators(StoreLock::lockPathFor(path)));
    case Kind::Damaged:
        return QStringLiteral("The advising data is damaged: the data store at “%1” failed its "
                              "integrity check. It has been left as it is; restore it from a backup.")
            .arg(where);
    case Kind::ReadOnly:
        return QStringLiteral("The advising data at “%1” can't be changed: the file or its folder is "
                              "read-only. It has been left as it is; allow writing to both, then try again.")
            .arg(where);
    case Kind::UpgradeFailed:
        return QStringLiteral("Couldn't bring the data store at “%1” from version %2 to version %3: %4. "
                              "It has been left as it is.")
            .arg(where, storeVersion, buildVersion, detail);
    }
    // Reached only with a kind value outside the enumeration; the detail is then all there is to
    // show.
    return detail;
}

QString ModelContext::schemaVersion()
{
    return SchemaHistory::product().current;
}

QString ModelContext::defaultStorePath()
{
    // default.store in the per-user writable application data folder that QStandardPaths reports.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/default.store");
}

ModelContext::ModelContext()
    : m_db(std::make_unique<sqlite::Database>())
    , m_schema(std::make_unique<StoreSchema>())
{}

ModelContext::~ModelContext()
{
    // Snapshots may outlive the context: their journals are told it is gone, so their destructors
    // do not reach back into it.
    for (ContextSnapshot::Journal* journal : std::as_const(m_snapshots))
        journal->context = nullptr;
    // Statements before the database.
    m_schema.reset();
    m_db.reset();
}

Result<std::unique_ptr<ModelContext>, StoreError> ModelContext::open(const QString& path, LockMode lockMode)
{
    // Opens with the product's own schema history; the overload below takes any history.
    return open(path, SchemaHistory::product(), lockMode);
}

Result<std::unique_ptr<ModelContext>, StoreError>
ModelContext::open(const QString& path, const SchemaHistory& history, LockMode lockMode)
{
    using Identity = StoreFile::Identity;
    // Used before the database is opened, when nothing needs closing.
    auto error = [&](StoreError::Kind kind, const QString& detail = {}) {
        return fail(StoreError{kind, path, detail});
    };

    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    if (!dir.exists()) {
        // A folder created here is restricted to its owner.
        if (!QDir().mkpath(dir.absolutePath()))
            return error(StoreError::Kind::CannotOpen, QStringLiteral("The folder could not be created."));
        QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // SQLite keeps its journal beside the store: a folder that cannot be written would let the
    // store open and then refuse the first save.
    if (!StoreFile::isWritable(dir.absolutePath()))
        return error(StoreError::Kind::ReadOnly);

    // One process per store. The lock no running process holds is taken over.
    std::unique_ptr<StoreLock> lock;
    // In shared mode no lock is taken, and the context then holds none.
    if (lockMode == LockMode::exclusive) {
        auto locked = StoreLock::acquire(path);
        if (!locked)
            return fail(locked.error());
        lock = std::move(*locked);
    }
    StoreFile::removeLeftovers(path);

    const QFileInfo current(path);
    Identity identity{Identity::Kind::Empty, {}};
    // A link that leads nowhere is not exists() but is isSymLink(); like a folder, it is not a
    // file and is refused as NotAStore.
    if (current.exists() || current.isSymLink()) {
        if (!current.isFile())
            return error(StoreError::Kind::NotAStore);
        identity = StoreFile::identify(path);
    }
    std::vector<SchemaStep> upgrade;
    switch (identity.kind) {
    case Identity::Kind::Ours:
        // stepsFrom() gives the steps from the stored version to the current one. When it gives
        // nothing, no path exists, and the store is refused as WrongVersion with both versions.
        if (auto steps = history.stepsFrom(identity.version)) {
            upgrade = std::move(*steps);
            break;
        }
        return fail(StoreError{StoreError::Kind::WrongVersion, path, {}, identity.version, history.current});
    case Identity::Kind::Empty:
        // An existing empty file becomes the store only if it can be written; a missing file is
        // created.
        if (current.exists() && !StoreFile::isWritable(path))
            return error(StoreError::Kind::ReadOnly);
        break;
    case Identity::Kind::NotAStore:
        return error(StoreError::Kind::NotAStore);
    case Identity::Kind::Damaged:
        return error(StoreError::Kind::Damaged);
    case Identity::Kind::Unreadable:
        return error(StoreError::Kind::CannotOpen, identity.detail);
    }

    std::unique_ptr<ModelContext> ctx(new ModelContext);
    ctx->m_path = path;
    // A new store gets the schema's tables plus a metadata table holding the format name and the
    // current version.
    if (identity.kind == Identity::Kind::Empty) {
        QByteArray schema = ctx->m_schema->createSql();
        schema += QByteArray("CREATE TABLE ") + StoreFile::metadataTable +
                  " (key TEXT PRIMARY KEY, value TEXT NOT NULL);";
        schema += QByteArray("INSERT INTO ") + StoreFile::metadataTable + " VALUES ('format', '" +
                  StoreFile::formatName + "');";
        schema += QByteArray("INSERT INTO ") + StoreFile::metadataTable + " VALUES ('schemaVersion', '" +
                  history.current.toUtf8() + "');";
        if (auto failed = StoreFile::create(path, schema, current.exists()))
            return error(StoreError::Kind::CannotOpen, *failed);
    } else if (!StoreFile::isWritable(path)) {
        return error(StoreError::Kind::ReadOnly);
    }

    // Changes another process left in the journal stay there if the store is refused below.
    const bool journalWaiting = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    sqlite::Database& db = *ctx->m_db;
    // Used once db is open. It closes the connection by resetting ctx, first asking SQLite to keep
    // the journal when that held another process's changes, so a refused store loses none of them.
    auto refuse = [&](StoreError::Kind kind, const QString& detail = {}, const QString& storeVersion = {},
                      const QString& buildVersion = {}) {
        if (journalWaiting)
            db.keepWalOnClose();
        ctx.reset();
        return fail(StoreError{kind, path, detail, storeVersion, buildVersion});
    };
    if (!db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX))
        return error(StoreError::Kind::CannotOpen, db.errorText());
    if (db.isReadOnly())
        return refuse(StoreError::Kind::ReadOnly);
    // Take the write lock once, so that a store that cannot be written is refused now rather
    // than at the first save.
    if (!db.exec("BEGIN IMMEDIATE")) {
        // Read-only, permission and authorisation refusals become ReadOnly, damage becomes
        // Damaged, and anything else carries SQLite's message.
        const int code = db.errorCode() & 0xff;
        const QString why = db.errorText();
        if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_AUTH)
            return refuse(StoreError::Kind::ReadOnly);
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return refuse(StoreError::Kind::Damaged);
        return refuse(StoreError::Kind::CannotOpen, why);
    }
    // The transaction was only a probe, so the lock is given back at once.
    db.exec("ROLLBACK");
    // SQLite leaves foreign keys off on each new connection, so they are turned on at every open;
    // synchronous FULL syncs at each commit.
    if (!db.exec("PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;"))
        return refuse(StoreError::Kind::CannotOpen, db.errorText());

    // A store of an earlier version: its pages are checked before a step changes any of them,
    // and the steps and the new version are committed together or not at all.
    std::optional<StoreFile::CheckResult> checkedFirst;
    if (!upgrade.empty()) {
        checkedFirst = StoreFile::quickCheck(path);
        // A check that ran and found a problem means damage; a check that could not run is
        // reported as CannotOpen with its reason.
        if (checkedFirst->ran && !checkedFirst->problem.isEmpty())
            return refuse(StoreError::Kind::Damaged);
        if (!checkedFirst->ran)
            return refuse(StoreError::Kind::CannotOpen, checkedFirst->problem);
        if (auto failed = runSteps(db, upgrade, history.current)) {
            const auto [kind, why] = *failed;
            // Both versions go into the error, so its text names the upgrade that failed.
            return refuse(kind, why, identity.version, history.current);
        }
    }
    // prepare() returns a reason only when it fails.
    if (const auto unprepared = ctx->m_schema->prepare(db))
        return refuse(StoreError::Kind::CannotOpen, *unprepared);

    // Every page is checked on a second connection while the records load (unless that was done
    // before an upgrade).
    Result<void, StoreError> loaded;
    std::optional<StoreFile::CheckResult> checkedAside;
    // After an upgrade the pages were already checked, so the load runs alone; otherwise the load
    // and quickCheck run together on two threads.
    if (checkedFirst)
        loaded = ctx->load();
    else
        runBeside([&] { loaded = ctx->load(); }, [&] { checkedAside = StoreFile::quickCheck(path); });
    const StoreFile::CheckResult checked = checkedFirst ? *checkedFirst : *checkedAside;
    // Damage is reported ahead of a load failure, and a check that could not run is reported only
    // after the load has succeeded.
    if (checked.ran && !checked.problem.isEmpty())
        return refuse(StoreError::Kind::Damaged);
    if (!loaded) {
        const StoreError why = loaded.error();
        return refuse(why.kind, why.detail);
    }
    if (!checked.ran)
        return refuse(StoreError::Kind::CannotOpen, checked.problem);
    // The lock passes to the context only on success; on every refusal above it is released when
    // lock goes out of scope.
    ctx->m_lock = std::move(lock);
    // Opening may wait out another writer on its worker thread; saves from here on may not.
    db.setBusyTimeout(int(ctx->m_busyWait.count()));
    return ctx;
}

bool ModelContext::adopt(std::unique_ptr<Record> record)
{
    // A null record, or one already owned by a context, is refused with false.
    if (!record || record->m_context)
        return false;
    Record* r = record.get();
    const int type = int(r->m_type);
    r->m_context = this;
    r->m_state = Record::State::New;
    // Journalled as an insert before anything else, so a restore turns it back into a tombstone.
    keepForSnapshots(r, true);
    // This key is provisional; writePending() may raise it above the store's highest key at save.
    r->m_pk = m_nextPk[type]++;
    // The id index is updated only if it is already built; otherwise a later build reads the
    // record from m_records.
    if (m_byIdBuilt[type])
        m_byId[type].insert(r->m_id, r);
    std::vector<std::unique_ptr<Record>> adopted;
    // Records waiting in m_adopted are adopted after this one is in place, each in turn with its
    // own.
    if (r->m_adopted)
        adopted = std::move(*std::exchange(r->m_adopted, nullptr));
    m_records[type].push_back(OwnedRecord(record.release()));
    markPending(r);
    for (auto& child : adopted)
        adopt(std::move(child));
    return true;
}

void ModelContext::remove(Record* r)
{
    // Null, foreign and already deleted records are ignored, so a second remove does nothing.
    if (!r || r->m_context != this || r->isDeleted())
        return;
    // Snapshots keep the values from before the delete.
    keepForSnapshots(r);
    // A stored record keeps one rollback snapshot per pending cycle, taken before its first
    // change; later changes in the same cycle leave it as it is.
    if (r->m_wasStored && !r->m_snapshotTaken) {
        r->takeSnapshot();
        r->m_snapshotTaken = true;
    }
    r->m_state = Record::State::Deleted;
    if (m_byIdBuilt[int(r->m_type)]) {
        auto& byId = m_byId[int(r->m_type)];
        // The entry is removed only while the index maps the id to this record, because another
        // record may already hold that id.
        if (byId.value(r->m_id) == r)
            byId.remove(r->m_id);
    }
    markPending(r);
    r->applyDeleteRules(*this);
}

QHash<QUuid, Record*>& ModelContext::idIndex(int type) const
{
    // Built the first time a record of the type is looked up by id: most types never are in a
    // session, and the open does not pay for them.
    if (!m_byIdBuilt[type]) {
        auto& byId = m_byId[type];
        byId.reserve(qsizetype(m_records[type].size()));
        for (const auto& r : m_records[type]) {
            if (!r->isDeleted())
                byId.insert(r->m_id, r.get());
        }
        m_byIdBuilt[type] = true;
    }
    return m_byId[type];
}

Record* ModelContext::findRecord(RecordType type, const QUuid& id) const
{
    Record* r = idIndex(int(type)).value(id);
    // A deleted record is never returned, even if the index still holds it.
    return r && !r->isDeleted() ? r : nullptr;
}

void ModelContext::markPending(Record* r)
{
    // The per-type change count rises on every change, even for a record already pending, so
    // anything comparing counts sees each edit.
    ++m_typeChanges[int(r->m_type)];
    // Each record enters m_pending once, until a save, a rollback or a restore clears its flag.
    if (!r->m_pending) {
        r->m_pending = true;
        m_pending.append(r);
    }
    markChanged();
}

void ModelContext::markChanged()
{
    // Changes in one event-loop turn share one queued changed() signal: 500 edits in a row emit it
    // once, after control returns to the loop.
    if (m_changeQueued)
        return;
    m_changeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changeQueued = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

void ModelContext::idChanged(Record* r, const QUuid& old)
{
    // Without a built index there is nothing to update; a later build reads the new id.
    if (!m_byIdBuilt[int(r->m_type)])
        return;
    auto& byId = m_byId[int(r->m_type)];
    // The old id is dropped only if it still maps here, and the new id is entered only for a live
    // record.
    if (byId.value(old) == r)
        byId.remove(old);
    if (!r->isDeleted())
        byId.insert(r->m_id, r);
}

bool ModelContext::loadBlob(const Record* r, int index, QByteArray& out) const
{
    // A record that was never stored has no stored bytes: the result is empty and counts as read.
    if (!r->m_wasStored) {
        out.clear();
        return true;
    }
    // After close() the statements are gone; the failure is kept for blobReadError().
    if (!m_schema) {
        out.clear();
        m_blobErrors.insert(
            r, StoreError{StoreError::Kind::ReadFailed, m_path, QStringLiteral("The data store is closed.")});
        return false;
    }
    BlobStatements& b = m_schema->tables[int(r->m_type)].blobStatements[size_t(index)];
    // The select looks up the record's primary key. No row means the bytes are missing, and a
    // failed step gives SQLite's message.
    b.select.bindInt(1, r->m_pk);
    const bool found = b.select.step();
    if (found)
        out = b.select.columnBlob(0);
    const QString why = found ? QString()
                        : b.select.failed()
                            ? m_db->errorText()
                            : QStringLiteral("The stored bytes are missing from the data store.");
    // reset() lets the shared statement serve the next read.
    b.select.reset();
    if (why.isEmpty()) {
        // A successful read clears any error kept earlier for this record.
        m_blobErrors.remove(r);
        return true;
    }
    m_blobErrors.insert(r, StoreError{StoreError::Kind::ReadFailed, m_path, why});
    return false;
}

std::optional<StoreError> ModelContext::blobReadError(const Record* r) const
{
    const auto found = m_blobErrors.constFind(r);
    return found == m_blobErrors.cend() ? std::nullopt : std::optional(*found);
}

StoreError ModelContext::fetchError() const
{
    return StoreError{StoreError::Kind::ReadFailed, m_path,
                      QStringLiteral("The records could not be fetched.")};
}

void ModelContext::setBusyWait(std::chrono::milliseconds wait)
{
    // Applied to the connection at once while the database is open; after close() the value is
    // only kept.
    m_busyWait = wait;
    if (m_db)
        m_db->setBusyTimeout(int(wait.count()));
}

void ModelContext::close()
{
    // Statements before the database, the lock last.
    m_schema.reset();
    m_db.reset();
    m_lock.reset();
}

Result<void, StoreError> ModelContext::save()
{
    // What writeAtNextSave() asked for is meant for this save only, whatever becomes of it.
    const auto forget = qScopeGuard([this] { m_writeAnyway.clear(); });
    // With nothing pending nothing is written, not even an empty transaction.
    if (m_pending.isEmpty())
        return {};
    if (!m_db)
        return fail(
            StoreError{StoreError::Kind::SaveFailed, m_path, QStringLiteral("The data store is closed.")});
    if (m_failSaves)
        return fail(
            StoreError{StoreError::Kind::SaveFailed, m_path, QStringLiteral("The save was refused.")});
    // Over-long texts are refused before the transaction begins, so nothing is written and the
    // records stay pending.
    if (const std::optional<QString> tooLong = overLongText())
        return fail(StoreError{StoreError::Kind::SaveFailed, m_path, *tooLong});
    if (!m_db->exec("BEGIN IMMEDIATE")) {
        StoreError error{StoreError::Kind::SaveFailed, m_path, m_db->errorText()};
        // busy marks a refusal caused by another connection holding the lock, as distinct from
        // other failures.
        error.busy = m_db->isBusy();
        return fail(error);
    }
    // Collects, for each record with unreadable fields, the bits of the fields this save wrote.
    QHash<const Record*, quint64> writtenOver;
    auto written = writePending(writtenOver);
    // Either failure rolls back and leaves every record, flag and snapshot as it was, so the same
    // changes stay pending for another try.
    if (!written || !m_db->exec("COMMIT")) {
        StoreError error{StoreError::Kind::SaveFailed, m_path,
                         written ? m_db->errorText() : written.error().detail};
        // busy is set only for a failed COMMIT; a failure inside writePending carries its own
        // text.
        error.busy = written && m_db->isBusy();
        m_db->exec("ROLLBACK");
        return fail(error);
    }
    for (Record* r : std::as_const(m_pending)) {
        // A deleted record is no longer stored, so a later rollback leaves it deleted.
        if (r->m_state == Record::State::Deleted) {
            r->m_wasStored = false;
        } else {
            r->m_state = Record::State::Stored;
            r->m_wasStored = true;
        }
        r->m_storedId = r->m_id;
        r->m_rowDirty = r->m_linksDirty = r->m_pending = r->m_snapshotTaken = false;
        r->m_blobDirty = 0;
        // The rollback snapshot is no longer needed, since the stored values now equal the
        // record's.
        r->dropSnapshot();
    }
    m_pending.clear();
    // Written fields are no longer unreadable: with bits 0b101 unreadable and 0b001 written, 0b100
    // remains, and the entry goes once no bits remain.
    for (auto it = writtenOver.cbegin(); it != writtenOver.cend(); ++it) {
        const auto found = m_unreadable.find(it.key());
        if (found != m_unreadable.end() && (*found &= ~it.value()) == 0)
            m_unreadable.erase(found);
    }
    // What was written is stored: a snapshot taken before puts back only what comes after.
    for (ContextSnapshot::Journal* journal : std::as_const(m_snapshots))
        journal->startAgain();
    emit saved();
    return {};
}

std::optional<QString> ModelContext::overLongText() const
{
    for (const Record* r : std::as_const(m_pending)) {
        const bool isNew = r->m_state == Record::State::New;
        // Only a new record, or a stored one with changed row values, writes columns; deleted
        // records and link-only changes are skipped.
        if (!isNew && !(r->m_state == Record::State::Stored && r->m_rowDirty))
            continue;
        const TableSpec& t = m_schema->tables[int(r->m_type)];
        const quint64 writeAnyway = m_writeAnyway.value(r);
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const ColumnSpec& c = t.columns[i];
            // A column without textLength is not a text and has no limit.
            if (!c.textLength)
                continue;
            // A stored text is judged only when it is written: an older, longer value does not
            // stop the record's other fields from being saved.
            const qsizetype length = c.textLength(r);
            const bool written = isNew || (writeAnyway & (quint64(1) << i)) || c.changed(r);
            // A column's own limit overrides maxShortTextLength, and the first over-long text
            // found gives the message.
            if (c.textLimit) {
                if (length > c.textLimit->limit && written)
                    return textLimitMessage(*c.textLimit, length);
            } else if (length > maxShortTextLength && written) {
                return textLimitMessage(QString::fromLatin1(c.name), maxShortTextLength, length);
            }
        }
    }
    return std::nullopt;
}

QList<QByteArray> ModelContext::unreadableFields(const Record* record) const
{
    QList<QByteArray> fields;
    const quint64 bits = m_unreadable.value(record);
    // Empty when the record has no unreadable fields or the store is closed.
    if (!bits || !m_schema)
        return fields;
    const TableSpec& t = m_schema->tables[int(record->m_type)];
    // The id bit, the column bits and the join field bits share one 64-bit mask and are named in
    // that order.
    if (bits & TableSpec::idColumnBit)
        fields.append(QByteArrayLiteral("id"));
    for (size_t c = 0; c < t.columns.size(); ++c) {
        if (bits & (quint64(1) << c))
            fields.append(t.columns[c].name);
    }
    for (const JoinSpec& j : m_schema->joins) {
        if (j.owner == record->m_type && (bits & j.fieldBit))
            fields.append(j.field);
    }
    return fields;
}

quint64 ModelContext::fieldBit(RecordType type, const QByteArray& field) const
{
    // "id" maps to the id column's own bit. A name that is neither a column nor a join field gives
    // 0, which the callers below treat as nothing to mark.
    if (field == "id")
        return TableSpec::idColumnBit;
    const TableSpec& t = m_schema->tables[int(type)];
    for (size_t c = 0; c < t.columns.size(); ++c) {
        if (t.columns[c].name == field)
            return quint64(1) << c;
    }
    for (const JoinSpec& j : m_schema->joins) {
        if (j.owner == type && j.field == field)
            return j.fieldBit;
    }
    return 0;
}

void ModelContext::writeAtNextSave(const Record* record, const QByteArray& field)
{
    const auto unreadable = m_unreadable.constFind(record);
    if (unreadable == m_unreadable.cend() || !m_schema)
        return;
    // Only bits that are currently unreadable are recorded.
    if (const quint64 bit = fieldBit(record->m_type, field) & *unreadable)
        m_writeAnyway[record] |= bit;
}

bool ModelContext::keepsUnreadable(const Record* record, const QByteArray& field) const
{
    const auto unreadable = m_unreadable.constFind(record);
    if (unreadable == m_unreadable.cend() || !m_schema)
        return false;
    const quint64 bit = fieldBit(record->m_type, field) & *unreadable;
    // True while the field is unreadable and not yet set to be written; a save then leaves its
    // stored value in place.
    return bit && !(m_writeAnyway.value(record) & bit);
}

quint64 ModelContext::changedColumns(const Record* r) const
{
    // A record whose row is not dirty writes no columns, even if writeAnyway names some.
    if (!r->m_rowDirty)
        return 0;
    // Only the columns that changed: a value another writer saved meanwhile in another column is
    // never put back, nor a value the load could not read and held another in place of, unless
    // it was set to be written (writeAtNextSave()).
    const TableSpec& t = m_schema->tables[int(r->m_type)];
    // The id column counts as changed when the id differs from the one last stored.
    quint64 columns = r->m_id != r->m_storedId ? TableSpec::idColumnBit : 0;
    // The mask limits writeAnyway to the id bit and the table's column bits. With 5 columns, (1 <<
    // 5) - 1 = 0b11111; join field bits are handled by writeLinks.
    columns |= m_writeAnyway.value(r) & (TableSpec::idColumnBit | ((quint64(1) << t.columns.size()) - 1));
    for (size_t c = 0; c < t.columns.size(); ++c) {
        if (t.columns[c].changed(r))
            columns |= quint64(1) << c;
    }
    return columns;
}

Result<void, StoreError> ModelContext::writePending(QHash<const Record*, quint64>& written)
{
    // Any failed statement becomes SaveFailed with SQLite's message, and save() then rolls back.
    auto failed = [&] { return fail(StoreError{StoreError::Kind::SaveFailed, m_path, m_db->errorText()}); };
    // Only a record holding a field the load could not read needs its written fields kept.
    auto noteWritten = [&](const Record* r, quint64 fields) {
        if (m_unreadable.contains(r))
            written[r] |= fields;
    };
    // Columns are bound in order starting at position first: 3 for an insert, after the key and
    // the id.
    auto bindRow = [](const TableSpec& t, const Record* r, sqlite::Statement& s, int first) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            t.columns[c].bind(r, s, int(c) + first);
    };
    // A new owner writes all its links; a stored one only those added or removed since it was
    // first changed, so that links another writer made in the meantime stay. A stored list whose
    // links name records that are not there is written whole once it changes.
    auto writeLinks = [&](Record* r, bool isNew) {
        // A new owner has no stored links, so unreadable and writeAnyway do not apply to it.
        const quint64 unreadable = isNew ? 0 : m_unreadable.value(r);
        const quint64 writeAnyway = isNew ? 0 : m_writeAnyway.value(r);
        for (JoinSpec& j : m_schema->joins) {
            if (j.owner != r->m_type)
                continue;
            const QList<Record*> now = j.targets(r);
            // before is the stored list. Without it, all of the owner's links are removed and now
            // is inserted whole.
            std::optional<QList<Record*>> before = isNew ? std::nullopt : j.storedTargets(r);
            // Looked up through hashed membership: one list may name hundreds of thousands.
            const RecordAccess::Members<Record> inNow(now);
            // A list set to be written is rewritten whole.
            if (before && (writeAnyway & j.fieldBit))
                before.reset();
            // An unreadable stored list is rewritten whole only once it differs from now, in size
            // or in a member; while it is unchanged it is left as it is.
            if (before && (unreadable & j.fieldBit) &&
                (before->size() != now.size() || std::any_of(before->cbegin(), before->cend(),
                                                             [&](Record* b) { return !inNow.contains(b); })))
                before.reset();
            // For a stored owner without before, all of its rows in this join are removed first,
            // and the loop below then inserts every target.
            if (!isNew && !before) {
                j.removeOwner.bindInt(1, r->m_pk);
                if (!j.removeOwner.run())
                    return false;
                noteWritten(r, j.fieldBit);
            }
            const QList<Record*> none;
            const RecordAccess::Members<Record> inBefore(before ? *before : none);
            if (before) {
                for (Record* target : *before) {
                    // A target still in now stays. A deleted target's pairs were already removed
                    // by the delete pass.
                    if (inNow.contains(target) || target->isDeleted())
                        continue;
                    j.removePair.bindInt(1, r->m_pk);
                    j.removePair.bindInt(2, target->m_pk);
                    if (!j.removePair.run())
                        return false;
                }
            }
            for (Record* target : now) {
                // Only targets not already stored are inserted; without before, all of now is
                // inserted.
                if (before && inBefore.contains(target))
                    continue;
                j.insert.bindInt(1, r->m_pk);
                j.insert.bindInt(2, target->m_pk);
                if (!j.insert.run())
                    return false;
            }
        }
        return true;
    };
    auto writeBlob = [&](TableSpec& t, size_t i, Record* r) {
        const LazyBlob& blob = t.blobs[i].field(r);
        BlobStatements& b = t.blobStatements[i];
        // A present blob is written, and an absent one has its row removed.
        if (blob.present) {
            b.insert.bindInt(1, r->m_pk);
            b.insert.bindBlob(2, blob.bytes);
            return b.insert.run();
        }
        b.remove.bindInt(1, r->m_pk);
        return b.remove.run();
    };

    // Deletes first, so that a new record may take over a deleted record's id.
    for (Record* r : std::as_const(m_pending)) {
        // A deleted record that was never stored has no row to remove.
        if (r->m_state != Record::State::Deleted || !r->m_wasStored)
            continue;
        TableSpec& t = m_schema->tables[int(r->m_type)];
        // A deleted record's rows go from every join where it is the owner or the target, then its
        // blobs, then its own row, so no join or blob row is left naming it.
        for (JoinSpec& j : m_schema->joins) {
            sqlite::Statement* s = j.owner == r->m_type    ? &j.removeOwner
                                   : j.target == r->m_type ? &j.removeTarget
                                                           : nullptr;
            if (s) {
                s->bindInt(1, r->m_pk);
                if (!s->run())
                    return failed();
            }
        }
        for (BlobStatements& b : t.blobStatements) {
            b.remove.bindInt(1, r->m_pk);
            if (!b.remove.run())
                return failed();
        }
        t.remove.bindInt(1, r->m_pk);
        if (!t.remove.run())
            return failed();
        // Every field counts as written.
        noteWritten(r, ~quint64(0));
    }
    for (Record* r : std::as_const(m_pending)) {
        // Only stored records are updated here; new ones are inserted further down.
        if (r->m_state != Record::State::Stored)
            continue;
        TableSpec& t = m_schema->tables[int(r->m_type)];
        if (const quint64 columns = changedColumns(r)) {
            // The update statement is chosen by the column mask; null means it could not be
            // prepared.
            sqlite::Statement* update = t.update(*m_db, columns);
            if (!update)
                return failed();
            int i = 1;
            // Values are bound in mask order: the id first, then the chosen columns, and the key
            // last.
            if (columns & TableSpec::idColumnBit)
                update->bindText(i++, uuidText(r->m_id));
            for (size_t c = 0; c < t.columns.size(); ++c) {
                if (columns & (quint64(1) << c))
                    t.columns[c].bind(r, *update, i++);
            }
            update->bindInt(i, r->m_pk);
            if (!update->run())
                return failed();
            // An update that touches no row means the record's row is gone, and the save fails
            // with that reason.
            if (m_db->changes() == 0)
                return fail(StoreError{StoreError::Kind::SaveFailed, m_path,
                                       QStringLiteral("A changed record is no longer in the data store; "
                                                      "another program deleted it.")});
            noteWritten(r, columns);
        }
        for (size_t b = 0; b < t.blobs.size(); ++b) {
            // Each blob has one dirty bit: bit b for blob b.
            if ((r->m_blobDirty & (1u << b)) && !writeBlob(t, b, r))
                return failed();
        }
        if (r->m_linksDirty && !writeLinks(r, false))
            return failed();
    }
    // New records take keys above any the store holds: a writer that escaped the lock may have
    // used the ones this context handed out.
    std::array<qint64, recordTypeCount> firstFree{};
    for (Record* r : std::as_const(m_pending)) {
        if (r->m_state != Record::State::New)
            continue;
        const int type = int(r->m_type);
        if (firstFree[type] == 0) {
            sqlite::Statement& maxPk = m_schema->tables[type].maxPk;
            // One MAX query per type per save. An empty table gives 0, so keys start at 1.
            if (!maxPk.step() && maxPk.failed())
                return failed();
            const qint64 stored = maxPk.columnInt(0);
            maxPk.reset();
            firstFree[type] = std::max(stored + 1, qint64(1));
        }
        // Worked case: the store's highest key is 40, so firstFree is 41. A record with key 38
        // gets 41 and firstFree becomes 42; a record with key 50 keeps it and firstFree becomes
        // 51.
        if (r->m_pk < firstFree[type])
            r->m_pk = firstFree[type]++;
        else
            firstFree[type] = r->m_pk + 1;
        // m_nextPk never falls back, so later adopt() calls hand out keys above these.
        m_nextPk[type] = std::max(m_nextPk[type], firstFree[type]);
    }
    // Inserts run only after all keys are settled, so a link between two new records names their
    // final keys.
    for (Record* r : std::as_const(m_pending)) {
        if (r->m_state != Record::State::New)
            continue;
        TableSpec& t = m_schema->tables[int(r->m_type)];
        // Bound as key, then id text, then the row's columns from position 3.
        t.insert.bindInt(1, r->m_pk);
        t.insert.bindText(2, uuidText(r->m_id));
        bindRow(t, r, t.insert, 3);
        if (!t.insert.run())
            return failed();
        for (size_t b = 0; b < t.blobs.size(); ++b) {
            // An absent blob of a new record has no row to remove.
            if (t.blobs[b].field(r).present && !writeBlob(t, b, r))
                return failed();
        }
        if (!writeLinks(r, true))
            return failed();
    }
    return {};
}

void ModelContext::rollback()
{
    // With nothing pending there are no tombstones to make, no relinking and no signal.
    if (m_pending.isEmpty())
        return;
    for (Record* r : std::as_const(m_pending)) {
        // A new record becomes a tombstone: the context still owns it, but it no longer counts as
        // live.
        if (r->m_state == Record::State::New) {
            r->m_state = Record::State::Deleted;
        } else if (r->m_wasStored) {
            // The snapshot taken before the first change brings back the stored values, and
            // ++m_revision marks that the values changed.
            if (r->m_snapshotTaken) {
                r->restoreSnapshot();
                ++r->m_revision;
            }
            // m_storedId holds the id last saved, so the id is reset even when no snapshot was
            // taken.
            r->m_id = r->m_storedId;
            r->m_state = Record::State::Stored;
        }
        // A record deleted before it was ever stored reaches here without either branch and only
        // loses its flags.
        r->m_rowDirty = r->m_linksDirty = r->m_pending = r->m_snapshotTaken = false;
        r->m_blobDirty = 0;
    }
    m_pending.clear();
    m_writeAnyway.clear();
    for (ContextSnapshot::Journal* journal : std::as_const(m_snapshots))
        journal->startAgain();
    // Every type counts a change, since a rolled-back record may be of any type.
    for (quint64& count : m_typeChanges)
        ++count;
    // Ids may have moved back, so each id index is rebuilt on its next lookup.
    for (int type = 0; type < recordTypeCount; ++type) {
        m_byId[type].clear();
        m_byIdBuilt[type] = false;
    }
    // Restored relationships may name other records, so the inverse lists are recomputed from the
    // stored sides.
    relinkInverses();
    markChanged();
}

void ModelContext::relinkInverses()
{
    // All inverse lists are cleared before any is filled, so a link one record adds to another is
    // not wiped when that other record is cleared later.
    for (auto& records : m_records) {
        for (auto& r : records) {
            if (!r->isDeleted())
                r->clearInverses();
        }
    }
    for (auto& records : m_records) {
        for (auto& r : records) {
            if (!r->isDeleted())
                r->linkInverses();
        }
    }
}

ContextSnapshot::ContextSnapshot(std::unique_ptr<Journal> journal)
    : m_journal(std::move(journal))
{}

ContextSnapshot::~ContextSnapshot()
{
    // A context that is already gone has nulled the journal's pointer, so nothing is removed.
    if (m_journal && m_journal->context)
        m_journal->context->m_snapshots.removeOne(m_journal.get());
}

ContextSnapshot ModelContext::snapshot()
{
    // The journal starts empty and fills through keepInSnapshots() as records change.
    auto journal = std::make_unique<ContextSnapshot::Journal>();
    journal->context = this;
    m_snapshots.append(journal.get());
    return ContextSnapshot(std::move(journal));
}

void ModelContext::keepInSnapshots(Record* r, bool inserted)
{
    for (ContextSnapshot::Journal* journal : std::as_const(m_snapshots)) {
        // Each journal keeps a record at most once: its state before the first change since the
        // journal started.
        if (journal->seen.contains(r))
            continue;
        journal->seen.insert(r);
        KeptRecord kept;
        kept.record = r;
        kept.inserted = inserted;
        // An insert needs no values, because restore only turns it back into a tombstone.
        if (!inserted) {
            kept.values = r->copyValues();
            kept.id = r->m_id;
            kept.state = quint8(r->m_state);
            kept.blobDirty = r->m_blobDirty;
            kept.rowDirty = r->m_rowDirty;
            kept.linksDirty = r->m_linksDirty;
            kept.pending = r->m_pending;
            kept.snapshotTaken = r->m_snapshotTaken;
        }
        journal->kept.push_back(std::move(kept));
    }
}

void ModelContext::restore(const ContextSnapshot& snapshot)
{
    ContextSnapshot::Journal* journal = snapshot.m_journal.get();
    // A snapshot of another context, or one with no change since it started, does nothing.
    if (!journal || journal->context != this || journal->kept.empty())
        return;
    for (const KeptRecord& kept : journal->kept) {
        Record* r = kept.record;
        // Requests to write unreadable fields are dropped together with the changes they belong
        // to.
        m_writeAnyway.remove(r);
        if (kept.inserted) {
            // Gone again, as a tombstone, like an insert that rollback() undoes.
            r->m_state = Record::State::Deleted;
            r->m_rowDirty = r->m_linksDirty = r->m_pending = false;
            r->m_blobDirty = 0;
        } else {
            // putValues() takes back the copy that copyValues() made.
            r->putValues(kept.values.get());
            r->m_id = kept.id;
            r->m_state = Record::State(kept.state);
            r->m_blobDirty = kept.blobDirty;
            r->m_rowDirty = kept.rowDirty;
            r->m_linksDirty = kept.linksDirty;
            r->m_pending = kept.pending;
            // The stored values kept for rollback() were taken since the snapshot: the record
            // is back to them, or to changes that were pending before and kept their own.
            if (r->m_snapshotTaken && !kept.snapshotTaken)
                r->dropSnapshot();
            r->m_snapshotTaken = kept.snapshotTaken;
        }
        // Each restored record counts a revision and a change for its type, and its type's id
        // index is rebuilt on the next lookup, since ids may have moved back.
        ++r->m_revision;
        const int type = int(r->m_type);
        ++m_typeChanges[type];
        m_byId[type].clear();
        m_byIdBuilt[type] = false;
    }
    // Records that became pending only after the snapshot leave m_pending; those pending before it
    // stay, with their flags put back.
    m_pending.removeIf([](const Record* r) { return !r->m_pending; });
    // Relationships may name other records than before, and deleted records are back: the
    // inverse lists follow the stored sides again.
    relinkInverses();
    // The journal starts again, so changes made after this restore are kept from the restored
    // state.
    journal->startAgain();
    markChanged();
}

Result<void, StoreError> ModelContext::saveOrRestore(const ContextSnapshot& before)
{
    // A failed save leaves the changes pending, and restore() then puts the records back as they
    // stood when before started.
    auto saved = save();
    if (!saved)
        restore(before);
    return saved;
}
