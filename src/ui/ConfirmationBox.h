#pragma once

#include "ui/AlertBox.h"

#include <QString>

class QPushButton;
class QWidget;

// A warning box asking to confirm a destructive action: the title as the window title and as
// the box's bold text, the message under it, then the destructive action (in red) and "Cancel",
// which is the default button. An AlertBox, so the message shows whole however long it is. The
// caller connects the action and opens the box; it is not deleted on close. actionText is shown
// literally (an ampersand is not a mnemonic).
AlertBox* makeConfirmationBox(const QString& title, const QString& message, const QString& actionText,
                              QWidget* parent);

// The destructive action button of a box made by makeConfirmationBox.
QPushButton* confirmationAction(const AlertBox* box);
