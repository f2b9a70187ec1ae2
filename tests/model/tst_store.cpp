/*
 * Exercises a SQLite-backed record store through ModelContext. Records are created, linked and
 * saved, then read back after reopening; the tests also check that inverse links stay in step,
 * deletes cascade or clear links by record type, failed saves keep changes pending, snapshots
 * restore, and foreign or tampered files are refused and left byte for byte as they were. Fixture
 * builds a small linked graph. inconsistency() walks every fetched record's links and reports any
 * side that disagrees. fileHash and execSql let a test alter the file through its own SQLite
 * connection and prove that opening it wrote nothing. Each test uses its own TempStore, and many
 * end or reset the context and open again, so values must come from disk and not from memory.
 */
#include "Caseload.h"
#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/Parallel.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

#include <sqlite3.h>

namespace {

// A small caseload touching every relationship, with each record named for the tests.
struct Fixture {
    // Maps each test name to the record as it was created. The map never follows later removes or
    // moves, so a removed record stays listed here as its tombstone object.
    QHash<QString, Record*> named;

    // static_cast does no check, so the caller must ask for the type the name was stored with. An
    // unknown name yields a null pointer through QHash::value.
    template<typename T> T* get(const QString& name) const { return static_cast<T*>(named.value(name)); }

    // Every link is set from one chosen side; the other side is left for the model to fill.
    // otherStudent, partner2 (potential only), course2 (group only) and the SOP have few or no
    // links, so delete tests can show what must survive.
    explicit Fixture(ModelContext& ctx)
    {
        auto* s = ctx.create<Student>();
        s->setFirstName(QStringLiteral("Ada"));
        auto* other = ctx.create<Student>();
        // The code is given in lower case without a space. The first test reads it back as "VORN
        // 5101", so the code is normalised somewhere between this call and the read.
        auto* attempt = ctx.create<CourseAttempt>(QStringLiteral("vorn5101"), QString(), QString(),
                                                  Decimal(3), CourseAttemptStatus::completed);
        attempt->setStudent(s);
        auto* matter = ctx.create<AdvisingMatter>(QStringLiteral("Transfer"), MatterCategory::transferCredit);
        matter->setStudent(s);
        // No due date and a responsible person. The everything test later stores a due date and an
        // empty person.
        auto* task =
            ctx.create<AdvisingTask>(QStringLiteral("Call"), std::nullopt, QStringLiteral("Advisor"));
        task->setMatter(matter);
        auto* event = ctx.create<MatterEvent>(QDateTime::currentDateTime(), QStringLiteral("Opened"));
        event->setMatter(matter);
        auto* interaction = ctx.create<Interaction>(QDateTime::currentDateTime(), InteractionKind::call);
        interaction->setStudent(s);
        // Interaction to matter is many-to-many. Setting it here must also make the matter list
        // the interaction.
        interaction->setMatters({matter});
        // The two integers are the required count (2) and the sort index (0), as later reads of
        // requiredCount and sortIndex show.
        auto* group = ctx.create<RequirementGroup>(
            QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Core"), 2, 0);
        auto* adjustment = ctx.create<AuditAdjustment>(AdjustmentKind::exemption);
        adjustment->setStudent(s);
        adjustment->setGroup(group);
        auto* term = ctx.create<PlannedTerm>(QStringLiteral("Fall 2026"), std::nullopt, StudyPace::partTime);
        term->setStudent(s);
        auto* leave = ctx.create<LeavePeriod>();
        leave->setStudent(s);
        auto* partner = ctx.create<Partner>(QStringLiteral("Clinic"));
        auto* partner2 = ctx.create<Partner>(QStringLiteral("Hospital"));
        auto* plan = ctx.create<PlacementPlan>();
        // The plan is attached from the student's side. inconsistency() checks that
        // plan->student() points back.
        s->setPlacementPlan(plan);
        // The partner becomes both potential and confirmed for this plan, while partner2 is only
        // potential. After the partner is deleted, exactly one potential partner must remain.
        plan->setPotentialPartners({partner, partner2});
        plan->setConfirmedPartner(partner);
        auto* card = ctx.create<PracticumPlacement>(PracticumKind::coop, QStringLiteral("Fall 2026"));
        card->setStudent(s);
        card->setPartner(partner);
        // Capstone is many-to-one, so the partner must now list the student in capstoneStudents().
        s->setCapstonePartner(partner);
        auto* contact1 = ctx.create<PartnerContact>(QStringLiteral("Kim"), PartnerContactType::finance);
        auto* contact2 = ctx.create<PartnerContact>(QStringLiteral("Lee"), PartnerContactType::other);
        // Contacts are assigned from the partner's list. Each contact's partner() must then return
        // this partner.
        partner->setContacts({contact1, contact2});
        auto* course = ctx.create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5101"));
        auto* course2 = ctx.create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 6201"));
        // Empty instructor; the course is linked next from the offering's side.
        auto* offering =
            ctx.create<CourseOffering>(QStringLiteral("Fall 2025"), QStringLiteral("01"), QString());
        offering->setCourse(course);
        // Two courses, so that deleting one leaves course2 in the group and the test can compare
        // the remaining list.
        group->setCourses({course, course2});
        // Linked to nothing, so its deletion must take no other record with it.
        auto* sop = ctx.create<ProgramSOP>(QStringLiteral("Enrol"));
        named = {{"student", s},
                 {"otherStudent", other},
                 {"attempt", attempt},
                 {"matter", matter},
                 {"task", task},
                 {"event", event},
                 {"interaction", interaction},
                 {"group", group},
                 {"adjustment", adjustment},
                 {"term", term},
                 {"leave", leave},
                 {"partner", partner},
                 {"partner2", partner2},
                 {"plan", plan},
                 {"card", card},
                 {"contact1", contact1},
                 {"contact2", contact2},
                 {"course", course},
                 {"course2", course2},
                 {"offering", offering},
                 {"sop", sop}};
    }
};

// Every link of every live record names a live record whose other side agrees.
QString inconsistency(ModelContext& ctx)
{
    // Each failed check is collected rather than stopped at, so one call reports every mismatched
    // side.
    QStringList problems;
    // Records the label only when the check fails. The labels say which side of which link
    // disagreed.
    auto expect = [&](bool ok, const QString& what) {
        if (!ok)
            problems << what;
    };
    // Generic over any list of Record-derived pointers. A null entry counts as not live, as does a
    // tombstone.
    auto liveList = [](const auto& list) {
        return std::all_of(list.begin(), list.end(), [](const Record* r) { return r && !r->isDeleted(); });
    };
    // Each loop starts from the records the context fetches for one type and follows the lists
    // reachable from them. A tombstone is found only if some live record still lists it.
    for (Student* s : ctx.fetchOrEmpty<Student>()) {
        // All seven of the student's child lists must hold only live records.
        expect(liveList(s->courseAttempts()) && liveList(s->matters()) && liveList(s->interactions()) &&
                   liveList(s->auditAdjustments()) && liveList(s->plannedTerms()) &&
                   liveList(s->leavePeriods()) && liveList(s->practicumPlacements()),
               "student lists a deleted record");
        // For each one-to-many link, the child must name this student as its parent.
        for (auto* a : s->courseAttempts())
            expect(a->student() == s, "attempt side");
        for (auto* m : s->matters())
            expect(m->student() == s, "matter side");
        for (auto* i : s->interactions())
            expect(i->student() == s, "interaction side");
        for (auto* a : s->auditAdjustments())
            expect(a->student() == s, "adjustment side");
        for (auto* p : s->practicumPlacements())
            expect(p->student() == s, "placement side");
        // The one-to-one plan link must point back and must not name a removed plan.
        if (s->placementPlan())
            expect(s->placementPlan()->student() == s && !s->placementPlan()->isDeleted(), "plan side");
        // Capstone is checked from the student towards the partner here. The partner loop checks
        // the reverse direction.
        if (s->capstonePartner())
            expect(s->capstonePartner()->capstoneStudents().contains(s), "capstone partner side");
    }
    for (AdvisingMatter* m : ctx.fetchOrEmpty<AdvisingMatter>()) {
        // A matter without a student is allowed, but a matter with one must be on that student's
        // list.
        expect(!m->student() || m->student()->matters().contains(m), "matter's student");
        for (auto* t : m->tasks())
            expect(!t->isDeleted() && t->matter() == m, "task side");
        for (auto* e : m->events())
            expect(!e->isDeleted() && e->matter() == m, "event side");
        // Many-to-many links are checked from both ends: here from the matter, and in the next
        // loop from the interaction.
        for (auto* i : m->interactions())
            expect(!i->isDeleted() && i->matters().contains(m), "interaction matters");
    }
    for (Interaction* i : ctx.fetchOrEmpty<Interaction>()) {
        expect(!i->student() || i->student()->interactions().contains(i), "interaction's student");
        for (auto* m : i->matters())
            expect(!m->isDeleted() && m->interactions().contains(i), "matter interactions");
    }
    // A plan's potential partners appear on each partner's prospectivePlacements, and its
    // confirmed partner lists it in confirmedPlacements.
    for (PlacementPlan* p : ctx.fetchOrEmpty<PlacementPlan>()) {
        expect(!p->student() || p->student()->placementPlan() == p, "plan's student");
        for (auto* partner : p->potentialPartners())
            expect(!partner->isDeleted() && partner->prospectivePlacements().contains(p),
                   "potential partner");
        if (p->confirmedPartner())
            expect(p->confirmedPartner()->confirmedPlacements().contains(p), "confirmed partner");
    }
    // Every list a partner holds must be free of tombstones. Contacts, cards and capstone students
    // must also name this partner back.
    for (Partner* p : ctx.fetchOrEmpty<Partner>()) {
        expect(liveList(p->contacts()) && liveList(p->prospectivePlacements()) &&
                   liveList(p->confirmedPlacements()) && liveList(p->practicumPlacements()) &&
                   liveList(p->capstoneStudents()),
               "partner lists a deleted record");
        for (auto* c : p->contacts())
            expect(c->partner() == p, "contact side");
        for (auto* c : p->practicumPlacements())
            expect(c->partner() == p, "card side");
        for (auto* s : p->capstoneStudents())
            expect(s->capstonePartner() == p, "capstone student side");
    }
    // A course's offerings and groups are checked here. The groups loop then checks the courses
    // from the group's side.
    for (CatalogCourse* c : ctx.fetchOrEmpty<CatalogCourse>()) {
        for (auto* o : c->offerings())
            expect(!o->isDeleted() && o->course() == c, "offering side");
        for (auto* g : c->groups())
            expect(!g->isDeleted() && g->courses().contains(c), "group courses");
    }
    for (RequirementGroup* g : ctx.fetchOrEmpty<RequirementGroup>()) {
        for (auto* c : g->courses())
            expect(!c->isDeleted() && c->groups().contains(g), "course groups");
        for (auto* a : g->adjustments())
            expect(!a->isDeleted() && a->group() == g, "adjustment group");
    }
    // These loops go from child to parent, so a child that names a parent which forgot it is
    // caught, even when no parent list would reach it.
    for (auto* x : ctx.fetchOrEmpty<CourseAttempt>())
        expect(!x->student() || x->student()->courseAttempts().contains(x), "attempt's student");
    for (auto* x : ctx.fetchOrEmpty<PracticumPlacement>()) {
        expect(!x->student() || x->student()->practicumPlacements().contains(x), "card's student");
        expect(!x->partner() || x->partner()->practicumPlacements().contains(x), "card's partner");
    }
    for (auto* x : ctx.fetchOrEmpty<PartnerContact>())
        expect(!x->partner() || x->partner()->contacts().contains(x), "contact's partner");
    for (auto* x : ctx.fetchOrEmpty<CourseOffering>())
        expect(!x->course() || x->course()->offerings().contains(x), "offering's course");
    for (auto* x : ctx.fetchOrEmpty<AuditAdjustment>())
        expect(!x->group() || x->group()->adjustments().contains(x), "adjustment's group");
    // The result is empty only when every check passed, which is why callers compare it with
    // QString().
    return problems.join(u"; ");
}

// SHA-256 of the whole file, used to prove an open left a file unchanged.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened, such as a -wal that does not exist, hashes to an empty array.
    // Two such reads therefore compare equal.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// pendingWal: the database is left in WAL mode with its changes still in the -wal file, as
// another program leaves it while it runs or after it was cut off.
bool execSql(const QString& path, const char* sql, bool pendingWal = false)
{
    // A separate raw SQLite connection, independent of ModelContext, used to prepare or alter
    // files behind the store's back.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    // SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE stops the checkpoint that closing would otherwise run, so
    // the changes stay in the -wal file.
    if (ok && pendingWal)
        ok = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK;
    // sqlite3_exec runs every statement in the text in turn. Once any step has failed, ok stays
    // false and later steps are skipped.
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs on every path, including after a failed open, which can still hand back a handle.
    // sqlite3_close on a null pointer does nothing.
    sqlite3_close(db);
    return ok;
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void savedRecordsReadBackWithTheirIdsValuesAndLinks()
    {
        // Each TempStore gives the test its own store file at store.path().
        TempStore store;
        QHash<QString, QUuid> ids;
        // A fixed instant, so the value read back can be compared exactly with the value written.
        const QDateTime due = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
        {
            // This context ends at the closing brace, so the open after the block has to read
            // everything from the file.
            auto ctx = store.open();
            QVERIFY(ctx);
            Fixture f(*ctx);
            // Ids are taken before the save. The reads after reopening show that a record keeps
            // its id through saving.
            for (auto it = f.named.cbegin(); it != f.named.cend(); ++it)
                ids.insert(it.key(), it.value()->id());
            auto* s = f.get<Student>("student");
            s->setGpa(Decimal::fromText(u"3.85"));
            s->setMsItemID(QStringLiteral("42"));
            s->setCoopInterested(false);
            s->setExpectedGraduationDate(due);
            s->setPhotoData(QByteArray("\x89PNG", 4));
            s->setCapstoneDocumentData(QByteArray()); // present, no bytes
            // A due date on the task, read back later through the matter's task list.
            f.get<AdvisingTask>("task")->setDueDate(due);
            f.get<CatalogCourse>("course")->setModality(CourseModality::synchronousOnline);
            // save() converts to true on success and afterwards leaves no pending changes.
            QVERIFY(ctx->save());
            QVERIFY(!ctx->hasChanges());
        }
        auto ctx = store.open();
        QVERIFY(ctx);
        // find() looks a record up by type and id in the reopened context.
        auto* s = ctx->find<Student>(ids["student"]);
        QVERIFY(s);
        QCOMPARE(s->id(), ids["student"]);
        QCOMPARE(s->firstName(), QStringLiteral("Ada"));
        QCOMPARE(s->gpa(), Decimal::fromText(u"3.85"));
        // Set optionals come back present and carry their values.
        QCOMPARE(s->msItemID(), std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(s->coopInterested(), std::optional<bool>(false));
        // Never set, so it comes back absent rather than zero.
        QCOMPARE(s->totalCreditsEarned(), std::nullopt);
        QCOMPARE(s->expectedGraduationDate(), std::optional(due));
        // Never set, yet it reads "No concentration". The everything test shows that an explicitly
        // empty concentration instead stays empty.
        QCOMPARE(s->concentration(), QStringLiteral("No concentration"));
        QCOMPARE(s->photoData(), std::optional(QByteArray("\x89PNG", 4)));
        // A present empty blob stays distinct from an absent one: present, with size 0.
        QCOMPARE(s->capstoneDocumentData().has_value(), true);
        QCOMPARE(s->capstoneDocumentData()->size(), 0);
        QCOMPARE(s->courseAttempts().size(), 1);
        // The lower-case code given at creation comes back upper-cased and spaced.
        QCOMPARE(s->courseAttempts().first()->courseCode(), QStringLiteral("VORN 5101"));
        QCOMPARE(s->courseAttempts().first()->status(), CourseAttemptStatus::completed);
        QCOMPARE(s->placementPlan()->id(), ids["plan"]);
        // Both potential partners survive the round trip, one of them also the confirmed partner.
        QCOMPARE(s->placementPlan()->potentialPartners().size(), 2);
        QCOMPARE(s->capstonePartner()->id(), ids["partner"]);
        auto* matter = ctx->find<AdvisingMatter>(ids["matter"]);
        QCOMPARE(matter->tasks().first()->dueDate(), std::optional(due));
        QCOMPARE(matter->interactions().first()->id(), ids["interaction"]);
        // The many-to-many link reads back from both ends: the matter lists the interaction, and
        // the interaction lists exactly this matter.
        QCOMPARE(matter->interactions().first()->matters(), QList<AdvisingMatter*>{matter});
        auto* group = ctx->find<RequirementGroup>(ids["group"]);
        QCOMPARE(group->courses().size(), 2);
        QCOMPARE(group->requiredCount(), 2);
        QCOMPARE(group->adjustments().first()->kind(), AdjustmentKind::exemption);
        QCOMPARE(ctx->find<CatalogCourse>(ids["course"])->modality(), CourseModality::synchronousOnline);
        QCOMPARE(ctx->find<Partner>(ids["partner"])->contacts().size(), 2);
        // A logo that was never set stays absent.
        QCOMPARE(ctx->find<Partner>(ids["partner"])->logoData(), std::nullopt);
        // After reopening, every loaded link agrees with its inverse.
        QCOMPARE(inconsistency(*ctx), QString());
    }

    // With the system refusing every thread, a store still opens on the calling thread alone, with
    // every record and link and its moments in local time, as it does on its worker threads.
    void storeOpensWhenNoThreadCanStart()
    {
        TempStore store;
        {
            auto ctx = store.open();
            QVERIFY(ctx);
            // Generates a caseload into the first context and saves it, giving enough interactions
            // to compare.
            caseload::generate(*ctx, {40});
            QVERIFY(ctx->save());
        }
        // Each line holds the id, the instant with milliseconds and the time-spec number. The spec
        // shows up when two readings name the same instant but one is UTC and the other local.
        // Sorting makes fetch order irrelevant.
        const auto moments = [](ModelContext& ctx) {
            QStringList out;
            for (Interaction* i : ctx.fetchOrEmpty<Interaction>())
                out << uuidText(i->id()) + u' ' + i->date().toString(Qt::ISODateWithMs) + u' ' +
                           QString::number(int(i->date().timeSpec()));
            out.sort();
            return out;
        };
        // Baseline taken from a normal open, with threads available.
        QList<qsizetype> countsWithThreads;
        QStringList momentsWithThreads;
        {
            auto ctx = store.open();
            QVERIFY(ctx);
            countsWithThreads = caseload::recordCounts(*ctx);
            momentsWithThreads = moments(*ctx);
        }
        // Guards against an empty baseline, which would make the comparison after refusal pass
        // without testing anything.
        QVERIFY(!momentsWithThreads.isEmpty());

        // From here to the end of the test, thread starts are refused, and the open must match the
        // baseline exactly.
        ThreadStartsRefused refused;
        auto ctx = store.open();
        QVERIFY(ctx);
        QCOMPARE(caseload::recordCounts(*ctx), countsWithThreads);
        QCOMPARE(moments(*ctx), momentsWithThreads);
        QCOMPARE(inconsistency(*ctx), QString());
    }

    // A text that starts with U+FEFF is stored and read back with it, short (pooled at load) or
    // long, required or optional.
    void textsStartingWithAByteOrderMarkReadBackWhole()
    {
        TempStore store;
        // One leading BOM on a short text.
        const QString intro = QStringLiteral("\uFEFFIntro");
        // Two BOMs in a row, so that stripping even one would show.
        const QString twice = QStringLiteral("\uFEFF\uFEFF");
        // A BOM followed by 200 characters, which is the long case named above.
        const QString longText = QStringLiteral("\uFEFF") + QString(200, u'n');
        QUuid studentId, matterId;
        {
            auto ctx = store.open();
            QVERIFY(ctx);
            auto* s = ctx->create<Student>();
            s->setFirstName(intro);
            s->setLastName(twice);
            s->setCoursesTaken(longText);
            // The same short text, this time in an optional field.
            s->setMsItemID(intro);
            // A required text on another record type.
            auto* matter = ctx->create<AdvisingMatter>(intro, MatterCategory::transferCredit);
            matter->setStudent(s);
            studentId = s->id();
            matterId = matter->id();
            QVERIFY(ctx->save());
        }
        // Reopened, so the values come from the loader and not from the objects written.
        auto ctx = store.open();
        QVERIFY(ctx);
        const Student* s = ctx->find<Student>(studentId);
        QVERIFY(s);
        QCOMPARE(s->firstName(), intro);
        // Both BOMs survive, so no layer strips a leading U+FEFF.
        QCOMPARE(s->lastName(), twice);
        QCOMPARE(s->coursesTaken(), longText);
        QCOMPARE(s->msItemID(), std::optional<QString>(intro));
        QCOMPARE(ctx->find<AdvisingMatter>(matterId)->title(), intro);
    }

    // Every stored property of every record type, written with values unlike its default, reads
    // back exactly: empty-but-present optionals stay present, decimals keep every digit, dates
    // keep their milliseconds (also before 1970 and far in the future) and enumerations keep
    // their case, stored as their titles.
    void everyStoredValueReadsBackExactly()
    {
        TempStore store;
        // Distinct instants with milliseconds, so that a column mix-up or a lost fraction shows.
        const QDateTime base(QDate(2026, 3, 8), QTime(1, 59, 59, 999)); // just before a DST jump
        // at(n) is n days and n times 123 ms after base. For example, at(1) is one day and 123 ms
        // later, with a millisecond fraction of .122. The fractions then step by 123, so no two of
        // the 26 instants used share one.
        auto at = [&](int n) { return base.addMSecs(qint64(n) * 86'400'123); };
        // One millisecond before the epoch in UTC. The read-back check expects -1 ms since the
        // epoch.
        const QDateTime beforeEpoch(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        // Dereferences the parsed optional, so it must only be given valid decimal text.
        const auto dec = [](const char16_t* text) { return *Decimal::fromText(text); };
        QHash<QString, QUuid> ids;
        {
            auto ctx = store.open();
            QVERIFY(ctx);
            auto* s = ctx->create<Student>();
            s->setMsItemID(QString()); // present but empty
            s->setTitle("HV1");
            s->setFirstName("First");
            s->setLastName("Last");
            s->setHvEmailAddress("mail@example.edu");
            s->setStartTerm("Fall 2024");
            s->setExpectedGraduationDate(at(1));
            // 22 integer digits and 12 fractional ones, all of which must survive storage.
            s->setTotalCreditsEarned(dec(u"1234567890123456789012.345678901234"));
            s->setLocation("Quellby");
            // Zero is a present value and must not be confused with an absent GPA.
            s->setGpa(dec(u"0"));
            // Trailing space kept, showing that text is not trimmed.
            s->setStudentStatus("Active ");
            s->setGraduationDate(at(2));
            s->setReasonForWithdrawal("reason");
            s->setCoursesTaken("courses");
            s->setDisplayName("Display");
            s->setFirstSemester("Spring 2025");
            s->setPreferredName("Pref");
            s->setCoopInterested(true);
            s->setSupportRequested("support");
            s->setMsModified(at(3));
            s->setMsCreated(beforeEpoch);
            s->setMsCreatedBy("creator");
            s->setMsModifiedBy("modifier");
            s->setLocalCreated(at(4));
            s->setLocalModified(at(5));
            s->setCatalogYear("2025-2026");
            // Explicitly empty. It must stay empty and not fall back to the "No concentration"
            // that an unset student reads.
            s->setConcentration(QString());
            // An embedded newline.
            s->setTimelineReviewReason("line 1\nline 2");
            s->setContactNotificationSentForDueDate(at(6));
            s->setInterestsRaw("Telehealth & remote monitoring");
            s->setCapstoneTitle("capstone");
            s->setPreceptor("preceptor");
            s->setCapstoneDocumentName("doc.pdf");
            auto* bare = ctx->create<Student>(); // absent optionals stay absent
            bare->setGpa(std::nullopt);

            // The code "x" reads back as "X", the same upper-casing the first test shows. The
            // credits are negative.
            auto* attempt = ctx->create<CourseAttempt>("x", "Title", "Fall 2025", dec(u"-0.25"),
                                                       CourseAttemptStatus::inProgress);
            attempt->setStudent(s);
            attempt->setGrade("A-");
            attempt->setNotes("n");
            auto* matter = ctx->create<AdvisingMatter>("Matter", MatterCategory::transferCredit);
            matter->setStudent(s);
            matter->setStatus(MatterStatus::waiting);
            matter->setSummary("summary");
            matter->setOpenedDate(at(7));
            matter->setResolvedDate(at(8));
            matter->setOutcome("outcome");
            matter->setLinks("a\nb");
            matter->setLocalModified(at(9));
            // Carries a status change, which plainEvent below leaves unset to show the absent
            // case.
            auto* event = ctx->create<MatterEvent>(at(10), "note");
            event->setMatter(matter);
            event->setStatusChange(MatterStatus::cancelled);
            // Empty note and no status change, which must read back as nullopt.
            auto* plainEvent = ctx->create<MatterEvent>(at(11), QString());
            plainEvent->setMatter(matter);
            // Empty responsible person, checked later as an empty string.
            auto* task = ctx->create<AdvisingTask>("Next", at(12), QString());
            task->setMatter(matter);
            task->setStatus(TaskStatus::done);
            task->setCompletedDate(at(13));
            task->setNotes("task notes");
            auto* interaction = ctx->create<Interaction>(at(14), InteractionKind::message);
            interaction->setStudent(s);
            interaction->setDirection(InteractionDirection::studentInitiated);
            interaction->setOutcome(InteractionOutcome::noResponse);
            interaction->setSubject("subject");
            interaction->setNotes("notes");
            interaction->setMeetingSummary("summary");
            interaction->setIsPlacementConversation(true);
            interaction->setIsBulk(true);
            // A negative required count and a non-zero sort index, both stored as given.
            auto* group = ctx->create<RequirementGroup>("2024-2025", "Data", "Core", -2, 41);
            auto* adjustment = ctx->create<AuditAdjustment>(AdjustmentKind::allocation);
            adjustment->setStudent(s);
            adjustment->setGroup(group);
            adjustment->setSourceCourse("HIST 101");
            // Ten fractional digits, to show that small decimals are not rounded away.
            adjustment->setCredits(dec(u"0.0000000001"));
            adjustment->setDecision(DecisionStatus::denied);
            adjustment->setDecisionDate(at(15));
            adjustment->setDecidedBy("Dean");
            adjustment->setRationale("why");
            auto* term = ctx->create<PlannedTerm>("Summer 2026", at(16), StudyPace::leave);
            term->setStudent(s);
            term->setNotes("term notes");
            auto* leave = ctx->create<LeavePeriod>();
            leave->setStudent(s);
            leave->setRequestedDate(at(17));
            leave->setRequestedStart(at(18));
            leave->setRequestedEnd(at(19));
            leave->setStatus(LeaveStatus::withdrawn);
            leave->setDecisionDate(at(20));
            leave->setApprovedStart(at(21));
            // The distantFuture() value covers the far-future case named above.
            leave->setApprovedEnd(LeavePeriod::distantFuture());
            leave->setExpectedReturn(at(22));
            leave->setReason("reason");
            leave->setNotes("leave notes");
            // Leading and trailing spaces, read back untrimmed.
            auto* partner = ctx->create<Partner>(" Clinic ");
            partner->setSector("sector");
            partner->setWebsite("https://example.org");
            partner->setNotes("notes");
            partner->setOrgDescription("description");
            partner->setOrgType("hospital");
            partner->setLocation("Tovanne");
            partner->setFoundedYear("c. 1990");
            partner->setStaffSize("~40");
            partner->setAnnualBudget("$2M");
            partner->setPopulationServed("everyone");
            partner->setContactPersonName("Pat");
            partner->setContactPersonEmail("pat@example.org");
            // Linked from the plan's side this time, and given no potential partners, so that list
            // must come back empty.
            auto* plan = ctx->create<PlacementPlan>();
            plan->setStudent(s);
            plan->setKind(PlacementKind::practicum);
            plan->setTargetTerm("Fall 2026");
            plan->setInterests("interests");
            plan->setPreferences("preferences");
            plan->setStatus(PlacementStatus::notPursuing);
            plan->setConfirmationDate(at(23));
            plan->setConfirmationDetails("details");
            plan->setNotes("plan notes");
            plan->setConfirmedPartner(partner);
            auto* contact = ctx->create<PartnerContact>("Kim", PartnerContactType::principalInvestigator);
            contact->setPartner(partner);
            contact->setRole("role");
            contact->setEmail("kim@example.org");
            contact->setPhone("+1 555");
            contact->setNotes("contact notes");
            // The term is free text and the card gets no student or partner, so both links must
            // read back null.
            auto* card = ctx->create<PracticumPlacement>(PracticumKind::coop, "not a term");
            card->setIsConfirmed(true);
            card->setAllowsDifferentPartner(true);
            card->setProjectTitle("project");
            card->setProjectDescription("project description");
            card->setLocalModified(at(24));
            // Catalog year, code, title, credits, campus, modality, notes and description. The
            // code comes back upper-cased, and the campus is read back through campusRaw as its
            // title text.
            auto* course = ctx->create<CatalogCourse>("2024-2025", "vorn 6201", "Course", dec(u"4.5"),
                                                      Campus::sarnholt, CourseModality::asynchronousOnline,
                                                      "course notes", "course description");
            auto* offering = ctx->create<CourseOffering>("Fall 2025", "02", "Dr. Who");
            offering->setCourse(course);
            offering->setSyllabusFileName("no data.pdf"); // a name without data stays so
            offering->setLocalModified(at(25));
            auto* sop =
                ctx->create<ProgramSOP>(" SOP ", "summary", "https://x", QStringList{"a", "b"}, at(26));
            // Names paired with records so that every id can be captured in one loop before
            // saving.
            const QList<std::pair<QString, Record*>> all = {
                {"student", s},       {"bare", bare},
                {"attempt", attempt}, {"matter", matter},
                {"event", event},     {"plainEvent", plainEvent},
                {"task", task},       {"interaction", interaction},
                {"group", group},     {"adjustment", adjustment},
                {"term", term},       {"leave", leave},
                {"partner", partner}, {"plan", plan},
                {"contact", contact}, {"card", card},
                {"course", course},   {"offering", offering},
                {"sop", sop}};
            for (const auto& [name, record] : all)
                ids.insert(name, record->id());
            QVERIFY(ctx->save());
        }
        auto ctx = store.open();
        QVERIFY(ctx);

        auto* s = ctx->find<Student>(ids["student"]);
        QVERIFY(s);
        // Present but empty, unlike bare's absent value.
        QCOMPARE(s->msItemID(), std::optional<QString>(QString()));
        QCOMPARE(s->title(), "HV1");
        QCOMPARE(s->firstName(), "First");
        QCOMPARE(s->lastName(), "Last");
        QCOMPARE(s->hvEmailAddress(), "mail@example.edu");
        QCOMPARE(s->startTerm(), "Fall 2024");
        // Each at(n) is compared where it was written, so a swapped column would fail on the
        // millisecond fraction.
        QCOMPARE(s->expectedGraduationDate(), at(1));
        QCOMPARE(s->totalCreditsEarned(), dec(u"1234567890123456789012.345678901234"));
        QCOMPARE(s->location(), "Quellby");
        // Decimal(0) equals the parsed "0".
        QCOMPARE(s->gpa(), Decimal(0));
        QCOMPARE(s->studentStatus(), "Active ");
        QCOMPARE(s->graduationDate(), at(2));
        QCOMPARE(s->reasonForWithdrawal(), "reason");
        QCOMPARE(s->coursesTaken(), "courses");
        QCOMPARE(s->displayName(), "Display");
        QCOMPARE(s->firstSemester(), "Spring 2025");
        QCOMPARE(s->preferredName(), "Pref");
        QCOMPARE(s->coopInterested(), std::optional(true));
        QCOMPARE(s->supportRequested(), "support");
        QCOMPARE(s->msModified(), at(3));
        QCOMPARE(s->msCreated(), beforeEpoch);
        // Confirms the pre-epoch instant survives as a negative count.
        QCOMPARE(s->msCreated()->toMSecsSinceEpoch(), -1);
        QCOMPARE(s->msCreatedBy(), "creator");
        QCOMPARE(s->msModifiedBy(), "modifier");
        QCOMPARE(s->localCreated(), at(4));
        QCOMPARE(s->localModified(), at(5));
        QCOMPARE(s->catalogYear(), "2025-2026");
        QCOMPARE(s->concentration(), QString());
        QCOMPARE(s->timelineReviewReason(), "line 1\nline 2");
        QCOMPARE(s->contactNotificationSentForDueDate(), at(6));
        QCOMPARE(s->interestsRaw(), "Telehealth & remote monitoring");
        QCOMPARE(s->capstoneTitle(), "capstone");
        QCOMPARE(s->preceptor(), "preceptor");
        QCOMPARE(s->capstoneDocumentName(), "doc.pdf");
        // Never set on this student, so it stays absent.
        QCOMPARE(s->photoData(), std::nullopt);
        // No capstone partner was set for this student.
        QCOMPARE(s->capstonePartner(), nullptr);

        auto* bare = ctx->find<Student>(ids["bare"]);
        QCOMPARE(bare->msItemID(), std::nullopt);
        QCOMPARE(bare->gpa(), std::nullopt);
        QCOMPARE(bare->coopInterested(), std::nullopt);
        QCOMPARE(bare->msCreated(), std::nullopt);
        // The default applies only when the concentration was never set.
        QCOMPARE(bare->concentration(), "No concentration");

        auto* attempt = ctx->find<CourseAttempt>(ids["attempt"]);
        QCOMPARE(attempt->student(), s);
        // Upper-cased on the way in.
        QCOMPARE(attempt->courseCode(), "X");
        QCOMPARE(attempt->courseTitle(), "Title");
        QCOMPARE(attempt->term(), "Fall 2025");
        QCOMPARE(attempt->credits(), dec(u"-0.25"));
        QCOMPARE(attempt->status(), CourseAttemptStatus::inProgress);
        QCOMPARE(attempt->grade(), "A-");
        QCOMPARE(attempt->notes(), "n");

        auto* matter = ctx->find<AdvisingMatter>(ids["matter"]);
        QCOMPARE(matter->student(), s);
        QCOMPARE(matter->title(), "Matter");
        QCOMPARE(matter->category(), MatterCategory::transferCredit);
        QCOMPARE(matter->status(), MatterStatus::waiting);
        QCOMPARE(matter->summary(), "summary");
        QCOMPARE(matter->openedDate(), at(7));
        QCOMPARE(matter->resolvedDate(), at(8));
        QCOMPARE(matter->outcome(), "outcome");
        QCOMPARE(matter->links(), "a\nb");
        QCOMPARE(matter->localModified(), at(9));

        auto* event = ctx->find<MatterEvent>(ids["event"]);
        QCOMPARE(event->matter(), matter);
        QCOMPARE(event->date(), at(10));
        QCOMPARE(event->note(), "note");
        QCOMPARE(event->statusChange(), MatterStatus::cancelled);
        // The plain event never had a status change.
        QCOMPARE(ctx->find<MatterEvent>(ids["plainEvent"])->statusChange(), std::nullopt);

        auto* task = ctx->find<AdvisingTask>(ids["task"]);
        QCOMPARE(task->matter(), matter);
        QCOMPARE(task->nextAction(), "Next");
        QCOMPARE(task->dueDate(), at(12));
        QCOMPARE(task->status(), TaskStatus::done);
        // The empty responsible person given at creation.
        QCOMPARE(task->responsiblePerson(), QString());
        QCOMPARE(task->completedDate(), at(13));
        QCOMPARE(task->notes(), "task notes");

        auto* interaction = ctx->find<Interaction>(ids["interaction"]);
        QCOMPARE(interaction->student(), s);
        QCOMPARE(interaction->date(), at(14));
        QCOMPARE(interaction->kind(), InteractionKind::message);
        QCOMPARE(interaction->direction(), InteractionDirection::studentInitiated);
        QCOMPARE(interaction->outcome(), InteractionOutcome::noResponse);
        QCOMPARE(interaction->subject(), "subject");
        QCOMPARE(interaction->notes(), "notes");
        QCOMPARE(interaction->meetingSummary(), "summary");
        QCOMPARE(interaction->isPlacementConversation(), true);
        QCOMPARE(interaction->isBulk(), true);

        auto* group = ctx->find<RequirementGroup>(ids["group"]);
        QCOMPARE(group->catalogYear(), "2024-2025");
        QCOMPARE(group->concentration(), "Data");
        QCOMPARE(group->name(), "Core");
        // Negative values are not clamped.
        QCOMPARE(group->requiredCount(), -2);
        QCOMPARE(group->sortIndex(), 41);

        auto* adjustment = ctx->find<AuditAdjustment>(ids["adjustment"]);
        QCOMPARE(adjustment->student(), s);
        QCOMPARE(adjustment->kind(), AdjustmentKind::allocation);
        QCOMPARE(adjustment->group(), group);
        QCOMPARE(adjustment->sourceCourse(), "HIST 101");
        QCOMPARE(adjustment->credits(), dec(u"0.0000000001"));
        QCOMPARE(adjustment->decision(), DecisionStatus::denied);
        QCOMPARE(adjustment->decisionDate(), at(15));
        QCOMPARE(adjustment->decidedBy(), "Dean");
        QCOMPARE(adjustment->rationale(), "why");

        auto* term = ctx->find<PlannedTerm>(ids["term"]);
        QCOMPARE(term->student(), s);
        QCOMPARE(term->term(), "Summer 2026");
        QCOMPARE(term->startDate(), at(16));
        QCOMPARE(term->pace(), StudyPace::leave);
        QCOMPARE(term->notes(), "term notes");

        auto* leave = ctx->find<LeavePeriod>(ids["leave"]);
        QCOMPARE(leave->student(), s);
        QCOMPARE(leave->requestedDate(), at(17));
        QCOMPARE(leave->requestedStart(), at(18));
        QCOMPARE(leave->requestedEnd(), at(19));
        QCOMPARE(leave->status(), LeaveStatus::withdrawn);
        QCOMPARE(leave->decisionDate(), at(20));
        QCOMPARE(leave->approvedStart(), at(21));
        // Far-future instant.
        QCOMPARE(leave->approvedEnd(), LeavePeriod::distantFuture());
        QCOMPARE(leave->expectedReturn(), at(22));
        QCOMPARE(leave->reason(), "reason");
        QCOMPARE(leave->notes(), "leave notes");

        auto* partner = ctx->find<Partner>(ids["partner"]);
        // Spaces kept on both sides.
        QCOMPARE(partner->name(), " Clinic ");
        QCOMPARE(partner->sector(), "sector");
        QCOMPARE(partner->website(), "https://example.org");
        QCOMPARE(partner->notes(), "notes");
        QCOMPARE(partner->orgDescription(), "description");
        QCOMPARE(partner->logoData(), std::nullopt);
        QCOMPARE(partner->orgType(), "hospital");
        QCOMPARE(partner->location(), "Tovanne");
        QCOMPARE(partner->foundedYear(), "c. 1990");
        QCOMPARE(partner->staffSize(), "~40");
        QCOMPARE(partner->annualBudget(), "$2M");
        QCOMPARE(partner->populationServed(), "everyone");
        QCOMPARE(partner->contactPersonName(), "Pat");
        QCOMPARE(partner->contactPersonEmail(), "pat@example.org");

        auto* plan = ctx->find<PlacementPlan>(ids["plan"]);
        QCOMPARE(plan->student(), s);
        QCOMPARE(plan->kind(), PlacementKind::practicum);
        QCOMPARE(plan->targetTerm(), "Fall 2026");
        QCOMPARE(plan->interests(), "interests");
        QCOMPARE(plan->preferences(), "preferences");
        QCOMPARE(plan->status(), PlacementStatus::notPursuing);
        QCOMPARE(plan->confirmationDate(), at(23));
        QCOMPARE(plan->confirmationDetails(), "details");
        QCOMPARE(plan->notes(), "plan notes");
        // No potential partners were given.
        QVERIFY(plan->potentialPartners().isEmpty());
        QCOMPARE(plan->confirmedPartner(), partner);

        auto* contact = ctx->find<PartnerContact>(ids["contact"]);
        QCOMPARE(contact->partner(), partner);
        QCOMPARE(contact->name(), "Kim");
        QCOMPARE(contact->role(), "role");
        QCOMPARE(contact->contactType(), PartnerContactType::principalInvestigator);
        QCOMPARE(contact->email(), "kim@example.org");
        QCOMPARE(contact->phone(), "+1 555");
        QCOMPARE(contact->notes(), "contact notes");

        auto* card = ctx->find<PracticumPlacement>(ids["card"]);
        // The card was left without links.
        QCOMPARE(card->student(), nullptr);
        QCOMPARE(card->partner(), nullptr);
        QCOMPARE(card->kind(), PracticumKind::coop);
        QCOMPARE(card->isConfirmed(), true);
        QCOMPARE(card->allowsDifferentPartner(), true);
        QCOMPARE(card->term(), "not a term");
        QCOMPARE(card->projectTitle(), "project");
        QCOMPARE(card->projectDescription(), "project description");
        QCOMPARE(card->localModified(), at(24));

        auto* course = ctx->find<CatalogCourse>(ids["course"]);
        QCOMPARE(course->catalogYear(), "2024-2025");
        // Upper-cased code.
        QCOMPARE(course->courseCode(), "VORN 6201");
        QCOMPARE(course->courseTitle(), "Course");
        QCOMPARE(course->credits(), dec(u"4.5"));
        // The campus enumeration is stored and returned as its title text.
        QCOMPARE(course->campusRaw(), "Sarnholt");
        QCOMPARE(course->modality(), CourseModality::asynchronousOnline);
        QCOMPARE(course->notes(), "course notes");
        QCOMPARE(course->courseDescription(), "course description");

        auto* offering = ctx->find<CourseOffering>(ids["offering"]);
        QCOMPARE(offering->course(), course);
        QCOMPARE(offering->term(), "Fall 2025");
        QCOMPARE(offering->section(), "02");
        QCOMPARE(offering->instructor(), "Dr. Who");
        QCOMPARE(offering->syllabusFileName(), "no data.pdf");
        // A file name with no data does not count as a syllabus.
        QVERIFY(!offering->hasSyllabus());
        QCOMPARE(offering->localModified(), at(25));

        auto* sop = ctx->find<ProgramSOP>(ids["sop"]);
        QCOMPARE(sop->title(), " SOP ");
        QCOMPARE(sop->summary(), "summary");
        QCOMPARE(sop->url(), "https://x");
        // The steps list joined with a newline.
        QCOMPARE(sop->stepsText(), "a\nb");
        QCOMPARE(sop->lastUpdated(), at(26));

        // Enumerations are kept as their exact titles.
        sqlite3* db = nullptr;
        // A read-only raw connection is opened while ctx is still open, to look at the stored
        // columns directly.
        QCOMPARE(sqlite3_open_v2(store.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        // The store holds a single Interaction, so the first row is the one written above.
        sqlite3_prepare_v2(db, "SELECT outcome, direction FROM Interaction", -1, &q, nullptr);
        QCOMPARE(sqlite3_step(q), SQLITE_ROW);
        // The title is stored, not a number: "No response" for noResponse, then "Student
        // initiated" for the direction.
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))), "No response");
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1))),
                 "Student initiated");
        sqlite3_finalize(q);
        sqlite3_close(db);
    }

    void inversesFollowEitherSide()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        Fixture f(*ctx);
        auto* s = f.get<Student>("student");
        auto* other = f.get<Student>("otherStudent");
        auto* attempt = f.get<CourseAttempt>("attempt");

        // Moving a child through the parent's list takes it from its previous parent.
        other->setCourseAttempts({attempt});
        QCOMPARE(attempt->student(), other);
        QVERIFY(s->courseAttempts().isEmpty());
        // Setting it back from the child's side updates both students' lists.
        attempt->setStudent(s);
        QCOMPARE(s->courseAttempts(), QList<CourseAttempt*>{attempt});
        QVERIFY(other->courseAttempts().isEmpty());

        // Many-to-many from the undeclared side.
        auto* course = f.get<CatalogCourse>("course");
        // A second group, to show that one course can sit in several groups.
        auto* group2 = ctx->create<RequirementGroup>(QString(), QString(), QStringLiteral("Extra"), 1, 1);
        // Set from the course's side. The group's courses() must then include this course.
        course->setGroups({f.get<RequirementGroup>("group"), group2});
        QCOMPARE(group2->courses(), QList<CatalogCourse*>{course});
        // Leaving only group2 removes this course from the first group, which keeps course2, hence
        // a size of 1.
        course->setGroups({group2});
        QVERIFY(!f.get<RequirementGroup>("group")->courses().contains(course));
        QCOMPARE(f.get<RequirementGroup>("group")->courses().size(), 1);

        // One plan per student: a second plan takes the student from the first.
        auto* plan = f.get<PlacementPlan>("plan");
        auto* plan2 = ctx->create<PlacementPlan>();
        // Setting the student on plan2 clears the student from plan, since a student has one plan
        // at most.
        plan2->setStudent(s);
        QCOMPARE(s->placementPlan(), plan2);
        QCOMPARE(plan->student(), nullptr);

        // The same partner may be potential and confirmed at once.
        auto* partner2 = f.get<Partner>("partner2");
        // plan2 gets partner2 as both potential and confirmed.
        plan2->setPotentialPartners({partner2});
        plan2->setConfirmedPartner(partner2);
        QVERIFY(partner2->prospectivePlacements().contains(plan2));
        QVERIFY(partner2->confirmedPlacements().contains(plan2));
        QCOMPARE(inconsistency(*ctx), QString());

        // Ids are kept because the record pointers belong to the context about to be reset.
        const QUuid studentId = s->id(), plan2Id = plan2->id(), courseId = course->id();
        QVERIFY(ctx->save());
        // The first context is released before the reopen. Elsewhere, a second context opens
        // alongside another only with LockMode::unlockedForTesting.
        ctx.reset();
        ctx = store.open();
        QCOMPARE(inconsistency(*ctx), QString());
        QCOMPARE(ctx->find<Student>(studentId)->placementPlan()->id(), plan2Id);
        // Only group2 is stored for the course, matching the in-memory change.
        QCOMPARE(ctx->find<CatalogCourse>(courseId)->groups().size(), 1);
    }

    void deleteRules_data()
    {
        // victim is a Fixture name. alsoGone lists the records that must disappear with it, and
        // every other fixture record must survive.
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QStringList>("alsoGone");
        // Task and event go through the matter. The partner, partner2, contacts, courses,
        // offering, group, SOP and the other student stay.
        QTest::newRow("student takes its records, not its partner")
            << "student" << QStringList{"attempt",    "matter", "task",  "event", "interaction",
                                        "adjustment", "term",   "leave", "plan",  "card"};
        // The interaction also belongs to the student, so it survives here only because the
        // student is not removed.
        QTest::newRow("matter takes tasks and events, interactions stay")
            << "matter" << QStringList{"task", "event"};
        QTest::newRow("interaction") << "interaction" << QStringList{};
        QTest::newRow("task") << "task" << QStringList{};
        QTest::newRow("event") << "event" << QStringList{};
        QTest::newRow("attempt") << "attempt" << QStringList{};
        QTest::newRow("planned term") << "term" << QStringList{};
        QTest::newRow("leave") << "leave" << QStringList{};
        QTest::newRow("adjustment") << "adjustment" << QStringList{};
        QTest::newRow("plan") << "plan" << QStringList{};
        QTest::newRow("card") << "card" << QStringList{};
        // The plan, card and capstone link only lose the partner. partner2 stays.
        QTest::newRow("partner takes its contacts only") << "partner" << QStringList{"contact1", "contact2"};
        QTest::newRow("contact") << "contact1" << QStringList{};
        // The group loses the course but keeps course2.
        QTest::newRow("course takes its offerings") << "course" << QStringList{"offering"};
        QTest::newRow("offering") << "offering" << QStringList{};
        // The group's courses and its adjustment stay; only their links to the group are cleared.
        QTest::newRow("group keeps courses and decisions") << "group" << QStringList{};
        QTest::newRow("sop") << "sop" << QStringList{};
    }

    void deleteRules()
    {
        QFETCH(QString, victim);
        QFETCH(QStringList, alsoGone);
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        Fixture f(*ctx);
        // Saved first, so the delete removes stored rows, and the check after reopening proves the
        // delete was written.
        QVERIFY(ctx->save());

        const QStringList gone = QStringList{victim} + alsoGone;
        // Type and id pairs let findRecord look each record up again in a reopened context, where
        // the old pointers mean nothing.
        QHash<QString, std::pair<RecordType, QUuid>> keys;
        for (auto it = f.named.cbegin(); it != f.named.cend(); ++it)
            keys.insert(it.key(), {it.value()->recordType(), it.value()->id()});
        // tombstones is true only for the first context, whose objects are the ones held in
        // f.named.
        auto check = [&](ModelContext& c, bool tombstones) {
            for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
                Record* live = c.findRecord(it->first, it->second);
                // A record must be unfindable exactly when it is among the gone names. The name is
                // printed on failure.
                QVERIFY2((live == nullptr) == gone.contains(it.key()), qPrintable(it.key()));
                if (tombstones)
                    QCOMPARE(f.named[it.key()]->isDeleted(), gone.contains(it.key()));
            }
            QCOMPARE(inconsistency(c), QString());
        };

        // Cascades happen at remove time, before any save.
        ctx->remove(f.named.value(victim));
        check(*ctx, true);
        // Nullified sides in memory, before the save.
        auto* partner = f.get<Partner>("partner");
        // The student's cascade removed the plan, card and adjustment, so the partner and group
        // lists that held them are now empty.
        if (victim == u"student") {
            QVERIFY(partner->capstoneStudents().isEmpty());
            QVERIFY(partner->practicumPlacements().isEmpty());
            QVERIFY(partner->prospectivePlacements().isEmpty());
            QVERIFY(partner->confirmedPlacements().isEmpty());
            QVERIFY(f.get<RequirementGroup>("group")->adjustments().isEmpty());
        } else if (victim == u"matter") {
            QVERIFY(f.get<Interaction>("interaction")->matters().isEmpty());
            QVERIFY(f.get<Student>("student")->matters().isEmpty());
        } else if (victim == u"partner") {
            // The confirmed link is cleared, while the potential list keeps only partner2.
            QCOMPARE(f.get<PlacementPlan>("plan")->confirmedPartner(), nullptr);
            QCOMPARE(f.get<PlacementPlan>("plan")->potentialPartners(),
                     QList<Partner*>{f.get<Partner>("partner2")});
            QCOMPARE(f.get<PracticumPlacement>("card")->partner(), nullptr);
            QCOMPARE(f.get<Student>("student")->capstonePartner(), nullptr);
        } else if (victim == u"course") {
            QCOMPARE(f.get<RequirementGroup>("group")->courses(),
                     QList<CatalogCourse*>{f.get<CatalogCourse>("course2")});
            // The required count does not change when a course leaves the group.
            QCOMPARE(f.get<RequirementGroup>("group")->requiredCount(), 2);
        } else if (victim == u"group") {
            QCOMPARE(f.get<AuditAdjustment>("adjustment")->group(), nullptr);
            QVERIFY(f.get<CatalogCourse>("course")->groups().isEmpty());
        } else if (victim == u"plan") {
            QCOMPARE(f.get<Student>("student")->placementPlan(), nullptr);
        }

        // Saved and reopened, so the second check runs against what the file holds.
        QVERIFY(ctx->save());
        ctx.reset();
        ctx = store.open();
        QVERIFY(ctx);
        check(*ctx, false);
        // After reopening, the cleared links from a partner delete stay cleared in storage.
        if (victim == u"partner") {
            auto* plan = ctx->find<PlacementPlan>(keys["plan"].second);
            QCOMPARE(plan->confirmedPartner(), nullptr);
            QCOMPARE(plan->potentialPartners().size(), 1);
            QCOMPARE(ctx->find<PracticumPlacement>(keys["card"].second)->partner(), nullptr);
        }
        if (victim == u"group")
            QCOMPARE(ctx->find<AuditAdjustment>(keys["adjustment"].second)->group(), nullptr);
    }

    void failedSaveLeavesStoreAndKeepsChangesPending()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        Fixture f(*ctx);
        // Baseline on disk: the fixture, with two students.
        QVERIFY(ctx->save());
        auto* s = f.get<Student>("student");
        auto* matter = f.get<AdvisingMatter>("matter");
        const QUuid studentId = s->id(), matterId = matter->id();

        // An edit, a new photo, a cascading remove and an insert, all pending at once.
        s->setFirstName(QStringLiteral("Changed"));
        s->setPhotoData(QByteArray("new"));
        ctx->remove(matter);
        auto* added = ctx->create<Student>();
        added->setLastName(QStringLiteral("New"));

        // Another connection adds a trigger that aborts any insert of a student.
        QVERIFY(execSql(
            store.path(),
            "CREATE TRIGGER refuse BEFORE INSERT ON Student BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        // The save fails on the insert of the added student. The other context shows that none of
        // the pending changes reached the file, including the name edit, which is an update.
        auto saved = ctx->save();
        QVERIFY(!saved);
        // The error text carries the trigger's message.
        QVERIFY(saved.error().text().contains(u"refused"));
        // The failed save leaves every change pending in memory.
        QVERIFY(ctx->hasChanges());
        {
            // Opened with LockMode::unlockedForTesting so it can run alongside ctx and read the
            // file as it stands.
            auto other = store.open(ModelContext::LockMode::unlockedForTesting); // what is on disk
            QVERIFY(other);
            QCOMPARE(other->find<Student>(studentId)->firstName(), QStringLiteral("Ada"));
            QVERIFY(other->find<AdvisingMatter>(matterId));
            // The fixture's two students. The added one was not stored.
            QCOMPARE(*other->fetchCount<Student>(), 2);
        }

        // rollback() drops the pending changes: the name and photo revert, the added student
        // becomes a tombstone, and the removed matter returns with its task and its interaction
        // link.
        ctx->rollback();
        QVERIFY(!ctx->hasChanges());
        QCOMPARE(s->firstName(), QStringLiteral("Ada"));
        QCOMPARE(s->photoData(), std::nullopt);
        QVERIFY(added->isDeleted());
        QVERIFY(!matter->isDeleted());
        QCOMPARE(s->matters(), QList<AdvisingMatter*>{matter});
        QCOMPARE(matter->tasks().size(), 1);
        QCOMPARE(f.get<Interaction>("interaction")->matters(), QList<AdvisingMatter*>{matter});
        QCOMPARE(inconsistency(*ctx), QString());

        // The same changes again, now that the store accepts them.
        QVERIFY(execSql(store.path(), "DROP TRIGGER refuse;"));
        // Redone after the trigger is dropped. The count of 3 is the two fixture students plus
        // this new one.
        s->setFirstName(QStringLiteral("Changed"));
        ctx->create<Student>();
        QVERIFY(ctx->save());
        ctx.reset();
        ctx = store.open();
        QCOMPARE(ctx->find<Student>(studentId)->firstName(), QStringLiteral("Changed"));
        QCOMPARE(*ctx->fetchCount<Student>(), 3);
    }

    // restore() puts back everything written since the snapshot and nothing else: edits, inserts
    // and deletes with their cascades and nullified links are undone, while changes that were
    // pending before the snapshot stay pending; links and inverse lists agree again, and a photo
    // written since is not stored by the next save.
    void restorePutsBackExactlyTheWorkSinceTheSnapshot()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        QHash<QString, QUuid> ids;
        {
            Fixture f(*ctx);
            // This photo is stored, and the final check expects it back unchanged.
            f.get<Student>("student")->setPhotoData(QByteArray("stored"));
            for (auto it = f.named.cbegin(); it != f.named.cend(); ++it)
                ids.insert(it.key(), it.value()->id());
            QVERIFY(ctx->save());
        }
        // Reopened, so that the photo is not read yet when the snapshot is taken.
        ctx.reset();
        ctx = store.open();
        auto* s = ctx->find<Student>(ids["student"]);
        auto* other = ctx->find<Student>(ids["otherStudent"]);
        auto* card = ctx->find<PracticumPlacement>(ids["card"]);
        auto* partner = ctx->find<Partner>(ids["partner"]);
        auto* partner2 = ctx->find<Partner>(ids["partner2"]);
        auto* matter = ctx->find<AdvisingMatter>(ids["matter"]);
        auto* interaction = ctx->find<Interaction>(ids["interaction"]);
        auto* plan = ctx->find<PlacementPlan>(ids["plan"]);
        // Record counts per type before any change, compared after restore and after the final
        // reopen.
        const QList<qsizetype> countsBefore = caseload::recordCounts(*ctx);

        // These two edits come before the snapshot, so restore must keep them.
        s->setFirstName(QStringLiteral("Pending"));
        card->setTerm(QStringLiteral("Spring 2027"));
        const ContextSnapshot before = ctx->snapshot();

        // Everything from here to restore is work since the snapshot and must be undone.
        s->setFirstName(QStringLiteral("Edited"));
        s->setPhotoData(QByteArray("edited"));
        card->setStudent(other);
        card->setPartner(partner2);
        card->setTerm(QStringLiteral("Fall 2027"));
        other->setLastName(QStringLiteral("Changed"));
        // Matter and partner2 removals bring their cascades and cleared links, which restore must
        // reverse.
        ctx->remove(matter);   // its task and event go with it; the interaction loses it
        ctx->remove(partner2); // the card and the plan lose it
        // Inserts since the snapshot, which restore must turn into tombstones.
        auto* added = ctx->create<Student>();
        auto* attempt = ctx->create<CourseAttempt>(QStringLiteral("VORN 1"), QString(), QString(), Decimal(3),
                                                   CourseAttemptStatus::planned);
        attempt->setStudent(s);
        // Puts back the state captured by before.
        ctx->restore(before);

        // Values pending at snapshot time survive the restore.
        QCOMPARE(s->firstName(), QStringLiteral("Pending"));
        QCOMPARE(card->term(), QStringLiteral("Spring 2027"));
        // The card's links return to the original student and partner, and the lists on both
        // students agree.
        QCOMPARE(card->student(), s);
        QCOMPARE(card->partner(), partner);
        QCOMPARE(s->practicumPlacements(), QList<PracticumPlacement*>{card});
        QVERIFY(other->practicumPlacements().isEmpty());
        QCOMPARE(other->lastName(), QString());
        QVERIFY(!matter->isDeleted());
        // The matter is findable again, with its task, event and interaction link back.
        QCOMPARE(ctx->find<AdvisingMatter>(ids["matter"]), matter);
        QCOMPARE(matter->tasks().size(), 1);
        QCOMPARE(matter->events().size(), 1);
        QCOMPARE(interaction->matters(), QList<AdvisingMatter*>{matter});
        QCOMPARE(matter->interactions(), QList<Interaction*>{interaction});
        QVERIFY(!partner2->isDeleted());
        // partner2 is back among the plan's potential partners.
        QCOMPARE(plan->potentialPartners().size(), 2);
        QVERIFY(added->isDeleted());
        QVERIFY(attempt->isDeleted());
        // Only the fixture's attempt remains on the student.
        QCOMPARE(s->courseAttempts().size(), 1);
        QCOMPARE(caseload::recordCounts(*ctx), countsBefore);
        QCOMPARE(inconsistency(*ctx), QString());
        QVERIFY(ctx->hasChanges()); // the changes made before the snapshot

        // A successful save starts the snapshot again: only what follows it is put back.
        QVERIFY(ctx->save());
        s->setPreferredName(QStringLiteral("Saved"));
        QVERIFY(ctx->save());
        s->setPreferredName(QStringLiteral("Unsaved"));
        // Undoes only the edit made after the last save, so the saved name stays and nothing is
        // left pending.
        ctx->restore(before);
        QCOMPARE(s->preferredName(), QStringLiteral("Saved"));
        QVERIFY(!ctx->hasChanges());

        const QUuid id = s->id();
        ctx.reset();
        ctx = store.open();
        Student* reopened = ctx->find<Student>(id);
        // The pending name written by the first save after the restore.
        QCOMPARE(reopened->firstName(), QStringLiteral("Pending"));
        // The photo edited after the snapshot was undone before any save, so the stored photo is
        // unchanged.
        QCOMPARE(reopened->photoData(), std::optional(QByteArray("stored")));
        QCOMPARE(ctx->find<PracticumPlacement>(ids["card"])->term(), QStringLiteral("Spring 2027"));
        QVERIFY(ctx->find<AdvisingMatter>(ids["matter"]));
        QCOMPARE(caseload::recordCounts(*ctx), countsBefore);
    }

    void fetchSeesUnsavedInsertsAndNoDeletedRecords()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        // Neither student is saved, yet fetch must see both.
        auto* a = ctx->create<Student>();
        a->setLastName(QStringLiteral("Zed"));
        auto* b = ctx->create<Student>();
        b->setLastName(QStringLiteral("Abe"));
        auto byName = [](const Student* x, const Student* y) { return x->lastName() < y->lastName(); };
        // Empty filter with a comparator, sorting by last name, so Abe comes before Zed.
        QCOMPARE(*ctx->fetch<Student>({}, byName), (QList<Student*>{b, a}));
        // Removing an unsaved record hides it at once from fetch, fetchCount and find.
        ctx->remove(b);
        QCOMPARE(*ctx->fetch<Student>(), QList<Student*>{a});
        QCOMPARE(*ctx->fetchCount<Student>(), 1);
        QCOMPARE(ctx->find<Student>(b->id()), nullptr);
        QCOMPARE(ctx->find<Student>(a->id()), a);
        QVERIFY(b->isDeleted());
        QCOMPARE(b->lastName(), QStringLiteral("Abe")); // a tombstone stays readable
        // fetchCount also accepts a predicate.
        QCOMPARE(*ctx->fetchCount<Student>([](const Student* s) { return s->lastName() == u"Zed"; }), 1);

        // With fetching forced to fail, fetch and fetchCount return a failed result rather than an
        // empty list.
        ctx->setFetchFailureForTesting(true);
        QVERIFY(!ctx->fetch<Student>());
        QVERIFY(!ctx->fetchCount<Student>());
    }

    void changedIsEmittedOncePerTurn()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        // Counts emissions of the context's changed signal.
        QSignalSpy spy(ctx.get(), &ModelContext::changed);
        auto* s = ctx->create<Student>();
        s->setFirstName(QStringLiteral("A"));
        s->setLastName(QStringLiteral("B"));
        // Three writes in a row emit nothing yet. The signal waits for the event loop.
        QCOMPARE(spy.count(), 0);
        // QTRY_COMPARE spins the event loop until the one emission for the three writes arrives.
        QTRY_COMPARE(spy.count(), 1);
        // Waiting longer proves that the three writes gave a single emission.
        QTest::qWait(20);
        QCOMPARE(spy.count(), 1);
        // A write in a later turn gives another emission.
        s->setLastName(QStringLiteral("C"));
        QTRY_COMPARE(spy.count(), 2);
    }

    void changeCountsGrowWithEveryWriteOfTheirType()
    {
        TempStore store;
        auto ctx = store.open();
        QVERIFY(ctx);
        // Change counts for one written type and one untouched type.
        const auto counts = [&] {
            return std::pair{ctx->changeCount(RecordType::Student), ctx->changeCount(RecordType::Partner)};
        };
        auto before = counts();
        auto* s = ctx->create<Student>();
        // Creating a student raises the student count only.
        QVERIFY(counts().first > before.first);
        QCOMPARE(counts().second, before.second);
        QVERIFY(ctx->save());
        before = counts();
        QVERIFY(ctx->save()); // saving changes nothing
        QCOMPARE(counts(), before);
        s->setFirstName(QStringLiteral("A"));
        // An edit counts as a write of its type.
        QVERIFY(counts().first > before.first);
        before = counts();
        ctx->rollback(); // the first name goes back: every type may have changed
        QVERIFY(counts().first > before.first && counts().second > before.second);
        before = counts();
        // A remove counts as a write.
        ctx->remove(s);
        QVERIFY(counts().first > before.first);
    }

    void refusesFilesThatAreNotThisStore_data()
    {
        QTest::addColumn<QByteArray>("setupSql"); // empty: a text file
        QTest::addColumn<bool>("pendingWal");
        // The expected StoreError::Kind, kept as an int and compared after a cast.
        QTest::addColumn<int>("kind");
        // A database with someone else's table and a row.
        const QByteArray foreign("CREATE TABLE notes(x TEXT); INSERT INTO notes VALUES ('keep me');");
        // The store's metadata table with its format entry but schema version 2.0.0.
        const QByteArray otherVersion(
            "CREATE TABLE orvane_metadata(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "INSERT INTO orvane_metadata VALUES ('format', 'Orvane advising store');"
            "INSERT INTO orvane_metadata VALUES ('schemaVersion', '2.0.0');");
        // Plain text, not SQLite at all.
        QTest::newRow("text file") << QByteArray() << false << int(StoreError::Kind::NotAStore);
        // A valid SQLite file whose only change is its user_version.
        QTest::newRow("another application's empty database")
            << QByteArray("PRAGMA user_version=7;") << false << int(StoreError::Kind::NotAStore);
        QTest::newRow("another application's database")
            << foreign << false << int(StoreError::Kind::NotAStore);
        // The same data, held only in the -wal file, so refusing it must not check it into the
        // main file.
        QTest::newRow("another application's database, changes still in its WAL")
            << foreign << true << int(StoreError::Kind::NotAStore);
        QTest::newRow("another schema version")
            << otherVersion << false << int(StoreError::Kind::WrongVersion);
        // A version refusal where the metadata is still in the WAL.
        QTest::newRow("another schema version, changes still in its WAL")
            << otherVersion << true << int(StoreError::Kind::WrongVersion);
    }

    void refusesFilesThatAreNotThisStore()
    {
        QFETCH(QByteArray, setupSql);
        QFETCH(bool, pendingWal);
        QFETCH(int, kind);
        TempStore store;
        if (setupSql.isEmpty()) {
            // Written directly, without SQLite.
            QFile f(store.path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("These are my notes, not a database.\n");
        } else {
            // Our stores carry our mark from their creation; a file without it is another's.
            if (kind == int(StoreError::Kind::WrongVersion))
                QVERIFY(execSql(store.path(), "PRAGMA application_id=1330796110;"));
            // Writes the case's tables after any mark, leaving them in the WAL when pendingWal is
            // set.
            QVERIFY(execSql(store.path(), setupSql.constData(), pendingWal));
        }
        const QString wal = store.path() + QStringLiteral("-wal");
        // Confirms the setup: the -wal file holds data exactly in the pending-WAL cases.
        QCOMPARE(QFileInfo(wal).size() > 0, pendingWal);
        // Hashes of both files. A missing -wal hashes to empty.
        const QByteArray before = fileHash(store.path()), walBefore = fileHash(wal);
        // Opened directly by path rather than through TempStore.
        auto opened = ModelContext::open(store.path());
        QVERIFY(!opened);
        QCOMPARE(int(opened.error().kind), kind);
        QVERIFY(!opened.error().text().isEmpty());
        // The message names the file with native separators.
        QVERIFY(opened.error().text().contains(QDir::toNativeSeparators(store.path())));
        // Neither the file nor its WAL changed, so the refused open did no checkpoint or other
        // write.
        QCOMPARE(fileHash(store.path()), before);
        QCOMPARE(fileHash(wal), walBefore);
        if (kind == int(StoreError::Kind::WrongVersion))
            QVERIFY(opened.error().text().contains(u"2.0.0"));
    }

    // A store of ours whose metadata was tampered with: its pages are sound, so it is not called
    // damaged, and what it records as its version is shown only when it is a version.
    void refusalsOfATamperedStoreSayWhatItIs_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QString>("message"); // %1: the store's path
        const QString notOurs =
            QStringLiteral("The file at “%1” is not an Orvane data store. It has been left as it is.");
        const QString unknownVersion =
            QStringLiteral("The data store at “%1” does not record a version that Orvane knows; this "
                           "version of Orvane opens version 1.0.0. It has been left as it is.");
        // Builds an UPDATE whose value is a SQL expression, so control characters and long values
        // can be made inside SQLite.
        const auto version = [](const QByteArray& value) -> QByteArray {
            return "UPDATE orvane_metadata SET value = " + value + " WHERE key = 'schemaVersion';";
        };
        // Without the metadata table, the file is not recognised as a store at all.
        QTest::newRow("metadata table dropped") << QByteArray("DROP TABLE orvane_metadata;") << notOurs;
        // A table of that name with the wrong columns counts the same as a missing one.
        QTest::newRow("metadata table of another shape")
            << QByteArray("DROP TABLE orvane_metadata; CREATE TABLE orvane_metadata(x);") << notOurs;
        // A well-formed version is shown in the message.
        QTest::newRow("another version")
            << version("'2.0.0'")
            << QStringLiteral(
                   "The data store at “%1” has version 2.0.0; this version of Orvane opens version "
                   "1.0.0. It has been left as it is.");
        QTest::newRow("no version recorded")
            << QByteArray("DELETE FROM orvane_metadata WHERE key = 'schemaVersion';") << unknownVersion;
        // Control characters, including escape, hide the value behind the generic message.
        QTest::newRow("version with control characters")
            << version("'1.0' || char(1) || char(27) || '[2J0'") << unknownVersion;
        QTest::newRow("version with a NUL") << version("'1.0.0' || char(0) || 'hidden'") << unknownVersion;
        // hex(zeroblob(50000)) gives 100,000 zeros, and replace turns them into 100,000 ones.
        QTest::newRow("version of 100,000 characters")
            << version("replace(hex(zeroblob(50000)), '0', '1')") << unknownVersion;
        // char(65279) is U+FEFF, placed ahead of a valid version.
        QTest::newRow("version after a byte-order mark")
            << version("char(65279) || '1.0.0'") << unknownVersion;
        QTest::newRow("version with an empty part") << version("'1..0'") << unknownVersion;
        QTest::newRow("version with a space") << version("'1.0 .0'") << unknownVersion;
        // A label after the numbers still counts as a version, so it is shown.
        QTest::newRow("a later version with a label")
            << version("'1.2.0-beta'")
            << QStringLiteral("The data store at “%1” has version 1.2.0-beta; this version of Orvane opens "
                              "version 1.0.0. It has been left as it is.");
    }

    void refusalsOfATamperedStoreSayWhatItIs()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QString, message);
        TempStore store;
        // Creates a sound store. The returned context ends with this statement, before the damage
        // is applied.
        QVERIFY(store.open());
        // Damage comes through a separate connection.
        QVERIFY(execSql(store.path(), damage.constData()));
        const QByteArray before = fileHash(store.path());
        auto opened = ModelContext::open(store.path());
        QVERIFY(!opened);
        // The exact refusal text, with the path filled in.
        QCOMPARE(opened.error().text(), message.arg(QDir::toNativeSeparators(store.path())));
        QCOMPARE(fileHash(store.path()), before);
        // The refusal leaves no -wal file behind.
        QVERIFY(!QFileInfo::exists(store.path() + QStringLiteral("-wal")));
    }

    // The first launch ran out of space after SQLite had written the file's header (marked as
    // ours) but before the tables were made: once space is free again, the store opens.
    void storeWhoseCreationWasCutShortOpensOnRetry()
    {
        TempStore store;
        // A file with a WAL header and the store's application id, but no tables.
        QVERIFY(execSql(store.path(), "PRAGMA journal_mode=WAL; PRAGMA application_id=1330796110;"));
        // The file exists and is not empty, as the cut-short creation left it.
        QVERIFY(QFileInfo(store.path()).size() > 0);
        QUuid id;
        {
            // Opens despite the missing tables and can save.
            auto ctx = store.open();
            QVERIFY(ctx);
            id = ctx->create<Student>()->id();
            QVERIFY(ctx->save());
        }
        // Reopened, the saved student is found, so the tables made on retry persisted.
        auto ctx = store.open();
        QVERIFY(ctx);
        QVERIFY(ctx->find<Student>(id));
    }

    void newStoreIsOwnerOnlyAndRecordsItsVersion()
    {
        QTemporaryDir dir;
        // Folders that don't exist yet, which open must create.
        const QString path = dir.filePath(QStringLiteral("nested/folder/default.store"));
        {
            // Ends at the brace, so the raw checks below see a closed file.
            auto opened = ModelContext::open(path);
            QVERIFY(opened);
        }
        // The new file gives the group and others neither read nor write access.
        QCOMPARE(QFile::permissions(path) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        // The recorded schema version must equal ModelContext::schemaVersion().
        sqlite3_prepare_v2(db, "SELECT value FROM orvane_metadata WHERE key = 'schemaVersion'", -1, &s,
                           nullptr);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                 ModelContext::schemaVersion());
        sqlite3_finalize(s);
        sqlite3_close(db);
        // The freshly made store passes its own checks on a second open.
        QVERIFY(ModelContext::open(path)); // and it reopens
    }
};

// Runs the tests under a core application without a GUI. The event loop it provides lets
// QTRY_COMPARE and qWait deliver the changed signal.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
