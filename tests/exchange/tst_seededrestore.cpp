// Moving to a new machine: a backup restored into a freshly started installation, whose store the
// first launch has just seeded with the default catalog, gives exactly the backed-up catalog (the
// seed records are matched by id, not added a second time) and every student's audit as before.

#include "audit/DegreeAudit.h"
#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "model/CatalogSeed.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include "Caseload.h"
#include "TempStore.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));

BackupBundle::CalendarStore memoryCalendar(QList<AcademicEvent>& events)
{
    return {[&events] { return events; },
            [&events](const QList<AcademicEvent>& list) -> Result<void, QString> {
                events = list;
                return {};
            }};
}

QString itemText(const AuditItem& item)
{
    return QStringLiteral("%1 | %2 | %3 | %4 | %5%6")
        .arg(item.label, item.term, decimalText(item.credits), QString::number(int(item.progress)),
             item.explanation, item.isAmbiguous ? QStringLiteral(" | ambiguous") : QString());
}

// The whole audit as text, but the ids its items are given afresh at every run.
QStringList auditText(const DegreeAuditResult& r)
{
    QStringList lines{r.catalogYear + u" / " + r.concentration +
                      (r.catalogYearAssumed ? QStringLiteral(" (assumed)") : QString())};
    for (const RequirementResult& q : r.requirements) {
        lines.append(QStringLiteral("%1 %2: %3 of %4, %5")
                         .arg(uuidText(q.id), q.name, QString::number(q.items.size()),
                              QString::number(q.neededCount), title(q.status)));
        for (const AuditItem& item : q.items)
            lines.append(u"    " + itemText(item));
        for (const QString& note : q.notes)
            lines.append(u"    note: " + note);
    }
    lines.append(QStringLiteral("credits %1 completed, %2 unverified, %3 in progress, %4 planned, %5; GPA %6")
                     .arg(decimalText(r.completedCredits), decimalText(r.unverifiedCredits),
                          decimalText(r.inProgressCredits), decimalText(r.plannedCredits),
                          title(r.creditStatus), title(r.gpaStatus)));
    // The unplaced items and the issues come in the order of the student's records, which a restore
    // may store in another order: the same ones are the same audit.
    QStringList unordered;
    for (const AuditItem& item : r.unallocated)
        unordered.append(u"unallocated: " + itemText(item));
    for (const QString& issue : r.issues)
        unordered.append(u"issue: " + issue);
    unordered.sort();
    return lines + unordered;
}

// Every student's audit by the student's id.
QMap<QUuid, QStringList> audits(ModelContext& ctx)
{
    const QList<CatalogCourse*> courses = ctx.fetchOrEmpty<CatalogCourse>();
    const QList<RequirementGroup*> groups = ctx.fetchOrEmpty<RequirementGroup>();
    QMap<QUuid, QStringList> out;
    for (const Student* s : ctx.fetchOrEmpty<Student>())
        out.insert(s->id(), auditText(DegreeAudit::audit(*s, courses, groups)));
    return out;
}

// The catalog by ids: every course, every group and each group's courses.
QStringList catalogText(ModelContext& ctx)
{
    QStringList lines;
    for (const CatalogCourse* c : ctx.fetchOrEmpty<CatalogCourse>())
        lines.append(
            QStringLiteral("course %1 %2 %3").arg(uuidText(c->id()), c->catalogYear(), c->courseCode()));
    for (const RequirementGroup* g : ctx.fetchOrEmpty<RequirementGroup>()) {
        QStringList members;
        for (const CatalogCourse* c : g->courses())
            members.append(uuidText(c->id()));
        members.sort();
        lines.append(QStringLiteral("group %1 %2 %3: %4")
                         .arg(uuidText(g->id()), g->catalogYear(), g->name(), members.join(u' ')));
    }
    lines.sort();
    return lines;
}

} // namespace

class TestSeededRestore : public QObject {
    Q_OBJECT

private slots:
    void backupRestoresIntoAFreshlySeededStore();
};

void TestSeededRestore::backupRestoresIntoAFreshlySeededStore()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    QList<AcademicEvent> sourceEvents;
    QStringList catalogBefore;
    QMap<QUuid, QStringList> auditsBefore;
    {
        // The old machine: the seeded catalog with its offerings, students with attempts and
        // decisions, and a course and a group that the advisor added.
        TempStore source;
        {
            auto ctx = source.open();
            QVERIFY(ctx);
            caseload::generate(*ctx, {60});
            auto* added = ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 6500"),
                                                     QStringLiteral("Health Systems Engineering"));
            auto* group =
                ctx->create<RequirementGroup>(QStringLiteral("2025-2026"), QStringLiteral("Data Science"),
                                              QStringLiteral("Data Science core"), 1, 0);
            group->setCourses({added});
            QVERIFY(ctx->save());
        }
        auto ctx = source.open();
        QVERIFY(ctx);
        QCOMPARE(*ctx->fetchCount<CatalogCourse>(), 14);
        QCOMPARE(*ctx->fetchCount<RequirementGroup>(), 8);
        QVERIFY(*ctx->fetchCount<AuditAdjustment>() > 0);
        QVERIFY(*ctx->fetchCount<CourseOffering>() > 0);
        catalogBefore = catalogText(*ctx);
        auditsBefore = audits(*ctx);
        auto files = BackupBundle::exportFiles(*ctx, now, memoryCalendar(sourceEvents));
        QVERIFY(files);
        QVERIFY(writeTextFilesToFolder(folder, *files));
    }

    // The new machine: the first launch seeds an empty store, which then saves.
    TempStore fresh;
    QList<AcademicEvent> freshEvents;
    {
        auto ctx = fresh.open();
        QVERIFY(ctx);
        seedCatalogIfNeeded(*ctx);
        QVERIFY(ctx->save());
        BackupBundle::Preview preview = BackupBundle::preview(folder, *ctx);
        QVERIFY(preview.canApply());
        QHash<QString, std::pair<qsizetype, qsizetype>> counts; // file → (additions, updates)
        for (const BundleFilePreview& f : std::as_const(preview.files))
            counts.insert(f.fileName, {f.additions, f.updates});
        QCOMPARE(counts.value(QStringLiteral("catalog_courses.csv")), std::pair(qsizetype(1), qsizetype(13)));
        QCOMPARE(counts.value(QStringLiteral("requirement_groups.csv")),
                 std::pair(qsizetype(1), qsizetype(7)));
        QVERIFY(BackupBundle::apply(preview, *ctx, now.addDays(1), memoryCalendar(freshEvents)));
    }
    auto restored = fresh.open();
    QVERIFY(restored);
    QCOMPARE(*restored->fetchCount<CatalogCourse>(), 14);
    QCOMPARE(*restored->fetchCount<RequirementGroup>(), 8);
    QCOMPARE(catalogText(*restored), catalogBefore);
    const QMap<QUuid, QStringList> auditsAfter = audits(*restored);
    QCOMPARE(auditsAfter.keys(), auditsBefore.keys());
    for (auto it = auditsBefore.cbegin(); it != auditsBefore.cend(); ++it)
        QCOMPARE(auditsAfter.value(it.key()), it.value());
}

QTEST_GUILESS_MAIN(TestSeededRestore)
#include "tst_seededrestore.moc"
