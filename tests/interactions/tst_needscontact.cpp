/*
 * Exercises the needs-contact computation, which splits a caseload at a fixed moment into overdue
 * and paused lists and counts overdue students hidden for not being currently enrolled. It also
 * checks the text helpers that label those lists. Caseload opens a temporary store, adds students
 * with a status, a shared location and a creation time, and can put a student on approved leave.
 * lists() then calls needsContactLists with a three-month threshold, an optional search and a flag
 * that includes students who are not enrolled. The slots compare names in list order, the hidden
 * count and the labels.
 */
#include "interactions/NeedsContact.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include "TempStore.h"

#include <QTest>

namespace {

// Every due date and leave window below is measured against this fixed moment.
const QDateTime now(QDate(2025, 6, 2), QTime(10, 0));

// A caseload at a fixed moment, with a three-month threshold. Students without interactions
// are measured from msCreated, so "created" decides when each one falls due.
struct Caseload {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();

    // Every student gets the same location, so a search for the location matches all of them.
    Student* add(const QString& first, const QString& status, const QDateTime& created)
    {
        auto* s = ctx->create<Student>();
        s->setFirstName(first);
        s->setStudentStatus(status);
        s->setLocation(QStringLiteral("Quellby campus"));
        s->setMsCreated(created);
        return s;
    }
    // The approved leave began ten days before now and ends thirty days after it, so it covers now
    // and moves the student from overdue to paused.
    void onLeave(Student* s)
    {
        auto* leave = ctx->create<LeavePeriod>();
        leave->setStatus(LeaveStatus::approved);
        leave->setApprovedStart(now.addDays(-10));
        leave->setExpectedReturn(now.addDays(30));
        leave->setStudent(s);
    }
    QList<Student*> students() const { return ctx->fetchOrEmpty<Student>(); }
    NeedsContactLists lists(const QString& search = {}, bool includeNotEnrolled = false) const
    {
        // The 3 is the threshold in months.
        return needsContactLists(students(), now, 3, search, includeNotEnrolled);
    }
};

QStringList names(const QList<Student*>& students)
{
    QStringList out;
    for (const Student* s : students)
        out.append(s->fullName());
    return out;
}

} // namespace

class TestNeedsContact : public QObject {
    Q_OBJECT

private slots:
    void listsAndOrder()
    {
        Caseload c;
        QVERIFY(c.ctx);
        // Six months before June 2, 2025 is Dec 2, 2024, so students created then are well past
        // the three-month threshold.
        const QDateTime longAgo = now.addMonths(-6);
        // Zoe and Abe are both created on Jan 10, so they fall due on the same day, later than the
        // longAgo students, and they list after them.
        const QDateTime sameDay(QDate(2025, 1, 10), QTime(0, 0));
        // Due on the same day: the earlier time goes first, whatever the name.
        c.add(QStringLiteral("Zoe"), QStringLiteral("Enrolled"), sameDay.addSecs(9 * 3600));
        c.add(QStringLiteral("Abe"), QStringLiteral("Enrolled"), sameDay.addSecs(15 * 3600));
        // Due at the same moment: by name, digit runs by value.
        c.add(QStringLiteral("Student 10"), QStringLiteral("Active"), longAgo);
        c.add(QStringLiteral("Student 2"), QStringLiteral("currently enrolled"), longAgo);
        // Contact is current.
        c.add(QStringLiteral("Cai"), QStringLiteral("Enrolled"), now.addMonths(-1));
        // Overdue but not currently enrolled: counted, not listed.
        c.add(QStringLiteral("Gus"), QStringLiteral("Graduated"), longAgo.addDays(1));
        // An empty status is not currently enrolled either, so Bea is counted as hidden just like
        // Gus.
        c.add(QStringLiteral("Bea"), QString(), longAgo.addDays(2));
        // Paused: same names keep the query's order.
        Student* firstPat = c.add(QStringLiteral("Pat"), QStringLiteral("Enrolled"), longAgo);
        Student* secondPat = c.add(QStringLiteral("Pat"), QStringLiteral("Enrolled"), longAgo);
        c.onLeave(firstPat);
        c.onLeave(secondPat);
        c.onLeave(c.add(QStringLiteral("Ali"), QStringLiteral("Enrolled"), longAgo));
        // Wes is Withdrawn, so he shows among the paused only when not-enrolled students are
        // included, and paused students never add to the hidden count.
        c.onLeave(c.add(QStringLiteral("Wes"), QStringLiteral("Withdrawn"), longAgo));

        NeedsContactLists lists = c.lists();
        // "Active" and "currently enrolled" both count as enrolled. Cai was created a month ago,
        // is not yet due, and appears in neither list.
        QCOMPARE(names(lists.overdue), (QStringList{"Student 2", "Student 10", "Zoe", "Abe"}));
        QCOMPARE(names(lists.paused), (QStringList{"Ali", "Pat", "Pat"}));
        QCOMPARE(lists.paused.at(1), firstPat);
        // The two hidden students are Gus and Bea.
        QCOMPARE(lists.hiddenOverdueCount, 2);
        // There is one status per student, Cai and the paused students included, whichever list
        // each student lands in.
        QCOMPARE(lists.statuses.size(), c.students().size());

        lists = c.lists({}, true);
        // With not-enrolled students included, Gus and Bea slot in by due date: one and two days
        // after the longAgo pair, still before Zoe and Abe.
        QCOMPARE(names(lists.overdue), (QStringList{"Student 2", "Student 10", "Gus", "Bea", "Zoe", "Abe"}));
        QCOMPARE(names(lists.paused), (QStringList{"Ali", "Pat", "Pat", "Wes"}));
        // Nothing is hidden once everyone is listed.
        QCOMPARE(lists.hiddenOverdueCount, 0);
    }

    void searchNarrowsTheListsButNotTheHiddenCount_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("overdue");
        QTest::addColumn<QStringList>("paused");
        QTest::newRow("nobody") << QStringLiteral("xyz") << QStringList() << QStringList();
        QTest::newRow("by name, any case") << QStringLiteral("ZOE") << QStringList{"Zoe"} << QStringList();
        // Lowercase "quellby" finds "Quellby campus", so the search ignores case and covers the
        // location.
        QTest::newRow("by location") << QStringLiteral("quellby") << QStringList{"Zoe", "Abe"}
                                     << QStringList{"Ali"};
        QTest::newRow("white space only is no search")
            << QStringLiteral("  ") << QStringList{"Zoe", "Abe"} << QStringList{"Ali"};
        // Gus matches by name but still stays out of both lists.
        QTest::newRow("the not-enrolled student matches but stays hidden")
            << QStringLiteral("Gus") << QStringList() << QStringList();
    }
    void searchNarrowsTheListsButNotTheHiddenCount()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, overdue);
        QFETCH(QStringList, paused);
        Caseload c;
        QVERIFY(c.ctx);
        // Seven and five months back are both past the threshold. Zoe is the older, so she falls
        // due first and lists first.
        c.add(QStringLiteral("Zoe"), QStringLiteral("Enrolled"), now.addMonths(-7));
        c.add(QStringLiteral("Abe"), QStringLiteral("Enrolled"), now.addMonths(-5));
        c.add(QStringLiteral("Gus"), QStringLiteral("Graduated"), now.addMonths(-5));
        c.onLeave(c.add(QStringLiteral("Ali"), QStringLiteral("Enrolled"), now.addMonths(-5)));
        const NeedsContactLists lists = c.lists(search);
        QCOMPARE(names(lists.overdue), overdue);
        QCOMPARE(names(lists.paused), paused);
        // Gus is counted in every row, whatever the search, even when the lists are empty.
        QCOMPARE(lists.hiddenOverdueCount, 1);
    }

    void texts()
    {
        // With no hidden students there is no text to show.
        QCOMPARE(hiddenOverdueText(0), QString());
        QCOMPARE(
            hiddenOverdueText(1),
            QStringLiteral("1 student is overdue but not currently enrolled, so they are not listed here."));
        QCOMPARE(hiddenOverdueText(2),
                 QStringLiteral(
                     "2 students are overdue but not currently enrolled, so they are not listed here."));
        // A search of only a space and a newline counts as no search, so the caseload-wide message
        // is used.
        QCOMPARE(noOverdueText(QStringLiteral(" \n")),
                 QStringLiteral("No students are overdue for contact in this caseload."));
        QCOMPARE(noOverdueText(QStringLiteral("a")),
                 QStringLiteral("No overdue students match your search."));
        QCOMPARE(overdueSectionTitle(0), QStringLiteral("Overdue for contact (0)"));

        Student s;
        // A default Student with no status and no location yields an empty subtitle.
        QCOMPARE(needsContactSubtitle(s), QString());
        s.setStudentStatus(QStringLiteral("Enrolled"));
        QCOMPARE(needsContactSubtitle(s), QStringLiteral("Enrolled"));
        s.setLocation(QStringLiteral(" Online"));
        // The location is kept untrimmed and comes before the status, joined by a middle dot.
        QCOMPARE(needsContactSubtitle(s), QStringLiteral(" Online · Enrolled"));

        ContactStatus status;
        status.dueDate = QDateTime(QDate(2025, 3, 4), QTime(23, 30));
        // Without lastQualifyingContact, the text says measurement starts from record creation.
        QCOMPARE(lastQualifyingContactText(status),
                 QStringLiteral("No qualifying contact recorded; measured from record creation."));
        // Only the date is shown; the 23:30 time is dropped.
        QCOMPARE(dueText(status), QStringLiteral("Due Mar 4, 2025"));
        status.lastQualifyingContact = QDateTime(QDate(2024, 12, 4), QTime(8, 0));
        QCOMPARE(lastQualifyingContactText(status), QStringLiteral("Last qualifying contact: Dec 4, 2024"));
    }
};

QTEST_GUILESS_MAIN(TestNeedsContact)
#include "tst_needscontact.moc"
