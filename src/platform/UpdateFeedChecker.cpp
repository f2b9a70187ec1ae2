/*
 * Checks an update feed over https and says whether it offers a newer version. The constructor
 * schedules background checks; backgroundCheckIfDue and checkForUpdates both go through
 * startCheck, which sends one request with a size guard and a deadline. finish then reports the
 * first problem found (timeout, size, network error, non-https final address, bad feed) or
 * compares versions. m_reply, while set, blocks any second check, and m_lastCheck spaces
 * background checks 24 hours apart.
 */
#include "platform/UpdateFeedChecker.h"

#include "model/JsonReader.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// Both aborts end with a network error, so these marks on the reply let finish tell a timeout or
// an oversized feed apart from a real network failure.
constexpr char kTooLargeProperty[] = "orvaneFeedTooLarge";
constexpr char kTimedOutProperty[] = "orvaneFeedTimedOut";
// 24 hours, or 86400 seconds.
constexpr qint64 kCheckIntervalSecs = 24 * 60 * 60;

// Splits on dots, and every part must be a non-negative integer that starts with a digit. "1.2.10"
// gives [1, 2, 10]; "1..2", "v1" and "1.-2" give nothing.
std::optional<QList<int>> versionParts(const QString& version)
{
    QList<int> parts;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (!ok || number < 0 || part.isEmpty() || !part.at(0).isDigit())
            return std::nullopt;
        parts << number;
    }
    return parts;
}

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

namespace UpdateFeed {

// Keeps only version, downloadPage and notes, each read shallowly, and skips every other key;
// notes may be absent, which gives empty notes.
Result<UpdateRelease, QString> parse(const QByteArray& document)
{
    const QString invalid = QStringLiteral("The update feed could not be read.");
    // Read with our reader rather than QJsonDocument, which drops a U+FEFF that starts a string.
    JsonReader json(document);
    if (json.peek() != JsonReader::Kind::object)
        return fail(invalid);
    QJsonObject object;
    json.beginObject();
    while (const std::optional<QString> key = json.nextKey()) {
        if (*key == u"version" || *key == u"downloadPage" || *key == u"notes")
            object.insert(*key, json.readShallow());
        else
            json.skip();
    }
    if (!json.finish())
        return fail(invalid);
    const QJsonValue version = object.value(QStringLiteral("version"));
    const QJsonValue page = object.value(QStringLiteral("downloadPage"));
    const QJsonValue notes = object.value(QStringLiteral("notes"));
    if (!version.isString() || !versionParts(version.toString()) || !page.isString() ||
        !(notes.isString() || notes.isUndefined()))
        return fail(invalid);
    const QUrl url(page.toString(), QUrl::StrictMode);
    if (!isHttps(url))
        return fail(QStringLiteral("The update feed names a download page that is not an https address."));
    return UpdateRelease{version.toString(), notes.toString(), url};
}

// Pads the shorter list with zeros and then compares element by element. "1.2" against "1.2.0" is
// not newer; "1.10" against "1.9" is newer. If either version fails to parse, the answer is false.
bool isNewer(const QString& candidate, const QString& current)
{
    auto a = versionParts(candidate);
    auto b = versionParts(current);
    if (!a || !b)
        return false;
    while (a->size() < b->size())
        a->append(0);
    while (b->size() < a->size())
        b->append(0);
    return *a > *b;
}

} // namespace UpdateFeed

UpdateFeedChecker::UpdateFeedChecker(const QString& currentVersion, const QUrl& feedURL, QObject* parent)
    : QObject(parent)
    , m_currentVersion(currentVersion)
    , m_feedURL(feedURL)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setCookieJar(nullptr);
    // Redirects are followed only when they are not less secure; finish still checks the final
    // address.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // Started at once: a due background check runs a minute after launch, then the schedule is hourly.
    m_schedule.setInterval(std::chrono::hours(1));
    connect(&m_schedule, &QTimer::timeout, this, &UpdateFeedChecker::backgroundCheckIfDue);
    m_schedule.start();
    // The first background check waits a minute after launch; after that the hourly timer asks,
    // and backgroundCheckIfDue decides.
    QTimer::singleShot(std::chrono::minutes(1), this, &UpdateFeedChecker::backgroundCheckIfDue);
}

UpdateFeedChecker::~UpdateFeedChecker()
{
    if (m_reply)
        m_reply->abort();
}

void UpdateFeedChecker::setAutomaticallyChecksForUpdates(bool on)
{
    if (on == m_automaticallyChecks)
        return;
    m_automaticallyChecks = on;
    emit automaticallyChecksForUpdatesChanged(on);
}

void UpdateFeedChecker::setAutomaticallyDownloadsUpdates(bool on)
{
    if (on == m_automaticallyDownloads)
        return;
    m_automaticallyDownloads = on;
    emit automaticallyDownloadsUpdatesChanged(on);
}

void UpdateFeedChecker::checkForUpdates()
{
    startCheck(true);
}

void UpdateFeedChecker::backgroundCheckIfDue()
{
    // No background check runs while updates are off or while another check is in flight.
    if (!automaticallyChecksForUpdates() || m_reply)
        return;
    // m_lastCheck is invalid until the first check, so that check always runs. A manual check also
    // sets it, which postpones the next background check by a day.
    if (m_lastCheck.isValid() && m_lastCheck.secsTo(QDateTime::currentDateTimeUtc()) < kCheckIntervalSecs)
        return;
    startCheck(false);
}

void UpdateFeedChecker::startCheck(bool userInitiated)
{
    if (m_reply)
        return;
    const QUrl url = feedURL();
    if (!isHttps(url)) {
        fail(QStringLiteral("Orvane only checks for updates over https; the update address \"") +
                 url.toDisplayString() + QStringLiteral("\" is not an https address."),
             userInitiated);
        return;
    }
    // Set before the request goes out, so a check that fails still counts, and background checks
    // don't retry it within the interval.
    m_lastCheck = QDateTime::currentDateTimeUtc();
    emit checkStarted(m_lastCheck);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString(QStringLiteral("Orvane/") + m_currentVersion));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // No transfer timeout of its own: the deadline below covers the whole check, name lookup,
    // connection and a stalled download included.

    QNetworkReply* reply = m_network->get(request);
    // One byte more than the limit, so finish can see in bytesAvailable that a feed went past it.
    reply->setReadBufferSize(UpdateFeed::kMaxFeedBytes + 1);
    m_reply = reply;
    emit canCheckForUpdatesChanged(false);

    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 when the size isn't known; then only received bytes trip the guard.
        if (received > UpdateFeed::kMaxFeedBytes || total > UpdateFeed::kMaxFeedBytes) {
            reply->setProperty(kTooLargeProperty, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, userInitiated] { finish(reply, userInitiated); });
    // The timer is parented to the reply, so it goes away with it; isRunning keeps a finished
    // reply from being marked.
    QTimer::singleShot(m_deadline, reply, [reply] {
        if (reply->isRunning()) {
            reply->setProperty(kTimedOutProperty, true);
            reply->abort();
        }
    });
}

void UpdateFeedChecker::finish(QNetworkReply* reply, bool userInitiated)
{
    // Deleted later because finish runs inside the reply's own signal; clearing m_reply lets a new
    // check start.
    reply->deleteLater();
    m_reply = nullptr;
    emit canCheckForUpdatesChanged(true);

    const QString host = feedURL().host();
    // Checked before error(), because both kinds of abort also set an error.
    if (reply->property(kTimedOutProperty).toBool()) {
        // Rounded up: a deadline of 1500 ms reads as "2 seconds".
        const qint64 seconds = std::chrono::ceil<std::chrono::seconds>(m_deadline).count();
        fail(QStringLiteral("Couldn't reach ") + host +
                 QStringLiteral(" to check for updates: no answer within ") + QString::number(seconds) +
                 (seconds == 1 ? QStringLiteral(" second") : QStringLiteral(" seconds")) +
                 QStringLiteral(". Check your internet connection, then try again."),
             userInitiated);
        return;
    }
    if (reply->property(kTooLargeProperty).toBool() || reply->bytesAvailable() > UpdateFeed::kMaxFeedBytes) {
        fail(QStringLiteral("The update feed at ") + host +
                 QStringLiteral(" is larger than expected; it was not read."),
             userInitiated);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("Couldn't reach ") + host + QStringLiteral(" to check for updates (") +
                 reply->errorString() + QStringLiteral("). Try again later."),
             userInitiated);
        return;
    }
    // reply->url() is the address after redirects.
    if (!isHttps(reply->url())) {
        fail(QStringLiteral("The update feed moved to an address that is not https; it was not read."),
             userInitiated);
        return;
    }
    // Reads no more than the limit, so the one extra buffered byte is never parsed.
    const auto release = UpdateFeed::parse(reply->read(UpdateFeed::kMaxFeedBytes));
    if (!release) {
        fail(release.error(), userInitiated);
        return;
    }
    if (UpdateFeed::isNewer(release->version, m_currentVersion))
        emit updateFound(*release, userInitiated);
    else
        emit noUpdateFound(userInitiated);
}

void UpdateFeedChecker::fail(const QString& message, bool userInitiated)
{
    emit checkFailed(message, userInitiated);
}
