// A restore puts the backup's values over stored values that the load could not read, even where
// the backup holds the value shown in their place, and never makes a second record of one whose
// id could not be read: it refuses, naming it.

#include "TamperedStore.h"
#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "model/Records.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace BackupBundle;

namespace {

const QDateTime exportTime(QDate(2026, 3, 4), QTime(15, 9, 26), Qt::UTC);

struct NoCalendar {
    QList<AcademicEvent> events;
    CalendarStore store()
    {
        return {[this] { return events; },
                [this](const QList<AcademicEvent>& list) -> Result<void, QString> {
                    events = list;
                    return {};
                }};
    }
};

// Everything the preview says is wrong, one line each, a table file's messages after its name.
QStringList problems(const Preview& p)
{
    QStringList out = p.readErrors + p.studentRowProblems();
    for (const BundleFilePreview& f : p.files) {
        for (const QString& error : f.errors)
            out.append(f.fileName + u": " + error);
    }
    return out;
}

} // namespace

class TestUnreadableRestore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theBackupsValueGoesOverAnUnreadableOneEqualToIt();
    void aRecordWhoseIdCannotBeReadIsNamedNotAddedAgain_data();
    void aRecordWhoseIdCannotBeReadIsNamedNotAddedAgain();

private:
    // A good backup of the tampered store's records, made before any tampering: Ada's GPA is 0
    // and the call is a meeting, so that the values shown in place of the unreadable ones below
    // are the backup's.
    bool backUp(TamperedStore& store, bool withMicrosoftID = false);
    QString folder() const { return m_dir.filePath(QStringLiteral("Orvane-backup")); }

    QTemporaryDir m_dir;
    NoCalendar m_calendar;
};

void TestUnreadableRestore::init()
{
    QDir(folder()).removeRecursively();
}

bool TestUnreadableRestore::backUp(TamperedStore& store, bool withMicrosoftID)
{
    if (!store.make())
        return false;
    const auto ctx = store.open();
    if (!ctx)
        return false;
    Student* ada = ctx->fetchOrEmpty<Student>().value(0);
    ada->setGpa(Decimal(0));
    if (withMicrosoftID)
        ada->setMsItemID(QStringLiteral("17"));
    ctx->fetchOrEmpty<Interaction>().value(0)->setKind(InteractionKind::meeting);
    if (!ctx->save())
        return false;
    const auto files = exportFiles(*ctx, exportTime, m_calendar.store());
    return files && writeTextFilesToFolder(folder(), *files);
}

void TestUnreadableRestore::theBackupsValueGoesOverAnUnreadableOneEqualToIt()
{
    TamperedStore store;
    QVERIFY(backUp(store));
    QVERIFY(store.tamper("UPDATE Interaction SET kind = 'Garbage', isPlacementConversation = 2;"
                         "UPDATE Student SET gpa = 'abc'"));
    {
        const auto ctx = store.open();
        QVERIFY(ctx);
        Preview p = preview(folder(), *ctx);
        QVERIFY2(p.canApply(), qPrintable(problems(p).join(u'\n')));
        // The student's row is an update: the GPA shown is the backup's, the stored one is not.
        QCOMPARE(p.students->count(StudentImportRow::Action::update), 1);
        const auto applied = apply(p, *ctx, exportTime.addDays(1), m_calendar.store());
        QVERIFY2(applied, qPrintable(applied ? QString() : applied.error().text()));
        QVERIFY(!ctx->hasUnreadableFields());
    }
    QCOMPARE(store.stored("SELECT kind FROM Interaction"), QByteArray("Meeting"));
    QCOMPARE(store.stored("SELECT isPlacementConversation FROM Interaction"), QByteArray("0"));
    QCOMPARE(store.stored("SELECT gpa FROM Student"), QByteArray("0"));
    const auto ctx = store.open();
    QVERIFY(ctx);
    QVERIFY(!ctx->hasUnreadableFields());
    QCOMPARE(ctx->fetchOrEmpty<Interaction>().size(), 1);
}

void TestUnreadableRestore::aRecordWhoseIdCannotBeReadIsNamedNotAddedAgain_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<bool>("withMicrosoftID");
    QTest::addColumn<QString>("message");

    const QString call = QStringLiteral("Interaction of student “Ada Lovelace” on Jan 5, 2025");
    const QString ada = QStringLiteral("Student “Ada Lovelace”");
    QTest::newRow("interaction") << QByteArray("UPDATE Interaction SET id = 'not an id'") << false
                                 << QStringLiteral("interactions.csv: ") +
                                        unreadableIDRestoreMessage(call, QStringLiteral("ID"));
    QTest::newRow("student known by its Orvane ID only")
        << QByteArray("UPDATE Student SET id = 'not an id'") << false
        << studentsFileName + QStringLiteral(": ") +
               unreadableIDRestoreMessage(ada, QStringLiteral("Orvane ID"));
    QTest::newRow("student known by its Microsoft ID too")
        << QByteArray("UPDATE Student SET id = 'not an id'") << true
        << studentsFileName + QStringLiteral(", row 2: ") +
               unreadableIDRestoreMessage(ada, QStringLiteral("Orvane ID"));
}

void TestUnreadableRestore::aRecordWhoseIdCannotBeReadIsNamedNotAddedAgain()
{
    QFETCH(QByteArray, sql);
    QFETCH(bool, withMicrosoftID);
    QFETCH(QString, message);

    TamperedStore store;
    QVERIFY(backUp(store, withMicrosoftID));
    QVERIFY(store.tamper(sql.constData()));
    const auto ctx = store.open();
    QVERIFY(ctx);
    Preview p = preview(folder(), *ctx);
    QVERIFY(!p.canApply());
    QVERIFY2(problems(p).contains(message), qPrintable(problems(p).join(u'\n')));
    QVERIFY(!apply(p, *ctx, exportTime.addDays(1), m_calendar.store()));
    QCOMPARE(ctx->fetchOrEmpty<Interaction>().size(), 1);
    QCOMPARE(ctx->fetchOrEmpty<Student>().size(), 1);
}

QTEST_GUILESS_MAIN(TestUnreadableRestore)
#include "tst_unreadablerestore.moc"
