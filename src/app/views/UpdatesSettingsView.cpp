/*
 * Builds the Updates settings page from two SettingsSections in a scrolling PageColumn and keeps
 * its controls in step with AppUpdater both ways: the button and switches call the updater, and
 * each of the updater's three change signals runs refresh, which rereads every value. refresh sets
 * the switches with their signals blocked, so showing a value never writes it back. sizeHint asks
 * for the whole page plus room for a scroll bar.
 */
#include "app/views/UpdatesSettingsView.h"

#include "app/AppUpdater.h"

#include "app/views/SettingsSection.h"
#include "ui/PageColumn.h"
#include "ui/Symbol.h"
#include "ui/ToggleSwitch.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

UpdatesSettingsView::UpdatesSettingsView(AppUpdater& updater, QWidget* parent)
    : QWidget(parent)
    , m_updater(updater)
    , m_check(
          new QPushButton(Symbol::icon(u"arrow.triangle.2.circlepath", palette().color(QPalette::ButtonText)),
                          QStringLiteral("Check for Updates…")))
    , m_checkNote(SettingsSection::makeCaption({}))
    , m_autoCheck(new ToggleSwitch(QStringLiteral("Automatically check for updates")))
    , m_autoDownload(new ToggleSwitch(QStringLiteral("Automatically download updates")))
{
    setMinimumWidth(480);
    const PageColumn page = PageColumn::make();
    page.layout->setContentsMargins(20, 18, 20, 20);
    page.layout->setSpacing(14);

    auto* check = new SettingsSection(QStringLiteral("Check for Updates"));
    check->addField(m_check, Qt::AlignLeft);
    check->addField(m_checkNote);
    page.layout->addWidget(check);

    auto* automatic = new SettingsSection(QStringLiteral("Automatic Updates"));
    automatic->addField(m_autoCheck, Qt::AlignLeft);
    automatic->addField(m_autoDownload, Qt::AlignLeft);
    automatic->addCaption(
        QStringLiteral("A new version opens on its download page in your browser, where you "
                       "download and install it. With automatic downloads on, the page opens "
                       "as soon as a background check finds one."));
    page.layout->addWidget(automatic);

    // The page goes into its scroller once it is filled, so it is laid out at its full size at once.
    PageColumn::showIn(this, page.page);
    // A form: its controls take the keyboard, so the scroller around them is no (invisible) Tab stop.
    findChild<QScrollArea*>()->setFocusPolicy(Qt::NoFocus);
    m_page = page.page;

    connect(m_check, &QPushButton::clicked, &m_updater, &AppUpdater::checkForUpdates);
    connect(m_autoCheck, &QCheckBox::toggled, &m_updater, &AppUpdater::setAutomaticallyChecksForUpdates);
    connect(m_autoDownload, &QCheckBox::toggled, &m_updater, &AppUpdater::setAutomaticallyDownloadsUpdates);
    connect(&m_updater, &AppUpdater::canCheckForUpdatesChanged, this, &UpdatesSettingsView::refresh);
    connect(&m_updater, &AppUpdater::automaticallyChecksForUpdatesChanged, this,
            &UpdatesSettingsView::refresh);
    connect(&m_updater, &AppUpdater::automaticallyDownloadsUpdatesChanged, this,
            &UpdatesSettingsView::refresh);
    refresh();
}

QString UpdatesSettingsView::checkNote() const
{
    // Two notes: with background checks off it points to the button; with them on it names the
    // host given by updateHost as the only party asked.
    if (!m_updater.automaticallyChecksForUpdates())
        return QStringLiteral(
            "Choose Check for Updates to look for a new version. Orvane will not check in the background.");
    return QStringLiteral(
               "Orvane checks for updates in the background when this computer is online. The check only "
               "asks ") +
           m_updater.updateHost() +
           QStringLiteral(" whether a new version exists; your advising data is never sent.");
}

void UpdatesSettingsView::refresh()
{
    m_check->setEnabled(m_updater.canCheckForUpdates());
    m_checkNote->setText(checkNote());
    // Without the blockers, setChecked would emit toggled and call the updater's setter with the
    // value just read, which could emit a change signal and run refresh again.
    const QSignalBlocker blockCheck(m_autoCheck);
    const QSignalBlocker blockDownload(m_autoDownload);
    m_autoCheck->setChecked(m_updater.automaticallyChecksForUpdates());
    m_autoDownload->setChecked(m_updater.automaticallyDownloadsUpdates());
    // Automatic downloads depend on background checks, so the switch is disabled while checking is
    // off, still showing its stored value.
    m_autoDownload->setEnabled(m_updater.automaticallyChecksForUpdates());
}

QSize UpdatesSettingsView::sizeHint() const
{
    // Tall enough to show the whole page without scrolling.
    return m_page->sizeHint().grownBy({0, 0, style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0});
}
