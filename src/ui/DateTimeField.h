#pragma once

#include <QDateTimeEdit>

// A date (or date and time) field for forms. Tab and Shift+Tab move to the next and previous
// control, as in every other field, instead of stepping through the date's parts; the parts are
// reached with Left and Right, changed with Up and Down, or typed as the field shows them: a
// space, comma or colon typed after a part moves on to the next part, once, whether the part was
// finished by the separator or was already full (so "Dec 20, 2026" can be typed as it reads).
class DateTimeField : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeField(QWidget* parent = nullptr);
    explicit DateTimeField(const QDateTime& value, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Set while the current part was reached by typing (the previous part filled up, or a
    // separator moved on) and nothing is typed in it yet: separators typed now are the ones
    // between the parts, already passed.
    bool m_partJustEntered = false;
};
