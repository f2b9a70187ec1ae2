#include "ui/FocusRing.h"

#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>

namespace {

// The widget that last took the focus while a mouse button was down.
QPointer<QWidget>& pointerFocused()
{
    static QPointer<QWidget> widget;
    return widget;
}

bool takesTyping(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

// Why the focus last came in: a FocusIn event reaches its widget before QApplication::focusChanged
// is emitted.
Qt::FocusReason& lastFocusInReason()
{
    static Qt::FocusReason reason = Qt::OtherFocusReason;
    return reason;
}

class FocusInWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            lastFocusInReason() = static_cast<QFocusEvent*>(event)->reason();
        return QObject::eventFilter(watched, event);
    }
};

int& unfollowedDepth()
{
    static int depth = 0;
    return depth;
}

// A list that takes the focus by keyboard shows it on its current row: when that row is out of
// view (the list scrolled away from it) the first row in view becomes current, without changing
// the selection, so the focus lands where the user is looking and not on a row off screen. A
// popup's list (an open combo box) is left as it is.
void showCurrentRow(QAbstractItemView* view)
{
    if (!view->model() || !view->selectionModel() || (view->window()->windowType() == Qt::Popup))
        return;
    const QRect shown = view->viewport()->rect();
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && view->visualRect(current).intersects(shown))
        return;
    for (int y = 0; y < std::min(shown.height(), 64); ++y) {
        const QModelIndex top = view->indexAt(QPoint(shown.center().x(), y));
        if (top.isValid()) {
            view->selectionModel()->setCurrentIndex(top, QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

} // namespace

namespace FocusRing {

QColor color(const QPalette& palette)
{
    // The palette's own selection colour, so the ring follows the desktop's accent; the dark
    // palette's is already a light tint.
    QColor ring = palette.color(QPalette::Active, QPalette::Highlight);
    if (Theme::isDark(palette) && ring.lightness() < 110)
        ring = ring.lighter(150);
    else if (!Theme::isDark(palette) && ring.lightness() > 170)
        ring = ring.darker(150);
    return ring;
}

bool shown(const QWidget* widget)
{
    if (!widget || !widget->hasFocus())
        return false;
    return takesTyping(widget) || pointerFocused() != widget;
}

void paint(QPainter* painter, const QRectF& rect, const QPalette& palette, qreal radius)
{
    if (rect.width() < 4 || rect.height() < 4)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    const qreal outer = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    // The ring, its pen centred one pixel inside the edge.
    painter->setPen(QPen(color(palette), 2.0));
    painter->drawRoundedRect(rect.adjusted(1, 1, -1, -1), std::max<qreal>(outer - 1, 0),
                             std::max<qreal>(outer - 1, 0));
    // The field-coloured line just inside it.
    painter->setPen(QPen(palette.color(QPalette::Active, QPalette::Base), 1.0));
    painter->drawRoundedRect(rect.adjusted(2.5, 2.5, -2.5, -2.5), std::max<qreal>(outer - 2.5, 0),
                             std::max<qreal>(outer - 2.5, 0));
    painter->restore();
}

void paintFor(QPainter* painter, const QWidget* widget, const QRectF& rect, qreal radius)
{
    if (shown(widget))
        paint(painter, rect, widget->palette(), radius);
}

void followFocus()
{
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    qApp->installEventFilter(new FocusInWatch(qApp));
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // A window made active again gives the focus back to the control that had it there, where
        // the advisor may have scrolled away from it: that moves nothing, and the focus keeps its
        // look.
        if (unfollowedDepth() > 0 || lastFocusInReason() == Qt::ActiveWindowFocusReason)
            return;
        const bool pointer = QGuiApplication::mouseButtons() != Qt::NoButton;
        pointerFocused() = pointer ? now : nullptr;
        if (!now || pointer)
            return;
        if (auto* view = qobject_cast<QAbstractItemView*>(now))
            showCurrentRow(view);
        bringIntoView(now);
    });
}

void bringIntoView(QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(w);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(widget))
            continue;
        const QRect shown(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
        if (!scroll->viewport()->rect().contains(shown))
            scroll->ensureWidgetVisible(widget, 8, 8);
    }
}

Unfollowed::Unfollowed()
{
    ++unfollowedDepth();
}

Unfollowed::~Unfollowed()
{
    --unfollowedDepth();
}

void passFocus(const QWidget* from, QWidget* to)
{
    to->setFocus(Qt::OtherFocusReason);
    if (unfollowedDepth() > 0 && pointerFocused() == from)
        pointerFocused() = to;
}

} // namespace FocusRing
