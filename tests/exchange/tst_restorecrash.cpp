// A backup restore killed with SIGKILL at any moment leaves the store either as it was before
// the restore or fully restored: the records reach the disk in one transaction.
//
// The test runs itself as the restoring child (ORVANE_RESTORE_CHILD set): the child opens the
// store, previews the bundle, says "ready", applies and saves. The parent kills it after delays
// spread over the time a whole restore takes, then opens the store and compares its records.

#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "model/Records.h"

#include "Caseload.h"
#include "StudentListFixture.h"
#include "TempStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const char* const childVariable = "ORVANE_RESTORE_CHILD";

QString describe(const QList<qsizetype>& c)
{
    QStringList parts;
    for (qsizetype n : c)
        parts.append(QString::number(n));
    return parts.join(u',');
}

// The child: restore the bundle into the store, telling the parent when the work starts.
int restoreChild()
{
    const QString store = qEnvironmentVariable("ORVANE_RESTORE_STORE");
    const QString bundle = qEnvironmentVariable("ORVANE_RESTORE_BUNDLE");
    auto opened = ModelContext::open(store);
    if (!opened)
        return 2;
    ModelContext& ctx = **opened;
    BackupBundle::Preview preview = BackupBundle::preview(bundle, ctx);
    if (!preview.canApply())
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    const BackupBundle::CalendarStore noCalendar{
        [] { return QList<AcademicEvent>(); },
        [](const QList<AcademicEvent>&) { return Result<void, QString>(); }};
    auto applied = BackupBundle::apply(preview, ctx, QDateTime::currentDateTimeUtc(), noCalendar);
    if (!applied)
        return 4;
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestRestoreCrash : public QObject {
    Q_OBJECT
private slots:
    void killedRestoreLeavesStoreBeforeOrRestored();

private:
    // Copies the prepared store into a fresh folder and runs the child on it; kills it after
    // delayMs unless that is negative. Returns the child's time from "ready" to its end.
    qint64 runChild(const QString& storePath, qint64 delayMs, bool* killedEarly);

    QTemporaryDir m_dir;
    QString m_bundle;
};

qint64 TestRestoreCrash::runChild(const QString& storePath, qint64 delayMs, bool* killedEarly)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("ORVANE_RESTORE_STORE"), storePath);
    env.insert(QStringLiteral("ORVANE_RESTORE_BUNDLE"), m_bundle);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted(30000))
        return -1;
    QByteArray out;
    while (!out.contains("ready\n")) {
        if (!child.waitForReadyRead(60000))
            return -1;
        out += child.readAllStandardOutput();
    }
    QElapsedTimer timer;
    timer.start();
    if (delayMs >= 0) {
        if (delayMs > 0)
            QThread::usleep(quint64(delayMs) * 1000);
        ::kill(pid_t(child.processId()), SIGKILL);
    }
    child.waitForFinished(120000);
    out += child.readAllStandardOutput();
    if (killedEarly)
        *killedEarly = child.exitStatus() == QProcess::CrashExit && !out.contains("done");
    return timer.elapsed();
}

void TestRestoreCrash::killedRestoreLeavesStoreBeforeOrRestored()
{
    QVERIFY(m_dir.isValid());
    // The bundle: a caseload of 300 students, so that the save takes a while.
    m_bundle = m_dir.filePath(QStringLiteral("bundle"));
    {
        TempStore source;
        auto ctx = source.open();
        QVERIFY(ctx);
        caseload::generate(*ctx, {300});
        QVERIFY(ctx->save());
        const BackupBundle::CalendarStore none{[] { return QList<AcademicEvent>(); }, {}};
        auto files = BackupBundle::exportFiles(*ctx, QDateTime::currentDateTimeUtc(), none);
        QVERIFY(files);
        files->remove(BackupBundle::calendarFileName);
        QVERIFY(writeTextFilesToFolder(m_bundle, *files));
    }
    // The store before the restore: a few students of its own.
    const QString original = m_dir.filePath(QStringLiteral("before.store"));
    QList<qsizetype> before;
    {
        auto ctx = ModelContext::open(original);
        QVERIFY(ctx);
        studentlist::insertFixture(**ctx);
        QVERIFY((*ctx)->save());
        before = caseload::recordCounts(**ctx);
    }
    QVERIFY(!QFile::exists(original + QStringLiteral("-wal")) || QFileInfo(original + "-wal").size() == 0);

    int trial = 0;
    const auto freshCopy = [&] {
        const QString folder = m_dir.filePath(QStringLiteral("trial%1").arg(++trial));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/default.store");
        QFile::copy(original, path);
        return path;
    };

    // A whole restore, for its duration and the restored state.
    const QString reference = freshCopy();
    bool killed = false;
    const qint64 duration = runChild(reference, -1, &killed);
    QVERIFY(duration > 0);
    QList<qsizetype> restored;
    {
        auto ctx = ModelContext::open(reference);
        QVERIFY(ctx);
        restored = caseload::recordCounts(**ctx);
    }
    QVERIFY(restored != before);
    QCOMPARE(restored.first(), before.first() + 300);

    // Kills spread over the whole restore (and a little after it).
    int asBefore = 0, asRestored = 0, interrupted = 0;
    constexpr int trials = 14;
    for (int k = 0; k < trials; ++k) {
        const QString path = freshCopy();
        const qint64 delay = duration * k / (trials - 3);
        bool early = false;
        QVERIFY(runChild(path, delay, &early) >= 0);
        interrupted += early ? 1 : 0;
        auto ctx = ModelContext::open(path);
        QVERIFY2(ctx, qPrintable(QStringLiteral("store unreadable after a kill at %1 ms: %2")
                                     .arg(delay)
                                     .arg(ctx ? QString() : ctx.error().text())));
        const QList<qsizetype> now = caseload::recordCounts(**ctx);
        QVERIFY2(now == before || now == restored,
                 qPrintable(QStringLiteral("kill at %1 ms left %2 (before %3, restored %4)")
                                .arg(delay)
                                .arg(describe(now), describe(before), describe(restored))));
        ++(now == before ? asBefore : asRestored);
    }
    qInfo("restore of %lld ms killed %d times: %d left as before, %d fully restored (%d interrupted mid-run)",
          qlonglong(duration), trials, asBefore, asRestored, interrupted);
    QVERIFY(interrupted > 0);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childVariable))
        return restoreChild();
    TestRestoreCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restorecrash.moc"
