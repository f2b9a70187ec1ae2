#pragma once

class QDialog;
class QWidget;

// The one way a sheet is shown, and where the keyboard focus goes once it closes.
//
// Every sheet closes back to where it was opened: by Save, Cancel, Return or Escape, the focus
// returns to the control that opened it. That control may be gone by then (the save rebuilt its
// page, or deleted the row it sat in), so the sheet keeps what identifies it (its class, object
// name, text and records, the widgets it sat in and its place in the window) and finds the
// control again: the same control if it is still shown and enabled, else the one that took its
// place, else a neighbour that takes the focus by Tab (of its own record's card or row first),
// by ControlTrace's rule, within the closest of its former surroundings still there. The card or
// row of its record that the save sorted out of the rows a lazy list has built is built again to
// take it. The page scrolls only as far as that control (the opener, or the one that took its
// place) needs to show, and only when the opener showed as the sheet opened; a neighbour takes the
// focus where it stands, and the page stays. A pane marked with
// keepFocusOut (the sidebar) is never where the focus lands unless the sheet was opened from
// inside it. A message box confirming a deletion is shown this way too, so the focus stays on
// the page.
namespace SheetPresenter {

// Shows sheet window-modal over the window of its parent and deletes it once it has closed (a
// sheet without a parent is a window of its own). opener: the control the focus goes back to; none means the
// control that has the focus in the parent's window now (the button pressed, the row whose menu was used), or
// the parent itself when none has. The focus is given back after the turn in which the sheet
// closed, once a page rebuilt by the save is there.
void present(QDialog* sheet, QWidget* opener = nullptr);

// Keeps the focus coming back from a sheet out of pane unless that sheet was opened from inside
// it. Call once, on the pane.
void keepFocusOut(QWidget* pane);

} // namespace SheetPresenter
