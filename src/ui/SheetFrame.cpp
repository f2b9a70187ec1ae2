/*
 * Builds the standard layout of an editor sheet. make installs a margin-free vertical column as
 * the dialog's layout, adds a header widget whose grid holds the bold, enlarged title label at row
 * 0, column 0, and then adds a frameless, resizable scroll area whose page layout is returned as
 * form. The returned struct only points at widgets the dialog owns. addSubtitle and
 * addHeaderAction reach back into the header's grid through headerGrid, so make must have run
 * first.
 */
#include "ui/SheetFrame.h"

#include "ui/Theme.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

SheetFrame SheetFrame::make(QDialog* sheet, int sideMargin)
{
    SheetFrame frame;
    // Passing sheet to the layout constructor installs this layout on the dialog, which is why the
    // sheet must not have a layout yet.
    frame.column = new QVBoxLayout(sheet);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(0);

    frame.header = new QWidget(sheet);
    auto* grid = new QGridLayout(frame.header);
    grid->setContentsMargins(sideMargin, 16, sideMargin, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // Column 0 takes all the spare width, so actions added in later columns are pushed to the
    // trailing edge.
    grid->setColumnStretch(0, 1);
    // The heading copies the window title once, so a title set after make does not reach it.
    frame.heading = new QLabel(sheet->windowTitle(), frame.header);
    frame.heading->setTextFormat(Qt::PlainText);
    QFont font = frame.heading->font();
    // A 10 pt body font becomes a 15 pt heading.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    frame.heading->setFont(font);
    grid->addWidget(frame.heading, 0, 0);
    frame.column->addWidget(frame.header);

    frame.scroll = new QScrollArea(sheet);
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    // The fields take the keyboard, not the area around them (it still follows the focus).
    frame.scroll->setFocusPolicy(Qt::NoFocus);
    // The page is made without a parent because setWidget below hands it to the scroll area.
    auto* page = new QWidget;
    frame.form = new QVBoxLayout(page);
    frame.form->setContentsMargins(sideMargin, 8, sideMargin, 16);
    frame.scroll->setWidget(page);
    // A stretch of 1 gives the scroll area all the height that the header and anything the sheet
    // appends later leave free.
    frame.column->addWidget(frame.scroll, 1);
    return frame;
}

QGridLayout* SheetFrame::headerGrid() const
{
    // The cast relies on make having given header a QGridLayout; on a default frame, header is
    // null.
    return static_cast<QGridLayout*>(header->layout());
}

QLabel* SheetFrame::addSubtitle(const QString& text) const
{
    auto* line = new QLabel(text, header);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(palette));
    line->setPalette(palette);
    QGridLayout* grid = headerGrid();
    // rowCount is one past the last row used, so each subtitle goes below the heading or the
    // previous subtitle; the first one lands in row 1.
    grid->addWidget(line, grid->rowCount(), 0);
    return line;
}

void SheetFrame::addHeaderAction(QWidget* widget) const
{
    widget->setParent(header);
    QGridLayout* grid = headerGrid();
    // columnCount is the next free column, so the first action goes to column 1 and the second to
    // column 2. A row span of -1 runs down to the last row, and AlignTop keeps the action level
    // with the heading.
    grid->addWidget(widget, 0, grid->columnCount(), -1, 1, Qt::AlignTop);
}
