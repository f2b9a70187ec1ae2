// Every save transaction of the application, in one table: when the store refuses its save, it puts
// back exactly what it wrote (edits, inserts, deletes with what they cascade to) and nothing else,
// so a change waiting elsewhere in the context survives. The transactions that store everything
// pending before they write (the catalog course editor, the transcript and backup imports) roll
// back instead, and those that undo nothing (the catalog card's saving and adding a term, the
// Requirements tab's), are tested with their own subsystems.

#include "Caseload.h"
#include "PlacementWorld.h"
#include "audit/AcademicAttemptDraft.h"
#include "audit/AuditDecisionDraft.h"
#include "catalog/CatalogOfferings.h"
#include "dashboard/DashboardActions.h"
#include "interactions/BulkInteraction.h"
#include "interactions/InteractionEditing.h"
#include "matters/MatterActions.h"
#include "matters/MatterEditing.h"
#include "model/Catalog.h"
#include "model/TextRules.h"
#include "model/TimelineReview.h"
#include "partners/PartnerDirectory.h"
#include "partners/PartnerEditing.h"
#include "placements/CapstoneDetails.h"
#include "placements/PlacementPlanEditing.h"
#include "placements/PracticumCards.h"
#include "placements/PracticumDraft.h"
#include "sops/ProgramSOPEditing.h"
#include "sops/ProgramSOPTransfer.h"
#include "students/StudentDraft.h"
#include "students/StudyPlanEditing.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <functional>

namespace {

const QDateTime now(QDate(2026, 3, 2), QTime(9, 30));

AcademicTerm term(const char* text)
{
    return *AcademicTerm::parse(QString::fromLatin1(text));
}

// A stored world with one student who has a record of every kind, and a second student and a
// partner that no transaction below touches.
struct World {
    PlacementWorld placements;
    ModelContext& ctx = placements.context();
    Student* ana = placements.cleanStudent();
    Partner* harbor = placements.partner(QStringLiteral("Harbor Health"));
    Partner* north = placements.partner(QStringLiteral("Northwind Clinic"));
    Student* bystander = placements.student(QStringLiteral("Grace"), QStringLiteral("Hopper"));
    PracticumPlacement* card =
        placements.card(PracticumKind::capstone, QStringLiteral("Fall 2026"), ana, harbor);
    AdvisingMatter* matter = nullptr;
    AdvisingTask* task = nullptr;
    Interaction* interaction = nullptr;
    AuditAdjustment* decision = nullptr;
    PlannedTerm* plannedTerm = nullptr;
    LeavePeriod* leave = nullptr;
    PartnerContact* contact = nullptr;
    ProgramSOP* sop = nullptr;
    CourseOffering* offering = nullptr;

    World()
    {
        auto* course = ctx.create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5101"),
                                                 QStringLiteral("Foundations"));
        offering = ctx.create<CourseOffering>(QStringLiteral("Fall 2025"), QStringLiteral("01"),
                                              QStringLiteral("Lee"));
        offering->setCourse(course);
        offering->attachSyllabus(QByteArray("old bytes"), QStringLiteral("old.pdf"), now.addDays(-90));
        matter =
            ctx.create<AdvisingMatter>(QStringLiteral("Course overload"), MatterCategory::courseSelection);
        matter->setStudent(ana);
        matter->changeStatus(MatterStatus::inProgress, QString(), now.addDays(-3));
        task = ctx.create<AdvisingTask>(QStringLiteral("Email registrar"), now.addDays(-1),
                                        QStringLiteral("Advisor"));
        task->setMatter(matter);
        interaction = ctx.create<Interaction>(now.addDays(-2), InteractionKind::meeting);
        interaction->setSubject(QStringLiteral("Overload"));
        interaction->setStudent(ana);
        interaction->setMatters({matter});
        decision = ctx.create<AuditAdjustment>(AdjustmentKind::exemption);
        decision->setSourceCourse(QStringLiteral("HIM 500"));
        decision->setStudent(ana);
        plannedTerm = ctx.create<PlannedTerm>(QStringLiteral("Fall 2026"), std::nullopt, StudyPace::fullTime);
        plannedTerm->setStudent(ana);
        leave = ctx.create<LeavePeriod>();
        leave->setStudent(ana);
        auto* plan = ctx.create<PlacementPlan>();
        plan->setStudent(ana);
        plan->setConfirmedPartner(harbor);
        plan->setPotentialPartners({harbor, north});
        ana->setCapstoneTitle(QStringLiteral("Readmissions"));
        ana->setCapstonePartner(harbor);
        ana->setTimelineReviewReason(QStringLiteral("Mar 1, 2026: Leave approved."));
        contact = ctx.create<PartnerContact>(QStringLiteral("Kim"), PartnerContactType::finance);
        contact->setPartner(harbor);
        sop = ctx.create<ProgramSOP>(QStringLiteral("Enrol"), QString(), QString(), QStringList(), now);
        placements.save();
    }
};

// Every row of every table of the store file, as text, in a stable order.
QStringList storeRows(const QString& path)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open the store")};
    }
    QStringList tables;
    sqlite3_stmt* names = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &names,
                       nullptr);
    while (sqlite3_step(names) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    for (const QString& table : std::as_const(tables)) {
        sqlite3_stmt* select = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            QStringList cells{table};
            for (int i = 0; i < sqlite3_column_count(select); ++i) {
                const void* bytes = sqlite3_column_blob(select, i);
                cells << QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(select, i)).toHex();
            }
            rows << cells.join(u'|');
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

template<typename T> Result<void, SaveError> outcome(const Result<T, SaveError>& result)
{
    if (result)
        return {};
    return fail(result.error());
}

using Transaction = std::function<Result<void, SaveError>(World&)>;

} // namespace

Q_DECLARE_METATYPE(Transaction)

class TestRefusedSaves : public QObject {
    Q_OBJECT

private slots:
    void refusedSavePutsBackOnlyItsOwnWork_data()
    {
        QTest::addColumn<Transaction>("transaction");
        const auto row = [](const char* name, Transaction transaction) {
            QTest::newRow(name) << transaction;
        };

        row("student editor, edit", [](World& w) {
            StudentDraft draft(w.ana);
            draft.lastName = QStringLiteral("Lovelace");
            return outcome(StudentEditing::save(w.ctx, draft, w.ana, now));
        });
        row("student editor, new", [](World& w) {
            StudentDraft draft;
            draft.firstName = QStringLiteral("Lin");
            return outcome(StudentEditing::save(w.ctx, draft, nullptr, now));
        });
        row("student deletion", [](World& w) { return StudentEditing::remove(w.ctx, w.ana->id()); });

        row("matter editor, edit with a status change", [](World& w) {
            MatterDraft draft = MatterDraft::make(w.matter, std::nullopt, MatterCategory::other, now);
            draft.title = QStringLiteral("Renamed");
            draft.status = MatterStatus::resolved;
            return saveMatterDraft(w.ctx, draft, now);
        });
        row("matter editor, new", [](World& w) {
            MatterDraft draft = MatterDraft::make(nullptr, w.ana->id(), MatterCategory::other, now);
            draft.title = QStringLiteral("Funding");
            draft.status = MatterStatus::cancelled;
            return saveMatterDraft(w.ctx, draft, now);
        });
        row("task editor, edit", [](World& w) {
            TaskDraft draft = TaskDraft::make(w.task);
            draft.nextAction = QStringLiteral("Call registrar");
            draft.status = TaskStatus::done;
            return saveTaskDraft(w.ctx, draft, w.matter->id(), now);
        });
        row("task editor, new", [](World& w) {
            TaskDraft draft = TaskDraft::make(nullptr);
            draft.nextAction = QStringLiteral("Send form");
            return saveTaskDraft(w.ctx, draft, w.matter->id(), now);
        });
        row("matter status menu",
            [](World& w) { return applyMatterStatus(w.ctx, *w.matter, MatterStatus::waiting, now); });
        row("matter deletion", [](World& w) { return deleteMatter(w.ctx, *w.matter); });
        row("task completion toggle", [](World& w) { return toggleTaskCompletion(w.ctx, *w.task, now); });
        row("task deletion", [](World& w) { return deleteTask(w.ctx, *w.task); });
        row("dashboard, mark task done",
            [](World& w) { return DashboardActions::markTaskDone(w.ctx, w.task->id(), now); });
        row("mark reviewed", [](World& w) { return markTimelineReviewed(w.ctx, *w.ana, now); });

        row("planned term editor, edit", [](World& w) {
            PlannedTermDraft draft = PlannedTermDraft::from(*w.plannedTerm);
            draft.term = QStringLiteral("Spring 2027");
            return outcome(PlannedTermEditing::save(w.ctx, *w.ana, w.plannedTerm, draft, now));
        });
        row("planned term editor, new", [](World& w) {
            return outcome(
                PlannedTermEditing::save(w.ctx, *w.ana, nullptr, PlannedTermDraft::forNewTerm(now), now));
        });
        row("planned term deletion",
            [](World& w) { return PlannedTermEditing::remove(w.ctx, *w.ana, *w.plannedTerm, now); });
        row("leave editor, edit", [](World& w) {
            LeaveDraft draft = LeaveDraft::from(*w.leave);
            draft.status = LeaveStatus::approved;
            draft.approvedStart = now;
            return outcome(LeaveEditing::save(w.ctx, *w.ana, w.leave, draft, now));
        });
        row("leave editor, new", [](World& w) {
            return outcome(LeaveEditing::save(w.ctx, *w.ana, nullptr, LeaveDraft::forNewLeave(now), now));
        });
        row("leave deletion", [](World& w) { return LeaveEditing::remove(w.ctx, *w.ana, *w.leave, now); });

        row("course attempt editor, edit", [](World& w) {
            CourseAttempt* attempt = w.ana->courseAttempts().first();
            AcademicAttemptDraft draft = AcademicAttemptDraft::of(attempt);
            draft.term = QStringLiteral("Spring 2026");
            return outcome(AcademicAttemptEditing::save(w.ctx, *w.ana, attempt, draft, now));
        });
        row("course attempt editor, new", [](World& w) {
            AcademicAttemptDraft draft;
            draft.code = QStringLiteral("VORN 6201");
            return outcome(AcademicAttemptEditing::save(w.ctx, *w.ana, nullptr, draft, now));
        });
        row("course attempt deletion", [](World& w) {
            return AcademicAttemptEditing::remove(w.ctx, *w.ana, *w.ana->courseAttempts().first(), now);
        });
        row("audit decision editor, edit", [](World& w) {
            AuditDecisionDraft form = AuditDecisionDraft::of(w.decision, QString());
            form.rationale = QStringLiteral("Approved by the chair");
            return AuditDecisionEditing::save(w.ctx, *w.ana, w.decision, form, w.placements.groups(), now);
        });
        row("audit decision editor, new", [](World& w) {
            AuditDecisionDraft form;
            form.sourceCourse = QStringLiteral("HIM 510");
            return AuditDecisionEditing::save(w.ctx, *w.ana, nullptr, form, w.placements.groups(), now);
        });
        row("audit decision deletion",
            [](World& w) { return AuditDecisionEditing::remove(w.ctx, *w.ana, *w.decision, now); });

        row("capstone details", [](World& w) {
            CapstoneDraft fields = CapstoneDraft::of(*w.ana);
            fields.capstoneTitle = QStringLiteral("Sepsis alerts");
            fields.partnerID = w.north->id();
            fields.attach({QByteArray("new bytes"), QStringLiteral("new.pdf")});
            return CapstoneDetails::save(w.ctx, w.ana->id(), fields, now);
        });
        row("placement plan editor, edit", [](World& w) {
            PlacementPlanDraft fields = PlacementPlanDraft::of(w.ana->placementPlan());
            fields.confirmedPartnerID = w.north->id();
            fields.potentialPartnerIDs = {w.north->id()};
            return outcome(PlacementPlanEditing::save(w.ctx, w.ana->id(), fields, now));
        });
        row("placement plan editor, new", [](World& w) {
            PlacementPlanDraft fields;
            fields.potentialPartnerIDs = {w.harbor->id()};
            return outcome(PlacementPlanEditing::save(w.ctx, w.bystander->id(), fields, now));
        });
        row("card editor, edit", [](World& w) {
            PracticumDraft draft = PracticumDraft::fromCard(*w.card, term("Fall 2026"));
            draft.projectTitle = QStringLiteral("Dashboards");
            draft.partner = w.north;
            return outcome(
                PracticumPlanner::saveDraft(w.ctx, draft, w.card, QTimeZone::systemTimeZone(), now));
        });
        row("card editor, new", [](World& w) {
            PracticumDraft draft;
            draft.term = term("Fall 2026");
            draft.partner = w.north;
            return outcome(
                PracticumPlanner::saveDraft(w.ctx, draft, nullptr, QTimeZone::systemTimeZone(), now));
        });
        row("card move", [](World& w) {
            return PracticumPlanner::move(w.ctx, w.card, term("Summer 2026"), QTimeZone::systemTimeZone(),
                                          now);
        });
        row("card student", [](World& w) {
            return PracticumPlanner::assignStudent(w.ctx, nullptr, w.card, QTimeZone::systemTimeZone(), now);
        });
        row("card partner",
            [](World& w) { return PracticumPlanner::assignPartner(w.ctx, w.north, w.card, now); });
        row("card deletion", [](World& w) { return PracticumPlanner::deleteCard(w.ctx, w.card->id()); });

        row("partner editor, edit", [](World& w) {
            PartnerDraft fields = PartnerDraft::of(w.harbor);
            fields.name = QStringLiteral("Harbor Health System");
            return outcome(PartnerEditing::savePartner(w.ctx, w.harbor->id(), fields));
        });
        row("partner editor, new", [](World& w) {
            PartnerDraft fields;
            fields.name = QStringLiteral("Quellby Hospital");
            return outcome(PartnerEditing::savePartner(w.ctx, std::nullopt, fields));
        });
        row("contact editor, edit", [](World& w) {
            PartnerContactDraft fields = PartnerContactDraft::of(w.contact, PartnerContactType::other);
            return outcome(PartnerEditing::saveContact(w.ctx, w.harbor->id(), w.contact->id(), fields));
        });
        row("contact editor, new", [](World& w) {
            PartnerContactDraft fields = PartnerContactDraft::of(nullptr, PartnerContactType::other);
            fields.name = QStringLiteral("Lee");
            return outcome(PartnerEditing::saveContact(w.ctx, w.harbor->id(), std::nullopt, fields));
        });
        row("partner deletion", [](World& w) { return PartnerDirectory::deleteAndSave(w.ctx, w.harbor); });

        row("interaction editor, edit", [](World& w) {
            InteractionDraft draft = InteractionDraft::forExisting(*w.interaction);
            draft.subject = QStringLiteral("Overload approved");
            draft.matterIDs.clear();
            return saveInteraction(w.ctx, draft, w.ana->id(), now);
        });
        row("interaction editor, new", [](World& w) {
            InteractionDraft draft = InteractionDraft::forNew(now.addSecs(-60));
            draft.subject = QStringLiteral("Check-in");
            draft.outcome = InteractionOutcome::completed;
            draft.matterIDs = {w.matter->id()};
            return saveInteraction(w.ctx, draft, w.ana->id(), now);
        });
        row("bulk interaction", [](World& w) {
            BulkInteraction::Draft draft = BulkInteraction::Draft::make(now);
            draft.subject = QStringLiteral("Registration opens");
            return outcome(BulkInteraction::record(w.ctx, draft, {w.ana->id()}, std::nullopt, now));
        });

        row("catalog syllabus upload", [](World& w) {
            QTemporaryDir dir;
            QFile file(dir.filePath(QStringLiteral("new.pdf")));
            if (!file.open(QIODevice::WriteOnly) || file.write("new bytes") != 9)
                return Result<void, SaveError>(fail(SaveError(QStringLiteral("cannot write the test file"))));
            file.close();
            return CatalogOfferings::importSyllabus(w.ctx, w.offering->id(), file.fileName(), now);
        });
        row("catalog syllabus removal",
            [](World& w) { return CatalogOfferings::removeSyllabus(w.ctx, w.offering->id(), now); });
        row("catalog term deletion",
            [](World& w) { return CatalogOfferings::deleteTerm(w.ctx, w.offering->id()); });

        row("SOP editor, edit", [](World& w) {
            ProgramSOPDraft fields = ProgramSOPDraft::of(w.sop, now);
            fields.title = QStringLiteral("Enrolment");
            return outcome(ProgramSOPEditing::save(w.ctx, w.sop->id(), fields, now));
        });
        row("SOP editor, new", [](World& w) {
            ProgramSOPDraft fields = ProgramSOPDraft::of(nullptr, now);
            fields.title = QStringLiteral("Withdrawal");
            return outcome(ProgramSOPEditing::save(w.ctx, std::nullopt, fields, now));
        });
        row("SOP import", [](World& w) {
            ProgramSOPPayload update;
            update.id = uuidText(w.sop->id());
            update.title = QStringLiteral("Enrolment");
            ProgramSOPPayload addition;
            addition.title = QStringLiteral("Graduation");
            return outcome(ProgramSOPTransfer::importPayloads(w.ctx, {update, addition}, now));
        });
    }

    void refusedSavePutsBackOnlyItsOwnWork()
    {
        QFETCH(Transaction, transaction);
        World w;
        QVERIFY(w.placements.isOpen());
        const QString path = w.placements.storePath();
        const QStringList stored = storeRows(path);
        const QList<qsizetype> counts = caseload::recordCounts(w.ctx);

        // Work of the advisor elsewhere that waits for a save: a changed record and a new one.
        const QString storedNotes = w.bystander->preferredName();
        w.bystander->setPreferredName(QStringLiteral("Pending elsewhere"));
        Partner* waiting = w.ctx.create<Partner>(QStringLiteral("Pending partner"));

        w.ctx.setSaveFailureForTesting(true);
        const auto refused = transaction(w);
        QVERIFY(!refused);
        // Refused by the store, not by the transaction's own rules: it had written its work.
        QVERIFY2(refused.error().storeError(), qPrintable(refused.error().text()));

        QCOMPARE(w.bystander->preferredName(), QStringLiteral("Pending elsewhere"));
        QVERIFY(!waiting->isDeleted());
        QCOMPARE(w.ctx.find<Partner>(waiting->id()), waiting);
        QVERIFY(w.ctx.hasChanges());
        QList<qsizetype> withWaiting = counts;
        ++withWaiting[int(RecordType::Partner)];
        QCOMPARE(caseload::recordCounts(w.ctx), withWaiting);

        // Nothing of the refused work is left to store: with the waiting work taken back, the next
        // save leaves the store exactly as it was.
        w.bystander->setPreferredName(storedNotes);
        w.ctx.remove(waiting);
        w.ctx.setSaveFailureForTesting(false);
        QVERIFY(w.ctx.save());
        const QStringList after = storeRows(path);
        for (qsizetype i = 0; i < std::min(after.size(), stored.size()); ++i)
            QCOMPARE(after.at(i), stored.at(i));
        QCOMPARE(after.size(), stored.size());
    }
};

QTEST_GUILESS_MAIN(TestRefusedSaves)
#include "tst_refusedsaves.moc"
