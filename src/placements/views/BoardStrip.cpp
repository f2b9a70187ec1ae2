#include "placements/views/BoardStrip.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

ColumnStrip::ColumnStrip(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("termColumns"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled through the StripScrollBar at the bottom of the page: the strip's own bar would
    // sit under its longest column.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Not a Tab stop of its own: it would take the focus without showing it. The cards in it take
    // the keyboard, and the one that takes the focus is scrolled into view.
    setFocusPolicy(Qt::NoFocus);
    // The page scrolls up and down; the columns stay at the strip's top.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0)
            verticalScrollBar()->setValue(0);
    });
}

QSize ColumnStrip::sizeHint() const
{
    return widget() ? widget()->sizeHint() : QSize();
}

QSize ColumnStrip::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool ColumnStrip::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    // Turning the wheel up or down scrolls the page, never the columns inside the strip.
    if (event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        if (std::abs(delta.y()) > std::abs(delta.x())) {
            event->ignore();
            return false;
        }
    }
    return QScrollArea::viewportEvent(event);
}

void ColumnStrip::keyPressEvent(QKeyEvent* event)
{
    // Keys that move up and down belong to the page, which scrolls that way.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore();
        return;
    default:
        QScrollArea::keyPressEvent(event);
    }
}

bool ColumnStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

StripScrollBar::StripScrollBar(ColumnStrip* strip, QWidget* parent)
    : QWidget(parent)
    , m_strip(strip)
    , m_bar(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("columnsScrollBar"));
    m_bar->setObjectName(QStringLiteral("columnsScrollBarHandle"));
    m_bar->setAccessibleName(QStringLiteral("Scroll the terms sideways"));
    // The columns take Left and Right themselves: the bar is for the pointer only.
    m_bar->setFocusPolicy(Qt::NoFocus);
    setFixedHeight(m_bar->sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hide();

    QScrollBar* hidden = strip->horizontalScrollBar();
    connect(hidden, &QScrollBar::rangeChanged, this, &StripScrollBar::follow);
    connect(hidden, &QScrollBar::valueChanged, m_bar, &QScrollBar::setValue);
    connect(m_bar, &QScrollBar::valueChanged, hidden, &QScrollBar::setValue);
    // The strip moves within the page when the window is resized or the page scrolls: every
    // widget from the strip up to this row's parent is watched for that.
    for (QWidget* w = strip; w && w != parent; w = w->parentWidget())
        w->installEventFilter(this);
    follow();
}

void StripScrollBar::follow()
{
    const QScrollBar* hidden = m_strip->horizontalScrollBar();
    m_bar->setRange(hidden->minimum(), hidden->maximum());
    m_bar->setPageStep(hidden->pageStep());
    m_bar->setSingleStep(hidden->singleStep());
    m_bar->setValue(hidden->value());
    place();
    // Shown or hidden once the strip has settled: a redraw takes the columns away and puts them
    // back in one turn, and a row shown and hidden again within a layout pass is left where the
    // pass without it put it.
    if (!m_showPending) {
        m_showPending = true;
        QMetaObject::invokeMethod(this, &StripScrollBar::showIfNeeded, Qt::QueuedConnection);
    }
}

void StripScrollBar::showIfNeeded()
{
    m_showPending = false;
    const QScrollBar* hidden = m_strip->horizontalScrollBar();
    setVisible(hidden->maximum() > hidden->minimum());
}

void StripScrollBar::place()
{
    if (!window())
        return;
    const int left = m_strip->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int x = std::max(0, left);
    const int right = std::min(width(), left + m_strip->width());
    m_bar->setGeometry(x, 0, std::max(0, right - x), height());
}

void StripScrollBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool StripScrollBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (watched == m_strip && event->type() == QEvent::Resize)
            follow(); // the page step follows the strip's width
        else
            place();
    }
    return QWidget::eventFilter(watched, event);
}
