#pragma once

class LazyCardList;
class QWidget;

// Pages for a scroll area that hold lazy card lists of any length, laid out by TallLayout from
// the scroll area down. Where Qt's height limit bites (measured with Qt 6.4): a box layout gives
// an item with a vertical alignment (Qt::AlignTop, say) at most QLAYOUTSIZE_MAX, 524,287 pixels,
// and cuts a longer list off there; an item without one, in a bare QVBoxLayout or in nested box
// layouts, was given its whole 700,000 pixels. Pages built here place no item through that cap,
// so a list's end is always reached.
namespace PageWithList {

// A page column (header, filters, empty states) standing above a lazy card list in the same
// centred column: the list stands `gap` points below the column's last item and takes the place
// of the column's bottom padding; a hidden list leaves the page alone. Returns a new widget, for
// the scroll area, that owns page and list and lays them out.
QWidget* make(QWidget* page, LazyCardList* list, int gap);

// content centred in the scroll area's width, at most maximumWidth wide, at its height for that
// width. Returns a new widget, for the scroll area, that owns content.
QWidget* centred(QWidget* content, int maximumWidth);

} // namespace PageWithList
