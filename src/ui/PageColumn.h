#pragma once

#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The page of a detail tab: one column at most 1100 points wide, centred in the available
// width, padded 24 points on every side, its items 20 points apart and aligned at the top.
struct PageColumn {
    static constexpr int maximumWidth = 1100;
    static constexpr int padding = 24;
    static constexpr int spacing = 20;

    QWidget* page = nullptr;       // what the scroll area shows; owns the column
    QWidget* column = nullptr;     // the centred column
    QVBoxLayout* layout = nullptr; // the column's items

    // Builds a new page; the caller owns it (usually by handing it to a scroll area).
    static PageColumn make();
    // Makes scroll a frameless, transparent page scroller that scrolls up and down only and is
    // no Tab stop: the page always takes the viewport's width, so the column's content must fit
    // it.
    static void setUpScrollArea(QScrollArea* scroll);
    // Fills host (which has no layout yet) with such a scroller showing a new page.
    static PageColumn makeIn(QWidget* host);
    // Fills host (which has no layout yet) with such a scroller showing page. Handing over a
    // page once it is filled lets it be laid out at its full size at once.
    static void showIn(QWidget* host, QWidget* page);
    // Shows page in scroll (set up as above) in place of its current page. The old page may hold
    // the control whose click led here, so it is deleted at the next turn; until then scroll owns
    // it, so it goes with scroll in any case.
    // The page shows the same part as before, scrolled nowhere, and when the focus was on the old
    // page it stays on the control that takes the place of the one that had it (found by
    // ControlTrace's rule; a text selected in it stays selected), or, once that one has gone, on
    // its nearest neighbour still there, without bringing either into view. Only when the
    // advisor's own action on the page led here (actedOn) is that control kept where the one it
    // replaces stood in the viewport instead, so that what appeared above it puts no other
    // control under the pointer; unless the rebuild moved its record's row among the others (a
    // list reordered by the edit), when the page scrolls only as far as that control needs to
    // show. The page keeps room at its foot for what it must scroll to, until the advisor
    // scrolls back above it.
    static void replacePage(QScrollArea* scroll, QWidget* page);
    // Says that the advisor acted on control (pressed it, or saved a sheet opened from it): a
    // page holding it that is replaced in this turn or the next two is rebuilt by that action.
    static void actedOn(QWidget* control);
    // The heading of a page: a large bold title over a wrapping note in the secondary colour.
    // Owned by parent. noteLabel, when given, receives the note's label (for a note that changes).
    static QWidget* header(const QString& title, const QString& note, QWidget* parent,
                           QLabel** noteLabel = nullptr);
};
