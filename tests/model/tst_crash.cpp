// A process that keeps saving is killed with SIGKILL; the store it leaves must pass SQLite's
// integrity check and hold every save that had returned.
#include "TempStore.h"
#include "model/Records.h"

#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

#include <cstdio>

namespace {
// Its presence makes main run this executable as the saving child instead of the test; its value
// is the store's path.
const char* const childVariable = "ORVANE_CRASH_CHILD_STORE";

// The child: one student per save, reporting each save once it has returned.
int runChild(const QString& path)
{
    // Exit code 2 means the store did not open and 3 that a save failed; otherwise the loop ends
    // only when the process is killed.
    auto opened = ModelContext::open(path);
    if (!opened)
        return 2;
    ModelContext& ctx = **opened;
    for (int i = 0;; ++i) {
        auto* s = ctx.create<Student>();
        s->setTitle(QString::number(i));
        // The photo grows in 64-byte steps from 0 to 448 bytes and starts over, so saves write
        // rows of differing sizes; save 7, for example, carries 448 bytes.
        s->setPhotoData(QByteArray(64 * (i % 8), char(i)));
        if (!ctx.save())
            return 3;
        // The number is printed only after save() returns and is flushed at once, since stdout to
        // a pipe is buffered; each number the parent reads is a save that must survive.
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
} // namespace

class TestCrash : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLeavesEverySavedRecord()
    {
        TempStore store;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), store.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());

        int lastReported = -1;
        QByteArray pending;
        // Stops once save 150 is reported or no output arrives for ten seconds.
        while (lastReported < 150 && child.waitForReadyRead(10000)) {
            pending += child.readAllStandardOutput();
            const qsizetype end = pending.lastIndexOf('\n');
            if (end < 0)
                continue;
            const QList<QByteArray> lines = pending.left(end).split('\n');
            lastReported = lines.last().toInt();
            pending = pending.mid(end + 1);
        }
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished());
        QVERIFY2(lastReported >= 150, "the child stopped saving");

        sqlite3* db = nullptr;
        // The file is checked through the SQLite C API before the model opens it again.
        QCOMPARE(sqlite3_open(store.path().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), QByteArray("ok"));
        sqlite3_finalize(s);
        sqlite3_close(db);

        auto ctx = store.open();
        QVERIFY(ctx);
        QSet<int> titles;
        for (Student* st : ctx->fetchOrEmpty<Student>())
            titles.insert(st->title().toInt());
        // Saves after the last report may or may not be present; every reported one must be.
        for (int i = 0; i <= lastReported; ++i)
            QVERIFY2(titles.contains(i), qPrintable(QStringLiteral("save %1 is missing").arg(i)));
    }
};

int main(int argc, char* argv[])
{
    // The child skips the application object and the test runner.
    if (qEnvironmentVariableIsSet(childVariable))
        return runChild(qEnvironmentVariable(childVariable));
    QCoreApplication app(argc, argv);
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash.moc"
