/*
 * Implements the base record's bookkeeping. Every write bumps the revision; inside a context it
 * also snapshots a stored record once, sets a dirty flag and queues the record. Byte fields are
 * loaded on demand and marked dirty by index.
 */
#include "model/Record.h"

#include "model/ModelContext.h"

Record::Record(RecordType type, bool freshId)
    : m_type(type)
{
    if (freshId)
        m_id = QUuid::createUuid();
}

Record::~Record() = default;

void Record::Disposer::operator()(Record* record) const
{
    // Loaded records live in the context's memory, so they are only destroyed here; freeing that
    // memory is the context's job.
    if (!record)
        return;
    if (record->m_inContextMemory)
        record->~Record();
    else
        delete record;
}

void Record::setId(const QUuid& id)
{
    const QUuid old = m_id;
    aboutToWrite();
    m_id = id;
    if (m_context && old != id)
        m_context->idChanged(this, old);
}

void Record::aboutToWrite(bool row)
{
    ++m_revision;
    if (!m_context)
        return;
    m_context->keepForSnapshots(this);
    if (m_wasStored && !m_snapshotTaken) {
        takeSnapshot();
        m_snapshotTaken = true;
    }
    if (row)
        m_rowDirty = true;
    else
        m_linksDirty = true;
    m_context->markPending(this);
}

void Record::touched()
{
    if (m_context)
        m_context->markChanged();
}

void Record::blobWritten(int index)
{
    aboutToWrite(false);
    if (m_context)
        m_context->m_blobErrors.remove(this);
    // One bit per byte field, so index must be below 8.
    m_blobDirty |= quint8(1u << index);
}

void Record::ensureBlob(int index, LazyBlob& blob) const
{
    if (!blob.present || blob.loaded)
        return;
    if (!m_context) {
        blob.loaded = true;
        return;
    }
    QByteArray bytes;
    // A failed load leaves loaded false, so the next call reads again.
    if (m_context->loadBlob(this, index, bytes)) {
        blob.bytes = bytes;
        blob.loaded = true;
    }
}

std::optional<StoreError> Record::blobReadError() const
{
    return m_context ? m_context->blobReadError(this) : std::nullopt;
}
