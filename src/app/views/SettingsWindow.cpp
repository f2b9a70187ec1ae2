#include "app/views/SettingsWindow.h"

#include "app/AppUpdater.h"
#include "app/views/AppCommands.h"
#include "app/views/GeneralSettingsView.h"
#include "app/views/QuickAddShortcutSection.h"
#include "app/views/UpdatesSettingsView.h"

#include "ui/ContentUnavailableView.h"
#include "ui/ScreenFit.h"
#include "ui/Symbol.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum Tab { General, Requirements, ImportExport, Updates };

// The size the window opens at once the tabs are shown: the whole General tab without scrolling.
constexpr QSize tabsDefaultSize(720, 740);

} // namespace

SettingsWindow::SettingsWindow(QWidget* parent)
    : SettingsWindow(nullptr, nullptr, parent)
{}

SettingsWindow::SettingsWindow(AppUpdater* updater, GlobalQuickAddHotKey* hotKey, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_pages(new QStackedWidget)
    , m_tabs(new QTabWidget)
    , m_general(nullptr)
    , m_hotKey(hotKey)
{
    setWindowTitle(QStringLiteral("Settings"));
    m_pages->addWidget(new ContentUnavailableView(
        QStringLiteral("Advising data is opening"), QStringLiteral("externaldrive.badge.timemachine"),
        QStringLiteral("Close and reopen Settings once the main window has opened your data.")));
    m_pages->addWidget(m_tabs);
    m_pages->addWidget(new ContentUnavailableView(
        QStringLiteral("Unable to open advising data"), QStringLiteral("externaldrive.badge.exclamationmark"),
        QStringLiteral("Settings need your advising data. Choose Try Again in the main window, then reopen "
                       "Settings.")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_tabs->setDocumentMode(true);
    m_tabs->setIconSize(QSize(16, 16));
    m_tabs->tabBar()->setDrawBase(true);
    const QColor symbolColor = palette().color(QPalette::WindowText);
    m_tabs->addTab(new QWidget, Symbol::icon(u"gearshape", symbolColor), QStringLiteral("General"));
    m_tabs->addTab(new ContentUnavailableView(QStringLiteral("Requirements"), QStringLiteral("checklist")),
                   Symbol::icon(u"checklist", symbolColor), QStringLiteral("Requirements"));
    m_tabs->addTab(
        new ContentUnavailableView(QStringLiteral("Import & Export"), QStringLiteral("arrow.up.arrow.down")),
        Symbol::icon(u"arrow.up.arrow.down", symbolColor), QStringLiteral("Import && Export"));
    m_tabs->addTab(
        new ContentUnavailableView(QStringLiteral("Updates"), QStringLiteral("arrow.triangle.2.circlepath")),
        Symbol::icon(u"arrow.triangle.2.circlepath", symbolColor), QStringLiteral("Updates"));
    setAppUpdater(updater);
    setStoreReady(false);

    // It grows once the store is open: still wholly on the screen.
    keepOnScreen(this);

    // Escape and Ctrl+W close the window, as they close any settings window (a running shortcut
    // recording takes the keys first).
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    AppCommands::addCloseWindow(this);
}

void SettingsWindow::setStoreReady(bool ready)
{
    if (ready && !m_general) {
        resize(tabsDefaultSize);
        // The General tab (with its recorder) exists only once the tabs are shown.
        m_general = new GeneralSettingsView(m_hotKey);
        connect(m_general, &GeneralSettingsView::featureTourRequested, this,
                &SettingsWindow::featureTourRequested);
        replaceTab(General, m_general);
        m_tabs->setCurrentIndex(General);
        // Leaving the General tab stops a running shortcut recording.
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
            if (index != General && m_general)
                m_general->quickAddSection()->stopRecording();
        });
    }
    m_pages->setCurrentIndex(ready ? 1 : 0);
    setMinimumSize(ready ? QSize(660, 540) : QSize(420, 240));
    if (!ready)
        resize(420, 240);
}

void SettingsWindow::setStoreFailed(bool failed)
{
    if (isStoreReady())
        return;
    m_pages->setCurrentIndex(failed ? 2 : 0);
}

bool SettingsWindow::isStoreFailed() const
{
    return m_pages->currentIndex() == 2;
}

bool SettingsWindow::isStoreReady() const
{
    return m_pages->currentIndex() == 1;
}

void SettingsWindow::setRequirementsTab(QWidget* content)
{
    replaceTab(Requirements, content);
}

void SettingsWindow::setImportExportTab(QWidget* content)
{
    replaceTab(ImportExport, content);
}

void SettingsWindow::setAppUpdater(AppUpdater* updater)
{
    if (updater)
        replaceTab(Updates, new UpdatesSettingsView(*updater));
}

void SettingsWindow::replaceTab(int index, QWidget* content)
{
    const int current = m_tabs->currentIndex();
    const QIcon icon = m_tabs->tabIcon(index);
    const QString title = m_tabs->tabText(index);
    QWidget* old = m_tabs->widget(index);
    m_tabs->removeTab(index);
    m_tabs->insertTab(index, content, icon, title);
    delete old;
    m_tabs->setCurrentIndex(current);
}
