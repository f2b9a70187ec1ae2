#include "app/ContextAutosave.h"
#include "app/TerminationSignals.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"
#include "model/Sqlite.h"

#include "TempStore.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <csignal>

namespace {

// The name of the one group as another context reads it from the disk.
QString storedName(const TempStore& store)
{
    auto reader = store.open(ModelContext::LockMode::unlockedForTesting);
    if (!reader)
        return QStringLiteral("(no store)");
    const auto groups = reader->fetchOrEmpty<RequirementGroup>();
    return groups.size() == 1 ? groups.first()->name() : QStringLiteral("(%1 groups)").arg(groups.size());
}

} // namespace

class TestContextAutosave : public QObject {
    Q_OBJECT
private slots:
    // A write left without a save reaches the disk a short while later; what was pending when the
    // automatic save began (the first-launch seed) is saved the same way.
    void pendingChangesReachTheStoreSoonAfter()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        auto* group = context->create<RequirementGroup>(
            QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Core"), 1, 0);
        ContextAutosave autosave(*context);
        QVERIFY(autosave.isScheduled());
        QTRY_VERIFY(!context->hasChanges());
        QCOMPARE(storedName(store), QStringLiteral("Core"));

        group->setName(QStringLiteral("Core courses"));
        QCOMPARE(storedName(store), QStringLiteral("Core"));
        QTRY_VERIFY(!context->hasChanges());
        QCOMPARE(storedName(store), QStringLiteral("Core courses"));
        QVERIFY(!autosave.isScheduled());
        QVERIFY(!autosave.failure());
    }

    // A refused save undoes nothing, is told once with the store's reason and is tried again;
    // the next save that succeeds stores everything and clears the failure.
    void aRefusedSaveKeepsTheChangesAndIsReported()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        auto* group = context->create<RequirementGroup>(
            QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Core"), 1, 0);
        QVERIFY(context->save());
        ContextAutosave autosave(*context);
        QSignalSpy told(&autosave, &ContextAutosave::failureChanged);

        context->setSaveFailureForTesting(true);
        group->setName(QStringLiteral("Core courses"));
        QTRY_COMPARE(told.count(), 1);
        QCOMPARE(autosave.failure(), std::optional<QString>(QStringLiteral(
                                         "Couldn't save changes to the data store: The save was refused.")));
        QVERIFY(context->hasChanges());
        QCOMPARE(group->name(), QStringLiteral("Core courses"));
        QVERIFY(autosave.isScheduled()); // tried again later

        // More edits while it fails are kept too, and the same reason is not told again.
        group->setRequiredCount(3);
        QVERIFY(!autosave.saveNow());
        QCOMPARE(told.count(), 1);

        context->setSaveFailureForTesting(false);
        QVERIFY(autosave.saveNow());
        QCOMPARE(told.count(), 2);
        QVERIFY(!autosave.failure());
        QVERIFY(!context->hasChanges());
        QCOMPARE(storedName(store), QStringLiteral("Core courses"));
    }

    // Another process holding the store's write lock: a save is refused at once as busy instead
    // of stalling the window for SQLite's usual wait, the refusal is told once, the save is tried
    // again every busyRetryInterval, and the first attempt after the lock is released stores it.
    void aBusyStoreIsRefusedAtOnceAndRetriedSoon()
    {
        TempStore store;
        auto context = store.open();
        QVERIFY(context);
        auto* group = context->create<RequirementGroup>(
            QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Core"), 1, 0);
        QVERIFY(context->save());
        ContextAutosave autosave(*context);
        QSignalSpy told(&autosave, &ContextAutosave::failureChanged);

        sqlite::Database other;
        QVERIFY(other.open(store.path(), SQLITE_OPEN_READWRITE));
        QVERIFY(other.exec("BEGIN IMMEDIATE"));

        group->setName(QStringLiteral("Core courses"));
        QElapsedTimer clock;
        clock.start();
        const auto saved = context->save();
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!saved);
        QVERIFY(saved.error().busy);

        clock.restart();
        QVERIFY(!autosave.saveNow());
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(told.count(), 1);
        QVERIFY(autosave.failure()->startsWith(QStringLiteral("Couldn't save changes to the data store: ")));
        QVERIFY(autosave.isScheduled());

        // The timed attempts while the lock is held do not wait for it and tell nothing new.
        QTest::qWait(int(2.5 * ContextAutosave::busyRetryInterval.count()));
        QCOMPARE(told.count(), 1);
        QVERIFY(context->hasChanges());

        QVERIFY(other.exec("ROLLBACK"));
        QTRY_VERIFY_WITH_TIMEOUT(!context->hasChanges(), int(2 * ContextAutosave::busyRetryInterval.count()));
        QCOMPARE(told.count(), 2);
        QVERIFY(!autosave.failure());
        QCOMPARE(storedName(store), QStringLiteral("Core courses"));
        QCOMPARE(context->busyWait(), ModelContext::defaultBusyWait);
    }

    // The session ending or Ctrl+C in a terminal arrives as a Qt signal, not as the end of the process.
    void terminationSignalsArriveAsQtSignals()
    {
        TerminationSignals termination;
        QVERIFY(termination.isActive());
        QSignalSpy received(&termination, &TerminationSignals::received);
        std::raise(SIGTERM);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toInt(), SIGTERM);
        std::raise(SIGHUP);
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.last().first().toInt(), SIGHUP);
    }
};

QTEST_GUILESS_MAIN(TestContextAutosave)
#include "tst_contextautosave.moc"
