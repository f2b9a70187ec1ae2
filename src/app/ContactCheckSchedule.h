#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Runs the contact check while the main content is shown: one refresh as soon as it starts,
// then one every hour on a monotonic clock, until stopped. Refreshes run on the main thread
// and never overlap. The refresh itself (the notifier) is given by the application object.
class ContactCheckSchedule : public QObject {
    Q_OBJECT
public:
    using Refresh = std::function<void(const QDateTime& now)>;

    explicit ContactCheckSchedule(QObject* parent = nullptr);

    // Replaces the refresh; an empty function makes the check do nothing.
    void setRefresh(Refresh refresh) { m_refresh = std::move(refresh); }
    // The pause between two refreshes (one hour unless changed).
    void setInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }

    // Refreshes at once and then every interval. Starting again restarts from a fresh refresh.
    void start();
    // Ends the check; no refresh runs after this returns.
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void refreshNow();

    QTimer m_timer;
    Refresh m_refresh;
};
