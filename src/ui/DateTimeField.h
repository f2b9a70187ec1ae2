#pragma once

#include <QDateTimeEdit>

// A date (or date and time) field for forms. Tab and Shift+Tab move to the next and previous
// control, as in every other field, instead of stepping through the date's parts; the parts are
// reached with Left and Right and changed with Up and Down.
class DateTimeField : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeField(QWidget* parent = nullptr);
    explicit DateTimeField(const QDateTime& value, QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};
