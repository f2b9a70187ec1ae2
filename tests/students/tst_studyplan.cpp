/*
 * Tests the study-plan rules and editing for one student: ordering of planned terms and leave
 * periods, date texts, leave-draft validation and whether a leave pauses monitoring, the term
 * prefilled for a new draft, and the save and remove operations of PlannedTermEditing and
 * LeaveEditing together with markTimelineReviewed. init gives each test a fresh TempStore, an open
 * context and a saved Student, and cleanup releases them in reverse order so the context closes
 * before its store. The editing tests check the dated note appended to the student's timeline
 * review reason and the localModified stamp. They also force save failures with
 * setSaveFailureForTesting to check that objects, note and stamp are restored. Several tests
 * reopen the store to prove what was and was not persisted.
 */
#include "students/StudyPlanEditing.h"

#include "TempStore.h"
#include "model/Student.h"
#include "model/StudyPlan.h"
#include "model/TimelineReview.h"

#include <QtTest>

namespace {

// Hour and minute default to midnight.
QDateTime day(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The moment the planned-term edits are made, and the day their notes name.
const QDateTime editedAt = day(2026, 3, 2, 10);

// The date text notes written at editedAt begin with, in StudyPlan::dateText's "Mon d, yyyy" form.
QString today()
{
    return QStringLiteral("Mar 2, 2026");
}

// The last twelve hex digits are n, zero-padded, so tests can set ids by number; for the small n
// used here ids rank in the order of n, and the last character of the string is n's last digit.
QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Renders each term as its title, '#', and the last character of its id, the form the expected
// lists in plannedTermOrder_data use.
QStringList termTexts(const QList<PlannedTerm*>& terms)
{
    QStringList out;
    for (const auto* t : terms)
        out << t->term() + u'#' + t->id().toString(QUuid::WithoutBraces).right(1);
    return out;
}

} // namespace

// init and cleanup run around every test function, so no test sees objects another one made.
class TestStudyPlan : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plannedTermOrder_data();
    void plannedTermOrder();
    void leavePeriodOrder();
    void dateTexts();

    void leaveValidation_data();
    void leaveValidation();
    void pausesMonitoring_data();
    void pausesMonitoring();
    void rulesReadingAnUnknownDateAreNotJudged();

    void newTermPrefill_data();
    void newTermPrefill();
    void addTermTrimsAndNotes();
    void resavingUnchangedTermStillNotes();
    void removeTermNotesLabel_data();
    void removeTermNotesLabel();
    void failedTermSaveUndoesEverything();
    void failedTermRemoveRestores();

    void leaveNote_data();
    void leaveNote();
    void resavingUnchangedLeaveChangesNothing();
    void failedLeaveSaveUndoesEverything();
    void invalidLeaveDraftWritesNothing();
    void deleteLeaveAddsNoNote();

    void markReviewed();

private:
    // Owns the temporary store and is reset only after the context opened on it.
    std::unique_ptr<TempStore> m_store;
    // Tests reset and reopen this context to read back what actually reached the store.
    std::unique_ptr<ModelContext> m_ctx;
    // Owned by m_ctx; it must be set to null before the context is reset, or it would dangle.
    Student* m_student = nullptr;
};

void TestStudyPlan::init()
{
    // The student is saved at once, so each test starts with nothing pending and with a stored
    // localModified stamp to compare against.
    m_store = std::make_unique<TempStore>();
    m_ctx = m_store->open();
    QVERIFY(m_ctx);
    m_student = m_ctx->create<Student>();
    QVERIFY(m_ctx->save());
}

void TestStudyPlan::cleanup()
{
    // Released in reverse order of creation: pointer, then context, then store.
    m_student = nullptr;
    m_ctx.reset();
    m_store.reset();
}

// Each term is "text|yyyy-MM-dd or empty|id number"; the expected order names "text#last id digit".
void TestStudyPlan::plannedTermOrder_data()
{
    // Dated terms sort by start date ascending, and undated ones come after them; undated titles
    // compare numerically ("Term 2" before "Term 10") and ignoring case; equal date and title fall
    // back to id order.
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("dated by date, undated last")
        << QStringList{"A|2026-01-12|1", "B|2025-09-01|2", "C||3"} << QStringList{"B#2", "A#1", "C#3"};
    QTest::newRow("undated by numeric title")
        << QStringList{"Term 10||1", "Term 2||2"} << QStringList{"Term 2#2", "Term 10#1"};
    QTest::newRow("title ignores case")
        << QStringList{"fall 2026||1", "Fall 2025||2"} << QStringList{"Fall 2025#2", "fall 2026#1"};
    QTest::newRow("same date and title by id")
        << QStringList{"Fall|2026-09-01|9", "Fall|2026-09-01|3"} << QStringList{"Fall#3", "Fall#9"};
}

void TestStudyPlan::plannedTermOrder()
{
    QFETCH(QStringList, terms);
    QFETCH(QStringList, expected);
    for (const QString& spec : terms) {
        // An empty middle field leaves start empty; otherwise the date's start of day is used.
        // Every term is full time, so only date, title and id decide the order.
        const QStringList parts = spec.split(u'|');
        std::optional<QDateTime> start;
        if (!parts[1].isEmpty())
            start = QDate::fromString(parts[1], Qt::ISODate).startOfDay();
        auto* term = m_ctx->create<PlannedTerm>(parts[0], start, StudyPace::fullTime);
        // Ids are set after creation so the tie-break row controls which term comes first.
        term->setId(uuid(parts[2].toInt()));
        term->setStudent(m_student);
    }
    QCOMPARE(termTexts(StudyPlan::sortedPlannedTerms(*m_student)), expected);
}

// Leave periods sort by requested date, newest first, and the two requested the same day by id
// ascending, so uuid(2) comes before uuid(5), then the older dates follow.
void TestStudyPlan::leavePeriodOrder()
{
    const std::pair<QDateTime, int> specs[] = {
        {day(2026, 1, 10), 1}, {day(2026, 3, 3), 5}, {day(2026, 3, 3), 2}, {day(2025, 12, 1), 0}};
    for (const auto& [requested, n] : specs) {
        auto* leave = m_ctx->create<LeavePeriod>();
        leave->setRequestedDate(requested);
        leave->setId(uuid(n));
        leave->setStudent(m_student);
    }
    QList<QUuid> ids;
    for (const auto* leave : StudyPlan::sortedLeavePeriods(*m_student))
        ids << leave->id();
    QCOMPARE(ids, (QList<QUuid>{uuid(2), uuid(5), uuid(1), uuid(0)}));
}

void TestStudyPlan::dateTexts()
{
    // The time of day is dropped, an absent date shows as an em dash, and a range joins its two
    // ends with an en dash, each end shown the same way.
    QCOMPARE(StudyPlan::dateText(day(2026, 12, 15, 23, 30)), QStringLiteral("Dec 15, 2026"));
    QCOMPARE(StudyPlan::dateText(std::nullopt), QStringLiteral("—"));
    QCOMPARE(StudyPlan::dateRangeText(day(2026, 3, 3), std::nullopt), QStringLiteral("Mar 3, 2026 – —"));
    QCOMPARE(StudyPlan::dateRangeText(std::nullopt, std::nullopt), QStringLiteral("— – —"));
}

void TestStudyPlan::leaveValidation_data()
{
    using D = std::optional<QDateTime>;
    QTest::addColumn<D>("requestedStart");
    QTest::addColumn<D>("requestedEnd");
    QTest::addColumn<D>("approvedStart");
    QTest::addColumn<D>("approvedEnd");
    QTest::addColumn<D>("expectedReturn");
    QTest::addColumn<QString>("message");

    // Three rules, checked in this order, with only the first broken one reported: requested end
    // before requested start, approved end before approved start, and expected return before
    // approved start, the last judged only when there is no approved end. A rule needs both its
    // dates, and comparison uses the full date-time, so an hour earlier on the same day already
    // fails.
    const QString requested = "Requested end date cannot be earlier than requested start date.";
    const QString approved = "Approved end date cannot be earlier than approved start date.";
    const QString expected = "Expected return date cannot be earlier than approved start date.";
    const D none;
    const D mar1 = day(2026, 3, 1), feb28 = day(2026, 2, 28), apr1 = day(2026, 4, 1);

    QTest::newRow("nothing set") << none << none << none << none << none << QString();
    QTest::newRow("requested end equals start") << mar1 << mar1 << none << none << none << QString();
    QTest::newRow("requested end a day early") << mar1 << feb28 << none << none << none << requested;
    QTest::newRow("requested end alone") << none << feb28 << none << none << none << QString();
    QTest::newRow("both pairs reversed: requested wins")
        << mar1 << feb28 << mar1 << feb28 << none << requested;
    QTest::newRow("approved end early") << none << none << mar1 << feb28 << none << approved;
    QTest::newRow("approved pair wins over return") << none << none << mar1 << feb28 << feb28 << approved;
    QTest::newRow("return early, no approved end") << none << none << mar1 << none << feb28 << expected;
    QTest::newRow("return early ignored with approved end")
        << none << none << mar1 << apr1 << feb28 << QString();
    QTest::newRow("return without approved start") << none << none << none << none << feb28 << QString();
    QTest::newRow("an hour early on the same day")
        << D(day(2026, 3, 1, 10)) << D(day(2026, 3, 1, 9)) << none << none << none << requested;
}

void TestStudyPlan::leaveValidation()
{
    using D = std::optional<QDateTime>;
    // Every date the rules read is overwritten below, so the draft's starting values do not affect
    // the message.
    LeaveDraft draft = LeaveDraft::forNewLeave(day(2026, 1, 1));
    QFETCH(D, requestedStart);
    QFETCH(D, requestedEnd);
    QFETCH(D, approvedStart);
    QFETCH(D, approvedEnd);
    QFETCH(D, expectedReturn);
    QFETCH(QString, message);
    draft.requestedStart = requestedStart;
    draft.requestedEnd = requestedEnd;
    draft.approvedStart = approvedStart;
    draft.approvedEnd = approvedEnd;
    draft.expectedReturn = expectedReturn;
    // No message reads as an empty string here, matching rows that expect QString().
    QCOMPARE(draft.validationMessage().value_or(QString()), message);
}

void TestStudyPlan::pausesMonitoring_data()
{
    using D = std::optional<QDateTime>;
    QTest::addColumn<LeaveStatus>("status");
    QTest::addColumn<D>("approvedStart");
    QTest::addColumn<D>("approvedEnd");
    QTest::addColumn<D>("expectedReturn");
    QTest::addColumn<bool>("pauses");
    // A leave pauses monitoring only when it is approved and has an approved start; its end is the
    // approved end if set, otherwise the expected return, and an end before the start pauses
    // nothing, while an end equal to the start still pauses.
    const D none, mar1 = day(2026, 3, 1), feb1 = day(2026, 2, 1), apr1 = day(2026, 4, 1);

    QTest::newRow("approved, open-ended") << LeaveStatus::approved << mar1 << none << none << true;
    QTest::newRow("requested, same dates") << LeaveStatus::requested << mar1 << none << none << false;
    QTest::newRow("approved without start") << LeaveStatus::approved << none << apr1 << none << false;
    QTest::newRow("approved end before start") << LeaveStatus::approved << mar1 << feb1 << none << false;
    QTest::newRow("end equal to start") << LeaveStatus::approved << mar1 << mar1 << none << true;
    QTest::newRow("return ends it") << LeaveStatus::approved << mar1 << none << apr1 << true;
    QTest::newRow("return before start") << LeaveStatus::approved << mar1 << none << feb1 << false;
    QTest::newRow("approved end wins over return") << LeaveStatus::approved << mar1 << apr1 << feb1 << true;
}

void TestStudyPlan::pausesMonitoring()
{
    using D = std::optional<QDateTime>;
    QFETCH(LeaveStatus, status);
    QFETCH(D, approvedStart);
    QFETCH(D, approvedEnd);
    QFETCH(D, expectedReturn);
    QFETCH(bool, pauses);
    LeaveDraft draft = LeaveDraft::forNewLeave(day(2026, 1, 1));
    draft.status = status;
    draft.approvedStart = approvedStart;
    draft.approvedEnd = approvedEnd;
    draft.expectedReturn = expectedReturn;
    QCOMPARE(draft.pausesMonitoring(), pauses);

    // A record with these values agrees with the hint.
    LeavePeriod record;
    record.setStatus(status);
    record.setApprovedStart(approvedStart);
    record.setApprovedEnd(approvedEnd);
    record.setExpectedReturn(expectedReturn);
    QCOMPARE(record.approvedInterval().has_value(), pauses);
}

// A date the editor cannot read (its field shows text it refuses) is neither present nor absent:
// a rule that reads it is left out, and the rules that do not read it still judge.
void TestStudyPlan::rulesReadingAnUnknownDateAreNotJudged()
{
    using Unknown = QList<LeaveDraft::Date>;
    const QString requested = "Requested end date cannot be earlier than requested start date.";
    const QString approved = "Approved end date cannot be earlier than approved start date.";
    const QString expected = "Expected return date cannot be earlier than approved start date.";
    // Approved Mar 10 – Mar 31, back Mar 1 (valid: there is an approved end).
    LeaveDraft leave = LeaveDraft::forNewLeave(day(2027, 1, 1));
    leave.status = LeaveStatus::approved;
    leave.approvedStart = day(2027, 3, 10);
    leave.approvedEnd = day(2027, 3, 31);
    leave.expectedReturn = day(2027, 3, 1);
    // Without the approved end, the return a few days before the approved start becomes a
    // violation.
    LeaveDraft openEnded = leave;
    openEnded.approvedEnd.reset();
    // Breaks both pairs: the requested end a month before its start, and the approved end a day
    // before the approved start.
    LeaveDraft bothReversed = leave;
    bothReversed.requestedStart = day(2027, 2, 1);
    bothReversed.requestedEnd = day(2027, 1, 1);
    bothReversed.approvedEnd = day(2027, 3, 9);

    // pauses is optional: nullopt means the answer depends on an unknown date, so no definite one
    // can be given.
    struct Case {
        const char* name;
        // A reference to the local drafts above, which outlive the loop below.
        const LeaveDraft& draft;
        Unknown unknown;
        QString message;
        std::optional<bool> pauses;
    };
    // Traced: with the approved end unknown, the return rule cannot tell whether it applies and
    // the pause cannot tell which end to use, so no message and nullopt; with only the return
    // unknown and the approved end known, the return is not needed and the leave pauses.
    const Case cases[] = {
        {"approved end unknown: the return is not judged against the start",
         leave,
         {&LeaveDraft::approvedEnd},
         QString(),
         std::nullopt},
        {"expected return unknown with an approved end",
         leave,
         {&LeaveDraft::expectedReturn},
         QString(),
         true},
        {"no approved end, return early", openEnded, {}, expected, false},
        {"no approved end, return unknown",
         openEnded,
         {&LeaveDraft::expectedReturn},
         QString(),
         std::nullopt},
        {"approved start unknown", openEnded, {&LeaveDraft::approvedStart}, QString(), std::nullopt},
        {"requested end unknown: the approved pair still judged",
         bothReversed,
         {&LeaveDraft::requestedEnd},
         approved,
         false},
        {"approved start unknown: the requested pair still judged",
         bothReversed,
         {&LeaveDraft::approvedStart},
         requested,
         std::nullopt},
        {"unrelated dates unknown",
         bothReversed,
         {&LeaveDraft::decisionDate, &LeaveDraft::expectedReturn},
         requested,
         false},
    };
    // Both the message and the pause answer are checked per case, with the case name in the
    // failure text.
    for (const Case& c : cases) {
        const QString message = c.draft.validationMessage(c.unknown).value_or(QString());
        QVERIFY2(message == c.message, qPrintable(QStringLiteral("%1: “%2”").arg(c.name, message)));
        QVERIFY2(c.draft.pausesMonitoring(c.unknown) == c.pauses, c.name);
    }
    // Leave that is not approved pauses nothing, whatever its dates.
    LeaveDraft denied = leave;
    denied.status = LeaveStatus::denied;
    // Status alone settles it: even with the approved start unknown, a denied leave gives a
    // definite false, not nullopt.
    QCOMPARE(denied.pausesMonitoring({&LeaveDraft::approvedStart}), std::optional(false));
}

void TestStudyPlan::newTermPrefill_data()
{
    // January to April prefills Spring, May to August Summer, September to December Fall, all of
    // the year of now; the rows sit at the first and last minute of each range.
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("term");
    QTest::newRow("January") << day(2026, 1, 1) << "Spring 2026";
    QTest::newRow("April") << day(2026, 4, 30, 23, 59) << "Spring 2026";
    QTest::newRow("May") << day(2026, 5, 1) << "Summer 2026";
    QTest::newRow("August") << day(2026, 8, 31) << "Summer 2026";
    QTest::newRow("September") << day(2026, 9, 1) << "Fall 2026";
    QTest::newRow("December") << day(2026, 12, 31, 23, 59) << "Fall 2026";
}

void TestStudyPlan::newTermPrefill()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, term);
    const PlannedTermDraft draft = PlannedTermDraft::forNewTerm(now);
    QCOMPARE(draft.term, term);
    QCOMPARE(draft.pace, StudyPace::fullTime);
    // A new term has no start date and empty notes, and is full time by default.
    QVERIFY(!draft.startDate);
    QVERIFY(draft.notes.isEmpty());
}

void TestStudyPlan::addTermTrimsAndNotes()
{
    m_student->setTimelineReviewReason(QStringLiteral("Jan 2, 2026: earlier"));
    PlannedTermDraft draft = PlannedTermDraft::forNewTerm(day(2026, 1, 1));
    // The title is trimmed of surrounding whitespace, but notes are kept exactly as typed.
    draft.term = QStringLiteral(" \n Fall 2026\t ");
    draft.notes = QStringLiteral("  keep me \n");
    draft.pace = StudyPace::partTime;
    draft.startDate = day(2026, 9, 1);

    // A null term pointer makes save insert a new term linked to the student.
    auto saved = PlannedTermEditing::save(*m_ctx, *m_student, nullptr, draft, editedAt);
    QVERIFY(saved);
    PlannedTerm* term = *saved;
    QCOMPARE(term->term(), QStringLiteral("Fall 2026"));
    QCOMPARE(term->notes(), QStringLiteral("  keep me \n"));
    QCOMPARE(m_student->plannedTerms(), QList<PlannedTerm*>{term});
    // The new note goes on its own line after the existing reason, dated by editedAt.
    QCOMPARE(m_student->timelineReviewReason(),
             "Jan 2, 2026: earlier\n" + today() +
                 ": Planned term Fall 2026 added; review graduation and placement timing.");
    // Saving stamps the student with the edit time.
    QCOMPARE(m_student->localModified(), editedAt);

    // Reached the store, linked to the student.
    const QUuid studentId = m_student->id();
    // The pointer is cleared before its context is destroyed; the reopened context reads what the
    // store holds.
    m_student = nullptr;
    m_ctx.reset();
    m_ctx = m_store->open();
    auto* reopened = m_ctx->find<Student>(studentId);
    QVERIFY(reopened);
    QCOMPARE(reopened->plannedTerms().size(), 1);
    QCOMPARE(reopened->plannedTerms().first()->notes(), QStringLiteral("  keep me \n"));
    QCOMPARE(reopened->plannedTerms().first()->pace(), StudyPace::partTime);
}

void TestStudyPlan::resavingUnchangedTermStillNotes()
{
    auto* term = m_ctx->create<PlannedTerm>(QStringLiteral("Spring 2027"), std::nullopt, StudyPace::fullTime);
    term->setStudent(m_student);
    QVERIFY(m_ctx->save());

    // Saving a draft made from the term unchanged still writes an "updated" note, unlike a leave
    // saved unchanged.
    auto saved = PlannedTermEditing::save(*m_ctx, *m_student, term, PlannedTermDraft::from(*term), editedAt);
    QVERIFY(saved);
    QCOMPARE(*saved, term);
    QCOMPARE(m_student->timelineReviewReason(),
             today() + ": Planned term Spring 2027 updated; review graduation and placement timing.");

    // A title of only whitespace fails canSave, and save refuses it without touching the stored
    // title.
    PlannedTermDraft blank = PlannedTermDraft::from(*term);
    blank.term = QStringLiteral(" \n\t");
    QVERIFY(!blank.canSave());
    QVERIFY(!PlannedTermEditing::save(*m_ctx, *m_student, term, blank, editedAt));
    QCOMPARE(term->term(), QStringLiteral("Spring 2027"));
}

void TestStudyPlan::removeTermNotesLabel_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reason");
    // The label uses the stored title untrimmed, and only an empty title falls back to "planned
    // term"; a single space thus gives three spaces between "Removed" and "from".
    QTest::newRow("named") << "Fall 2026"
                           << "Removed Fall 2026 from study plan; review graduation and placement timing.";
    QTest::newRow("empty") << ""
                           << "Removed planned term from study plan; review graduation and placement timing.";
    QTest::newRow("blank kept as stored")
        << " "
        << "Removed   from study plan; review graduation and placement timing.";
}

void TestStudyPlan::removeTermNotesLabel()
{
    QFETCH(QString, stored);
    QFETCH(QString, reason);
    auto* term = m_ctx->create<PlannedTerm>(stored, std::nullopt, StudyPace::fullTime);
    term->setStudent(m_student);
    QVERIFY(m_ctx->save());

    QVERIFY(PlannedTermEditing::remove(*m_ctx, *m_student, *term, editedAt));
    QVERIFY(term->isDeleted());
    QVERIFY(m_student->plannedTerms().isEmpty());
    QCOMPARE(m_student->timelineReviewReason(), today() + ": " + reason);
    // remove saves by itself, leaving nothing pending.
    QVERIFY(!m_ctx->hasChanges());
}

void TestStudyPlan::failedTermSaveUndoesEverything()
{
    auto* kept =
        m_ctx->create<PlannedTerm>(QStringLiteral("Fall 2026"), day(2026, 9, 1), StudyPace::fullTime);
    kept->setStudent(m_student);
    m_student->setTimelineReviewReason(QStringLiteral("old note"));
    QVERIFY(m_ctx->save());
    const QDateTime stamp = m_student->localModified();

    // With saves forced to fail, an insert and an edit of every field must both be rolled back in
    // memory: no new term linked, the kept term as stored, and note and stamp unchanged.
    m_ctx->setSaveFailureForTesting(true);
    PlannedTermDraft draft = PlannedTermDraft::forNewTerm(day(2026, 1, 1));
    auto added = PlannedTermEditing::save(*m_ctx, *m_student, nullptr, draft, editedAt);
    QVERIFY(!added);
    // A failed save is reported as a store error, not a validation message.
    QVERIFY(added.error().storeError());
    QCOMPARE(m_student->plannedTerms(), QList<PlannedTerm*>{kept});

    PlannedTermDraft edit = PlannedTermDraft::from(*kept);
    edit.term = QStringLiteral("Spring 2027");
    edit.startDate.reset();
    edit.pace = StudyPace::leave;
    edit.notes = QStringLiteral("n");
    QVERIFY(!PlannedTermEditing::save(*m_ctx, *m_student, kept, edit, editedAt));
    QCOMPARE(PlannedTermDraft::from(*kept).term, QStringLiteral("Fall 2026"));
    QCOMPARE(kept->startDate(), std::optional(day(2026, 9, 1)));
    QCOMPARE(kept->pace(), StudyPace::fullTime);
    QCOMPARE(kept->notes(), QString());
    QCOMPARE(m_student->timelineReviewReason(), QStringLiteral("old note"));
    QCOMPARE(m_student->localModified(), stamp);

    // Nothing of the failed insert reaches the store later.
    m_ctx->setSaveFailureForTesting(false);
    QVERIFY(m_ctx->save());
    const QUuid studentId = m_student->id();
    m_student = nullptr;
    m_ctx.reset();
    m_ctx = m_store->open();
    QCOMPARE(m_ctx->fetchOrEmpty<PlannedTerm>().size(), 1);
    QCOMPARE(m_ctx->find<Student>(studentId)->timelineReviewReason(), QStringLiteral("old note"));
}

void TestStudyPlan::failedTermRemoveRestores()
{
    auto* term = m_ctx->create<PlannedTerm>(QStringLiteral("Fall 2026"), std::nullopt, StudyPace::fullTime);
    term->setStudent(m_student);
    QVERIFY(m_ctx->save());
    const QDateTime stamp = m_student->localModified();

    // A failed remove must undo the deletion, the unlinking from the student, the note and the
    // stamp.
    m_ctx->setSaveFailureForTesting(true);
    QVERIFY(!PlannedTermEditing::remove(*m_ctx, *m_student, *term, editedAt));
    QVERIFY(!term->isDeleted());
    QCOMPARE(m_student->plannedTerms(), QList<PlannedTerm*>{term});
    QCOMPARE(m_student->timelineReviewReason(), QString());
    QCOMPARE(m_student->localModified(), stamp);
}

// Each row starts from a stored leave (or none) and saves a draft made from it with changes.
void TestStudyPlan::leaveNote_data()
{
    // The rows show: a new requested leave, and a requested leave with only reason and notes
    // changed, add no note; a new denied leave, a status change, clearing or setting the approved
    // end, and a text change on an approved leave with an approved end each add one naming the new
    // status.
    QTest::addColumn<bool>("existing");
    QTest::addColumn<LeaveStatus>("storedStatus");
    QTest::addColumn<bool>("storedApprovedEnd");
    QTest::addColumn<LeaveStatus>("newStatus");
    QTest::addColumn<bool>("newApprovedEnd");
    QTest::addColumn<bool>("changeTexts");
    QTest::addColumn<QString>("reason"); // empty: no note

    const QString approved = "Leave period (approved) updated; review graduation and placement timing.";
    QTest::newRow("new request, no dates")
        << false << LeaveStatus::requested << false << LeaveStatus::requested << false << true << QString();
    QTest::newRow("new denied") << false << LeaveStatus::requested << false << LeaveStatus::denied << false
                                << false
                                << "Leave period (denied) updated; review graduation and placement timing.";
    QTest::newRow("approved, only notes changed")
        << true << LeaveStatus::approved << true << LeaveStatus::approved << true << true << approved;
    QTest::newRow("requested, only reason and notes changed")
        << true << LeaveStatus::requested << false << LeaveStatus::requested << false << true << QString();
    QTest::newRow("status changed to withdrawn")
        << true << LeaveStatus::requested << false << LeaveStatus::withdrawn << false << false
        << "Leave period (withdrawn) updated; review graduation and placement timing.";
    QTest::newRow("approved end cleared")
        << true << LeaveStatus::denied << true << LeaveStatus::denied << false << false
        << "Leave period (denied) updated; review graduation and placement timing.";
    QTest::newRow("approved end set on requested")
        << true << LeaveStatus::requested << false << LeaveStatus::requested << true << false
        << "Leave period (requested) updated; review graduation and placement timing.";
}

void TestStudyPlan::leaveNote()
{
    QFETCH(bool, existing);
    QFETCH(LeaveStatus, storedStatus);
    QFETCH(bool, storedApprovedEnd);
    QFETCH(LeaveStatus, newStatus);
    QFETCH(bool, newApprovedEnd);
    QFETCH(bool, changeTexts);
    QFETCH(QString, reason);

    LeavePeriod* leave = nullptr;
    // A new leave starts from forNewLeave; an existing one is stored first and its draft made from
    // it.
    LeaveDraft draft = LeaveDraft::forNewLeave(day(2026, 1, 5, 9, 15));
    if (existing) {
        leave = m_ctx->create<LeavePeriod>();
        leave->setStudent(m_student);
        leave->setStatus(storedStatus);
        leave->setApprovedStart(day(2026, 2, 1));
        if (storedApprovedEnd)
            leave->setApprovedEnd(day(2026, 5, 1));
        leave->setReason(QStringLiteral("Family"));
        QVERIFY(m_ctx->save());
        draft = LeaveDraft::from(*leave);
    }
    draft.status = newStatus;
    // The approved end is set to the stored value, cleared, or, for a new leave, left as
    // forNewLeave made it.
    if (newApprovedEnd)
        draft.approvedEnd = day(2026, 5, 1);
    else if (existing)
        draft.approvedEnd.reset();
    if (changeTexts) {
        draft.reason = QStringLiteral(" Medical ");
        draft.notes = QStringLiteral("called\n");
    }

    const QDateTime now = day(2030, 6, 1, 12, 0);
    auto saved = LeaveEditing::save(*m_ctx, *m_student, leave, draft, now);
    QVERIFY(saved);
    // The reason reads back exactly as drafted, surrounding spaces included.
    QCOMPARE(LeaveDraft::from(**saved).reason, draft.reason);
    QCOMPARE((*saved)->status(), newStatus);
    QVERIFY(m_student->leavePeriods().contains(*saved));
    // localModified takes now whether or not a note is added.
    if (reason.isEmpty()) {
        QCOMPARE(m_student->timelineReviewReason(), QString());
        QCOMPARE(m_student->localModified(), now);
    } else {
        QCOMPARE(m_student->timelineReviewReason(), "Jun 1, 2030: " + reason);
        QCOMPARE(m_student->localModified(), now);
    }
}

void TestStudyPlan::resavingUnchangedLeaveChangesNothing()
{
    auto* leave = m_ctx->create<LeavePeriod>();
    leave->setStudent(m_student);
    leave->setRequestedDate(day(2026, 1, 5, 14, 37));
    leave->setRequestedStart(day(2026, 2, 1, 8, 5));
    leave->setStatus(LeaveStatus::denied);
    leave->setApprovedStart(day(2026, 2, 1, 8, 5));
    QVERIFY(m_ctx->save());

    // Saving the draft made from a stored leave adds no note and keeps the stored minutes, so
    // converting between record and draft does not round times to whole days.
    QVERIFY(LeaveEditing::save(*m_ctx, *m_student, leave, LeaveDraft::from(*leave), day(2030, 1, 1)));
    QCOMPARE(m_student->timelineReviewReason(), QString());
    QCOMPARE(leave->requestedDate(), day(2026, 1, 5, 14, 37));
    QCOMPARE(leave->approvedStart(), std::optional(day(2026, 2, 1, 8, 5)));
}

void TestStudyPlan::failedLeaveSaveUndoesEverything()
{
    auto* leave = m_ctx->create<LeavePeriod>();
    leave->setStudent(m_student);
    leave->setStatus(LeaveStatus::approved);
    leave->setApprovedStart(day(2026, 2, 1));
    m_student->setTimelineReviewReason(QStringLiteral("old note"));
    QVERIFY(m_ctx->save());
    const LeaveDraft stored = LeaveDraft::from(*leave);
    const QDateTime stamp = m_student->localModified();

    // A failed insert and a failed edit must leave the leave list, every edited field, the note
    // and the stamp as stored.
    m_ctx->setSaveFailureForTesting(true);
    LeaveDraft fresh = LeaveDraft::forNewLeave(day(2026, 3, 1));
    fresh.status = LeaveStatus::approved;
    auto added = LeaveEditing::save(*m_ctx, *m_student, nullptr, fresh, day(2026, 3, 1));
    QVERIFY(!added);
    QVERIFY(added.error().storeError());
    QCOMPARE(m_student->leavePeriods(), QList<LeavePeriod*>{leave});

    LeaveDraft edit = stored;
    edit.status = LeaveStatus::withdrawn;
    edit.approvedStart.reset();
    edit.notes = QStringLiteral("x");
    QVERIFY(!LeaveEditing::save(*m_ctx, *m_student, leave, edit, day(2026, 3, 1)));
    QCOMPARE(leave->status(), LeaveStatus::approved);
    QCOMPARE(leave->approvedStart(), stored.approvedStart);
    QCOMPARE(leave->notes(), QString());
    QCOMPARE(m_student->timelineReviewReason(), QStringLiteral("old note"));
    QCOMPARE(m_student->localModified(), stamp);

    m_ctx->setSaveFailureForTesting(false);
    // After a successful save the reopened store holds only the first leave; the failed insert was
    // not kept.
    QVERIFY(m_ctx->save());
    m_student = nullptr;
    m_ctx.reset();
    m_ctx = m_store->open();
    QCOMPARE(m_ctx->fetchOrEmpty<LeavePeriod>().size(), 1);
}

void TestStudyPlan::invalidLeaveDraftWritesNothing()
{
    LeaveDraft draft = LeaveDraft::forNewLeave(day(2026, 1, 1));
    draft.requestedStart = day(2026, 3, 1);
    draft.requestedEnd = day(2026, 2, 28);
    const QDateTime stamp = m_student->localModified();
    // A draft that fails validation is refused before anything is created: the error text is the
    // validation message, no leave is linked, and the context has no pending changes.
    auto saved = LeaveEditing::save(*m_ctx, *m_student, nullptr, draft, day(2030, 1, 1));
    QVERIFY(!saved);
    QCOMPARE(saved.error().text(), *draft.validationMessage());
    QVERIFY(m_student->leavePeriods().isEmpty());
    QCOMPARE(m_student->localModified(), stamp);
    QVERIFY(!m_ctx->hasChanges());
}

void TestStudyPlan::deleteLeaveAddsNoNote()
{
    auto* leave = m_ctx->create<LeavePeriod>();
    leave->setStudent(m_student);
    leave->setStatus(LeaveStatus::approved);
    leave->setApprovedStart(day(2020, 1, 1));
    QVERIFY(m_ctx->save());

    // A failed remove restores the leave and its link and leaves the stamp alone; a later
    // successful one stamps localModified but, unlike removing a planned term, writes no note even
    // for an approved leave.
    m_ctx->setSaveFailureForTesting(true);
    QVERIFY(!LeaveEditing::remove(*m_ctx, *m_student, *leave, day(2030, 1, 1)));
    QVERIFY(!leave->isDeleted());
    QCOMPARE(m_student->leavePeriods(), QList<LeavePeriod*>{leave});
    QVERIFY(m_student->localModified() != day(2030, 1, 1));

    m_ctx->setSaveFailureForTesting(false);
    QVERIFY(LeaveEditing::remove(*m_ctx, *m_student, *leave, day(2030, 1, 1)));
    QVERIFY(m_student->leavePeriods().isEmpty());
    QCOMPARE(m_student->localModified(), day(2030, 1, 1));
    QCOMPARE(m_student->timelineReviewReason(), QString());
}

void TestStudyPlan::markReviewed()
{
    // Two dated lines, the form in which notes accumulate.
    m_student->setTimelineReviewReason(QStringLiteral("Jan 1, 2026: a\nJan 2, 2026: b"));
    QVERIFY(m_ctx->save());
    const QDateTime stamp = m_student->localModified();

    // A failed save keeps the reason text and stamp and reports the kind SaveFailed; the
    // successful call after it clears the need for review, stamps localModified and leaves nothing
    // pending.
    m_ctx->setSaveFailureForTesting(true);
    auto failed = markTimelineReviewed(*m_ctx, *m_student, day(2030, 1, 1));
    QVERIFY(!failed);
    QCOMPARE(failed.error().storeError()->kind, StoreError::Kind::SaveFailed);
    QCOMPARE(m_student->timelineReviewReason(), QStringLiteral("Jan 1, 2026: a\nJan 2, 2026: b"));
    QCOMPARE(m_student->localModified(), stamp);

    m_ctx->setSaveFailureForTesting(false);
    QVERIFY(markTimelineReviewed(*m_ctx, *m_student, day(2030, 1, 1)));
    QVERIFY(!m_student->needsTimelineReview());
    QCOMPARE(m_student->localModified(), day(2030, 1, 1));
    QVERIFY(!m_ctx->hasChanges());
}

QTEST_GUILESS_MAIN(TestStudyPlan)
#include "tst_studyplan.moc"
