/*
 * Tests the update checker and its wrapper, AppUpdater. It checks how a feed document is parsed,
 * how version strings are ordered, how plain http, unreachable and silent hosts turn into
 * checkFailed messages, and how the automatic-check and download switches pass between the
 * wrapper, the checker and the stored settings. AppUpdater::storedChecker builds the checker from
 * the settings, so each test writes its keys to the store before it constructs the updater. init
 * empties the store first, so one test's settings never reach the next.
 */
#include "app/AppUpdater.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimeZone>

class TestAppUpdater : public QObject {
    Q_OBJECT

    static QSettings store() { return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")); }

private slots:
    void init() { store().clear(); }

    void parseFeed_data()
    {
        QTest::addColumn<QByteArray>("document");
        // An empty expected version marks a row where parsing must fail with the error in the next
        // column.
        QTest::addColumn<QString>("version"); // empty: refused
        QTest::addColumn<QString>("error");
        const QString unreadable = QStringLiteral("The update feed could not be read.");
        QTest::newRow("complete") << QByteArray("{\"version\":\"1.2.0\",\"notes\":\"Faster "
                                                "audits\",\"downloadPage\":\"https://orvane.app/dl\"}")
                                  << QStringLiteral("1.2.0") << QString();
        QTest::newRow("notes optional")
            << QByteArray("{\"version\":\"2\",\"downloadPage\":\"https://orvane.app/dl\"}")
            << QStringLiteral("2") << QString();
        // An http or file download page fails with its own sentence about https, not with the
        // generic unreadable message.
        QTest::newRow("http download page")
            << QByteArray("{\"version\":\"1.2.0\",\"downloadPage\":\"http://orvane.app/dl\"}") << QString()
            << QStringLiteral("The update feed names a download page that is not an https address.");
        QTest::newRow("file download page")
            << QByteArray("{\"version\":\"1.2.0\",\"downloadPage\":\"file:///tmp/x.sh\"}") << QString()
            << QStringLiteral("The update feed names a download page that is not an https address.");
        // A version must be a string of dotted numbers: "1.2-beta" and the JSON number 2 are both
        // refused as unreadable.
        QTest::newRow("version not dotted numbers")
            << QByteArray("{\"version\":\"1.2-beta\",\"downloadPage\":\"https://orvane.app/dl\"}")
            << QString() << unreadable;
        QTest::newRow("version a number")
            << QByteArray("{\"version\":2,\"downloadPage\":\"https://orvane.app/dl\"}") << QString()
            << unreadable;
        // Input that is not JSON, and a JSON array where an object is expected, both give the same
        // unreadable message.
        QTest::newRow("not json") << QByteArray("<html>") << QString() << unreadable;
        QTest::newRow("array") << QByteArray("[]") << QString() << unreadable;
    }

    void parseFeed()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, version);
        QFETCH(QString, error);
        const auto release = UpdateFeed::parse(document);
        // The result converts to bool. It holds a release when the version column is set and an
        // error string otherwise, so exactly one of the two comparisons below runs.
        QCOMPARE(release.ok(), !version.isEmpty());
        if (release)
            QCOMPARE(release->version, version);
        else
            QCOMPARE(release.error(), error);
    }

    // The notes are shown as the feed wrote them, a U+FEFF at their start included.
    void feedNotesKeepEveryCharacter()
    {
        // The document itself also starts with the UTF-8 byte order mark before its brace. The
        // test expects it to parse anyway, while the mark inside the notes string is kept.
        const auto release = UpdateFeed::parse("\xEF\xBB\xBF{\"version\":\"1.2.0\",\"notes\":\"\xEF\xBB\xBF"
                                               "Faster\",\"downloadPage\":\"https://orvane.app/dl\"}");
        QVERIFY(release);
        QCOMPARE(release->notes, QStringLiteral("\uFEFFFaster"));
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch") << "1.0.1"
                               << "1.0.0" << true;
        // Parts compare as numbers: 10 > 9 makes "1.10.0" newer, although "1.10.0" sorts before
        // "1.9.3" as text.
        QTest::newRow("numeric not textual") << "1.10.0"
                                             << "1.9.3" << true;
        QTest::newRow("same") << "1.0.0"
                              << "1.0.0" << false;
        // "1.0" is read as 1.0.0, so it equals the current version and is not newer.
        QTest::newRow("missing parts are zero") << "1.0"
                                                << "1.0.0" << false;
        QTest::newRow("older") << "0.9.9"
                               << "1.0.0" << false;
        // A candidate that cannot be parsed, including one with a leading sign, is never reported
        // as newer, however large its digits.
        QTest::newRow("garbage never newer") << "9x"
                                             << "1.0.0" << false;
        QTest::newRow("signed part refused") << "+2.0"
                                             << "1.0.0" << false;
    }

    void versionOrder()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, current);
        QTEST(UpdateFeed::isNewer(candidate, current), "newer");
    }

    // The https rule is enforced before any network request. canCheckForUpdatesChanged stays
    // silent because it only toggles when a request starts and ends, as the next test shows.
    void plainHttpFeedIsRefusedWithoutARequest()
    {
        store().setValue(QStringLiteral("updateFeedURL"),
                         QStringLiteral("http://updates.example.org/feed.json"));
        AppUpdater updater(AppUpdater::storedChecker(QStringLiteral("1.0.0")));
        QSignalSpy failed(updater.controller(), &UpdateFeedChecker::checkFailed);
        QSignalSpy canCheck(&updater, &AppUpdater::canCheckForUpdatesChanged);
        updater.checkForUpdates();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).toString(),
                 QStringLiteral("Orvane only checks for updates over https; the update address "
                                "\"http://updates.example.org/feed.json\" is not an https address."));
        QCOMPARE(canCheck.count(), 0); // no request was started
        QVERIFY(updater.canCheckForUpdates());
    }

    // Port 1 on the loopback address refuses the connection, so the failure arrives asynchronously
    // from the event loop rather than during checkForUpdates.
    void unreachableHostFailsGracefullyAndCanCheckReturns()
    {
        store().setValue(QStringLiteral("updateFeedURL"), QStringLiteral("https://127.0.0.1:1/feed.json"));
        AppUpdater updater(AppUpdater::storedChecker(QStringLiteral("1.0.0")));
        QSignalSpy failed(updater.controller(), &UpdateFeedChecker::checkFailed);
        updater.checkForUpdates();
        // While the request is in flight, checking again is disabled. It becomes possible again
        // once the failure has been delivered.
        QCOMPARE(updater.canCheckForUpdates(), false);
        QVERIFY(failed.wait(10000));
        QVERIFY(updater.canCheckForUpdates());
        const QString message = failed.first().at(0).toString();
        QVERIFY2(message.startsWith(QStringLiteral("Couldn't reach 127.0.0.1 to check for updates (")),
                 qPrintable(message));
        // The second argument of checkFailed is true for this unreachable host and for the silent
        // host below.
        QCOMPARE(failed.first().at(1).toBool(), true);
    }

    // The listening socket accepts TCP connections but never answers the TLS handshake. Only the
    // check's own deadline can end the request.
    void aHostThatNeverAnswersEndsTheCheckAtItsDeadline()
    {
        // Accepts the connection and then says nothing, as a network that drops the traffic would.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        UpdateFeedChecker checker(
            QStringLiteral("1.0.0"),
            QUrl(QStringLiteral("https://127.0.0.1:%1/feed.json").arg(silent.serverPort())));
        // The default deadline is 25 seconds. Lowering it to 300 ms keeps the test well under the
        // 5-second bound checked below.
        QCOMPARE(checker.checkDeadline(), std::chrono::seconds(25));
        checker.setCheckDeadline(std::chrono::milliseconds(300));
        QSignalSpy failed(&checker, &UpdateFeedChecker::checkFailed);
        QElapsedTimer clock;
        clock.start();
        checker.checkForUpdates();
        QVERIFY(failed.wait(10000));
        QVERIFY(clock.elapsed() < 5000);
        // With a 300 ms deadline, the expected message still reads "1 second".
        QCOMPARE(failed.first().at(0).toString(),
                 QStringLiteral("Couldn't reach 127.0.0.1 to check for updates: no answer within 1 second. "
                                "Check your internet connection, then try again."));
        QCOMPARE(failed.first().at(1).toBool(), true);
        QVERIFY(checker.canCheckForUpdates());
    }

    // The updater takes the checker's switch values when it is constructed. Afterwards it follows
    // changes made on the checker directly, and forwards its own changes to both the checker and
    // the store.
    void mirrorsTheServiceSwitches()
    {
        UpdateFeedChecker* checker = AppUpdater::storedChecker(QStringLiteral("1.0.0"));
        checker->setAutomaticallyChecksForUpdates(true);
        AppUpdater updater(checker);
        QCOMPARE(updater.automaticallyChecksForUpdates(), true); // read at creation
        QCOMPARE(updater.automaticallyDownloadsUpdates(), false);

        QSignalSpy checks(&updater, &AppUpdater::automaticallyChecksForUpdatesChanged);
        checker->setAutomaticallyChecksForUpdates(false); // changed outside the wrapper
        QCOMPARE(updater.automaticallyChecksForUpdates(), false);
        // The change made behind the wrapper's back emits the wrapper's change signal exactly
        // once.
        QCOMPARE(checks.count(), 1);

        updater.setAutomaticallyDownloadsUpdates(true);
        QCOMPARE(checker->automaticallyDownloadsUpdates(), true);
        QCOMPARE(store().value(QStringLiteral("updateAutomaticallyDownloads")).toBool(), true);
        // Switching checks off keeps the download switch as it was.
        updater.setAutomaticallyChecksForUpdates(false);
        QCOMPARE(updater.automaticallyDownloadsUpdates(), true);
        QCOMPARE(store().value(QStringLiteral("updateAutomaticallyChecks")).toBool(), false);
    }

    // storedChecker reads the checks switch, the last check time and the feed address from the
    // store. The downloads switch stays false when no value is stored. updateHost is taken from
    // the address even though, as test 245 shows, checks against an http address are refused.
    void storedSwitchesAndLastCheckReachTheService()
    {
        store().setValue(QStringLiteral("updateAutomaticallyChecks"), true);
        const QDateTime last(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc());
        store().setValue(QStringLiteral("updateLastCheck"), last);
        store().setValue(QStringLiteral("updateFeedURL"),
                         QStringLiteral("http://updates.example.org/feed.json"));
        AppUpdater updater(AppUpdater::storedChecker(QStringLiteral("1.0.0")));
        QCOMPARE(updater.controller()->automaticallyChecksForUpdates(), true);
        QCOMPARE(updater.controller()->automaticallyDownloadsUpdates(), false);
        QCOMPARE(updater.controller()->lastCheck(), last);
        QCOMPARE(updater.updateHost(), QStringLiteral("updates.example.org"));
    }
};

// Runs without a GUI application: a core event loop is enough for the signal waits and QTRY polls.
QTEST_GUILESS_MAIN(TestAppUpdater)
#include "tst_appupdater.moc"
