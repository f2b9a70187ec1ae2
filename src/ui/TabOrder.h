#pragma once

class QWidget;

// Tab order follows construction order, so controls built after a list was first shown (a new
// row, a reordered card) would be reached last. This puts every control under root that takes
// focus by Tab in the order its layouts show them: depth first through the layouts (and into the
// page of a scroll area and the built rows of a lazy card list), hidden and disabled widgets
// included, so that one shown or enabled later is reached in its place. Widgets that no layout
// holds are left where they are.
void setTabOrderFromLayouts(QWidget* root);

// The same at the next turn of the event loop, once however often it is asked for until then
// (for example on every LazyCardList::rowsBuilt of a screen's lists).
void setTabOrderFromLayoutsSoon(QWidget* root);

// Lets widget, which may hold the focus though it is no Tab stop (a list left showing none of its
// controls), pass it on as a Tab stop would: Tab to the control that follows it in its screen's
// layouts, Shift+Tab to the one that precedes it. Where none does, Tab goes on as from any control.
void passFocusOnByTab(QWidget* widget);
