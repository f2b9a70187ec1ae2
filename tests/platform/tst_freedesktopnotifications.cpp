/*
 * Runs FreedesktopNotificationCenter against a private dbus-daemon started in initTestCase. Three
 * named connections are used: "client" for the centre, "server" to own the notifications name, and
 * "intruder" to send signals from a different sender. FakeNotificationServer records each Notify
 * call and hands out ids, and the tests send NotificationClosed and ActionInvoked signals to check
 * replacement, markup escaping, chosen notifications and the launcher badge broadcast. init builds
 * a new centre before any service exists and cleanup removes the service, so every test starts
 * with no service until it calls startServer.
 */
#include "platform/FreedesktopNotificationCenter.h"

#include <QDBusAbstractInterface>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The well-known name that startServer claims on the server connection and that the server's
// signals name as their interface.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

// What the notification service was asked to show.
struct NotifyCall {
    QString appName;
    // Zero asks the service for a new notification; any other value names one to replace.
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    // A value of -1 leaves the display duration to the service; the test expects exactly this.
    int expireTimeout = 0;
};
} // namespace

// A notification service on the private bus: records Notify calls and hands out ids the way a
// real service does (a new id, or the replaced one).
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The default capabilities; startServer replaces them with each test's own list.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body"),
                             QStringLiteral("body-markup")};
    QList<NotifyCall> calls;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // New notifications get ids counting up from 41, while a replacement returns the id it
        // replaces. For example: first post 41, a repost that replaces 41 gets 41, the next new
        // post 42.
        return replacesId != 0 ? replacesId : m_nextId++;
    }

private:
    uint m_nextId = 41;
};

// Listens for the launcher-entry badge signal that the client under test sends.
class LauncherEntryListener : public QDBusAbstractInterface {
    Q_OBJECT
public:
    // The interface is bound to the client connection's unique name as sender, but listens on the
    // server connection. Update signals sent by the centre therefore reach this object as a Qt
    // signal.
    LauncherEntryListener(const QString& sender, const QDBusConnection& bus)
        : QDBusAbstractInterface(sender, QString(), "com.canonical.Unity.LauncherEntry", bus, nullptr)
    {}
signals:
    // The argument types match the launcher-entry Update signal: an application URI and a map of
    // properties.
    void Update(const QString& appUri, const QVariantMap& properties);
};

class TestFreedesktopNotifications : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The private bus daemon lives for the whole test case and is stopped in cleanupTestCase.
    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<FreedesktopNotificationCenter> m_center;
    std::unique_ptr<FakeNotificationServer> m_server;

    // These look up connections by the names opened in initTestCase; each call returns a handle to
    // the same named connection.
    QDBusConnection clientBus() const { return QDBusConnection(QStringLiteral("client")); }
    QDBusConnection serverBus() const { return QDBusConnection(QStringLiteral("server")); }

    // All slots are exported before the name is claimed, so the centre never sees the name owned
    // by a connection that cannot answer yet.
    void startServer(const QStringList& capabilities)
    {
        m_server = std::make_unique<FakeNotificationServer>();
        m_server->capabilities = capabilities;
        QVERIFY(serverBus().registerObject(objectPath, m_server.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus().registerService(service));
    }

    // The signal's path and interface are those of the service. Sending it on the "intruder"
    // connection gives it a sender other than the name's owner.
    void sendFromServer(const QString& member, const QVariantList& arguments, const QDBusConnection& bus)
    {
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, service, member);
        signal.setArguments(arguments);
        // QDBusConnection::send is non-const, so the const reference is cast away to call it.
        QVERIFY(const_cast<QDBusConnection&>(bus).send(signal));
    }

    // Waits up to five seconds for the centre's callback. A timeout yields a failure with the text
    // "no answer", so tests can tell a hang from a real refusal.
    Result<void> post(const NotificationRequest& request)
    {
        std::optional<Result<void>> answer;
        m_center->add(request, this, [&](Result<void> r) { answer = r; });
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 5000))
            return fail(QStringLiteral("no answer"));
        return *answer;
    }

    // On timeout this falls back to notDetermined, which no test expects, so a hang shows up as a
    // failed comparison.
    NotificationAuthorization status()
    {
        std::optional<NotificationAuthorization> answer;
        m_center->authorizationStatus(this, [&](NotificationAuthorization s) { answer = s; });
        (void)QTest::qWaitFor([&] { return answer.has_value(); }, 5000);
        return answer.value_or(NotificationAuthorization::notDetermined);
    }

    static NotificationRequest request(const QString& identifier,
                                       const QString& body = QStringLiteral("Body"))
    {
        // The studentID is taken from character 8 onward, so "contact-A" gives "A" because
        // "contact-" is eight characters long.
        return {identifier, QStringLiteral("Contact check-in due"), body,
                QVariantMap{{QStringLiteral("studentID"), identifier.mid(8)}}};
    }

private slots:
    void initTestCase()
    {
        // A bus of our own, with no service directories, so nothing on this machine is activated.
        QVERIFY(m_dir.isValid());
        // The config listens on a socket inside the temporary directory, lists no service
        // directories, and allows any name to be owned and any message to be sent or eavesdropped.
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                       "<allow own=\"*\"/></policy></busconfig>\n")
                       .arg(m_dir.path())
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000))
            QSKIP("dbus-daemon cannot be started here");
        // Waits until a whole line is buffered, or until five seconds pass with no new output;
        // with --print-address, the first line is the bus address.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            QSKIP("dbus-daemon gave no bus address");
        QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("client")).isConnected());
        QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("server")).isConnected());
        // The third connection exists only to send signals from a sender that does not own the
        // service name.
        QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("intruder")).isConnected());
    }

    void cleanupTestCase()
    {
        // The named connections are closed before the daemon is stopped.
        for (const char* name : {"client", "server", "intruder"})
            QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            // If the daemon has not exited three seconds after terminate, it is killed.
            if (!m_daemon.waitForFinished(3000))
                m_daemon.kill();
        }
    }

    // The centre is made before the service appears, as when the service is started on demand.
    void init()
    {
        // The application's name shows up as the Notify app name. The id, given twice here, is
        // later expected as the app icon, the desktop-entry hint and the launcher URI.
        m_center = std::make_unique<FreedesktopNotificationCenter>(
            DesktopApplication{QStringLiteral("Orvane"), QStringLiteral("edu.halvern.Orvane"),
                               QStringLiteral("edu.halvern.Orvane")},
            clientBus());
    }

    void cleanup()
    {
        // The centre is destroyed before the service is removed, so it does not react to the name
        // disappearing during teardown.
        m_center.reset();
        if (m_server) {
            serverBus().unregisterService(service);
            serverBus().unregisterObject(objectPath);
            m_server.reset();
        }
    }

    void noServiceMeansNotAuthorizedAndNothingPosted()
    {
        // With no owner of the name, the status is denied, a request answers false, and a post
        // fails with an error of its own rather than timing out.
        QCOMPARE(status(), NotificationAuthorization::denied);
        std::optional<bool> granted;
        m_center->requestAuthorization(this, [&](bool g) { granted = g; });
        QTRY_VERIFY(granted);
        QCOMPARE(*granted, false);
        const Result<void> posted = post(request(QStringLiteral("contact-A")));
        QVERIFY(!posted.ok());
        QVERIFY(posted.error() != QStringLiteral("no answer"));
    }

    void postsAndReplacesByIdentifier()
    {
        startServer({QStringLiteral("actions"), QStringLiteral("body-markup")});
        QCOMPARE(status(), NotificationAuthorization::authorized);

        QVERIFY(post(request(QStringLiteral("contact-A"))).ok());
        QCOMPARE(m_server->calls.size(), 1);
        const NotifyCall first = m_server->calls.at(0);
        QCOMPARE(first.appName, QStringLiteral("Orvane"));
        QCOMPARE(first.replacesId, 0u);
        QCOMPARE(first.summary, QStringLiteral("Contact check-in due"));
        QCOMPARE(first.body, QStringLiteral("Body"));
        // The centre offers a single "default" action labelled Open; the ActionInvoked tests rely
        // on that key.
        QCOMPARE(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));
        QCOMPARE(first.appIcon, QStringLiteral("edu.halvern.Orvane"));
        QCOMPARE(first.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("edu.halvern.Orvane"));
        QCOMPARE(first.expireTimeout, -1);

        QVERIFY(post(request(QStringLiteral("contact-A"))).ok());
        QVERIFY(post(request(QStringLiteral("contact-B"))).ok());
        QCOMPARE(m_server->calls.size(), 3);
        // The second post of contact-A replaces id 41, while contact-B is new and asks for
        // replacesId 0.
        QCOMPARE(m_server->calls.at(1).replacesId, 41u);
        QCOMPARE(m_server->calls.at(2).replacesId, 0u);

        // Once closed, a repost shows a new notification.
        sendFromServer(QStringLiteral("NotificationClosed"), {41u, 2u}, serverBus());
        QTest::qWait(50);
        QVERIFY(post(request(QStringLiteral("contact-A"))).ok());
        QCOMPARE(m_server->calls.at(3).replacesId, 0u);
    }

    void defaultActionReportsTheChosenNotification()
    {
        startServer({QStringLiteral("actions")});
        QVERIFY(post(request(QStringLiteral("contact-A"))).ok()); // id 41
        QVERIFY(post(request(QStringLiteral("contact-B"))).ok()); // id 42
        QSignalSpy chosen(m_center.get(), &NotificationCenter::notificationChosen);

        // Id 42 is traced back to contact-B, and the signal carries that request's user-info map
        // with studentID "B".
        sendFromServer(QStringLiteral("ActionInvoked"), {42u, QStringLiteral("default")}, serverBus());
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("contact-B"));
        QCOMPARE(chosen.at(0).at(1).toMap().value(QStringLiteral("studentID")).toString(),
                 QStringLiteral("B"));

        // Another action, an id we never posted, and a client posing as the service change nothing.
        sendFromServer(QStringLiteral("ActionInvoked"), {41u, QStringLiteral("other")}, serverBus());
        sendFromServer(QStringLiteral("ActionInvoked"), {7u, QStringLiteral("default")}, serverBus());
        sendFromServer(QStringLiteral("ActionInvoked"), {41u, QStringLiteral("default")},
                       QDBusConnection(QStringLiteral("intruder")));
        QTest::qWait(200);
        QCOMPARE(chosen.size(), 1);

        // A choice reported after the close still counts.
        sendFromServer(QStringLiteral("NotificationClosed"), {41u, 2u}, serverBus());
        sendFromServer(QStringLiteral("ActionInvoked"), {41u, QStringLiteral("default")}, serverBus());
        QTRY_COMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(1).at(0).toString(), QStringLiteral("contact-A"));
    }

    void bodyIsEscapedWhereRenderedAsMarkup_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<bool>("askStatusFirst");
        QTest::addColumn<QString>("expected");
        // In the expected escaped body, <, > and & become entities, so the input's &amp; turns
        // into &amp;amp;, while quotes and apostrophes stay as they are.
        const QString escaped = QStringLiteral("Ann &lt;b&gt;O'Neil&lt;/b&gt; &amp;amp; \"Bo\"");
        QTest::newRow("service renders markup")
            << QStringList{QStringLiteral("body-markup")} << true << escaped;
        // No status is asked before posting, so the capabilities have not been read yet and the
        // body is expected escaped anyway.
        QTest::newRow("capabilities not read yet") << QStringList{} << false << escaped;
        // A service listing "body" without "body-markup" shows plain text, so the body is sent
        // exactly as given.
        QTest::newRow("service shows plain text") << QStringList{QStringLiteral("body")} << true
                                                  << QStringLiteral("Ann <b>O'Neil</b> &amp; \"Bo\"");
    }
    void bodyIsEscapedWhereRenderedAsMarkup()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(bool, askStatusFirst);
        QFETCH(QString, expected);
        startServer(capabilities);
        if (askStatusFirst)
            QCOMPARE(status(), NotificationAuthorization::authorized);
        QVERIFY(post(request(QStringLiteral("contact-A"), QStringLiteral("Ann <b>O'Neil</b> &amp; \"Bo\"")))
                    .ok());
        QCOMPARE(m_server->calls.size(), 1);
        QCOMPARE(m_server->calls.at(0).body, expected);
        QCOMPARE(m_server->calls.at(0).summary, QStringLiteral("Contact check-in due"));
    }

    void badgeCountIsBroadcast_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("visible");
        QTest::newRow("three overdue") << 3 << true;
        QTest::newRow("none overdue hides the badge") << 0 << false;
    }
    void badgeCountIsBroadcast()
    {
        QFETCH(int, count);
        QFETCH(bool, visible);
        // Listening on the server connection for signals from the client's unique name checks that
        // the broadcast leaves the centre's own connection.
        LauncherEntryListener listener(clientBus().baseService(), serverBus());
        QSignalSpy updates(&listener, &LauncherEntryListener::Update);
        std::optional<Result<void>> answer;
        m_center->setBadgeCount(count, this, [&](Result<void> r) { answer = r; });
        QTRY_VERIFY(answer);
        QVERIFY(answer->ok());
        QTRY_COMPARE(updates.size(), 1);
        QCOMPARE(updates.at(0).at(0).toString(), QStringLiteral("application://edu.halvern.Orvane.desktop"));
        const QVariantMap properties = updates.at(0).at(1).toMap();
        // The count is read with toLongLong, so the test holds whatever integer width the count is
        // sent with over the bus.
        QCOMPARE(properties.value(QStringLiteral("count")).toLongLong(), qint64(count));
        // A count of 0 is still sent, but with count-visible set to false so the badge is hidden.
        QCOMPARE(properties.value(QStringLiteral("count-visible")).toBool(), visible);
    }
};

QTEST_GUILESS_MAIN(TestFreedesktopNotifications)
#include "tst_freedesktopnotifications.moc"
