#pragma once

#include "ui/DateTimeField.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class ErrorRow;
class QPushButton;
class QToolButton;

// The editor of an optional date, for a form row labelled label(): "Set date" while no date is
// set (it sets the start of today), otherwise the date field (ui/DateTimeField) and a "Clear"
// button, with the field's hint line under them. Tab moves from the field to Clear (the field's
// parts are reached with Left and Right) and then on down the form. The focus stays in the row as
// it changes: "Set date" hands it to the field, on its first part, so that a date typed next goes
// there whole; Clear hands it back to "Set date".
class OptionalDateField : public QWidget {
    Q_OBJECT
public:
    using Components = DateTimeField::Components;

    OptionalDateField(const QString& label, Components components = Components::date,
                      QWidget* parent = nullptr);

    QString label() const { return m_label; }
    std::optional<QDateTime> date() const { return m_date; }
    // Shows date (none shows "Set date"); emits nothing.
    void setDate(std::optional<QDateTime> date);

    // Whether the row shows a date field holding text it cannot take
    // (DateTimeField::showsRefusedText): date() is then not the date shown.
    bool showsRefusedText() const { return m_date && m_picker->showsRefusedText(); }

    QPushButton* setDateButton() const { return m_set; }
    QToolButton* clearButton() const { return m_clear; }
    DateTimeField* picker() const { return m_picker; }

signals:
    // The user set, changed or cleared the date.
    void dateChanged(std::optional<QDateTime> date);
    // showsRefusedText() changed.
    void refusedTextShownChanged(bool shown);
    // The user set or cleared the date, also to what it held (DateTimeField::dateSet).
    void dateSet();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showState();
    void userChanged(std::optional<QDateTime> date);

    QString m_label;
    std::optional<QDateTime> m_date;
    QPushButton* m_set;
    DateTimeField* m_picker;
    QToolButton* m_clear;
    ErrorRow* m_hint;
};
