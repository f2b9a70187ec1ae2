/*
 * Talks to the freedesktop.org notification service over D-Bus. probe calls GetCapabilities both
 * to judge authorization and to learn whether bodies are read as markup. add sends Notify and
 * records the returned id, so that a later ActionInvoked or NotificationClosed signal can be
 * matched to the identifier and user info. setBadgeCount broadcasts a launcher-entry Update
 * signal. Each reply is handled by a watcher: the handler that updates the centre's state is
 * connected before the one that calls the caller's done in context, and the watcher deletes itself
 * afterwards. m_latestIds and m_posted are shared between add and the two signal slots.
 */
#include "platform/FreedesktopNotificationCenter.h"

#include <QDBusAbstractInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// Kept as a char pointer because QDBusAbstractInterface takes the interface name in that form.
const char* const interfaceName = "org.freedesktop.Notifications";

const QString defaultAction = QStringLiteral("default");

const QString launcherPath = QStringLiteral("/org/orvane/Orvane/LauncherEntry");
const QString launcherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");

// A notification service that does not answer within this time counts as absent.
constexpr int callTimeoutMs = 10000;

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(notificationsService, notificationsPath,
                                          QString::fromLatin1(interfaceName), method);
}
} // namespace

// Receives the service's signals; Qt matches them by name and argument types, and only from the
// current owner of the service name, so another client on the bus cannot pose as the service.
class FreedesktopNotificationsProxy : public QDBusAbstractInterface {
    Q_OBJECT
public:
    FreedesktopNotificationsProxy(const QDBusConnection& bus, QObject* parent)
        : QDBusAbstractInterface(notificationsService, notificationsPath, interfaceName, bus, parent)
    {}

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};

// Only "&", "<" and ">" are replaced, so "a<b & c" becomes "a&lt;b &amp; c"; quotes pass
// unchanged.
QString notificationMarkupEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(const DesktopApplication& application,
                                                             const QDBusConnection& bus, QObject* parent)
    : NotificationCenter(parent)
    , m_application(application)
    , m_bus(bus)
    , m_proxy(new FreedesktopNotificationsProxy(bus, this))
{
    // Signals arrive for every notification on the service, including other applications'; the
    // slots ignore ids not in m_posted.
    connect(m_proxy, &FreedesktopNotificationsProxy::ActionInvoked, this,
            &FreedesktopNotificationCenter::onActionInvoked);
    connect(m_proxy, &FreedesktopNotificationsProxy::NotificationClosed, this,
            &FreedesktopNotificationCenter::onNotificationClosed);
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() = default;

void FreedesktopNotificationCenter::probe(QObject* context,
                                          std::function<void(NotificationAuthorization)> done)
{
    // Asking for the capabilities starts a service that the bus can activate, and tells whether
    // bodies are read as markup.
    auto* watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(methodCall(QStringLiteral("GetCapabilities")), callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        const QDBusPendingReply<QStringList> reply = *watcher;
        // A failed or timed-out call resets the flag to unknown, so the next add escapes bodies
        // again.
        if (reply.isValid())
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        else
            m_bodyMarkup.reset();
    });
    // A null context falls back to the centre itself, so done still runs while the centre lives.
    connect(watcher, &QDBusPendingCallWatcher::finished, context ? context : this,
            [watcher, done = std::move(done)] {
                const QDBusPendingReply<QStringList> reply = *watcher;
                // Any valid answer counts as authorized; there is no permission to refuse on this
                // desktop.
                done(reply.isValid() ? NotificationAuthorization::authorized
                                     : NotificationAuthorization::denied);
            });
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void FreedesktopNotificationCenter::requestAuthorization(QObject* context,
                                                         std::function<void(bool granted)> done)
{
    probe(context,
          [done = std::move(done)](NotificationAuthorization status) { done(allowsPosting(status)); });
}

void FreedesktopNotificationCenter::authorizationStatus(QObject* context,
                                                        std::function<void(NotificationAuthorization)> done)
{
    probe(context, std::move(done));
}

void FreedesktopNotificationCenter::add(const NotificationRequest& request, QObject* context, Done done)
{
    // Replace the identifier's notification while it is still shown.
    const uint latest = m_latestIds.value(request.identifier, 0);
    // An id of 0 asks the service for a new notification; a non-zero id replaces the one still
    // shown. An id marked closed gives 0, so a repost after the user dismissed it appears afresh.
    const uint shownId = latest != 0 && m_posted.value(latest).shown ? latest : 0;

    QVariantMap hints{{QStringLiteral("desktop-entry"), m_application.desktopEntry},
                      {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    if (request.playsSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);

    // Most services read the body as markup, so it is escaped unless the service said it does not.
    const QString body = m_bodyMarkup.value_or(true) ? notificationMarkupEscaped(request.body) : request.body;

    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    // Arguments follow the Notify signature: application name, id to replace, icon, summary, body,
    // actions as key/label pairs, hints, and an expiry where -1 leaves it to the service.
    call << m_application.name << shownId << m_application.icon << request.title << body
         << QStringList{defaultAction, QStringLiteral("Open")} << hints << int(-1);

    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    // The record is built now, so a later change to request cannot reach it.
    const Posted posted{request.identifier, request.userInfo, true};
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, posted] {
        const QDBusPendingReply<uint> reply = *watcher;
        if (!reply.isValid())
            return;
        const uint id = reply.value();
        const auto previous = m_latestIds.constFind(posted.identifier);
        // When the service returns a different id than before, the old id's entry is dropped, so
        // m_posted holds one entry per identifier.
        if (previous != m_latestIds.cend() && *previous != id)
            m_posted.remove(*previous);
        m_latestIds.insert(posted.identifier, id);
        m_posted.insert(id, posted);
    });
    connect(watcher, &QDBusPendingCallWatcher::finished, context ? context : this,
            [watcher, done = std::move(done)] {
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isValid())
                    done({});
                else
                    done(fail(reply.error().message()));
            });
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void FreedesktopNotificationCenter::setBadgeCount(int count, QObject* context, Done done)
{
    // Negative counts become 0, which also hides the badge through count-visible.
    count = std::max(count, 0);
    QDBusMessage signal =
        QDBusMessage::createSignal(launcherPath, launcherInterface, QStringLiteral("Update"));
    signal << QString(QStringLiteral("application://") + m_application.desktopEntry +
                      QStringLiteral(".desktop"))
           << QVariantMap{{QStringLiteral("count"), qint64(count)},
                          {QStringLiteral("count-visible"), count > 0}};
    // send only queues the signal; false means the connection cannot take it, and no listener is
    // required.
    const bool sent = m_bus.send(signal);
    // Answering on a later turn keeps the same asynchronous contract as the other calls.
    answerLater(context, [sent, done = std::move(done)] {
        if (sent)
            done({});
        else
            done(fail(QStringLiteral("The session bus is not available.")));
    });
}

void FreedesktopNotificationCenter::onActionInvoked(uint id, const QString& actionKey)
{
    // Only the default action, a click on the notification itself, counts as choosing it.
    if (actionKey != defaultAction)
        return;
    const auto posted = m_posted.constFind(id);
    if (posted != m_posted.cend())
        emit notificationChosen(posted->identifier, posted->userInfo);
}

void FreedesktopNotificationCenter::onNotificationClosed(uint id, uint /*reason*/)
{
    // The next post of the identifier shows a new notification. What the id stood for is kept,
    // since some services report the close before the action that closed it.
    const auto posted = m_posted.find(id);
    // The entry stays so a late ActionInvoked for this id still emits notificationChosen; only the
    // replacement in add changes.
    if (posted != m_posted.end())
        posted->shown = false;
}

#include "FreedesktopNotificationCenter.moc"
