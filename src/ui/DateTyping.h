#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What is typed into a date field, part by part (month, day, year, hour, minute, AM/PM), in the
// en_US locale: the text each part shows, the part the caret is in and what the parts read as.
// The field (ui/DateTimeField) feeds it keys and shows its text; it knows nothing of widgets.
//
// A key typed on a selected part replaces it; a part moves on by itself once it is full, and a
// separator (any character that is not a letter or digit) typed after a part moves on once. The
// letters of a month name typed from a later part go to the month, undoing what they did where
// the caret was. Nothing typed here is a value until read() says it is a whole one.
class DateTyping {
public:
    enum class PartKind { monthName, month, day, year, hour12, hour24, minute, second, amPm };

    // What the typed parts read as.
    struct Reading {
        enum class State {
            whole,      // a date (and time) the field can hold: value
            incomplete, // a part is empty or not yet one value (a year of three digits, "Ju")
            impossible, // every part is typed but there is no such date or time (Feb 30)
            outOfRange, // a date outside the field's range
        } state = State::incomplete;
        QDateTime value;
    };

    // Typing for a display format made of the parts above ("MMM d, yyyy h:mm AP"); none for a
    // format with anything else (week day names, long month names, two-digit years, …).
    static std::optional<DateTyping> forFormat(const QString& format);

    // Starts over from value, shown in full, with the caret on part (selected).
    void begin(const QDateTime& value, int part);
    // The value typing began from: kept while the typed text is not a whole value.
    QDateTime before() const { return m_before; }

    // Places the caret on part, selected, as a click or an arrow key does.
    void placeCaret(int part);
    // Selects the whole text: typing then starts over from the first part.
    void selectAll();
    void type(QChar c);
    // Deletes back: the selected part, else the last typed character, else into the part before.
    void backspace();
    // Empties the part the caret is in (Delete).
    void clearPart();
    // Shows a month typed by a unique beginning of its name or by its number by its name.
    void settle();

    int partCount() const { return int(m_parts.size()); }
    int part() const { return m_part; }
    PartKind kind(int part) const { return m_parts.at(part).kind; }
    // The text as typed so far, and where each part of it begins.
    QString text() const;
    int partStart(int part) const;
    int partLength(int part) const { return int(m_texts.at(part).size()); }
    // The part a caret position falls in (literal text after a part counts as that part).
    int partAt(int position) const;
    bool isPartSelected() const { return m_selected; }
    bool isAllSelected() const { return m_allSelected; }

    // The typed text read as a value between minimum and maximum: the parts the format does not
    // show (the time of a date alone) come from before().
    Reading read(const QDateTime& minimum, const QDateTime& maximum) const;

private:
    struct Part {
        PartKind kind;
        QString format;
    };

    DateTyping() = default;
    bool typeIntoPart(QChar c);
    bool putInPart(const QString& typed);
    void moveOn();
    bool typeMonthFromElsewhere(QChar c);

    QList<Part> m_parts;
    QStringList m_literals; // one more than parts: the text before, between and after them
    QStringList m_texts;
    int m_part = 0;
    bool m_selected = true;
    bool m_allSelected = false;
    QString m_typedInPart;
    // Set when the current part was reached by typing (the previous part filled up, or a
    // separator moved on) and nothing is typed in it yet: separators typed now are the ones
    // between the parts, already passed.
    bool m_partJustEntered = false;
    // The characters typed since the caret was placed, and the parts as they were then.
    QString m_run;
    QStringList m_runTexts;
    QDateTime m_before;
};
