#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Runs the contact check while the main content is shown: one refresh as soon as it starts,
// then, each time a refresh has finished, a pause of one hour on a monotonic clock before the
// next, until stopped. Refreshes run on the main thread and never overlap. The refresh itself
// (the notifier) is given by the application object.
class ContactCheckSchedule : public QObject {
    Q_OBJECT
public:
    // A refresh that finishes before it returns.
    using Refresh = std::function<void(const QDateTime& now)>;
    // A refresh that finishes later: it calls finished exactly once when it is done.
    using AsyncRefresh = std::function<void(const QDateTime& now, std::function<void()> finished)>;

    explicit ContactCheckSchedule(QObject* parent = nullptr);

    // Replaces the refresh; an empty function makes the check do nothing.
    void setRefresh(Refresh refresh);
    void setAsyncRefresh(AsyncRefresh refresh) { m_refresh = std::move(refresh); }
    // The pause between two refreshes (one hour unless changed).
    void setInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }

    // Refreshes at once and then after every interval. Starting again restarts from a fresh
    // refresh; when the previous refresh is still running, the fresh one follows it.
    void start();
    // Ends the check; no refresh starts after this returns (one already running finishes).
    void stop();
    bool isRunning() const { return m_running; }
    bool isRefreshing() const { return m_refreshing; }

private:
    void refreshNow();
    void refreshFinished(quint64 generation);

    QTimer m_timer;
    AsyncRefresh m_refresh;
    bool m_running = false;
    bool m_refreshing = false;
    bool m_refreshWhenFinished = false;
    quint64 m_generation = 0;
};
