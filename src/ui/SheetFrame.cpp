#include "ui/SheetFrame.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

SheetFrame SheetFrame::make(QDialog* sheet, int sideMargin)
{
    SheetFrame frame;
    frame.column = new QVBoxLayout(sheet);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(0);

    frame.heading = new QLabel(sheet->windowTitle(), sheet);
    frame.heading->setTextFormat(Qt::PlainText);
    QFont font = frame.heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    frame.heading->setFont(font);
    frame.heading->setContentsMargins(sideMargin, 16, sideMargin, 8);
    frame.column->addWidget(frame.heading);

    frame.scroll = new QScrollArea(sheet);
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    // The fields take the keyboard, not the area around them (it still follows the focus).
    frame.scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget;
    frame.form = new QVBoxLayout(page);
    frame.form->setContentsMargins(sideMargin, 8, sideMargin, 16);
    frame.scroll->setWidget(page);
    frame.column->addWidget(frame.scroll, 1);
    return frame;
}
