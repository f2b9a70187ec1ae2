// A value the store holds that the load cannot read as its field's type: the record's field is
// named (ModelContext::unreadableFields), holds another value in its place, and the stored value
// is written over only when the field changes.

#include "TamperedStore.h"
#include "model/Records.h"

#include <QtTest>

#include <functional>

namespace {

Record* firstOf(const ModelContext& ctx, RecordType type)
{
    switch (type) {
    case RecordType::Student:
        return ctx.fetchOrEmpty<Student>().value(0);
    case RecordType::CourseAttempt:
        return ctx.fetchOrEmpty<CourseAttempt>().value(0);
    case RecordType::Interaction:
        return ctx.fetchOrEmpty<Interaction>().value(0);
    case RecordType::AdvisingMatter:
        return ctx.fetchOrEmpty<AdvisingMatter>().value(0);
    case RecordType::CatalogCourse:
        return ctx.fetchOrEmpty<CatalogCourse>().value(0);
    case RecordType::RequirementGroup:
        return ctx.fetchOrEmpty<RequirementGroup>().value(0);
    default:
        return nullptr;
    }
}

} // namespace

class TestUnreadableValues : public QObject {
    Q_OBJECT

private slots:
    void storedValuesTheLoadCannotReadAreNamed_data();
    void storedValuesTheLoadCannotReadAreNamed();
    void onlyAChangedFieldIsWrittenOverItsStoredValue();
    void linksToRecordsThatAreNotThereGoOnceTheLinkChanges();
    void aFieldSetToBeWrittenIsStoredWhateverItsValue();
    void aWriteAskedForHoldsForOneSaveOnly();
};

void TestUnreadableValues::storedValuesTheLoadCannotReadAreNamed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QByteArrayList>("fields");

    const int student = int(RecordType::Student);
    const int attempt = int(RecordType::CourseAttempt);
    const int call = int(RecordType::Interaction);
    const int matter = int(RecordType::AdvisingMatter);
    const int course = int(RecordType::CatalogCourse);
    const int group = int(RecordType::RequirementGroup);
    const auto row = [](const char* name, int type, const char* sql, QByteArrayList fields) {
        QTest::newRow(name) << type << QByteArray(sql) << fields;
    };

    row("text: a lone continuation byte", student,
        "UPDATE Student SET lastName = CAST(X'4C6F7680616365' AS TEXT)", {"lastName"});
    row("text: an overlong form", student, "UPDATE Student SET lastName = CAST(X'C0AF' AS TEXT)",
        {"lastName"});
    row("text: an encoded surrogate", student, "UPDATE Student SET lastName = CAST(X'4CEDA080' AS TEXT)",
        {"lastName"});
    row("text: a sequence cut short", student, "UPDATE Student SET lastName = CAST(X'4C6F76C3' AS TEXT)",
        {"lastName"});
    row("text: beyond U+10FFFF", student, "UPDATE Student SET lastName = CAST(X'F4908080' AS TEXT)",
        {"lastName"});
    row("text: a replacement character stored as one", student,
        "UPDATE Student SET lastName = CAST(X'4CEFBFBD' AS TEXT)", {});
    row("text: a leading byte-order mark", student, "UPDATE Student SET lastName = CAST(X'EFBBBF4C' AS TEXT)",
        {});
    row("optional text: not UTF-8", student, "UPDATE Student SET msItemID = CAST(X'FF' AS TEXT)",
        {"msItemID"});

    row("enumeration: no such title", call, "UPDATE Interaction SET kind = 'Garbage'", {"kind"});
    row("enumeration: empty", call, "UPDATE Interaction SET kind = ''", {"kind"});
    row("enumeration: a title in another letter case", call, "UPDATE Interaction SET kind = 'email'",
        {"kind"});
    row("enumeration: a title and a byte that is not UTF-8", call,
        "UPDATE Interaction SET kind = CAST(X'43616C6C80' AS TEXT)", {"kind"});
    row("optional enumeration: no such title", course, "UPDATE CatalogCourse SET modality = 'Hybrid'",
        {"modality"});
    row("optional enumeration: none", course, "UPDATE CatalogCourse SET modality = NULL", {});

    row("decimal: not a number", student, "UPDATE Student SET gpa = 'abc'", {"gpa"});
    row("decimal: beyond the range kept", student, "UPDATE Student SET gpa = '1e999999'", {"gpa"});
    row("decimal: more digits than are kept", student,
        "UPDATE Student SET gpa = '1.000000000000000000000000000000000000001'", {"gpa"});
    row("decimal: empty", student, "UPDATE Student SET gpa = ''", {"gpa"});
    row("decimal: zeros past the digits kept", student,
        "UPDATE Student SET gpa = '3.5000000000000000000000000000000000000000'", {});
    row("decimal: another form of the same number", student, "UPDATE Student SET gpa = '35e-1'", {});
    row("required decimal: not a number", attempt, "UPDATE CourseAttempt SET credits = 'three'", {"credits"});

    row("whole number: text", group, "UPDATE RequirementGroup SET requiredCount = 'two'", {"requiredCount"});
    row("whole number: a fraction", group, "UPDATE RequirementGroup SET requiredCount = 2.5",
        {"requiredCount"});
    row("flag: neither 0 nor 1", call, "UPDATE Interaction SET isBulk = 2", {"isBulk"});
    row("flag: text", call, "UPDATE Interaction SET isBulk = 'yes'", {"isBulk"});
    row("date: text", call, "UPDATE Interaction SET date = 'yesterday'", {"date"});
    row("date: a fraction", call, "UPDATE Interaction SET date = 1.5", {"date"});
    row("optional date: none", matter, "UPDATE AdvisingMatter SET resolvedDate = NULL", {});
    // Moments a backup writes in four-digit years only: one further out than a day in them in
    // some time zone (as an editor gives) would change on its way through a backup, or not come
    // back at all.
    row("date: a day into the year 10000", call, "UPDATE Interaction SET date = 253402387200000", {"date"});
    row("date: the year 10000 in UTC, 9999 west of it", call, "UPDATE Interaction SET date = 253402387199999",
        {});
    row("date: a day before the year 1", call, "UPDATE Interaction SET date = -62135683200001", {"date"});
    row("date: the smallest integer", call, "UPDATE Interaction SET date = -9223372036854775807 - 1",
        {"date"});
    row("optional date: in the year 10001", matter,
        "UPDATE AdvisingMatter SET resolvedDate = 253433923200000", {"resolvedDate"});
    // Every moment Orvane stamps (created, modified) carries its milliseconds; the backup keeps
    // whole seconds by its format.
    row("date: a millisecond past a second", call, "UPDATE Interaction SET date = 1736071200001", {});

    row("relationship: a record that is not there", attempt, "UPDATE CourseAttempt SET student = 999",
        {"student"});
    row("relationship: not a key", attempt, "UPDATE CourseAttempt SET student = 'Ada'", {"student"});
    row("relationship: none", attempt, "UPDATE CourseAttempt SET student = NULL", {});
    row("link list: a record that is not there", group,
        "INSERT INTO RequirementGroup_courses (owner, target) VALUES (1, 999)", {"courses"});

    row("id: not a UUID", call, "UPDATE Interaction SET id = 'not an id'", {"id"});
    row("id: lower case", call, "UPDATE Interaction SET id = lower(id)", {});

    row("several fields, in the store's order", call,
        "UPDATE Interaction SET subject = CAST(X'FF' AS TEXT), kind = 'Garbage', id = '?'",
        {"id", "kind", "subject"});
}

void TestUnreadableValues::storedValuesTheLoadCannotReadAreNamed()
{
    QFETCH(int, type);
    QFETCH(QByteArray, sql);
    QFETCH(QByteArrayList, fields);

    TamperedStore store;
    QVERIFY(store.make());
    QVERIFY(store.tamper(sql.constData()));
    const auto ctx = store.open();
    QVERIFY(ctx);
    const Record* record = firstOf(*ctx, RecordType(type));
    QVERIFY(record);
    QCOMPARE(ctx->unreadableFields(record), fields);
    // No other record is named.
    QCOMPARE(ctx->hasUnreadableFields(), !fields.isEmpty());
}

void TestUnreadableValues::onlyAChangedFieldIsWrittenOverItsStoredValue()
{
    TamperedStore store;
    QVERIFY(store.make());
    QVERIFY(store.tamper("UPDATE Interaction SET kind = 'Garbage', subject = CAST(X'436865636B80' AS TEXT)"));
    const auto storedKind = [&] { return store.stored("SELECT kind FROM Interaction"); };
    const auto storedSubject = [&] { return store.stored("SELECT subject FROM Interaction"); };
    {
        const auto ctx = store.open();
        QVERIFY(ctx);
        Interaction* call = ctx->fetchOrEmpty<Interaction>().value(0);
        QVERIFY(call);
        // What is shown in place of the stored values.
        QCOMPARE(call->kind(), InteractionKind::meeting);
        QCOMPARE(call->subject(), QStringLiteral("Check\uFFFD"));
        const QByteArrayList both{"kind", "subject"};
        QCOMPARE(ctx->unreadableFields(call), both);

        // Another field edited, and the kind set to what is shown (as an editor writes every
        // field): the unreadable values stay in the store, still named.
        call->setNotes(QStringLiteral("Left a message"));
        call->setKind(InteractionKind::meeting);
        QVERIFY(ctx->save());
        QCOMPARE(store.stored("SELECT notes FROM Interaction"), QByteArray("Left a message"));
        QCOMPARE(storedKind(), QByteArray("Garbage"));
        QCOMPARE(storedSubject(), QByteArray("Check\x80"));
        QCOMPARE(ctx->unreadableFields(call), both);

        // The kind changed: a refused save stores nothing and still names it; a save stores it.
        call->setKind(InteractionKind::email);
        ctx->setSaveFailureForTesting(true);
        QVERIFY(!ctx->save());
        QCOMPARE(ctx->unreadableFields(call), both);
        ctx->setSaveFailureForTesting(false);
        QVERIFY(ctx->save());
        QCOMPARE(storedKind(), QByteArray("Email"));
        QCOMPARE(storedSubject(), QByteArray("Check\x80"));
        QCOMPARE(ctx->unreadableFields(call), QByteArrayList{"subject"});
    }
    const auto ctx = store.open();
    QVERIFY(ctx);
    QCOMPARE(ctx->unreadableFields(ctx->fetchOrEmpty<Interaction>().value(0)), QByteArrayList{"subject"});
}

void TestUnreadableValues::linksToRecordsThatAreNotThereGoOnceTheLinkChanges()
{
    TamperedStore store;
    QVERIFY(store.make());
    QVERIFY(store.tamper("INSERT INTO RequirementGroup_courses (owner, target) VALUES (1, 999);"
                         "UPDATE CourseAttempt SET student = 999"));
    const auto ctx = store.open();
    QVERIFY(ctx);
    RequirementGroup* group = ctx->fetchOrEmpty<RequirementGroup>().value(0);
    CourseAttempt* attempt = ctx->fetchOrEmpty<CourseAttempt>().value(0);
    Student* ada = ctx->fetchOrEmpty<Student>().value(0);
    QVERIFY(group && attempt && ada);
    QCOMPARE(group->courses().size(), 1);
    QCOMPARE(attempt->student(), nullptr);
    const auto danglingLinks = [&] {
        return store.stored("SELECT count(*) FROM RequirementGroup_courses WHERE target NOT IN (SELECT pk "
                            "FROM CatalogCourse)");
    };

    // Other fields edited, and the list set to what it shows: the stored links stay.
    group->setName(QStringLiteral("Core courses"));
    group->setCourses(group->courses());
    attempt->setGrade(QStringLiteral("A"));
    QVERIFY(ctx->save());
    QCOMPARE(danglingLinks(), QByteArray("1"));
    QCOMPARE(store.stored("SELECT student FROM CourseAttempt"), QByteArray("999"));
    QCOMPARE(ctx->unreadableFields(group), QByteArrayList{"courses"});
    QCOMPARE(ctx->unreadableFields(attempt), QByteArrayList{"student"});

    // Changed: the list is written whole, the relationship as set.
    auto* added = ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5102"));
    group->setCourses({group->courses().value(0), added});
    attempt->setStudent(ada);
    QVERIFY(ctx->save());
    QCOMPARE(danglingLinks(), QByteArray("0"));
    QCOMPARE(store.stored("SELECT count(*) FROM RequirementGroup_courses"), QByteArray("2"));
    QCOMPARE(store.stored("SELECT student FROM CourseAttempt"), QByteArray("1"));
    QVERIFY(!ctx->hasUnreadableFields());
}

void TestUnreadableValues::aFieldSetToBeWrittenIsStoredWhateverItsValue()
{
    // Each field set to the value shown in its place, as an advisor who takes it or a restore of
    // a backup holding it does: no change, yet the stored value goes once it is asked for.
    struct Case {
        const char* name;
        const char* sql;
        QByteArray field;
        std::function<Record*(ModelContext&)> set;
        const char* read;
        QByteArray stored;
    };
    const auto call = [](ModelContext& ctx) { return ctx.fetchOrEmpty<Interaction>().value(0); };
    const QList<Case> cases = {
        {"enumeration", "UPDATE Interaction SET kind = 'Garbage'", "kind",
         [&](ModelContext& ctx) {
             call(ctx)->setKind(call(ctx)->kind());
             return call(ctx);
         },
         "SELECT kind FROM Interaction", "Meeting"},
        {"flag stored as 2", "UPDATE Interaction SET isPlacementConversation = 2", "isPlacementConversation",
         [&](ModelContext& ctx) {
             call(ctx)->setIsPlacementConversation(true);
             return call(ctx);
         },
         "SELECT isPlacementConversation FROM Interaction", "1"},
        {"decimal of 40 digits",
         "UPDATE CourseAttempt SET credits = '3.000000000000000000000000000000000000001'", "credits",
         [](ModelContext& ctx) {
             CourseAttempt* attempt = ctx.fetchOrEmpty<CourseAttempt>().value(0);
             attempt->setCredits(Decimal(3));
             return attempt;
         },
         "SELECT credits FROM CourseAttempt", "3"},
        {"text that is not UTF-8", "UPDATE Student SET lastName = CAST(X'4C6F7680616365' AS TEXT)",
         "lastName",
         [](ModelContext& ctx) {
             Student* ada = ctx.fetchOrEmpty<Student>().value(0);
             ada->setLastName(ada->lastName());
             return ada;
         },
         "SELECT lastName FROM Student",
         "Lov\xEF\xBF\xBD"
         "ace"},
        {"link list naming a record that is not there",
         "INSERT INTO RequirementGroup_courses (owner, target) VALUES (1, 999)", "courses",
         [](ModelContext& ctx) {
             RequirementGroup* group = ctx.fetchOrEmpty<RequirementGroup>().value(0);
             group->setCourses(group->courses());
             return group;
         },
         "SELECT group_concat(target) FROM RequirementGroup_courses", "1"},
    };
    for (const Case& c : cases) {
        TamperedStore store;
        QVERIFY(store.make());
        QVERIFY(store.tamper(c.sql));
        const QByteArray tampered = store.stored(c.read);
        {
            const auto ctx = store.open();
            QVERIFY(ctx);
            Record* record = c.set(*ctx);
            QVERIFY2(ctx->unreadableFields(record).contains(c.field), c.name);
            // Set without asking: nothing is written over it.
            QVERIFY(ctx->save());
            QCOMPARE(store.stored(c.read), tampered);

            c.set(*ctx);
            ctx->writeAtNextSave(record, c.field);
            QVERIFY(ctx->save());
            QVERIFY2(store.stored(c.read) == c.stored, c.name);
            QVERIFY2(!ctx->unreadableFields(record).contains(c.field), c.name);
        }
        const auto ctx = store.open();
        QVERIFY(ctx);
        QVERIFY2(!ctx->hasUnreadableFields(), c.name);
    }
}

void TestUnreadableValues::aWriteAskedForHoldsForOneSaveOnly()
{
    TamperedStore store;
    QVERIFY(store.make());
    QVERIFY(store.tamper("UPDATE Interaction SET kind = 'Garbage', subject = CAST(X'436865636B80' AS TEXT)"));
    const auto storedKind = [&] { return store.stored("SELECT kind FROM Interaction"); };
    const auto ctx = store.open();
    QVERIFY(ctx);
    Interaction* call = ctx->fetchOrEmpty<Interaction>().value(0);
    QVERIFY(call);

    // A field that was read, or another record's, is not written by asking.
    Student* ada = ctx->fetchOrEmpty<Student>().value(0);
    ada->setFirstName(ada->firstName());
    ctx->writeAtNextSave(ada, "firstName");
    ctx->writeAtNextSave(call, "notes");
    QVERIFY(!ctx->writesAtNextSave(ada));
    QVERIFY(!ctx->writesAtNextSave(call));
    // Only a field that could not be read, and was not asked for, is kept as stored.
    QVERIFY(!ctx->keepsUnreadable(ada, "firstName"));
    QVERIFY(!ctx->keepsUnreadable(call, "notes"));
    QVERIFY(ctx->keepsUnreadable(call, "kind"));

    // A refused save drops what was asked: the next one, of another field, leaves the kind.
    call->setKind(call->kind());
    ctx->writeAtNextSave(call, "kind");
    QVERIFY(ctx->writesAtNextSave(call));
    QVERIFY(!ctx->keepsUnreadable(call, "kind"));
    QVERIFY(ctx->keepsUnreadable(call, "subject"));
    ctx->setSaveFailureForTesting(true);
    QVERIFY(!ctx->save());
    ctx->setSaveFailureForTesting(false);
    QVERIFY(!ctx->writesAtNextSave(call));
    QVERIFY(ctx->keepsUnreadable(call, "kind"));
    call->setNotes(QStringLiteral("Left a message"));
    QVERIFY(ctx->save());
    QCOMPARE(storedKind(), QByteArray("Garbage"));

    // So does a snapshot put back, and forgetWritesAtNextSave().
    {
        const ContextSnapshot before = ctx->snapshot();
        call->setKind(call->kind());
        ctx->writeAtNextSave(call, "kind");
        ctx->restore(before);
    }
    QVERIFY(!ctx->writesAtNextSave(call));
    call->setNotes(QStringLiteral("Called back"));
    QVERIFY(ctx->save());
    QCOMPARE(storedKind(), QByteArray("Garbage"));
    call->setKind(call->kind());
    ctx->writeAtNextSave(call, "kind");
    ctx->forgetWritesAtNextSave();
    QVERIFY(!ctx->writesAtNextSave(call));
    call->setNotes(QStringLiteral("No answer"));
    QVERIFY(ctx->save());
    QCOMPARE(storedKind(), QByteArray("Garbage"));
    QCOMPARE(ctx->unreadableFields(call), (QByteArrayList{"kind", "subject"}));

    // Asked for and saved: only that field goes.
    call->setKind(call->kind());
    ctx->writeAtNextSave(call, "kind");
    QVERIFY(ctx->save());
    QCOMPARE(storedKind(), QByteArray("Meeting"));
    QCOMPARE(store.stored("SELECT subject FROM Interaction"), QByteArray("Check\x80"));
    QCOMPARE(ctx->unreadableFields(call), QByteArrayList{"subject"});
    QVERIFY(!ctx->keepsUnreadable(call, "kind"));
}

QTEST_GUILESS_MAIN(TestUnreadableValues)
#include "tst_unreadablevalues.moc"
