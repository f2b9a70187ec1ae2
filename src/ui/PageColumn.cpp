#include "ui/PageColumn.h"

#include "ui/ControlIdentity.h"
#include "ui/Theme.h"
#include "ui/TopColumnLayout.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <limits>

PageColumn PageColumn::make()
{
    PageColumn result;
    result.page = new QWidget;
    result.page->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(result.page);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setSpacing(0);
    result.column = new QWidget(result.page);
    result.column->setMaximumWidth(maximumWidth);
    centring->addStretch(0);
    centring->addWidget(result.column, 1);
    centring->addStretch(0);
    result.layout = new TopColumnLayout(result.column);
    result.layout->setContentsMargins(padding, padding, padding, padding);
    result.layout->setSpacing(spacing);
    return result;
}

PageColumn PageColumn::makeIn(QWidget* host)
{
    PageColumn result = make();
    showIn(host, result.page);
    return result;
}

void PageColumn::showIn(QWidget* host, QWidget* page)
{
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(host);
    setUpScrollArea(scroll);
    outer->addWidget(scroll);
    scroll->setWidget(page);
}

void PageColumn::setUpScrollArea(QScrollArea* scroll)
{
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Not a Tab stop of its own: it would take the focus without showing it, and keys typed
    // then would go nowhere. A control that gets the focus inside is scrolled into view.
    scroll->setFocusPolicy(Qt::NoFocus);
}

QWidget* PageColumn::header(const QString& title, const QString& note, QWidget* parent, QLabel** noteLabel)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* titleLabel = new QLabel(title, box);
    QFont large = titleLabel->font();
    large.setPointSizeF(large.pointSizeF() * 1.9);
    large.setBold(true);
    titleLabel->setFont(large);
    auto* label = new QLabel(note, box);
    label->setWordWrap(true);
    QFont callout = label->font();
    callout.setPointSizeF(callout.pointSizeF() * 0.95);
    label->setFont(callout);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(pal));
    label->setPalette(pal);
    layout->addWidget(titleLabel);
    layout->addWidget(label);
    if (noteLabel)
        *noteLabel = label;
    return box;
}

namespace {

// Whether widget, on page, can hold the focus; by Tab too when tabStop.
bool mayHoldFocus(const QWidget* widget, const QWidget* page, bool tabStop)
{
    const Qt::FocusPolicy policy = widget->focusPolicy();
    return widget->isVisibleTo(page) && widget->isEnabled() && policy != Qt::NoFocus &&
           (!tabStop || (policy & Qt::TabFocus)) && !widget->focusProxy();
}

// A control of a page about to be replaced: what tells it apart from the other controls of the
// page (its class, name and text, and how many alike come before it), and where it stood in the
// scroller's viewport.
struct ControlTrace {
    ControlIdentity identity;
    qsizetype index = 0;
    QRect place;

    // pageOffset: where page stood in the viewport.
    static ControlTrace of(QWidget* control, QWidget* page, QPoint pageOffset)
    {
        ControlTrace trace;
        trace.identity = ControlIdentity::of(control);
        trace.index = std::max<qsizetype>(0, trace.alikeOn(page).indexOf(control));
        trace.place = QRect(control->mapTo(page, QPoint()) + pageOffset, control->size());
        return trace;
    }

    QList<QWidget*> alikeOn(QWidget* page) const
    {
        QList<QWidget*> alike;
        const QList<QWidget*> widgets = page->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (mayHoldFocus(w, page, false) && identity.matches(w))
                alike << w;
        }
        return alike;
    }

    // The control of page that takes this one's place; null when there is none.
    QWidget* successorOn(QWidget* page) const
    {
        const QList<QWidget*> alike = alikeOn(page);
        return alike.isEmpty() ? nullptr : alike.at(std::min(index, alike.size() - 1));
    }
};

// Scrolls so that control, on page, stands at top in the viewport, making the page tall enough to
// scroll that far, and gives it the focus.
void keepAt(QScrollArea* scroll, QWidget* page, QWidget* control, int top)
{
    const auto scrolled = [&] { return std::max(0, control->mapTo(page, QPoint()).y() - top); };
    for (int pass = 0; pass < 2; ++pass) {
        const int tallEnough = scrolled() + scroll->viewport()->height();
        if (page->height() >= tallEnough)
            break;
        page->setMinimumHeight(tallEnough);
        page->resize(page->width(), tallEnough);
        // A scroll bar that shows now narrows the page, and its texts may wrap anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    scroll->verticalScrollBar()->setValue(scrolled());
    control->setFocus(Qt::OtherFocusReason);
}

// The focus, which was on focused on the old page (shown at oldOffset), stays on page: on the
// control that takes focused's place, kept where focused stood; when focused has gone, on the
// control that takes the place of its nearest neighbour, kept where that one stood (what was
// below it moves up only as far as the page cannot scroll); else on the control nearest to where
// focused stood.
void keepFocus(QScrollArea* scroll, QWidget* old, QPoint oldOffset, QWidget* focused, QWidget* page)
{
    // The new page's places are known once it is laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const ControlTrace trace = ControlTrace::of(focused, old, oldOffset);
    if (QWidget* successor = trace.successorOn(page)) {
        keepAt(scroll, page, successor, trace.place.top());
        return;
    }
    QList<std::pair<qint64, QWidget*>> neighbours;
    const QList<QWidget*> oldWidgets = old->findChildren<QWidget*>();
    for (QWidget* w : oldWidgets) {
        if (w == focused || focused->isAncestorOf(w) || !mayHoldFocus(w, old, true))
            continue;
        const QRect place(w->mapTo(old, QPoint()) + oldOffset, w->size());
        neighbours.append({squaredDistance(trace.place.center(), place.center()), w});
    }
    std::stable_sort(neighbours.begin(), neighbours.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [gap, w] : neighbours) {
        const ControlTrace next = ControlTrace::of(w, old, oldOffset);
        if (QWidget* successor = next.successorOn(page)) {
            keepAt(scroll, page, successor, next.place.top());
            return;
        }
    }
    QWidget* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    const QList<QWidget*> widgets = page->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!mayHoldFocus(w, page, true))
            continue;
        const qint64 gap = squaredDistance(trace.place.center(),
                                           QRect(w->mapTo(scroll->viewport(), QPoint()), w->size()).center());
        if (gap < best) {
            best = gap;
            nearest = w;
        }
    }
    if (nearest)
        nearest->setFocus(Qt::OtherFocusReason);
}

} // namespace

void PageColumn::replacePage(QScrollArea* scroll, QWidget* page)
{
    const int scrolled = scroll->verticalScrollBar()->value();
    QWidget* focus = scroll->window()->focusWidget();
    const QPoint oldOffset = scroll->widget() ? scroll->widget()->pos() : QPoint();
    QWidget* old = scroll->takeWidget();
    if (!old || !focus || !old->isAncestorOf(focus))
        focus = nullptr;
    scroll->setWidget(page);
    if (old) {
        old->hide();
        old->setParent(scroll);
        old->deleteLater();
    }
    page->adjustSize();
    scroll->verticalScrollBar()->setValue(scrolled);
    if (focus)
        keepFocus(scroll, old, oldOffset, focus, page);
}
