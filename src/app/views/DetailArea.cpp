#include "app/views/DetailArea.h"

#include "app/views/SectionScreens.h"
#include "shell/AppNavigation.h"
#include "ui/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

DetailArea::DetailArea(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_env(environment)
{
    // Every screen lays out within this width, so the sidebar's splitter can never squeeze the
    // screen beside it: it is what the Students screen needs for its directory (260) and the
    // student's detail (420) side by side, with the handle between them.
    setMinimumWidth(minimumScreenWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_env.navigation, &AppNavigation::sectionChanged, this,
            [this] { showSection(m_env.navigation->section()); });
    m_shown = m_env.navigation->section().value_or(SidebarSection::dashboard);
    m_screen = makeSectionScreen(m_shown, m_env);
    layout->addWidget(m_screen);
}

void DetailArea::showSection(std::optional<SidebarSection> section)
{
    const SidebarSection next = section.value_or(SidebarSection::dashboard);
    if (next == m_shown && m_screen)
        return;
    m_shown = next;
    QWidget* screen = makeSectionScreen(next, m_env);
    if (m_screen) {
        // The layout hands back the old screen's item, which is ours to delete.
        delete layout()->replaceWidget(m_screen, screen);
        m_screen->deleteLater();
    } else {
        layout()->addWidget(screen);
    }
    m_screen = screen;
    if (Theme::reduceMotion())
        return;
    auto* effect = new QGraphicsOpacityEffect(screen);
    effect->setOpacity(0);
    screen->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(Theme::easeOutDurationMs);
    fade->setEasingCurve(Theme::easeOutCurve());
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Drop the effect once the fade is over: it would otherwise render the screen off-screen forever.
    connect(fade, &QPropertyAnimation::finished, screen, [screen] { screen->setGraphicsEffect(nullptr); });
    fade->start();
}
