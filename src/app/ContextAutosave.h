#pragma once

#include "model/Result.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class ModelContext;

// The automatic save of the main context. What is written into records without a save of its
// own (an in-place edit on a card, the first-launch seed, a change left pending by a refused
// save) reaches the store a short while after the first unsaved change, and at once through
// saveNow() (a field left, the application quitting).
//
// A refused save leaves every change pending (ModelContext::save()): nothing is undone here. The
// reason is kept in failure() until a save succeeds (this one's or any other save of the context,
// which stores the same pending changes), failureChanged() tells of each change of it,
// and the save is tried again at the next change and every retryInterval meanwhile. While another
// process holds the store's write lock the save is tried again every busyRetryInterval instead,
// and those attempts do not wait for the lock at all, so that the window never stalls on them.
class ContextAutosave : public QObject {
    Q_OBJECT
public:
    // How long after the first unsaved change the save runs.
    static constexpr std::chrono::milliseconds delay{1000};
    // How often a refused save is tried again while nothing else changes.
    static constexpr std::chrono::milliseconds retryInterval{30000};
    // How often a save refused because the store was busy is tried again.
    static constexpr std::chrono::milliseconds busyRetryInterval{1000};

    // context must outlive this object. Changes already pending are saved after delay.
    explicit ContextAutosave(ModelContext& context, QObject* parent = nullptr);

    // Saves whatever is pending now. On failure the store's message, the changes still pending.
    Result<void, QString> saveNow();
    // The message of the last refused save, until a save succeeds.
    const std::optional<QString>& failure() const { return m_failure; }
    // A save is waiting for its time (after a change, or to try a refused one again).
    bool isScheduled() const { return m_timer.isActive(); }

signals:
    void failureChanged();

private:
    void contextChanged();
    Result<void, QString> save(std::chrono::milliseconds busyWait);
    void setFailure(std::optional<QString> failure);

    ModelContext& m_context;
    QTimer m_timer;
    std::optional<QString> m_failure;
    // The last attempt found the store's write lock held by another connection.
    bool m_busy = false;
};
