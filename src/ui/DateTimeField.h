#pragma once

#include <QDateTimeEdit>

// A date (or date and time) field for forms, shown in the en_US locale. Tab and Shift+Tab move to
// the next and previous control, as in every other field, instead of stepping through the date's
// parts; the parts are reached with Left and Right, changed with Up and Down, or typed as the
// field shows them. Keyboard focus, whether it came by Tab or Shift+Tab, starts on the first part.
//
// Typing never leaves the field: a space, comma or colon typed after a part moves on to the next
// part, once, whether the part was finished by the separator or was already full, and stays on the
// last part at the end. A whole value typed as the field shows it ("Dec 20, 2026", "Dec 20, 2026
// 3:45 PM") is taken as a whole, wherever the caret was when typing began: the letters of a month
// name typed on a later part go to the month, and the typed text, once it reads as a whole value,
// is the value kept.
class DateTimeField : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeField(QWidget* parent = nullptr);
    explicit DateTimeField(const QDateTime& value, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setUp();
    void startTyping();
    void typeIntoPart(QKeyEvent* event);
    bool typedMonthElsewhere() const;
    void selectPart(int index);
    void takeWholeValue();

    // The characters typed since the focus came in or the caret was last placed by other means.
    QString m_typed;
    QDateTime m_valueBeforeTyping;
    // Set while the current part was reached by typing (the previous part filled up, or a
    // separator moved on) and nothing is typed in it yet: separators typed now are the ones
    // between the parts, already passed.
    bool m_partJustEntered = false;
};
