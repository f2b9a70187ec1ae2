/*
 * Checks how FakeNotificationCenter behaves as a NotificationCenter. Callbacks arrive on a later
 * event-loop turn and are dropped if their context object is destroyed first. An authorization
 * request moves the status to a preset answer unless the status was already denied. Posts and
 * badge counts succeed only while the status is authorized or provisional. Each test sets the
 * state with setAuthorization, setRequestAnswer or setRefusedIdentifiers, then inspects
 * requests(), posts(), badgeCount() and the notificationChosen signal.
 */
#include "platform/FakeNotificationCenter.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Status = NotificationAuthorization;

// Registering the metatype lets NotificationAuthorization serve as a QTest data column.
Q_DECLARE_METATYPE(NotificationAuthorization)

namespace {
// Builds a request whose user-info map holds a studentID entry. That entry is empty by default and
// is used to tell apart two posts of one identifier.
NotificationRequest request(const QString& identifier, const QString& studentId = QString())
{
    return {identifier,
            QStringLiteral("Title"),
            QStringLiteral("Body"),
            {{QStringLiteral("studentID"), studentId}}};
}
} // namespace

class TestFakeNotificationCenter : public QObject {
    Q_OBJECT
private slots:
    void answersOnALaterTurnAndOnlyWhileTheContextLives()
    {
        FakeNotificationCenter center;
        center.setAuthorization(Status::authorized);
        std::optional<Result<void>> answer;
        // The callback must not run inside add: answer is still empty right after the call, and
        // QTRY_VERIFY then spins the event loop until it arrives.
        center.add(request(QStringLiteral("a")), this, [&](Result<void> r) { answer = r; });
        QVERIFY(!answer);
        QTRY_VERIFY(answer && answer->ok());

        bool called = false;
        auto context = std::make_unique<QObject>();
        center.setBadgeCount(1, context.get(), [&](Result<void>) { called = true; });
        // Destroying the context before the event loop runs must drop the pending callback, so
        // called stays false.
        context.reset();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void authorizationRequest_data()
    {
        QTest::addColumn<Status>("before");
        QTest::addColumn<Status>("answer");
        QTest::addColumn<Status>("after");
        QTest::addColumn<bool>("granted");
        QTest::newRow("undecided, user allows")
            << Status::notDetermined << Status::authorized << Status::authorized << true;
        QTest::newRow("undecided, user refuses")
            << Status::notDetermined << Status::denied << Status::denied << false;
        QTest::newRow("undecided, provisional")
            << Status::notDetermined << Status::provisional << Status::provisional << true;
        // Once the status is denied, an answer of "authorized" changes nothing: granted is false
        // and the status stays denied.
        QTest::newRow("denied earlier stays denied")
            << Status::denied << Status::authorized << Status::denied << false;
    }
    void authorizationRequest()
    {
        QFETCH(Status, before);
        QFETCH(Status, answer);
        QFETCH(Status, after);
        QFETCH(bool, granted);
        FakeNotificationCenter center;
        center.setAuthorization(before);
        center.setRequestAnswer(answer);
        std::optional<bool> gotGranted;
        center.requestAuthorization(this, [&](bool g) { gotGranted = g; });
        QTRY_VERIFY(gotGranted);
        QCOMPARE(*gotGranted, granted);
        // The request is counted exactly once even when the status is already denied and only that
        // denial is reported.
        QCOMPARE(center.authorizationRequestCount(), 1);
        std::optional<Status> status;
        center.authorizationStatus(this, [&](Status s) { status = s; });
        QTRY_VERIFY(status);
        QCOMPARE(*status, after);
    }

    void postsAndBadgeOnlyWhileAllowed_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("not determined") << Status::notDetermined << false;
        QTest::newRow("denied") << Status::denied << false;
        QTest::newRow("authorized") << Status::authorized << true;
        QTest::newRow("provisional") << Status::provisional << true;
    }
    void postsAndBadgeOnlyWhileAllowed()
    {
        QFETCH(Status, status);
        QFETCH(bool, allowed);
        FakeNotificationCenter center;
        center.setAuthorization(status);
        std::optional<Result<void>> posted, badged;
        center.add(request(QStringLiteral("contact-A")), this, [&](Result<void> r) { posted = r; });
        center.setBadgeCount(3, this, [&](Result<void> r) { badged = r; });
        QTRY_VERIFY(posted && badged);
        QCOMPARE(posted->ok(), allowed);
        QCOMPARE(badged->ok(), allowed);
        // requests() records every add whatever the status, while posts() holds only the ones that
        // were allowed.
        QCOMPARE(center.requests().size(), 1);
        QCOMPARE(center.posts().size(), allowed ? 1 : 0);
        // badgeCount() stays empty when setting the badge was refused, and holds 3 once it was
        // allowed.
        QCOMPARE(center.badgeCount(), allowed ? std::optional<int>(3) : std::nullopt);
    }

    void refusedRequestIsReportedAndNotPosted()
    {
        FakeNotificationCenter center;
        center.setAuthorization(Status::authorized);
        // Only contact-B is refused. Its callback gets a non-empty error while contact-A is posted
        // normally, so a refusal is kept to one identifier.
        center.setRefusedIdentifiers({QStringLiteral("contact-B")});
        std::optional<Result<void>> a, b;
        center.add(request(QStringLiteral("contact-A")), this, [&](Result<void> r) { a = r; });
        center.add(request(QStringLiteral("contact-B")), this, [&](Result<void> r) { b = r; });
        QTRY_VERIFY(a && b);
        QVERIFY(a->ok());
        QVERIFY(!b->ok());
        QVERIFY(!b->error().isEmpty());
        QCOMPARE(center.requests().size(), 2);
        QCOMPARE(center.posts().size(), 1);
        QCOMPARE(center.posts().first().identifier, QStringLiteral("contact-A"));
    }

    void choosingReportsTheLatestPostOfTheIdentifier()
    {
        FakeNotificationCenter center;
        center.setAuthorization(Status::authorized);
        center.add(request(QStringLiteral("contact-A"), QStringLiteral("first")), this, [](Result<void>) {});
        // The same identifier is posted twice with different studentID values, and choose must
        // report the second one.
        center.add(request(QStringLiteral("contact-A"), QStringLiteral("second")), this, [](Result<void>) {});
        // The spy is created after both posts, so it counts only signals caused by choose.
        QSignalSpy chosen(&center, &NotificationCenter::notificationChosen);

        // For an identifier never posted, choose returns false and emits nothing.
        QVERIFY(!center.choose(QStringLiteral("contact-unknown")));
        QCOMPARE(chosen.size(), 0);

        QVERIFY(center.choose(QStringLiteral("contact-A")));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("contact-A"));
        QCOMPARE(chosen.at(0).at(1).toMap().value(QStringLiteral("studentID")).toString(),
                 QStringLiteral("second"));
    }
};

QTEST_GUILESS_MAIN(TestFakeNotificationCenter)
#include "tst_fakenotificationcenter.moc"
