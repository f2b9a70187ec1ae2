#pragma once

// Small pieces shared by the interaction editor and the Quick Add form.

#include "ui/GrowingTextEdit.h"
#include "ui/Theme.h"

#include <QFrame>
#include <QLabel>
#include <QString>

class QGroupBox;
class QVBoxLayout;

namespace InteractionForm {

// A sheet's heading: the title-2 font, bold.
QLabel* heading(const QString& text);
// A caption (smaller, secondary) or secondary text that wraps.
QLabel* caption(const QString& text);
QLabel* secondary(const QString& text);
// A horizontal divider.
QFrame* divider();
// Paints a label's text in a theme colour.
void tint(QLabel* label, Theme::Color color);

} // namespace InteractionForm
