#pragma once

class QAbstractButton;

// Makes Return and Enter press button while it has the keyboard focus, as Space does: a push
// button outside a dialog ignores Return, and a window's own Return shortcut would take the key
// first. Keys with Ctrl, Alt or Meta are left alone.
void pressOnReturn(QAbstractButton* button);
