#pragma once

#include <QString>

class QMessageBox;
class QPushButton;
class QWidget;

// A warning box asking to confirm a destructive action: the title as the window title and as
// the box's bold text, the message under it, then the destructive action (in red) and "Cancel",
// which is the default button. The text column is wide enough for the message to read in a
// few lines rather than a narrow wrapped strip. The caller connects the action and opens the
// box; it is not deleted on close. actionText is shown literally (an ampersand is not a
// mnemonic).
QMessageBox* makeConfirmationBox(const QString& title, const QString& message, const QString& actionText,
                                 QWidget* parent);

// The destructive action button of a box made by makeConfirmationBox.
QPushButton* confirmationAction(const QMessageBox* box);

// Gives a message box a readable measure: the label holding its message (the informative text
// when there is one, else the text) is at least about 60 characters wide, and so wide that the
// box's window title fits in the title bar beside the window buttons. Left to itself the box
// takes the width of its widest unwrapped line, so a short heading over a long message leaves
// the message a narrow strip under a cut-off title. Call it once the texts are set (again after
// they change); the box keeps the width while it is shown.
void fitMessageBox(QMessageBox* box);
