/*
 * Checks DateTyping, which turns keys typed into a date field into shown text and a reading of
 * that text. Each keysReadAs row starts the typing on the value `shown` with the caret in a given
 * part, plays its keys through press and settles. It then compares the text, the reading's state
 * between earliest and latest and, only for whole readings, the value. readsItsFormat checks how
 * the shown text splits into parts, which part a click position falls in, and which formats
 * forFormat turns down. Whatever is typed, before() must still give back the value the typing
 * began on.
 */
#include "ui/DateTyping.h"

#include <QTest>

// Keys typed into a date field, part by part, and what they read as. In the typed text, "<" is
// Backspace, "#" is Delete, "[" and "]" are Left and Right.
namespace {

using State = DateTyping::Reading::State;

// The date-and-time format has six parts: month, day, year, hour, minute and AM/PM. So part 2 is
// the year and part 5 is AM/PM in the rows below.
const QString dateFormat = QStringLiteral("MMM d, yyyy");
const QString dateTimeFormat = QStringLiteral("MMM d, yyyy h:mm AP");
// What the field shows before the keys: Mar 3, 2026 9:15 AM.
const QDateTime shown(QDate(2026, 3, 3), QTime(9, 15));
// The range handed to read(); a whole date before earliest, such as Jan 4, 1999, reads as
// outOfRange rather than whole.
const QDateTime earliest(QDate(2000, 1, 1), QTime(0, 0));
const QDateTime latest(QDate(2099, 12, 31), QTime(23, 59));

// Plays the keys one by one, so a row's key string stands for a sequence of presses, not text
// pasted at once.
void press(DateTyping& typing, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == u'<')
            typing.backspace();
        else if (key == u'#')
            typing.clearPart();
        else if (key == u'[' || key == u']') {
            // The part being typed is settled before the caret leaves it, as keysReadAs settles
            // once more before reading the text.
            typing.settle();
            // Moves one part left or right of the current one. In "]9" the caret goes from the
            // month (part 0) to the day (part 1), so the 9 replaces the day.
            typing.placeCaret(typing.part() + (key == u'[' ? -1 : 1));
        } else
            typing.type(key);
    }
}

} // namespace

class TestDateTyping : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a format, the part the caret starts in, the keys, and the text, state and
    // value the typing must end with.
    void keysReadAs_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<State>("state");
        QTest::addColumn<QDateTime>("value");

        // The default 9:15 is the shown time, so a date-only row keeps it. For example at(2027, 1,
        // 4) is Jan 4, 2027 9:15, which is what typing "Jan 4, 2027" over the shown value must
        // read as.
        const auto at = [](int year, int month, int day, int hour = 9, int minute = 15) {
            return QDateTime(QDate(year, month, day), QTime(hour, minute));
        };
        // An invalid QDateTime; keysReadAs never compares it, since the value is checked only when
        // the state is whole.
        const QDateTime none;

        // Whole values typed as the field shows them, from the first part.
        QTest::newRow("a date") << dateFormat << 0 << "Jan 4, 2027"
                                << "Jan 4, 2027" << State::whole << at(2027, 1, 4);
        QTest::newRow("a date with a two-digit day") << dateFormat << 0 << "Dec 20, 2026"
                                                     << "Dec 20, 2026" << State::whole << at(2026, 12, 20);
        QTest::newRow("a date and time") << dateTimeFormat << 0 << "Jan 4, 2027 3:30 PM"
                                         << "Jan 4, 2027 3:30 PM" << State::whole << at(2027, 1, 4, 15, 30);
        QTest::newRow("midnight") << dateTimeFormat << 0 << "Nov 28, 2027 12:00 AM"
                                  << "Nov 28, 2027 12:00 AM" << State::whole << at(2027, 11, 28, 0, 0);
        QTest::newRow("a month in lower case") << dateFormat << 0 << "jan 4, 2027"
                                               << "Jan 4, 2027" << State::whole << at(2027, 1, 4);
        // The month given as a number with slashes still reads, and the text comes back in the
        // format's own form.
        QTest::newRow("a month by its number") << dateFormat << 0 << "12/4/2027"
                                               << "Dec 4, 2027" << State::whole << at(2027, 12, 4);
        // Only September begins with S, so one letter is enough. "J" in a later row matches more
        // than one month and stays incomplete.
        QTest::newRow("a month by a unique beginning") << dateFormat << 0 << "S 4, 2027"
                                                       << "Sep 4, 2027" << State::whole << at(2027, 9, 4);
        QTest::newRow("a leap day") << dateFormat << 0 << "Feb 29, 2028"
                                    << "Feb 29, 2028" << State::whole << at(2028, 2, 29);

        // Dates that are none: shown as typed, never read as another day.
        QTest::newRow("Feb 30") << dateFormat << 0 << "Feb 30, 2027"
                                << "Feb 30, 2027" << State::impossible << none;
        QTest::newRow("a leap day in a common year") << dateFormat << 0 << "Feb 29, 2027"
                                                     << "Feb 29, 2027" << State::impossible << none;
        QTest::newRow("Apr 31") << dateFormat << 0 << "Apr 31, 2027"
                                << "Apr 31, 2027" << State::impossible << none;
        // On a 12-hour clock the hours run from 1 to 12, so hour 0 can never be read.
        QTest::newRow("hour 0 on a 12-hour clock") << dateTimeFormat << 0 << "Jan 4, 2027 0:30 AM"
                                                   << "Jan 4, 2027 0:30 AM" << State::impossible << none;
        QTest::newRow("a time the clocks skip") << dateTimeFormat << 0 << "Mar 8, 2026 2:30 AM"
                                                << "Mar 8, 2026 2:30 AM" << State::impossible << none;
        QTest::newRow("a month named by two") << dateFormat << 0 << "J 4, 2027"
                                              << "J 4, 2027" << State::incomplete << none;
        // The year needs all four digits before the date counts as whole.
        QTest::newRow("a year of three digits") << dateFormat << 0 << "Jan 4, 202"
                                                << "Jan 4, 202" << State::incomplete << none;
        QTest::newRow("before the range") << dateFormat << 0 << "Jan 4, 1999"
                                          << "Jan 4, 1999" << State::outOfRange << none;

        // Typing over the part the caret is in.
        QTest::newRow("a new year over the year") << dateFormat << 2 << "2027"
                                                  << "Mar 3, 2027" << State::whole << at(2027, 3, 3);
        // The day is replaced whole by the new digits, and the month and year stay as shown.
        QTest::newRow("a new day over the day") << dateFormat << 1 << "17"
                                                << "Mar 17, 2026" << State::whole << at(2026, 3, 17);
        QTest::newRow("PM over AM") << dateTimeFormat << 5 << "PM"
                                    << "Mar 3, 2026 9:15 PM" << State::whole << at(2026, 3, 3, 21, 15);
        // After four digits the year is full, so the next digit starts a new year: 2027 is typed,
        // then 2028 replaces it.
        QTest::newRow("a year typed twice starts over") << dateFormat << 2 << "20272028"
                                                        << "Mar 3, 2028" << State::whole << at(2028, 3, 3);
        QTest::newRow("Right, then the day") << dateFormat << 0 << "]9"
                                             << "Mar 9, 2026" << State::whole << at(2026, 3, 9);

        // A date typed from its start where the caret was on a later part.
        QTest::newRow("a date typed on the year") << dateFormat << 2 << "Dec 20, 2026"
                                                  << "Dec 20, 2026" << State::whole << at(2026, 12, 20);
        // On the AM/PM part an A could begin AM, yet the whole date typed from its start is read
        // as a date.
        QTest::newRow("a month beginning with A typed on AM/PM")
            << dateTimeFormat << 5 << "Aug 9, 2027 11:05 AM"
            << "Aug 9, 2027 11:05 AM" << State::whole << at(2027, 8, 9, 11, 5);

        // Backspace and Delete.
        QTest::newRow("Backspace empties the selected year") << dateFormat << 2 << "<"
                                                             << "Mar 3, " << State::incomplete << none;
        QTest::newRow("Backspace, then a new year") << dateFormat << 2 << "<2027"
                                                    << "Mar 3, 2027" << State::whole << at(2027, 3, 3);
        QTest::newRow("Backspace takes back one digit") << dateFormat << 2 << "2027<"
                                                        << "Mar 3, 202" << State::incomplete << none;
        // The first Backspace empties the selected year; the second moves into the day and removes
        // its one digit.
        QTest::newRow("Backspace goes back into the part before") << dateFormat << 2 << "<<"
                                                                  << "Mar , " << State::incomplete << none;
        QTest::newRow("Delete empties the part") << dateFormat << 1 << "#"
                                                 << "Mar , 2026" << State::incomplete << none;
        // Two Backspaces take back both typed letters; the day and year stay from the shown value.
        QTest::newRow("Backspace over a month typed in part")
            << dateFormat << 0 << "Ju<<Dec"
            << "Dec 3, 2026" << State::whole << at(2026, 12, 3);
    }
    void keysReadAs()
    {
        QFETCH(QString, format);
        QFETCH(int, part);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(State, state);
        QFETCH(QDateTime, value);

        // forFormat returns no value for a format it does not handle, which readsItsFormat checks
        // below.
        std::optional<DateTyping> typing = DateTyping::forFormat(format);
        QVERIFY(typing);
        typing->begin(shown, part);
        press(*typing, keys);
        typing->settle();
        QCOMPARE(typing->text(), text);
        const DateTyping::Reading read = typing->read(earliest, latest);
        QCOMPARE(read.state, state);
        // The value is compared only for whole readings; the other states carry no date to check.
        if (state == State::whole)
            QCOMPARE(read.value, value);
        // The value the typing began on is never changed by the keys, whatever the row.
        QCOMPARE(typing->before(), shown);
    }

    // The parts of the shown text, where the caret lands on a click, and formats the field leaves
    // to the date edit.
    void readsItsFormat()
    {
        std::optional<DateTyping> typing = DateTyping::forFormat(dateTimeFormat);
        QVERIFY(typing);
        typing->begin(QDateTime(QDate(2026, 12, 20), QTime(21, 5)), 0);
        QCOMPARE(typing->text(), QStringLiteral("Dec 20, 2026 9:05 PM"));
        QCOMPARE(typing->partCount(), 6);
        // Where each part begins in "Dec 20, 2026 9:05 PM": Dec at 0, 20 at 4, 2026 at 8, 9 at 13,
        // 05 at 15 and PM at 18.
        const QList<int> starts{0, 4, 8, 13, 15, 18};
        for (int part = 0; part < starts.size(); ++part)
            QCOMPARE(typing->partStart(part), starts.at(part));
        // A click on the comma after the day, or on the end of the text.
        QCOMPARE(typing->partAt(6), 1);
        // Position 20 is the end of the text, just past "PM", and it goes to the last part.
        QCOMPARE(typing->partAt(20), 5);
        // Position 14 is the colon after the hour, so it goes to the hour, part 3.
        QCOMPARE(typing->partAt(14), 3);

        // A format with a weekday and a full month name, and one with a two-digit year, are turned
        // down; a quoted literal with a 24-hour clock is taken.
        QVERIFY(!DateTyping::forFormat(QStringLiteral("dddd, MMMM d, yyyy")));
        QVERIFY(!DateTyping::forFormat(QStringLiteral("M/d/yy")));
        QVERIFY(DateTyping::forFormat(QStringLiteral("yyyy-MM-dd 'at' HH:mm")));
    }
};

QTEST_MAIN(TestDateTyping)
#include "tst_datetyping.moc"
