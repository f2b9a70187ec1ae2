#include "app/ContextAutosave.h"

#include "model/ModelContext.h"

ContextAutosave::ContextAutosave(ModelContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    m_timer.setSingleShot(true);
    // While the store is busy, a timed attempt only looks whether the lock is free.
    connect(&m_timer, &QTimer::timeout, this,
            [this] { (void)save(m_busy ? std::chrono::milliseconds(0) : m_context.busyWait()); });
    connect(&m_context, &ModelContext::changed, this, &ContextAutosave::contextChanged);
    // Any save that succeeds stores every pending change, those a refused save kept too: the
    // failure has gone with them, whoever saved.
    connect(&m_context, &ModelContext::saved, this, [this] {
        m_timer.stop();
        m_busy = false;
        setFailure(std::nullopt);
    });
    contextChanged();
}

void ContextAutosave::contextChanged()
{
    if (!m_context.hasChanges())
        return;
    // The first change starts the wait and later ones do not extend it, so that steady typing is
    // still saved every delay. A retry waiting longer is brought forward.
    if (!m_timer.isActive() || m_timer.remainingTimeAsDuration() > delay)
        m_timer.start(delay);
}

Result<void, QString> ContextAutosave::saveNow()
{
    return save(m_context.busyWait());
}

Result<void, QString> ContextAutosave::save(std::chrono::milliseconds busyWait)
{
    m_timer.stop();
    const std::chrono::milliseconds usualWait = m_context.busyWait();
    m_context.setBusyWait(busyWait);
    auto saved = m_context.save();
    m_context.setBusyWait(usualWait);
    if (!saved) {
        const QString reason = saved.error().text();
        m_busy = saved.error().busy;
        setFailure(reason);
        m_timer.start(m_busy ? busyRetryInterval : retryInterval);
        return fail(reason);
    }
    m_busy = false;
    setFailure(std::nullopt);
    return {};
}

void ContextAutosave::setFailure(std::optional<QString> failure)
{
    if (failure == m_failure)
        return;
    m_failure = std::move(failure);
    emit failureChanged();
}
