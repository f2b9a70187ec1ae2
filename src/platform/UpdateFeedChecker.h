#pragma once

#include "model/Result.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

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
// Its two switches are kept in the user settings ("updateAutomaticallyChecks",
// "updateAutomaticallyDownloads"); the feed address is "updateFeedURL".
class UpdateFeedChecker : public QObject {
    Q_OBJECT
public:
    explicit UpdateFeedChecker(const QString& currentVersion, QObject* parent = nullptr);
    ~UpdateFeedChecker() override;

    static QString defaultFeedURL();
    QUrl feedURL() const;

    // False while a check is running.
    bool canCheckForUpdates() const { return !m_reply; }
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool on);

    // Starts a check the advisor asked for; the answer comes as one of the three result signals.
    void checkForUpdates();

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool on);
    void automaticallyDownloadsUpdatesChanged(bool on);

    void updateFound(const UpdateRelease& release, bool userInitiated);
    void noUpdateFound(bool userInitiated);
    void checkFailed(const QString& message, bool userInitiated);

private:
    void startCheck(bool userInitiated);
    void backgroundCheckIfDue();
    void finish(QNetworkReply* reply, bool userInitiated);
    void fail(const QString& message, bool userInitiated);

    QString m_currentVersion;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_schedule;
};
