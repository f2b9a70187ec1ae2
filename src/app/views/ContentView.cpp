#include "app/views/ContentView.h"

#include "app/views/DetailArea.h"
#include "app/views/SidebarNavigationRow.h"
#include "app/views/SidebarView.h"
#include "app/views/UnsavedChangesBanner.h"
#include "shell/AppSettings.h"
#include "ui/Theme.h"

#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

ContentView::ContentView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_env(environment)
    , m_sidebar(new SidebarView(environment))
    , m_detail(new DetailArea(environment))
    , m_unsaved(new UnsavedChangesBanner)
{
    setMinimumSize(1042, 600);
    // The window is tinted teal: selection and links take the accent.
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, Theme::teal.resolve(palette()));
    tinted.setColor(QPalette::Link, Theme::teal.resolve(palette()));
    setPalette(tinted);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The banner of unsaved changes stands at the foot of the sidebar, below its rows;
    // Tab reaches its "Try Again" after the sidebar's rows.
    m_sidebar->setFooter(m_unsaved);
    QWidget::setTabOrder(m_sidebar->settingsButton(), m_unsaved->tryAgainButton());
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    split->addWidget(m_sidebar);
    split->addWidget(m_detail);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({215, 827});
    m_sidebar->setAutoFillBackground(true);
    QPalette sidebarPalette = m_sidebar->palette();
    sidebarPalette.setColor(QPalette::Window,
                            palette().color(QPalette::Window).darker(Theme::isDark(palette()) ? 115 : 104));
    m_sidebar->setPalette(sidebarPalette);
    layout->addWidget(split, 1);
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Un-minimising the window does not count as showing the content again.
    if (event->spontaneous())
        return;
    runFirstRun();
    emit shown();
}

void ContentView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit hidden();
}

void ContentView::runFirstRun()
{
    if (AppSettings::hasSeenFeatureTour())
        return;
    // Recorded before the tour opens, so it never opens twice even if opening it fails.
    AppSettings::setHasSeenFeatureTour(true);
    if (m_env.openWindow)
        m_env.openWindow(QStringLiteral("feature-tour"));
}
