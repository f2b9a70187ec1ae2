/*
 * Exercises the catalog course editor: building form drafts, validating them, the duplicate rule,
 * trimming of saved values, failed saves and deletion. Each test opens a fresh Catalog, whose
 * helper saves after every course so the editor starts with nothing pending.
 * CatalogCourseEditing::save takes the context, the id of the course being edited or std::nullopt
 * to create one, and a CatalogCourseDraft. It returns a value that tests false on refusal and
 * carries the error text. Save failures are forced through setSaveFailureForTesting to show what
 * the editor writes, keeps pending and rolls back.
 */
#include "catalog/CatalogCourseEditing.h"

#include "TempStore.h"
#include "model/Records.h"

#include <QtTest>

// Registers the draft type so it can travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(CatalogCourseDraft)

namespace {

// Saves after each created course so every test starts from a store with no pending changes;
// qFatal ends the run if even that save fails.
struct Catalog {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();

    // The title Stored is what failedSaves expects a refused edit to leave in place.
    CatalogCourse* course(const QString& year, const QString& code, Campus campus = Campus::unknown)
    {
        auto* c = ctx->create<CatalogCourse>(year, code, QStringLiteral("Stored"), Decimal(3), campus);
        if (!ctx->save())
            qFatal("cannot save the test store");
        return c;
    }
};

// Builds a valid draft titled Title; credits and the other fields keep the draft's defaults, which
// the accepted rows show are enough to save.
CatalogCourseDraft fields(const QString& year, const QString& code, Campus campus = Campus::unknown)
{
    CatalogCourseDraft f;
    f.year = year;
    f.code = code;
    f.title = QStringLiteral("Title");
    f.campus = campus;
    return f;
}

} // namespace

class TestCourseEditing : public QObject {
    Q_OBJECT

private slots:
    void newFieldsAndFieldsOfACourse();
    void incompleteFieldsAreRefused_data();
    void incompleteFieldsAreRefused();
    void duplicateRule_data();
    void duplicateRule();
    void savedValuesAreTrimmedAsTheRulesSay();
    void failedSaves();
    void deleteTakesOfferingsAndLeavesGroups();
};

void TestCourseEditing::newFieldsAndFieldsOfACourse()
{
    // of(nullptr) gives the values of a form for a new course.
    const CatalogCourseDraft fresh = CatalogCourseDraft::of(nullptr);
    QCOMPARE(fresh.year, QStringLiteral("2025-2026"));
    QCOMPARE(fresh.credits, QStringLiteral("3"));
    QCOMPARE(fresh.campus, Campus::unknown);
    QCOMPARE(fresh.modality, std::nullopt);

    Catalog c;
    CatalogCourse* course = c.course("2024-2025", "VORN 5101");
    // Credits stored as 1.50 come back as the text 1.5, and a campus text the editor does not know
    // reads as unknown.
    course->setCredits(*Decimal::fromText(u"1.50"));
    course->setCampusRaw(QStringLiteral("Main campus"));
    QCOMPARE(CatalogCourseDraft::of(course).credits, QStringLiteral("1.5"));
    QCOMPARE(CatalogCourseDraft::of(course).campus, Campus::unknown);
}

void TestCourseEditing::incompleteFieldsAreRefused_data()
{
    QTest::addColumn<CatalogCourseDraft>("typed");
    const CatalogCourseDraft good = fields("2025-2026", "VORN 5101");
    // Copies the valid draft and applies one change, so each row breaks exactly one field.
    auto with = [&](auto change) {
        CatalogCourseDraft f = good;
        change(f);
        return f;
    };
    // A default-constructed draft is refused like the broken ones.
    QTest::newRow("untouched form") << CatalogCourseDraft{};
    QTest::newRow("blank year") << with([](auto& f) { f.year = " \n"; });
    QTest::newRow("blank code") << with([](auto& f) { f.code = "  "; });
    QTest::newRow("blank title") << with([](auto& f) { f.title = "\t"; });
    QTest::newRow("credits cleared") << with([](auto& f) { f.credits = ""; });
    // Credits must parse and be above zero; a comma is not read as a decimal point.
    QTest::newRow("zero credits") << with([](auto& f) { f.credits = "0"; });
    QTest::newRow("negative credits") << with([](auto& f) { f.credits = "-3"; });
    QTest::newRow("words for credits") << with([](auto& f) { f.credits = "three"; });
    QTest::newRow("comma decimal") << with([](auto& f) { f.credits = "1,5"; });
}

void TestCourseEditing::incompleteFieldsAreRefused()
{
    QFETCH(CatalogCourseDraft, typed);
    Catalog c;
    const auto saved = CatalogCourseEditing::save(*c.ctx, std::nullopt, typed);
    QVERIFY(!saved);
    // Every refusal gives the same message, and nothing reaches the store.
    QCOMPARE(saved.error().text(),
             QStringLiteral("Enter a year, course code, title, and a positive credit value."));
    QCOMPARE(c.ctx->fetchOrEmpty<CatalogCourse>().size(), 0);
}

void TestCourseEditing::duplicateRule_data()
{
    QTest::addColumn<CatalogCourseDraft>("typed");
    QTest::addColumn<bool>("duplicate");
    // Stored: VORN 5101 of 2025-2026 for all campuses, VORN 5105 of 2025-2026 at Online.
    QTest::newRow("same code in other case and spacing") << fields("2025-2026", " vorn5101 ") << true;
    // Typed year and code are trimmed before comparing, and codes are compared without regard to
    // case or inner spaces.
    QTest::newRow("year typed with blanks is trimmed") << fields(" 2025-2026 ", "VORN 5101") << true;
    // In these rows an unknown campus and a named one do not clash in either direction; only the
    // same named campus, or two unknown campuses in one year, do.
    QTest::newRow("one named campus beside an all-campus course")
        << fields("2025-2026", "VORN 5101", Campus::online) << false;
    QTest::newRow("all campuses beside a named-campus course") << fields("2025-2026", "VORN 5105") << false;
    QTest::newRow("same campus") << fields("2025-2026", "VORN 5105", Campus::online) << true;
    QTest::newRow("another year") << fields("2026-2027", "VORN 5101") << false;
}

void TestCourseEditing::duplicateRule()
{
    QFETCH(CatalogCourseDraft, typed);
    QFETCH(bool, duplicate);
    Catalog c;
    c.course("2025-2026", "VORN 5101");
    c.course("2025-2026", "VORN 5105", Campus::online);
    const auto saved = CatalogCourseEditing::save(*c.ctx, std::nullopt, typed);
    // Rows that are not duplicates must save, so their drafts are otherwise valid.
    QCOMPARE(!saved, duplicate);
    if (duplicate)
        QCOMPARE(saved.error().text(),
                 QStringLiteral(
                     "A course with this code, year, and campus already exists. Edit that entry instead."));
}

void TestCourseEditing::savedValuesAreTrimmedAsTheRulesSay()
{
    Catalog c;
    // A stored year with blanks around it is another year for the duplicate rule.
    c.course(" 2025-2026", "VORN 5101");

    // The code typed as vorn  5101 is saved as VORN 5101, and the stored " 2025-2026" course does
    // not block it.
    CatalogCourseDraft f = fields("2025-2026", "vorn  5101");
    f.title = QStringLiteral("  Foundations \n");
    f.description = QStringLiteral("\n An overview. ");
    // Notes are kept exactly as typed, unlike the title and description, which are trimmed.
    f.notes = QStringLiteral("  From the 2025 catalog  ");
    f.credits = QStringLiteral(" 1.5 ");
    f.modality = CourseModality::synchronousOnline;
    const auto saved = CatalogCourseEditing::save(*c.ctx, std::nullopt, f);
    QVERIFY2(saved, saved ? "" : qPrintable(saved.error().text()));
    CatalogCourse* course = *saved;
    QCOMPARE(course->catalogYear(), QStringLiteral("2025-2026"));
    QCOMPARE(course->courseCode(), QStringLiteral("VORN 5101"));
    QCOMPARE(course->courseTitle(), QStringLiteral("Foundations"));
    QCOMPARE(course->courseDescription(), QStringLiteral("An overview."));
    QCOMPARE(course->notes(), QStringLiteral("  From the 2025 catalog  "));
    QCOMPARE(course->credits(), *Decimal::fromText(u"1.5"));
    // An unknown campus is written as the text Unknown.
    QCOMPARE(course->campusRaw(), QStringLiteral("Unknown"));
    QCOMPARE(course->modality(), CourseModality::synchronousOnline);
    // The editor saves by itself and leaves no pending change.
    QVERIFY(!c.ctx->hasChanges());

    // Saving a course unchanged is not a duplicate of itself; a campus change is written as its title.
    CatalogCourseDraft again = CatalogCourseDraft::of(course);
    again.campus = Campus::sarnholt;
    // Passing the course's own id edits it in place, so the count stays at two: the blank-year
    // course and this one.
    QVERIFY(CatalogCourseEditing::save(*c.ctx, course->id(), again));
    QCOMPARE(course->campusRaw(), QStringLiteral("Sarnholt"));
    QCOMPARE(c.ctx->fetchOrEmpty<CatalogCourse>().size(), 2);
}

void TestCourseEditing::failedSaves()
{
    Catalog c;
    CatalogCourse* course = c.course("2025-2026", "VORN 5101");

    // Pending changes of others that cannot be saved stop the editor before it writes anything.
    course->setNotes(QStringLiteral("pending elsewhere"));
    // With saving forced to fail, the pending notes cannot be stored, so both create and delete
    // are refused before they touch the catalog.
    c.ctx->setSaveFailureForTesting(true);
    auto saved = CatalogCourseEditing::save(*c.ctx, std::nullopt, fields("2025-2026", "VORN 5200"));
    QVERIFY(saved.error().text().startsWith(QStringLiteral("Could not save existing changes: ")));
    QCOMPARE(c.ctx->fetchOrEmpty<CatalogCourse>().size(), 1);
    QCOMPARE(course->notes(), QStringLiteral("pending elsewhere"));
    auto deleted = CatalogCourseEditing::deleteCourse(*c.ctx, course->id());
    QVERIFY(deleted.error().text().startsWith(QStringLiteral("Could not save existing changes: ")));
    QVERIFY(!course->isDeleted());

    // With nothing else pending, the failed final save is rolled back.
    c.ctx->setSaveFailureForTesting(false);
    // Stores the pending notes so the next failures come from the editor's own save.
    QVERIFY(c.ctx->save());
    c.ctx->setSaveFailureForTesting(true);
    saved = CatalogCourseEditing::save(*c.ctx, std::nullopt, fields("2025-2026", "VORN 5200"));
    QVERIFY(saved.error().text().startsWith(QStringLiteral("Could not save the catalog course: ")));
    // The created course is rolled back, leaving only the stored one.
    QCOMPARE(c.ctx->fetchOrEmpty<CatalogCourse>().size(), 1);
    CatalogCourseDraft changed = CatalogCourseDraft::of(course);
    changed.title = QStringLiteral("Changed");
    QVERIFY(!CatalogCourseEditing::save(*c.ctx, course->id(), changed));
    // The refused edit is undone, so the title is back to Stored.
    QCOMPARE(course->courseTitle(), QStringLiteral("Stored"));
    deleted = CatalogCourseEditing::deleteCourse(*c.ctx, course->id());
    QVERIFY(deleted.error().text().startsWith(QStringLiteral("Could not delete the catalog course: ")));
    QVERIFY(!course->isDeleted());
    // After the refused create, edit and delete, nothing is left pending.
    QVERIFY(!c.ctx->hasChanges());

    // A course deleted meanwhile is reported, not written.
    c.ctx->setSaveFailureForTesting(false);
    // Removed without a save; the id no longer leads to a course, so the edit is reported instead
    // of written.
    c.ctx->remove(course);
    QCOMPARE(CatalogCourseEditing::save(*c.ctx, course->id(), changed).error().text(),
             QStringLiteral("This catalog course is no longer available."));
}

void TestCourseEditing::deleteTakesOfferingsAndLeavesGroups()
{
    Catalog c;
    CatalogCourse* course = c.course("2025-2026", "VORN 5101");
    CatalogCourse* other = c.course("2025-2026", "VORN 5105");
    auto* offering = c.ctx->create<CourseOffering>("Fall 2025", "01", "Lee");
    offering->setCourse(course);
    // The offering carries a syllabus, and the group also holds a second course.
    offering->attachSyllabus(QByteArray("pdf"), QStringLiteral("s.pdf"));
    auto* group = c.ctx->create<RequirementGroup>("2025-2026", "No concentration", "Core", 1, 0);
    group->setCourses({course, other});

    // Deleting the course also deletes its offering, but it only takes the course out of the
    // group.
    QVERIFY(CatalogCourseEditing::deleteCourse(*c.ctx, course->id()));
    QVERIFY(course->isDeleted());
    QVERIFY(offering->isDeleted());
    QVERIFY(!group->isDeleted());
    QCOMPARE(group->courses(), QList<CatalogCourse*>{other});
    // The context is released before reopening so the checks read what was written to the store.
    c.ctx.reset();
    auto reopened = c.store.open();
    QCOMPARE(reopened->fetchOrEmpty<CourseOffering>().size(), 0);
    // The group survives, holding only VORN 5105.
    QCOMPARE(reopened->fetchOrEmpty<RequirementGroup>().first()->courses().size(), 1);
}

QTEST_MAIN(TestCourseEditing)
#include "tst_courseediting.moc"
