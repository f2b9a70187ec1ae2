#pragma once

#include <QComboBox>
#include <QStringList>

// The texts of a picker's items, top to bottom.
inline QStringList comboTexts(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}
