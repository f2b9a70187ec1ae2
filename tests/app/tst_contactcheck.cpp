/*
 * Tests the contact-check timer and the sidebar badge counts. The first test drives
 * ContactCheckSchedule with a refresh callback that keeps its completion function pending, so the
 * test decides when each refresh finishes. The second test builds students in a temporary store
 * and checks which of them countSidebarBadges counts as needing contact.
 */
#include "app/ContactCheckSchedule.h"
#include "app/SidebarCounting.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/StudyPlan.h"

#include "TempStore.h"

#include <QTest>

using namespace std::chrono_literals;

class TestContactCheck : public QObject {
    Q_OBJECT

private slots:
    // Trace with a 10 ms interval: start runs a refresh at once (1). During 60 ms without
    // finishing, nothing else starts (still 1). A second start is held back until the first
    // refresh finishes, then runs immediately (2). Finishing that one schedules the next a full
    // interval later (3). After stop, finishing the last refresh starts nothing.
    void asyncRefreshesNeverOverlapAndPauseAfterFinishing()
    {
        ContactCheckSchedule check;
        check.setInterval(10ms);
        int started = 0;
        std::function<void()> pending;
        // Each refresh receives a finished callback. Until it is called, the schedule treats the
        // refresh as still running.
        check.setAsyncRefresh([&](const QDateTime&, std::function<void()> finished) {
            QVERIFY(!pending); // never two at once
            ++started;
            pending = std::move(finished);
        });
        check.start();
        QCOMPARE(started, 1);
        QTest::qWait(60); // the interval passes while the refresh is still running
        QCOMPARE(started, 1);

        // Shown again while refreshing: the fresh refresh follows the running one.
        check.start();
        QCOMPARE(started, 1);
        std::exchange(pending, {})();
        QCOMPARE(started, 2);
        std::exchange(pending, {})();
        QTRY_COMPARE(started, 3); // then one interval later

        check.stop();
        std::exchange(pending, {})();
        QTest::qWait(60);
        QCOMPARE(started, 3);
        QVERIFY(!check.isRunning());
    }

    // Of five students, only the "Enrolled" and the "active" ones created long ago are counted.
    // The graduate, the student created five days ago and the student on approved leave since
    // yesterday are left out, giving 2. The single open advising matter gives tracker 1.
    void needsContactCountsOverdueEnrolledStudentsOnly()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
        auto student = [&](const QString& status, const QDateTime& created) {
            Student* s = context->create<Student>();
            s->setStudentStatus(status);
            s->setLocalCreated(created);
            return s;
        };
        const QDateTime longAgo(QDate(2024, 12, 1), QTime(9, 0));
        student(QStringLiteral("Enrolled"), longAgo);
        student(QStringLiteral("active"), longAgo);
        student(QStringLiteral("Graduated"), longAgo);
        student(QStringLiteral("Enrolled"), now.addDays(-5)); // not due yet
        Student* paused = student(QStringLiteral("Enrolled"), longAgo);
        LeavePeriod* leave = context->create<LeavePeriod>();
        leave->setStatus(LeaveStatus::approved);
        leave->setApprovedStart(now.addDays(-1));
        leave->setStudent(paused);
        context->create<AdvisingMatter>(QStringLiteral("Open"), MatterCategory::other);

        const SidebarCounts counts = countSidebarBadges(*context, now);
        QCOMPARE(counts.needsContact, 2);
        QCOMPARE(counts.tracker, 1);
    }
};

QTEST_GUILESS_MAIN(TestContactCheck)
#include "tst_contactcheck.moc"
