#pragma once

// Small pieces shared by the interaction editor and the Quick Add form.

#include "model/Enums.h"
#include "ui/GrowingTextEdit.h"
#include "ui/Theme.h"

#include <QComboBox>

#include <QFrame>
#include <QLabel>
#include <QString>

class QGroupBox;
class QPushButton;
class QVBoxLayout;

namespace InteractionForm {

// A sheet's heading: the title-2 font, bold.
QLabel* heading(const QString& text);
// A caption (smaller, secondary) or secondary text that wraps.
QLabel* caption(const QString& text);
QLabel* secondary(const QString& text);
// Paints a label's text in a theme colour.
void tint(QLabel* label, Theme::Color color);
// Paints a label's text in the secondary colour.
void dim(QLabel* label);
// Scales a widget's font (headline: scale 1 and bold; caption 0.85; callout 0.95 …).
void scaleFont(QWidget* widget, qreal scale, bool bold = false);
// Wrapping plain text that can be selected with the mouse and the keyboard, as tall as its
// wrapped text at the width it is given.
QLabel* selectable(const QString& text);
// A symbol drawn side points square in color.
QLabel* symbolLabel(const QString& name, const QColor& color, int side);
// A borderless button drawn as a link in the teal colour.
QPushButton* linkButton(const QString& text);

// A picker of every case of E by title, in declaration order, showing current.
template<typename E> QComboBox* enumPicker(E current)
{
    auto* picker = new QComboBox;
    for (const E value : allCases<E>()) {
        picker->addItem(title(value), int(value));
        if (value == current)
            picker->setCurrentIndex(picker->count() - 1);
    }
    return picker;
}

// The case a picker made by enumPicker() shows.
template<typename E> E pickedValue(const QComboBox* picker)
{
    return E(picker->currentData().toInt());
}

} // namespace InteractionForm
