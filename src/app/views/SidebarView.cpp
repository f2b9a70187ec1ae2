#include "app/views/SidebarView.h"

#include "app/views/SidebarNavigationRow.h"
#include "model/ModelContext.h"
#include "shell/AppNavigation.h"
#include "ui/SheetPresenter.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace {
// Between the footer and the sidebar's edges; above it, the list's own bottom margin.
constexpr int footerInset = 8;
} // namespace

SidebarView::SidebarView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_env(environment)
    , m_settings(new SidebarNavigationRow(QStringLiteral("Settings"), QStringLiteral("gearshape")))
    , m_scroll(new QScrollArea(this))
    , m_footerLayout(new QVBoxLayout)
{
    setMinimumWidth(190);
    setAccessibleName(QStringLiteral("Orvane"));
    // A sheet opened from a screen gives the focus back there, never to a section row, where
    // the next arrow key would change the section.
    SheetPresenter::keepFocusOut(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = m_scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll, 1);
    // The footer's place: it takes its height from the scroller only while it is shown.
    m_footerLayout->setContentsMargins(footerInset, 0, footerInset, footerInset);
    outer->addLayout(m_footerLayout);

    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(10, 14, 10, 12);
    layout->setSpacing(2);

    auto* heading = new QLabel(QStringLiteral("Orvane"), list);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.45);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setContentsMargins(8, 0, 0, 6);
    layout->addWidget(heading);

    const auto& groups = sidebarGroups();
    for (const SidebarGroup& group : groups) {
        auto* header = new QLabel(group.title, list);
        QFont headerFont = header->font();
        headerFont.setPointSizeF(headerFont.pointSizeF() * 0.85);
        headerFont.setWeight(QFont::DemiBold);
        header->setFont(headerFont);
        QPalette pal = header->palette();
        pal.setColor(QPalette::WindowText, Theme::secondary(palette()));
        header->setPalette(pal);
        header->setContentsMargins(8, 12, 0, 4);
        layout->addWidget(header);
        for (SidebarSection section : group.sections) {
            auto* row = new SidebarNavigationRow(title(section), systemImage(section), list);
            connect(row, &SidebarNavigationRow::clicked, this,
                    [this, section] { m_env.navigation->setSection(section); });
            m_rows.insert(section, row);
            m_order.append(row);
            row->installEventFilter(this);
            layout->addWidget(row);
        }
    }
    m_settings->setParent(list);
    m_settings->setToolTip(QStringLiteral("Open Settings"));
    connect(m_settings, &SidebarNavigationRow::clicked, this, [this] {
        if (m_env.openSettings)
            m_env.openSettings();
    });
    layout->addWidget(m_settings);
    m_order.append(m_settings);
    m_settings->installEventFilter(this);
    m_settings->setFocusPolicy(Qt::ClickFocus);
    layout->addStretch(1);
    scroll->setWidget(list);

    connect(m_env.navigation, &AppNavigation::sectionChanged, this, [this] {
        showSelection();
        refreshBadges();
    });
    if (m_env.context)
        connect(m_env.context, &ModelContext::changed, this, &SidebarView::refreshBadges);
    m_redraw.setInterval(60s);
    connect(&m_redraw, &QTimer::timeout, this, &SidebarView::refreshBadges);
    m_redraw.start();
    showSelection();
    refreshBadges();
}

void SidebarView::showSelection()
{
    // The selected row (the dashboard's when none is) is the sidebar's one Tab stop.
    const auto selected = m_env.navigation->section();
    const SidebarSection stop = selected.value_or(SidebarSection::dashboard);
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        it.value()->setSelected(selected && *selected == it.key());
        it.value()->setFocusPolicy(it.key() == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // A section chosen elsewhere (a menu command, a shortcut) takes the focus along when the
    // sidebar holds it, so the focus ring never stays on a row that is no longer selected.
    auto* focused = qobject_cast<SidebarNavigationRow*>(QApplication::focusWidget());
    SidebarNavigationRow* selectedRow = selected ? m_rows.value(*selected) : nullptr;
    if (selectedRow && focused && focused != selectedRow && m_order.contains(focused))
        selectedRow->setFocus(Qt::OtherFocusReason);
}

void SidebarView::moveFocus(qsizetype index)
{
    SidebarNavigationRow* row = m_order.at(std::clamp<qsizetype>(index, 0, m_order.size() - 1));
    row->setFocus(Qt::OtherFocusReason);
    // Moving onto a section's row selects it; the Settings row only takes the focus.
    const SidebarSection section = m_rows.key(row, SidebarSection::dashboard);
    if (m_rows.value(section) == row)
        m_env.navigation->setSection(section);
}

void SidebarView::setFooter(QWidget* footer)
{
    m_footer = footer;
    m_footerLayout->addWidget(footer);
}

bool SidebarView::event(QEvent* event)
{
    // Sent once the layout has placed the footer anew (shown, hidden, another height).
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        keepSettingsInSight();
    return handled;
}

void SidebarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepSettingsInSight();
}

void SidebarView::keepSettingsInSight()
{
    // Scrolls only when the footer has left the Settings row partly out of sight, and no
    // further than that: the rows move only where they cannot all fit above the footer.
    if (m_footer && !m_footer->isHidden())
        m_scroll->ensureWidgetVisible(m_settings, 0, 0);
}

bool SidebarView::eventFilter(QObject* watched, QEvent* event)
{
    const qsizetype index = m_order.indexOf(static_cast<SidebarNavigationRow*>(watched));
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Up:
        moveFocus(index - 1);
        return true;
    case Qt::Key_Down:
        moveFocus(index + 1);
        return true;
    case Qt::Key_Home:
        moveFocus(0);
        return true;
    case Qt::Key_End:
        moveFocus(m_order.size() - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_order.at(index)->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void SidebarView::refreshBadges()
{
    const SidebarCounts counts =
        m_env.sidebarCounts ? m_env.sidebarCounts(QDateTime::currentDateTime()) : SidebarCounts{};
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setBadge(badgeText(it.key(), counts));
}
