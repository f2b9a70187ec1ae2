#include "app/ContactCheckSchedule.h"
#include "shell/AppNavigation.h"
#include "shell/SidebarBadges.h"
#include "shell/SidebarSection.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void startsOnDashboard()
    {
        AppNavigation nav;
        QCOMPARE(nav.section(), std::optional(SidebarSection::dashboard));
        QCOMPARE(nav.selectedStudentID(), std::nullopt);
        QCOMPARE(nav.newStudentRequested(), false);
    }

    void notifiesOnlyOnChange()
    {
        AppNavigation nav;
        QSignalSpy section(&nav, &AppNavigation::sectionChanged);
        QSignalSpy student(&nav, &AppNavigation::selectedStudentIDChanged);
        QSignalSpy request(&nav, &AppNavigation::newStudentRequestedChanged);
        const QUuid id = QUuid::createUuid();

        nav.setSection(SidebarSection::dashboard); // same value
        nav.setSelectedStudentID(std::nullopt);
        nav.setNewStudentRequested(false);
        QCOMPARE(section.count() + student.count() + request.count(), 0);

        nav.setSection(SidebarSection::students);
        nav.setSection(SidebarSection::students);
        nav.setSection(std::nullopt);
        nav.setSection(std::nullopt);
        QCOMPARE(section.count(), 2);
        QCOMPARE(nav.section(), std::nullopt);

        nav.setSelectedStudentID(id);
        nav.setSelectedStudentID(QUuid(id.toString())); // equal as UUIDs
        nav.setSelectedStudentID(QUuid::createUuid());
        nav.setSelectedStudentID(std::nullopt);
        QCOMPARE(student.count(), 3);

        nav.setNewStudentRequested(true);
        nav.setNewStudentRequested(true);
        QCOMPARE(request.count(), 1);
    }

    void badgeText_data()
    {
        QTest::addColumn<SidebarSection>("section");
        QTest::addColumn<int>("needsContact");
        QTest::addColumn<int>("tracker");
        QTest::addColumn<QString>("expected");
        using S = SidebarSection;
        QTest::newRow("needs contact zero: no badge") << S::needsContact << 0 << 5 << QString();
        QTest::newRow("needs contact negative: no badge") << S::needsContact << -1 << 0 << QString();
        QTest::newRow("needs contact one") << S::needsContact << 1 << 9 << QStringLiteral("1");
        QTest::newRow("tracker large, no grouping") << S::tracker << 0 << 12345 << QStringLiteral("12345");
        QTest::newRow("tracker zero: no badge") << S::tracker << 7 << 0 << QString();
        QTest::newRow("other sections never") << S::students << 3 << 3 << QString();
    }
    void badgeText()
    {
        QFETCH(SidebarSection, section);
        QFETCH(int, needsContact);
        QFETCH(int, tracker);
        QFETCH(QString, expected);
        QCOMPARE(::badgeText(section, SidebarCounts{needsContact, tracker}), expected);
    }

    void sectionsInGroupsAndGoShortcuts()
    {
        QList<SidebarSection> flattened;
        QStringList groupTitles;
        for (const SidebarGroup& group : sidebarGroups()) {
            groupTitles << group.title;
            flattened << group.sections;
        }
        QCOMPARE(groupTitles, QStringList({"Advising", "Program", "Data"}));
        QCOMPARE(flattened, allCases<SidebarSection>());
        QCOMPARE(title(SidebarSection::importExport), QStringLiteral("Import & Export"));
        QCOMPARE(fromTitle<SidebarSection>(u"Program SOPs"), std::optional(SidebarSection::programSOPs));
        QCOMPARE(fromTitle<SidebarSection>(u"program sops"), std::nullopt);
        QCOMPARE(goShortcutDigit(SidebarSection::dashboard), 1);
        QCOMPARE(goShortcutDigit(SidebarSection::programSOPs), 9);
        QCOMPARE(goShortcutDigit(SidebarSection::importExport), 0);
    }

    void contactCheckRefreshesAtOnceThenEveryIntervalUntilStopped()
    {
        ContactCheckSchedule check;
        int refreshes = 0;
        check.setRefresh([&](const QDateTime&) { ++refreshes; });
        check.setInterval(20ms);
        check.start();
        QCOMPARE(refreshes, 1); // the first refresh does not wait
        QTRY_VERIFY(refreshes >= 3);
        check.stop();
        const int atStop = refreshes;
        QTest::qWait(80);
        QCOMPARE(refreshes, atStop);
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
