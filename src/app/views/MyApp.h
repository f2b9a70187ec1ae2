#pragma once

#include "app/ContactCheckSchedule.h"
#include "interactions/ContactNotifier.h"
#include "model/Result.h"
#include "shell/AppNavigation.h"
#include "shell/SidebarBadges.h"
#include "shell/ViewEnvironment.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/views/AboutWindow.h"
class AppCommands;
class ContextAutosave;
class AppUpdater;
#include "app/views/FeatureTourWindow.h"
class MainWindow;
class ModelContext;
#include "app/views/QuickAddWindow.h"
#include "app/views/SettingsWindow.h"
#include "ui/AlertBox.h"

// The application object: owns for the whole run the navigation state, the contact check,
// the menu commands, the windows and, once opened, the store with its automatic save. It opens
// the store (on start and on "Try Again"), decides what the main window shows, and opens the
// other windows by id. Whatever is pending is saved before the application quits (the menu,
// the main window closed, the session ending, a termination signal) and when this object goes;
// a refused save is shown at the foot of the sidebar, and quitting then asks first, as it does
// while the Quick Add window holds a typed entry.
class MyApp : public QObject {
    Q_OBJECT
public:
    enum class StoreState { opening, open, failed };
    using StoreOpener = std::function<Result<std::shared_ptr<ModelContext>, QString>()>;

    // opener opens and seeds the store; updater (taken over; none leaves "Check for Updates…"
    // disabled) checks for new versions. Tests pass their own.
    explicit MyApp(StoreOpener opener, AppUpdater* updater = nullptr, QObject* parent = nullptr);
    // The application as it runs: the store at its default location and the update feed.
    MyApp();
    ~MyApp() override;

    // Shows the main window with "Opening advising data…" and opens the store right after.
    void start();
    // Opens the store on a worker thread, so that the window stays responsive (the opening
    // screen's indicator keeps moving); when the system refuses a thread, on this one. On success the main
    // content replaces whatever the main window shows; on failure the failure screen shows the new error (the
    // previous one stays up until then); storeStateChanged() tells either. Calls while an opening runs, or
    // once the store is open, do nothing.
    void openContainer();
    // An opening runs on its worker thread.
    bool isOpening() const { return m_openThread.joinable(); }

    // Opens the window with this id ("quick-add", "feature-tour"), or brings it forward when it
    // is already open. Unknown ids do nothing.
    void openWindow(const QString& id);
    void openSettings();
    // Brings the main window forward (a later launch handed over to this one).
    void activate();

    StoreState state() const;
    std::optional<QString> storeError() const { return m_storeError; }
    ModelContext* context() const { return m_context.get(); }
    // The automatic save of the open store's context; null until the store is open.
    ContextAutosave* autosave() const { return m_autosave.get(); }
    // What every quit goes through (the menu, the main window closed, the session ending): true
    // when the application may end now. A Quick Add window holding a typed title or description
    // holds the quit back and asks over that window whether to drop it; then saveBeforeQuit().
    // While a question is open it comes forward and the answer is false.
    bool mayQuit();
    // Saves what is pending before the application quits. True when it is saved (or there is
    // nothing to save, or the user already chose to quit without it); otherwise opens
    // quitQuestion() ("Quit Anyway" quits) and answers false.
    bool saveBeforeQuit();
    // What ending the application from the session or a terminal does: tries once more to save
    // what is pending, then quits without asking, since nobody is there to answer, and without
    // further attempts on the way out.
    void endOnTermination();
    // The end of the run, once the event loop has returned: closes the store and leaves its
    // records to the end of the process, without anything further saved. Freeing a large
    // caseload's records one by one was most of the time quitting took (several hundred
    // milliseconds at 10,000 students); the operating system takes their memory back at once.
    void closeStoreForExit();
    // The open question that holds a quit back ("Quit without saving?", or the Quick Add entry's).
    AlertBox* quitQuestion() const;
    AppNavigation* navigation() { return &m_navigation; }
    ContactCheckSchedule* contactCheck() { return &m_contactCheck; }
    // The hourly check-in notifier; posts nowhere until given a notification centre.
    ContactNotifier* notifier() { return &m_notifier; }
    AppCommands* commands() const { return m_commands; }
    AppUpdater* appUpdater() const { return m_updater; }
    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    QuickAddWindow* quickAddWindow() const { return m_quickAdd; }
    FeatureTourWindow* featureTourWindow() const { return m_featureTour; }
    SettingsWindow* settingsWindow() const { return m_settings; }
    AboutWindow* aboutWindow() const { return m_about; }
    ViewEnvironment environment();

    // Replaces how the sidebar counts (by default, from the open store).
    void setSidebarCounter(SidebarCounter counter) { m_sidebarCounter = std::move(counter); }

signals:
    void storeStateChanged();

private:
    void storeOpened(Result<std::shared_ptr<ModelContext>, QString> opened);
    void mainContentShown();
    void mainContentHidden();
    void showStoreState();
    void quit();
    // Ends the run without asking (after saveBeforeQuit, or on a termination signal).
    void endRun();
    // Tries once to save what is pending; a refusal stays in the autosave's failure(). Does
    // nothing once the run is ending without saving.
    void savePending();
    void askToQuitWithoutSaving(const QString& reason);
    void askToDropQuickAddEntry();
    // Opens quitQuestion() over window (brought forward), or brings the open one forward;
    // "Quit Anyway" runs quitAnyway, Cancel leaves everything as it is.
    void askBeforeQuitting(QWidget* window, const QString& title, const QString& message,
                           std::function<void()> quitAnyway);
    void showAbout();

    StoreOpener m_opener;
    AppNavigation m_navigation;
    ContactNotifier m_notifier{&m_navigation};
    ContactCheckSchedule m_contactCheck;
    bool m_askNotificationPermission = false;
    std::shared_ptr<ModelContext> m_context;
    // Declared after the context, which it saves, so that it goes first.
    std::unique_ptr<ContextAutosave> m_autosave;
    bool m_quitWithoutSaving = false;
    QPointer<AlertBox> m_quitQuestion;
    std::thread m_openThread; // the store opening, while it runs
    bool m_open = false;
    std::optional<QString> m_storeError;
    SidebarCounter m_sidebarCounter;
    AppUpdater* m_updater;
    AppCommands* m_commands;
    std::unique_ptr<MainWindow> m_mainWindow;
    QPointer<QuickAddWindow> m_quickAdd;
    QPointer<FeatureTourWindow> m_featureTour;
    QPointer<SettingsWindow> m_settings;
    QPointer<AboutWindow> m_about;
};
