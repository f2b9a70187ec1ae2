/*
 * Tests BulkInteraction's static helpers: the address check, the mailto link builder, the note
 * prefixing, and record, which logs one bulk email interaction per student and saves them
 * together. A Fixture opens a temporary store, creates students that each have one earlier
 * meeting, and saves, so each test starts with no pending changes. The data-driven tests pair a
 * _data row table with a slot that fetches each row and compares. The record tests check the
 * returned count, the error kind, that a rejected or failed call leaves nothing pending, and that
 * a failed save restores each student's interactions and modified time.
 */
#include "interactions/BulkInteraction.h"
#include "interactions/ContactStatus.h"
#include "model/Interaction.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "platform/MailtoLink.h"

#include "TempStore.h"

#include <QTest>
#include <QUrlQuery>

namespace {

using Kind = BulkInteraction::BulkInteractionError::Kind;
// Fixed reference time passed to record and ContactStatus, so results never depend on the wall
// clock; draft() dates drafts one minute before it.
const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));

// Holds the temporary store, the open context, and the created students with their ids in matching
// order, so a test can pass any slice of ids to record.
struct Fixture {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    QList<Student*> students;
    QList<QUuid> ids;

    explicit Fixture(int count = 5)
    {
        for (int i = 0; i < count; ++i) {
            Student* s = ctx->create<Student>();
            // Each student gets a different modified day (day 1 + i), so the checks that record
            // sets it to now, or restores it after a failed save, are visible for every student.
            s->setLocalModified(QDateTime(QDate(2024, 1, 1 + i), QTime(9, 0)));
            s->setLocalCreated(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
            // An existing meeting before now gives each student a prior contact, which is why the
            // bulk test expects two interactions per student afterwards.
            auto* contact = ctx->create<Interaction>(QDateTime(QDate(2025, 1, 10 + i), QTime(9, 0)),
                                                     InteractionKind::meeting);
            contact->setStudent(s);
            students.append(s);
            ids.append(s->id());
        }
        // Saving here leaves hasChanges false at the start, so any later !hasChanges check
        // measures only what record itself saved or rolled back.
        if (!ctx->save())
            qFatal("fixture did not save");
    }
};

// Produces failure text for QVERIFY2 messages; error() is only read when the result holds an
// error, and success gives an empty string.
QString errorText(const Result<int, SaveError>& result)
{
    return result ? QString() : result.error().text();
}

// Dated 60 seconds before now, so the draft is never in the future and the future-date rule fires
// only when a test overrides date.
BulkInteraction::Draft draft(const QString& subject)
{
    BulkInteraction::Draft d = BulkInteraction::Draft::make(now.addSecs(-60));
    d.subject = subject;
    return d;
}

} // namespace

// QTest data columns of these types need registered metatypes.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(InteractionOutcome)
Q_DECLARE_METATYPE(std::optional<Kind>)

class TestBulkInteraction : public QObject {
    Q_OBJECT

private slots:
    void usableAddress_data();
    void usableAddress();
    void mailURL_data();
    void mailURL();
    void storedAddressCannotAddRecipients();
    void validation_data();
    void validation();
    void loggedNotes_data();
    void loggedNotes();
    void fiveStudentsInOneSaveWithoutCountingAsContact();
    void failedSaveRestoresEveryStudent();
    void deletedStudentsAreSkipped();
};

void TestBulkInteraction::usableAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("usable");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("no at sign") << QStringLiteral("ana.example.edu") << false;
    QTest::newRow("starts with at") << QStringLiteral("@example.edu") << false;
    QTest::newRow("ends with at") << QStringLiteral("ana@") << false;
    QTest::newRow("two at signs") << QStringLiteral("ana@b@example.edu") << false;
    QTest::newRow("space") << QStringLiteral("ana lee@example.edu") << false;
    QTest::newRow("tab") << QStringLiteral("ana\t@example.edu") << false;
    QTest::newRow("line break") << QStringLiteral("ana@example.edu\n") << false;
    QTest::newRow("no-break space") << QStringLiteral("ana\u00A0lee@example.edu") << false;
    QTest::newRow("comma") << QStringLiteral("ana@example.edu,ben@example.edu") << false;
    QTest::newRow("semicolon") << QStringLiteral("ana@example.edu;") << false;
    // These rows fix the rule: exactly one @, not at either end, and no whitespace (including a
    // no-break space), comma or semicolon. A dotless domain passes, and ? and = are not rejected,
    // so the link builder must encode them itself.
    QTest::newRow("domain without a dot") << QStringLiteral("ana@localhost") << true;
    QTest::newRow("query characters are not checked") << QStringLiteral("a@b.c?cc=x") << true;
}

void TestBulkInteraction::usableAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, usable);
    QCOMPARE(BulkInteraction::isUsableEmailAddress(address), usable);
}

void TestBulkInteraction::mailURL_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<std::optional<QString>>("subject");
    QTest::addColumn<std::optional<QString>>("body");
    QTest::addColumn<QByteArray>("link"); // empty: no link

    const std::optional<QString> none;
    // The address is trimmed before the check and goes into the bcc parameter; the mailto path
    // stays empty.
    QTest::newRow("trimmed address") << QStringList{QStringLiteral("  ana@example.edu \n")} << none << none
                                     << QByteArray("mailto:?bcc=ana@example.edu");
    QTest::newRow("only usable addresses, order and duplicates kept")
        << QStringList{QStringLiteral("b@x.org"), QString(), QStringLiteral("c d@x.org"),
                       QStringLiteral("a@x.org"), QStringLiteral("b@x.org")}
        << none << none << QByteArray("mailto:?bcc=b@x.org,a@x.org,b@x.org");
    // A subject or body that is present but empty adds no parameter, the same as nullopt.
    QTest::newRow("empty subject and body are left out")
        << QStringList{QStringLiteral("a@x.org")} << std::optional<QString>(QString())
        << std::optional<QString>(QString()) << QByteArray("mailto:?bcc=a@x.org");
    // A subject of only spaces is not trimmed away (%20%20). Every reserved character in the body
    // is percent-encoded, and É and é become their UTF-8 bytes.
    QTest::newRow("subject of spaces is kept, body encoded fully")
        << QStringList{QStringLiteral("a@x.org")} << std::optional<QString>(QStringLiteral("  "))
        << std::optional<QString>(QStringLiteral("Hi & bye=\nÉté?#"))
        << QByteArray("mailto:?bcc=a@x.org&subject=%20%20&body=Hi%20%26%20bye%3D%0A%C3%89t%C3%A9%3F%23");
    // When no address survives the check, no URL is returned; the empty expected link stands for
    // that.
    QTest::newRow("no usable address")
        << QStringList{QStringLiteral("nobody"), QStringLiteral(" ")}
        << std::optional<QString>(QStringLiteral("Hi")) << none << QByteArray();
}

void TestBulkInteraction::mailURL()
{
    QFETCH(QStringList, addresses);
    QFETCH(std::optional<QString>, subject);
    QFETCH(std::optional<QString>, body);
    QFETCH(QByteArray, link);

    const std::optional<QUrl> url = BulkInteraction::mailURL(addresses, subject, body);
    // An empty expected link means the helper must return nothing.
    if (link.isEmpty()) {
        QVERIFY(!url);
        return;
    }
    QVERIFY(url);
    QCOMPARE(url->toEncoded(), link);
    // Decoding the body again proves the encoding round-trips to exactly the input text.
    const QUrlQuery query(*url);
    if (body)
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), *body);
}

void TestBulkInteraction::storedAddressCannotAddRecipients()
{
    // A stored address carrying ?body=…&cc=… and a subject carrying &bcc=… must not add query
    // items of their own.
    const std::optional<QUrl> url =
        BulkInteraction::mailURL({QStringLiteral("a@b.c?body=spam&cc=evil"), QStringLiteral("ok@b.c")},
                                 QStringLiteral("Hello&bcc=evil@x"), std::nullopt);
    QVERIFY(url);
    const QUrlQuery query(*url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Exactly two items, bcc then subject; the injected text stays inside their values, fully
    // decoded.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].first, QStringLiteral("bcc"));
    QCOMPARE(items[0].second, QStringLiteral("a@b.c?body=spam&cc=evil,ok@b.c"));
    QCOMPARE(items[1].first, QStringLiteral("subject"));
    QCOMPARE(items[1].second, QStringLiteral("Hello&bcc=evil@x"));

    // The single-recipient link of the student header takes stored addresses unchecked.
    const QUrl single = MailtoLink::forAddress(QStringLiteral("a@b.c?cc=x@y.z"));
    // The single-recipient link puts the address in the path with ? and = percent-encoded, so no
    // query is created.
    QCOMPARE(single.toEncoded(), QByteArray("mailto:a@b.c%3Fcc%3Dx@y.z"));
    QVERIFY(!single.hasQuery());
    QCOMPARE(single.path(QUrl::FullyDecoded), QStringLiteral("a@b.c?cc=x@y.z"));
}

void TestBulkInteraction::validation_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<int>("students");
    QTest::addColumn<qint64>("offsetSecs");
    QTest::addColumn<InteractionOutcome>("outcome");
    QTest::addColumn<std::optional<Kind>>("error");

    using O = InteractionOutcome;
    // The blank-subject check comes before the recipient check: zero students still reports
    // blankSubject.
    QTest::newRow("blank subject, whatever the list")
        << QStringLiteral(" \n ") << 0 << qint64(86'400) << O::noResponse
        << std::optional<Kind>(Kind::blankSubject);
    QTest::newRow("no students") << QStringLiteral("Reminder") << 0 << qint64(86'400) << O::noResponse
                                 << std::optional<Kind>(Kind::noRecipients);
    // 86,400 s puts the date one day after now; a future date is accepted only with the scheduled
    // outcome.
    QTest::newRow("tomorrow with no response")
        << QStringLiteral("Reminder") << 2 << qint64(86'400) << O::noResponse
        << std::optional<Kind>(Kind::futureRequiresScheduled);
    QTest::newRow("tomorrow scheduled")
        << QStringLiteral("Reminder") << 2 << qint64(86'400) << O::scheduled << std::optional<Kind>();
}

void TestBulkInteraction::validation()
{
    QFETCH(QString, subject);
    QFETCH(int, students);
    QFETCH(qint64, offsetSecs);
    QFETCH(InteractionOutcome, outcome);
    QFETCH(std::optional<Kind>, error);

    // Two students exist; mid(0, students) passes either none or both of their ids.
    Fixture f(2);
    BulkInteraction::Draft d = draft(subject);
    d.date = now.addSecs(offsetSecs);
    d.outcome = outcome;
    const auto recorded = BulkInteraction::record(*f.ctx, d, f.ids.mid(0, students), std::nullopt, now);
    if (error) {
        QVERIFY(!recorded);
        QCOMPARE(recorded.error().text(), BulkInteraction::BulkInteractionError{*error}.text());
        // A rejected draft leaves the context with no pending edits.
        QVERIFY(!f.ctx->hasChanges());
    } else {
        QVERIFY2(recorded.ok(), qPrintable(errorText(recorded)));
        // On success, record returns the number of students it logged.
        QCOMPARE(*recorded, students);
    }
}

void TestBulkInteraction::loggedNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("logged");

    // The name is trimmed and prefixed with "Logged by "; with no notes, nothing follows it.
    QTest::newRow("name, no notes") << QString() << std::optional<QString>(QStringLiteral("  Dr. Vale \n"))
                                    << QStringLiteral("Logged by Dr. Vale");
    // Notes follow on a new line, kept untrimmed.
    QTest::newRow("name and notes") << QStringLiteral(" sent twice ")
                                    << std::optional<QString>(QStringLiteral("Vale"))
                                    << QStringLiteral("Logged by Vale\n sent twice ");
    // A blank name counts as no name, so the notes come back exactly as typed.
    QTest::newRow("blank name") << QStringLiteral(" as typed ")
                                << std::optional<QString>(QStringLiteral("   "))
                                << QStringLiteral(" as typed ");
    QTest::newRow("no name") << QStringLiteral("x") << std::optional<QString>() << QStringLiteral("x");
}

void TestBulkInteraction::loggedNotes()
{
    QFETCH(QString, notes);
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, logged);
    QCOMPARE(BulkInteraction::loggedNotes(notes, name), logged);
}

void TestBulkInteraction::fiveStudentsInOneSaveWithoutCountingAsContact()
{
    Fixture f;
    QList<ContactStatus> statuses;
    // Statuses are captured before recording, with a threshold of 3, for comparison afterwards.
    for (const Student* s : f.students)
        statuses.append(ContactStatus::compute(*s, now, 3));

    BulkInteraction::Draft d = draft(QStringLiteral("  Registration opens  "));
    d.outcome = InteractionOutcome::studentResponded; // even a "responded" bulk message never counts
    const auto recorded = BulkInteraction::record(*f.ctx, d, f.ids, QStringLiteral("Vale"), now);
    QVERIFY2(recorded.ok(), qPrintable(errorText(recorded)));
    QCOMPARE(*recorded, 5);
    // One save covers all five students, and nothing is left pending.
    QVERIFY(!f.ctx->hasChanges());

    for (int i = 0; i < f.students.size(); ++i) {
        const Student* s = f.students[i];
        // The fixture's meeting plus the new entry, which is last.
        QCOMPARE(s->interactions().size(), 2);
        const Interaction* logged = s->interactions().last();
        QVERIFY(logged->isBulk());
        // The draft's padded subject is stored trimmed.
        QCOMPARE(logged->subject(), QStringLiteral("Registration opens"));
        QCOMPARE(logged->notes(), QStringLiteral("Logged by Vale"));
        // Each logged entry is an email flagged as bulk.
        QCOMPARE(logged->kind(), InteractionKind::email);
        QCOMPARE(s->localModified(), now);
        // The status is unchanged even though the student now has a newer interaction and a new
        // modified time.
        QCOMPARE(ContactStatus::compute(*s, now, 3), statuses[i]);
    }
}

void TestBulkInteraction::failedSaveRestoresEveryStudent()
{
    Fixture f;
    QList<QList<Interaction*>> interactions;
    QList<QDateTime> modified;
    for (const Student* s : f.students) {
        interactions.append(s->interactions());
        modified.append(s->localModified());
    }
    // Number of stored Interaction rows before the failing attempt, for comparison afterwards.
    const qsizetype count = *f.ctx->fetchCount<Interaction>();

    // Forces the next save to fail, so the rollback path runs.
    f.ctx->setSaveFailureForTesting(true);
    const auto recorded =
        BulkInteraction::record(*f.ctx, draft(QStringLiteral("Hi")), f.ids, std::nullopt, now);
    QVERIFY(!recorded);
    // A save failure is reported as a store error, not as a validation kind.
    QVERIFY(recorded.error().storeError());
    QCOMPARE(*f.ctx->fetchCount<Interaction>(), count);
    for (int i = 0; i < f.students.size(); ++i) {
        // The in-memory interaction lists and modified times are restored, not only the stored row
        // count.
        QCOMPARE(f.students[i]->interactions(), interactions[i]);
        QCOMPARE(f.students[i]->localModified(), modified[i]);
    }
}

void TestBulkInteraction::deletedStudentsAreSkipped()
{
    Fixture f(3);
    // The removal is saved, but ids still holds that student's UUID.
    f.ctx->remove(f.students[1]);
    QVERIFY(f.ctx->save());

    const auto recorded =
        BulkInteraction::record(*f.ctx, draft(QStringLiteral("Hi")), f.ids, std::nullopt, now);
    QVERIFY(recorded);
    // Three ids with one deleted gives two recorded; the stale id is skipped without an error.
    QCOMPARE(*recorded, 2);
    QVERIFY(f.students[1]->interactions().isEmpty());

    // When the ids name only a deleted student and an unknown UUID, nothing can be recorded, and
    // the result is noRecipients, as with an empty list.
    const auto none = BulkInteraction::record(*f.ctx, draft(QStringLiteral("Hi")),
                                              {f.ids[1], QUuid::createUuid()}, std::nullopt, now);
    QVERIFY(!none);
    QCOMPARE(none.error().text(), BulkInteraction::BulkInteractionError{Kind::noRecipients}.text());
}

QTEST_GUILESS_MAIN(TestBulkInteraction)
#include "tst_bulkinteraction.moc"
