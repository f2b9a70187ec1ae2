#pragma once

// Small pieces shared by the matter screens: labels in the text styles they use and
// borderless symbol buttons.

#include "ui/Theme.h"

#include <QFont>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;
class WrappingLabel;

namespace MatterViewParts {

// A plain-text label, its font scaled from the body size and given a weight.
QLabel* label(const QString& text, qreal scale = 1.0, QFont::Weight weight = QFont::Normal);
// The same for text that wraps onto further lines (its measured heights are remembered).
WrappingLabel* wrappingLabel(const QString& text, qreal scale = 1.0, QFont::Weight weight = QFont::Normal);
// Draws a label's text in the secondary colour, or in a theme colour.
void makeSecondary(QLabel* label);
void tint(QLabel* label, Theme::Color color);
// A borderless button showing only a symbol, named for assistive technology and with a tooltip.
QToolButton* symbolButton(const QString& symbol, const QString& name, QWidget* parent = nullptr);
// A picker of the titles of an enumeration in declaration order, each tagged with its case.
template<typename E> void addEnumTitles(QComboBox* picker);

} // namespace MatterViewParts

#include "model/Enums.h"

#include <QComboBox>

template<typename E> void MatterViewParts::addEnumTitles(QComboBox* picker)
{
    for (const E value : allCases<E>())
        picker->addItem(title(value), int(value));
}
