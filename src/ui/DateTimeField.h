#pragma once

#include "ui/DateTyping.h"

#include <QDateTimeEdit>

#include <optional>
#include <typeindex>

class ErrorRow;

// The one date (or date and time) field of the application, shown in the en_US locale as
// "MMM d, yyyy" or "MMM d, yyyy h:mm AP", with a calendar popup.
//
// Keyboard: Tab and Shift+Tab move to the next and previous control, as in every other field, and
// the focus that comes in by either starts on the first part. Left and Right (Home, End) move
// between the parts, Up and Down step the part the caret is in. A click selects the part under
// the pointer. Typing replaces the selected part (a click in the year, then "2027", gives 2027)
// and goes on part by part as ui/DateTyping says, so that a whole value typed as the field shows
// it ("Jan 4, 2027", "Jan 4, 2027 3:30 PM") lands whole, wherever the caret was.
//
// The dates it holds are those every export carries: none after the last second of the year 9999
// in UTC (Dec 31, 9999 6:59 PM in New York).
//
// The field takes what is typed as soon as it reads as a whole date it can hold. Anything else
// (an impossible date such as "Feb 30, 2027", a part left empty, a date outside its range) never
// becomes another date: the field holds the value it had when the typing began. An impossible or
// out-of-range date is shown in red while it is typed, with why it is not taken on the hint line;
// once the typing ends (the focus leaves, Return, a step with Up or Down), the field shows the
// value it kept and its hint line says why. While the field shows text it refuses, the value it
// holds is not the one shown: a form judges nothing by it (showsRefusedText).
//
// Once the destruction of a widget the field sits in has begun (its sheet, a panel of a window),
// the field emits nothing: the focus it loses as that widget hides or goes runs none of the slots
// of what is already destroyed.
class DateTimeField : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class Components { date, dateAndTime };

    explicit DateTimeField(Components components = Components::date, QWidget* parent = nullptr);

    // The field above its hint line (hidden while there is nothing to say), for a form row or a
    // toolbar: add this in place of the field. Made on the first call, which moves the field into
    // it; later calls return the same widget.
    QWidget* withHint();
    // Shows the hint on line, placed by the caller, instead (a field that is part of a wider row).
    void setHintLine(ErrorRow* line);
    // Why the last typed text was not taken; empty while there is nothing to say.
    QString hint() const { return m_hint; }
    // Whether the field shows text it cannot take (typed, not yet a whole date it can hold), or
    // showed it until the press now going on took the focus away: what it shows is then not the
    // value it holds, so a form judges no check across fields that reads that value (nor takes
    // the field as empty) until the field shows a date again.
    bool showsRefusedText() const { return m_refusedShown; }

    // Asked before a sheet saves what its fields hold: whether every date field shown in sheet
    // shows the value it holds. A field that still shows text it could not take (the focus
    // still in it, or taken away by the very press on Save) is not what the advisor meant to
    // save: its typing ends, so that it shows the value it kept and says why on its hint line,
    // it takes the focus, and the answer is false, so that the sheet saves nothing. Once a field
    // shows the value it kept, that value is what it holds and what the sheet saves; the hint
    // stays as a note until a value is taken.
    static bool typedDatesTaken(QWidget* sheet);

signals:
    // showsRefusedText() changed.
    void refusedTextShownChanged(bool shown);
    // The user set a date: typed a whole one, stepped a part, picked one in the calendar popup
    // or pasted one. Unlike dateTimeChanged, also when the date set is the one the field held;
    // never for the focus only passing through, nor for text the field does not take.
    void dateSet();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& position) const override;

private:
    void beginTyping(int part);
    // Ends the typing; true when the text typed was not taken (and the hint now says why).
    bool endTyping();
    // The pointer took the focus while the field showed text it refused: until that press
    // ends, a Save it lands on still counts the refusal.
    void watchPress();
    void endPressWatch();
    void followShownText();
    void edited();
    void take(const QDateTime& value);
    void paste();
    // Emits dateSet for a date picked in the calendar popup, once the popup is made.
    void watchCalendar();
    void render();
    QString shownText(const QDateTime& value) const;
    void showHint(const QString& text);
    void clearHint();
    void showInvalid(bool invalid);
    // Emits refusedTextShownChanged when showsRefusedText() is no longer what it was.
    void noteRefusal();
    // Whether the destruction of a widget the field sits in has begun: its dynamic type is no
    // longer the one it was seen with (the destructors of the classes above have run), and not
    // because its construction went on to a derived class since. Each call notes what it sees.
    bool surroundingsGoing();

    // Set while the field has the focus and its format is one it types itself.
    std::optional<DateTyping> m_typing;
    // Whether a key was typed since the typing began.
    bool m_keysTyped = false;
    bool m_calendarWatched = false;
    // The part the caret was last in, where it comes back to after the calendar popup.
    int m_part = 0;
    // What the field last put in its line edit, to notice when something else changed it.
    QString m_shown;
    int m_shownCursor = 0;
    int m_shownSelectionStart = -1;
    bool m_taking = false;
    bool m_rendering = false;
    bool m_invalidShown = false;
    bool m_refusedShown = false;
    QObject* m_pressWatch = nullptr;
    // A widget the field sits in, with the most derived type seen.
    struct Surrounding {
        const QWidget* widget;
        std::type_index type;
        const QMetaObject* metaObject;
    };
    // Inner first.
    QList<Surrounding> m_surroundings;

    QString m_hint;
    // The hint speaks of the text being typed now, not of typing that has ended.
    bool m_hintLive = false;
    ErrorRow* m_hintLine = nullptr;
    QWidget* m_box = nullptr;
};
