#include "app/ContextAutosave.h"
#include "app/views/ContentView.h"
#include "app/views/DetailArea.h"
#include "app/views/MainWindow.h"
#include "app/views/MyApp.h"
#include "app/views/SettingsWindow.h"
#include "app/views/SidebarNavigationRow.h"
#include "app/views/SidebarView.h"
#include "app/views/UnsavedChangesBanner.h"
#include "catalog/views/CatalogCourseCard.h"
#include "catalog/views/CatalogOfferingRow.h"
#include "catalog/views/CatalogView.h"
#include "catalog/views/DegreeRequirementsSettingsView.h"
#include "catalog/views/RequirementGroupCard.h"
#include "model/Catalog.h"
#include "model/Sqlite.h"
#include "ui/ConfirmationBox.h"
#include "ui/Theme.h"

#include "ShownPlaces.h"
#include "TabWalk.h"
#include "TempStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

namespace {

// A store holding one course with one term and one requirement group, opened by the application
// as its own.
struct Store {
    TempStore file;
    QUuid courseId;
    QUuid offeringId;
    QUuid groupId;

    Store()
    {
        auto context = file.open();
        auto* course = context->create<CatalogCourse>(
            QStringLiteral("2025-2026"), QStringLiteral("VORN 5101"), QStringLiteral("Foundations"));
        auto* offering = context->create<CourseOffering>(QStringLiteral("Fall 2025"), QStringLiteral("01"),
                                                         QStringLiteral("Dr. Ames"));
        offering->setCourse(course);
        auto* group = context->create<RequirementGroup>(
            QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Core"), 1, 0);
        group->setCourses({course});
        if (!context->save())
            qFatal("cannot save the test store");
        courseId = course->id();
        offeringId = offering->id();
        groupId = group->id();
    }
    MyApp::StoreOpener opener()
    {
        return [this, home = QThread::currentThread()]() -> Result<std::shared_ptr<ModelContext>, QString> {
            std::shared_ptr<ModelContext> context = file.open();
            if (!context)
                return fail(QStringLiteral("The test store did not open."));
            context->moveToThread(home);
            return context;
        };
    }
    // What a fresh context reads from the disk.
    std::unique_ptr<ModelContext> reopened() const
    {
        return file.open(ModelContext::LockMode::unlockedForTesting);
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Another process's connection holding the store's write lock while it lives.
struct WriteLock {
    sqlite::Database db;
    explicit WriteLock(const QString& path)
    {
        if (!db.open(path, SQLITE_OPEN_READWRITE) || !db.exec("BEGIN IMMEDIATE"))
            qFatal("cannot take the write lock");
    }
    void release() { db.exec("ROLLBACK"); }
};

// The layout requests and paints of one window's widgets while it lives, counted by widget.
class WorkSeen : public QObject {
public:
    explicit WorkSeen(const QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~WorkSeen() override { qApp->removeEventFilter(this); }
    QStringList seen() const
    {
        QStringList out;
        for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
            out << QStringLiteral("%1 × %2").arg(it.key()).arg(it.value());
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool work = event->type() == QEvent::LayoutRequest || event->type() == QEvent::Paint;
        if (work && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window) {
            const QString what =
                event->type() == QEvent::Paint ? QStringLiteral("paint ") : QStringLiteral("layout ");
            ++m_seen[what + ShownPlaces::describe(static_cast<QWidget*>(watched))];
        }
        return false;
    }

private:
    const QWidget* m_window;
    QMap<QString, int> m_seen;
};

QList<AlertBox*> openAlerts()
{
    QList<AlertBox*> alerts;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<AlertBox*>(w); box && box->isVisible())
            alerts.append(box);
    }
    return alerts;
}

} // namespace

class TestInPlaceSaving : public QObject {
    Q_OBJECT

    static void openedAndShown(MyApp& app)
    {
        app.start();
        QTRY_COMPARE(app.state(), MyApp::StoreState::open);
        QVERIFY(QTest::qWaitForWindowActive(app.mainWindow()));
    }
    static CatalogOfferingRow* catalogRow(MyApp& app, const Store& store)
    {
        app.navigation()->setSection(SidebarSection::catalog);
        settle();
        auto* catalog = app.mainWindow()->findChild<CatalogView*>();
        if (!catalog)
            return nullptr;
        catalog->toggleExpanded(store.courseId);
        settle();
        CatalogCourseCard* card = catalog->card(store.courseId);
        return card ? card->row(store.offeringId) : nullptr;
    }

    // The longest reason the store gives for a refused save: the term being edited was deleted by
    // another program. The automatic save is refused with it until the edit is dropped.
    static void refuseWithTheLongestReason(MyApp& app, Store& store, CatalogOfferingRow* row)
    {
        {
            auto other = store.reopened();
            other->remove(other->find<CourseOffering>(store.offeringId));
            QVERIFY(other->save());
        }
        row->instructorField()->setFocus();
        QTest::keyClicks(row->instructorField(), QStringLiteral(" and Dr. Lee"));
        UnsavedChangesBanner* banner = app.mainWindow()->contentView()->unsavedChangesBanner();
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->text(),
                 QStringLiteral("Couldn't save changes to the data store: A changed record is no "
                                "longer in the data store; another program deleted it."));
    }
    // Sizes the window, (1, 1) for the smallest it allows, and the sidebar (0: as it opens).
    static void shape(MainWindow* window, QSize size, int sidebarWidth)
    {
        window->resize(size);
        if (sidebarWidth > 0) {
            auto* split = window->contentView()->findChild<QSplitter*>();
            split->setSizes({sidebarWidth, split->width() - sidebarWidth});
        }
        settle();
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
        QSettings().setValue(QStringLiteral("hasSeenFeatureTour"), true);
    }

    // An instructor typed and left with Tab is stored at once; what is typed and never left (a
    // section, a group's name in the settings) is stored when the application ends.
    void inPlaceEditsReachTheStoreWithoutReturn()
    {
        Store store;
        {
            MyApp app(store.opener());
            openedAndShown(app);
            CatalogOfferingRow* row = catalogRow(app, store);
            QVERIFY(row);
            row->instructorField()->setFocus();
            row->instructorField()->selectAll();
            QTest::keyClicks(row->instructorField(), QStringLiteral("Dr. Vale"));
            QTest::keyClick(row->instructorField(), Qt::Key_Tab);
            QVERIFY(!app.context()->hasChanges());
            QCOMPARE(store.reopened()->find<CourseOffering>(store.offeringId)->instructor(),
                     QStringLiteral("Dr. Vale"));

            // Switching sections loses nothing either.
            row->sectionField()->setFocus();
            QTest::keyClicks(row->sectionField(), QStringLiteral("7"));
            app.navigation()->setSection(SidebarSection::dashboard);
            settle();

            app.openSettings();
            auto* requirements = app.settingsWindow()->findChild<DegreeRequirementsSettingsView*>();
            QVERIFY(requirements);
            RequirementGroupCard* group = requirements->groupCards().first();
            group->nameField()->selectAll();
            QTest::keyClicks(group->nameField(), QStringLiteral("Core courses"));
            QVERIFY(app.context()->hasChanges());
        }
        auto stored = store.reopened();
        const CourseOffering* offering = stored->find<CourseOffering>(store.offeringId);
        QCOMPARE(offering->instructor(), QStringLiteral("Dr. Vale"));
        QCOMPARE(offering->section(), QStringLiteral("017"));
        QCOMPARE(stored->find<RequirementGroup>(store.groupId)->name(), QStringLiteral("Core courses"));
    }

    // A refused automatic save is shown with its reason, and closing the
    // window asks before anything is lost; "Try Again" stores it once the store takes it again.
    void aRefusedAutomaticSaveIsShownAndQuittingAsksFirst()
    {
        Store store;
        MyApp app(store.opener());
        openedAndShown(app);
        CatalogOfferingRow* row = catalogRow(app, store);
        QVERIFY(row);
        UnsavedChangesBanner* banner = app.mainWindow()->contentView()->unsavedChangesBanner();
        QVERIFY(banner->isHidden());

        app.context()->setSaveFailureForTesting(true);
        row->instructorField()->setFocus();
        QTest::keyClicks(row->instructorField(), QStringLiteral(" Jr."));
        QTRY_VERIFY(banner->isVisible());
        QVERIFY(banner->text().contains(
            QStringLiteral("Couldn't save changes to the data store: The save was refused.")));
        QVERIFY(banner->toolTip().startsWith(QStringLiteral("Your latest changes are not saved yet.")));

        QVERIFY(!app.mainWindow()->close());
        AlertBox* question = app.quitQuestion();
        QVERIFY(question);
        QCOMPARE(question->text(), QStringLiteral("Quit without saving?"));
        QVERIFY(question->informativeText().contains(QStringLiteral("The save was refused.")));
        question->button(QMessageBox::Cancel)->click();
        settle();
        QVERIFY(app.mainWindow()->isVisible());
        QCOMPARE(app.context()->find<CourseOffering>(store.offeringId)->instructor(),
                 QStringLiteral("Dr. Ames Jr."));

        app.context()->setSaveFailureForTesting(false);
        banner->tryAgainButton()->click();
        QVERIFY(banner->isHidden());
        QVERIFY(!app.context()->hasChanges());
        QCOMPARE(store.reopened()->find<CourseOffering>(store.offeringId)->instructor(),
                 QStringLiteral("Dr. Ames Jr."));

        // "Quit Anyway" closes without the changes it could not store.
        app.context()->setSaveFailureForTesting(true);
        QTest::keyClicks(row->instructorField(), QStringLiteral("!"));
        QVERIFY(!app.mainWindow()->close());
        QVERIFY(app.quitQuestion());
        confirmationAction(app.quitQuestion())->click();
        settle();
        QVERIFY(app.mainWindow()->close());
    }

    void aRefusedSaveMovesNothingOnTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default window") << QSize(1042, 619);
        QTest::newRow("large window") << QSize(1920, 1040);
    }

    // The banner of a refused save appears while the advisor types into a field: no widget of the
    // window moves or changes size and none of its controls is covered, the field keeps the focus,
    // and the banner shows its whole text and a "Try Again" that Tab reaches and that shows its
    // focus. Going away, it moves nothing either.
    void aRefusedSaveMovesNothingOnTheWindow()
    {
        QFETCH(QSize, size);
        // The course's terms open at once, so the places noted are the ones they keep.
        Theme::setReduceMotion(true);
        const auto motion = qScopeGuard([] { Theme::setReduceMotion(false); });
        Store store;
        MyApp app(store.opener());
        openedAndShown(app);
        MainWindow* window = app.mainWindow();
        window->resize(size);
        CatalogOfferingRow* row = catalogRow(app, store);
        QVERIFY(row);
        UnsavedChangesBanner* banner = window->contentView()->unsavedChangesBanner();
        QLineEdit* field = row->instructorField();
        field->setFocus();
        settle();
        // The sidebar's scroller ends above the notice: it, its viewport and the list in it get
        // shorter, and nothing in them moves.
        auto* sidebarScroller = window->contentView()->sidebar()->findChild<QScrollArea*>();
        const auto places = [&] {
            auto shown = ShownPlaces::of(window, banner);
            shown.remove(sidebarScroller);
            shown.remove(sidebarScroller->viewport());
            shown.remove(sidebarScroller->widget());
            return shown;
        };
        const auto before = places();

        app.context()->setSaveFailureForTesting(true);
        QTest::keyClicks(field, QStringLiteral(" and Dr. Lee"));
        QTRY_VERIFY(banner->isVisible());
        settle();
        const QStringList moved = ShownPlaces::moved(before, places());
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u'\n')));
        const QStringList covered = ShownPlaces::coveredBy(banner, window);
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(u'\n')));
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(banner->text().contains(QStringLiteral("The save was refused.")));
        const QRect shown(banner->mapTo(window, QPoint(0, 0)), banner->size());
        QVERIFY(window->rect().contains(shown));
        auto* message = banner->findChild<QLabel*>(QStringLiteral("errorText"));
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
        QVERIFY(banner->rect().contains(
            QRect(banner->tryAgainButton()->mapTo(banner, QPoint(0, 0)), banner->tryAgainButton()->size())));

        // By keyboard: from the sidebar's selected row, Tab reaches "Try Again", drawn focused.
        QPushButton* tryAgain = banner->tryAgainButton();
        const QImage unfocused = TabWalk::shownAround(tryAgain);
        window->contentView()->sidebar()->row(SidebarSection::catalog)->setFocus(Qt::TabFocusReason);
        QCOMPARE(TabWalk::reached({tryAgain}, 3), QList<QWidget*>{tryAgain});
        tryAgain->setFocus(Qt::TabFocusReason);
        QVERIFY(TabWalk::shownAround(tryAgain) != unfocused);

        field->setFocus();
        settle();
        const auto withBanner = places();
        app.context()->setSaveFailureForTesting(false);
        QTest::mouseClick(tryAgain, Qt::LeftButton);
        QVERIFY(banner->isHidden());
        settle();
        const QStringList movedBack = ShownPlaces::moved(withBanner, places());
        QVERIFY2(movedBack.isEmpty(), qPrintable(movedBack.join(u'\n')));
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void aNoticeCoversNoControl_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("sidebarWidth");
        QTest::newRow("smallest window") << QSize(1, 1) << 0;
        QTest::newRow("smallest window, narrowest sidebar") << QSize(1, 1) << 190;
        QTest::newRow("default window") << QSize(1042, 619) << 0;
        QTest::newRow("large window, narrowest sidebar") << QSize(1920, 1040) << 190;
    }

    // With the longest reason the store gives, the notice at the foot of the sidebar covers no
    // control at any size the window allows, and the Settings row stays whole in sight, where a
    // click on it reaches it.
    void aNoticeCoversNoControl()
    {
        QFETCH(QSize, size);
        QFETCH(int, sidebarWidth);
        Theme::setReduceMotion(true);
        const auto motion = qScopeGuard([] { Theme::setReduceMotion(false); });
        Store store;
        MyApp app(store.opener());
        openedAndShown(app);
        MainWindow* window = app.mainWindow();
        shape(window, size, sidebarWidth);
        if (size == QSize(1, 1))
            QCOMPARE(window->contentView()->height(), 600);
        CatalogOfferingRow* row = catalogRow(app, store);
        QVERIFY(row);
        refuseWithTheLongestReason(app, store, row);
        settle();

        UnsavedChangesBanner* banner = window->contentView()->unsavedChangesBanner();
        const QStringList covered = ShownPlaces::coveredBy(banner, window);
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(u'\n')));
        QVERIFY(window->rect().contains(QRect(banner->mapTo(window, QPoint(0, 0)), banner->size())));
        auto* message = banner->findChild<QLabel*>(QStringLiteral("errorText"));
        QVERIFY(message->height() >= message->heightForWidth(message->width()));

        SidebarNavigationRow* settings = window->contentView()->sidebar()->settingsButton();
        QCOMPARE(settings->visibleRegion().boundingRect(), settings->rect());
        const QPoint middle = settings->mapTo(window, settings->rect().center());
        QWidget* hit = window->childAt(middle);
        QVERIFY2(hit == settings || settings->isAncestorOf(hit), qPrintable(ShownPlaces::describe(hit)));
    }

    void anIdleWindowDoesNoWork_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no notice") << false << QSize(1, 1);
        QTest::newRow("notice, smallest window") << true << QSize(1, 1);
        QTest::newRow("notice, default window") << true << QSize(1042, 619);
        QTest::newRow("notice, large window") << true << QSize(1920, 1040);
    }

    // Nothing lays itself out or paints again while nothing changes, the notice of a refused save
    // shown or not.
    void anIdleWindowDoesNoWork()
    {
        QFETCH(bool, notice);
        QFETCH(QSize, size);
        Theme::setReduceMotion(true);
        const auto motion = qScopeGuard([] { Theme::setReduceMotion(false); });
        Store store;
        MyApp app(store.opener());
        openedAndShown(app);
        MainWindow* window = app.mainWindow();
        shape(window, size, 0);
        CatalogOfferingRow* row = catalogRow(app, store);
        QVERIFY(row);
        if (notice)
            refuseWithTheLongestReason(app, store, row);
        // No caret blinks: the focus is on the sidebar's row.
        window->contentView()->sidebar()->row(SidebarSection::catalog)->setFocus();
        QTest::qWait(300);

        const WorkSeen work(window);
        QTest::qWait(500);
        QVERIFY2(work.seen().isEmpty(), qPrintable(work.seen().join(u'\n')));
        QCOMPARE(window->contentView()->unsavedChangesBanner()->isVisible(), notice);
    }

    // Each notice of a refused save goes once what it reports is stored, whichever save stores it:
    // the Requirements tab's line when the automatic save gets through, the main window's notice
    // when the tab's own save does.
    void everyNoticeGoesOnceItsSaveHasGoneThrough()
    {
        Store store;
        MyApp app(store.opener());
        openedAndShown(app);
        UnsavedChangesBanner* banner = app.mainWindow()->contentView()->unsavedChangesBanner();
        app.openSettings();
        QVERIFY(QTest::qWaitForWindowActive(app.settingsWindow()));
        auto* requirements = app.settingsWindow()->findChild<DegreeRequirementsSettingsView*>();
        QVERIFY(requirements);
        QLineEdit* name = requirements->groupCards().first()->nameField();

        auto lock = std::make_unique<WriteLock>(store.file.path());
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral(" courses"));
        QTest::keyClick(name, Qt::Key_Tab);
        settle();
        QCOMPARE(requirements->errorText(),
                 QStringLiteral("Couldn't save changes to the data store: database is locked"));
        lock->release();
        lock.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!app.context()->hasChanges(),
                                 int(3 * ContextAutosave::busyRetryInterval.count()));
        QCOMPARE(requirements->errorText(), QString());
        QVERIFY(banner->isHidden());
        QCOMPARE(store.reopened()->find<RequirementGroup>(store.groupId)->name(),
                 QStringLiteral("Core courses"));

        app.context()->setSaveFailureForTesting(true);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("!"));
        QTRY_VERIFY(banner->isVisible());
        app.context()->setSaveFailureForTesting(false);
        QTest::keyClick(name, Qt::Key_Tab);
        QVERIFY(!app.context()->hasChanges());
        QVERIFY(banner->isHidden());
        QCOMPARE(requirements->errorText(), QString());
    }

    // While another process holds the store's write lock, leaving an edited field neither stalls
    // the window nor opens an alert: the edit stays pending, the banner tells it once, and the
    // first retry after the lock is released stores it.
    void aBusyStoreIsShownOnceAndStoredWhenFree()
    {
        Store store;
        MyApp app(store.opener());
        openedAndShown(app);
        CatalogOfferingRow* row = catalogRow(app, store);
        QVERIFY(row);
        UnsavedChangesBanner* banner = app.mainWindow()->contentView()->unsavedChangesBanner();
        QSignalSpy told(app.autosave(), &ContextAutosave::failureChanged);

        WriteLock lock(store.file.path());
        row->instructorField()->setFocus();
        row->instructorField()->selectAll();
        QTest::keyClicks(row->instructorField(), QStringLiteral("Dr. Vale"));
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(row->instructorField(), Qt::Key_Tab);
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(QApplication::focusWidget(), row->instructorField()->nextInFocusChain());
        QTRY_VERIFY(banner->isVisible());
        QTest::qWait(int(2.5 * ContextAutosave::busyRetryInterval.count()));
        QVERIFY(openAlerts().isEmpty());
        QCOMPARE(told.count(), 1);
        QVERIFY(app.context()->hasChanges());

        lock.release();
        QTRY_VERIFY_WITH_TIMEOUT(banner->isHidden(), int(2 * ContextAutosave::busyRetryInterval.count()));
        QVERIFY(!app.context()->hasChanges());
        QCOMPARE(store.reopened()->find<CourseOffering>(store.offeringId)->instructor(),
                 QStringLiteral("Dr. Vale"));
    }

    // A termination signal while another process holds the write lock ends the run after one
    // attempt to save, not one for each step of the way out.
    void aTerminationSignalTriesToSaveOnce()
    {
        Store store;
        QElapsedTimer clock;
        const std::chrono::milliseconds wait(1500);
        {
            MyApp app(store.opener());
            openedAndShown(app);
            CatalogOfferingRow* row = catalogRow(app, store);
            QVERIFY(row);
            app.context()->setBusyWait(wait);
            WriteLock lock(store.file.path());
            row->instructorField()->setFocus();
            QTest::keyClicks(row->instructorField(), QStringLiteral(" Jr."));

            QTimer::singleShot(0, &app, &MyApp::endOnTermination);
            QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
            clock.start();
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        // One attempt waits its 1.5 s; a second would make it at least 3 s, whatever else the
        // machine is doing meanwhile.
        QVERIFY2(clock.elapsed() < 2 * wait.count(), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(store.reopened()->find<CourseOffering>(store.offeringId)->instructor(),
                 QStringLiteral("Dr. Ames"));
    }

    // Ended by a termination signal while the store refuses the save, the application still
    // quits: closing the window on the way out must not stop to ask a question nobody answers.
    void aTerminationSignalQuitsEvenWhenTheSaveIsRefused()
    {
        Store store;
        MyApp app(store.opener());
        openedAndShown(app);
        CatalogOfferingRow* row = catalogRow(app, store);
        QVERIFY(row);
        app.context()->setSaveFailureForTesting(true);
        row->instructorField()->setFocus();
        QTest::keyClicks(row->instructorField(), QStringLiteral(" Jr."));

        QTimer::singleShot(0, &app, &MyApp::endOnTermination);
        // Were the quit stopped, the loop would run on until this ends it with another code.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!app.quitQuestion());
        QVERIFY(!app.mainWindow()->isVisible());
    }
};

QTEST_MAIN(TestInPlaceSaving)
#include "tst_inplacesaving.moc"
