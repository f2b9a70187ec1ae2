/*
 * Paces refreshes with a single-shot timer that is started only after a refresh reports it has
 * finished, so each pause is counted from the end of the previous refresh. Refreshes that run
 * synchronously are wrapped so that they report at once. A generation counter and a guarded
 * pointer make sure only the latest refresh's report counts, and that a report arriving after
 * destruction is ignored.
 */
#include "app/ContactCheckSchedule.h"

#include <QPointer>

using namespace std::chrono_literals;

ContactCheckSchedule::ContactCheckSchedule(QObject* parent)
    : QObject(parent)
{
    // QTimer measures on the monotonic clock; the pause starts when a refresh has finished.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    m_timer.setInterval(3600s);
    connect(&m_timer, &QTimer::timeout, this, &ContactCheckSchedule::refreshNow);
}

void ContactCheckSchedule::setRefresh(Refresh refresh)
{
    if (!refresh) {
        m_refresh = {};
        return;
    }
    // Because finished runs inside refreshNow, a synchronous refresh has already restarted the
    // timer by the time refreshNow returns.
    m_refresh = [refresh = std::move(refresh)](const QDateTime& now, std::function<void()> finished) {
        refresh(now);
        finished();
    };
}

void ContactCheckSchedule::start()
{
    m_timer.stop();
    m_running = true;
    if (m_refreshing)
        m_refreshWhenFinished = true;
    else
        refreshNow();
}

void ContactCheckSchedule::stop()
{
    m_running = false;
    m_refreshWhenFinished = false;
    m_timer.stop();
}

void ContactCheckSchedule::refreshNow()
{
    if (!m_running)
        return;
    // Without a refresh the timer keeps cycling, so a refresh set later runs at the next interval.
    if (!m_refresh) {
        m_timer.start();
        return;
    }
    m_refreshing = true;
    // Each refresh gets a new number; a report carrying an older number is dropped in
    // refreshFinished.
    const quint64 generation = ++m_generation;
    QPointer<ContactCheckSchedule> self(this);
    m_refresh(QDateTime::currentDateTime(), [self, generation] {
        if (self)
            self->refreshFinished(generation);
    });
}

void ContactCheckSchedule::refreshFinished(quint64 generation)
{
    // A refresh reports once; a late or repeated report of an older one changes nothing.
    if (generation != m_generation || !m_refreshing)
        return;
    m_refreshing = false;
    if (!m_running)
        return;
    // A start() made during the refresh runs its fresh refresh now instead of after the pause.
    if (m_refreshWhenFinished) {
        m_refreshWhenFinished = false;
        refreshNow();
    } else {
        m_timer.start();
    }
}
