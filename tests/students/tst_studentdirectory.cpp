/*
 * Checks how StudentDirectory filters and orders students. Each case builds students in a
 * temporary store through the Fixture, sets some of the directory's status, search, campus and
 * attention fields, and calls filter() with the fixed moment and the same trailing argument, 3. It
 * compares the full names that come back, so both membership and order are checked. It also covers
 * the free helpers the directory view relies on: the sort function used by filter, the list of
 * status options, the attention titles, the row subtitle and the open-task count text. Students
 * are mostly left unsaved, so the cases also show that filter reads pending writes in the context.
 */
#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "students/StudentDirectory.h"

#include <QtTest>

namespace {

// "Now" of every case: mid-morning, so "today" and "yesterday" are unambiguous.
const QDateTime now(QDate(2026, 3, 10), QTime(10, 0));

// Turns the filter result into full names, so a failed QCOMPARE prints readable text and the order
// of the result is checked along with its members.
QStringList names(const QList<Student*>& students)
{
    QStringList out;
    for (const Student* s : students)
        out.append(s->fullName());
    return out;
}

// A store with one student per name; extra set-up per test through the returned pointers.
struct Fixture {
    // Declared before ctx so the store outlives the context opened on it, since members are
    // destroyed in reverse order of declaration.
    TempStore store;
    // Opening can fail and leave this null, so every test checks QVERIFY(c.ctx) before it touches
    // the context.
    std::unique_ptr<ModelContext> ctx = store.open();

    // The default status is one that the directory's default status facet keeps, so a default
    // directory lists every student added without an explicit status.
    Student* add(const QString& name, const QString& status = QStringLiteral("Enrolled"))
    {
        // The student is created in the context but not saved; a test that needs a stored baseline
        // calls save itself.
        auto* s = ctx->create<Student>();
        s->setFirstName(name);
        s->setStudentStatus(status);
        // Recently created, so no one is due for contact unless a test says so.
        s->setLocalCreated(now.addDays(-1));
        return s;
    }
    // Each filter call gets a fresh fetch, so students added or edited since the last call are
    // included.
    QList<Student*> all() const { return ctx->fetchOrEmpty<Student>(); }
};

} // namespace

// Registers StudentDirectory as a meta-type so isFiltering_data can put whole directories into a
// data column.
Q_DECLARE_METATYPE(StudentDirectory)

class TestStudentDirectory : public QObject {
    Q_OBJECT
private slots:
    void statusFacet_data();
    void statusFacet();
    void searchAndCampus_data();
    void searchAndCampus();
    void searchFollowsWritesAndRollback();
    void isFiltering_data();
    void isFiltering();
    void overdueTasks();
    void attentionFacets();
    void directoryOrder();
    void attentionTitles();
    void statusOptions();
    void rowTexts_data();
    void rowTexts();
};

// The rows show that the default facet trims and ignores case and also accepts other wording such
// as Active, while the exact facet for Enrolled matches only identical text, so even a trailing
// space drops the student.
void TestStudentDirectory::statusFacet_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("enrolledFacet");
    QTest::addColumn<bool>("exactEnrolled"); // facet status("Enrolled")

    QTest::newRow("Enrolled") << "Enrolled" << true << true;
    QTest::newRow("Active") << "Active" << true << false;
    QTest::newRow("spaced currently enrolled") << " currently enrolled " << true << false;
    QTest::newRow("lower-case enrolled") << "enrolled" << true << false;
    QTest::newRow("enrolled with a trailing space") << "Enrolled " << true << false;
    QTest::newRow("blank") << "" << false << false;
    QTest::newRow("spaces only") << "   " << false << false;
    QTest::newRow("GRADUATED") << "GRADUATED" << false << false;
    QTest::newRow("Withdrew") << "Withdrew" << false << false;
    QTest::newRow("withdrawn") << "withdrawn" << false << false;
    QTest::newRow("other text") << "On hold" << false << false;
}

void TestStudentDirectory::statusFacet()
{
    QFETCH(QString, stored);
    QFETCH(bool, enrolledFacet);
    QFETCH(bool, exactEnrolled);
    Fixture c;
    QVERIFY(c.ctx);
    c.add(QStringLiteral("Ann"), stored);

    StudentDirectory directory;
    // A default-constructed directory does not show all statuses; it applies the enrolled facet
    // checked in the first data column.
    QCOMPARE(directory.filter(c.all(), now, 3).size(), enrolledFacet ? 1 : 0);
    directory.status = StudentStatusFilter::status(QStringLiteral("Enrolled"));
    QCOMPARE(directory.filter(c.all(), now, 3).size(), exactEnrolled ? 1 : 0);
    // A facet built from the stored text itself always keeps the student, including the blank and
    // spaces-only values.
    directory.status = StudentStatusFilter::status(stored);
    QCOMPARE(directory.filter(c.all(), now, 3).size(), 1);
    directory.status = StudentStatusFilter::all();
    QCOMPARE(directory.filter(c.all(), now, 3).size(), 1);
}

void TestStudentDirectory::searchAndCampus_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("campus"); // -1 for none
    QTest::addColumn<QStringList>("expected");

    // A campus of -1 leaves the directory's campus unset, so these rows test search alone.
    QTest::newRow("no filter") << "" << -1 << QStringList{"Ann", "Bob", "Cy", "Dee"};
    QTest::newRow("spaces and newlines are no search")
        << " \n\t " << -1 << QStringList{"Ann", "Bob", "Cy", "Dee"};
    QTest::newRow("case-insensitive name") << "aNN" << -1 << QStringList{"Ann"};
    QTest::newRow("trimmed search") << "  bob\n" << -1 << QStringList{"Bob"};
    QTest::newRow("by e-mail") << "cy@" << -1 << QStringList{"Cy"};
    // The stored id is upper case, so this row also shows that ids are folded for search the same
    // way as names.
    QTest::newRow("by item id") << "item-77" << -1 << QStringList{"Dee"};
    // The word may appear anywhere in the location, so a location that only mentions online in
    // parentheses is found too.
    QTest::newRow("by location") << "online" << -1 << QStringList{"Bob", "Dee"};
    QTest::newRow("no match") << "zzz" << -1 << QStringList{};
    // Bob's location Online followed by his status gives text containing online enr; Dee's
    // location ends in a parenthesis, so the two words are not adjacent and she is left out.
    QTest::newRow("across joined fields") << "online enr" << -1 << QStringList{"Bob"};
    QTest::newRow("campus from location") << "" << int(Campus::quellby) << QStringList{"Ann"};
    // Only the location that is exactly Online falls under the online campus; the location with
    // online in parentheses does not.
    QTest::newRow("online campus") << "" << int(Campus::online) << QStringList{"Bob"};
    // A location that names no campus maps to Campus::unknown, and selecting it keeps only those
    // students instead of everyone.
    QTest::newRow("unknown campus") << "" << int(Campus::unknown) << QStringList{"Cy"};
    // Both filters apply at once: the search keeps only Ann, whose campus is not the one selected,
    // so nothing remains.
    QTest::newRow("search and campus together") << "ann" << int(Campus::marrisford) << QStringList{};
}

void TestStudentDirectory::searchAndCampus()
{
    QFETCH(QString, search);
    QFETCH(int, campus);
    QFETCH(QStringList, expected);
    Fixture c;
    QVERIFY(c.ctx);
    c.add(QStringLiteral("Ann"))->setLocation(QStringLiteral("Quellby campus"));
    c.add(QStringLiteral("Bob"))->setLocation(QStringLiteral("Online"));
    auto* cy = c.add(QStringLiteral("Cy"));
    cy->setHvEmailAddress(QStringLiteral("cy@hv.edu"));
    cy->setLocation(QStringLiteral("Home"));
    auto* dee = c.add(QStringLiteral("Dee"));
    dee->setMsItemID(QStringLiteral("ITEM-77"));
    dee->setLocation(QStringLiteral("Marrisford (online)"));

    StudentDirectory directory;
    directory.search = search;
    // The int column uses -1 for no campus, so the campus is assigned only for non-negative
    // values.
    if (campus >= 0)
        directory.campus = Campus(campus);
    QCOMPARE(names(directory.filter(c.all(), now, 3)), expected);
}

// The folded search text is cached per student: a write, a save and a rollback must all be seen
// by the next search.
void TestStudentDirectory::searchFollowsWritesAndRollback()
{
    Fixture c;
    QVERIFY(c.ctx);
    Student* ann = c.add(QStringLiteral("Ann"));
    // Saving first gives the later rollback a stored state that still contains the student.
    QVERIFY(c.ctx->save().ok());
    StudentDirectory directory;
    // All statuses are selected, so the status facet cannot be the reason a student is missing.
    directory.status = StudentStatusFilter::all();
    directory.search = QStringLiteral("zora");
    QCOMPARE(names(directory.filter(c.all(), now, 3)), QStringList{});

    // This write is unsaved, and the next search must already see it, so the cached folded text
    // cannot outlive the change.
    ann->setPreferredName(QStringLiteral("Zora"));
    QCOMPARE(directory.filter(c.all(), now, 3), QList<Student*>{ann});

    // The rollback removes the preferred name again, so a search that matched only through it
    // finds nothing.
    c.ctx->rollback();
    QCOMPARE(names(directory.filter(c.all(), now, 3)), QStringList{});
    // An upper-case search still finds the stored first name after the rollback, so the cache is
    // rebuilt from the restored values.
    directory.search = QStringLiteral("ANN");
    QCOMPARE(names(directory.filter(c.all(), now, 3)), QStringList{"Ann"});
}

// One directory is reused across rows and reset with d = {} wherever a field must return to its
// default. The rows show that a blank search does not count as filtering, while picking all
// statuses does, because it differs from the default enrolled facet.
void TestStudentDirectory::isFiltering_data()
{
    QTest::addColumn<StudentDirectory>("directory");
    QTest::addColumn<bool>("filtering");
    StudentDirectory d;
    QTest::newRow("default") << d << false;
    d.search = QStringLiteral(" \n ");
    QTest::newRow("blank search") << d << false;
    d.search = QStringLiteral("a");
    QTest::newRow("search") << d << true;
    d = {};
    d.campus = Campus::unknown;
    QTest::newRow("campus") << d << true;
    d = {};
    d.status = StudentStatusFilter::all();
    QTest::newRow("all statuses") << d << true;
    // A facet for a blank status is still an explicit choice, so it counts as filtering.
    d.status = StudentStatusFilter::status(QString());
    QTest::newRow("not recorded") << d << true;
    d = {};
    d.attention = StudentAttention::timelineReview;
    QTest::newRow("attention") << d << true;
}

void TestStudentDirectory::isFiltering()
{
    QFETCH(StudentDirectory, directory);
    QFETCH(bool, filtering);
    QCOMPARE(directory.isFiltering(), filtering);
}

void TestStudentDirectory::overdueTasks()
{
    Fixture c;
    QVERIFY(c.ctx);
    // Only tasks due before the start of today count as overdue; a task due exactly at midnight
    // today or later today does not.
    const QDateTime todayStart(now.date(), QTime(0, 0));
    struct Case {
        const char* name;
        std::optional<QDateTime> due;
        TaskStatus taskStatus;
        MatterStatus matterStatus;
        bool overdue;
    };
    // Done and cancelled tasks are never overdue however old they are. An open task stays overdue
    // even when its matter is resolved, so the rule follows the task's status and ignores the
    // matter's.
    const Case cases[] = {
        {"due yesterday", todayStart.addSecs(-1), TaskStatus::toDo, MatterStatus::open, true},
        {"due at the start of today", todayStart, TaskStatus::inProgress, MatterStatus::open, false},
        {"due later today", now.addSecs(3600), TaskStatus::toDo, MatterStatus::open, false},
        {"no due date", std::nullopt, TaskStatus::toDo, MatterStatus::open, false},
        {"done last year", now.addYears(-1), TaskStatus::done, MatterStatus::open, false},
        {"cancelled last year", now.addYears(-1), TaskStatus::cancelled, MatterStatus::open, false},
        {"open task of a resolved matter", now.addDays(-3), TaskStatus::waiting, MatterStatus::resolved,
         true},
    };
    QStringList expected;
    for (const Case& k : cases) {
        // Each case gets its own student named after the case, plus its own matter and task, so a
        // wrong verdict shows up under the case's name.
        Student* s = c.add(QString::fromLatin1(k.name));
        auto* matter = c.ctx->create<AdvisingMatter>(QStringLiteral("M"), MatterCategory::other);
        matter->setStudent(s);
        matter->setStatus(k.matterStatus);
        auto* task = c.ctx->create<AdvisingTask>(QStringLiteral("T"), k.due, QStringLiteral("Advisor"));
        task->setStatus(k.taskStatus);
        task->setMatter(matter);
        if (k.overdue)
            expected.append(s->fullName());
    }
    StudentDirectory directory;
    directory.attention = StudentAttention::overdueTasks;
    // Sorted because filter returns directory order, and for these lower-case names without digits
    // that order matches a plain sort.
    expected.sort();
    QCOMPARE(names(directory.filter(c.all(), now, 3)), expected);
}

void TestStudentDirectory::attentionFacets()
{
    Fixture c;
    QVERIFY(c.ctx);
    Student* recent = c.add(QStringLiteral("Recent"));
    Student* overdue = c.add(QStringLiteral("Overdue"));
    // Created four months before now, this is the only enrolled student without leave whom
    // needsContact lists; the students created a day earlier are not due.
    overdue->setLocalCreated(now.addMonths(-4));
    Student* onLeave = c.add(QStringLiteral("On leave"));
    // Created six months before now, yet needsContact does not list this student, who has an
    // approved leave spanning now; approvedLeave lists them instead.
    onLeave->setLocalCreated(now.addMonths(-6));
    auto* leave = c.ctx->create<LeavePeriod>();
    leave->setStatus(LeaveStatus::approved);
    leave->setApprovedStart(now.addDays(-5));
    leave->setApprovedEnd(now.addDays(5));
    leave->setStudent(onLeave);
    Student* review = c.add(QStringLiteral("Review"));
    // A reason that is only a space still puts the student under timeline review.
    review->setTimelineReviewReason(QStringLiteral(" "));
    Student* withMatter = c.add(QStringLiteral("With matter"));
    auto* open = c.ctx->create<AdvisingMatter>(QStringLiteral("Open"), MatterCategory::other);
    open->setStudent(withMatter);
    auto* resolved = c.ctx->create<AdvisingMatter>(QStringLiteral("Done"), MatterCategory::other);
    // The resolved matter on another student does not count, so only the student with the open
    // matter is listed.
    resolved->setStatus(MatterStatus::resolved);
    resolved->setStudent(recent);
    // Overdue by contact but graduated: the status facet drops it before the contact rule.
    c.add(QStringLiteral("Graduate"), QStringLiteral("Graduated"))->setLocalCreated(now.addYears(-2));

    // Each facet gets a fresh directory, so only attention changes and the status facet stays at
    // its enrolled default.
    const auto run = [&](StudentAttention attention) {
        StudentDirectory directory;
        directory.attention = attention;
        return names(directory.filter(c.all(), now, 3));
    };
    QCOMPARE(run(StudentAttention::needsContact), QStringList{"Overdue"});
    QCOMPARE(run(StudentAttention::approvedLeave), QStringList{"On leave"});
    QCOMPARE(run(StudentAttention::timelineReview), QStringList{"Review"});
    QCOMPARE(run(StudentAttention::unresolvedMatters), QStringList{"With matter"});
    // The five enrolled students all pass; the graduate is still dropped by the default status
    // facet.
    QCOMPARE(run(StudentAttention::all).size(), 5);
    QCOMPARE(StudentDirectory{}.filter({}, now, 3), QList<Student*>());
}

void TestStudentDirectory::directoryOrder()
{
    Fixture c;
    QVERIFY(c.ctx);
    for (const char* name : {"Student 10", "student 2", "Zed", "Émile", "Eve", "Student 1"})
        c.add(QString::fromUtf8(name));
    StudentDirectory directory;
    // The order ignores case and accents and compares digit runs as numbers, so Student 1, student
    // 2 and Student 10 follow each other. É is compared like E, so Émile comes before Eve by its
    // second letter.
    QCOMPARE(names(directory.filter(c.all(), now, 3)),
             (QStringList{"Émile", "Eve", "Student 1", "student 2", "Student 10", "Zed"}));

    // Names that compare the same are ordered by the upper-case id text, whatever the input order.
    auto* a = c.add(QStringLiteral("Sam"));
    auto* b = c.add(QStringLiteral("sam"));
    // These ids are chosen so that b's upper-case id text sorts before a's, which is the only
    // thing that separates the two equal names.
    a->setId(QUuid(QStringLiteral("{b0000000-0000-0000-0000-000000000000}")));
    b->setId(QUuid(QStringLiteral("{a0000000-0000-0000-0000-000000000000}")));
    QVERIFY(studentDirectoryOrder(b, a));
    QVERIFY(!studentDirectoryOrder(a, b));
    directory.search = QStringLiteral("sam");
    // Both input orders give the same result, so the order of ties does not depend on the input.
    for (QList<Student*> input : {QList<Student*>{a, b}, QList<Student*>{b, a}})
        QCOMPARE(directory.filter(input, now, 3), (QList<Student*>{b, a}));
}

void TestStudentDirectory::attentionTitles()
{
    // fromTitle accepts only the exact title text, so a lower-case variant yields nullopt.
    QCOMPARE(allCases<StudentAttention>().size(), 6);
    QCOMPARE(title(StudentAttention::approvedLeave), QStringLiteral("On approved leave"));
    QCOMPARE(fromTitle<StudentAttention>(u"Needs contact"), StudentAttention::needsContact);
    QCOMPARE(fromTitle<StudentAttention>(u"needs contact"), std::nullopt);
}

void TestStudentDirectory::statusOptions()
{
    Fixture c;
    QVERIFY(c.ctx);
    // The duplicate Enrolled appears once and the empty status is left out, while the single space
    // and the lower-case variant are kept as separate options.
    for (const char* status : {"enrolled", "Enrolled", "", " ", "Enrolled", "Active", "b"})
        c.add(QStringLiteral("X"), QString::fromLatin1(status));
    // Plain text order: the space first, capitals before lower case; no trimming, exact duplicates only.
    QCOMPARE(studentStatusOptions(c.all()), (QStringList{" ", "Active", "Enrolled", "b", "enrolled"}));
}

void TestStudentDirectory::rowTexts_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("startTerm");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("subtitle");
    // The subtitle joins location and start term with a middle dot when both are present. It falls
    // back to the e-mail only when both are empty, and a lone space counts as present because
    // nothing is trimmed.
    QTest::newRow("location and term") << "Quellby"
                                       << "Fall 2025"
                                       << "a@x.edu"
                                       << "Quellby \u00B7 Fall 2025";
    QTest::newRow("term only") << ""
                               << "Fall 2025"
                               << "a@x.edu"
                               << "Fall 2025";
    QTest::newRow("a space counts as present") << " "
                                               << ""
                                               << "a@x.edu"
                                               << " ";
    QTest::newRow("e-mail fallback") << ""
                                     << ""
                                     << "a@x.edu"
                                     << "a@x.edu";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "";
}

void TestStudentDirectory::rowTexts()
{
    QFETCH(QString, location);
    QFETCH(QString, startTerm);
    QFETCH(QString, email);
    QFETCH(QString, subtitle);
    // A Student built directly, outside any context, is enough for these text helpers.
    Student s;
    s.setLocation(location);
    s.setStartTerm(startTerm);
    s.setHvEmailAddress(email);
    QCOMPARE(studentDirectorySubtitle(s), subtitle);
    // openTaskCountText gives an empty string for zero, the singular for one and the plural from
    // two on.
    QCOMPARE(openTaskCountText(0), QString());
    QCOMPARE(openTaskCountText(1), QStringLiteral("1 task"));
    QCOMPARE(openTaskCountText(3), QStringLiteral("3 tasks"));
}

// Runs the cases under a QCoreApplication, so no GUI platform is needed.
QTEST_GUILESS_MAIN(TestStudentDirectory)
#include "tst_studentdirectory.moc"
