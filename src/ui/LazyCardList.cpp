#include "ui/LazyCardList.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// How many widths of measured heights are kept (a window maximised and back, a sidebar shown
// and hidden).
constexpr int keptWidths = 4;
// Built rows kept out of the window, at least, so that scrolling back and forth finds them.
constexpr int minimumCache = 24;

// Whether w is a control that Tab stops at now.
bool takesTabFocus(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The control Tab (forward) or Shift+Tab would move to from w in its window's chain, or null.
QWidget* nextInChain(QWidget* from, bool forward, const std::function<bool(QWidget*)>& skip = {})
{
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (w->window() == from->window() && takesTabFocus(w) && !(skip && skip(w)))
            return w;
    }
}

// Controls whose own behaviour uses Up, Down, Home, End, Page Up and Page Down.
bool usesNavigationKeys(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

} // namespace

LazyCardList::LazyCardList(Factory factory, QWidget* parent)
    : QWidget(parent)
    , m_factory(std::move(factory))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Key presses go to the focused control, which handles Tab before any parent sees it: the
    // application's presses are watched, but only while a row of this list has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool inRow = now && isAncestorOf(now);
        if (inRow == m_watchingKeys)
            return;
        m_watchingKeys = inRow;
        if (inRow)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    });
}

LazyCardList::~LazyCardList() = default;

void LazyCardList::setKeys(const QList<QUuid>& keys)
{
    QHash<QUuid, int> index;
    index.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        index.insert(keys[i], i);
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (index.contains(it.key())) {
            ++it;
            continue;
        }
        if (QWidget* w = it->widget) {
            w->hide();
            w->deleteLater();
        }
        it = m_built.erase(it);
    }
    m_keys = keys;
    m_index = std::move(index);
    m_offsetsDirty = true;
    updateRows();
}

void LazyCardList::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    m_offsetsDirty = true;
    schedule();
}

void LazyCardList::setEstimatedRowHeight(int height)
{
    m_estimate = std::max(1, height);
    m_offsetsDirty = true;
    schedule();
}

void LazyCardList::setOverscan(int above, int below)
{
    m_overscanAbove = above;
    m_overscanBelow = below;
    schedule();
}

void LazyCardList::setRowKeyboard(bool on)
{
    m_rowKeyboard = on;
}

QWidget* LazyCardList::rowOf(QWidget* widget) const
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->parentWidget() == this)
            return w;
    }
    return nullptr;
}

QUuid LazyCardList::keyOf(const QWidget* row) const
{
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) {
        if (it->widget == row)
            return it.key();
    }
    return {};
}

QWidget* LazyCardList::focusTarget(QWidget* row, const QString& name) const
{
    if (!row)
        return nullptr;
    if (!name.isEmpty()) {
        if (row->objectName() == name && takesTabFocus(row))
            return row;
        for (QWidget* w : row->findChildren<QWidget*>(name)) {
            if (takesTabFocus(w))
                return w;
        }
    }
    if (takesTabFocus(row))
        return row;
    // The row's first control in the Tab order.
    QWidget* w = row;
    for (int steps = 0; steps < 10'000; ++steps) {
        w = w->nextInFocusChain();
        if (!w || w == row)
            break;
        if (row->isAncestorOf(w) && takesTabFocus(w))
            return w;
    }
    for (QWidget* child : row->findChildren<QWidget*>()) {
        if (takesTabFocus(child))
            return child;
    }
    // A row that Tab passes over but that takes the focus itself (one the arrow keys reach, say)
    // is its own control.
    if (row->isVisible() && row->isEnabled() && row->focusPolicy() != Qt::NoFocus)
        return row;
    return nullptr;
}

bool LazyCardList::rowKey(QKeyEvent* event)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* row = focus ? rowOf(focus) : nullptr;
    if (!row || !isVisible() || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int key = event->key();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const QString name = focus == row ? QString() : focus->objectName();
    const int at = m_index.value(keyOf(row), -1);
    if (at < 0)
        return false;
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
        // With or without Ctrl: the first or the last row.
        if (usesNavigationKeys(focus))
            return false;
        if (key == Qt::Key_Home)
            focusRowFrom(0, 1, name);
        else
            focusRowFrom(count() - 1, -1, name);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (control || usesNavigationKeys(focus))
            return false;
        pageFrom(at, key == Qt::Key_PageDown ? 1 : -1, name);
        return true;
    default:
        break;
    }
    if (!m_rowKeyboard || control)
        return false;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool forward = key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        // Within the row Tab goes on as usual; past its last (or first) control it leaves the list.
        const QWidget* next = nextInChain(focus, forward);
        if (next && row->isAncestorOf(next))
            return false;
        QWidget* out = nextInChain(focus, forward, [this](QWidget* w) { return isAncestorOf(w); });
        if (!out)
            return false;
        out->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || usesNavigationKeys(focus))
        return false;
    const int step = key == Qt::Key_Down ? 1 : -1;
    if (at + step >= 0 && at + step < count())
        focusRowFrom(at + step, step, name);
    return true; // at the first or last row: the focus stays
}

bool LazyCardList::focusRowFrom(int row, int step, const QString& name)
{
    for (int i = row; i >= 0 && i < m_keys.size(); i += step) {
        if (QWidget* target = focusTarget(scrollTo(m_keys[i]), name)) {
            target->setFocus(Qt::OtherFocusReason);
            showWithRing(target);
            return true;
        }
    }
    return false;
}

void LazyCardList::showWhole(QWidget* control)
{
    attachToScrollArea();
    // The rows measured on the way can move it again: it is brought into view until it stays.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!showWithRing(control))
            break;
    }
}

bool LazyCardList::showWithRing(QWidget* control)
{
    // The row is in view, but a control at its very edge would show its focus ring cut off by the
    // window's edge: the window moves just enough to show the ring and a little room around it.
    constexpr int ringRoom = 8;
    if (!m_scroll)
        return false;
    const QRect visible = visibleRect();
    const QRect wanted =
        QRect(control->mapTo(this, QPoint(0, 0)), control->size()).adjusted(0, -ringRoom, 0, ringRoom);
    int delta = 0;
    if (wanted.top() < visible.top())
        delta = wanted.top() - visible.top();
    else if (wanted.bottom() > visible.bottom())
        delta = std::min(wanted.bottom() - visible.bottom(), wanted.top() - visible.top());
    if (delta == 0)
        return false;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + delta);
    updateRows();
    return bar->value() != before;
}

void LazyCardList::pageFrom(int row, int direction, const QString& name)
{
    // The window moves a page, and the focus goes to the row at the focused row's place in it.
    attachToScrollArea();
    computeOffsets();
    const QRect before = visibleRect();
    const int page = std::max(1, m_scroll ? m_scroll->verticalScrollBar()->pageStep() : before.height());
    const int into = std::clamp(m_offsets[size_t(row)] - before.top(), 0, std::max(0, before.height() - 1));
    if (m_scroll) {
        QScrollBar* bar = m_scroll->verticalScrollBar();
        bar->setValue(bar->value() + direction * page);
    }
    updateRows();
    computeOffsets();
    // That place is looked up in the window as it stands after the move: the rows measured on the
    // way change the offsets, and a row found by its offset from before can lie outside the new
    // window, so that bringing it into view would undo the page. A window that could not move (at
    // either end) passes the focus a page's height on.
    const QRect after = visibleRect();
    int target = after.top() != before.top() ? rowAt(after.top() + into)
                                             : rowAt(m_offsets[size_t(row)] + direction * page);
    if (target == row)
        target = std::clamp(row + direction, 0, int(m_keys.size()) - 1);
    // Rows without a control are passed over towards the end the page moved to, else back.
    if (!focusRowFrom(target, direction, name))
        focusRowFrom(target, -direction, name);
}

void LazyCardList::setScrollArea(QAbstractScrollArea* area)
{
    m_chosenScroll = area;
    schedule();
}

QWidget* LazyCardList::widget(const QUuid& key) const
{
    const auto it = m_built.constFind(key);
    return it == m_built.cend() ? nullptr : it->widget;
}

QList<QWidget*> LazyCardList::builtWidgets() const
{
    QList<std::pair<int, QWidget*>> rows;
    rows.reserve(m_built.size());
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it)
        if (it->widget)
            rows.append({m_index.value(it.key()), it->widget});
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> result;
    result.reserve(rows.size());
    for (const auto& row : rows)
        result.append(row.second);
    return result;
}

QList<QUuid> LazyCardList::shownKeys() const
{
    return m_shown;
}

QWidget* LazyCardList::build(const QUuid& key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.cend())
        return nullptr;
    QWidget* w = ensureBuilt(*it);
    m_built[key].lastShown = m_pass + 1; // newest of the cache until the next pass places it
    auto& heights = heightsAtWidth();
    if (!heights.contains(key)) {
        remember(heights, key, measure(w));
        m_offsetsDirty = true;
    }
    computeOffsets();
    setTotalHeight(m_offsets.back());
    w->setGeometry(0, m_offsets[*it], width(), rowHeight(*it));
    w->show();
    schedule();
    return w;
}

QWidget* LazyCardList::scrollTo(const QUuid& key)
{
    if (!m_index.contains(key))
        return nullptr;
    attachToScrollArea();
    // The rows measured on the way can move the row again: it is brought into view until it stays.
    for (int attempt = 0; attempt < 4 && m_scroll; ++attempt) {
        build(key);
        QScrollBar* bar = m_scroll->verticalScrollBar();
        const QRect visible = visibleRect();
        const int top = m_offsets[m_index.value(key)];
        const int bottom = top + rowHeight(m_index.value(key));
        int delta = 0;
        if (top < visible.top())
            delta = top - visible.top();
        else if (bottom > visible.bottom())
            delta = std::min(bottom - visible.bottom(), top - visible.top());
        if (delta == 0)
            break;
        // The page must have its full height before the bar can reach the row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int before = bar->value();
        bar->setValue(before + delta);
        if (bar->value() == before)
            break;
    }
    updateRows();
    return build(key);
}

int LazyCardList::rowTop(const QUuid& key) const
{
    const auto it = m_index.constFind(key);
    if (it == m_index.cend())
        return -1;
    computeOffsets();
    return m_offsets[*it];
}

void LazyCardList::reload(const QUuid& key)
{
    dropWidget(key);
    for (auto& [w, heights] : m_heights)
        heights.remove(key);
    m_offsetsDirty = true;
    schedule();
}

void LazyCardList::reloadAll()
{
    const QList<QUuid> built = m_built.keys();
    for (const QUuid& key : built)
        dropWidget(key);
    m_heights.clear();
    m_measuredSum = 0;
    m_measuredCount = 0;
    m_offsetsDirty = true;
    schedule();
}

QSize LazyCardList::sizeHint() const
{
    return {200, m_totalHeight};
}

QSize LazyCardList::minimumSizeHint() const
{
    return {0, m_totalHeight};
}

bool LazyCardList::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // A built row asked for another size: measure the shown ones again.
        auto& heights = heightsAtWidth();
        for (const QUuid& key : std::as_const(m_shown)) {
            if (QWidget* w = widget(key)) {
                const int h = measure(w);
                if (heights.value(key, -1) != h) {
                    heights.insert(key, h);
                    m_offsetsDirty = true;
                }
            }
        }
        updateRows();
        return true;
    }
    return QWidget::event(event);
}

bool LazyCardList::eventFilter(QObject* watched, QEvent* event)
{
    if (m_watchingKeys && event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() &&
        rowKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Compared without reaching into the scroll area, which may be part way through its destructor.
    if (event->type() == QEvent::Resize && m_viewport && watched == m_viewport)
        schedule();
    return QWidget::eventFilter(watched, event);
}

void LazyCardList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_offsetsDirty = true;
    // A resize while the rows are being placed (the page laid out on the way) is placed after.
    if (m_updating)
        schedule();
    else
        updateRows();
}

void LazyCardList::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    schedule();
}

void LazyCardList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attachToScrollArea();
    schedule();
}

void LazyCardList::attachToScrollArea()
{
    QAbstractScrollArea* found = nullptr;
    if (m_chosenScroll && m_chosenScroll->viewport()->isAncestorOf(this))
        found = m_chosenScroll;
    for (QWidget* p = parentWidget(); p && !found; p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (area && area->viewport()->isAncestorOf(this))
            found = area;
    }
    if (found == m_scroll)
        return;
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = nullptr;
    if (m_scroll) {
        disconnect(m_scroll->verticalScrollBar(), nullptr, this, nullptr);
    }
    m_scroll = found;
    if (m_scroll) {
        m_viewport = m_scroll->viewport();
        m_viewport->installEventFilter(this);
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyCardList::updateRows);
    }
}

QRect LazyCardList::visibleRect() const
{
    if (m_scroll) {
        QWidget* viewport = m_scroll->viewport();
        return {mapFrom(viewport, QPoint(0, 0)), viewport->size()};
    }
    // Not in a scroll area: whatever its window shows.
    QWidget* top = window();
    return {mapFrom(top, QPoint(0, 0)), top->size()};
}

int LazyCardList::rowHeight(int row) const
{
    const QUuid& key = m_keys[row];
    for (const auto& [w, heights] : m_heights) {
        if (w != width())
            continue;
        const auto it = heights.constFind(key);
        if (it != heights.cend())
            return *it;
        break;
    }
    return m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount) : m_estimate;
}

void LazyCardList::computeOffsets() const
{
    if (!m_offsetsDirty && m_offsets.size() == size_t(m_keys.size()) + 1)
        return;
    const int n = int(m_keys.size());
    m_offsets.resize(size_t(n) + 1);
    int y = 0;
    for (int i = 0; i < n; ++i) {
        m_offsets[size_t(i)] = y;
        y += rowHeight(i) + (i + 1 < n ? m_spacing : 0);
    }
    m_offsets[size_t(n)] = y;
    m_offsetsDirty = false;
}

int LazyCardList::rowAt(int y) const
{
    // The last row whose top is at or above y.
    const auto end = m_offsets.begin() + qsizetype(m_keys.size());
    const auto it = std::upper_bound(m_offsets.begin(), end, y);
    return std::clamp(int(it - m_offsets.begin()) - 1, 0, std::max(0, int(m_keys.size()) - 1));
}

QHash<QUuid, int>& LazyCardList::heightsAtWidth()
{
    const int w = width();
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        if (m_heights[i].first == w) {
            if (i > 0)
                m_heights.move(i, 0);
            return m_heights.first().second;
        }
    }
    m_heights.prepend({w, {}});
    while (m_heights.size() > keptWidths)
        m_heights.removeLast();
    return m_heights.first().second;
}

QWidget* LazyCardList::ensureBuilt(int row)
{
    const QUuid& key = m_keys[row];
    Built& built = m_built[key];
    if (!built.widget) {
        built.widget = m_factory(key);
        built.widget->setParent(this);
    }
    return built.widget;
}

int LazyCardList::measure(QWidget* widget) const
{
    widget->ensurePolished();
    const int w = std::max(1, width());
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(w) : widget->sizeHint().height();
    return std::max({h, widget->minimumHeight(), widget->minimumSizeHint().height(), 1});
}

bool LazyCardList::mustKeep(QWidget* widget) const
{
    // The focus of its window too: while a sheet is open over the window, the row that will get
    // the focus back when it closes holds the window's focus, not the application's.
    for (QWidget* focus : {QApplication::focusWidget(), widget->window()->focusWidget()}) {
        if (focus && (focus == widget || widget->isAncestorOf(focus)))
            return true;
    }
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    return std::any_of(children.cbegin(), children.cend(),
                       [](const QWidget* c) { return c->isWindow() && c->isVisible(); });
}

void LazyCardList::remember(QHash<QUuid, int>& heights, const QUuid& key, int height)
{
    heights.insert(key, height);
    m_measuredSum += height;
    ++m_measuredCount;
}

void LazyCardList::dropWidget(const QUuid& key)
{
    const auto it = m_built.find(key);
    if (it == m_built.end())
        return;
    if (QWidget* w = it->widget) {
        w->hide();
        w->deleteLater();
    }
    m_built.erase(it);
    m_shown.removeOne(key);
}

void LazyCardList::setTotalHeight(int height)
{
    if (height == m_totalHeight)
        return;
    m_totalHeight = height;
    updateGeometry();
}

void LazyCardList::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        updateRows();
    });
}

void LazyCardList::updateRows()
{
    if (m_updating)
        return;
    m_updating = true;
    attachToScrollArea();
    // A pass whose measurements moved the window places the rows of the new window at once: the
    // next frame shows whole rows where the window is, never a gap to be filled a turn later.
    for (int pass = 0; pass < 4 && placeRows(); ++pass) {
    }
    m_updating = false;
    if (m_shownChanged) {
        m_shownChanged = false;
        emit rowsBuilt();
    }
}

bool LazyCardList::placeRows()
{
    auto& heights = heightsAtWidth();
    const QRect visible = visibleRect();
    const int above = m_overscanAbove >= 0 ? m_overscanAbove : visible.height() / 2;
    const int below = m_overscanBelow >= 0 ? m_overscanBelow : visible.height();

    // What stays in place: a window at the end of its range stays at the end; else the row at the
    // top of the window and how far into it the window starts, so that rows measured above it move
    // nothing that is seen. Only a list the window's top is in anchors it (a page can hold several
    // lists side by side, and those ending above the window have no say).
    computeOffsets();
    QScrollBar* bar = m_scroll ? m_scroll->verticalScrollBar() : nullptr;
    const bool atEnd = bar && bar->maximum() > 0 && bar->value() == bar->maximum();
    const bool anchored =
        bar && !atEnd && !m_keys.isEmpty() && visible.top() > 0 && visible.top() < m_offsets.back();
    const int anchorRow = anchored ? rowAt(visible.top()) : 0;
    const int anchorInto = anchored ? visible.top() - m_offsets[size_t(anchorRow)] : 0;

    int first = 0;
    int last = -1;
    for (int round = 0; round < 3 && !m_keys.isEmpty(); ++round) {
        computeOffsets();
        first = rowAt(visible.top() - above);
        last = rowAt(visible.bottom() + below);
        bool measured = false;
        for (int row = first; row <= last; ++row) {
            const QUuid& key = m_keys[row];
            if (heights.contains(key))
                continue;
            remember(heights, key, measure(ensureBuilt(row)));
            measured = true;
        }
        if (!measured)
            break;
        m_offsetsDirty = true;
    }
    computeOffsets();
    if (!m_keys.isEmpty()) {
        first = rowAt(visible.top() - above);
        last = rowAt(visible.bottom() + below);
    }

    ++m_pass;
    QList<QUuid> shown;
    shown.reserve(std::max(0, last - first + 1));
    const int w = width();
    for (int row = first; row <= last; ++row) {
        const QUuid& key = m_keys[row];
        QWidget* widget = ensureBuilt(row);
        m_built[key].lastShown = m_pass;
        const QRect place(0, m_offsets[size_t(row)], w, rowHeight(row));
        if (widget->geometry() != place)
            widget->setGeometry(place);
        if (widget->isHidden())
            widget->show();
        shown.append(key);
    }

    // Rows out of the window: hidden, kept for a while, then deleted (oldest first), except
    // those holding the focus or an open window.
    QList<std::pair<quint64, QUuid>> out;
    for (auto it = m_built.begin(); it != m_built.end(); ++it) {
        if (it->lastShown == m_pass || !it->widget)
            continue;
        if (mustKeep(it->widget)) {
            const int row = m_index.value(it.key());
            it->widget->setGeometry(0, m_offsets[size_t(row)], w, rowHeight(row));
            continue;
        }
        if (!it->widget->isHidden())
            it->widget->hide();
        out.append({it->lastShown, it.key()});
    }
    const qsizetype cache = std::max<qsizetype>(minimumCache, 2 * shown.size());
    if (out.size() > cache) {
        std::sort(out.begin(), out.end());
        for (qsizetype i = 0; i < out.size() - cache; ++i)
            dropWidget(out[i].second);
    }
    if (shown != m_shown) {
        m_shown = shown;
        m_shownChanged = true;
    }

    const int total = m_offsets.empty() ? 0 : m_offsets.back();
    const bool grew = total != m_totalHeight;
    setTotalHeight(total);
    if (!bar)
        return false;
    if (grew) {
        // The page takes its new height (and the bar its new range) before the window is set.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    if (atEnd)
        bar->setValue(bar->maximum());
    else if (anchored && anchorRow < m_keys.size())
        bar->setValue(bar->value() + m_offsets[size_t(anchorRow)] + anchorInto - visibleRect().top());
    return visibleRect() != visible;
}
