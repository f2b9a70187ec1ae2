/*
 * Owns each menu action and its shortcut. The constructor creates the actions and wires them
 * either to the navigation object or to the Actions callbacks. populate() puts those same action
 * objects into a menu bar's File, Go and Help menus. setStoreOpen and setCanCheckForUpdates switch
 * which actions are enabled. An application-wide event filter lets Ctrl+Q quit even while no
 * window is active.
 */
#include "app/views/AppCommands.h"

#include "shell/AppNavigation.h"
#include "ui/LiteralText.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>

AppCommands::AppCommands(AppNavigation* navigation, Actions actions, QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_actions(std::move(actions))
    , m_newStudent(new QAction(QStringLiteral("New Student…"), this))
    , m_importExport(new QAction(QStringLiteral("Import && Export…"), this))
    , m_quickAdd(new QAction(QStringLiteral("Quick Add Interaction…"), this))
    , m_featureTour(new QAction(QStringLiteral("Feature Tour…"), this))
    , m_checkForUpdates(new QAction(QStringLiteral("Check for Updates…"), this))
    , m_settings(new QAction(QStringLiteral("Settings…"), this))
    , m_about(new QAction(QStringLiteral("About Orvane"), this))
    , m_quit(new QAction(QStringLiteral("Quit Orvane"), this))
{
    m_newStudent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newStudent, &QAction::triggered, this, [this] {
        m_navigation->setSection(SidebarSection::students);
        m_navigation->setNewStudentRequested(true);
    });

    m_importExport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(m_importExport, &QAction::triggered, this,
            [this] { m_navigation->setSection(SidebarSection::importExport); });

    // Creates one Go action per sidebar section, in allCases order, kept in m_go for populate()
    // and go().
    for (SidebarSection section : allCases<SidebarSection>()) {
        auto* action = new QAction(literalAmpersands(title(section)), this);
        // A digit of 0 means no shortcut. A digit of 3 becomes Ctrl+3, since Qt's digit keys
        // follow Key_0 in order.
        if (const int digit = goShortcutDigit(section))
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + digit)));
        connect(action, &QAction::triggered, this, [this, section] { m_navigation->setSection(section); });
        m_go.insert(section, action);
    }

    m_quickAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    connect(m_quickAdd, &QAction::triggered, this,
            [this] { m_actions.openWindow(QStringLiteral("quick-add")); });
    connect(m_featureTour, &QAction::triggered, this,
            [this] { m_actions.openWindow(QStringLiteral("feature-tour")); });
    connect(m_checkForUpdates, &QAction::triggered, this, [this] {
        if (m_actions.checkForUpdates)
            m_actions.checkForUpdates();
    });
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // These menu roles let a platform that gathers Settings, About and Quit into an application
    // menu find them.
    m_settings->setMenuRole(QAction::PreferencesRole);
    connect(m_settings, &QAction::triggered, this, [this] { m_actions.openSettings(); });
    m_about->setMenuRole(QAction::AboutRole);
    connect(m_about, &QAction::triggered, this, [this] {
        if (m_actions.showAbout)
            m_actions.showAbout();
    });
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setMenuRole(QAction::QuitRole);
    // Settings, About, the tour and Quick Add are windows of their own, without the menu bar.
    m_quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_quit, &QAction::triggered, this, [this] {
        if (m_actions.quit)
            m_actions.quit();
    });
    // Qt matches an application shortcut only while one of the application's windows is active.
    // Once a sheet has closed, none is until the window manager says the window under it is,
    // which may come after the keys typed meanwhile: Ctrl+Q then reaches a window as a plain key.
    qApp->installEventFilter(this);

    // The store starts closed and the updater unable to check; the setters enable these actions
    // later.
    setStoreOpen(false);
    setCanCheckForUpdates(false);
}

// Runs for every event of the application. Only key presses to widgets are examined, and only
// while no window is active and no modal window is open.
bool AppCommands::eventFilter(QObject* watched, QEvent* event)
{
    // While a window is active, or a modal window is open, the shortcut itself decides.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || QApplication::activeWindow() ||
        QApplication::activeModalWidget())
        return QObject::eventFilter(watched, event);
    // Auto-repeats are skipped, so holding Ctrl+Q quits once. The key must equal Quit's whole
    // shortcut, and a disabled Quit lets the key pass on.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || QKeySequence(key->keyCombination()) != m_quit->shortcut() ||
        !m_quit->isEnabled())
        return QObject::eventFilter(watched, event);
    // Returning true consumes the key press, so no window receives it as a plain key.
    m_quit->trigger();
    return true;
}

void AppCommands::populate(QMenuBar* menuBar) const
{
    // Each call adds new menus to the given bar but reuses the same action objects, so enabling an
    // action changes it in every menu bar filled this way.
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    file->addAction(m_newStudent);
    file->addAction(m_quickAdd);
    file->addSeparator();
    file->addAction(m_importExport);
    file->addSeparator();
    file->addAction(m_settings);
    file->addSeparator();
    file->addAction(m_quit);

    QMenu* go = menuBar->addMenu(QStringLiteral("&Go"));
    for (SidebarSection section : allCases<SidebarSection>())
        go->addAction(m_go.value(section));

    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(m_about);
    help->addAction(m_checkForUpdates);
    help->addSeparator();
    help->addAction(m_featureTour);
}

void AppCommands::addCloseWindow(QWidget* window)
{
    // With window as its parent, the shortcut fires while that window is active and is deleted
    // together with it.
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
}

void AppCommands::setStoreOpen(bool open)
{
    // Quick Add, the tour, Settings, About and Quit are not touched here, so they stay usable
    // while the store is closed.
    m_newStudent->setEnabled(open);
    m_importExport->setEnabled(open);
    for (QAction* action : std::as_const(m_go))
        action->setEnabled(open);
}

void AppCommands::setCanCheckForUpdates(bool can)
{
    m_checkForUpdates->setEnabled(can);
}
