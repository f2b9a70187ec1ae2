/*
 * Checks how TrackerFilter picks and orders advising matters and how it builds the text it
 * searches. Every row of the data-driven test builds a fresh Caseload in its own TempStore, so
 * edits made in one test are never seen by another. Results are compared as lists of titles, so
 * each check covers both which matters appear and their order. The remaining tests pin down the
 * joined search string, the tie-break on equal opening times, reset() and the wording of
 * trackerCountText.
 */
#include "TempStore.h"
#include "matters/TrackerFilter.h"
#include "model/ModelContext.h"
#include "model/Records.h"

#include <QtTest>

// Registering TrackerFilter as a metatype lets the data table store a whole filter value in each
// row; without it, addColumn<TrackerFilter> and QFETCH would not compile.
Q_DECLARE_METATYPE(TrackerFilter)

namespace {

// Four matters of two students and one without a student, opened on distinct days.
struct Caseload {
    // The store is declared before the context, so it is built first and destroyed last, after the
    // context opened on it.
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    AdvisingMatter* overload = nullptr; // open, course selection, Addie Lovelace
    AdvisingMatter* leave = nullptr;    // waiting, leave of absence, Grace Hopper
    AdvisingMatter* closed = nullptr;   // resolved, transfer credit, Addie
    AdvisingMatter* orphan = nullptr;   // open, other, no student

    // Every matter opens at 10:00 and only the day differs, so the opening order is the order of
    // the days: 1, 2, 3, 4 gives Prior course, Medical leave, Unassigned intake, Course overload.
    // The student may be nullptr.
    AdvisingMatter* matter(const QString& title, MatterCategory category, MatterStatus status, int day,
                           Student* student)
    {
        auto* m = ctx->create<AdvisingMatter>(title, category);
        m->setStatus(status);
        m->setOpenedDate(QDateTime(QDate(2026, 3, day), QTime(10, 0)));
        m->setStudent(student);
        return m;
    }

    Caseload()
    {
        auto* ada = ctx->create<Student>();
        ada->setFirstName(QStringLiteral("Ada"));
        ada->setPreferredName(QStringLiteral("Addie"));
        ada->setLastName(QStringLiteral("Lovelace"));
        auto* grace = ctx->create<Student>();
        grace->setFirstName(QStringLiteral("Grace"));
        grace->setLastName(QStringLiteral("Hopper"));

        // The overload matter carries a summary, links, a task with notes and an event, so the
        // rows that expect no hit can show that links, task notes and history are left out of the
        // search.
        overload = matter(QStringLiteral("Course overload"), MatterCategory::courseSelection,
                          MatterStatus::open, 4, ada);
        overload->setSummary(QStringLiteral("Wants five courses"));
        overload->setLinks(QStringLiteral("https://forms.example.edu/petition"));
        // The task has no due date and an empty responsible person; only its next action, "Email
        // the dean", takes part in the search.
        auto* task = ctx->create<AdvisingTask>(QStringLiteral("Email the dean"), std::nullopt, QString());
        task->setNotes(QStringLiteral("mention the waiver"));
        task->setMatter(overload);
        auto* event =
            ctx->create<MatterEvent>(QDateTime::currentDateTime(), QStringLiteral("Called parents"));
        event->setMatter(overload);

        leave = matter(QStringLiteral("Medical leave"), MatterCategory::leaveOfAbsence, MatterStatus::waiting,
                       2, grace);
        // The outcome holds an accented letter, so the rows can show that search keeps accents:
        // "café" finds it and "cafe" does not.
        leave->setOutcome(QStringLiteral("Café meeting booked"));
        closed = matter(QStringLiteral("Prior course"), MatterCategory::transferCredit,
                        MatterStatus::resolved, 1, ada);
        orphan = matter(QStringLiteral("Unassigned intake"), MatterCategory::other, MatterStatus::open, 3,
                        nullptr);
    }

    // Titles come back in the order visibleMatters returns them, so a QCOMPARE against a list
    // checks order as well as membership.
    QStringList visible(const TrackerFilter& filter) const
    {
        QStringList titles;
        for (const AdvisingMatter* m : filter.visibleMatters(ctx->fetchOrEmpty<AdvisingMatter>()))
            titles << m->title();
        return titles;
    }
};

} // namespace

class TestTrackerFilter : public QObject {
    Q_OBJECT
private slots:
    void filtersAndSearch_data();
    void filtersAndSearch();
    void searchTextJoinsPartsWithSingleSpaces();
    void sameOpeningMomentOrdersById();
    void resetAndCountText();
};

void TestTrackerFilter::filtersAndSearch_data()
{
    QTest::addColumn<TrackerFilter>("filter");
    QTest::addColumn<QStringList>("expected");

    // Builds a default filter with only the search text set, so each search row differs from the
    // initial filter in that one field.
    const auto search = [](const QString& text) {
        TrackerFilter f;
        f.search = text;
        return f;
    };
    TrackerFilter withClosed;
    withClosed.includeClosed = true;
    TrackerFilter resolvedOnly;
    resolvedOnly.status = MatterStatus::resolved;
    // A copy of resolvedOnly, so the two filters differ only in includeClosed.
    TrackerFilter resolvedWithClosed = resolvedOnly;
    resolvedWithClosed.includeClosed = true;
    TrackerFilter category;
    category.category = MatterCategory::leaveOfAbsence;
    TrackerFilter waitingOther;
    waitingOther.status = MatterStatus::waiting;
    waitingOther.category = MatterCategory::other;

    // The default filter hides the resolved matter from day 1 and lists the other three from
    // oldest to newest: days 2, 3, 4.
    const QStringList open{"Medical leave", "Unassigned intake", "Course overload"};
    QTest::newRow("initial: open matters, oldest first") << TrackerFilter() << open;
    QTest::newRow("closed matters on request")
        << withClosed << QStringList{"Prior course", "Medical leave", "Unassigned intake", "Course overload"};
    // Asking for resolved alone gives nothing, because closed matters stay hidden until
    // includeClosed is also set.
    QTest::newRow("resolved while closed are hidden") << resolvedOnly << QStringList();
    QTest::newRow("resolved with closed shown") << resolvedWithClosed << QStringList{"Prior course"};
    QTest::newRow("category") << category << QStringList{"Medical leave"};
    // Waiting matches only the leave matter and other matches only the orphan, so the empty result
    // shows that status and category must both hold.
    QTest::newRow("status and category together") << waitingOther << QStringList();
    QTest::newRow("blank search is no search") << search(QStringLiteral(" \n\t ")) << open;
    // Upper-case text finds the lower-case next action, so matching ignores case.
    QTest::newRow("task next action")
        << search(QStringLiteral("EMAIL THE")) << QStringList{"Course overload"};
    // The preferred name reaches the search through the student's full name; the same student's
    // transfer matter is resolved and so stays hidden.
    QTest::newRow("preferred name through full name")
        << search(QStringLiteral("addie")) << QStringList{"Course overload"};
    QTest::newRow("category title") << search(QStringLiteral("leave")) << QStringList{"Medical leave"};
    QTest::newRow("summary, trimmed search")
        << search(QStringLiteral("  five courses\n")) << QStringList{"Course overload"};
    QTest::newRow("outcome with its accent")
        << search(QStringLiteral("café")) << QStringList{"Medical leave"};
    QTest::newRow("accents are not ignored") << search(QStringLiteral("cafe")) << QStringList();
    QTest::newRow("links are not searched") << search(QStringLiteral("petition")) << QStringList();
    QTest::newRow("history is not searched") << search(QStringLiteral("parents")) << QStringList();
    QTest::newRow("task notes are not searched") << search(QStringLiteral("waiver")) << QStringList();
    QTest::newRow("a matter without a student is searched")
        << search(QStringLiteral("intake")) << QStringList{"Unassigned intake"};
}

// A new Caseload for each row means a filter never sees changes left by an earlier row.
void TestTrackerFilter::filtersAndSearch()
{
    QFETCH(TrackerFilter, filter);
    QFETCH(QStringList, expected);
    Caseload c;
    QCOMPARE(c.visible(filter), expected);
}

void TestTrackerFilter::searchTextJoinsPartsWithSingleSpaces()
{
    Caseload c;
    // The parts are title, summary, category title, outcome, student name and task next actions,
    // joined with single spaces. Empty parts are kept, so the missing summary leaves a double
    // space and the absent tasks leave a trailing space.
    QCOMPARE(TrackerFilter::searchText(*c.leave),
             QStringLiteral("Medical leave  Leave of absence Café meeting booked Grace Hopper "));
    QCOMPARE(
        TrackerFilter::searchText(*c.overload),
        QStringLiteral("Course overload Wants five courses Course selection  Addie Lovelace Email the dean"));
    // The last word of the title, a space and the first word of the summary.
    TrackerFilter f;
    // The search text spans the title and the summary, so matching runs on the joined string and
    // not field by field.
    f.search = QStringLiteral("overload Wants");
    QVERIFY(f.matches(*c.overload));
}

void TestTrackerFilter::sameOpeningMomentOrdersById()
{
    Caseload c;
    // Moves the orphan from day 3 to the overload's opening moment, so the two tie on date.
    c.orphan->setOpenedDate(c.overload->openedDate());
    c.orphan->setId(QUuid(QStringLiteral("{ffffffff-0000-0000-0000-000000000000}")));
    // The overload's id sorts below the orphan's, and the expected order puts the overload first,
    // so ties are ordered by ascending id.
    c.overload->setId(QUuid(QStringLiteral("{0fffffff-0000-0000-0000-000000000000}")));
    QCOMPARE(c.visible(TrackerFilter()),
             (QStringList{"Medical leave", "Course overload", "Unassigned intake"}));
}

void TestTrackerFilter::resetAndCountText()
{
    TrackerFilter f;
    f.search = QStringLiteral("x");
    f.status = MatterStatus::open;
    f.category = MatterCategory::other;
    f.includeClosed = true;
    // reset() must bring every field back, which the comparison with a default-constructed filter
    // checks through TrackerFilter's equality.
    f.reset();
    QCOMPARE(f, TrackerFilter());
    // Only a count of 1 takes the singular; 0 and 3 both read "matters".
    QCOMPARE(trackerCountText(0),
             QStringLiteral("0 matters · Track issues, requests, actions, and outcomes."));
    QCOMPARE(trackerCountText(1),
             QStringLiteral("1 matter · Track issues, requests, actions, and outcomes."));
    QCOMPARE(trackerCountText(3),
             QStringLiteral("3 matters · Track issues, requests, actions, and outcomes."));
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTrackerFilter)
#include "tst_trackerfilter.moc"
