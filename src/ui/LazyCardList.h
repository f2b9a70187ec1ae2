#pragma once

// A vertical list of cards, one per record key, that builds widgets only for the rows in or near
// the visible part of the scroll area it sits in (any ancestor QAbstractScrollArea whose viewport
// shows it, so it can share a scrolling page with a header and filters above it).
//
// - Rows are placed by hand, one above the other, `spacing()` apart, each at the list's full width.
//   The list's own height is the sum of the rows' heights: measured for rows that have been built
//   (the widget's heightForWidth, else its size hint), kept per record key and list width, and
//   estimated (the mean of the measured ones) for rows never built.
// - Widgets come from the factory and are owned by the list. A row that leaves the window stays
//   built for a while (a small cache by key), so scrolling back finds the same widget with its
//   state; older ones are deleted. A row that holds the keyboard focus (its window's too, kept
//   while a sheet is open over it) or has an open window of its own (a sheet, a menu, a dialog
//   parented to it) is never dropped while it does.
// - A widget that changes its size (a group opens, a reveal animates) is measured again on its
//   layout request; rows above the visible top that change height keep the visible rows still.
// - A jump (the scroll bar's thumb dragged, End, Page Down) lands where asked in the same turn:
//   the rows there are built, measured and placed, the page takes its new height and the window
//   is set again until it stays, so the frame drawn next shows whole rows. A window at the end of
//   its scroll range stays at the end; elsewhere the row at the window's top stays in place.
// - Never creates more than the widgets of the window in one turn (those of a jump's window, and
//   of the few windows it passes while the heights measured there settle). `setKeys` keeps the widgets
//   and heights of keys that stay; a changed record needs no call when its card follows the store
//   itself, else `reload(key)` rebuilds that one row.
// - Keyboard: setTabOrderFromLayouts (ui/TabOrder.h) walks the built rows in order; the list emits
//   rowsBuilt() after the set or order of built rows changed, so the screen can set its Tab order
//   once for the rows now in the window.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractScrollArea;
class QKeyEvent;

class LazyCardList : public QWidget {
    Q_OBJECT
public:
    // Makes the widget of a row; the list takes ownership (it reparents the widget to itself).
    using Factory = std::function<QWidget*(const QUuid& key)>;

    explicit LazyCardList(Factory factory, QWidget* parent = nullptr);
    ~LazyCardList() override;

    // The rows, in order. Keys must be unique. Widgets and heights of keys that stay are kept;
    // widgets of keys that go are deleted.
    void setKeys(const QList<QUuid>& keys);
    const QList<QUuid>& keys() const { return m_keys; }
    int count() const { return int(m_keys.size()); }
    bool contains(const QUuid& key) const { return m_index.contains(key); }

    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    // The height assumed for a row before any row was measured.
    void setEstimatedRowHeight(int height);
    // Extra distance above and below the viewport within which rows are built (default: one
    // viewport height below and half of one above).
    void setOverscan(int above, int below);
    // The scroll area whose viewport decides which rows are visible, in place of the nearest
    // enclosing one (for a list inside a scroller that only moves sideways). Null: the nearest.
    void setScrollArea(QAbstractScrollArea* area);

    // The widget of key while it is built, else null.
    QWidget* widget(const QUuid& key) const;
    // The built widgets of the rows, in order (including cached rows out of the window).
    QList<QWidget*> builtWidgets() const;
    // The keys of the rows whose widgets are shown in or near the window, in order.
    QList<QUuid> shownKeys() const;
    // Builds the row of key (if it is listed) at once, without scrolling; null if not listed.
    QWidget* build(const QUuid& key);
    // Scrolls the enclosing scroll area so the row of key is in view, builds it and returns it.
    QWidget* scrollTo(const QUuid& key);
    // The row's top in list coordinates (by the heights known now); -1 if not listed.
    int rowTop(const QUuid& key) const;
    // Keyboard, always on: while a row has the focus, Home and End (with or without Ctrl) move it
    // to the same control of the first or last row, and Page Up and Page Down scroll a page and
    // move it to the row at the same place in the window, built and scrolled to as needed.
    // Row keyboard, as in a list view (off by default): Up and Down move the focus to the same
    // control of the row above or below, and Tab and Shift+Tab move through the controls of one
    // row and then leave the list, so that what follows a list of thousands of rows is a few key
    // presses away. Controls that use these keys themselves (text fields, combo boxes, spin
    // boxes, sliders, item views) keep them.
    void setRowKeyboard(bool on);

    // Scrolls the enclosing scroll area only as far as control, in a built row, needs to show whole
    // with its focus ring, again while the rows measured on the way move it; not at all where it
    // shows whole already.
    void showWhole(QWidget* control);

    // Builds and places the rows of the window as it is now, without waiting for the next turn
    // (for example right after the enclosing page was shown or resized).
    void updateNow() { updateRows(); }

    // Drops the widget and the measured heights of key; it is built afresh when shown.
    void reload(const QUuid& key);
    // Drops every widget and measured height (for example after the theme changed the metrics).
    void reloadAll();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The set or order of built, shown rows changed (after a scroll, a resize or setKeys).
    void rowsBuilt();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Built {
        QWidget* widget = nullptr;
        quint64 lastShown = 0; // the pass in which the row was last in the window
    };

    void attachToScrollArea();
    // The row widget (a direct child) that holds widget, or null.
    QWidget* rowOf(QWidget* widget) const;
    QUuid keyOf(const QWidget* row) const;
    // Handles a key pressed while the focus is in a row; true when it took the key.
    bool rowKey(QKeyEvent* event);
    // Focuses the control named name (else the first control) of the first row from row on, in
    // steps of step, that has one, built and scrolled to; false when none has.
    bool focusRowFrom(int row, int step, const QString& name);
    // Scrolls so that control, just focused in a row, shows whole with its focus ring; false when
    // it did already.
    bool showWithRing(QWidget* control);
    // Page Up (direction -1) or Page Down (1) from the focused row.
    void pageFrom(int row, int direction, const QString& name);
    // The control of row to focus on coming from a control named name: the one of that name, else
    // the row's first control that takes focus by Tab, else the row itself when it takes the focus
    // (a row that Tab passes over); null when it has none.
    QWidget* focusTarget(QWidget* row, const QString& name) const;
    // The part of the list that is visible in the scroll area's viewport, in list coordinates.
    QRect visibleRect() const;
    int rowHeight(int row) const;
    void computeOffsets() const;
    int rowAt(int y) const;
    // Builds, measures and places the rows of the visible range, drops rows far out of it, and
    // does it again while that moved the window.
    void updateRows();
    // One such pass; true when the window moved (the page changed its height under it).
    bool placeRows();
    void schedule();
    QWidget* ensureBuilt(int row);
    int measure(QWidget* widget) const;
    bool mustKeep(QWidget* widget) const;
    void remember(QHash<QUuid, int>& heights, const QUuid& key, int height);
    void dropWidget(const QUuid& key);
    void setTotalHeight(int height);
    QHash<QUuid, int>& heightsAtWidth();

    Factory m_factory;
    QList<QUuid> m_keys;
    QHash<QUuid, int> m_index;
    QHash<QUuid, Built> m_built;
    QList<QUuid> m_shown;
    // Measured heights by list width, for the few widths seen last (the window maximised and
    // back keeps both).
    QList<std::pair<int, QHash<QUuid, int>>> m_heights;
    mutable std::vector<int> m_offsets; // top of each row; one more entry for the end
    mutable bool m_offsetsDirty = true;
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    int m_estimate = 120;
    int m_spacing = 12;
    int m_overscanAbove = -1;
    int m_overscanBelow = -1;
    int m_totalHeight = 0;
    quint64 m_pass = 0;
    bool m_updating = false;
    bool m_scheduled = false;
    bool m_shownChanged = false; // the shown rows changed since rowsBuilt() was last emitted
    QPointer<QAbstractScrollArea> m_scroll;
    QPointer<QWidget> m_viewport;
    QPointer<QAbstractScrollArea> m_chosenScroll;
    bool m_rowKeyboard = false;
    bool m_watchingKeys = false; // filtering the application's key presses (while a row has the focus)
};
