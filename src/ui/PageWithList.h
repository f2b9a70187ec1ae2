#pragma once

class LazyCardList;
class QWidget;

// A scrolled page whose page column (header, filters, empty states) stands above a lazy card list
// in the same centred column. Box layouts cap their items at QLAYOUTSIZE_MAX (about 524,000
// pixels), which a long card list passes (its end would be cut off or squashed); this stacks the
// two without that cap. The list stands `gap` points below the column's last item and takes the
// place of the column's bottom padding; a hidden list leaves the page alone.
namespace PageWithList {

// Returns a new widget, for the scroll area, that owns page and list and lays them out.
QWidget* make(QWidget* page, LazyCardList* list, int gap);

} // namespace PageWithList
