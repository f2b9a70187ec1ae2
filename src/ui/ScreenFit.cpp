#include "ui/ScreenFit.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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
    const QSize outer = size + decoration;
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != frame.topLeft())
        window->move(x, y);
}

namespace {

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window)
        : QObject(window)
        , m_window(window)
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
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
