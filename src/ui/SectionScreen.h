#pragma once

#include "ui/PageColumn.h"

class QLabel;
class QScrollArea;
class QString;
class QWidget;
class ScreenToolbar;

// The frame of a section screen, top to bottom: its ScreenToolbar, a divider, and a page scroller
// filling the rest, whose column opens with the page's header.
namespace SectionScreen {

// Lays out screen (which has no layout yet) with the toolbar across its top. Add the toolbar's
// actions before addPage(), so that they come first in the tab order.
ScreenToolbar* addToolbar(QWidget* screen, const QString& title);

struct Page {
    QScrollArea* scroll = nullptr;
    PageColumn page;
    QLabel* note = nullptr; // the header's note, for a screen that keeps it up to date

    // Hands the filled page to the scroller (a filled page is laid out at its full size at once).
    void show() const;
};

// Adds the divider and the page scroller below the toolbar. The column's first item is
// PageColumn::header(heading, note); its items stand `spacing` apart.
Page addPage(QWidget* screen, const QString& heading, const QString& note, int spacing);

} // namespace SectionScreen
