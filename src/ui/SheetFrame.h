#pragma once

class QDialog;
class QGridLayout;
class QLabel;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

// The body of an editor sheet, top to bottom: the heading (the sheet's window title, bold, half
// again the body size), then a frameless scroll area whose page holds the form. The sheet adds
// its SheetFooter to `column` after it.
struct SheetFrame {
    QVBoxLayout* column = nullptr; // the sheet's own layout: no margins, no spacing
    QWidget* header = nullptr;     // the heading with its subtitles and actions
    QLabel* heading = nullptr;
    QScrollArea* scroll = nullptr;
    QVBoxLayout* form = nullptr; // the form page's layout, padded sideMargin left and right

    // Lays out sheet (which must have no layout yet); set its window title first.
    static SheetFrame make(QDialog* sheet, int sideMargin = 16);

    // Adds a line under the heading (or the last subtitle) in the secondary colour, wrapped and
    // selectable, for what the sheet is about. Returns the line, owned by the sheet.
    QLabel* addSubtitle(const QString& text) const;
    // Puts widget at the trailing edge of the heading and its subtitles, level with the heading.
    void addHeaderAction(QWidget* widget) const;

private:
    QGridLayout* headerGrid() const;
};
