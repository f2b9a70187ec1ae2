#include "app/views/UpdatesSettingsView.h"

#include "app/AppUpdater.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* note(const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

UpdatesSettingsView::UpdatesSettingsView(AppUpdater& updater, QWidget* parent)
    : QWidget(parent)
    , m_updater(updater)
    , m_check(new QPushButton(QIcon::fromTheme(QStringLiteral("view-refresh")),
                              QStringLiteral("Check for Updates…")))
    , m_checkNote(note())
    , m_autoCheck(new QCheckBox(QStringLiteral("Automatically check for updates")))
    , m_autoDownload(new QCheckBox(QStringLiteral("Automatically download updates")))
{
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);

    auto* check = new QGroupBox(QStringLiteral("Check for Updates"));
    auto* checkLayout = new QVBoxLayout(check);
    checkLayout->addWidget(m_check, 0, Qt::AlignLeft);
    checkLayout->addWidget(m_checkNote);
    layout->addWidget(check);

    auto* automatic = new QGroupBox(QStringLiteral("Automatic Updates"));
    auto* automaticLayout = new QVBoxLayout(automatic);
    automaticLayout->addWidget(m_autoCheck);
    automaticLayout->addWidget(m_autoDownload);
    automaticLayout->addWidget(
        note(QStringLiteral("Orvane never installs or runs a download itself: a new version "
                            "opens on its download page, and you install it the next time you "
                            "quit Orvane.")));
    layout->addWidget(automatic);
    layout->addStretch();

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
    const QSignalBlocker blockCheck(m_autoCheck);
    const QSignalBlocker blockDownload(m_autoDownload);
    m_autoCheck->setChecked(m_updater.automaticallyChecksForUpdates());
    m_autoDownload->setChecked(m_updater.automaticallyDownloadsUpdates());
    m_autoDownload->setEnabled(m_updater.automaticallyChecksForUpdates());
}
