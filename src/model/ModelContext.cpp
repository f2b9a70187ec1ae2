#include "model/ModelContext.h"
#include "model/TextRules.h"

#include "model/RecordAccess.h"
#include "model/Sqlite.h"
#include "model/StoreSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {
const char* const metadataTable = "orvane_metadata";
const char* const formatName = "Orvane advising store";
constexpr int applicationId = 0x4F52564E; // "ORVN"

} // namespace

QString StoreError::text() const
{
    const QString where = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::NotAStore:
        return QStringLiteral("The file at “%1” is not an Orvane data store. It has been left as it is.")
            .arg(where);
    case Kind::WrongVersion:
        return QStringLiteral(
                   "The data store at “%1” has version %2; this version of Orvane opens version %3. "
                   "It has been left as it is.")
            .arg(where, detail.isEmpty() ? QStringLiteral("(none)") : detail, ModelContext::schemaVersion());
    case Kind::CannotOpen:
        return QStringLiteral("Couldn't open the data store at “%1”: %2").arg(where, detail);
    case Kind::SaveFailed:
        return QStringLiteral("Couldn't save changes to the data store: %1").arg(detail);
    case Kind::ReadFailed:
        return QStringLiteral("Couldn't read the data store: %1").arg(detail);
    }
    return detail;
}

QString ModelContext::schemaVersion()
{
    return QStringLiteral("1.0.0");
}

QString ModelContext::defaultStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/default.store");
}

ModelContext::ModelContext()
    : m_db(std::make_unique<sqlite::Database>())
    , m_schema(std::make_unique<StoreSchema>())
{}

ModelContext::~ModelContext()
{
    // Statements before the database.
    m_schema.reset();
    m_db.reset();
}

Result<std::unique_ptr<ModelContext>, StoreError> ModelContext::open(const QString& path)
{
    auto error = [&](StoreError::Kind kind, const QString& detail) {
        return fail(StoreError{kind, path, detail});
    };

    const QFileInfo info(path);
    bool fresh = false;
    if (!info.exists()) {
        const QDir dir = info.absoluteDir();
        if (!dir.exists()) {
            if (!QDir().mkpath(dir.absolutePath()))
                return error(StoreError::Kind::CannotOpen,
                             QStringLiteral("The folder could not be created."));
            QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return error(StoreError::Kind::CannotOpen, file.errorString());
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        fresh = true;
    } else if (!info.isFile()) {
        return error(StoreError::Kind::NotAStore, {});
    } else if (info.size() == 0) {
        fresh = true; // an empty file holds nothing to lose: a store whose creation was cut short
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return error(StoreError::Kind::CannotOpen, file.errorString());
        if (file.read(16) != QByteArray("SQLite format 3\0", 16))
            return error(StoreError::Kind::NotAStore, {});
    }

    if (!fresh) {
        // Identify the file through a read-only connection before anything may write to it: a
        // connection that can write would fold another program's pending WAL into the file, or
        // roll back its journal, before we know whether the file is ours.
        sqlite::Database probe;
        if (!probe.open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX))
            return error(StoreError::Kind::CannotOpen, probe.errorText());
        sqlite::Statement s = probe.prepare("SELECT key, value FROM orvane_metadata");
        if (!s.isValid()) {
            const int code = sqlite3_extended_errcode(probe.handle());
            // Marked as ours and without a single table: a store whose creation was cut short
            // (a full disk at first launch). It holds nothing to lose, so it is made anew.
            if ((code & 0xff) == SQLITE_ERROR && probe.scalar("PRAGMA application_id", 0) == applicationId &&
                probe.scalar("SELECT count(*) FROM sqlite_schema", -1) == 0)
                fresh = true;
            else if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT ||
                     (code & 0xff) == SQLITE_ERROR)
                return error(StoreError::Kind::NotAStore, {});
            else
                return error(StoreError::Kind::CannotOpen, probe.errorText());
        }
        QString format, version;
        while (!fresh && s.step()) {
            const QString key = s.columnText(0);
            if (key == u"format")
                format = s.columnText(1);
            else if (key == u"schemaVersion")
                version = s.columnText(1);
        }
        if (!fresh) {
            if (s.failed())
                return error(StoreError::Kind::CannotOpen, probe.errorText());
            if (format != QLatin1String(formatName))
                return error(StoreError::Kind::NotAStore, {});
            if (version != schemaVersion())
                return error(StoreError::Kind::WrongVersion, version);
        }
    }

    std::unique_ptr<ModelContext> ctx(new ModelContext);
    ctx->m_path = path;
    sqlite::Database& db = *ctx->m_db;
    if (!db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX))
        return error(StoreError::Kind::CannotOpen, db.errorText());

    if (fresh) {
        const QByteArray setup =
            "PRAGMA journal_mode=WAL; PRAGMA application_id=" + QByteArray::number(applicationId) + ";";
        if (!db.exec(setup.constData()) || !db.exec("BEGIN IMMEDIATE"))
            return error(StoreError::Kind::CannotOpen, db.errorText());
        QByteArray schema = ctx->m_schema->createSql();
        schema +=
            QByteArray("CREATE TABLE ") + metadataTable + " (key TEXT PRIMARY KEY, value TEXT NOT NULL);";
        schema += QByteArray("INSERT INTO ") + metadataTable + " VALUES ('format', '" + formatName + "');";
        schema += QByteArray("INSERT INTO ") + metadataTable + " VALUES ('schemaVersion', '" +
                  schemaVersion().toUtf8() + "');";
        if (!db.exec(schema.constData()) || !db.exec("COMMIT")) {
            const QString why = db.errorText();
            db.exec("ROLLBACK");
            return error(StoreError::Kind::CannotOpen, why);
        }
    } else {
        if (!db.exec("PRAGMA journal_mode=WAL"))
            return error(StoreError::Kind::CannotOpen, db.errorText());
    }
    if (!db.exec("PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;") || !ctx->m_schema->prepare(db))
        return error(StoreError::Kind::CannotOpen, db.errorText());

    if (auto loaded = ctx->load(); !loaded)
        return fail(loaded.error());
    return ctx;
}

Result<void, StoreError> ModelContext::load()
{
    sqlite::Database& db = *m_db;
    LoadIndex index;
    auto readError = [&] { return fail(StoreError{StoreError::Kind::ReadFailed, m_path, db.errorText()}); };
    if (!db.exec("BEGIN"))
        return readError();

    for (RecordType type : StoreSchema::loadOrder()) {
        const TableSpec& table = m_schema->tables[int(type)];
        QByteArray sql = "SELECT pk, id";
        for (const ColumnSpec& c : table.columns)
            sql += ", \"" + c.name + '"';
        sql += " FROM \"" + table.name + "\" ORDER BY pk";
        sqlite::Statement s = db.prepare(sql.constData());
        if (!s.isValid()) {
            db.exec("ROLLBACK");
            return readError();
        }
        const qint64 count =
            db.scalar(QByteArray("SELECT count(*) FROM \"" + table.name + '"').constData(), 0);
        auto& records = m_records[int(type)];
        auto& byPk = index.byPk[int(type)];
        auto& byId = m_byId[int(type)];
        records.reserve(size_t(count));
        byId.reserve(count);
        qint64 maxPk = 0;
        while (s.step()) {
            std::unique_ptr<Record> r = table.makeForLoad();
            r->m_pk = s.columnInt(0);
            const auto [idText, idLength] = s.columnUtf8(1);
            r->m_id = QUuid::fromString(QLatin1StringView(idText, idLength));
            r->m_storedId = r->m_id;
            r->m_context = this;
            r->m_state = Record::State::Stored;
            r->m_wasStored = true;
            for (size_t c = 0; c < table.columns.size(); ++c)
                table.columns[c].read(r.get(), s, int(c) + 2, index);
            if (r->m_pk >= qint64(byPk.size()))
                byPk.resize(size_t(std::max<qint64>(r->m_pk + 1, qint64(byPk.size()) * 2)), nullptr);
            byPk[size_t(r->m_pk)] = r.get();
            byId.insert(r->m_id, r.get());
            maxPk = std::max(maxPk, r->m_pk);
            records.push_back(std::move(r));
        }
        if (s.failed()) {
            db.exec("ROLLBACK");
            return readError();
        }
        m_nextPk[int(type)] = maxPk + 1;
        for (const BlobSpec& b : table.blobs) {
            sqlite::Statement present =
                db.prepare(QByteArray("SELECT pk FROM \"" + b.table + '"').constData());
            while (present.isValid() && present.step()) {
                if (Record* r = index.get(type, present.columnInt(0))) {
                    LazyBlob& blob = b.field(r);
                    blob.present = true;
                    blob.loaded = false;
                }
            }
        }
    }
    for (const JoinSpec& j : m_schema->joins) {
        sqlite::Statement s =
            db.prepare(QByteArray("SELECT owner, target FROM \"" + j.table + '"').constData());
        while (s.isValid() && s.step()) {
            Record* owner = index.get(j.owner, s.columnInt(0));
            Record* target = index.get(j.target, s.columnInt(1));
            if (owner && target)
                j.appendLoaded(owner, target);
        }
    }
    db.exec("COMMIT");
    for (auto& records : m_records) {
        for (auto& r : records)
            r->linkInverses();
    }
    return {};
}

bool ModelContext::adopt(std::unique_ptr<Record> record)
{
    if (!record || record->m_context)
        return false;
    Record* r = record.get();
    const int type = int(r->m_type);
    r->m_context = this;
    r->m_state = Record::State::New;
    r->m_pk = m_nextPk[type]++;
    m_byId[type].insert(r->m_id, r);
    std::vector<std::unique_ptr<Record>> adopted = std::move(r->m_adopted);
    m_records[type].push_back(std::move(record));
    markPending(r);
    for (auto& child : adopted)
        adopt(std::move(child));
    return true;
}

void ModelContext::remove(Record* r)
{
    if (!r || r->m_context != this || r->isDeleted())
        return;
    if (r->m_wasStored && !r->m_snapshotTaken) {
        r->takeSnapshot();
        r->m_snapshotTaken = true;
    }
    r->m_state = Record::State::Deleted;
    auto& byId = m_byId[int(r->m_type)];
    if (byId.value(r->m_id) == r)
        byId.remove(r->m_id);
    markPending(r);
    r->applyDeleteRules(*this);
}

Record* ModelContext::findRecord(RecordType type, const QUuid& id) const
{
    Record* r = m_byId[int(type)].value(id);
    return r && !r->isDeleted() ? r : nullptr;
}

void ModelContext::markPending(Record* r)
{
    if (!r->m_pending) {
        r->m_pending = true;
        m_pending.append(r);
    }
    markChanged();
}

void ModelContext::markChanged()
{
    if (m_changeQueued)
        return;
    m_changeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changeQueued = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

void ModelContext::idChanged(Record* r, const QUuid& old)
{
    auto& byId = m_byId[int(r->m_type)];
    if (byId.value(old) == r)
        byId.remove(old);
    if (!r->isDeleted())
        byId.insert(r->m_id, r);
}

bool ModelContext::loadBlob(const Record* r, int index, QByteArray& out) const
{
    if (!r->m_wasStored)
        return false;
    BlobStatements& b = m_schema->tables[int(r->m_type)].blobStatements[size_t(index)];
    b.select.bindInt(1, r->m_pk);
    const bool found = b.select.step();
    if (found)
        out = b.select.columnBlob(0);
    b.select.reset();
    return found;
}

StoreError ModelContext::fetchError() const
{
    return StoreError{StoreError::Kind::ReadFailed, m_path,
                      QStringLiteral("The records could not be fetched.")};
}

Result<void, StoreError> ModelContext::save()
{
    if (m_pending.isEmpty())
        return {};
    if (m_failSaves)
        return fail(
            StoreError{StoreError::Kind::SaveFailed, m_path, QStringLiteral("The save was refused.")});
    if (!m_db->exec("BEGIN IMMEDIATE"))
        return fail(StoreError{StoreError::Kind::SaveFailed, m_path, m_db->errorText()});
    auto written = writePending();
    if (!written || !m_db->exec("COMMIT")) {
        const QString why = written ? m_db->errorText() : written.error().detail;
        m_db->exec("ROLLBACK");
        return fail(StoreError{StoreError::Kind::SaveFailed, m_path, why});
    }
    for (Record* r : std::as_const(m_pending)) {
        if (r->m_state == Record::State::Deleted) {
            r->m_wasStored = false;
        } else {
            r->m_state = Record::State::Stored;
            r->m_wasStored = true;
        }
        r->m_storedId = r->m_id;
        r->m_rowDirty = r->m_linksDirty = r->m_pending = r->m_snapshotTaken = false;
        r->m_blobDirty = 0;
        r->dropSnapshot();
    }
    m_pending.clear();
    return {};
}

Result<void, StoreError> ModelContext::writePending()
{
    auto failed = [&] { return fail(StoreError{StoreError::Kind::SaveFailed, m_path, m_db->errorText()}); };
    auto bindRow = [](const TableSpec& t, const Record* r, sqlite::Statement& s, int first) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            t.columns[c].bind(r, s, int(c) + first);
    };
    auto writeLinks = [&](Record* r) {
        for (JoinSpec& j : m_schema->joins) {
            if (j.owner != r->m_type)
                continue;
            j.removeOwner.bindInt(1, r->m_pk);
            if (!j.removeOwner.run())
                return false;
            for (Record* target : j.targets(r)) {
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
        if (r->m_state != Record::State::Deleted || !r->m_wasStored)
            continue;
        TableSpec& t = m_schema->tables[int(r->m_type)];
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
    }
    for (Record* r : std::as_const(m_pending)) {
        if (r->m_state != Record::State::Stored)
            continue;
        TableSpec& t = m_schema->tables[int(r->m_type)];
        if (r->m_rowDirty) {
            t.update.bindText(1, uuidText(r->m_id));
            bindRow(t, r, t.update, 2);
            t.update.bindInt(int(t.columns.size()) + 2, r->m_pk);
            if (!t.update.run())
                return failed();
        }
        for (size_t b = 0; b < t.blobs.size(); ++b) {
            if ((r->m_blobDirty & (1u << b)) && !writeBlob(t, b, r))
                return failed();
        }
        if (r->m_linksDirty && !writeLinks(r))
            return failed();
    }
    for (Record* r : std::as_const(m_pending)) {
        if (r->m_state != Record::State::New)
            continue;
        TableSpec& t = m_schema->tables[int(r->m_type)];
        t.insert.bindInt(1, r->m_pk);
        t.insert.bindText(2, uuidText(r->m_id));
        bindRow(t, r, t.insert, 3);
        if (!t.insert.run())
            return failed();
        for (size_t b = 0; b < t.blobs.size(); ++b) {
            if (t.blobs[b].field(r).present && !writeBlob(t, b, r))
                return failed();
        }
        if (!writeLinks(r))
            return failed();
    }
    return {};
}

void ModelContext::rollback()
{
    if (m_pending.isEmpty())
        return;
    for (Record* r : std::as_const(m_pending)) {
        if (r->m_state == Record::State::New) {
            r->m_state = Record::State::Deleted;
        } else if (r->m_wasStored) {
            if (r->m_snapshotTaken) {
                r->restoreSnapshot();
                ++r->m_revision;
            }
            r->m_id = r->m_storedId;
            r->m_state = Record::State::Stored;
        }
        r->m_rowDirty = r->m_linksDirty = r->m_pending = r->m_snapshotTaken = false;
        r->m_blobDirty = 0;
    }
    m_pending.clear();
    // The inverse lists follow from the stored sides: rebuild them all.
    for (int type = 0; type < recordTypeCount; ++type) {
        m_byId[type].clear();
        for (auto& r : m_records[type]) {
            if (!r->isDeleted()) {
                r->clearInverses();
                m_byId[type].insert(r->m_id, r.get());
            }
        }
    }
    for (auto& records : m_records) {
        for (auto& r : records) {
            if (!r->isDeleted())
                r->linkInverses();
        }
    }
    markChanged();
}
