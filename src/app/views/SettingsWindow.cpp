#include "app/views/SettingsWindow.h"

#include "app/AppUpdater.h"
#include "app/views/GeneralSettingsView.h"
#include "app/views/QuickAddShortcutSection.h"
#include "app/views/UpdatesSettingsView.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum Tab { General, Requirements, ImportExport, Updates };

QWidget* placeholder(const QString& title, const QString& description)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(description);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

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
    m_pages->addWidget(
        placeholder(QStringLiteral("Advising data is opening"),
                    QStringLiteral("Close and reopen Settings once the main window has opened your data.")));
    m_pages->addWidget(m_tabs);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_tabs->addTab(new QWidget, QIcon::fromTheme(QStringLiteral("preferences-system")),
                   QStringLiteral("General"));
    m_tabs->addTab(placeholder(QStringLiteral("Requirements"), QString()),
                   QIcon::fromTheme(QStringLiteral("view-list-details")), QStringLiteral("Requirements"));
    m_tabs->addTab(placeholder(QStringLiteral("Import & Export"), QString()),
                   QIcon::fromTheme(QStringLiteral("document-export")), QStringLiteral("Import && Export"));
    m_tabs->addTab(placeholder(QStringLiteral("Updates"), QString()),
                   QIcon::fromTheme(QStringLiteral("view-refresh")), QStringLiteral("Updates"));
    setAppUpdater(updater);
    setStoreReady(false);
}

void SettingsWindow::setStoreReady(bool ready)
{
    if (ready && !m_general) {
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
