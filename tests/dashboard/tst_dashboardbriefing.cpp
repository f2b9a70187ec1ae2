// What the dashboard writes from its summary: the greeting, the subtitle, the metric tiles and the
// row texts whose rules are more than a lookup.

#include "dashboard/DashboardBriefing.h"
#include "model/Records.h"

#include <QTest>

namespace {

// A summary with the given list lengths (the tiles read only counts).
DashboardSummary counted(int contacts, int overdue, int today, int upcoming, int dates, int matters,
                         int reviews)
{
    // Resizing fills each list with default elements; only the lengths matter to the tiles.
    DashboardSummary s;
    s.overdueContacts.resize(contacts);
    s.overdueTasks.resize(overdue);
    s.dueTodayTasks.resize(today);
    s.upcomingTasks.resize(upcoming);
    s.upcomingCalendarEvents.resize(dates);
    s.unresolvedMatters.resize(matters);
    s.timelineReviewStudents.resize(reviews);
    return s;
}

} // namespace

// Registering BriefingTint lets it, and lists of it, be used as QTest data columns and fetched
// with QFETCH.
Q_DECLARE_METATYPE(BriefingTint)

class TestDashboardBriefing : public QObject {
    Q_OBJECT

private slots:
    void greetingName_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank") << " \n\t"
                               << "";
        QTest::newRow("one word") << "Okafor"
                                  << "Okafor";
        // Tabs and newlines count as spaces, and titles such as "Dr." are not treated specially:
        // the last word wins.
        QTest::newRow("given name first greets by the last word") << "  Dr. Ngozi\tOkafor\n"
                                                                  << "Okafor";
        QTest::newRow("surname first with a comma") << "Okafor, Ngozi"
                                                    << "Okafor";
        // The leading empty piece is skipped, and the next piece is used whole, so two words
        // remain.
        QTest::newRow("empty pieces before the comma are dropped") << ",  Ngozi Okafor"
                                                                   << "Ngozi Okafor";
        QTest::newRow("a blank first piece falls back to the last word") << ",  , Ngozi"
                                                                         << "Ngozi";
        // A setting holding only a comma yields the comma itself once trimmed, not an empty name.
        QTest::newRow("only a comma") << " , "
                                      << ",";
    }
    void greetingName()
    {
        QFETCH(QString, setting);
        QFETCH(QString, name);
        QCOMPARE(DashboardBriefing::greetingName(setting), name);
        // An empty name falls back to the generic title; otherwise the name follows "Hello
        // Professor ".
        QCOMPARE(DashboardBriefing::title(setting), name.isEmpty()
                                                        ? QStringLiteral("Daily advising briefing")
                                                        : QStringLiteral("Hello Professor ") + name);
    }

    void subtitleSaysStudentsEvenForOne()
    {
        DashboardSummary s;
        s.now = QDateTime(QDate(2026, 9, 4), QTime(8, 0));
        s.currentTerm = AcademicTerm(2026, AcademicSeason::fall);
        s.filteredStudents.resize(1);
        s.totalStudentCount = 1;
        // A count of one still reads "students". The date, term and counts are joined with a
        // middle dot, and 2026-09-04 renders as "Friday, Sep 4".
        QCOMPARE(DashboardBriefing::subtitle(s),
                 QStringLiteral("Friday, Sep 4 \u00B7 Fall 2026 \u00B7 1 of 1 students"));
    }

    void metricTiles_data()
    {
        QTest::addColumn<DashboardSummary>("summary");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<BriefingTint>>("tints");
        QTest::addColumn<QString>("timingSymbol");
        using T = BriefingTint;
        // counted takes contacts, overdue, due today, upcoming, dates, matters and reviews in that
        // order. The second tile adds overdue and today, and the third adds upcoming and dates. In
        // the third row, 5 overdue plus 4 today give "9", and 0 upcoming plus 2 dates give "2".
        QTest::newRow("nothing to do") << counted(0, 0, 0, 0, 0, 0, 0) << 3 << QStringList{"0", "0", "0", "0"}
                                       << QStringList{"All monitored current", "0 overdue \u00B7 0 today",
                                                      "0 tasks \u00B7 0 academic dates", "No timing flags"}
                                       << QList<T>{T::green, T::green, T::blue, T::teal} << "tray";
        // A threshold of 0 is shown as 3 months. The third caption keeps "tasks" and "dates" for
        // one, while the fourth uses "1 timing review". The fourth tile shows the matter count, 3
        // here, and turns berry because a review exists.
        QTest::newRow("a threshold of 0 counts as 3; plural words for one")
            << counted(2, 0, 1, 1, 1, 3, 1) << 0 << QStringList{"2", "1", "2", "3"}
            << QStringList{"Over 3 mo threshold", "0 overdue \u00B7 1 today",
                           "1 tasks \u00B7 1 academic dates", "1 timing review"}
            << QList<T>{T::red, T::berry, T::blue, T::berry} << "calendar.badge.exclamationmark";
        // Any overdue task makes the second tile red, whereas due-today tasks alone make it berry.
        QTest::newRow("overdue tasks, several reviews, a negative threshold")
            << counted(7, 5, 4, 0, 2, 0, 2) << -2 << QStringList{"7", "9", "2", "0"}
            << QStringList{"Over 3 mo threshold", "5 overdue \u00B7 4 today",
                           "0 tasks \u00B7 2 academic dates", "2 timing reviews"}
            << QList<T>{T::red, T::red, T::blue, T::berry} << "calendar.badge.exclamationmark";
        // A positive threshold is shown as given. One contact already turns the first tile red.
        QTest::newRow("six months") << counted(1, 0, 0, 0, 0, 0, 0) << 6 << QStringList{"1", "0", "0", "0"}
                                    << QStringList{"Over 6 mo threshold", "0 overdue \u00B7 0 today",
                                                   "0 tasks \u00B7 0 academic dates", "No timing flags"}
                                    << QList<T>{T::red, T::green, T::blue, T::teal} << "tray";
    }
    void metricTiles()
    {
        QFETCH(DashboardSummary, summary);
        QFETCH(int, threshold);
        QFETCH(QStringList, values);
        QFETCH(QStringList, captions);
        QFETCH(QList<BriefingTint>, tints);
        QFETCH(QString, timingSymbol);

        const auto tiles = DashboardBriefing::metricTiles(summary, threshold);
        QCOMPARE(tiles.size(), 4);
        // Titles and targets are the same in every row; the second and fourth tiles both lead to
        // the tracker.
        const QStringList titles{"Needs contact", "Tasks due now", "Next 14 days", "Timing & matters"};
        const QList<SidebarSection> targets{SidebarSection::needsContact, SidebarSection::tracker,
                                            SidebarSection::academicCalendar, SidebarSection::tracker};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tiles[i].title, titles[i]);
            QCOMPARE(tiles[i].value, values[i]);
            QCOMPARE(tiles[i].caption, captions[i]);
            QCOMPARE(tiles[i].tint, tints[i]);
            QCOMPARE(tiles[i].target, targets[i]);
        }
        QCOMPARE(tiles[3].symbol, timingSymbol);
        // The accessible text joins title, value and caption as "title: value, caption".
        QCOMPARE(tiles[0].accessibleText(), titles[0] + ": " + values[0] + ", " + captions[0]);
    }

    void contactLines()
    {
        Student never;
        DashboardSummary::ContactItem item{&never, {}, 0};
        // A student with no location and no recorded contact gets both fallback phrases.
        QCOMPARE(DashboardBriefing::contactLine(item),
                 QStringLiteral("No location \u00B7 No qualifying contact yet"));

        Student met;
        met.setLocation(QStringLiteral(" Quellby campus"));
        item = {&met, {}, 3};
        item.status.lastQualifyingContact = QDateTime(QDate(2026, 1, 5), QTime(23, 30));
        // The location is kept with its leading space. A contact at 23:30 still prints as the date
        // alone.
        QCOMPARE(DashboardBriefing::contactLine(item),
                 QStringLiteral(" Quellby campus \u00B7 Last contact Jan 5, 2026"));

        // Zero days reads as due today; after that the unit is singular for 1 and plural above.
        QCOMPARE(DashboardBriefing::contactBadgeText(0), QStringLiteral("Due today"));
        QCOMPARE(DashboardBriefing::contactBadgeText(1), QStringLiteral("1 day overdue"));
        QCOMPARE(DashboardBriefing::contactBadgeText(12), QStringLiteral("12 days overdue"));
        QCOMPARE(DashboardBriefing::moreContactsText(7), QStringLiteral("See 1 more in Needs Contact\u2026"));
    }

    void rowTexts()
    {
        AdvisingTask untitled(QString(), std::nullopt, QStringLiteral("Advisor"));
        // An empty title falls back to "Untitled task". The accessible name then drops the title
        // altogether instead of quoting the fallback.
        QCOMPARE(DashboardBriefing::taskTitle(untitled), QStringLiteral("Untitled task"));
        QCOMPARE(DashboardBriefing::markTaskDoneAccessibleName(untitled), QStringLiteral("Mark task done"));
        AdvisingTask named(QStringLiteral("Email the registrar"), std::nullopt, QStringLiteral("Advisor"));
        QCOMPARE(DashboardBriefing::markTaskDoneAccessibleName(named),
                 QStringLiteral("Mark Email the registrar done"));
        QCOMPARE(DashboardBriefing::matterTitle(AdvisingMatter(QString(), MatterCategory::other)),
                 QStringLiteral("Untitled matter"));

        // Zero open tasks gives an empty string, not "0 open tasks".
        QCOMPARE(DashboardBriefing::openTaskText(0), QString());
        QCOMPARE(DashboardBriefing::openTaskText(1), QStringLiteral("1 open task"));
        QCOMPARE(DashboardBriefing::openTaskText(2), QStringLiteral("2 open tasks"));

        Student s;
        // An unset graduation date shows an em dash.
        QCOMPARE(DashboardBriefing::expectedGraduationText(s), QStringLiteral("Expected graduation: \u2014"));
        s.setExpectedGraduationDate(QDateTime(QDate(2027, 5, 15), QTime(0, 0)));
        QCOMPARE(DashboardBriefing::expectedGraduationText(s),
                 QStringLiteral("Expected graduation: May 15, 2027"));

        // Day 0 and day 1 have words; later days use the "In Nd" form.
        const QList<QPair<qint64, QString>> badges{{0, "Today"}, {1, "Tomorrow"}, {2, "In 2d"}, {3, "In 3d"}};
        for (const auto& [days, text] : badges)
            QCOMPARE(DashboardBriefing::dateBadgeText(days), text);
        // Dates two days away are tinted berry and three days away teal.
        QCOMPARE(DashboardBriefing::dateTint(2), BriefingTint::berry);
        QCOMPARE(DashboardBriefing::dateTint(3), BriefingTint::teal);
        // Negative days mean overdue and are red, today is berry, and future dates are blue.
        QCOMPARE(DashboardBriefing::dueTint(-1), BriefingTint::red);
        QCOMPARE(DashboardBriefing::dueTint(0), BriefingTint::berry);
        QCOMPARE(DashboardBriefing::dueTint(1), BriefingTint::blue);
        QCOMPARE(DashboardBriefing::tasksTint(0), BriefingTint::teal);
        QCOMPARE(DashboardBriefing::matterStatusTint(MatterStatus::open), BriefingTint::teal);
        QCOMPARE(DashboardBriefing::matterStatusTint(MatterStatus::inProgress), BriefingTint::blue);
        QCOMPARE(DashboardBriefing::matterStatusTint(MatterStatus::waiting), BriefingTint::berry);
    }
};

// QTEST_GUILESS_MAIN starts only a core application, which is enough because these checks call
// text functions and create no widgets.
QTEST_GUILESS_MAIN(TestDashboardBriefing)
#include "tst_dashboardbriefing.moc"
