#include "app/SidebarCounting.h"
#include "app/StoreOpening.h"
#include "model/Advising.h"
#include "model/Catalog.h"
#include "model/ModelContext.h"
#include "model/Student.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace {
QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class TestStoreOpening : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    void firstLaunchCreatesAndSeedsOnce()
    {
        {
            auto opened = openApplicationStore();
            QVERIFY(opened);
            QCOMPARE(*(*opened)->fetchCount<CatalogCourse>(), 13);
            QVERIFY((*opened)->hasChanges()); // the seed waits for the automatic save
            QCOMPARE(countSidebarBadges(**opened, QDateTime::currentDateTime()).tracker, 0);
            QVERIFY((*opened)->save());
        }
        auto reopened = openApplicationStore();
        QVERIFY(reopened);
        QCOMPARE(*(*reopened)->fetchCount<CatalogCourse>(), 13); // not seeded twice
    }

    void unreadableStoreFailsAndIsLeftUntouched()
    {
        const QString path = ModelContext::defaultStorePath();
        QFile::remove(path);
        {
            QFile foreign(path);
            QVERIFY(foreign.open(QIODevice::WriteOnly));
            foreign.write("this is not a database, but someone's data");
        }
        const QByteArray before = digest(path);
        auto opened = openApplicationStore();
        QVERIFY(!opened);
        QVERIFY(!opened.error().isEmpty());
        QCOMPARE(digest(path), before);
        QVERIFY(QFile::remove(path));
        QVERIFY(openApplicationStore()); // the cause removed, opening succeeds
    }

    // Opened on a worker thread, the context is handed to the thread that uses it: its change
    // notification (the seed's included) arrives there.
    void openedOnAWorkerThreadServesTheMainThread()
    {
        QFile::remove(ModelContext::defaultStorePath());
        std::optional<Result<std::shared_ptr<ModelContext>, QString>> opened;
        QThread* main = QThread::currentThread();
        QThread* worker = QThread::create([&, main] { opened = openApplicationStore(main); });
        worker->start();
        QVERIFY(worker->wait(20000));
        delete worker;
        QVERIFY(opened && *opened);
        ModelContext& context = **opened.value();
        QCOMPARE(context.thread(), main);
        QSignalSpy changed(&context, &ModelContext::changed);
        context.create<Student>();
        QTRY_VERIFY(changed.count() >= 1);
    }

    void trackerCountsOpenMatters()
    {
        QFile::remove(ModelContext::defaultStorePath());
        auto opened = openApplicationStore();
        QVERIFY(opened);
        ModelContext& context = **opened;
        for (MatterStatus status : allCases<MatterStatus>())
            context.create<AdvisingMatter>(title(status), MatterCategory::other)->setStatus(status);
        // open, in progress and waiting count; resolved and cancelled do not
        QCOMPARE(countSidebarBadges(context, QDateTime::currentDateTime()).tracker, 3);
    }
};

QTEST_GUILESS_MAIN(TestStoreOpening)
#include "tst_storeopening.moc"
