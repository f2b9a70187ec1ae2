/*
 * Tests seedCatalogIfNeeded, which adds catalog courses and requirement groups to a store without
 * saving them. An empty store gets thirteen 2025-2026 courses and seven groups linked to them. A
 * store whose courses are all in other years gets seven groups per year, linked to those years'
 * courses, and no new courses. Existing groups stop new groups from being added. Seed records get
 * ids derived from their content, ids are reused after a deletion and replaced when already taken,
 * and a failed fetch adds nothing.
 */
#include "TempStore.h"
#include "model/CatalogSeed.h"
#include "model/Records.h"

#include <QtTest>

namespace {
// Returns null when no group or several groups match.
RequirementGroup* groupNamed(ModelContext& ctx, const QString& year, const QString& name)
{
    const auto groups = ctx.fetchOrEmpty<RequirementGroup>(
        [&](const RequirementGroup* g) { return g->catalogYear() == year && g->name() == name; });
    return groups.size() == 1 ? groups.first() : nullptr;
}
QStringList codes(const QList<CatalogCourse*>& courses)
{
    QStringList out;
    for (auto* c : courses)
        out << c->courseCode();
    return out;
}
} // namespace

class TestSeed : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreGetsCoursesAndLinkedGroups()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        seedCatalogIfNeeded(*ctx);
        QVERIFY(ctx->hasChanges()); // the seed saves nothing itself
        QVERIFY(ctx->save());
        ctx.reset();
        ctx = store.open();

        const auto courses = ctx->fetchOrEmpty<CatalogCourse>();
        // Thirteen seeded courses, the first in fetch order being VORN 5101. Each has three
        // credits and no modality.
        QCOMPARE(courses.size(), 13);
        QCOMPARE(codes(courses).first(), QStringLiteral("VORN 5101"));
        for (auto* c : courses) {
            QCOMPARE(c->catalogYear(), QStringLiteral("2025-2026"));
            QCOMPARE(c->notes(), QStringLiteral("Seed entry — verify against the published catalog."));
            QCOMPARE(c->credits(), Decimal(3));
            QCOMPARE(c->modality(), std::nullopt);
            QVERIFY(!c->courseTitle().isEmpty());
        }
        const auto groups = ctx->fetchOrEmpty<RequirementGroup>(
            {}, [](auto* a, auto* b) { return a->sortIndex() < b->sortIndex(); });
        QCOMPARE(groups.size(), 7);
        const QStringList names{"VORN 5101",          "Health care system", "Capstone", "Business Management",
                                "Health Informatics", "Technical",          "Electives"};
        const QList<qint64> required{1, 1, 1, 2, 2, 2, 2};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(groups[i]->name(), names[i]);
            QCOMPARE(groups[i]->sortIndex(), i);
            QCOMPARE(groups[i]->requiredCount(), required[i]);
            QCOMPARE(groups[i]->concentration(), QStringLiteral("No concentration"));
        }
        auto* healthCare = groupNamed(*ctx, "2025-2026", "Health care system");
        // Compared as sets, so the order of the group's courses does not matter.
        QCOMPARE(QSet<QString>(healthCare->courseCodes()), (QSet<QString>{"VORN 5105", "VORN 5106"}));
        QCOMPARE(groupNamed(*ctx, "2025-2026", "Electives")->courses().size(), 9);
        // The lookup takes the lower-case code and still finds the seeded "VORN 6201".
        auto* c6201 = firstCourseWithCode("vorn6201", courses);
        QVERIFY(c6201);
        QCOMPARE(c6201->groups().size(), 2); // Business Management and Electives
    }

    void otherYearsGetGroupsPerYearAndNoCourses()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        ctx->create<CatalogCourse>("2027-2028", "VORN 6201");
        ctx->create<CatalogCourse>("2026-2027", "VORN 6201");
        ctx->create<CatalogCourse>("2026-2027", "VORN 6201"); // a duplicate: only the first is linked
        auto* unnormalised = ctx->create<CatalogCourse>("2026-2027", "VORN 6202");
        unnormalised->setCourseCode("vorn6202"); // stored as written: not linked
        seedCatalogIfNeeded(*ctx);

        // Seeding adds no courses because courses already exist, but it adds seven groups for each
        // of the two years.
        QCOMPARE(*ctx->fetchCount<CatalogCourse>(), 4);
        const auto groups = ctx->fetchOrEmpty<RequirementGroup>();
        QCOMPARE(groups.size(), 14);
        QCOMPARE(groups.first()->catalogYear(), QStringLiteral("2026-2027")); // the year that sorts first
        auto* business = groupNamed(*ctx, "2026-2027", "Business Management");
        QCOMPARE(business->courses().size(), 1);
        QCOMPARE(business->courses().first()->catalogYear(), QStringLiteral("2026-2027"));
        QVERIFY(groupNamed(*ctx, "2026-2027", "Capstone")->courses().isEmpty());
        QCOMPARE(groupNamed(*ctx, "2027-2028", "Electives")->courses().size(), 1);
    }

    void existingCatalogIsLeftAlone_data()
    {
        QTest::addColumn<bool>("withCourse");
        QTest::addColumn<bool>("withGroup");
        QTest::addColumn<int>("courses");
        QTest::addColumn<int>("groups");
        // A course and a group together leave the store unchanged. Groups alone still let the
        // thirteen courses be seeded but block any new group.
        QTest::newRow("courses and groups: unchanged") << true << true << 1 << 1;
        QTest::newRow("groups only: seed courses, no new group") << false << true << 13 << 1;
    }

    void existingCatalogIsLeftAlone()
    {
        QFETCH(bool, withCourse);
        QFETCH(bool, withGroup);
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        if (withCourse)
            ctx->create<CatalogCourse>("2024-2025", "VORN 5101");
        RequirementGroup* existing =
            withGroup ? ctx->create<RequirementGroup>("2024-2025", "X", "Core", 1, 0) : nullptr;
        // Saved first, so the existing records are part of the stored catalog the seed looks at.
        QVERIFY(ctx->save());
        seedCatalogIfNeeded(*ctx);
        QTEST(int(*ctx->fetchCount<CatalogCourse>()), "courses");
        QTEST(int(*ctx->fetchCount<RequirementGroup>()), "groups");
        if (existing)
            QVERIFY(existing->courses().isEmpty());
    }

    // The same seed record has the same id in every store (so a backup of one seeded store matches
    // the seed of another), derived from its catalog year and code, or year, concentration and name.
    void seedRecordsHaveTheSameIdsInEveryStore()
    {
        QList<QStringList> idsPerStore;
        for (int i = 0; i < 2; ++i) {
            TempStore store;
            auto ctx = store.open();
            QVERIFY(ctx);
            seedCatalogIfNeeded(*ctx);
            QStringList ids;
            for (const CatalogCourse* c : ctx->fetchOrEmpty<CatalogCourse>()) {
                QCOMPARE(c->id(), seedCourseID(c->catalogYear(), c->courseCode()));
                ids.append(c->id().toString());
            }
            for (const RequirementGroup* g : ctx->fetchOrEmpty<RequirementGroup>()) {
                QCOMPARE(g->id(), seedGroupID(g->catalogYear(), g->concentration(), g->name()));
                ids.append(g->id().toString());
            }
            // Thirteen courses and seven groups, all with distinct ids.
            QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 20);
            idsPerStore.append(ids);
        }
        QCOMPARE(idsPerStore.at(0), idsPerStore.at(1));
        // Another year's seed records are other records.
        QVERIFY(seedCourseID("2025-2026", "VORN 5101") != seedCourseID("2026-2027", "VORN 5101"));
        // Moving text from the name into the concentration gives another id, so the parts are not
        // simply run together.
        QVERIFY(seedGroupID("2025-2026", "No concentration", "Capstone") !=
                seedGroupID("2025-2026", "No concentrationCapstone", ""));
    }

    // After the advisor deleted every course and group, the seed comes back with the same ids (the
    // deleted records give theirs up at the save); a seed record whose id a live record already
    // holds gets a fresh one, so that no two records share an id.
    void reseedingReusesOrFreesTheIds()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        seedCatalogIfNeeded(*ctx);
        QVERIFY(ctx->save());
        for (CatalogCourse* c : ctx->fetchOrEmpty<CatalogCourse>())
            ctx->remove(c);
        for (RequirementGroup* g : ctx->fetchOrEmpty<RequirementGroup>())
            ctx->remove(g);
        // The removals are not yet saved when the seed runs again, yet the seed records come back
        // under their derived ids.
        seedCatalogIfNeeded(*ctx);
        QCOMPARE(*ctx->fetchCount<CatalogCourse>(), 13);
        QCOMPARE(*ctx->fetchCount<RequirementGroup>(), 7);
        QVERIFY(ctx->find<CatalogCourse>(seedCourseID("2025-2026", "VORN 5101")));
        QVERIFY(ctx->save());

        // A second set of groups for the same year. Their derived ids are already held, so each
        // new group must get a fresh one.
        seedRequirementGroupsForYear(*ctx, QStringLiteral("2025-2026")); // a second set beside the first
        const auto capstones = ctx->fetchOrEmpty<RequirementGroup>(
            [](const RequirementGroup* g) { return g->name() == QLatin1String("Capstone"); });
        QCOMPARE(capstones.size(), 2);
        QCOMPARE(capstones.at(0)->id(), seedGroupID("2025-2026", "No concentration", "Capstone"));
        QVERIFY(capstones.at(1)->id() != capstones.at(0)->id());
        // The new Capstone group is linked to a course, as the first one was.
        QCOMPARE(capstones.at(1)->courses().size(), 1);
        QVERIFY(ctx->save());
        ctx.reset();
        ctx = store.open();
        QVERIFY(ctx);
        QCOMPARE(*ctx->fetchCount<CatalogCourse>(), 13);
        QCOMPARE(*ctx->fetchCount<RequirementGroup>(), 14);
    }

    void failedCountAddsNothing()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        // With fetches made to fail, the seed cannot count what exists and adds nothing, rather
        // than treating the store as empty.
        ctx->setFetchFailureForTesting(true);
        seedCatalogIfNeeded(*ctx);
        QVERIFY(!ctx->hasChanges());
        ctx->setFetchFailureForTesting(false);
        QCOMPARE(*ctx->fetchCount<CatalogCourse>(), 0);
        QCOMPARE(*ctx->fetchCount<RequirementGroup>(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSeed)
#include "tst_seed.moc"
