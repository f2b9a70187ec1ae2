#pragma once

class QWidget;

// Moves window (a top-level widget), and shrinks it down to its minimum size if need be, so
// that it lies wholly in the available area of its screen, frame included.
void fitOnScreen(QWidget* window);

// Keeps window wholly on its screen from now on: shown for the first time without a place of its
// own, it is placed at the centre of the window it belongs to (or of its screen); each time it is
// shown or resized (a window that grows once its content is ready, say) it is fitted as
// fitOnScreen does. A maximised or full-screen window is left to the window manager.
void keepOnScreen(QWidget* window);
