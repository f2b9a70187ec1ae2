/*
 * Tests the degree requirements editor, a RequirementsEditor bound to one model context, together
 * with the free functions for listing courses, count labels and the next catalog year. Catalog
 * years come from courses only. The active year is the selected year while that year has courses,
 * and the latest year otherwise. Visible groups belong to the active year and the selected
 * concentration. Editing saves at once and leaves any failure in saveError. addConcentration
 * copies the visible groups under a new name, startNewCohort copies the latest year's courses and
 * groups into the year after, and nextCatalogYear reads a year label.
 */
#include "catalog/DegreeRequirements.h"

#include "TempStore.h"
#include "model/Records.h"

#include <QtTest>

using namespace DegreeRequirements;

namespace {

// store, ctx and editor are declared in that order, so the editor is built on an opened context
// and destroyed first.
struct Requirements {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    RequirementsEditor editor{*ctx};

    CatalogCourse* course(const QString& year, const QString& code, Campus campus = Campus::unknown)
    {
        // Each title is made from the code; every course has 3 credits.
        return ctx->create<CatalogCourse>(year, code, QStringLiteral("Title of ") + code, Decimal(3), campus);
    }
    // sortIndex decides the order in visibleGroups; courses are linked in the order given.
    RequirementGroup* group(const QString& year, const QString& concentration, const QString& name,
                            qint64 sortIndex, const QList<CatalogCourse*>& courses = {})
    {
        auto* g = ctx->create<RequirementGroup>(year, concentration, name, 2, sortIndex);
        g->setCourses(courses);
        return g;
    }
    void save()
    {
        if (!ctx->save())
            qFatal("cannot save the test store");
    }
};

QStringList codes(const QList<CatalogCourse*>& courses)
{
    QStringList out;
    for (const CatalogCourse* c : courses)
        out << c->courseCode();
    return out;
}

// Pairs name and sort index, e.g. First:0, so order and indexes are checked together.
QStringList names(const QList<RequirementGroup*>& groups)
{
    QStringList out;
    for (const RequirementGroup* g : groups)
        out << g->name() + u':' + QString::number(g->sortIndex());
    return out;
}

} // namespace

class TestDegreeRequirements : public QObject {
    Q_OBJECT

private slots:
    void activeYearFollowsTheCatalog();
    void concentrationsAndListedCourses();
    void groupEditing();
    void addConcentration_data();
    void addConcentration();
    void addConcentrationCopiesGroupsWithTheSameCourses();
    void cohortCopyOnATwoYearStore();
    void cohortFailureKeepsTheSelection();
    void nextCatalogYear_data();
    void nextCatalogYear();
};

void TestDegreeRequirements::activeYearFollowsTheCatalog()
{
    Requirements r;
    // With no courses, the active year is 2025-2026.
    QCOMPARE(r.editor.activeYear(), QStringLiteral("2025-2026"));
    r.course("2025-2026", "VORN 5101");
    CatalogCourse* later = r.course("2026-2027", "VORN 5101");
    // Groups alone add no year.
    r.group("2030-2031", noConcentration, "Core", 0);
    // Years are listed ascending, and with nothing selected the active year is the latest.
    QCOMPARE(r.editor.catalogYears(), (QStringList{"2025-2026", "2026-2027"}));
    QCOMPARE(r.editor.activeYear(), QStringLiteral("2026-2027"));

    r.editor.selectYear(QStringLiteral("2025-2026"));
    QCOMPARE(r.editor.activeYear(), QStringLiteral("2025-2026"));
    // A chosen year whose last course goes falls back to the latest, and comes back with a course.
    r.editor.selectYear(QStringLiteral("2026-2027"));
    // Removal without a save already moves the active year back, while selectedYear keeps the
    // choice.
    r.ctx->remove(later);
    QCOMPARE(r.editor.activeYear(), QStringLiteral("2025-2026"));
    QCOMPARE(r.editor.selectedYear(), std::optional<QString>("2026-2027"));
    // A new course makes the remembered year active again.
    r.course("2026-2027", "VORN 5200");
    QCOMPARE(r.editor.activeYear(), QStringLiteral("2026-2027"));
}

void TestDegreeRequirements::concentrationsAndListedCourses()
{
    Requirements r;
    CatalogCourse* b = r.course("2025-2026", "VORN 5200", Campus::online);
    CatalogCourse* a = r.course("2025-2026", "VORN 5101");
    CatalogCourse* twin = r.course("2025-2026", "VORN 5200", Campus::quellby);
    r.course("2024-2025", "VORN 5000");
    r.group("2024-2025", "informatics", "Core", 0);
    RequirementGroup* second = r.group("2025-2026", noConcentration, "Second", 1, {twin, a});
    RequirementGroup* first = r.group("2025-2026", noConcentration, "First", 0);
    r.group("2025-2026", "Analytics", "Other", 0);

    // Concentrations of every year are listed, with upper case sorting before lower case, so
    // informatics follows No concentration.
    QCOMPARE(r.editor.concentrations(), (QStringList{"Analytics", "No concentration", "informatics"}));
    // Every campus of the year, by code; the same code at two campuses is listed twice.
    QCOMPARE(r.editor.yearCourses(), (QList<CatalogCourse*>{a, b, twin}));
    // Only groups of the active year and the default concentration, ordered by sort index rather
    // than creation order.
    QCOMPARE(names(r.editor.visibleGroups()), (QStringList{"First:0", "Second:1"}));
    // assignedCourses orders by code: the group holds {twin, a}, which comes out as VORN 5101,
    // VORN 5200.
    QCOMPARE(codes(assignedCourses(*second)), (QStringList{"VORN 5101", "VORN 5200"}));
    // A course is addable when it belongs to the year and is not already in the group, judged per
    // course: b is offered although its code equals twin's.
    QCOMPARE(addableCourses(*second, r.editor.yearCourses()), QList<CatalogCourse*>{b});
    // An empty group can take all three courses of the year.
    QCOMPARE(addableCourses(*first, r.editor.yearCourses()).size(), 3);

    // A concentration of another year only: nothing to show in this year.
    r.editor.selectConcentration(QStringLiteral("informatics"));
    QVERIFY(r.editor.visibleGroups().isEmpty());

    // The label is singular only for exactly 1; zero takes the plural.
    QCOMPARE(requiredCountLabel(1), QStringLiteral("1 course"));
    QCOMPARE(requiredCountLabel(2), QStringLiteral("2 courses"));
    QCOMPARE(requiredCountLabel(0), QStringLiteral("0 courses"));
}

void TestDegreeRequirements::groupEditing()
{
    Requirements r;
    CatalogCourse* course = r.course("2025-2026", "VORN 5101");
    r.group("2025-2026", noConcentration, "A", 0);
    RequirementGroup* middle = r.group("2025-2026", noConcentration, "B", 1, {course});
    r.group("2025-2026", noConcentration, "C", 2);
    RequirementGroup* elsewhere = r.group("2025-2026", "Analytics", "B", 0, {course});
    r.save();

    // A new group is named New requirement, needs 1 course, takes the selected concentration and
    // is saved at once.
    RequirementGroup* added = r.editor.addRequirementGroup();
    QCOMPARE(added->name(), QStringLiteral("New requirement"));
    QCOMPARE(added->requiredCount(), 1);
    // The index equals the number of visible groups: A, B and C give 3.
    QCOMPARE(added->sortIndex(), 3);
    QCOMPARE(added->concentration(), noConcentration);
    QVERIFY(!r.ctx->hasChanges());

    // After a deletion the next index may repeat an existing one; equal indexes keep store order.
    r.editor.deleteGroup(middle);
    QVERIFY(middle->isDeleted());
    QCOMPARE(course->groups(), QList<RequirementGroup*>{elsewhere});
    // After B goes, A, C and the first new group again make three, so the index is 3 again.
    QCOMPARE(r.editor.addRequirementGroup()->sortIndex(), 3);
    QCOMPARE(names(r.editor.visibleGroups()),
             (QStringList{"A:0", "C:2", "New requirement:3", "New requirement:3"}));

    // Adding a course twice leaves one; removing it leaves it in the catalog and other groups.
    r.editor.addCourse(*added, *course);
    // The second add changes nothing; the group still holds the course once.
    r.editor.addCourse(*added, *course);
    QCOMPARE(added->courses(), QList<CatalogCourse*>{course});
    QVERIFY(!r.ctx->hasChanges());
    // Removing only unlinks the course; it stays in the catalog and in the Analytics group.
    r.editor.removeCourse(*added, *course);
    QVERIFY(added->courses().isEmpty());
    QCOMPARE(elsewhere->courses(), QList<CatalogCourse*>{course});
    QVERIFY(!course->isDeleted());

    // Failures are reported without a prefix and left pending; a later save clears the message.
    r.ctx->setSaveFailureForTesting(true);
    // The group stays in the context unsaved, and saveError carries the store's message.
    RequirementGroup* pending = r.editor.addRequirementGroup();
    QVERIFY(r.editor.saveError());
    QVERIFY(r.editor.saveError()->startsWith(QStringLiteral("Couldn't save changes to the data store")));
    QVERIFY(!pending->isDeleted());
    r.editor.addCourse(*pending, *course); // ignored failure
    // The course is linked in memory even though its save failed.
    QCOMPARE(pending->courses(), QList<CatalogCourse*>{course});
    r.ctx->setSaveFailureForTesting(false);
    // saveChanges stores the pending work and clears the message.
    r.editor.saveChanges();
    QCOMPARE(r.editor.saveError(), std::nullopt);
    QVERIFY(!r.ctx->hasChanges());

    // A save made elsewhere (the automatic save) that stores what a refusal left pending takes its
    // message away as well; until then it stays, whatever else is saved.
    r.ctx->setSaveFailureForTesting(true);
    // This refusal leaves a pending group, so saving the context directly clears the message as
    // well.
    r.editor.addRequirementGroup();
    r.ctx->setSaveFailureForTesting(false);
    QVERIFY(r.editor.saveError());
    QVERIFY(r.ctx->save());
    QCOMPARE(r.editor.saveError(), std::nullopt);

    // A refusal of the operation itself is no unsaved change: a save elsewhere leaves it shown.
    r.editor.addConcentration(noConcentration);
    QVERIFY(!r.ctx->hasChanges());
    QCOMPARE(r.editor.saveError(), std::optional<QString>(QStringLiteral(
                                       "A concentration named “No concentration” already exists.")));
}

void TestDegreeRequirements::addConcentration_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QString>("selected");
    // Typed names are trimmed, and an accepted name becomes the selected concentration.
    QTest::newRow("new name, trimmed") << "  Health Analytics \n"
                                       << ""
                                       << "Health Analytics";
    // A blank name is ignored without an error, and the selection stays.
    QTest::newRow("blank name changes nothing") << " \t "
                                                << ""
                                                << "No concentration";
    QTest::newRow("exists in this year") << " Informatics "
                                         << "A concentration named “Informatics” already exists."
                                         << "No concentration";
    // Names are checked against every year, so Leadership of 2024-2025 is refused in 2025-2026.
    QTest::newRow("exists only in another year") << "Leadership"
                                                 << "A concentration named “Leadership” already exists."
                                                 << "No concentration";
    QTest::newRow("No concentration itself") << "No concentration"
                                             << "A concentration named “No concentration” already exists."
                                             << "No concentration";
    // The check is case-sensitive: informatics is new even though Informatics exists.
    QTest::newRow("other letter case is new") << "informatics"
                                              << ""
                                              << "informatics";
}

void TestDegreeRequirements::addConcentration()
{
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, selected);
    Requirements r;
    CatalogCourse* course = r.course("2025-2026", "VORN 5101");
    r.course("2024-2025", "VORN 5101");
    r.group("2025-2026", noConcentration, "Core", 0, {course});
    r.group("2025-2026", "Informatics", "Core", 0, {course});
    r.group("2024-2025", "Leadership", "Core", 0);
    // Saved first, so the count below measures only what the editor adds.
    r.save();
    const qsizetype before = r.ctx->fetchOrEmpty<RequirementGroup>().size();

    r.editor.confirmNewConcentration(typed);
    QCOMPARE(r.editor.saveError().value_or(QString()), error);
    QCOMPARE(r.editor.selectedConcentration(), selected);
    const qsizetype added = r.ctx->fetchOrEmpty<RequirementGroup>().size() - before;
    // No concentration has one group in 2025-2026, Core, so an accepted name adds exactly one
    // copy.
    QCOMPARE(added, selected == noConcentration ? 0 : 1);
}

void TestDegreeRequirements::addConcentrationCopiesGroupsWithTheSameCourses()
{
    Requirements r;
    CatalogCourse* a = r.course("2025-2026", "VORN 5101");
    CatalogCourse* b = r.course("2025-2026", "VORN 5105");
    r.group("2025-2026", noConcentration, "Second", 4, {b, a})->setRequiredCount(1);
    r.group("2025-2026", noConcentration, "First", 1, {a});
    r.group("2024-2025", noConcentration, "Old", 0, {a});
    r.group("2025-2026", "Analytics", "Not copied", 0);
    r.save();

    // Copies the two No concentration groups of 2025-2026; Old, from another year, and the
    // Analytics group are not copied.
    r.editor.addConcentration(QStringLiteral("Leadership"));
    const QList<RequirementGroup*> copies = r.editor.visibleGroups();
    QCOMPARE(names(copies), (QStringList{"First:1", "Second:4"}));
    QCOMPARE(copies[1]->requiredCount(), 1);
    // Copies keep the required count, the sort index and the course order, b before a.
    QCOMPARE(copies[1]->courses(), (QList<CatalogCourse*>{b, a}));
    // a is in Second, First and Old, plus the two copies: 5 groups.
    QCOMPARE(a->groups().size(), 5);
    QVERIFY(!r.ctx->hasChanges());

    // Nothing to copy: no record, but the new name is selected (and not listed until a group exists).
    r.editor.selectConcentration(QStringLiteral("Analytics"));
    r.editor.selectYear(QStringLiteral("2024-2025"));
    // Without a course, 2024-2025 would not be a catalog year, and the active year would fall back
    // to 2025-2026.
    r.course("2024-2025", "VORN 5000");
    // The source is the selected concentration, Analytics, which has no groups in 2024-2025, so
    // nothing is created.
    r.editor.addConcentration(QStringLiteral("Policy"));
    QCOMPARE(r.editor.selectedConcentration(), QStringLiteral("Policy"));
    QVERIFY(r.editor.visibleGroups().isEmpty());
    QVERIFY(!r.editor.concentrations().contains(QStringLiteral("Policy")));

    // A failed save is reported with its prefix; the copies stay pending and the selection stays.
    r.editor.selectYear(QStringLiteral("2025-2026"));
    r.editor.selectConcentration(noConcentration);
    r.ctx->setSaveFailureForTesting(true);
    r.editor.addConcentration(QStringLiteral("Ethics"));
    QVERIFY(r.editor.saveError()->startsWith(QStringLiteral("Could not add concentration: ")));
    QCOMPARE(r.editor.selectedConcentration(), noConcentration);
    // The unsaved copies already make Ethics a listed concentration.
    QVERIFY(r.editor.concentrations().contains(QStringLiteral("Ethics")));
}

void TestDegreeRequirements::cohortCopyOnATwoYearStore()
{
    Requirements r;
    // 2024-2025 and 2025-2026, two concentrations in the latest year, offerings and a decision.
    CatalogCourse* old = r.course("2024-2025", "VORN 5000");
    CatalogCourse* intro = r.course("2025-2026", "vorn5101", Campus::quellby);
    // The code is set back to lower case after creation; the copy below shows it as VORN 5101.
    intro->setCourseCode(QStringLiteral("vorn5101"));
    intro->setCredits(*Decimal::fromText(u"1.5"));
    intro->setModality(CourseModality::onGround);
    intro->setNotes(QStringLiteral("notes"));
    intro->setCourseDescription(QStringLiteral("description"));
    CatalogCourse* freeText = r.course("2025-2026", "VORN 5105");
    // This campus text is not a known campus; its copy is written as Unknown.
    freeText->setCampusRaw(QStringLiteral("Main campus"));
    auto* offering = r.ctx->create<CourseOffering>("Fall 2025", "01", "Lee");
    offering->setCourse(intro);
    // An offering with a syllabus, and an adjustment on Core below, let the test check what the
    // copy leaves behind.
    offering->attachSyllabus(QByteArray("pdf"), QStringLiteral("s.pdf"),
                             QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    RequirementGroup* core = r.group("2025-2026", noConcentration, "Core", 0, {freeText, old, intro});
    r.group("2025-2026", "Analytics", "Methods", 3, {intro});
    r.group("2024-2025", noConcentration, "Old core", 0, {old});
    auto* student = r.ctx->create<Student>();
    auto* decision = r.ctx->create<AuditAdjustment>(AdjustmentKind::substitution);
    decision->setStudent(student);
    decision->setGroup(core);
    r.save();

    // The source is the latest year even while an older one is selected.
    r.editor.selectYear(QStringLiteral("2024-2025"));
    r.editor.selectConcentration(QStringLiteral("Analytics"));
    // 2031 is passed as the current year; the label 2025-2026 yields 2026-2027 without using it.
    r.editor.startNewCohort(2031);
    QCOMPARE(r.editor.saveError(), std::nullopt);
    // The new year becomes the selected year, the concentration stays, and everything is saved.
    QCOMPARE(r.editor.selectedYear(), std::optional<QString>("2026-2027"));
    QCOMPARE(r.editor.activeYear(), QStringLiteral("2026-2027"));
    QCOMPARE(r.editor.selectedConcentration(), QStringLiteral("Analytics"));
    QVERIFY(!r.ctx->hasChanges());

    // Reopen the store: what was written is what counts.
    r.ctx.reset();
    auto ctx = r.store.open();
    // The copied courses, sorted by code; only copies are in 2026-2027.
    const auto copied = ctx->fetchOrEmpty<CatalogCourse>(
        [](const CatalogCourse* c) { return c->catalogYear() == u"2026-2027"; },
        [](const CatalogCourse* a, const CatalogCourse* b) { return a->courseCode() < b->courseCode(); });
    QCOMPARE(codes(copied), (QStringList{"VORN 5101", "VORN 5105"}));
    const CatalogCourse* introCopy = copied[0];
    QCOMPARE(introCopy->campusRaw(), QStringLiteral("Quellby"));
    QCOMPARE(introCopy->credits(), *Decimal::fromText(u"1.5"));
    QCOMPARE(introCopy->modality(), CourseModality::onGround);
    QCOMPARE(introCopy->notes(), QStringLiteral("notes"));
    QCOMPARE(introCopy->courseDescription(), QStringLiteral("description"));
    // Offerings are not copied, and the original keeps the only one.
    QVERIFY(introCopy->offerings().isEmpty());
    QCOMPARE(copied[1]->campusRaw(), QStringLiteral("Unknown"));
    QCOMPARE(ctx->fetchOrEmpty<CourseOffering>().size(), 1);

    const auto groups = ctx->fetchOrEmpty<RequirementGroup>(
        [](const RequirementGroup* g) { return g->catalogYear() == u"2026-2027"; });
    QCOMPARE(groups.size(), 2);
    // Only Core and Methods of 2025-2026 are copied, without adjustments, and their courses point
    // at the copies.
    for (const RequirementGroup* g : groups) {
        QVERIFY(g->adjustments().isEmpty());
        for (const CatalogCourse* c : g->courses())
            QCOMPARE(c->catalogYear(), QStringLiteral("2026-2027"));
    }
    // The fetch sets no order, so the two groups are told apart by name.
    const RequirementGroup* coreCopy = groups[0]->name() == u"Core" ? groups[0] : groups[1];
    const RequirementGroup* methodsCopy = groups[0]->name() == u"Core" ? groups[1] : groups[0];
    // The course of another year has no copy.
    QCOMPARE(QSet<QString>(coreCopy->courseCodes()), (QSet<QString>{"VORN 5105", "VORN 5101"}));
    // Methods keeps its concentration and sort index and links the copy of VORN 5101.
    QCOMPARE(methodsCopy->concentration(), QStringLiteral("Analytics"));
    QCOMPARE(methodsCopy->sortIndex(), 3);
    QCOMPARE(methodsCopy->courses(), QList<CatalogCourse*>{copied[0]});
    // The adjustment stays on the original Core group.
    QCOMPARE(ctx->fetchOrEmpty<AuditAdjustment>().first()->group()->catalogYear(),
             QStringLiteral("2025-2026"));

    // Pressing again starts the year after.
    RequirementsEditor again(*ctx);
    // The latest year is now 2026-2027, so this copy makes 2027-2028.
    again.startNewCohort(2031);
    QCOMPARE(again.activeYear(), QStringLiteral("2027-2028"));
    // Three original courses, two copies in 2026-2027 and two more in 2027-2028 make 7.
    QCOMPARE(ctx->fetchOrEmpty<CatalogCourse>().size(), 7);
}

void TestDegreeRequirements::cohortFailureKeepsTheSelection()
{
    Requirements r;
    r.course("2025-2026", "VORN 5101");
    r.save();
    r.ctx->setSaveFailureForTesting(true);
    // The error names the year it tried to add; no year was selected before, and none is selected
    // after.
    r.editor.startNewCohort(2031);
    QVERIFY(r.editor.saveError()->startsWith(QStringLiteral("Could not add the 2026-2027 catalog: ")));
    QCOMPARE(r.editor.selectedYear(), std::nullopt);
    // The copies wait in the context for the next save.
    QCOMPARE(r.editor.catalogYears(), (QStringList{"2025-2026", "2026-2027"}));
}

// Rule shown by the rows: the last run of digits, if it reads as a four-digit year Y, gives
// Y-(Y+1); otherwise the current year passed in, 2031, gives 2031-2032.
void TestDegreeRequirements::nextCatalogYear_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("next");
    QTest::newRow("usual form") << "2025-2026"
                                << "2026-2027";
    QTest::newRow("en dash") << "2025–2026"
                             << "2026-2027";
    // The last run is 27, only two digits, so the current year is used instead of 2026.
    QTest::newRow("two-digit last run uses the current year") << "AY 2026/27"
                                                              << "2031-2032";
    QTest::newRow("one year") << "Catalog 2019"
                              << "2019-2020";
    QTest::newRow("no number") << "Legacy"
                               << "2031-2032";
    // Five-digit runs are not read as years.
    QTest::newRow("five digits") << "20252-20262"
                                 << "2031-2032";
    QTest::newRow("other-script digits are numbers that do not read") << "2025-٢٠٢٦"
                                                                      << "2031-2032";
    // Digits split by a letter form two runs; the last, 2026, gives 2026-2027.
    QTest::newRow("a letter splits runs") << "2025a2026"
                                          << "2026-2027";
}

void TestDegreeRequirements::nextCatalogYear()
{
    QFETCH(QString, label);
    QFETCH(QString, next);
    // 2031 is the current year, used whenever the label yields no year.
    QCOMPARE(DegreeRequirements::nextCatalogYear(label, 2031), next);
}

QTEST_MAIN(TestDegreeRequirements)
#include "tst_degreerequirements.moc"
