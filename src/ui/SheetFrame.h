#pragma once

class QDialog;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The body of an editor sheet, top to bottom: the heading (the sheet's window title, bold, half
// again the body size), then a frameless scroll area whose page holds the form. The sheet adds
// its SheetFooter to `column` after it.
struct SheetFrame {
    QVBoxLayout* column = nullptr; // the sheet's own layout: no margins, no spacing
    QLabel* heading = nullptr;
    QScrollArea* scroll = nullptr;
    QVBoxLayout* form = nullptr; // the form page's layout, padded sideMargin left and right

    // Lays out sheet (which must have no layout yet); set its window title first.
    static SheetFrame make(QDialog* sheet, int sideMargin = 16);
};
