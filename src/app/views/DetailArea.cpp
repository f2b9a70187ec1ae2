#include "app/views/DetailArea.h"

#include "app/views/SectionScreens.h"
#include "shell/AppNavigation.h"
#include "ui/LazyCardList.h"
#include "ui/Theme.h"

#include <QCoreApplication>

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The area's background over the whole area, clearing from opaque to transparent, then gone.
class FadeCover : public QWidget {
public:
    explicit FadeCover(QWidget* area)
        : QWidget(area)
        , m_fade(new QVariantAnimation(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(area->rect());
        area->installEventFilter(this);
        m_fade->setDuration(Theme::easeOutDurationMs);
        m_fade->setEasingCurve(Theme::easeOutCurve());
        m_fade->setStartValue(1.0);
        m_fade->setEndValue(0.0);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toReal();
            update();
        });
        connect(m_fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
    }
    void start()
    {
        raise();
        show();
        m_fade->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.fillRect(rect(), palette().window());
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

private:
    QVariantAnimation* m_fade;
    qreal m_opacity = 1;
};

} // namespace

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

void DetailArea::showWhole(QWidget* screen)
{
    if (!isVisible())
        return;
    // Shown now rather than on the layout's next turn, laid out, and its long lists filled for the
    // window, so the first frame drawn is the whole screen and never its bare frame.
    screen->show();
    layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (LazyCardList* list : screen->findChildren<LazyCardList*>()) {
        if (list->isVisible())
            list->updateNow();
    }
}

void DetailArea::showSection(std::optional<SidebarSection> section)
{
    const SidebarSection next = section.value_or(SidebarSection::dashboard);
    if (next == m_shown && m_screen)
        return;
    m_shown = next;
    QWidget* screen = makeSectionScreen(next, m_env);
    if (m_screen) {
        // The layout hands back the old screen's item, which is ours to delete. The old screen is
        // hidden at once: the new one (its toolbar title included) takes its place in one frame.
        delete layout()->replaceWidget(m_screen, screen);
        m_screen->hide();
        m_screen->deleteLater();
    } else {
        layout()->addWidget(screen);
    }
    m_screen = screen;
    showWhole(screen);
    if (Theme::reduceMotion() || !isVisible())
        return;
    // The screen fades in from the area's background under a cover that clears: the screen itself
    // draws as usual (an opacity effect over the whole screen left its scrolled pages undrawn, so
    // the screen before showed through them while the new title faded in).
    auto* cover = new FadeCover(this);
    cover->start();
}
