#include "ui/ScreenFit.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// topLeft moved as little as needed for a box of size outer there to lie within area (at its
// top left corner when it is larger).
QPoint keptWithin(const QRect& area, QPoint topLeft, QSize outer)
{
    return {std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
            std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()))};
}

} // namespace

void fitOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    const QRect inner = window->geometry();
    const QRect frame = window->frameGeometry();
    const QSize decoration = frame.size() - inner.size();
    const QSize size = inner.size().boundedTo(area.size() - decoration).expandedTo(window->minimumSize());
    if (size != inner.size())
        window->resize(size);
    const QPoint topLeft = keptWithin(area, frame.topLeft(), size + decoration);
    if (topLeft != frame.topLeft())
        window->move(topLeft);
}

namespace {

// Room for a window manager's title bar and borders before the window is framed.
constexpr int frameAllowance = 40;

// Places a window that was not placed by its code at the centre of the window it belongs to (or
// of its screen), wholly in the screen's available area. Done before the window is mapped, the
// place is the program's own, which window managers keep.
void place(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QPoint centre = anchor && anchor->isVisible() && area.contains(anchor->frameGeometry().center())
                              ? anchor->frameGeometry().center()
                              : area.center();
    const QSize outer = window->size() + QSize(0, frameAllowance);
    window->move(keptWithin(area, centre - QPoint(outer.width() / 2, outer.height() / 2), outer));
}

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window)
        : QObject(window)
        , m_window(window)
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A show event comes before the window is mapped.
        if (watched == m_window && event->type() == QEvent::Show && !m_window->testAttribute(Qt::WA_Moved))
            place(m_window);
        if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
            m_window->isVisible()) {
            // Once the window manager has framed and placed it.
            QTimer::singleShot(0, this, [window = QPointer<QWidget>(m_window)] {
                if (window && window->isVisible())
                    fitOnScreen(window);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void keepOnScreen(QWidget* window)
{
    window->installEventFilter(new ScreenKeeper(window));
}
