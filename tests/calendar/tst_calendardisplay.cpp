#include "calendar/AcademicCalendarDisplay.h"
#include "calendar/AcademicMonth.h"

#include <QTest>

using namespace AcademicCalendarDisplay;

namespace {

AcademicEvent dated(const QDateTime& date, const QString& title, bool selected = true,
                    const QString& source = QString())
{
    AcademicEvent e = AcademicEvent::fresh(date, title, source);
    e.selected = selected;
    return e;
}

QStringList titles(const QList<AcademicEvent>& events)
{
    QStringList out;
    for (const AcademicEvent& e : events)
        out << e.title;
    return out;
}

const QLocale kUS(QLocale::English, QLocale::UnitedStates);

} // namespace

class TestCalendarDisplay : public QObject {
    Q_OBJECT

private slots:
    void regionFilter_data();
    void regionFilter();
    void upcomingStartsToday();
    void captionAndCalendarNotes();
    void officialSourceOnlyForWebAddresses_data();
    void officialSourceOnlyForWebAddresses();
    void reviewFilterAndCount();

    void monthLayout_data();
    void monthLayout();
    void markedDaysAreLocalDaysOfTheMonth();
};

void TestCalendarDisplay::regionFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("all") << "All" << QStringList{"CAN: Reading week", "Classes begin", "USA: Thanksgiving"};
    QTest::newRow("canada keeps all regions")
        << "Canada" << QStringList{"CAN: Reading week", "Classes begin"};
    QTest::newRow("united states keeps all regions")
        << "United States" << QStringList{"Classes begin", "USA: Thanksgiving"};
}

void TestCalendarDisplay::regionFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    const QList<AcademicEvent> saved{
        dated(QDate(2025, 11, 27).startOfDay(), QStringLiteral("USA: Thanksgiving")),
        dated(QDate(2025, 10, 14).startOfDay(), QStringLiteral("CAN: Reading week")),
        dated(QDate(2025, 10, 20).startOfDay(), QStringLiteral("Classes begin")),
        dated(QDate(2025, 10, 1).startOfDay(), QStringLiteral("Quellby only: orientation"), false),
        dated(QDate(2025, 10, 2).startOfDay(), QStringLiteral("Unselected"), false),
    };
    QCOMPARE(titles(displayedEvents(saved, filter)), shown);
}

void TestCalendarDisplay::upcomingStartsToday()
{
    const QDate today(2025, 10, 14);
    const QList<AcademicEvent> saved{
        dated(today.startOfDay().addSecs(3600), QStringLiteral("Second today")),
        dated(today.addDays(-1).startOfDay(), QStringLiteral("Yesterday")),
        dated(today.startOfDay().addSecs(3600), QStringLiteral("Third today")),
        dated(today.startOfDay(), QStringLiteral("First today")),
        dated(today.addDays(400).startOfDay(), QStringLiteral("Next year")),
    };
    const QList<AcademicEvent> shown = displayedEvents(saved, QStringLiteral("All"));
    QCOMPARE(titles(shown),
             (QStringList{"Yesterday", "First today", "Second today", "Third today", "Next year"}));
    QCOMPARE(titles(upcomingEvents(shown, today.startOfDay())),
             (QStringList{"First today", "Second today", "Third today", "Next year"}));
}

void TestCalendarDisplay::captionAndCalendarNotes()
{
    // Stored in UTC (as a loaded list holds it); shown as the local day.
    const AcademicEvent withSource =
        dated(QDate(2025, 9, 2).startOfDay().toUTC(), QStringLiteral("Last day to add/drop"), true,
              QStringLiteral("https://registrar.halvern.edu/academic-calendar.pdf"));
    QCOMPARE(captionText(withSource), QStringLiteral("Sep 2, 2025 \u00b7 Add/drop \u00b7 All regions"));
    QCOMPARE(calendarNotes(withSource),
             QStringLiteral("Add/drop \u00b7 All regions\n"
                            "https://registrar.halvern.edu/academic-calendar.pdf"));

    const AcademicEvent fromFile = dated(QDate(2025, 10, 14).startOfDay(), QStringLiteral("CAN: Fall break"));
    QCOMPARE(calendarNotes(fromFile), QStringLiteral("Holiday or break \u00b7 Canada"));
    QCOMPARE(sentMessage(QStringLiteral("Reading week")),
             QStringLiteral("Added \u201cReading week\u201d to your Calendar."));
}

void TestCalendarDisplay::officialSourceOnlyForWebAddresses_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("linked");

    QTest::newRow("https") << "https://registrar.halvern.edu/a/academic-calendar.pdf" << true;
    QTest::newRow("http") << "http://registrar.halvern.edu/academic-calendar.pdf" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://registrar.halvern.edu/academic-calendar.pdf" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("local file") << "file:///home/advisor/academic-calendar.pdf" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("relative") << "/academic-calendar.pdf" << false;
    QTest::newRow("no host") << "https:///academic-calendar.pdf" << false;
}

void TestCalendarDisplay::officialSourceOnlyForWebAddresses()
{
    QFETCH(QString, source);
    QFETCH(bool, linked);
    const auto url = officialSource(dated(QDate(2025, 9, 2).startOfDay(), QStringLiteral("x"), true, source));
    QCOMPARE(url.has_value(), linked);
    if (linked)
        QCOMPARE(url->toString(), QUrl(source).toString());
}

void TestCalendarDisplay::reviewFilterAndCount()
{
    const QString title = QStringLiteral("Last day to add/drop classes");
    QVERIFY(matchesSearch(title, QString()));
    QVERIFY(matchesSearch(title, QStringLiteral("ADD/DROP")));
    QVERIFY(!matchesSearch(title, QStringLiteral("classes "))); // used as typed, not trimmed
    QVERIFY(!matchesSearch(title, QStringLiteral("withdrawal")));

    const QDateTime d = QDate(2025, 9, 2).startOfDay();
    QCOMPARE(selectedCountText({}), QStringLiteral("0 selected"));
    QCOMPARE(selectedCountText({dated(d, "a"), dated(d, "b", false), dated(d, "c")}),
             QStringLiteral("2 selected"));
}

void TestCalendarDisplay::monthLayout_data()
{
    QTest::addColumn<QDate>("anyDay");
    QTest::addColumn<int>("firstWeekday");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("weekdays");

    const QStringList fromSunday{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QStringList fromMonday{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QTest::newRow("Sep 2025 begins on a Monday, weeks from Sunday")
        << QDate(2025, 9, 17) << int(Qt::Sunday) << "September 2025" << 1 << 30 << fromSunday;
    QTest::newRow("Sep 2025, weeks from Monday")
        << QDate(2025, 9, 30) << int(Qt::Monday) << "September 2025" << 0 << 30 << fromMonday;
    QTest::newRow("Feb 2028 has 29 days, begins on a Tuesday")
        << QDate(2028, 2, 1) << int(Qt::Sunday) << "February 2028" << 2 << 29 << fromSunday;
    QTest::newRow("Mar 2026 begins on a Sunday")
        << QDate(2026, 3, 31) << int(Qt::Sunday) << "March 2026" << 0 << 31 << fromSunday;
    QTest::newRow("Mar 2026 from Monday: six blanks")
        << QDate(2026, 3, 1) << int(Qt::Monday) << "March 2026" << 6 << 31 << fromMonday;
}

void TestCalendarDisplay::monthLayout()
{
    QFETCH(QDate, anyDay);
    QFETCH(int, firstWeekday);
    QFETCH(QString, heading);
    QFETCH(int, blanks);
    QFETCH(int, days);
    QFETCH(QStringList, weekdays);

    const AcademicMonth month = AcademicMonth::of(anyDay, Qt::DayOfWeek(firstWeekday), kUS);
    QCOMPARE(month.heading, heading);
    QCOMPARE(month.leadingBlanks, blanks);
    QCOMPARE(month.dayCount, days);
    QCOMPARE(month.weekdaySymbols, weekdays);
    QCOMPARE(month.cellCount(), blanks + days);

    // Every day sits in the column of its weekday, and the last cell is the last day.
    for (int cell = 0; cell < month.cellCount(); ++cell) {
        const QDate date = month.dayOfCell(cell);
        QCOMPARE(date.isValid(), cell >= blanks);
        if (date.isValid())
            QCOMPARE(kUS.dayName(date.dayOfWeek(), QLocale::ShortFormat), weekdays[cell % 7]);
    }
    QCOMPARE(month.dayOfCell(month.cellCount() - 1), QDate(anyDay.year(), anyDay.month(), days));
}

void TestCalendarDisplay::markedDaysAreLocalDaysOfTheMonth()
{
    const AcademicMonth september = AcademicMonth::of(QDate(2025, 9, 1), Qt::Sunday, kUS);
    // 22:00 on Sep 30 in New York is already Oct 1 in UTC, where a loaded list keeps it.
    const QList<AcademicEvent> events{
        dated(QDate(2025, 9, 30).startOfDay().addSecs(22 * 3600).toUTC(), QStringLiteral("Late")),
        dated(QDate(2025, 9, 2).startOfDay(), QStringLiteral("One")),
        dated(QDate(2025, 9, 2).startOfDay(), QStringLiteral("Two on the same day")),
        dated(QDate(2025, 10, 2).startOfDay(), QStringLiteral("Same day number, next month")),
        dated(QDate(2024, 9, 3).startOfDay(), QStringLiteral("Same month, last year")),
    };
    QCOMPARE(september.markedDays(events), (QSet<QDate>{QDate(2025, 9, 30), QDate(2025, 9, 2)}));
    QCOMPARE(AcademicMonth::of(QDate(2025, 10, 1), Qt::Sunday, kUS).markedDays(events),
             QSet<QDate>{QDate(2025, 10, 2)});
    QVERIFY(september.markedDays({}).isEmpty());
}

QTEST_MAIN(TestCalendarDisplay)
#include "tst_calendardisplay.moc"
