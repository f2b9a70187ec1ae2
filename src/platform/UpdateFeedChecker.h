#pragma once

#include "model/Result.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

// One release as the update feed describes it.
struct UpdateRelease {
    QString version;
    QString notes;
    QUrl downloadPage; // always https
};

// The update feed: a small JSON object {"version": "1.2.0", "notes": "…", "downloadPage": "https://…"}.
namespace UpdateFeed {

inline constexpr qint64 kMaxFeedBytes = 64 * 1024;

// The release in a feed document, or why it is not a valid feed.
Result<UpdateRelease, QString> parse(const QByteArray& document);
// Whether dotted version candidate is later than current ("1.10" > "1.9"; missing parts count as 0).
// Versions that are not dotted numbers are never newer.
bool isNewer(const QString& candidate, const QString& current);

} // namespace UpdateFeed

// The software-update service: checks an HTTPS feed for a newer version, by request or in the
// background once a day when automatic checks are on. It only asks the feed host whether a new version
// exists: it reads at most kMaxFeedBytes, sends no cookies or data, and never downloads or runs code.
// It keeps its switches and the time of the last check in memory only: the owner gives it their stored
// values and keeps whatever the signals report.
class UpdateFeedChecker : public QObject {
    Q_OBJECT
public:
    // Checks feedURL (refused at check time unless it is https). A background check that is due runs a
    // minute after creation, then the schedule is hourly.
    UpdateFeedChecker(const QString& currentVersion, const QUrl& feedURL, QObject* parent = nullptr);
    ~UpdateFeedChecker() override;

    QUrl feedURL() const { return m_feedURL; }

    // False while a check is running.
    bool canCheckForUpdates() const { return !m_reply; }
    bool automaticallyChecksForUpdates() const { return m_automaticallyChecks; }
    void setAutomaticallyChecksForUpdates(bool on);
    bool automaticallyDownloadsUpdates() const { return m_automaticallyDownloads; }
    void setAutomaticallyDownloadsUpdates(bool on);
    // When the last check started (invalid: never); background checks wait a day after it.
    QDateTime lastCheck() const { return m_lastCheck; }
    void setLastCheck(const QDateTime& when) { m_lastCheck = when; }

    // Starts a check the advisor asked for; the answer comes as one of the three result signals,
    // always within checkDeadline() (a name that cannot be resolved or a host that never answers
    // ends in checkFailed).
    void checkForUpdates();

    // How long a check may take in all, from the request to the last byte.
    static constexpr std::chrono::milliseconds kDefaultCheckDeadline{25000};
    std::chrono::milliseconds checkDeadline() const { return m_deadline; }
    void setCheckDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool on);
    void automaticallyDownloadsUpdatesChanged(bool on);
    // A request to the feed started at when (UTC).
    void checkStarted(const QDateTime& when);

    void updateFound(const UpdateRelease& release, bool userInitiated);
    void noUpdateFound(bool userInitiated);
    void checkFailed(const QString& message, bool userInitiated);

private:
    void startCheck(bool userInitiated);
    void backgroundCheckIfDue();
    void finish(QNetworkReply* reply, bool userInitiated);
    void fail(const QString& message, bool userInitiated);

    QString m_currentVersion;
    QUrl m_feedURL;
    bool m_automaticallyChecks = false;
    bool m_automaticallyDownloads = false;
    QDateTime m_lastCheck;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_schedule;
    std::chrono::milliseconds m_deadline = kDefaultCheckDeadline;
};
