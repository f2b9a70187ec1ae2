#pragma once

#include <QComboBox>

#include <optional>

// A three-state yes/no picker for a form row labelled label(): "—" (none), "Yes", "No".
class OptionalBoolPicker : public QComboBox {
    Q_OBJECT
public:
    explicit OptionalBoolPicker(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    std::optional<bool> value() const;
    // Shows value; emits nothing.
    void setValue(std::optional<bool> value);

signals:
    // The user picked another option.
    void valueChanged(std::optional<bool> value);

private:
    QString m_label;
};
