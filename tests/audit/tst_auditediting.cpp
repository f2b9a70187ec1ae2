// Keeping a student's course attempts and audit decisions by hand: the attempt draft's rules and
// its two transactions with their timing-review notes and restores, the decision form's rules and
// writes, and the audit following every save.

#include "audit/AcademicAttemptDraft.h"
#include "audit/AuditDecisionDraft.h"
#include "audit/DegreeAudit.h"
#include "model/Catalog.h"
#include "model/CourseRecords.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "model/TextRules.h"

#include "TamperedStore.h"
#include "TempStore.h"

#include <QTest>

namespace {

// Parses a literal into an exact Decimal, so that values such as "1.50" can be stored and compared
// numerically. Callers pass only text that parses.
Decimal dec(const char* text)
{
    return *Decimal::fromText(QString::fromLatin1(text));
}

// The line flagTimelineReview appends on the day of the edit (the tests' m_now).
QString todayNote(const QString& reason)
{
    return QStringLiteral("Mar 9, 2026: ") + reason;
}

// Error text that the context reports while setSaveFailureForTesting(true) is on. It is checked
// both bare and inside the editors' longer messages.
const QString refused = QStringLiteral("Couldn't save changes to the data store: The save was refused.");

} // namespace

// Needed so AdjustmentKind can be a data column in decisionValidation_data.
Q_DECLARE_METATYPE(AdjustmentKind)

class TestAuditEditing : public QObject {
    Q_OBJECT

private slots:
    // init gives each test its own temporary store and context, already seeded and saved.
    void init();
    // cleanup clears the raw pointers into the context first, then destroys the context before the
    // store it was opened from.
    void cleanup();

    void attemptValidation_data();
    void attemptValidation();
    void attemptWriting();
    void attemptSaveNotesAndStamps();
    void unchangedAttemptStoresAFieldSetInPlaceOfAnUnreadableOne();
    void failedAttemptSaveRestoresExactly();
    void failedAttemptDeleteKeepsIt();
    void catalogOptions();

    void decisionValidation_data();
    void decisionValidation();
    void decisionWriting();
    void decisionKeepsACourseThatCouldNotBeReadUnlessSet();
    void failedDecisionWritesAreUndone();
    void auditFollowsEverySave();

private:
    // Audits the student against everything currently in the context, so the tests can check the
    // effect of each save.
    DegreeAuditResult audit() const;

    std::unique_ptr<TempStore> m_store;
    // The context owns m_student, m_electives and every object the tests create. Those pointers
    // are valid only until cleanup.
    std::unique_ptr<ModelContext> m_ctx;
    Student* m_student = nullptr;
    RequirementGroup* m_electives = nullptr;
    // m_now is the edit time passed to every save, which makes the stamps and note prefixes
    // predictable.
    const QDateTime m_now{QDate(2026, 3, 9), QTime(10, 30)};
    // m_stamp is the baseline localModified. A test can then tell whether a save stamped the
    // student by comparing against it.
    const QDateTime m_stamp{QDate(2026, 1, 5), QTime(8, 0)};
};

// Seeds the 2025-2026 catalog: Core needs 1 item (VORN 5101), Electives needs 2 (VORN 6201, sort
// index 1), and a student in that year. The seed is saved, so each test starts with no pending
// changes.
void TestAuditEditing::init()
{
    m_store = std::make_unique<TempStore>();
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
    auto* core = m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5101"),
                                              QStringLiteral("Foundations"), Decimal(3));
    auto* elective = m_ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 6201"),
                                                  QStringLiteral("Clinical Data Systems"), Decimal(3));
    m_ctx
        ->create<RequirementGroup>(QStringLiteral("2025-2026"), QStringLiteral("No concentration"),
                                   QStringLiteral("Core"), 1, 0)
        ->setCourses({core});
    // m_electives is kept so decision tests can select it by id and check the audit row at index
    // 1.
    m_electives = m_ctx->create<RequirementGroup>(
        QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Electives"), 2, 1);
    m_electives->setCourses({elective});
    m_student = m_ctx->create<Student>();
    m_student->setCatalogYear(QStringLiteral("2025-2026"));
    m_student->setLocation(QStringLiteral("Marrisford"));
    m_student->setLocalModified(m_stamp);
    QVERIFY(m_ctx->save());
}

void TestAuditEditing::cleanup()
{
    m_student = nullptr;
    m_electives = nullptr;
    m_ctx.reset();
    m_store.reset();
}

// Every catalog course and group is passed in, so the audit also sees objects a test creates
// later.
DegreeAuditResult TestAuditEditing::audit() const
{
    return DegreeAudit::audit(*m_student, m_ctx->fetchOrEmpty<CatalogCourse>(),
                              m_ctx->fetchOrEmpty<RequirementGroup>());
}

// parsed is decimalText of parsedCredits(). It is empty when the credits do not parse, whatever
// the code holds.
void TestAuditEditing::attemptValidation_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("credits");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("parsed");

    const QString code = AcademicAttemptEditing::courseCodeMessage;
    const QString credits = AcademicAttemptEditing::creditsMessage;
    // A lower-case, unspaced code is accepted, and saving later normalises it to "VORN 5101".
    QTest::newRow("lower case without a blank") << "vorn5101"
                                                << "3" << QString() << "3";
    QTest::newRow("trailing letter") << "VORN 5101A"
                                     << "1.5" << QString() << "1.5";
    // A leading period is accepted and parses to 0.5.
    QTest::newRow("period and digits") << "VORN 5101"
                                       << ".5" << QString() << "0.5";
    QTest::newRow("blanks around credits") << "VORN 5101"
                                           << " 2 " << QString() << "2";
    // A valid code needs both letters and a number, in one piece.
    QTest::newRow("number only") << "5101"
                                 << "3" << code << "3";
    QTest::newRow("letters only") << "VORN"
                                  << "3" << code << "3";
    QTest::newRow("blank inside the number") << "VORN 51 01"
                                             << "3" << code << "3";
    QTest::newRow("hyphen") << "VORN-5101"
                            << "3" << code << "3";
    QTest::newRow("empty code") << ""
                                << "3" << code << "3";
    // Credits accept only digits with an optional period and digits after it. A comma, a sign,
    // words or an exponent are rejected.
    QTest::newRow("comma") << "VORN 5101"
                           << "1,5" << credits << "";
    QTest::newRow("period without digits") << "VORN 5101"
                                           << "1." << credits << "";
    QTest::newRow("negative") << "VORN 5101"
                              << "-1" << credits << "";
    QTest::newRow("words") << "VORN 5101"
                           << "3 credits" << credits << "";
    QTest::newRow("exponent") << "VORN 5101"
                              << "1e2" << credits << "";
    QTest::newRow("empty credits") << "VORN 5101"
                                   << "" << credits << "";
    // When both fields are wrong, only the code message is returned, so the code is checked first,
    // while the credits still fail to parse.
    QTest::newRow("both wrong shows the code") << "VORN"
                                               << "1,5" << code << "";
}

void TestAuditEditing::attemptValidation()
{
    QFETCH(QString, code);
    QFETCH(QString, credits);
    QFETCH(QString, message);
    QFETCH(QString, parsed);
    AcademicAttemptDraft draft;
    draft.code = code;
    draft.credits = credits;
    // value_or(QString()) lets valid drafts be compared against an empty expected message.
    QCOMPARE(draft.validationMessage().value_or(QString()), message);
    QCOMPARE(decimalText(draft.parsedCredits()), parsed);
}

// apply() trims the fields, normalises the code to upper case with one blank, upper-cases the
// grade and writes the parsed credits ".5" as "0.5". Notes are kept exactly as typed.
void TestAuditEditing::attemptWriting()
{
    AcademicAttemptDraft draft;
    draft.code = QStringLiteral(" vorn5101 ");
    draft.title = QStringLiteral("  Foundations \n");
    draft.term = QStringLiteral(" Fall 2026 ");
    draft.credits = QStringLiteral(".5");
    draft.status = CourseAttemptStatus::completed;
    draft.grade = QStringLiteral(" b+ ");
    draft.notes = QStringLiteral("  kept as typed ");
    // The attempt starts blank with 3 credits and planned, so every expected field shows that
    // apply() overwrote it.
    CourseAttempt attempt(QString(), QString(), QString(), Decimal(3), CourseAttemptStatus::planned);
    draft.apply(attempt, *draft.parsedCredits());
    QCOMPARE(AcademicAttemptDraft::of(&attempt),
             (AcademicAttemptDraft{"VORN 5101", "Foundations", "Fall 2026", "0.5",
                                   CourseAttemptStatus::completed, "B+", "  kept as typed "}));
    // written() predicts exactly what apply() would store without touching an attempt, which lets
    // save compare drafts with the stored state.
    QCOMPARE(draft.written(*draft.parsedCredits()), AcademicAttemptDraft::of(&attempt));
    // A draft made from no attempt is blank apart from 3 credits and planned.
    QCOMPARE(AcademicAttemptDraft::of(nullptr),
             (AcademicAttemptDraft{"", "", "", "3", CourseAttemptStatus::planned, "", ""}));
}

void TestAuditEditing::attemptSaveNotesAndStamps()
{
    using namespace AcademicAttemptEditing;
    AcademicAttemptDraft draft;
    draft.code = QStringLiteral("vorn5101");
    draft.term = QStringLiteral("Fall 2025");
    draft.status = CourseAttemptStatus::completed;
    draft.grade = QStringLiteral("A");

    // Adding always notes the timing.
    QCOMPARE(*save(*m_ctx, *m_student, nullptr, draft, m_now), SaveOutcome::saved);
    QCOMPARE(m_student->courseAttempts().size(), 1);
    CourseAttempt* attempt = m_student->courseAttempts().first();
    QCOMPARE(attempt->courseCode(), QStringLiteral("VORN 5101"));
    const QString added =
        todayNote(QStringLiteral("Course attempt VORN 5101 added; review graduation and placement timing."));
    QCOMPARE(m_student->timelineReviewReason(), added);
    QVERIFY(!m_ctx->hasChanges());

    // Nothing but blanks and the code's case: nothing written, saved or stamped.
    m_student->setLocalModified(m_stamp);
    QVERIFY(m_ctx->save());
    AcademicAttemptDraft same = AcademicAttemptDraft::of(attempt);
    same.code = QStringLiteral("vorn 5101");
    same.term = QStringLiteral(" Fall 2025 ");
    // The draft differs only in case and blanks, so it is written the same as the stored attempt.
    // The save reports unchanged and writes nothing.
    QCOMPARE(*save(*m_ctx, *m_student, attempt, same, m_now), SaveOutcome::unchanged);
    QVERIFY(!m_ctx->hasChanges());
    QCOMPARE(m_student->localModified(), m_stamp);

    // Title, grade or notes only: stamped, no note.
    same.grade = QStringLiteral("a-");
    same.title = QStringLiteral("Foundations");
    // A grade or title change is saved and stamped at m_now, but leaves the timeline note as it
    // was.
    QCOMPARE(*save(*m_ctx, *m_student, attempt, same, m_now), SaveOutcome::saved);
    QCOMPARE(attempt->grade(), QStringLiteral("A-"));
    QCOMPARE(m_student->localModified(), m_now);
    QCOMPARE(m_student->timelineReviewReason(), added);

    // A grade stored in lower case is written back upper-cased, stamped without a note.
    attempt->setGrade(QStringLiteral("b+"));
    QVERIFY(m_ctx->save());
    QCOMPARE(*save(*m_ctx, *m_student, attempt, AcademicAttemptDraft::of(attempt), m_now.addDays(1)),
             SaveOutcome::saved);
    QCOMPARE(attempt->grade(), QStringLiteral("B+"));
    QCOMPARE(m_student->localModified(), m_now.addDays(1));
    QCOMPARE(m_student->timelineReviewReason(), added);

    // Credits compared as numbers: 3.0 is no change; a new term is.
    AcademicAttemptDraft moved = AcademicAttemptDraft::of(attempt);
    // Credits are compared as numbers: "3.0" equals the stored 3, so the save reports unchanged.
    moved.credits = QStringLiteral("3.0");
    QCOMPARE(*save(*m_ctx, *m_student, attempt, moved, m_now), SaveOutcome::unchanged);
    // A term change adds a second dated note line after a newline, keeping the earlier line.
    moved.term = QStringLiteral("Spring 2026");
    QCOMPARE(*save(*m_ctx, *m_student, attempt, moved, m_now), SaveOutcome::saved);
    QCOMPARE(m_student->timelineReviewReason(),
             added + u'\n' +
                 todayNote(QStringLiteral(
                     "Course attempt VORN 5101 changed; review graduation and placement timing.")));

    // An invalid draft writes nothing.
    moved.code = QStringLiteral("VORN");
    // An invalid draft returns the validation text as its error before anything is written.
    QCOMPARE(save(*m_ctx, *m_student, attempt, moved, m_now).error().text(), courseCodeMessage);
    QVERIFY(!m_ctx->hasChanges());
}

// Credits stored with more digits than are kept show as "3": the draft the advisor saves with
// "3" typed there equals the attempt, yet once the context is asked to write the credits (as the
// sheet asks for a field the advisor set), the save goes through and stores them.
void TestAuditEditing::unchangedAttemptStoresAFieldSetInPlaceOfAnUnreadableOne()
{
    // The tampered store holds one student with one attempt, which are fetched below as element 0
    // of each type.
    TamperedStore store;
    QVERIFY(store.make());
    // The credits are stored with more digits than Decimal keeps, so the context marks the field
    // as unreadable and the draft shows it rounded to "3".
    QVERIFY(store.tamper("UPDATE CourseAttempt SET credits = '3.0000000000000000000000000000000000001'"));
    // The raw stored bytes are kept so the test can prove the unchanged save left them alone.
    const QByteArray tampered = store.stored("SELECT credits FROM CourseAttempt");
    const auto ctx = store.open();
    QVERIFY(ctx);
    Student* ada = ctx->fetchOrEmpty<Student>().value(0);
    CourseAttempt* attempt = ctx->fetchOrEmpty<CourseAttempt>().value(0);
    QVERIFY(ada && attempt);
    const QDateTime stamp = ada->localModified();
    const QString note = ada->timelineReviewReason();
    const AcademicAttemptDraft draft = AcademicAttemptDraft::of(attempt);
    QCOMPARE(draft.credits, QStringLiteral("3"));

    // Nothing asked: nothing written, nothing stamped.
    QCOMPARE(*AcademicAttemptEditing::save(*ctx, *ada, attempt, draft, m_now),
             AcademicAttemptEditing::SaveOutcome::unchanged);
    QVERIFY(!ctx->hasChanges());
    QCOMPARE(store.stored("SELECT credits FROM CourseAttempt"), tampered);

    // Asked: stored as shown, the student stamped; the credits shown did not change, so the
    // timing is not flagged.
    ctx->writeAtNextSave(attempt, "credits");
    QCOMPARE(*AcademicAttemptEditing::save(*ctx, *ada, attempt, draft, m_now),
             AcademicAttemptEditing::SaveOutcome::saved);
    // After the forced write the stored credits are exactly "3" and no unreadable field remains.
    // The timing note is unchanged because the credits shown did not change.
    QCOMPARE(store.stored("SELECT credits FROM CourseAttempt"), QByteArray("3"));
    QVERIFY(!ctx->hasUnreadableFields());
    QCOMPARE(ada->localModified(), m_now);
    QVERIFY(ada->localModified() != stamp);
    QCOMPARE(ada->timelineReviewReason(), note);
}

void TestAuditEditing::failedAttemptSaveRestoresExactly()
{
    using namespace AcademicAttemptEditing;
    // Stored values that the editor would not write itself: an unnormalised code, a lower-case
    // grade, untrimmed title.
    auto* attempt = m_ctx->create<CourseAttempt>(QString(), QString(), QStringLiteral("Fall 2025"),
                                                 dec("1.50"), CourseAttemptStatus::inProgress);
    attempt->setCourseCode(QStringLiteral("vorn5101"));
    attempt->setCourseTitle(QStringLiteral(" Foundations "));
    attempt->setGrade(QStringLiteral("b+"));
    attempt->setNotes(QStringLiteral("note"));
    attempt->setStudent(m_student);
    // An existing note and stamp let the test check that both are restored, not cleared.
    m_student->setTimelineReviewReason(QStringLiteral("Jan 5, 2026: earlier"));
    QVERIFY(m_ctx->save());
    const AcademicAttemptDraft stored = AcademicAttemptDraft::of(attempt);
    // An unrelated change waits for a save of its own.
    auto* other = m_ctx->create<Student>();
    other->setFirstName(QStringLiteral("Pending"));

    AcademicAttemptDraft changed = stored;
    changed.term = QStringLiteral("Spring 2026");
    changed.credits = QStringLiteral("4");
    changed.status = CourseAttemptStatus::completed;
    changed.notes = QStringLiteral("new note");
    // Every save now fails, so the editor has to undo its own writes.
    m_ctx->setSaveFailureForTesting(true);
    const auto failed = save(*m_ctx, *m_student, attempt, changed, m_now);
    QVERIFY(!failed);
    QCOMPARE(failed.error().text(),
             QStringLiteral("Could not save the course attempt: ") + refused +
                 QStringLiteral(" Your draft is retained for retry. This attempt and its timeline "
                                "metadata were restored; unrelated pending changes were not rolled "
                                "back."));
    // The attempt is back to exactly its stored fields. Its credits compare equal to 1.5 as
    // numbers.
    QCOMPARE(AcademicAttemptDraft::of(attempt), stored);
    QCOMPARE(attempt->credits(), dec("1.5"));
    QCOMPARE(m_student->timelineReviewReason(), QStringLiteral("Jan 5, 2026: earlier"));
    QCOMPARE(m_student->localModified(), m_stamp);
    QVERIFY(!other->isDeleted());
    QCOMPARE(other->firstName(), QStringLiteral("Pending"));

    // A new attempt that could not be saved leaves no trace; the retry adds exactly one.
    AcademicAttemptDraft fresh;
    fresh.code = QStringLiteral("VORN 6201");
    QVERIFY(!save(*m_ctx, *m_student, nullptr, fresh, m_now));
    QCOMPARE(m_student->courseAttempts(), QList<CourseAttempt*>{attempt});
    QCOMPARE(m_ctx->fetchOrEmpty<CourseAttempt>().size(), 1);
    m_ctx->setSaveFailureForTesting(false);
    // With failures off, the same draft adds exactly one attempt.
    QVERIFY(save(*m_ctx, *m_student, nullptr, fresh, m_now));
    QCOMPARE(m_ctx->fetchOrEmpty<CourseAttempt>().size(), 2);
    QCOMPARE(m_student->courseAttempts().size(), 2);
}

void TestAuditEditing::failedAttemptDeleteKeepsIt()
{
    auto* attempt = m_ctx->create<CourseAttempt>(QStringLiteral("VORN 5101"), QString(), QString(),
                                                 Decimal(3), CourseAttemptStatus::planned);
    attempt->setStudent(m_student);
    // An attempt with an empty code is removed below. Its removal note names no course.
    auto* unnamed = m_ctx->create<CourseAttempt>(QString(), QString(), QString(), Decimal(3),
                                                 CourseAttemptStatus::planned);
    unnamed->setStudent(m_student);
    QVERIFY(m_ctx->save());

    m_ctx->setSaveFailureForTesting(true);
    // The failed delete keeps the attempt linked to the student and adds no note. The student had
    // none, so the note stays empty and the stamp unchanged.
    const auto failed = AcademicAttemptEditing::remove(*m_ctx, *m_student, *attempt, m_now);
    QCOMPARE(failed.error().text(), QStringLiteral("Could not delete the course attempt: ") + refused);
    QVERIFY(!attempt->isDeleted());
    QVERIFY(m_student->courseAttempts().contains(attempt));
    QCOMPARE(m_student->timelineReviewReason(), QString());
    QCOMPARE(m_student->localModified(), m_stamp);

    m_ctx->setSaveFailureForTesting(false);
    QVERIFY(AcademicAttemptEditing::remove(*m_ctx, *m_student, *unnamed, m_now));
    QVERIFY(unnamed->isDeleted());
    QCOMPARE(m_student->timelineReviewReason(),
             todayNote(QStringLiteral("Removed course attempt; review graduation and placement timing.")));
}

void TestAuditEditing::catalogOptions()
{
    // Each course gets 3 credits and no title, so fill() below has no title to copy.
    auto course = [this](const char* year, const char* code, Campus campus) {
        return m_ctx->create<CatalogCourse>(QString::fromLatin1(year), QString::fromLatin1(code), QString(),
                                            Decimal(3), campus);
    };
    auto* quellby = course("2025-2026", "VORN 6300", Campus::quellby);
    course("2025-2026", "VORN 6301", Campus::tovanne);
    auto* online = course("2025-2026", "VORN 6302", Campus::online);
    course("2024-2025", "VORN 6303", Campus::quellby);
    // A course with an unknown campus and an unrecognised raw campus text is still offered at the
    // Quellby location.
    auto* odd = course("2025-2026", "VORN 1000", Campus::unknown);
    odd->setCampusRaw(QStringLiteral("Main"));
    const QList<CatalogCourse*> catalog = m_ctx->fetchOrEmpty<CatalogCourse>();
    auto codes = [&](const Student& s) {
        QStringList out;
        for (const CatalogCourse* c : AcademicAttemptEditing::catalogOptions(s, catalog))
            out << c->courseCode();
        return out;
    };

    Student s;
    // The trailing blank in the catalog year still matches 2025-2026.
    s.setCatalogYear(QStringLiteral("2025-2026 "));
    s.setLocation(QStringLiteral("Quellby campus"));
    // Options are sorted by code and include the campus-less seeded courses and VORN 6300. The
    // other campuses and the 2024-2025 course are left out.
    QCOMPARE(codes(s), (QStringList{"VORN 1000", "VORN 5101", "VORN 6201", "VORN 6300"}));
    s.setLocation(QStringLiteral("Online"));
    QVERIFY(codes(s).contains(online->courseCode()) && !codes(s).contains(quellby->courseCode()));
    // With no catalog year, every year is offered for the campus, which adds the 2024-2025 VORN
    // 6303.
    s.setCatalogYear(QString());
    s.setLocation(QStringLiteral("Quellby"));
    QCOMPARE(codes(s), (QStringList{"VORN 1000", "VORN 5101", "VORN 6201", "VORN 6300", "VORN 6303"}));
    // When a year matches no catalog course, the whole catalog is offered, across campuses and
    // years.
    s.setCatalogYear(QStringLiteral("2030-2031"));
    QCOMPARE(codes(s).size(), catalog.size());

    AcademicAttemptDraft draft;
    draft.term = QStringLiteral("Fall 2026");
    draft.grade = QStringLiteral("A");
    // fill() takes the code and credits from the course and sets planned, while the draft's term
    // and grade are kept.
    AcademicAttemptEditing::fill(draft, *quellby);
    QCOMPARE(draft, (AcademicAttemptDraft{"VORN 6300", "", "Fall 2026", "3", CourseAttemptStatus::planned,
                                          "A", ""}));
}

void TestAuditEditing::decisionValidation_data()
{
    QTest::addColumn<AdjustmentKind>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("credits");
    QTest::addColumn<QString>("message");

    const QString course = AuditDecisionEditing::missingCourseMessage;
    const QString credits = AuditDecisionEditing::creditsMessage;
    using K = AdjustmentKind;
    // Transfer credit, substitution and allocation all need a source course. A blank or
    // whitespace-only source gets the missing-course message.
    QTest::newRow("new transfer credit") << K::transferCredit << ""
                                         << "3" << course;
    QTest::newRow("blank course") << K::substitution << "  \n"
                                  << "3" << course;
    QTest::newRow("allocation needs a course") << K::allocation << ""
                                               << "" << course;
    // An exemption needs no course, and its credits are not checked.
    QTest::newRow("exemption needs nothing") << K::exemption << ""
                                             << "junk" << QString();
    QTest::newRow("blanks around credits") << K::transferCredit << "HIM 500"
                                           << " 2 " << QString();
    QTest::newRow("period and digits") << K::transferCredit << "HIM 500"
                                       << ".5" << QString();
    // Each bad credit text gets its own row, named after the text. "+1" is rejected just like
    // "-1".
    for (const char* bad : {"1,5", "1.", "-1", "+1", "1e2", ""})
        QTest::newRow(qPrintable(QStringLiteral("credits '%1'").arg(QString::fromLatin1(bad))))
            << K::transferCredit << "HIM 500" << QString::fromLatin1(bad) << credits;
    // Credits are checked only for transfer credit, so a substitution accepts any text there.
    QTest::newRow("substitution ignores credits") << K::substitution << "VORN 5101"
                                                  << "junk" << QString();
}

void TestAuditEditing::decisionValidation()
{
    QFETCH(AdjustmentKind, kind);
    QFETCH(QString, source);
    QFETCH(QString, credits);
    QFETCH(QString, message);
    AuditDecisionDraft form;
    form.kind = kind;
    form.sourceCourse = source;
    form.creditsText = credits;
    QCOMPARE(form.validationMessage().value_or(QString()), message);
}

void TestAuditEditing::decisionWriting()
{
    using namespace AuditDecisionEditing;
    // Only the student's catalog-year groups are offered, in sort order, so Electives (index 1)
    // comes last.
    const QList<RequirementGroup*> offered =
        availableGroups(*m_student, m_ctx->fetchOrEmpty<RequirementGroup>());
    QCOMPARE(offered.size(), 2);
    QCOMPARE(offered.last(), m_electives);

    // A new decision: transfer credit, no group, "3", pending, undated, decided by the advisor.
    AuditDecisionDraft form = AuditDecisionDraft::of(nullptr, QStringLiteral("R. Okafor"));
    QCOMPARE(form.decidedBy, QStringLiteral("R. Okafor"));
    QCOMPARE(form.creditsText, QStringLiteral("3"));
    QVERIFY(!form.selectedGroupID && !form.decisionDate);

    // Approving dates it today; going back to pending keeps the date.
    const QDateTime today(QDate(2026, 3, 9), QTime(0, 0));
    // Approving sets the date passed in. Going back to pending keeps the first date and ignores
    // the later time.
    form.setDecision(DecisionStatus::approved, today);
    QCOMPARE(form.decisionDate, std::optional(today));
    form.setDecision(DecisionStatus::pending, today.addDays(5));
    QCOMPARE(form.decisionDate, std::optional(today));

    // The transfer source is trimmed only at its ends; blanks inside it are kept.
    form.sourceCourse = QStringLiteral("  HIM 500   Data  Systems ");
    form.selectedGroupID = m_electives->id();
    // A decidedBy of only blanks is stored empty, while the rationale keeps its blanks and
    // newline.
    form.decidedBy = QStringLiteral("   ");
    form.rationale = QStringLiteral("  as typed\n");
    // A null decision means add. The save links the decision to the student, stamps at m_now and
    // commits.
    QVERIFY(save(*m_ctx, *m_student, nullptr, form, offered, m_now));
    QCOMPARE(m_student->auditAdjustments().size(), 1);
    AuditAdjustment* d = m_student->auditAdjustments().first();
    QCOMPARE(d->sourceCourse(), QStringLiteral("HIM 500   Data  Systems"));
    QCOMPARE(d->credits(), Decimal(3));
    QCOMPARE(d->group(), m_electives);
    QCOMPARE(d->decidedBy(), QString());
    QCOMPARE(d->rationale(), QStringLiteral("  as typed\n"));
    QCOMPARE(m_student->localModified(), m_now);
    QVERIFY(!m_ctx->hasChanges());

    // As an exemption it stores no credits, whatever the field holds; as a substitution the code
    // is normalised.
    AuditDecisionDraft edit = AuditDecisionDraft::of(d, QStringLiteral("ignored"));
    QCOMPARE(edit.decidedBy, QString());
    edit.kind = AdjustmentKind::exemption;
    edit.creditsText = QStringLiteral("9");
    // Switching to exemption stores 0 credits even though the field holds "9".
    QVERIFY(save(*m_ctx, *m_student, d, edit, offered, m_now));
    QCOMPARE(d->credits(), Decimal(0));
    edit.kind = AdjustmentKind::substitution;
    // Switching to substitution normalises the source like an attempt code.
    edit.sourceCourse = QStringLiteral(" vorn5101 ");
    QVERIFY(save(*m_ctx, *m_student, d, edit, offered, m_now));
    QCOMPARE(d->sourceCourse(), QStringLiteral("VORN 5101"));

    // A group of another catalog year is not offered: the editor says so, and the save drops it.
    auto* older = m_ctx->create<RequirementGroup>(
        QStringLiteral("2024-2025"), QStringLiteral("No concentration"), QStringLiteral("Electives"), 2, 0);
    d->setGroup(older);
    QVERIFY(m_ctx->save());
    // The note names the stray group with its year and concentration. A null decision gives no
    // note.
    QVERIFY(groupOutsideCatalogNote(d, offered)
                .contains(QStringLiteral("“Electives” (2024-2025, No concentration)")));
    QCOMPARE(groupOutsideCatalogNote(nullptr, offered), QString());
    AuditDecisionDraft kept = AuditDecisionDraft::of(d, QString());
    // The draft keeps the stray group's id, but the group is not among those offered, so the save
    // clears it.
    QCOMPARE(kept.selectedGroupID, std::optional(older->id()));
    QVERIFY(save(*m_ctx, *m_student, d, kept, offered, m_now));
    QCOMPARE(d->group(), nullptr);

    // Attempt codes for "Pick attempt": normalised, once each, sorted; empty codes dropped.
    for (const char* code : {"vorn6201", "VORN 5101", "", "VORN 6201"}) {
        auto* a = m_ctx->create<CourseAttempt>(QString(), QString(), QString(), Decimal(3),
                                               CourseAttemptStatus::planned);
        a->setCourseCode(QString::fromLatin1(code));
        a->setStudent(m_student);
    }
    QCOMPARE(attemptCodes(*m_student), (QStringList{"VORN 5101", "VORN 6201"}));
}

// A substitution's course whose stored text could not be read is kept while another field is
// edited, though the text shown in its place would be normalised into another; once the context is
// asked to write it (as the sheet asks for a field the advisor set), it is stored normalised.
void TestAuditEditing::decisionKeepsACourseThatCouldNotBeReadUnlessSet()
{
    using namespace AuditDecisionEditing;
    // The decision is written in a context that is closed at the end of the block, so the tamper
    // and the reopen below see only stored data.
    TamperedStore store;
    QVERIFY(store.make());
    {
        const auto ctx = store.open();
        QVERIFY(ctx);
        auto* decision = ctx->create<AuditAdjustment>(AdjustmentKind::substitution);
        decision->setStudent(ctx->fetchOrEmpty<Student>().value(0));
        decision->setSourceCourse(QStringLiteral("VORN 5101"));
        QVERIFY(ctx->save());
    }
    // The stored source course is replaced with bytes the context cannot read as text, which makes
    // the field unreadable on the next open.
    QVERIFY(store.tamper("UPDATE AuditAdjustment SET sourceCourse = CAST(X'4C6F7680616365' AS TEXT)"));
    // Reads the raw stored bytes, without going through the context.
    const auto course = [&] { return store.stored("SELECT sourceCourse FROM AuditAdjustment"); };
    const QByteArray tampered = course();
    const auto ctx = store.open();
    QVERIFY(ctx);
    Student* ada = ctx->fetchOrEmpty<Student>().value(0);
    AuditAdjustment* decision = ctx->fetchOrEmpty<AuditAdjustment>().value(0);
    QVERIFY(ada && decision);
    const QList<RequirementGroup*> offered = availableGroups(*ada, ctx->fetchOrEmpty<RequirementGroup>());

    AuditDecisionDraft form = AuditDecisionDraft::of(decision, QString());
    form.rationale = QStringLiteral("Approved by the chair");
    // Saving a rationale edit leaves the unreadable course bytes untouched, although the text
    // shown for them would normalise differently.
    QVERIFY(save(*ctx, *ada, decision, form, offered, m_now));
    QCOMPARE(course(), tampered);
    QCOMPARE(store.stored("SELECT rationale FROM AuditAdjustment"), QByteArray("Approved by the chair"));

    // Once asked, the save stores the normalised form of the text shown, and the field stops being
    // unreadable.
    ctx->writeAtNextSave(decision, "sourceCourse");
    QVERIFY(save(*ctx, *ada, decision, form, offered, m_now));
    QCOMPARE(course(), QByteArray("LOV \xEF\xBF\xBD"
                                  "ACE"));
    QVERIFY(!ctx->hasUnreadableFields());
}

void TestAuditEditing::failedDecisionWritesAreUndone()
{
    using namespace AuditDecisionEditing;
    const QList<RequirementGroup*> offered =
        availableGroups(*m_student, m_ctx->fetchOrEmpty<RequirementGroup>());
    // A default form is transfer credit with 3 credits, so "HIM 500" is enough for it to validate.
    AuditDecisionDraft form;
    form.sourceCourse = QStringLiteral("HIM 500");
    QVERIFY(save(*m_ctx, *m_student, nullptr, form, offered, m_now));
    AuditAdjustment* d = m_student->auditAdjustments().first();
    // The stamp is reset and saved so the failed writes below can be checked against it.
    m_student->setLocalModified(m_stamp);
    QVERIFY(m_ctx->save());

    m_ctx->setSaveFailureForTesting(true);
    AuditDecisionDraft changed = AuditDecisionDraft::of(d, QString());
    changed.creditsText = QStringLiteral("6");
    // Decision errors are just the context's text, with no editor prefix. The credits go back to
    // 3.
    QCOMPARE(save(*m_ctx, *m_student, d, changed, offered, m_now).error().text(), refused);
    QCOMPARE(d->credits(), Decimal(3));
    // A failed add leaves the student's decisions as they were.
    QVERIFY(!save(*m_ctx, *m_student, nullptr, form, offered, m_now));
    QCOMPARE(m_student->auditAdjustments(), QList<AuditAdjustment*>{d});
    QCOMPARE(m_student->localModified(), m_stamp);

    // A failed remove keeps the decision linked and undeleted and leaves the stamp alone.
    QCOMPARE(remove(*m_ctx, *m_student, *d, m_now).error().text(), refused);
    QVERIFY(!d->isDeleted());
    QCOMPARE(m_student->auditAdjustments(), QList<AuditAdjustment*>{d});
    QCOMPARE(m_student->localModified(), m_stamp);
    // No changes are left pending, so every failed write was fully undone.
    QVERIFY(!m_ctx->hasChanges());
}

// Each save changes what the audit reports at once.
void TestAuditEditing::auditFollowsEverySave()
{
    const QList<RequirementGroup*> offered =
        AuditDecisionEditing::availableGroups(*m_student, m_ctx->fetchOrEmpty<RequirementGroup>());
    // With no attempts or decisions, nothing is completed.
    QCOMPARE(audit().completedCredits, Decimal(0));

    AcademicAttemptDraft draft;
    draft.code = QStringLiteral("VORN 5101");
    draft.status = CourseAttemptStatus::completed;
    draft.grade = QStringLiteral("A");
    QVERIFY(AcademicAttemptEditing::save(*m_ctx, *m_student, nullptr, draft, m_now));
    QCOMPARE(audit().completedCredits, Decimal(3));
    CourseAttempt* attempt = m_student->courseAttempts().first();
    // Saving the same attempt as planned moves its 3 credits from completed to planned.
    draft.status = CourseAttemptStatus::planned;
    QVERIFY(AcademicAttemptEditing::save(*m_ctx, *m_student, attempt, draft, m_now));
    QCOMPARE(audit().completedCredits, Decimal(0));
    QCOMPARE(audit().plannedCredits, Decimal(3));

    // Approved transfer credit counts toward its requirement; denied does not.
    AuditDecisionDraft form;
    form.sourceCourse = QStringLiteral("HIM 500");
    form.selectedGroupID = m_electives->id();
    form.setDecision(DecisionStatus::approved, m_now);
    QVERIFY(AuditDecisionEditing::save(*m_ctx, *m_student, nullptr, form, offered, m_now));
    AuditAdjustment* d = m_student->auditAdjustments().first();
    DegreeAuditResult r = audit();
    QCOMPARE(r.completedCredits, Decimal(3));
    // Index 1 is Electives, because its sort index comes after Core's.
    QCOMPARE(r.requirements.at(1).items.first().label, QStringLiteral("Transfer: HIM 500"));

    // Saving the same decision as denied removes its item and its credits at once.
    form.decision = DecisionStatus::denied;
    QVERIFY(AuditDecisionEditing::save(*m_ctx, *m_student, d, form, offered, m_now));
    r = audit();
    QCOMPARE(r.completedCredits, Decimal(0));
    QVERIFY(r.requirements.at(1).items.isEmpty());

    form.decision = DecisionStatus::approved;
    QVERIFY(AuditDecisionEditing::save(*m_ctx, *m_student, d, form, offered, m_now));
    QCOMPARE(audit().completedCredits, Decimal(3));
    // Removing the re-approved decision drops the 3 credits again. Removing the planned attempt
    // then clears the planned total.
    QVERIFY(AuditDecisionEditing::remove(*m_ctx, *m_student, *d, m_now));
    QCOMPARE(audit().completedCredits, Decimal(0));

    QVERIFY(AcademicAttemptEditing::remove(*m_ctx, *m_student, *attempt, m_now));
    QCOMPARE(audit().plannedCredits, Decimal(0));
}

// The tests need no GUI, so a plain core application runs them.
QTEST_GUILESS_MAIN(TestAuditEditing)
#include "tst_auditediting.moc"
