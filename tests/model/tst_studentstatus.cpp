#include "model/OpenStatus.h"
#include "model/StudentStatus.h"

#include <QtTest>

class TestStudentStatus : public QObject {
    Q_OBJECT
private slots:
    void category_data();
    void category();
    void filterMatches_data();
    void filterMatches();
    void filterEquality();
    void openStatuses();
};

void TestStudentStatus::category_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<StudentStatusCategory>("category");
    QTest::newRow("active with blanks and newline") << "  Active\n" << StudentStatusCategory::enrolled;
    QTest::newRow("upper case") << "ENROLLED" << StudentStatusCategory::enrolled;
    QTest::newRow("currently enrolled") << "Currently Enrolled" << StudentStatusCategory::enrolled;
    QTest::newRow("inner spacing not normalised") << "Currently  enrolled" << StudentStatusCategory::other;
    QTest::newRow("no-break space and line separator trimmed")
        << "\u00A0Active\u2028" << StudentStatusCategory::enrolled;
    QTest::newRow("zero-width space is not trimmed") << "\u200BActive" << StudentStatusCategory::other;
    QTest::newRow("graduated") << "Graduated\t" << StudentStatusCategory::graduated;
    QTest::newRow("graduate") << "Graduate" << StudentStatusCategory::other;
    QTest::newRow("withdrew") << "Withdrew" << StudentStatusCategory::withdrawn;
    QTest::newRow("withdrawn") << "WITHDRAWN" << StudentStatusCategory::withdrawn;
    QTest::newRow("withdrawal") << "Withdrawal" << StudentStatusCategory::other;
    QTest::newRow("leave") << "Leave of absence" << StudentStatusCategory::other;
    QTest::newRow("empty") << "" << StudentStatusCategory::blank;
    QTest::newRow("spaces only") << "   " << StudentStatusCategory::blank;
}

void TestStudentStatus::category()
{
    QFETCH(QString, status);
    QFETCH(StudentStatusCategory, category);
    QCOMPARE(studentStatusCategory(status), category);
}

void TestStudentStatus::filterMatches_data()
{
    QTest::addColumn<StudentStatusFilter>("filter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("matches");
    const auto exact = StudentStatusFilter::status(QStringLiteral("Active"));
    const auto notRecorded = StudentStatusFilter::status(QString());
    const auto enrolled = StudentStatusFilter::currentlyEnrolled();
    QTest::newRow("exact: same text") << exact << "Active" << true;
    QTest::newRow("exact: other case") << exact << "active" << false;
    QTest::newRow("exact: trailing blank") << exact << "Active " << false;
    QTest::newRow("enrolled: other case") << enrolled << "active" << true;
    QTest::newRow("enrolled: trailing blank") << enrolled << "Active " << true;
    QTest::newRow("enrolled: graduated") << enrolled << "Graduated" << false;
    QTest::newRow("enrolled: blank") << enrolled << "" << false;
    QTest::newRow("all: blank") << StudentStatusFilter::all() << "" << true;
    QTest::newRow("all: withdrawn") << StudentStatusFilter::all() << "Withdrawn" << true;
    QTest::newRow("not recorded: empty") << notRecorded << "" << true;
    QTest::newRow("not recorded: spaces") << notRecorded << "  " << false;
    QTest::newRow("not recorded: text") << notRecorded << "Active" << false;
}

void TestStudentStatus::filterMatches()
{
    QFETCH(StudentStatusFilter, filter);
    QFETCH(QString, status);
    QFETCH(bool, matches);
    QCOMPARE(filter.matches(status), matches);
}

void TestStudentStatus::filterEquality()
{
    using F = StudentStatusFilter;
    QCOMPARE(F(), F::currentlyEnrolled());
    QCOMPARE(F::status(QStringLiteral("Active")), F::status(QStringLiteral("Active")));
    QCOMPARE(qHash(F::status(QStringLiteral("Active")), 5), qHash(F::status(QStringLiteral("Active")), 5));
    QVERIFY(F::status(QStringLiteral("Active")) != F::status(QStringLiteral("active")));
    QVERIFY(F::status(QString()) != F::all());
    QVERIFY(F::status(QString()) != F::currentlyEnrolled());
    QVERIFY(F::all() != F::currentlyEnrolled());
    QCOMPARE(F::status(QStringLiteral("Active")).statusText(), QStringLiteral("Active"));
}

void TestStudentStatus::openStatuses()
{
    QList<MatterStatus> openMatters;
    for (const MatterStatus s : allCases<MatterStatus>())
        if (isOpen(s))
            openMatters.append(s);
    QCOMPARE(openMatters,
             QList<MatterStatus>({MatterStatus::open, MatterStatus::inProgress, MatterStatus::waiting}));
    QList<TaskStatus> openTasks;
    for (const TaskStatus s : allCases<TaskStatus>())
        if (isOpen(s))
            openTasks.append(s);
    QCOMPARE(openTasks, QList<TaskStatus>({TaskStatus::toDo, TaskStatus::inProgress, TaskStatus::waiting}));
}

QTEST_GUILESS_MAIN(TestStudentStatus)
#include "tst_studentstatus.moc"
