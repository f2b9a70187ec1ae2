#include "app/views/MyApp.h"

#include "app/AppIdentity.h"
#include "app/AppUpdater.h"
#include "app/ContextAutosave.h"
#include "app/GlobalQuickAddHotKey.h"
#include "app/SidebarCounting.h"
#include "app/StoreOpening.h"
#include "app/TerminationSignals.h"
#include "app/views/AboutWindow.h"
#include "app/views/AppCommands.h"
#include "app/views/FeatureTourWindow.h"
#include "app/views/MainWindow.h"
#include "app/views/QuickAddWindow.h"
#include "app/views/SettingsWindow.h"
#include "app/views/UpdateCheckAlerts.h"
#include "catalog/views/DegreeRequirementsSettingsView.h"
#include "exchange/views/ImportExportView.h"
#include "model/ModelContext.h"
#include "model/Parallel.h"
#include "platform/FreedesktopNotificationCenter.h"
#include "ui/ConfirmationBox.h"
#include "ui/ScrollWheelGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QThread>
#include <QTimer>

namespace {

void bringForward(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

// Gives the settings window the tabs that work on the open store, once per window.
// The settings tabs that show the open store, each made once per settings window.
void fillStoreTabs(SettingsWindow* settings, ModelContext* context, const ViewEnvironment& environment)
{
    if (context && !settings->findChild<DegreeRequirementsSettingsView*>())
        settings->setRequirementsTab(new DegreeRequirementsSettingsView(*context));
    if (!settings->findChild<ImportExportView*>())
        settings->setImportExportTab(new ImportExportView(environment));
}

} // namespace

MyApp::MyApp()
    : MyApp([home = QThread::currentThread()] { return openApplicationStore(home); }, new AppUpdater)
{
    m_notifier.setNotificationCenter(new FreedesktopNotificationCenter(AppIdentity::desktopApplication(),
                                                                       QDBusConnection::sessionBus(), this));
    // Ended by the session or from a terminal, the application saves and quits instead of being
    // cut off; there is nobody to ask then.
    auto* termination = new TerminationSignals(this);
    connect(termination, &TerminationSignals::received, this, &MyApp::endOnTermination);
}

MyApp::MyApp(StoreOpener opener, AppUpdater* updater, QObject* parent)
    : QObject(parent)
    , m_opener(std::move(opener))
    , m_updater(updater)
{
    if (m_updater)
        m_updater->setParent(this);
    // Pickers, spin boxes and date fields in every scrolling form take the wheel only when focused.
    ScrollWheelGuard::install();
    m_commands = new AppCommands(&m_navigation,
                                 {
                                     [this](const QString& id) { openWindow(id); },
                                     [this] { openSettings(); },
                                     [this] {
                                         if (m_updater)
                                             m_updater->checkForUpdates();
                                     },
                                     [this] { showAbout(); },
                                     [this] { quit(); },
                                 },
                                 this);
    if (m_updater) {
        m_commands->setCanCheckForUpdates(m_updater->canCheckForUpdates());
        connect(m_updater, &AppUpdater::canCheckForUpdatesChanged, m_commands,
                &AppCommands::setCanCheckForUpdates);
    }
    // Each showing of the main content first asks for notification permission (the answer is not
    // used), then refreshes at once and every hour after the previous refresh finished.
    m_contactCheck.setAsyncRefresh([this](const QDateTime&, std::function<void()> finished) {
        auto refresh = [this, finished = std::move(finished)] {
            m_notifier.refresh(m_context.get(), QDateTime::currentDateTime(), finished);
        };
        if (std::exchange(m_askNotificationPermission, false))
            m_notifier.requestAuthorization(std::move(refresh));
        else
            refresh();
    });
    m_mainWindow = std::make_unique<MainWindow>(*m_commands);
    // Every check the advisor starts ends in an alert.
    if (m_updater)
        new UpdateCheckAlerts(*m_updater, m_mainWindow.get());
    connect(m_mainWindow.get(), &MainWindow::tryAgainRequested, this, &MyApp::openContainer);
    connect(m_mainWindow.get(), &MainWindow::contentShown, this, &MyApp::mainContentShown);
    connect(m_mainWindow.get(), &MainWindow::contentHidden, this, &MyApp::mainContentHidden);
    // Closing the main window ends the application, as on any Linux desktop, once what is
    // pending is saved or the user chose to quit without it.
    m_mainWindow->setCloseGuard([this] { return mayQuit(); });
    // The guard has saved or the user chose to quit without it by the time the window is closed.
    connect(m_mainWindow.get(), &MainWindow::closed, this, &MyApp::endRun);
    connect(m_mainWindow.get(), &MainWindow::saveRetryRequested, this, &MyApp::savePending);
    // Whichever way the event loop ends, what is pending is tried once more.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MyApp::savePending);
#if QT_CONFIG(sessionmanager)
    // The desktop session ending goes the way of Quit when the session manager lets us ask: a
    // Quick Add entry or a refused save cancels the logout and the user is asked. Otherwise what
    // is pending is saved once, since nobody can answer.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction()) {
            savePending();
            return;
        }
        if (!mayQuit()) {
            manager.cancel();
            manager.release();
        }
    });
#endif
}

MyApp::~MyApp()
{
    // An opening still running when the application quits: let it end; its outcome, posted to
    // this object, goes with it.
    if (m_openThread.joinable())
        m_openThread.join();
    m_contactCheck.stop();
    // The last chance for what is still pending (a run that ends without quitting, a test).
    savePending();
    GlobalQuickAddHotKey::shared().setAction({});
    delete m_quickAdd;
    delete m_featureTour;
    delete m_settings;
    m_mainWindow.reset();
}

void MyApp::start()
{
    m_mainWindow->show();
    // Opening starts once the indicator is on screen.
    QTimer::singleShot(0, this, &MyApp::openContainer);
}

MyApp::StoreState MyApp::state() const
{
    if (m_open)
        return StoreState::open;
    return m_storeError ? StoreState::failed : StoreState::opening;
}

void MyApp::openContainer()
{
    if (m_open || m_openThread.joinable())
        return;
    // The worker hands its outcome to this thread, which then lets the worker go.
    auto started = startThread([this, opener = m_opener] {
        auto outcome = std::make_shared<Result<std::shared_ptr<ModelContext>, QString>>(opener());
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                m_openThread.join();
                storeOpened(std::move(*outcome));
            },
            Qt::QueuedConnection);
    });
    if (started) {
        m_openThread = std::move(*started);
        return;
    }
    // No thread could be started for it: the store opens on this one, the window waiting.
    storeOpened(m_opener());
}

void MyApp::storeOpened(Result<std::shared_ptr<ModelContext>, QString> opened)
{
    if (!opened) {
        m_storeError = opened.error();
    } else {
        m_context = std::move(*opened);
        m_autosave = std::make_unique<ContextAutosave>(*m_context);
        connect(m_autosave.get(), &ContextAutosave::failureChanged, this,
                [this] { m_mainWindow->showSaveFailure(m_autosave->failure()); });
        m_open = true;
        m_storeError.reset();
    }
    showStoreState();
    emit storeStateChanged();
}

ViewEnvironment MyApp::environment()
{
    ViewEnvironment env;
    env.navigation = &m_navigation;
    env.context = m_context.get();
    env.openWindow = [this](const QString& id) { openWindow(id); };
    env.openSettings = [this] { openSettings(); };
    env.sidebarCounts = [this](const QDateTime& now) {
        if (m_sidebarCounter)
            return m_sidebarCounter(now);
        return m_context ? countSidebarBadges(*m_context, now) : SidebarCounts{};
    };
    return env;
}

void MyApp::showStoreState()
{
    m_commands->setStoreOpen(m_open);
    if (m_settings && m_open) {
        m_settings->setStoreReady(true);
        fillStoreTabs(m_settings, m_context.get(), environment());
    }
    if (m_settings)
        m_settings->setStoreFailed(state() == StoreState::failed);
    switch (state()) {
    case StoreState::opening:
        m_mainWindow->showOpening();
        if (m_quickAdd)
            m_quickAdd->showOpening();
        break;
    case StoreState::failed:
        m_mainWindow->showFailure(*m_storeError);
        if (m_quickAdd)
            m_quickAdd->showError(*m_storeError);
        break;
    case StoreState::open:
        m_mainWindow->showContent(environment());
        if (m_quickAdd)
            m_quickAdd->showForm(environment());
        break;
    }
}

void MyApp::openWindow(const QString& id)
{
    if (id == QLatin1String("quick-add")) {
        if (!m_quickAdd) {
            m_quickAdd = new QuickAddWindow;
            m_quickAdd->setAttribute(Qt::WA_DeleteOnClose);
            if (m_open)
                m_quickAdd->showForm(environment());
            else if (m_storeError)
                m_quickAdd->showError(*m_storeError);
        }
        bringForward(m_quickAdd);
    } else if (id == QLatin1String("feature-tour")) {
        if (!m_featureTour) {
            // A fresh window each time: the tour starts again at its first slide.
            m_featureTour = new FeatureTourWindow;
            m_featureTour->setAttribute(Qt::WA_DeleteOnClose);
        }
        bringForward(m_featureTour);
    }
}

void MyApp::activate()
{
    bringForward(m_mainWindow.get());
}

void MyApp::openSettings()
{
    if (!m_settings) {
        m_settings = new SettingsWindow(m_updater);
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
        m_settings->setStoreReady(m_open);
        if (m_open)
            fillStoreTabs(m_settings, m_context.get(), environment());
        m_settings->setStoreFailed(state() == StoreState::failed);
        connect(m_settings, &SettingsWindow::featureTourRequested, this,
                [this] { openWindow(QStringLiteral("feature-tour")); });
    }
    bringForward(m_settings);
}

void MyApp::mainContentShown()
{
    // Every time the main content is shown, the global hot key gets its action (bring the
    // application forward and open "quick-add") and the stored shortcut is applied again.
    GlobalQuickAddHotKey& hotKey = GlobalQuickAddHotKey::shared();
    hotKey.setAction([this] { openWindow(QStringLiteral("quick-add")); });
    hotKey.loadAndApply();
    m_askNotificationPermission = true;
    m_contactCheck.start();
}

void MyApp::mainContentHidden()
{
    m_contactCheck.stop();
}

void MyApp::showAbout()
{
    if (!m_about) {
        m_about = new AboutWindow(m_mainWindow.get());
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    bringForward(m_about);
}

bool MyApp::mayQuit()
{
    if (m_quitWithoutSaving)
        return true;
    if (m_quitQuestion) {
        bringForward(m_quitQuestion);
        return false;
    }
    if (m_quickAdd && m_quickAdd->holdsTypedEntry()) {
        askToDropQuickAddEntry();
        return false;
    }
    return saveBeforeQuit();
}

bool MyApp::saveBeforeQuit()
{
    if (!m_autosave || m_quitWithoutSaving)
        return true;
    auto saved = m_autosave->saveNow();
    if (saved)
        return true;
    askToQuitWithoutSaving(saved.error());
    return false;
}

AlertBox* MyApp::quitQuestion() const
{
    return m_quitQuestion;
}

void MyApp::askToQuitWithoutSaving(const QString& reason)
{
    askBeforeQuitting(
        m_mainWindow.get(), QStringLiteral("Quit without saving?"),
        QStringLiteral("Your latest changes couldn't be saved. If you quit now, they are lost.\n\n") + reason,
        [this] {
            m_quitWithoutSaving = true;
            endRun();
        });
}

void MyApp::askToDropQuickAddEntry()
{
    askBeforeQuitting(m_quickAdd, QStringLiteral("Quit without saving the interaction?"),
                      QStringLiteral("The Quick Add window holds an interaction you have not saved. If you "
                                     "quit now, it is lost."),
                      [this] {
                          // The window's own Cancel, then the rest of the quit (which may still ask
                          // about changes the store refused).
                          if (m_quickAdd)
                              m_quickAdd->cancel();
                          quit();
                      });
}

void MyApp::askBeforeQuitting(QWidget* window, const QString& title, const QString& message,
                              std::function<void()> quitAnyway)
{
    if (m_quitQuestion) {
        bringForward(m_quitQuestion);
        return;
    }
    // The question needs its window on screen: it comes back if it was closed.
    bringForward(window);
    AlertBox* box = makeConfirmationBox(title, message, QStringLiteral("Quit Anyway"), window);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &AlertBox::finished, this, [this, box, quitAnyway = std::move(quitAnyway)] {
        const bool chosen = box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole;
        box->deleteLater();
        m_quitQuestion = nullptr;
        if (chosen)
            quitAnyway();
    });
    m_quitQuestion = box;
    box->open();
}

void MyApp::quit()
{
    if (mayQuit())
        endRun();
}

void MyApp::endOnTermination()
{
    savePending();
    // Quitting closes the main window, whose guard would otherwise stop the quit to ask. The one
    // attempt above was the last: the quit's own attempts are skipped from here on.
    m_quitWithoutSaving = true;
    endRun();
}

void MyApp::savePending()
{
    // Once the run ends without saving (chosen, or after a termination signal's attempt), what
    // is left is not tried again on the way out.
    if (m_autosave && !m_quitWithoutSaving)
        (void)m_autosave->saveNow();
}

void MyApp::closeStoreForExit()
{
    m_contactCheck.stop();
    // Quitting saved what it could; nothing is tried again on the way out.
    m_quitWithoutSaving = true;
    if (!m_context)
        return;
    m_context->close();
    // Kept on purpose until the process ends: see the declaration.
    static const auto* const keptToExit = new std::shared_ptr<ModelContext>(m_context);
    (void)keptToExit;
}

void MyApp::endRun()
{
    m_contactCheck.stop();
    for (QWidget* window : {static_cast<QWidget*>(m_quickAdd), static_cast<QWidget*>(m_featureTour),
                            static_cast<QWidget*>(m_settings)}) {
        if (window)
            window->close();
    }
    QCoreApplication::quit();
}
