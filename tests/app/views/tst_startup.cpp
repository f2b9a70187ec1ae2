#include "app/AppUpdater.h"
#include "app/views/AboutWindow.h"
#include "app/views/AppCommands.h"
#include "app/views/AppIcon.h"
#include "app/views/ContentView.h"
#include "app/views/DetailArea.h"
#include "app/views/GeneralSettingsView.h"
#include "app/views/MainWindow.h"
#include "app/views/MyApp.h"
#include "app/views/OpeningView.h"
#include "app/views/QuickAddWindow.h"
#include "app/views/SectionScreens.h"
#include "app/views/SettingsWindow.h"
#include "app/views/SidebarNavigationRow.h"
#include "app/views/SidebarView.h"
#include "app/views/StackedSection.h"
#include "app/views/StoreFailureView.h"
#include "app/views/StudentDestination.h"
#include "app/views/UpdatesSettingsView.h"
#include "exchange/views/ImportExportView.h"
#include "interactions/views/QuickAddView.h"
#include "model/Parallel.h"
#include "model/StoreError.h"
#include "model/Student.h"
#include "platform/UpdateFeedChecker.h"
#include "students/views/StudentEditorView.h"
#include "ui/ConfirmationBox.h"
#include "ui/GrowingTextEdit.h"
#include "ui/SearchField.h"

#include "ShownText.h"
#include "TempStore.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

// Opens the store with whatever outcome the test sets next (the opener runs on the opening's
// worker thread). A success opens an empty store of the test's own and hands its context to the
// application's thread, as the application's opening does. With `held`, each opening waits until
// the test releases it.
struct FakeStore {
    QList<std::optional<QString>> outcomes; // none = success, text = failure with that text
    std::atomic<int> opens = 0;
    bool held = false;
    QSemaphore release;
    TempStore file;

    MyApp::StoreOpener opener()
    {
        return [this, home = QThread::currentThread()]() -> Result<std::shared_ptr<ModelContext>, QString> {
            ++opens;
            if (held)
                release.acquire();
            const auto outcome = outcomes.isEmpty() ? std::nullopt : outcomes.takeFirst();
            if (outcome)
                return fail(*outcome);
            std::shared_ptr<ModelContext> context = file.open();
            if (!context)
                return fail(QStringLiteral("The test store did not open."));
            context->moveToThread(home);
            return context;
        };
    }
};

class TestStartup : public QObject {
    Q_OBJECT

    static void openedAndShown(MyApp& app)
    {
        app.start();
        QTRY_COMPARE(app.state(), MyApp::StoreState::open);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    }
    void init()
    {
        // Every test but the first-run one behaves as a returning user.
        QSettings().setValue(QStringLiteral("hasSeenFeatureTour"), true);
    }

    void failureScreenKeepsOldErrorUntilTheRetryOutcome()
    {
        FakeStore store;
        store.outcomes = {QStringLiteral("The disk is full."), QStringLiteral("Permission denied."),
                          std::nullopt};
        MyApp app(store.opener());
        QVERIFY(qobject_cast<OpeningView*>(app.mainWindow()->centralWidget()));
        QVERIFY(!app.commands()->newStudent()->isEnabled());

        app.start();
        QTRY_COMPARE(app.state(), MyApp::StoreState::failed);
        StoreFailureView* failure = app.mainWindow()->failureView();
        QVERIFY(failure);
        QCOMPARE(failure->error(), QStringLiteral("The disk is full."));
        QCOMPARE(app.mainWindow()->centralWidget(), failure);
        QVERIFY(failure->findChild<QLabel*>()); // the fixed texts are present
        const auto labels = failure->findChildren<QLabel*>();
        const bool hasFixedText = std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
            return l->text() ==
                   QStringLiteral("Your existing data has not been replaced. Check available disk space "
                                  "and access to your data, then try again.");
        });
        QVERIFY(hasFixedText);
        QVERIFY(!app.commands()->newStudent()->isEnabled());
        QVERIFY(!app.commands()->go(SidebarSection::students)->isEnabled());
        QVERIFY(app.commands()->quickAdd()->isEnabled());

        // The Quick Add window shows the same error.
        app.openWindow(QStringLiteral("quick-add"));
        auto* quickAddError = app.quickAddWindow()->findChild<QLabel*>(QStringLiteral("storeError"));
        QVERIFY(quickAddError);
        QCOMPARE(quickAddError->text(), QStringLiteral("The disk is full."));
        // Settings say the data could not be opened, not that it is opening.
        app.openSettings();
        QVERIFY(app.settingsWindow()->isStoreFailed());

        QSignalSpy outcomes(&app, &MyApp::storeStateChanged);
        failure->tryAgainButton()->click();
        QTRY_COMPARE(outcomes.count(), 1);
        QCOMPARE(app.state(), MyApp::StoreState::failed);
        QCOMPARE(app.mainWindow()->failureView(), failure); // same screen, new text
        QCOMPARE(failure->error(), QStringLiteral("Permission denied."));

        failure->tryAgainButton()->click();
        QTRY_COMPARE(outcomes.count(), 2);
        QCOMPARE(app.state(), MyApp::StoreState::open);
        QCOMPARE(app.storeError(), std::nullopt);
        QVERIFY(app.mainWindow()->contentView());
        QVERIFY(app.settingsWindow()->isStoreReady());
        QVERIFY(app.commands()->newStudent()->isEnabled());
        QVERIFY(app.commands()->go(SidebarSection::importExport)->isEnabled());
        QCOMPARE(store.opens.load(), 3);
        app.openContainer(); // once open, the store stays open
        QVERIFY(!app.isOpening());
        QCOMPARE(store.opens.load(), 3);
    }

    // The store opens on a worker thread: the window goes on handling events (the opening
    // indicator keeps moving), a second request while it runs starts nothing, and the outcome
    // arrives on the main thread.
    // A store that cannot be opened is named with its path and the system's reason, every line of
    // it, on the failure screen of the window at its default size and in the Quick Add window.
    void storeErrorIsShownWhole()
    {
        FakeStore store;
        const QString error =
            StoreError{StoreError::Kind::CannotOpen, ShownText::longPath() + QStringLiteral("/default.store"),
                       QStringLiteral("unable to open database file")}
                .text();
        store.outcomes = {error};
        MyApp app(store.opener());
        app.start();
        QTRY_COMPARE(app.state(), MyApp::StoreState::failed);
        app.mainWindow()->resize(1042, 600);
        app.mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
        app.openWindow(QStringLiteral("quick-add"));
        QVERIFY(QTest::qWaitForWindowExposed(app.quickAddWindow()));
        for (QWidget* window : QList<QWidget*>{app.mainWindow(), app.quickAddWindow()}) {
            auto* label = window->findChild<QLabel*>(QStringLiteral("storeError"));
            QVERIFY(label);
            QCOMPARE(label->text(), error);
            QTRY_VERIFY2(ShownText::whyNotWhole(label).isEmpty(), qPrintable(ShownText::whyNotWhole(label)));
        }
    }

    void openingLeavesTheWindowResponsive()
    {
        FakeStore store;
        store.held = true;
        store.outcomes = {QStringLiteral("The disk is full."), std::nullopt};
        MyApp app(store.opener());
        app.start();
        QTRY_VERIFY(app.isOpening());
        QTimer tick;
        QSignalSpy ticks(&tick, &QTimer::timeout);
        tick.start(20);
        QTRY_VERIFY(ticks.count() >= 5); // the event loop runs while the opener waits
        QCOMPARE(app.state(), MyApp::StoreState::opening);
        QVERIFY(qobject_cast<OpeningView*>(app.mainWindow()->centralWidget()));
        app.openContainer();
        store.release.release();
        QTRY_COMPARE(app.state(), MyApp::StoreState::failed);
        QCOMPARE(store.opens.load(), 1);

        // Try Again keeps the failure screen up while it runs.
        app.mainWindow()->failureView()->tryAgainButton()->click();
        QTRY_VERIFY(app.isOpening());
        QTest::qWait(50);
        QVERIFY(app.mainWindow()->failureView());
        QCOMPARE(app.state(), MyApp::StoreState::failed);
        store.release.release();
        QTRY_COMPARE(app.state(), MyApp::StoreState::open);
        QCOMPARE(store.opens.load(), 2);
    }

    // When the system refuses a thread for the opening, the store opens on the application's own
    // thread instead of never.
    void storeOpensWhenNoThreadCanStart()
    {
        FakeStore store;
        ThreadStartsRefused refused;
        MyApp app(store.opener());
        openedAndShown(app);
        QCOMPARE(store.opens.load(), 1);
        QVERIFY(!app.isOpening());
        QVERIFY(app.mainWindow()->contentView());
    }

    void contentShownStartsTheContactCheck()
    {
        FakeStore store;
        MyApp app(store.opener());
        openedAndShown(app);
        QVERIFY(app.contactCheck()->isRunning());
        app.mainWindow()->contentView()->hide();
        QVERIFY(!app.contactCheck()->isRunning());
    }

    void tourOpensOnFirstRunOnly()
    {
        QSettings().remove(QStringLiteral("hasSeenFeatureTour"));
        {
            FakeStore store;
            MyApp app(store.opener());
            app.start();
            QTRY_COMPARE(app.state(), MyApp::StoreState::open);
            QVERIFY(app.featureTourWindow());
            QTRY_VERIFY(app.featureTourWindow()->isVisible());
            QCOMPARE(QSettings().value(QStringLiteral("hasSeenFeatureTour")).toBool(), true);
        }
        FakeStore store;
        MyApp again(store.opener());
        openedAndShown(again);
        QVERIFY(!again.featureTourWindow());
    }

    void windowsAreSingleAndRaised()
    {
        FakeStore store;
        MyApp app(store.opener());
        app.openWindow(QStringLiteral("quick-add"));
        QuickAddWindow* first = app.quickAddWindow();
        QVERIFY(qobject_cast<OpeningView*>(first->content())); // store not open yet
        app.commands()->quickAdd()->trigger();
        QCOMPARE(app.quickAddWindow(), first);
        app.commands()->featureTour()->trigger();
        FeatureTourWindow* tour = app.featureTourWindow();
        QVERIFY(tour && tour->isVisible());
        app.openWindow(QStringLiteral("feature-tour"));
        QCOMPARE(app.featureTourWindow(), tour);
    }

    void quitAndCloseWindowWorkFromEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* window : {"settings", "about", "feature-tour", "quick-add"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    // Ctrl+W closes the window of its own that has the focus; Ctrl+Q quits from it as from the
    // main window.
    void quitAndCloseWindowWorkFromEveryWindow()
    {
        QFETCH(QString, window);
        FakeStore store;
        MyApp app(store.opener());
        openedAndShown(app);
        const auto open = [&]() -> QWidget* {
            if (window == QLatin1String("settings")) {
                app.openSettings();
                return app.settingsWindow();
            }
            if (window == QLatin1String("about")) {
                app.commands()->about()->trigger();
                return app.aboutWindow();
            }
            app.openWindow(window);
            return window == QLatin1String("quick-add") ? static_cast<QWidget*>(app.quickAddWindow())
                                                        : app.featureTourWindow();
        };
        const auto press = [](QWidget* shown, Qt::Key key) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == shown ? focus : shown, key, Qt::ControlModifier);
        };

        QPointer<QWidget> shown = open();
        QVERIFY(shown);
        QTRY_COMPARE(QApplication::activeWindow(), shown.data());
        press(shown, Qt::Key_W);
        // Closed, and gone (each of these windows is deleted on close).
        QTRY_VERIFY(!shown);
        QVERIFY(app.mainWindow()->isVisible());

        shown = open();
        QTRY_COMPARE(QApplication::activeWindow(), shown.data());
        QTimer::singleShot(0, shown, [&] { press(shown, Qt::Key_Q); });
        // Were the key lost, the loop would run on until this ends it with another code.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!app.mainWindow()->isVisible());
    }

    void quitWorksRightAfterASheetCloses_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("dismissed") << false;
    }

    // Ctrl+Q pressed right after a sheet closes quits, also before the window under the sheet is
    // active again: the window manager's word that it is may come after the key, and until then
    // no window of the application is active (as on the offscreen platform, which sends none).
    void quitWorksRightAfterASheetCloses()
    {
        QFETCH(bool, save);
        FakeStore store;
        MyApp app(store.opener());
        openedAndShown(app);
        MainWindow* window = app.mainWindow();
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        app.commands()->newStudent()->trigger();
        QTRY_VERIFY(qobject_cast<StudentEditorView*>(QApplication::activeModalWidget()));
        QPointer<StudentEditorView> sheet =
            qobject_cast<StudentEditorView*>(QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::activeWindow(), sheet.data());
        if (save) {
            QLineEdit* first = sheet->textField(QStringLiteral("First Name"));
            QVERIFY(first);
            first->setFocus();
            QTest::keyClicks(first, QStringLiteral("Ada"));
            QTest::keyClick(first, Qt::Key_Return);
        } else {
            QTest::keyClick(sheet, Qt::Key_Escape);
        }
        QVERIFY(!sheet || !sheet->isVisible());
        QVERIFY(!QApplication::activeWindow());
        QWidget* focus = window->focusWidget();
        QTimer::singleShot(0, window,
                           [&] { QTest::keyClick(focus ? focus : window, Qt::Key_Q, Qt::ControlModifier); });
        // Were the key lost, the loop would run on until this ends it with another code.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window->isVisible());
        if (save)
            QCOMPARE(app.context()->fetchOrEmpty<Student>().size(), 1);
    }

    void quittingAsksWhileQuickAddHoldsAnEntry_data()
    {
        QTest::addColumn<QString>("typedInto");
        QTest::addColumn<QString>("quitBy");
        QTest::newRow("title, Ctrl+Q in Quick Add") << QStringLiteral("title") << QStringLiteral("Ctrl+Q");
        QTest::newRow("description, main window closed")
            << QStringLiteral("description") << QStringLiteral("close");
    }

    // Quitting while Quick Add holds a typed title or description does not drop it: the quit is
    // held back and asks over that window. Cancel keeps the window with its text and the run;
    // "Quit Anyway" quits. (An empty Quick Add quits at once:
    // quitAndCloseWindowWorkFromEveryWindow.)
    void quittingAsksWhileQuickAddHoldsAnEntry()
    {
        QFETCH(QString, typedInto);
        QFETCH(QString, quitBy);
        FakeStore store;
        MyApp app(store.opener());
        openedAndShown(app);
        app.openWindow(QStringLiteral("quick-add"));
        QPointer<QuickAddWindow> window = app.quickAddWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window.data());
        auto* form = qobject_cast<QuickAddView*>(window->content());
        QVERIFY(form);
        QWidget* field = typedInto == QLatin1String("title") ? static_cast<QWidget*>(form->titleEdit())
                                                             : form->descriptionEdit();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Advising call"));
        const auto typed = [&] {
            return typedInto == QLatin1String("title") ? form->titleEdit()->text()
                                                       : form->descriptionEdit()->toPlainText();
        };
        const auto tryToQuit = [&] {
            QWidget* focus = QApplication::focusWidget();
            if (quitBy == QLatin1String("Ctrl+Q"))
                QTest::keyClick(focus ? focus : window.data(), Qt::Key_Q, Qt::ControlModifier);
            else
                QVERIFY(!app.mainWindow()->close());
        };

        tryToQuit();
        QPointer<AlertBox> question = app.quitQuestion();
        QVERIFY(question);
        QCOMPARE(question->text(), QStringLiteral("Quit without saving the interaction?"));
        QCOMPARE(question->parentWidget(), window.data());
        // Asked again, the question already open comes forward: no second one.
        tryToQuit();
        QCOMPARE(app.quitQuestion(), question.data());

        question->button(QMessageBox::Cancel)->click();
        QCoreApplication::processEvents();
        QVERIFY(window && window->isVisible());
        QVERIFY(app.mainWindow()->isVisible());
        QCOMPARE(typed(), QStringLiteral("Advising call"));
        QVERIFY(!app.quitQuestion());

        tryToQuit();
        QVERIFY(app.quitQuestion());
        QTimer::singleShot(0, &app, [&] { confirmationAction(app.quitQuestion())->click(); });
        // Were the quit stopped, the loop would run on until this ends it with another code.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window);
        QVERIFY(!app.mainWindow()->isVisible());
    }

    void settingsWindowWaitsForTheStoreThenOffersItsTabs()
    {
        FakeStore store;
        MyApp app(store.opener(), new AppUpdater(AppUpdater::storedChecker(QStringLiteral("1.0.0"))));
        app.openSettings();
        SettingsWindow* settings = app.settingsWindow();
        QVERIFY(settings);
        QVERIFY(!settings->isStoreReady());

        app.start();
        QTRY_COMPARE(app.state(), MyApp::StoreState::open);
        QCOMPARE(app.settingsWindow(), settings); // the open window follows the store
        QVERIFY(settings->isStoreReady());
        QVERIFY(qobject_cast<UpdatesSettingsView*>(settings->tabs()->widget(3)));
        QVERIFY(qobject_cast<ImportExportView*>(settings->tabs()->widget(2)));

        // "Replay feature tour…" opens the tour and leaves the first-run setting alone.
        QSettings().setValue(QStringLiteral("hasSeenFeatureTour"), false);
        QPushButton* replay = nullptr;
        for (auto* button : settings->generalTab()->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Replay feature tour…"))
                replay = button;
        QVERIFY(replay);
        replay->click();
        QVERIFY(app.featureTourWindow() && app.featureTourWindow()->isVisible());
        QCOMPARE(QSettings().value(QStringLiteral("hasSeenFeatureTour")).toBool(), false);
        settings->close();

        // Opened after the store, the window shows its tabs at once.
        app.openSettings();
        QVERIFY(app.settingsWindow()->isStoreReady());
        QVERIFY(qobject_cast<ImportExportView*>(app.settingsWindow()->tabs()->widget(2)));
    }

    void checkForUpdatesAlwaysAnswers()
    {
        // A feed host that takes the connection and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QSettings().setValue(QStringLiteral("updateFeedURL"),
                             QStringLiteral("https://127.0.0.1:%1/feed.json").arg(silent.serverPort()));
        FakeStore store;
        MyApp app(store.opener(), new AppUpdater(AppUpdater::storedChecker(QStringLiteral("1.0.0"))));
        QSettings().remove(QStringLiteral("updateFeedURL"));
        app.appUpdater()->controller()->setCheckDeadline(std::chrono::milliseconds(200));
        openedAndShown(app);

        app.commands()->checkForUpdates()->trigger();
        QVERIFY(!app.commands()->checkForUpdates()->isEnabled()); // while the check runs
        AlertBox* alert = nullptr;
        QTRY_VERIFY((alert = app.mainWindow()->findChild<AlertBox*>()) && alert->isVisible());
        QCOMPARE(alert->text(), QStringLiteral("Couldn't check for updates"));
        QVERIFY(alert->informativeText().startsWith(QStringLiteral("Couldn't reach 127.0.0.1")));
        QVERIFY(app.commands()->checkForUpdates()->isEnabled());
        alert->close();
    }

    void aboutShowsTheIconNameAndVersion()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        FakeStore store;
        MyApp app(store.opener());
        app.commands()->about()->trigger();
        AboutWindow* about = app.aboutWindow();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("About Orvane"));
        QStringList texts;
        bool hasIcon = false;
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            texts << label->text();
            hasIcon = hasIcon || !label->pixmap().isNull();
        }
        QVERIFY(hasIcon); // the icon's resources are found
        QVERIFY(texts.contains(QStringLiteral("Orvane")));
        QVERIFY(texts.contains(QStringLiteral("Version 1.0.0")));
        app.commands()->about()->trigger(); // one About box at a time
        QCOMPARE(app.mainWindow()->findChildren<AboutWindow*>().size(), 1);
        QCOMPARE(AppIcon::icon().availableSizes().size(), 8);
    }

    void menuCommandsNavigate()
    {
        FakeStore store;
        MyApp app(store.opener());
        openedAndShown(app);
        AppNavigation* nav = app.navigation();
        QVERIFY(QTest::qWaitForWindowActive(app.mainWindow()));

        QTest::keyClick(app.mainWindow(), Qt::Key_9, Qt::ControlModifier);
        QCOMPARE(nav->section(), std::optional(SidebarSection::programSOPs));
        QTest::keyClick(app.mainWindow(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(nav->section(), std::optional(SidebarSection::tracker));
        QVERIFY(app.commands()->go(SidebarSection::importExport)->shortcut().isEmpty());
        // "Import & Export" shows its ampersand rather than underlining the next character.
        QVERIFY(QKeySequence::mnemonic(app.commands()->importExport()->text()).isEmpty());
        QVERIFY(QKeySequence::mnemonic(app.commands()->go(SidebarSection::importExport)->text()).isEmpty());

        QTest::keyClick(app.mainWindow(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(nav->section(), std::optional(SidebarSection::importExport));

        QSignalSpy requests(nav, &AppNavigation::newStudentRequestedChanged);
        QTest::keyClick(app.mainWindow(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(nav->section(), std::optional(SidebarSection::students));
        // The request is raised, then taken (and cleared) by the Students screen.
        QTRY_COMPARE(requests.count(), 2);
        QCOMPARE(nav->newStudentRequested(), false);
    }

    void sidebarAndDetailFollowTheSection()
    {
        FakeStore store;
        MyApp app(store.opener());
        app.setSidebarCounter([](const QDateTime&) { return SidebarCounts{2, 0}; });
        openedAndShown(app);
        ContentView* content = app.mainWindow()->contentView();
        SidebarView* sidebar = content->sidebar();
        QVERIFY(sidebar->row(SidebarSection::dashboard)->isSelected());
        QCOMPARE(sidebar->row(SidebarSection::needsContact)->badge(), QStringLiteral("2"));
        QCOMPARE(sidebar->row(SidebarSection::tracker)->badge(), QString());

        sidebar->row(SidebarSection::tracker)->click();
        QCOMPARE(app.navigation()->section(), std::optional(SidebarSection::tracker));
        QVERIFY(sidebar->row(SidebarSection::tracker)->isSelected());
        QVERIFY(!sidebar->row(SidebarSection::dashboard)->isSelected());
        QVERIFY(qobject_cast<StackedSection*>(content->detail()->screen()));

        // A section's screen sits in the student-opening stack as isStackedSection says.
        for (SidebarSection section : allCases<SidebarSection>()) {
            app.navigation()->setSection(section);
            QVERIFY2(bool(qobject_cast<StackedSection*>(content->detail()->screen())) ==
                         isStackedSection(section),
                     qPrintable(title(section)));
        }

        app.navigation()->setSection(std::nullopt);
        QCOMPARE(content->detail()->shownSection(), SidebarSection::dashboard);
        for (SidebarSection section : allCases<SidebarSection>())
            QVERIFY(!sidebar->row(section)->isSelected());
    }

    void sidebarAndSearchByKeyboard()
    {
        FakeStore store;
        MyApp app(store.opener());
        openedAndShown(app);
        QVERIFY(QTest::qWaitForWindowActive(app.mainWindow()));
        SidebarView* sidebar = app.mainWindow()->contentView()->sidebar();
        AppNavigation* nav = app.navigation();
        const auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };

        // The selected row is the sidebar's one Tab stop; the arrows select along the rows.
        QCOMPARE(sidebar->row(SidebarSection::dashboard)->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(sidebar->row(SidebarSection::tracker)->focusPolicy() & Qt::TabFocus, 0);
        sidebar->row(SidebarSection::dashboard)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Up); // already at the top
        QVERIFY(sidebar->row(SidebarSection::dashboard)->hasFocus());
        press(Qt::Key_Down);
        QCOMPARE(nav->section(), std::optional(SidebarSection::students));
        QVERIFY(sidebar->row(SidebarSection::students)->hasFocus());
        QCOMPARE(sidebar->row(SidebarSection::students)->focusPolicy(), Qt::StrongFocus);
        // A section chosen by a command takes the focus along while the sidebar holds it.
        nav->setSection(SidebarSection::tracker);
        QVERIFY(sidebar->row(SidebarSection::tracker)->hasFocus());
        nav->setSection(SidebarSection::students);
        QVERIFY(sidebar->row(SidebarSection::students)->hasFocus());

        // Ctrl+F reaches the Students screen's search field with its text selected.
        auto* search = app.mainWindow()->contentView()->detail()->screen()->findChild<SearchField*>();
        QVERIFY(search);
        QTRY_VERIFY(search->isVisible());
        QTest::keyClick(app.mainWindow(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search->lineEdit()->hasFocus());
        QTest::keyClicks(search->lineEdit(), QStringLiteral("ada"));
        sidebar->row(SidebarSection::students)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(app.mainWindow(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(search->lineEdit()->selectedText(), QStringLiteral("ada"));

        // End moves to Settings without changing the section; Return opens the settings.
        sidebar->row(SidebarSection::students)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_End);
        QVERIFY(sidebar->settingsButton()->hasFocus());
        QCOMPARE(nav->section(), std::optional(SidebarSection::students));
        press(Qt::Key_Return);
        QTRY_VERIFY(app.settingsWindow() && app.settingsWindow()->isVisible());
        app.settingsWindow()->close();

        // Every screen that shows a search field gets the shortcut; the others ignore it.
        nav->setSection(SidebarSection::partners);
        QWidget* screen = app.mainWindow()->contentView()->detail()->screen();
        QTRY_VERIFY(screen->isVisible());
        QCOMPARE(app.mainWindow()->focusSearchField(), screen->findChild<SearchField*>() != nullptr);
    }

    void mainWindowReopensWhereItWas()
    {
        QSettings().remove(QStringLiteral("mainWindowGeometry"));
        FakeStore store;
        QRect closedAt;
        {
            MyApp app(store.opener());
            QCOMPARE(app.mainWindow()->size(), QSize(1042, 600)); // nothing stored yet
            app.start();
            QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
            app.mainWindow()->setGeometry(30, 40, 1100, 640);
            closedAt = app.mainWindow()->geometry();
            app.mainWindow()->close();
        }
        {
            MyApp app(store.opener());
            QCOMPARE(app.mainWindow()->geometry(), closedAt);
            // Moved far off the screens (a screen since removed): it comes back onto this one.
            app.mainWindow()->show();
            QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
            app.mainWindow()->move(9000, 7000);
        } // quitting keeps the geometry too
        MyApp app(store.opener());
        app.mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
        const QRect screen = app.mainWindow()->screen()->availableGeometry();
        // (This test screen is narrower than the window's minimum width, so only its middle fits.)
        QVERIFY(screen.contains(app.mainWindow()->geometry().center()));
        QVERIFY(app.mainWindow()->geometry().top() >= screen.top());
    }

    void stackedSectionOpensAStudentInPlace()
    {
        FakeStore store;
        MyApp app(store.opener());
        openedAndShown(app);
        auto* stack = qobject_cast<StackedSection*>(app.mainWindow()->contentView()->detail()->screen());
        QVERIFY(stack);
        QCOMPARE(StackedSection::enclosing(stack->content()), stack);
        QVERIFY(StackedSection::openStudent(stack->content(), StudentRoute{QUuid::createUuid()}));
        QCOMPARE(stack->depth(), 2);
        auto* destination = qobject_cast<StudentDestination*>(stack->currentWidget());
        QVERIFY(destination);
        QCOMPARE(destination->shownText(), QStringLiteral("Student not found"));
        stack->pop();
        QCOMPARE(stack->currentWidget(), stack->content());
        QVERIFY(!StackedSection::openStudent(app.mainWindow(), StudentRoute{QUuid::createUuid()}));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
