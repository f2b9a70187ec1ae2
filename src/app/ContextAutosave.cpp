#include "app/ContextAutosave.h"

#include "model/ModelContext.h"

ContextAutosave::ContextAutosave(ModelContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { (void)saveNow(); });
    connect(&m_context, &ModelContext::changed, this, &ContextAutosave::contextChanged);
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
    m_timer.stop();
    if (auto saved = m_context.save(); !saved) {
        const QString reason = saved.error().text();
        setFailure(reason);
        m_timer.start(retryInterval);
        return fail(reason);
    }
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
