/*
 * Tests ContactNotifier's refresh, which looks at students in an active or enrolled status whose
 * contact is overdue. For each one it posts one notification per due date, sets the badge to the
 * overdue count, records the notified due date on the student, and saves. Each test drives refresh
 * against a FakeNotificationCenter with a chosen authorization, then inspects its requests, posts
 * and badge. refreshAndWait spins the event loop until the completion callback runs, because
 * refresh finishes asynchronously. HookedCenter lets a test change the model while a request is in
 * flight. Choosing a posted notification goes through the centre to AppNavigation's section and
 * selected student.
 */
#include "interactions/ContactNotifier.h"
#include "interactions/ContactStatus.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "platform/FakeNotificationCenter.h"
#include "shell/AppNavigation.h"
#include "shell/AppSettings.h"

#include "TempStore.h"

#include <QSettings>
#include <QTest>

namespace {

// Fixed reference time, including seconds and milliseconds, passed to every refresh and due-date
// computation.
const QDateTime now(QDate(2025, 6, 2), QTime(9, 30, 15, 250));

// A fake centre that runs a hook as each request arrives (before it answers).
class HookedCenter : public FakeNotificationCenter {
public:
    // Runs before the base class answers, so a test can delete students mid-request.
    std::function<void(const NotificationRequest&)> onAdd;
    void add(const NotificationRequest& request, QObject* context, Done done) override
    {
        if (onAdd)
            onAdd(request);
        FakeNotificationCenter::add(request, context, std::move(done));
    }
};

// The default creation time carries 123 ms; the due date computed from it keeps that millisecond
// part, which the reopen check relies on.
Student* addStudent(ModelContext& context, const QString& first, const QString& status,
                    const QDateTime& created = QDateTime(QDate(2025, 1, 10), QTime(8, 0, 7, 123)))
{
    Student* student = context.create<Student>();
    student->setFirstName(first);
    student->setLastName(QStringLiteral("Tester"));
    student->setStudentStatus(status);
    student->setLocalCreated(created);
    return student;
}

// Uses the default threshold, the same computation whose result the notifier is expected to store.
QDateTime dueDate(const Student* student)
{
    return ContactStatus::compute(*student, now).dueDate;
}

// Runs one refresh to its end.
void refreshAndWait(ContactNotifier& notifier, ModelContext* context, const QDateTime& at = now)
{
    // QTRY_VERIFY keeps processing events until the callback sets the flag or the check times out.
    bool finished = false;
    notifier.refresh(context, at, [&] { finished = true; });
    QTRY_VERIFY(finished);
}

QStringList identifiers(const QList<NotificationRequest>& requests)
{
    QStringList out;
    for (const auto& request : requests)
        out.append(request.identifier);
    // Sorted, so comparisons ignore the order in which the notifier posted.
    out.sort();
    return out;
}

QString contactID(const Student* student)
{
    // Builds the identifier form used here: the prefix plus the uppercase, braceless UUID. Refusal
    // lists and choose() match against it.
    return QStringLiteral("contact-") + student->id().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

class TestContactNotifier : public QObject {
    Q_OBJECT

private slots:
    // Clears stored settings before each test function, so a threshold written by one test cannot
    // leak into the next.
    void init() { QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane")).clear(); }

    void postsOncePerDueDateAndBadgesEveryOverdueEnrolledStudent()
    {
        TempStore store;
        QUuid notifiedID;
        QDateTime recorded;
        {
            auto context = store.open();
            QVERIFY(context);
            Student* ada = addStudent(*context, QStringLiteral("Ada"), QStringLiteral("Enrolled"));
            Student* ben = addStudent(*context, QStringLiteral("Ben"), QStringLiteral(" active "));
            Student* cy = addStudent(*context, QStringLiteral("Cy"), QStringLiteral("Currently Enrolled"));
            cy->setContactNotificationSentForDueDate(dueDate(cy)); // already notified for this due date
            addStudent(*context, QStringLiteral("Grad"), QStringLiteral("Graduated"));
            addStudent(*context, QStringLiteral("Paused"), QStringLiteral("Enrolled"));
            // Created ten days before now, this student is not yet overdue and is neither posted
            // nor counted.
            addStudent(*context, QStringLiteral("Fresh"), QStringLiteral("Enrolled"), now.addDays(-10));
            // Approved leave around now pauses the "Paused" student even though the due date passed.
            Student* paused = context->fetchOrEmpty<Student>(
                [](const Student* s) { return s->firstName() == QLatin1String("Paused"); })[0];
            LeavePeriod* leave = context->create<LeavePeriod>();
            leave->setStatus(LeaveStatus::approved);
            leave->setApprovedStart(now.addDays(-5));
            leave->setApprovedEnd(now.addDays(5));
            leave->setStudent(paused);
            QVERIFY(context->save());

            AppNavigation navigation;
            FakeNotificationCenter center;
            center.setAuthorization(NotificationAuthorization::authorized);
            ContactNotifier notifier(&navigation, &center);
            refreshAndWait(notifier, context.get());

            QStringList expected{contactID(ada), contactID(ben)};
            expected.sort();
            QCOMPARE(identifiers(center.posts()), expected);
            // The badge is 3: Ada, Ben, and Cy, who is counted but not posted again.
            QCOMPARE(center.badgeCount(), std::optional(3));
            QCOMPARE(ada->contactNotificationSentForDueDate(), std::optional(dueDate(ada)));
            QCOMPARE(ben->contactNotificationSentForDueDate(), std::optional(dueDate(ben)));
            QVERIFY(!context->hasChanges()); // the refresh saved

            const NotificationRequest& post = center.posts().constFirst();
            QCOMPARE(post.title, QStringLiteral("Contact check-in due"));
            QVERIFY(post.playsSound);
            // The studentID in userInfo equals the identifier's suffix; choosing a post parses it
            // from there.
            QCOMPARE(post.userInfo.value(QStringLiteral("studentID")).toString(),
                     post.identifier.mid(QStringLiteral("contact-").size()));

            // An hour later nothing new is due: counted, not posted again.
            refreshAndWait(notifier, context.get(), now.addSecs(3600));
            QCOMPARE(center.posts().size(), 2);
            QCOMPARE(center.badgeCount(), std::optional(3));
            notifiedID = ada->id();
            recorded = dueDate(ada);
        }
        // The recorded due date survives a reopen to the millisecond.
        auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
        QVERIFY(reopened);
        Student* ada = reopened->find<Student>(notifiedID);
        QVERIFY(ada);
        QCOMPARE(ada->contactNotificationSentForDueDate()->toMSecsSinceEpoch(), recorded.toMSecsSinceEpoch());
        QCOMPARE(recorded.time().msec(), 123); // sub-second part kept
    }

    void withoutPermissionNothingIsPostedButTheCheckSaves_data()
    {
        QTest::addColumn<bool>("hasCenter");
        // A missing centre and a denied one must behave the same.
        QTest::newRow("no notification service") << false;
        QTest::newRow("notifications denied") << true;
    }
    void withoutPermissionNothingIsPostedButTheCheckSaves()
    {
        QFETCH(bool, hasCenter);
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ada = addStudent(*context, QStringLiteral("Ada"), QStringLiteral("Enrolled"));
        QVERIFY(context->save());
        ada->setPreferredName(QStringLiteral("Addie")); // an unsaved edit the check must save

        AppNavigation navigation;
        FakeNotificationCenter center;
        center.setAuthorization(NotificationAuthorization::denied);
        ContactNotifier notifier(&navigation, hasCenter ? &center : nullptr);
        refreshAndWait(notifier, context.get());

        // No request is made and the badge is never set.
        QVERIFY(center.requests().isEmpty());
        QCOMPARE(center.badgeCount(), std::nullopt);
        // Nothing is marked as notified, so a later permitted refresh still posts.
        QCOMPARE(ada->contactNotificationSentForDueDate(), std::nullopt);
        QVERIFY(!context->hasChanges());
    }

    void refusedRequestIsRetriedAtTheNextRefresh()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ada = addStudent(*context, QStringLiteral("Ada"), QStringLiteral("Enrolled"));
        AppNavigation navigation;
        FakeNotificationCenter center;
        // Provisional authorization is enough for the notifier to send a request.
        center.setAuthorization(NotificationAuthorization::provisional);
        // The fake refuses requests with this identifier.
        center.setRefusedIdentifiers({contactID(ada)});
        ContactNotifier notifier(&navigation, &center);

        refreshAndWait(notifier, context.get());
        QCOMPARE(center.requests().size(), 1);
        QVERIFY(center.posts().isEmpty());
        // A refused post records no due date, which is what lets the next refresh try again.
        QCOMPARE(ada->contactNotificationSentForDueDate(), std::nullopt);
        // A refused post still counts toward the badge.
        QCOMPARE(center.badgeCount(), std::optional(1));

        center.setRefusedIdentifiers({});
        // An hour later, with the refusal lifted, the same due date is posted once.
        refreshAndWait(notifier, context.get(), now.addSecs(3600));
        QCOMPARE(center.posts().size(), 1);
        QCOMPARE(ada->contactNotificationSentForDueDate(), std::optional(dueDate(ada)));
    }

    void studentDeletedWhileTheCheckWaitsIsSkippedAndNeverWritten()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ada = addStudent(*context, QStringLiteral("Ada"), QStringLiteral("Enrolled"));
        Student* ben = addStudent(*context, QStringLiteral("Ben"), QStringLiteral("Enrolled"));
        QVERIFY(context->save());
        AppNavigation navigation;
        HookedCenter center;
        center.setAuthorization(NotificationAuthorization::authorized);
        // Ada is deleted while her notification is on its way; Ben before the check reaches him.
        center.onAdd = [&](const NotificationRequest& request) {
            // Fires on Ada's request and removes both students, so Ben is already deleted when the
            // check reaches him.
            if (request.identifier == contactID(ada)) {
                context->remove(ada);
                context->remove(ben);
            }
        };
        ContactNotifier notifier(&navigation, &center);
        refreshAndWait(notifier, context.get());

        // Only Ada's request was made; Ben was skipped.
        QCOMPARE(identifiers(center.requests()), QStringList{contactID(ada)});
        QVERIFY(ada->isDeleted());
        // No due date is written onto the deleted student, even though her request went out.
        QCOMPARE(ada->contactNotificationSentForDueDate(), std::nullopt);
        QCOMPARE(center.badgeCount(), std::optional(1)); // Ada was counted before she went
        QVERIFY(!context->hasChanges());                 // the deletions were saved, not undone
        auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
        // Reopening finds no students, so the refresh's save kept the deletions.
        QCOMPARE(reopened->fetchCount<Student>().value(), 0);
    }

    void overlappingRefreshWaitsForTheRunningOne()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        addStudent(*context, QStringLiteral("Ada"), QStringLiteral("Enrolled"));
        AppNavigation navigation;
        FakeNotificationCenter center;
        center.setAuthorization(NotificationAuthorization::authorized);
        ContactNotifier notifier(&navigation, &center);
        QStringList order;
        // The second refresh starts before the first has finished; it must wait and run after it.
        notifier.refresh(context.get(), now, [&] { order << QStringLiteral("first"); });
        notifier.refresh(context.get(), now, [&] { order << QStringLiteral("second"); });
        QTRY_COMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(center.requests().size(), 1); // the second run saw the first one's record
    }

    void bodyNamesTheThresholdAndKeepsTheNamePlain_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("ending");
        // A missing or zero setting falls back to 3 months; 1 uses the singular "month".
        QTest::newRow("missing means 3") << QVariant() << QStringLiteral("3 months.");
        QTest::newRow("0 means 3") << QVariant(0) << QStringLiteral("3 months.");
        QTest::newRow("1 is singular") << QVariant(1) << QStringLiteral("1 month.");
        QTest::newRow("2") << QVariant(2) << QStringLiteral("2 months.");
    }
    void bodyNamesTheThresholdAndKeepsTheNamePlain()
    {
        QFETCH(QVariant, setting);
        QFETCH(QString, ending);
        if (setting.isValid())
            QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"))
                .setValue(AppSettings::kContactThresholdMonths, setting);
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        // The name contains markup characters, and the creation time lies far enough before now
        // that the student is overdue at any tested threshold.
        Student* student = addStudent(*context, QStringLiteral("<b>Ann & Co</b>"), QStringLiteral("Enrolled"),
                                      QDateTime(QDate(2024, 1, 10), QTime(8, 0)));
        AppNavigation navigation;
        FakeNotificationCenter center;
        center.setAuthorization(NotificationAuthorization::authorized);
        ContactNotifier notifier(&navigation, &center);
        refreshAndWait(notifier, context.get());
        QCOMPARE(center.posts().size(), 1);
        // Plain text here; the desktop layer escapes it for servers that read markup.
        QCOMPARE(center.posts()[0].body,
                 student->fullName() + QStringLiteral(" has had no qualifying contact for over ") + ending);
        // The markup stays as literal text, unescaped.
        QVERIFY(center.posts()[0].body.startsWith(QStringLiteral("<b>Ann & Co</b> Tester")));
    }

    void choosingAPostOpensItsStudent()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        Student* ada = addStudent(*context, QStringLiteral("Ada"), QStringLiteral("Enrolled"));
        AppNavigation navigation;
        FakeNotificationCenter center;
        center.setAuthorization(NotificationAuthorization::authorized);
        ContactNotifier notifier(&navigation, &center);
        refreshAndWait(notifier, context.get());

        QStringList changes;
        connect(&navigation, &AppNavigation::sectionChanged, this,
                [&] { changes << QStringLiteral("section"); });
        connect(&navigation, &AppNavigation::selectedStudentIDChanged, this,
                [&] { changes << QStringLiteral("student"); });
        // Succeeds because this identifier was posted by the refresh above.
        QVERIFY(center.choose(contactID(ada)));
        QCOMPARE(navigation.section(), std::optional(SidebarSection::students));
        QCOMPARE(navigation.selectedStudentID(), std::optional(ada->id()));
        // The section changes before the student is selected, and each signal fires once.
        QCOMPARE(changes, (QStringList{QStringLiteral("section"), QStringLiteral("student")}));
    }

    void choosingWithoutAValidIdChangesNothing_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        // Absent, non-text, non-UUID, braced and empty values are all ignored; only braceless UUID
        // text leads anywhere.
        QTest::newRow("no studentID") << QVariantMap{};
        QTest::newRow("not text") << QVariantMap{{QStringLiteral("studentID"), 42}};
        QTest::newRow("not a UUID") << QVariantMap{
            {QStringLiteral("studentID"), QStringLiteral("student-7")}};
        QTest::newRow("braced") << QVariantMap{
            {QStringLiteral("studentID"), QUuid::createUuid().toString(QUuid::WithBraces)}};
        QTest::newRow("empty") << QVariantMap{{QStringLiteral("studentID"), QString()}};
    }
    void choosingWithoutAValidIdChangesNothing()
    {
        QFETCH(QVariantMap, userInfo);
        AppNavigation navigation;
        FakeNotificationCenter center;
        ContactNotifier notifier(&navigation, &center);
        // No refresh has run; the userInfo passed here decides the outcome.
        center.choose(QStringLiteral("contact-x"), userInfo);
        // Navigation stays at its default dashboard section with no selection.
        QCOMPARE(navigation.section(), std::optional(SidebarSection::dashboard));
        QCOMPARE(navigation.selectedStudentID(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestContactNotifier)
#include "tst_contactnotifier.moc"
