#include "ui/PageColumn.h"

#include "ui/ControlIdentity.h"
#include "ui/FocusRing.h"
#include "ui/Theme.h"
#include "ui/TopColumnLayout.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>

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

constexpr char actedOnProperty[] = "orvaneActedOnTurns";
// The turns after the advisor's action in which a rebuilt page is taken for its outcome: the one
// in which the screens redraw what was saved (ModelContext::changed), and one more.
constexpr int actedOnTurns = 2;

void forgetActionSoon(const QPointer<QScrollArea>& scroll, int turns)
{
    if (!scroll)
        return;
    QMetaObject::invokeMethod(
        scroll,
        [scroll, turns] {
            if (turns > 1)
                forgetActionSoon(scroll, turns - 1);
            else if (scroll)
                scroll->setProperty(actedOnProperty, scroll->property(actedOnProperty).toInt() - 1);
        },
        Qt::QueuedConnection);
}

// Whether widget, on page, can hold the focus; by Tab too when tabStop.
bool mayHoldFocus(const QWidget* widget, const QWidget* page, bool tabStop)
{
    const Qt::FocusPolicy policy = widget->focusPolicy();
    return widget->isVisibleTo(page) && widget->isEnabled() && policy != Qt::NoFocus &&
           (!tabStop || (policy & Qt::TabFocus)) && !widget->focusProxy();
}

ControlTrace::Accept heldOn(const QWidget* page, bool tabStop)
{
    return [page, tabStop](const QWidget* w) { return mayHoldFocus(w, page, tabStop); };
}

// How tall page is without room kept at its foot.
int naturalHeight(QWidget* page)
{
    const QLayout* layout = page->layout();
    if (!layout)
        return page->sizeHint().height();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(page->width())
                                       : layout->totalSizeHint().height();
}

// Room kept at the foot of page goes as the advisor scrolls back into what the page holds.
void releaseRoomWhenUnneeded(QScrollArea* scroll, QWidget* page)
{
    constexpr char releasing[] = "orvaneReleasesRoom";
    if (page->property(releasing).toBool())
        return;
    page->setProperty(releasing, true);
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, page, [scroll, page](int value) {
        if (scroll->widget() != page || page->minimumHeight() == 0)
            return;
        const int natural = naturalHeight(page);
        const int needed = value + scroll->viewport()->height();
        if (needed <= natural)
            page->setMinimumHeight(0);
        else if (needed < page->minimumHeight())
            page->setMinimumHeight(needed);
    });
}

// Scrolls to what scrolled() says (asked again once the page has grown), making the page tall
// enough to scroll that far.
template<typename Scrolled> void scrollKeepingRoom(QScrollArea* scroll, QWidget* page, Scrolled scrolled)
{
    for (int pass = 0; pass < 2; ++pass) {
        const int tallEnough = scrolled() + scroll->viewport()->height();
        if (page->height() >= tallEnough)
            break;
        page->setMinimumHeight(tallEnough);
        page->resize(page->width(), tallEnough);
        // A scroll bar that shows now narrows the page, and its texts may wrap anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        releaseRoomWhenUnneeded(scroll, page);
    }
    scroll->verticalScrollBar()->setValue(scrolled());
}

// The control of the new page that takes the focus from focused (on old, shown at oldOffset in
// the viewport), and where in the viewport the control whose place it takes stood: the control
// that took focused's place; the same control of its record in the list its row moved to; when
// focused has gone, the one that took the place of its nearest neighbour (so what was below it
// moves up only as far as the page cannot scroll), unless that one is outside the list that held
// focused and the list still shows, which then takes the focus itself; else the control nearest
// to where focused stood, with no place to keep.
// A control of the focused one's record, when it has one, is the one taken: its row moved among
// the others by the rebuild (a list reordered by an edit) has no place in the viewport to keep.
struct Successor {
    QWidget* control = nullptr;
    std::optional<int> top;
    bool isFocusedsOwn = false;
    // The control is the list that held the focused one, standing in for its controls: the page
    // stays where it is.
    bool isList = false;
};

// The control that takes the place of the nearest neighbour of focused (of trace) still there.
Successor neighbourOf(const ControlTrace& trace, QWidget* focused, QWidget* old, QPoint oldOffset,
                      QWidget* page)
{
    const auto keptTop = [&](const ControlTrace& of) -> std::optional<int> {
        if (!of.keepsItsOrder(old, page))
            return std::nullopt;
        return of.place.top() + oldOffset.y();
    };
    // The neighbours by ControlTrace's rank: of its own card or row first, those that delete
    // nothing before those that do, each by its distance.
    struct Neighbour {
        ControlTrace::Rank rank;
        QWidget* control;
    };
    QList<Neighbour> neighbours;
    const QList<QWidget*> oldWidgets = old->findChildren<QWidget*>();
    for (QWidget* w : oldWidgets) {
        if (w == focused || focused->isAncestorOf(w) || !mayHoldFocus(w, old, true))
            continue;
        neighbours.append({trace.rankOf(w, old), w});
    }
    std::stable_sort(neighbours.begin(), neighbours.end(),
                     [](const Neighbour& a, const Neighbour& b) { return a.rank > b.rank; });
    for (const Neighbour& neighbour : neighbours) {
        const ControlTrace next = ControlTrace::of(neighbour.control, old, heldOn(old, true));
        if (QWidget* successor = next.successorIn(page, page, heldOn(page, true))) {
            // The row after the focused one's has moved up into its place: that place is kept.
            const bool tookItsPlace = trace.rowOrderRank(neighbour.control) > trace.recordsInOrder.size();
            return {successor, keptTop(tookItsPlace ? trace : next), false};
        }
    }
    return {trace.nearestIn(page, page, heldOn(page, true)), std::nullopt, false};
}

Successor successorOf(QWidget* focused, QWidget* old, QPoint oldOffset, QWidget* page)
{
    const ControlTrace trace = ControlTrace::of(focused, old, heldOn(old, false));
    if (QWidget* successor = trace.successorIn(page, page, heldOn(page, false))) {
        const bool keepsOrder = trace.keepsItsOrder(old, page);
        return {successor, keepsOrder ? std::optional(trace.place.top() + oldOffset.y()) : std::nullopt,
                true};
    }
    // Its record's row moved to another list: the same control there, followed.
    if (QWidget* moved = trace.movedIn(page, page, heldOn(page, false)))
        return {moved, std::nullopt, true};
    const Successor neighbour = neighbourOf(trace, focused, old, oldOffset, page);
    // A list the rebuild left without a control of its own keeps the focus itself.
    if (QWidget* list = trace.listStandingIn(page, neighbour.control))
        return {list, std::nullopt, false, true};
    return neighbour;
}

} // namespace

void PageColumn::actedOn(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->setProperty(actedOnProperty, scroll->property(actedOnProperty).toInt() + 1);
            forgetActionSoon(scroll, actedOnTurns);
        }
    }
}

void PageColumn::replacePage(QScrollArea* scroll, QWidget* page)
{
    // Whatever takes the focus here is scrolled into view by nothing but what follows.
    const FocusRing::Unfollowed unfollowed;
    const int scrolled = scroll->verticalScrollBar()->value();
    QWidget* focus = scroll->window()->focusWidget();
    if (!scroll->widget() || !focus || !scroll->widget()->isAncestorOf(focus))
        focus = nullptr;
    // A label's selection goes when it loses the focus, so it is read first.
    auto* focusedLabel = qobject_cast<QLabel*>(focus);
    const int selectionStart = focusedLabel ? focusedLabel->selectionStart() : -1;
    const qsizetype selectionLength = selectionStart >= 0 ? focusedLabel->selectedText().size() : 0;
    const bool byAdvisor = scroll->property(actedOnProperty).toInt() > 0;
    // The page follows only a control that showed: where the advisor scrolled away from it, the
    // page stays.
    const bool focusShowed = focus && !focus->visibleRegion().isEmpty();
    const QPoint oldOffset = scroll->widget() ? scroll->widget()->pos() : QPoint();
    QWidget* old = scroll->takeWidget();
    scroll->setWidget(page);
    if (old) {
        old->hide();
        old->setParent(scroll);
        old->deleteLater();
    }
    page->adjustSize();
    // The new page's places are known once it is laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const Successor successor = focus ? successorOf(focus, old, oldOffset, page) : Successor{};
    const bool moved = byAdvisor && focusShowed && successor.control && !successor.top && !successor.isList;
    if (byAdvisor && focusShowed && successor.control && successor.top) {
        // What the advisor did here changed the page: the control they worked with stays under
        // the pointer.
        QWidget* control = successor.control;
        const int top = *successor.top;
        scrollKeepingRoom(scroll, page,
                          [&] { return std::max(0, control->mapTo(page, QPoint()).y() - top); });
    } else if (scrolled > 0 && scroll->isVisible()) {
        // Rebuilt by something else: the same part of the page stays in view.
        scrollKeepingRoom(scroll, page, [scrolled] { return scrolled; });
    } else {
        scroll->verticalScrollBar()->setValue(scrolled);
    }
    if (!successor.control)
        return;
    FocusRing::passFocus(focus, successor.control);
    // Its row moved among the others (or only a neighbour took its place): the page scrolls only
    // as far as that control needs to show.
    if (moved)
        FocusRing::bringIntoView(successor.control);
    auto* label = qobject_cast<QLabel*>(successor.control);
    if (label && successor.isFocusedsOwn && selectionLength > 0)
        label->setSelection(selectionStart, int(selectionLength));
}
