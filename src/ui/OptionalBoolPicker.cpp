/*
 * Maps an optional bool onto the three items of a combo box by index, both ways: 0 for none, 1 for
 * true, 2 for false.
 */
#include "ui/OptionalBoolPicker.h"

#include <QSignalBlocker>

namespace {
int indexOf(std::optional<bool> value)
{
    return !value ? 0 : (*value ? 1 : 2);
}
} // namespace

OptionalBoolPicker::OptionalBoolPicker(const QString& label, QWidget* parent)
    : QComboBox(parent)
    , m_label(label)
{
    addItems({QStringLiteral("—"), QStringLiteral("Yes"), QStringLiteral("No")});
    setAccessibleName(label);
    // Only the user's choices reach valueChanged: activated is not emitted for setCurrentIndex,
    // and setValue also blocks the box's signals.
    connect(this, &QComboBox::activated, this, [this] { emit valueChanged(value()); });
}

std::optional<bool> OptionalBoolPicker::value() const
{
    switch (currentIndex()) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
}

void OptionalBoolPicker::setValue(std::optional<bool> value)
{
    const QSignalBlocker block(this);
    setCurrentIndex(indexOf(value));
}
