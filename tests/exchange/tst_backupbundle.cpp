/*
 * Tests the backup bundle round trip. exportFiles turns a model context and the saved academic
 * dates into a map from file name to text, which the folder writers put on disk. preview reads a
 * folder against a store without changing it, and apply consumes that Preview, commits the tables
 * and only then merges the calendar. Academic dates pass through a CalendarStore made of a load
 * and a save callback. Here they are backed by FakeCalendar's in-memory list, so tests can refuse
 * saves and count them. describe flattens a Preview into text for golden files and failure
 * messages.
 */
#include "TestFiles.h"
#include "exchange/BackupBundle.h"
#include "exchange/BackupTables.h"
#include "exchange/CellCodecs.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/FolderWriter.h"
#include "exchange/StudentCSV.h"
#include "exchange/Utf8Text.h"
#include "model/Parallel.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include "Caseload.h"
#include "Golden.h"
#include "StudentListFixture.h"
#include "TempStore.h"
#include "ZoneScope.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace BackupBundle;

namespace {

// The data folder comes from a macro. The trailing slash lets file names be appended directly.
const QString dataDir = QStringLiteral(ORVANE_TEST_DATA "/");
// A fixed UTC moment for exports, so readme stamps and apply times are predictable.
const QDateTime exportTime(QDate(2026, 3, 4), QTime(15, 9, 26), Qt::UTC);

QDateTime utc(int y, int m, int d)
{
    // Noon UTC on the given day.
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC);
}

// Saved academic dates kept in memory, optionally refusing to save.
struct FakeCalendar {
    // Returned by load and replaced by each accepted save.
    QList<AcademicEvent> events;
    // When set, every save fails and leaves the list alone.
    bool refuse = false;
    // Counts accepted saves only, so tests can prove the calendar was never written.
    int saves = 0;

    // The callbacks capture this, so the FakeCalendar must outlive every call made through the
    // returned store.
    CalendarStore store()
    {
        return {[this] { return events; },
                [this](const QList<AcademicEvent>& list) -> Result<void, QString> {
                    if (refuse)
                        return fail(QStringLiteral("The settings file is read-only."));
                    events = list;
                    ++saves;
                    return {};
                }};
    }
};

AcademicEvent academicEvent(const char* id, const char* title, QDateTime date)
{
    AcademicEvent e;
    // The id is parsed from fixed text, so an event in a bundle and one in a saved list can match
    // by id.
    e.id = QUuid::fromString(QString::fromLatin1(id));
    e.title = QString::fromUtf8(title);
    e.date = date;
    e.selected = true;
    e.sourceURL = QStringLiteral("https://registrar.example.edu/article/academic-calendar/");
    return e;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as a fixed marker text rather than as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
}

void writeBundle(const QString& folder, const QMap<QString, QString>& files)
{
    // QVERIFY in a helper returns only from the helper. The failure is still recorded, but the
    // calling test goes on.
    QVERIFY(writeTextFilesToFolder(folder, files));
}

// The preview as reviewable text.
QString describe(const Preview& p)
{
    QStringList lines;
    // Whether apply would be accepted comes first, then read errors and student row problems in
    // their own order.
    lines.append(QStringLiteral("can apply: %1").arg(p.canApply() ? "yes" : "no"));
    for (const QString& e : p.readErrors)
        lines.append(u"read error: " + e);
    for (const QString& e : p.studentRowProblems())
        lines.append(u"student row: " + e);
    // Per-action student counts appear only when students.csv was read; otherwise the line says
    // "none".
    if (p.students) {
        using A = StudentImportRow::Action;
        lines.append(QStringLiteral("students: %1 add, %2 update, %3 unchanged, %4 conflict, %5 invalid")
                         .arg(p.students->count(A::add))
                         .arg(p.students->count(A::update))
                         .arg(p.students->count(A::unchanged))
                         .arg(p.students->count(A::conflict))
                         .arg(p.students->count(A::invalid)));
    } else {
        lines.append(QStringLiteral("students: none"));
    }
    lines.append(
        QStringLiteral("calendar events: %1")
            .arg(p.calendarEvents ? QString::number(p.calendarEvents->size()) : QStringLiteral("none")));
    for (const BundleFilePreview& f : p.files) {
        lines.append(QStringLiteral("%1: %2 rows, %3 add, %4 update")
                         .arg(f.fileName)
                         .arg(f.rowCount)
                         .arg(f.additions)
                         .arg(f.updates));
        // Each table file gets a summary line, followed by its own errors indented by four spaces.
        for (const QString& e : f.errors)
            lines.append(u"    " + e);
    }
    // The lines are joined with newlines plus a final one, the shape the golden files hold.
    return lines.join(u'\n') + u'\n';
}

} // namespace

class TestBackupBundle : public QObject {
    Q_OBJECT
private slots:
    void exportRestoreExportIsIdentical();
    void exportOfEmptyStore();
    void tableListOrderAndHeaders();
    void tableApplyUpdatesInPlaceAndLeavesAbsentColumns();
    void previewOfBundleWithErrorsMatchesGolden();
    void previewOfFolderWithoutBundleFiles();
    void duplicateStudentHeadersBlockTheBundle();
    void failedTableApplyLeavesStoreAfterRollback();
    void calendarMergeKeepsSavedEventsAndAppendsNewOnes();
    void calendarFailureAfterCommitIsReportedAndPreviewIsUsedUp();
    void studentsChangedSincePreviewAreRefused();
    void folderWriteFailureLeavesOldBackupIntact();
    void backupWithEdgeDatesRestoresEveryRecord_data();
    void backupWithEdgeDatesRestoresEveryRecord();
    void textsStartingWithAByteOrderMarkRestoreWhole();
    void exportWritesEveryFileWhenNoThreadCanStart();
};

void TestBackupBundle::exportRestoreExportIsIdentical()
{
    QTemporaryDir dir;
    TempStore source;
    FakeCalendar sourceCalendar;
    sourceCalendar.events = {
        academicEvent("11111111-2222-4333-8444-555555555555", "Classes begin", utc(2026, 1, 12)),
        academicEvent("aaaaaaaa-2222-4333-8444-555555555555", "Last day to add/drop", utc(2026, 1, 20))};
    // The second event's original title differs from its title, so that field's round trip is
    // checked too.
    sourceCalendar.events[1].originalTitle = QStringLiteral("Last day to add / drop");
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        caseload::generate(*ctx, {40});
        studentlist::insertFixture(*ctx); // awkward texts: commas, quotes, line breaks
        QVERIFY(ctx->save());
    }
    auto ctx = source.open(); // from the disk, as a user's store is exported
    QVERIFY(ctx);
    auto first = exportFiles(*ctx, exportTime, sourceCalendar.store());
    QVERIFY(first);
    // An export gives 18 files here, the same count the empty store gives below.
    QCOMPARE(first->size(), 18);
    writeBundle(dir.filePath("Orvane-backup"), *first);

    TempStore target;
    FakeCalendar targetCalendar;
    {
        auto restored = target.open();
        QVERIFY(restored);
        Preview p = preview(dir.filePath("Orvane-backup"), *restored);
        QVERIFY2(p.canApply(), qPrintable(describe(p)));
        for (const BundleFilePreview& f : std::as_const(p.files))
            QCOMPARE(f.updates, 0);
        auto summary = apply(p, *restored, exportTime.addDays(1), targetCalendar.store());
        QVERIFY2(summary, qPrintable(summary ? QString() : summary.error().text()));
        const QStringList lines = summary->split(u'\n');
        // The summary has 17 lines, students first and the calendar last. Both events are new to
        // the empty target calendar.
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.first(), QStringLiteral("Students: 49 added, 0 updated"));
        QCOMPARE(lines.last(), QStringLiteral("Academic calendar: 2 added; existing events preserved"));
        // A successful apply marks the preview as used.
        QVERIFY(p.applied);
    }
    // A fresh context from disk shows only what the apply committed.
    auto reopened = target.open(ModelContext::LockMode::unlockedForTesting);
    QVERIFY(reopened);
    QCOMPARE(caseload::recordCounts(*reopened), caseload::recordCounts(*ctx));
    auto second = exportFiles(*reopened, exportTime.addSecs(60), targetCalendar.store());
    QVERIFY(second);
    QCOMPARE(second->keys(), first->keys());
    for (const QString& name : first->keys()) {
        if (name == readmeFileName) {
            QCOMPARE(second->value(name).section(u'\n', 1), first->value(name).section(u'\n', 1));
            // Past its first line the readme matches. The first line carries the second export
            // time, 60 s later.
            QVERIFY(second->value(name).startsWith(u"Orvane backup bundle, exported 2026-03-04T15:10:26Z."));
        } else if (name == studentsFileName) {
            QCOMPARE(withoutLocalModified(second->value(name)), withoutLocalModified(first->value(name)));
            QVERIFY(second->value(name) != first->value(name)); // the stamps of the apply
        } else {
            // Every other file must match byte for byte, and the file's name is printed on a
            // mismatch.
            QVERIFY2(second->value(name) == first->value(name), qPrintable(name));
        }
    }

    // Restored again over itself: every row is unchanged or an update of the stamps only.
    Preview again = preview(dir.filePath("Orvane-backup"), *reopened);
    QVERIFY(again.canApply());
    QCOMPARE(again.students->count(StudentImportRow::Action::add), 0);
    for (const BundleFilePreview& f : std::as_const(again.files))
        QCOMPARE(f.additions, 0);
}

void TestBackupBundle::exportOfEmptyStore()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    FakeCalendar calendar;
    auto files = exportFiles(*ctx, exportTime, calendar.store());
    QVERIFY(files);
    // Even an empty store exports every file.
    QCOMPARE(files->size(), 18);
    // The calendar is an empty JSON array.
    QCOMPARE(files->value(calendarFileName), QStringLiteral("[]"));
    for (const QString& name : csvFileNames())
        QCOMPARE(files->value(name).count(QStringLiteral("\r\n")), 1);
    QCOMPARE(
        files->value(readmeFileName),
        QStringLiteral(
            "Orvane backup bundle, exported 2026-03-04T15:09:26Z.\n"
            "students.csv holds the preserved Microsoft student schema plus Orvane local metadata.\n"
            "Other files hold linked advising records, related by local UUIDs (\"Student ID\", \"Matter "
            "ID\", "
            "\"Partner ID\", \"Course ID\").\n"
            "Uploaded course syllabus files and student profile photos and partner logos are not included in "
            "this bundle; only each term's section and instructor are.\n"
            "Multi-valued relationships are separated by semicolons. Dates are ISO 8601. Numbers are exact "
            "decimals.\n"
            "Person/Group and Lookup fields are exported as stored raw text."));
}

void TestBackupBundle::tableListOrderAndHeaders()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    QStringList lines;
    for (const auto& table : backupTableList())
        lines.append(table->exportCSV(*ctx).value().text.trimmed());
    compareGolden(lines.join(u'\n') + u'\n', dataDir + QStringLiteral("bundle-headers.txt"));
}

void TestBackupBundle::tableApplyUpdatesInPlaceAndLeavesAbsentColumns()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    Student* student = ctx->create<Student>();
    auto* kept = ctx->create<Interaction>(utc(2025, 9, 1), InteractionKind::call);
    kept->setStudent(student);
    kept->setMeetingSummary(QStringLiteral("Summary kept"));
    kept->setIsBulk(true);
    auto* untouched = ctx->create<Interaction>(utc(2025, 9, 2), InteractionKind::email);
    untouched->setStudent(student);
    untouched->setSubject(QStringLiteral("Untouched"));
    QVERIFY(ctx->save());

    // Index 9 of the table list is the interactions table, confirmed by its file name.
    const BundleTableProtocol& interactions = *backupTableList().at(9);
    QCOMPARE(interactions.fileName(), QStringLiteral("interactions.csv"));
    const QString newID = QStringLiteral("0E300000-0000-4000-8000-00000000000A");
    // No "Meeting Summary" column, an extra one, a blank "Bulk Message".
    auto file = CSV::parse(
        u"ID,Student ID,Date,Kind,Direction,Outcome,Subject,Notes,Placement Conversation,Bulk Message,Matter IDs,Extra\r\n"_qs +
        uuidText(kept->id()) + u',' + uuidText(student->id()) +
        u",2025-09-01T12:00:00Z,Call,Advisor outreach,Completed conversation,New subject,,No,,,x\r\n"_qs +
        newID + u',' + uuidText(student->id()) +
        u",2025-09-03T12:00:00Z,Meeting,Student initiated,Scheduled,Added,,Yes,No,,y\r\n"_qs);
    // The kept row's bulk cell is blank, and the added row has Yes for placement and No for bulk.
    // The Extra column causes no error.
    QVERIFY(file);
    RecordResolver resolver(ctx.get());
    // The same resolver serves the preview and the apply.
    const BundleFilePreview preview = interactions.preview(*file, resolver);
    QCOMPARE(preview.errors, QStringList());
    QCOMPARE(preview.updates, 1);
    QCOMPARE(preview.additions, 1);
    auto applied = interactions.apply(*file, resolver, *ctx, exportTime);
    QVERIFY(applied);
    // The kept row's id matches a stored interaction, making it an update, and the new id is an
    // addition. apply returns the 2 rows it wrote.
    QCOMPARE(*applied, 2);

    QCOMPARE(kept->subject(), QStringLiteral("New subject"));
    // With no Meeting Summary column, the stored summary survives the update.
    QCOMPARE(kept->meetingSummary(), QStringLiteral("Summary kept"));
    QVERIFY(kept->isBulk()); // a blank Yes/No cell leaves the value
    // An interaction absent from the file is left as it was; apply removes nothing.
    QCOMPARE(untouched->subject(), QStringLiteral("Untouched"));
    const Interaction* added = ctx->find<Interaction>(QUuid::fromString(newID));
    QVERIFY(added);
    QCOMPARE(added->student(), student);
    // The new record has no source for a summary, so it stays empty.
    QCOMPARE(added->meetingSummary(), QString());
    QCOMPARE(added->outcome(), InteractionOutcome::scheduled);
    QVERIFY(added->isPlacementConversation());
    // Two stored interactions plus the added one.
    QCOMPARE(student->interactions().size(), 3);
}

void TestBackupBundle::previewOfBundleWithErrorsMatchesGolden()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    studentlist::insertFixture(*ctx);
    // A stored placement plan for Ada, and a stored partner that the bundle's rows refer to.
    auto plan = std::make_unique<PlacementPlan>();
    plan->setId(QUuid::fromString(QStringLiteral("0f000000-0000-4000-8000-000000000001")));
    plan->setStudent(ctx->find<Student>(studentlist::fixtureID(1)));
    ctx->insert(std::move(plan));
    auto partner = std::make_unique<Partner>(QStringLiteral("Stored Partner"));
    partner->setId(QUuid::fromString(QStringLiteral("0a000000-0000-4000-8000-000000000099")));
    ctx->insert(std::move(partner));
    QVERIFY(ctx->save());

    const Preview p = preview(dataDir + QStringLiteral("bundle-errors"), *ctx);
    compareGolden(describe(p), dataDir + QStringLiteral("bundle-errors.preview.txt"));
    // The preview text must match the golden file, and reading it leaves no pending changes in the
    // context.
    QVERIFY(!ctx->hasChanges());

    // The apply refuses it and changes nothing.
    Preview copy = p;
    FakeCalendar calendar;
    auto applied = apply(copy, *ctx, exportTime, calendar.store());
    QVERIFY(!applied);
    QCOMPARE(applied.error().text(), unresolvedErrorsMessage);
    QVERIFY(!ctx->hasChanges());
    // The refused apply never reaches the calendar.
    QCOMPARE(calendar.saves, 0);
}

// The folder holds only what an export cut off leaves hidden: a whole bundle under the names its
// files are written and kept aside under. None of them is taken for a bundle file.
void TestBackupBundle::previewOfFolderWithoutBundleFiles()
{
    QTemporaryDir dir;
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    const auto files = exportFiles(*ctx, exportTime, FakeCalendar().store());
    QVERIFY(files);
    for (auto it = files->cbegin(); it != files->cend(); ++it) {
        // Each file is written twice: with a leading dot and with one of two suffixes, so no name
        // is a bundle name.
        for (const char* hidden : {".orvane-new.Ab12Cd", ".orvane-previous.Xy34Zw"}) {
            QFile file(dir.filePath(u'.' + it.key() + QLatin1String(hidden)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(it.value().toUtf8()) >= 0);
        }
    }
    const Preview p = preview(dir.path(), *ctx);
    QStringList expected;
    for (const QString& name : csvFileNames())
        expected.append(name + u": file is missing.");
    // Every CSV is reported missing, in csvFileNames order. The absent calendar file adds no read
    // error.
    QCOMPARE(p.readErrors, expected);
    QVERIFY(!p.students);
    QVERIFY(p.files.isEmpty());
    QVERIFY(!p.calendarEvents);
    QVERIFY(!p.canApply());
}

void TestBackupBundle::duplicateStudentHeadersBlockTheBundle()
{
    QTemporaryDir dir;
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto files = exportFiles(*ctx, exportTime, FakeCalendar().store());
    QVERIFY(files);
    QString students = files->value(studentsFileName);
    // Editing the header makes students.csv fail to read with a duplicate-column error.
    students.replace(QStringLiteral("Orvane ID,ID,HVID"), QStringLiteral("Orvane ID,ID,HVID,Title"));
    files->insert(studentsFileName, students);
    // Without the calendar file, calendarEvents stays empty.
    files->remove(calendarFileName);
    writeBundle(dir.path(), *files);
    const Preview p = preview(dir.path(), *ctx);
    QCOMPARE(p.readErrors,
             QStringList{u"students.csv: The column \u201CHVID\u201D appears more than once."_qs});
    QVERIFY(!p.students);
    QVERIFY(!p.calendarEvents);
    // Only students.csv is lost: the other 15 files are still previewed, yet the bundle cannot be
    // applied.
    QCOMPARE(p.files.size(), 15);
    QVERIFY(!p.canApply());
}

void TestBackupBundle::failedTableApplyLeavesStoreAfterRollback()
{
    QTemporaryDir dir;
    TempStore source;
    auto src = source.open();
    QVERIFY(src);
    caseload::generate(*src, {5});
    QVERIFY(src->save());
    auto files = exportFiles(*src, exportTime, FakeCalendar().store());
    QVERIFY(files);
    writeBundle(dir.path(), *files);

    // The target holds one of the partners, so contact rows link to a stored partner ...
    TempStore target;
    auto ctx = target.open();
    QVERIFY(ctx);
    Partner* original = src->fetchOrEmpty<Partner>().first();
    auto copy = std::make_unique<Partner>(original->name());
    // The copy takes the source partner's id and name, so rows naming that id resolve to the
    // stored partner.
    copy->setId(original->id());
    ctx->insert(std::move(copy));
    QVERIFY(ctx->save());
    const QList<qsizetype> before = caseload::recordCounts(*ctx);
    QString partnersCsv = files->value(QStringLiteral("partners.csv"));
    // ... which the bundle's partners.csv does not list.
    QStringList kept;
    for (const QString& line : partnersCsv.split(QStringLiteral("\r\n"))) {
        // Lines that start with the partner's id are dropped, removing its row from partners.csv.
        if (!line.startsWith(uuidText(original->id())))
            kept.append(line);
    }
    // Only partners.csv is written again into the folder of the first write.
    writeBundle(dir.path(), {{QStringLiteral("partners.csv"), kept.join(QStringLiteral("\r\n"))}});

    Preview p = preview(dir.path(), *ctx);
    QVERIFY2(p.canApply(), qPrintable(describe(p)));
    // The partner disappears between preview and apply: the contacts table fails.
    ctx->remove(ctx->find<Partner>(original->id()));
    QVERIFY(ctx->save());
    FakeCalendar calendar;
    // Removing the partner after the preview leaves its contact rows pointing nowhere, so the
    // contacts table fails inside apply.
    auto applied = apply(p, *ctx, exportTime, calendar.store());
    QVERIFY(!applied);
    QVERIFY2(applied.error().text().startsWith(u"partner_contacts.csv: Partner ID: Partner ID " +
                                               uuidText(original->id()) + u" does not match any partner."),
             qPrintable(applied.error().text()));
    QVERIFY(!p.applied);
    // The failed apply leaves the preview unused and never saves the calendar.
    QCOMPARE(calendar.saves, 0);
    // Rollback discards whatever the failed apply left pending.
    ctx->rollback();
    QList<qsizetype> afterDelete = before;
    afterDelete[10] -= 1; // the partner removed above
    QCOMPARE(caseload::recordCounts(*ctx), afterDelete);
    auto reopened = target.open(ModelContext::LockMode::unlockedForTesting);
    // Reopened from disk, the counts show that nothing from the failed apply was saved.
    QCOMPARE(caseload::recordCounts(*reopened), afterDelete);
}

void TestBackupBundle::calendarMergeKeepsSavedEventsAndAppendsNewOnes()
{
    QTemporaryDir dir;
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    FakeCalendar exported;
    exported.events = {
        academicEvent("11111111-2222-4333-8444-555555555555", "Classes begin (bundle)", utc(2026, 1, 12)),
        academicEvent("22222222-2222-4333-8444-555555555555", "Reading week", utc(2026, 2, 16)),
        academicEvent("33333333-2222-4333-8444-555555555555", "Convocation", utc(2026, 6, 5))};
    auto files = exportFiles(*ctx, exportTime, exported.store());
    QVERIFY(files);
    writeBundle(dir.filePath("with"), *files);
    files->remove(calendarFileName);
    // The same export is written twice, once with the calendar file and once without it.
    writeBundle(dir.filePath("without"), *files);

    FakeCalendar saved;
    saved.events = {academicEvent("99999999-2222-4333-8444-555555555555", "Saved only", utc(2025, 9, 2)),
                    academicEvent("11111111-2222-4333-8444-555555555555", "Classes begin", utc(2026, 1, 12))};

    Preview without = preview(dir.filePath("without"), *ctx);
    QVERIFY(without.canApply());
    auto summary = apply(without, *ctx, exportTime, saved.store());
    QVERIFY(summary);
    QVERIFY(!summary->contains(u"Academic calendar"));
    // A bundle without the calendar file leaves the saved dates untouched: no summary line and no
    // save.
    QCOMPARE(saved.saves, 0);

    Preview with = preview(dir.filePath("with"), *ctx);
    auto merged = apply(with, *ctx, exportTime, saved.store());
    QVERIFY(merged);
    QCOMPARE(merged->section(u'\n', -1),
             QStringLiteral("Academic calendar: 2 added; existing events preserved"));
    QStringList titles;
    for (const AcademicEvent& e : std::as_const(saved.events))
        titles.append(e.title);
    // The event whose id is already saved keeps its saved title. The other two are appended after
    // the saved events, in bundle order.
    QCOMPARE(titles, (QStringList{"Saved only", "Classes begin", "Reading week", "Convocation"}));

    // Every event already saved: the count 0, and the list stored again unchanged.
    const QList<AcademicEvent> before = saved.events;
    Preview again = preview(dir.filePath("with"), *ctx);
    auto none = apply(again, *ctx, exportTime, saved.store());
    QVERIFY(none);
    QCOMPARE(none->section(u'\n', -1),
             QStringLiteral("Academic calendar: 0 added; existing events preserved"));
    // Nothing is added, and the saved list is unchanged.
    QCOMPARE(saved.events, before);
}

void TestBackupBundle::calendarFailureAfterCommitIsReportedAndPreviewIsUsedUp()
{
    QTemporaryDir dir;
    TempStore source;
    auto src = source.open();
    QVERIFY(src);
    studentlist::insertFixture(*src);
    QVERIFY(src->save());
    FakeCalendar exported;
    exported.events = {
        academicEvent("11111111-2222-4333-8444-555555555555", "Classes begin", utc(2026, 1, 12))};
    auto files = exportFiles(*src, exportTime, exported.store());
    QVERIFY(files);
    writeBundle(dir.path(), *files);

    TempStore target;
    auto ctx = target.open();
    QVERIFY(ctx);
    FakeCalendar refusing;
    refusing.refuse = true;
    Preview p = preview(dir.path(), *ctx);
    auto summary = apply(p, *ctx, exportTime, refusing.store());
    QVERIFY(summary);
    QCOMPARE(
        summary->section(u'\n', -1),
        QStringLiteral("Academic calendar not saved: The settings file is read-only. The records above were "
                       "imported."));
    QVERIFY(p.applied);
    QVERIFY(!ctx->hasChanges());
    // The tables commit before the calendar save. When that save is refused, apply still succeeds
    // and reports the refusal on its last line, and the store holds the nine fixture students with
    // nothing pending.
    QCOMPARE(ctx->fetchCount<Student>().value(), 9);

    auto twice = apply(p, *ctx, exportTime, refusing.store());
    QVERIFY(!twice);
    // The preview counts as applied even though its calendar part failed, so a second apply is
    // refused.
    QCOMPARE(twice.error().text(), alreadyAppliedMessage);
}

void TestBackupBundle::studentsChangedSincePreviewAreRefused()
{
    QTemporaryDir dir;
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    studentlist::insertFixture(*ctx);
    QVERIFY(ctx->save());
    auto files = exportFiles(*ctx, exportTime, FakeCalendar().store());
    QVERIFY(files);
    writeBundle(dir.path(), *files);
    Preview p = preview(dir.path(), *ctx);
    QVERIFY(p.canApply());
    ctx->find<Student>(studentlist::fixtureID(3))->setLastName(QStringLiteral("Changed"));
    QVERIFY(ctx->save());
    // The last-name edit saved after the preview makes it stale, so apply refuses and leaves
    // nothing pending.
    auto applied = apply(p, *ctx, exportTime, FakeCalendar().store());
    QVERIFY(!applied);
    QCOMPARE(applied.error().text(), stalePreviewMessage);
    QVERIFY(!ctx->hasChanges());
}

void TestBackupBundle::folderWriteFailureLeavesOldBackupIntact()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Orvane-backup"));
    QVERIFY(
        writeFilesToFolder(folder, {{QStringLiteral("a.csv"), "old a"}, {QStringLiteral("b.csv"), "old b"}}));
    // "c.csv" cannot be written (its folder does not exist) after "a.csv" and "b.csv" were.
    auto written = writeFilesToFolder(folder, {{QStringLiteral("a.csv"), "new a"},
                                               {QStringLiteral("b.csv"), "new b"},
                                               {QStringLiteral("missing/c.csv"), "new c"}});
    QVERIFY(!written);
    QVERIFY2(written.error().startsWith(u"The file \u201Cmissing/c.csv\u201D couldn\u2019t be saved: "),
             qPrintable(written.error()));
    // Hidden files are listed too. Only the two old files remain, with no partly written or
    // set-aside copies left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.csv", "b.csv"}));
    for (const auto& [name, bytes] : {std::pair{"a.csv", "old a"}, std::pair{"b.csv", "old b"}}) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(bytes));
    }
    // A later write to the same folder still works.
    QVERIFY(writeFilesToFolder(folder, {{QStringLiteral("a.csv"), "new a"}}));
    QFile a(QDir(folder).filePath(QStringLiteral("a.csv")));
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("new a"));
}

// Dates at the first and last writable second, the last moment a date editor takes (the last
// second of the year 9999 in UTC, in local time) and a leap day: the backup restores into an empty
// store with every record and every date exactly.
void TestBackupBundle::backupWithEdgeDatesRestoresEveryRecord_data()
{
    QTest::addColumn<QByteArray>("zone");
    for (const char* zone : {"America/New_York", "Asia/Tokyo", "Pacific/Kiritimati", "Pacific/Pago_Pago"})
        QTest::newRow(zone) << QByteArray(zone);
}

void TestBackupBundle::backupWithEdgeDatesRestoresEveryRecord()
{
    QFETCH(QByteArray, zone);
    const ZoneScope scope(zone);
    const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    // Adding 999 ms gives the last millisecond of year 9999 in UTC, then held in local time.
    const QDateTime editorsLast = last.addMSecs(999).toLocalTime();
    // 23:30 local is late enough that in zones behind UTC the same moment falls on the next UTC
    // date.
    const QDateTime leapDay(QDate(2024, 2, 29), QTime(23, 30), Qt::LocalTime);

    QTemporaryDir dir;
    TempStore source;
    QMap<QString, QString> files;
    QList<qsizetype> counts;
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        caseload::generate(*ctx, {12});
        const QList<Student*> students = ctx->fetchOrEmpty<Student>();
        QVERIFY(students.size() >= 6);
        students[0]->setExpectedGraduationDate(editorsLast);
        students[1]->setExpectedGraduationDate(first);
        students[2]->setGraduationDate(first);
        students[3]->setMsCreated(last);
        students[4]->setLocalCreated(editorsLast);
        students[5]->setMsModified(leapDay);
        const QList<Interaction*> interactions = ctx->fetchOrEmpty<Interaction>();
        QVERIFY(interactions.size() >= 2);
        interactions[0]->setDate(editorsLast);
        // The edge values go onto six different students and two interactions, each on a different
        // date field.
        interactions[1]->setDate(first);
        QVERIFY(ctx->save());
        // A default-constructed CalendarStore is passed to both exports in this test.
        auto exported = exportFiles(*ctx, exportTime, {});
        QVERIFY(exported);
        files = *exported;
        counts = caseload::recordCounts(*ctx);
    }
    writeBundle(dir.filePath("bundle"), files);

    TempStore target;
    auto restored = target.open();
    QVERIFY(restored);
    Preview p = preview(dir.filePath("bundle"), *restored);
    QVERIFY2(p.canApply(), qPrintable(describe(p)));
    QVERIFY(apply(p, *restored, exportTime, FakeCalendar().store()));
    QCOMPARE(caseload::recordCounts(*restored), counts);

    // Written again, the restored store gives the same files.
    auto again = exportFiles(*restored, exportTime, {});
    QVERIFY(again);
    for (const QString& name : files.keys()) {
        // The students file and the readme carry stamps from the apply and the export, so they are
        // checked separately below.
        if (name != studentsFileName && name != readmeFileName)
            QVERIFY2(again->value(name) == files.value(name), qPrintable(name));
    }
    const QString studentsText = again->value(studentsFileName);
    QVERIFY(studentsText.contains(u"0001-01-01T00:00:00Z"));
    QVERIFY(studentsText.contains(u"9999-12-31T23:59:59Z"));
    // The students file still holds the year-1 and year-9999 texts, and the leap day exactly as
    // the CSV date writer renders it.
    QVERIFY(studentsText.contains(CSV::dateText(leapDay)));
}

// A value that starts with U+FEFF goes through the store, the backup's files and the restore
// unchanged, in a CSV cell and in the calendar's JSON; each file's own leading mark (as an
// editor may add one) is dropped as before.
void TestBackupBundle::textsStartingWithAByteOrderMarkRestoreWhole()
{
    QTemporaryDir dir;
    TempStore source;
    const QString intro = QStringLiteral("\uFEFFIntro");
    FakeCalendar sourceCalendar;
    sourceCalendar.events = {academicEvent("11111111-2222-4333-8444-555555555555", "", utc(2026, 1, 12))};
    // The title is set after construction, so its first character is U+FEFF.
    sourceCalendar.events.first().title = QStringLiteral("\uFEFFClasses begin");
    QUuid studentId, matterId;
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        caseload::generate(*ctx, {3});
        Student* s = ctx->fetchOrEmpty<Student>().first();
        s->setFirstName(intro);
        auto* matter = ctx->create<AdvisingMatter>(intro, MatterCategory::transferCredit);
        matter->setStudent(s);
        studentId = s->id();
        matterId = matter->id();
        QVERIFY(ctx->save());
    }
    auto ctx = source.open(); // from the disk
    QVERIFY(ctx);
    // Read back from disk, the first name keeps its leading U+FEFF.
    QCOMPARE(ctx->find<Student>(studentId)->firstName(), intro);
    auto files = exportFiles(*ctx, exportTime, sourceCalendar.store());
    QVERIFY(files);
    const QString folder = dir.filePath("Orvane-backup");
    writeBundle(folder, *files);
    for (const QString& name : files->keys()) {
        if (name == readmeFileName)
            continue;
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // The export itself writes no byte order mark, so the one added below is the only one.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(file.seek(0));
        // Writing from offset 0 rewrites the whole file with the three-byte UTF-8 mark in front,
        // leaving it three bytes longer.
        QVERIFY(file.write("\xEF\xBB\xBF" + bytes) == bytes.size() + 3);
    }

    TempStore target;
    FakeCalendar targetCalendar;
    {
        auto restored = target.open();
        QVERIFY(restored);
        Preview p = preview(folder, *restored);
        QVERIFY2(p.canApply(), qPrintable(describe(p)));
        auto summary = apply(p, *restored, exportTime.addDays(1), targetCalendar.store());
        QVERIFY2(summary, qPrintable(summary ? QString() : summary.error().text()));
    }
    auto reopened = target.open(ModelContext::LockMode::unlockedForTesting);
    QVERIFY(reopened);
    QCOMPARE(caseload::recordCounts(*reopened), caseload::recordCounts(*ctx));
    QCOMPARE(reopened->find<Student>(studentId)->firstName(), intro);
    QCOMPARE(reopened->find<AdvisingMatter>(matterId)->title(), intro);
    QCOMPARE(targetCalendar.events.size(), 1);
    // Only each file's own leading mark is dropped. The name, the matter title and the event title
    // keep theirs.
    QCOMPARE(targetCalendar.events.first().title, QStringLiteral("\uFEFFClasses begin"));
}

// Builds main around a QCoreApplication, since no widgets are needed here.
QTEST_GUILESS_MAIN(TestBackupBundle)
// With the system refusing every thread, both phases of the export (making the files, then
// writing them) run on the calling thread and give every file as they do side by side.
void TestBackupBundle::exportWritesEveryFileWhenNoThreadCanStart()
{
    TempStore source;
    FakeCalendar calendar;
    calendar.events = {
        academicEvent("11111111-2222-4333-8444-555555555555", "Classes begin", utc(2026, 1, 12))};
    {
        auto ctx = source.open();
        QVERIFY(ctx);
        caseload::generate(*ctx, {40});
        QVERIFY(ctx->save());
    }
    auto ctx = source.open();
    QVERIFY(ctx);
    QTemporaryDir dir;
    const QString sideBySideFolder = dir.filePath(QStringLiteral("side-by-side"));
    const auto sideBySide = exportFiles(*ctx, exportTime, calendar.store());
    QVERIFY(sideBySide);
    // A normal export and write give the reference folder.
    QVERIFY(writeTextFilesToFolder(sideBySideFolder, *sideBySide));

    const QString folder = dir.filePath(QStringLiteral("one-thread"));
    {
        // The refused object covers both the export and the write below, until the end of this
        // block.
        ThreadStartsRefused refused;
        const auto files = exportFiles(*ctx, exportTime, calendar.store());
        QVERIFY(files);
        // The single-thread export must equal the reference map exactly.
        QCOMPARE(*files, *sideBySide);
        const auto written = writeTextFilesToFolder(folder, *files);
        QVERIFY2(written, qPrintable(written ? QString() : written.error()));
    }
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The written names, sorted by QDir, must be exactly the map's keys.
    QCOMPARE(names, QStringList(sideBySide->keys()));
    for (const QString& name : names)
        QVERIFY2(readFile(QDir(folder).filePath(name)) == readFile(QDir(sideBySideFolder).filePath(name)),
                 qPrintable(name));
}

#include "tst_backupbundle.moc"
