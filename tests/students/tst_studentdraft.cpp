/*
 * Tests StudentDraft, the editable text form of a student, together with StudentEditing::save.
 * validate() turns the draft's text fields into typed values, or into messages in a fixed field
 * order, checked against the other students. apply() writes the typed values onto a Student, and
 * save() validates, applies, stamps the modification time and saves the context. Several cases
 * force store failures through the context's testing switches, or hide the photo table through a
 * raw SQLite connection, to show that a refused or failed save leaves the student and the stored
 * data unchanged. A draft copied from a student carries that student's id, and save refuses a
 * draft and target that do not match or that the context cannot edit.
 */
#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "students/StudentDraft.h"

#include <QtTest>

#include <sqlite3.h>

namespace {

// A fixed moment passed to save, so the stored modification stamp can be compared exactly.
const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));
// These messages are compared word for word, so any change to the validator's wording must be made
// here as well.
const QString nameMessage = QStringLiteral("Enter a first, last, or preferred name, or an HV Email Address.");
const QString creditsFormat =
    QStringLiteral("Total Credits Earned must be a valid decimal number using a period, or left blank.");
const QString gpaFormat = QStringLiteral("GPA must be a valid decimal number using a period, or left blank.");

// The id appears in the message after trimming, as itemIdUniqueness shows with a padded B9.
QString itemMessage(const QString& id)
{
    return QStringLiteral("Microsoft Item ID \u201C%1\u201D is already assigned to another student.").arg(id);
}

// A first name alone satisfies the name rule, so this draft validates unless a test breaks another
// field.
StudentDraft namedDraft()
{
    StudentDraft draft;
    draft.firstName = QStringLiteral("Ann");
    return draft;
}

} // namespace

class TestStudentDraft : public QObject {
    Q_OBJECT
private slots:
    void decimalParser_data();
    void decimalParser();
    void validationMessagesInOrder();
    void nameRule_data();
    void nameRule();
    void itemIdUniqueness();
    void copyInOfExistingStudent();
    void applyWritesTypedValues_data();
    void applyWritesTypedValues();
    void saveNewAndEdited();
    void saveRefusesStaleStudent();
    void failedEditLeavesStudentExactlyAsStored();
    void failedInsertLeavesNoStudent();
    void unreadablePhotoSurvivesAnEdit();
};

void TestStudentDraft::decimalParser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bounded");          // GPA bound 4
    QTest::addColumn<QString>("expectedValue"); // decimalText of the result; "" for none
    QTest::addColumn<QString>("expectedMessage");

    const QString fmt = QStringLiteral("X must be a valid decimal number using a period, or left blank.");
    // White space is trimmed, and a sign, a leading or trailing period and an exponent are
    // accepted. A comma, a grouping space, a lone period, non-ASCII digits or letters give the
    // format message and no value.
    QTest::newRow("blank is none") << " \n\t" << false << ""
                                   << "";
    QTest::newRow("plain fraction") << "12.5" << false << "12.5"
                                    << "";
    QTest::newRow("trailing period") << "12." << false << "12"
                                     << "";
    QTest::newRow("leading period") << ".5" << false << "0.5"
                                    << "";
    QTest::newRow("plus sign") << "+3" << false << "3"
                               << "";
    QTest::newRow("exponent") << "1e1" << false << "10"
                              << "";
    QTest::newRow("trimmed") << "  7.25\n"
                             << false << "7.25"
                             << "";
    QTest::newRow("comma separator") << "12,5" << false << "" << fmt;
    QTest::newRow("grouping space") << "1 000" << false << "" << fmt;
    QTest::newRow("lone period") << "." << false << "" << fmt;
    QTest::newRow("non-ascii digits") << QStringLiteral("\u0663") << false << "" << fmt;
    QTest::newRow("text") << "abc" << false << "" << fmt;
    // A negative number is still parsed and returned, with the negative message added; negative
    // zero becomes 0 with no message.
    QTest::newRow("negative") << "-1" << false << "-1"
                              << "X cannot be negative.";
    QTest::newRow("negative zero is fine") << "-0" << false << "0"
                                           << "";
    QTest::newRow("zero at bound") << "0" << true << "0"
                                   << "";
    QTest::newRow("bound itself") << "4" << true << "4"
                                  << "";
    // 4.01 is above the bound of 4, so the range message is added while the value is kept; 4
    // itself passes, so the bound is inclusive.
    QTest::newRow("above bound") << "4.01" << true << "4.01"
                                 << "X must be between 0 and 4.";
    // Only the negative message is reported even though the value is also outside the range, so
    // each field adds at most one message.
    QTest::newRow("negative and bounded") << "-0.5" << true << "-0.5"
                                          << "X cannot be negative.";
}

void TestStudentDraft::decimalParser()
{
    QFETCH(QString, text);
    QFETCH(bool, bounded);
    QFETCH(QString, expectedValue);
    QFETCH(QString, expectedMessage);
    QStringList messages;
    // The field label given here is put into each message, which is why the expected texts above
    // start with X.
    const auto value = parseOptionalDecimal(text, QStringLiteral("X"),
                                            bounded ? std::optional<Decimal>(4) : std::nullopt, messages);
    QCOMPARE(decimalText(value), expectedValue);
    QCOMPARE(messages, expectedMessage.isEmpty() ? QStringList() : QStringList{expectedMessage});
}

// Messages follow field order, name then item id then credits then GPA, and all of them are
// collected instead of stopping at the first.
void TestStudentDraft::validationMessagesInOrder()
{
    auto other = std::make_unique<Student>();
    // The other student's stored id is padded with spaces but still clashes with 42, so stored ids
    // are trimmed before comparing.
    other->setMsItemID(QStringLiteral("  42 "));
    StudentDraft draft;
    draft.firstName = QStringLiteral("   ");
    draft.msItemID = QStringLiteral("42");
    draft.totalCreditsEarned = QStringLiteral("12,5");
    draft.gpa = QStringLiteral("4.5");
    const auto result = draft.validate({other.get()});
    QVERIFY(!result);
    const QStringList expected{nameMessage, itemMessage(QStringLiteral("42")), creditsFormat,
                               QStringLiteral("GPA must be between 0 and 4.")};
    QCOMPARE(result.error().messages, expected);
    // text() joins the messages with newlines, in the same order.
    QCOMPARE(result.error().text(), expected.join(u'\n'));

    draft.gpa = QStringLiteral("x");
    // With no other students the id cannot clash, and an unparseable GPA gives the format message
    // instead of the range message.
    QCOMPARE(draft.validate({}).error().messages, (QStringList{nameMessage, creditsFormat, gpaFormat}));
}

void TestStudentDraft::nameRule_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    // Any one of first, last or preferred name, or the e-mail, satisfies the rule; white space
    // alone does not.
    QTest::newRow("first name") << "first"
                                << "Ann" << true;
    QTest::newRow("last name") << "last"
                               << "Lee" << true;
    QTest::newRow("preferred name") << "preferred"
                                    << "Annie" << true;
    QTest::newRow("only an e-mail address") << "email"
                                            << "a@x.edu" << true;
    QTest::newRow("only spaces and newlines") << "email"
                                              << " \n " << false;
}

void TestStudentDraft::nameRule()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, valid);
    // A default draft has every name field empty, so only the field chosen below decides the
    // result.
    StudentDraft draft;
    (field == u"first"       ? draft.firstName
     : field == u"last"      ? draft.lastName
     : field == u"preferred" ? draft.preferredName
                             : draft.hvEmailAddress) = value;
    const auto result = draft.validate({});
    QCOMPARE(bool(result), valid);
    if (!valid)
        QCOMPARE(result.error().messages, QStringList{nameMessage});
}

void TestStudentDraft::itemIdUniqueness()
{
    auto self = std::make_unique<Student>();
    self->setMsItemID(QStringLiteral("A7"));
    auto other = std::make_unique<Student>();
    other->setMsItemID(QStringLiteral("B9"));
    const QList<Student*> all{self.get(), other.get()};

    // A draft made from a student keeps that student's id, so validate skips the student's own A7
    // when it looks for clashes.
    StudentDraft edit(self.get());
    edit.firstName = QStringLiteral("Ann");
    QVERIFY2(edit.validate(all), "the edited student's own id is skipped");

    StudentDraft fresh = namedDraft();
    // The padded id is trimmed before comparison and then clashes with the other student's B9.
    fresh.msItemID = QStringLiteral(" B9 ");
    QCOMPARE(fresh.validate(all).error().messages, QStringList{itemMessage(QStringLiteral("B9"))});

    fresh.msItemID = QStringLiteral("b9");
    QVERIFY2(fresh.validate(all), "letter case makes ids differ");

    fresh.msItemID = QStringLiteral("  C1 ");
    // The typed value carries the trimmed id, and a blank id becomes nullopt rather than an empty
    // string.
    QCOMPARE(fresh.validate(all)->msItemID, std::optional<QString>(QStringLiteral("C1")));
    fresh.msItemID = QStringLiteral("   ");
    QCOMPARE(fresh.validate(all)->msItemID, std::nullopt);
}

void TestStudentDraft::copyInOfExistingStudent()
{
    Student s;
    s.setMsItemID(QStringLiteral("17"));
    // Stored as 12.50 and read back as 12.5, so the draft holds the decimal's canonical text
    // rather than the text that was entered.
    s.setTotalCreditsEarned(*Decimal::fromText(u"12.50"));
    s.setGpa(std::nullopt);
    // An empty catalog year is replaced by the default when copied in, but a value of spaces, set
    // below, is kept as it is.
    s.setCatalogYear(QString());
    // An empty concentration stays empty when copied in, unlike a fresh draft, which starts with
    // No concentration.
    s.setConcentration(QString());
    // Unknown interest names such as the middle one are dropped, and the known ones become a set
    // of enum values.
    s.setInterestsRaw(QStringLiteral("Telehealth & remote monitoring,Bogus,Clinical informatics"));
    const StudentDraft draft(&s);
    QCOMPARE(draft.id, s.id());
    QCOMPARE(draft.msItemID, QStringLiteral("17"));
    QCOMPARE(draft.totalCreditsEarned, QStringLiteral("12.5"));
    QCOMPARE(draft.gpa, QString());
    QCOMPARE(draft.catalogYear, QStringLiteral("2025-2026"));
    QCOMPARE(draft.concentration, QString());
    QCOMPARE(draft.interests, (std::set{HealthInformaticsInterest::clinicalInformatics,
                                        HealthInformaticsInterest::telehealth}));

    s.setCatalogYear(QStringLiteral("  "));
    QCOMPARE(StudentDraft(&s).catalogYear, QStringLiteral("  "));

    const StudentDraft fresh;
    QCOMPARE(fresh.catalogYear, QStringLiteral("2025-2026"));
    QCOMPARE(fresh.concentration, QStringLiteral("No concentration"));
    // A fresh draft gets its own non-null id, different from the id of another fresh draft.
    QVERIFY(!fresh.id.isNull());
    QVERIFY(fresh.id != StudentDraft().id);
}

void TestStudentDraft::applyWritesTypedValues_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("displayName");
    // The display name uses the preferred name when it is not blank, joins it with the last name
    // by a single space and keeps each part that is used untrimmed. Blank parts are dropped, so
    // names that are all blank give an empty display name.
    QTest::newRow("first and last") << "Ann"
                                    << ""
                                    << "Lee"
                                    << "Ann Lee";
    QTest::newRow("preferred wins") << "Ann"
                                    << "Annie"
                                    << "Lee"
                                    << "Annie Lee";
    QTest::newRow("blank preferred falls back") << "Ann"
                                                << "  "
                                                << "Lee"
                                                << "Ann Lee";
    QTest::newRow("kept parts untrimmed") << " Ann"
                                          << ""
                                          << "Lee "
                                          << " Ann Lee ";
    QTest::newRow("no usable names") << ""
                                     << " "
                                     << "\n"
                                     << "";
}

void TestStudentDraft::applyWritesTypedValues()
{
    QFETCH(QString, first);
    QFETCH(QString, preferred);
    QFETCH(QString, last);
    QFETCH(QString, displayName);
    StudentDraft draft;
    draft.firstName = first;
    draft.preferredName = preferred;
    draft.lastName = last;
    draft.hvEmailAddress = QStringLiteral("a@x.edu");
    draft.location = QStringLiteral(" Quellby ");
    draft.interests = {HealthInformaticsInterest::populationHealth,
                       HealthInformaticsInterest::clinicalInformatics};
    const auto values = draft.validate({});
    QVERIFY(values);
    Student s;
    // apply takes both the validated values and the draft, so validate must succeed first.
    draft.apply(s, *values);
    QCOMPARE(s.displayName(), displayName);
    QCOMPARE(s.firstName(), first);
    // The location is stored untrimmed.
    QCOMPARE(s.location(), QStringLiteral(" Quellby "));
    // The interests are written in a fixed order that does not depend on the order given, joined
    // by commas without spaces.
    QCOMPARE(s.interestsRaw(), QStringLiteral("Clinical informatics,Population health management"));
}

void TestStudentDraft::saveNewAndEdited()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    StudentDraft draft = namedDraft();
    draft.msItemID = QStringLiteral(" 9 ");
    draft.gpa = QStringLiteral("3.70");
    // A null target means insert: save creates the student under the draft's id and returns that
    // id.
    const auto id = StudentEditing::save(*ctx, draft, nullptr, now);
    QVERIFY(id);
    QCOMPARE(*id, draft.id);
    // No pending changes remain, so a successful save commits the context.
    QVERIFY(!ctx->hasChanges());
    Student* s = ctx->find<Student>(draft.id);
    QVERIFY(s);
    QCOMPARE(s->msItemID(), std::optional<QString>(QStringLiteral("9")));
    QCOMPARE(s->gpa(), Decimal::fromText(u"3.7"));

    // The modification stamp is the moment passed to save, not the clock.
    QCOMPARE(s->localModified(), now);

    StudentDraft edit(s);
    edit.lastName = QStringLiteral("Lee");
    const QDateTime later = now.addSecs(60);
    // Saving the same student again with a later moment updates both the display name and the
    // stamp.
    QVERIFY(StudentEditing::save(*ctx, edit, s, later));
    QCOMPARE(s->displayName(), QStringLiteral("Ann Lee"));
    QCOMPARE(s->localModified(), later);

    edit.gpa = QStringLiteral("5");
    // A validation failure returns its message and leaves the context without pending changes, so
    // no part of the edit stays behind.
    const auto refused = StudentEditing::save(*ctx, edit, s, now);
    QVERIFY(!refused);
    QCOMPARE(refused.error().text(), QStringLiteral("GPA must be between 0 and 4."));
    QVERIFY(!ctx->hasChanges());

    ctx->setFetchFailureForTesting(true);
    edit.gpa.clear();
    // With fetching forced to fail, save reports a store error rather than a validation message,
    // so save needs a working fetch even when every field is valid.
    const auto fetchFailed = StudentEditing::save(*ctx, edit, s, now);
    QVERIFY(!fetchFailed);
    QVERIFY(fetchFailed.error().storeError());
}

void TestStudentDraft::saveRefusesStaleStudent()
{
    TempStore store;
    auto ctx = store.open();
    TempStore otherStore;
    auto otherCtx = otherStore.open();
    QVERIFY(ctx && otherCtx);
    auto* s = ctx->create<Student>();
    auto* foreign = otherCtx->create<Student>();
    auto* gone = ctx->create<Student>();
    ctx->remove(gone);
    Student detached;

    const QString stale = QStringLiteral("This student is no longer available in this editing context. Close "
                                         "the editor and reopen the student.");
    const StudentDraft otherRecordsDraft = namedDraft();
    // Three targets this context cannot edit: one from another store, one removed, and one that
    // was never in any context. Each gets the same stale message.
    for (Student* target : {foreign, gone, &detached}) {
        StudentDraft draft(target);
        draft.firstName = QStringLiteral("Ann");
        const auto result = StudentEditing::save(*ctx, draft, target, now);
        QVERIFY(!result);
        QCOMPARE(result.error().text(), stale);
    }
    // A target that this context can edit is still refused when the draft was made for a different
    // id, so save checks that the draft and the student match.
    QCOMPARE(StudentEditing::save(*ctx, otherRecordsDraft, s, now).error().text(), stale);
}

void TestStudentDraft::failedEditLeavesStudentExactlyAsStored()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* s = ctx->create<Student>();
    s->setFirstName(QStringLiteral("Ann"));
    s->setLastName(QStringLiteral("Lee"));
    // These stored values differ from what a copy-in would produce: an imported display name, an
    // empty catalog year, an unknown interest and a padded item id. After the failed save each
    // must read back unchanged, not in its normalized form.
    s->setDisplayName(QStringLiteral("Lee, Ann (imported)"));
    s->setCatalogYear(QString());
    s->setInterestsRaw(QStringLiteral("Bogus,Telehealth & remote monitoring,Clinical informatics"));
    s->setMsItemID(QStringLiteral(" 5 "));
    s->setTotalCreditsEarned(Decimal(12));
    QVERIFY(ctx->save());
    const QDateTime stamp = s->localModified();

    StudentDraft draft(s);
    draft.lastName = QStringLiteral("Lo");
    draft.gpa = QStringLiteral("3");
    // Makes the context's save fail after validation passes, so the failure comes from the store
    // and not from the draft.
    ctx->setSaveFailureForTesting(true);
    const auto result = StudentEditing::save(*ctx, draft, s, now);
    QVERIFY(!result);
    QVERIFY(result.error().storeError());

    QCOMPARE(s->lastName(), QStringLiteral("Lee"));
    QCOMPARE(s->displayName(), QStringLiteral("Lee, Ann (imported)"));
    QCOMPARE(s->catalogYear(), QString());
    QCOMPARE(s->interestsRaw(), QStringLiteral("Bogus,Telehealth & remote monitoring,Clinical informatics"));
    QCOMPARE(s->msItemID(), std::optional<QString>(QStringLiteral(" 5 ")));
    QCOMPARE(s->totalCreditsEarned(), std::optional<Decimal>(12));
    QCOMPARE(s->gpa(), std::nullopt);
    // The modification stamp is also restored, so the failed save leaves no trace on the student.
    QCOMPARE(s->localModified(), stamp);

    // The next, unrelated save stores nothing of the refused edit.
    ctx->setSaveFailureForTesting(false);
    // A plain save with the switch off, followed by reopening the store, shows that the refused
    // edit was not left pending to be written later.
    QVERIFY(ctx->save());
    // The first context is released before the store is opened again.
    ctx.reset();
    auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
    Student* stored = reopened->find<Student>(draft.id);
    QVERIFY(stored);
    QCOMPARE(stored->displayName(), QStringLiteral("Lee, Ann (imported)"));
    QCOMPARE(stored->catalogYear(), QString());
    QCOMPARE(stored->interestsRaw(),
             QStringLiteral("Bogus,Telehealth & remote monitoring,Clinical informatics"));
}

void TestStudentDraft::failedInsertLeavesNoStudent()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    const StudentDraft draft = namedDraft();
    ctx->setSaveFailureForTesting(true);
    QVERIFY(!StudentEditing::save(*ctx, draft, nullptr, now));
    // After the failed save the new student exists neither in the context nor in the store's
    // count.
    QCOMPARE(ctx->find<Student>(draft.id), nullptr);
    QCOMPARE(*ctx->fetchCount<Student>(), 0);
}

// A photo whose stored bytes cannot be read is not taken for "no photo": saving the draft
// keeps it, unless the advisor chose a new one.
void TestStudentDraft::unreadablePhotoSurvivesAnEdit()
{
    TempStore store;
    QUuid id;
    {
        auto ctx = store.open();
        auto* s = ctx->create<Student>();
        s->setFirstName(QStringLiteral("Ada"));
        s->setPhotoData(QByteArray("photo"));
        id = s->id();
        QVERIFY(ctx->save());
    }
    auto ctx = store.open();
    Student* s = ctx->find<Student>(id);
    sqlite3* db = nullptr;
    // A second, raw SQLite connection renames the table holding photo bytes, so reading the photo
    // fails while the rest of the student stays readable.
    QCOMPARE(sqlite3_open(store.path().toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "ALTER TABLE Student_photoData RENAME TO hidden", nullptr, nullptr, nullptr),
             SQLITE_OK);

    StudentDraft draft(s);
    // Copy-in records the failed read in photoUnreadable and photoReadError instead of treating
    // the photo as absent.
    QVERIFY(draft.photoUnreadable);
    QVERIFY(!draft.photoReadError.isEmpty());
    draft.lastName = QStringLiteral("Lovelace");
    // The save still succeeds, and it must not write an empty photo over the unreadable one.
    QVERIFY(StudentEditing::save(*ctx, draft, s, now));
    // The table is restored before the checks, so photoData can read the original bytes again.
    QCOMPARE(sqlite3_exec(db, "ALTER TABLE hidden RENAME TO Student_photoData", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    QCOMPARE(s->photoData(), std::optional(QByteArray("photo")));
    QCOMPARE(s->lastName(), QStringLiteral("Lovelace"));
}

// Runs the cases under a QCoreApplication, so no GUI platform is needed.
QTEST_GUILESS_MAIN(TestStudentDraft)
#include "tst_studentdraft.moc"
