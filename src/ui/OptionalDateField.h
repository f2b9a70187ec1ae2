#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class QDateTimeEdit;
class QPushButton;
class QToolButton;

// The editor of an optional date, for a form row labelled label(): "Set date" while no date is
// set (it sets the start of today), otherwise a date picker and a "Clear" button. Tab moves from
// the picker to Clear (the picker's parts are reached with Left and Right). The focus stays in
// the field as it changes: "Set date" hands it to the picker, on its first part, so that a date
// typed next goes there whole; Clear hands it back to "Set date".
class OptionalDateField : public QWidget {
    Q_OBJECT
public:
    enum class Components { date, dateAndTime };

    OptionalDateField(const QString& label, Components components = Components::date,
                      QWidget* parent = nullptr);

    QString label() const { return m_label; }
    std::optional<QDateTime> date() const { return m_date; }
    // Shows date (none shows "Set date"); emits nothing.
    void setDate(std::optional<QDateTime> date);

    QPushButton* setDateButton() const { return m_set; }
    QToolButton* clearButton() const { return m_clear; }
    QDateTimeEdit* picker() const { return m_picker; }

signals:
    // The user set, changed or cleared the date.
    void dateChanged(std::optional<QDateTime> date);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showState();
    void userChanged(std::optional<QDateTime> date);

    QString m_label;
    std::optional<QDateTime> m_date;
    QPushButton* m_set;
    QDateTimeEdit* m_picker;
    QToolButton* m_clear;
};
