// An export never passes off the value shown in place of a stored value that the load could not
// read as the stored one: it refuses, naming the record, the field and what is shown, until the
// advisor corrects the field. Nor does it write a date other than the one stored: a date the files
// cannot hold is refused, naming the record and the field.

#include "TamperedStore.h"
#include "exchange/BackupBundle.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/StudentCSV.h"
#include "model/Records.h"

#include <QtTest>

namespace {

// A fixed UTC export time keeps the exported files the same from run to run.
const QDateTime exportTime(QDate(2026, 3, 4), QTime(15, 9, 26), Qt::UTC);
// A calendar store whose read gives no events; its second function is left empty.
const BackupBundle::CalendarStore noCalendar{[] { return QList<AcademicEvent>(); }, {}};

// The backup's refusal, or empty when it exports.
QString backupRefusal(ModelContext& ctx)
{
    // The refusal text is the error's text, compared whole against the expected message.
    const auto files = BackupBundle::exportFiles(ctx, exportTime, noCalendar);
    return files ? QString() : files.error().text();
}

// Record labels as the refusal messages name them, with curly quotes, for the student the tampered
// store holds.
const QString ada = QStringLiteral("Student “Ada Lovelace”");
const QString call = QStringLiteral("Interaction of student “Ada Lovelace” on Jan 5, 2025");
const QString attempt = QStringLiteral("Course “VORN 5101” of student “Ada Lovelace”");
const QString matter = QStringLiteral("Matter “Transfer” of student “Ada Lovelace”");

} // namespace

class TestUnreadableExport : public QObject {
    Q_OBJECT

private slots:
    void backupNamesTheFirstUnreadableValue_data();
    void backupNamesTheFirstUnreadableValue();
    void studentListNamesOnlyWhatItWrites();
    void correctingTheFieldLetsTheExportThrough();
    void dateTheFilesCannotHoldIsRefused_data();
    void dateTheFilesCannotHoldIsRefused();
};

void TestUnreadableExport::backupNamesTheFirstUnreadableValue_data()
{
    // Data columns: SQL run against the stored data after it is made, and the exact refusal the
    // backup must give.
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("message");

    const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
    // The first row spells the message out in full, so the wording of unreadableExportMessage is
    // pinned here and the later rows can build theirs with it.
    QTest::newRow("text with a lone continuation byte")
        << QByteArray("UPDATE Student SET lastName = CAST(X'4C6F7680616365' AS TEXT)")
        << QStringLiteral("Student “Ada Lov\uFFFDace”: the Last Name in the data store can't be read, and "
                          "“Lov\uFFFDace” is shown in its place; correct Last Name and export again.");
    QTest::newRow("text with an overlong form")
        << QByteArray("UPDATE Interaction SET subject = CAST(X'436865636BC0AF' AS TEXT)")
        << unreadableExportMessage(call, QStringLiteral("Subject"), text("Check\xC0\xAF"));
    QTest::newRow("text with an encoded surrogate")
        << QByteArray("UPDATE AdvisingMatter SET summary = CAST(X'41EDA080' AS TEXT)")
        << unreadableExportMessage(matter, QStringLiteral("Summary"), text("A\xED\xA0\x80"));
    // The shown value is the stored bytes decoded with replacement, and the message carries it as
    // is.
    QTest::newRow("text cut short") << QByteArray(
                                           "UPDATE CourseAttempt SET notes = CAST(X'4E6F7465C3' AS TEXT)")
                                    << unreadableExportMessage(attempt, QStringLiteral("Notes"),
                                                               text("Note\xC3"));
    // An unreadable kind is shown as Meeting; this row also spells out the full wording.
    QTest::newRow("Kind “Garbage”") << QByteArray("UPDATE Interaction SET kind = 'Garbage'")
                                    << call +
                                           QStringLiteral(": the Kind in the data store can't be read, and "
                                                          "“Meeting” is shown in its place; correct Kind "
                                                          "and export again.");
    QTest::newRow("Kind empty") << QByteArray("UPDATE Interaction SET kind = ''")
                                << unreadableExportMessage(call, QStringLiteral("Kind"), u"Meeting");
    // A GPA that is not a number, or one too large to hold, is shown as 0.
    QTest::newRow("GPA “abc”") << QByteArray("UPDATE Student SET gpa = 'abc'")
                               << unreadableExportMessage(ada, QStringLiteral("GPA"), u"0");
    QTest::newRow("GPA “1e999999”") << QByteArray("UPDATE Student SET gpa = '1e999999'")
                                    << unreadableExportMessage(ada, QStringLiteral("GPA"), u"0");
    QTest::newRow("credits with more digits than are kept")
        << QByteArray("UPDATE CourseAttempt SET credits = '3.0000000000000000000000000000000000001'")
        << unreadableExportMessage(attempt, QStringLiteral("Credits"), u"3");
    // A date stored as text is shown as the start of 1970 in UTC.
    QTest::newRow("date as text") << QByteArray("UPDATE AdvisingMatter SET openedDate = 'Jan 6'")
                                  << unreadableExportMessage(matter, QStringLiteral("Opened"),
                                                             u"1970-01-01T00:00:00Z");
    // For this date the label of the interaction itself changes, since no day can be printed, and
    // nothing is shown for the value.
    QTest::newRow("date of the smallest integer, which has no day to name the record by")
        << QByteArray("UPDATE Interaction SET date = -9223372036854775807 - 1")
        << unreadableExportMessage(
               QStringLiteral("Interaction of student “Ada Lovelace” on a date that can't be shown"),
               QStringLiteral("Date"), u"");
    QTest::newRow("flag neither 0 nor 1")
        << QByteArray("UPDATE Interaction SET isPlacementConversation = 2")
        << unreadableExportMessage(call, QStringLiteral("Placement Conversation"), u"Yes");
    QTest::newRow("whole number as text")
        << QByteArray("UPDATE RequirementGroup SET requiredCount = 'one'")
        << unreadableExportMessage(QStringLiteral("Requirement group “Core”"),
                                   QStringLiteral("Required Count"), u"0");
    // A reference to a missing student changes both the label, which now lacks the student, and
    // the wording, since nothing is shown.
    QTest::newRow("student that is not there")
        << QByteArray("UPDATE CourseAttempt SET student = 999")
        << QStringLiteral(
               "Course “VORN 5101”: the Student ID in the data store can't be read, and nothing is "
               "shown in its place; correct Student ID and export again.");
    // The shown value is the course that does exist, so its id is only known at run time and
    // replaced in the test below.
    QTest::newRow("course list naming a course that is not there")
        << QByteArray("INSERT INTO RequirementGroup_courses (owner, target) VALUES (1, 999)")
        << unreadableExportMessage(QStringLiteral("Requirement group “Core”"), QStringLiteral("Course IDs"),
                                   u"<the course's id>");
    // An id has its own wording: it cannot be edited, so the message tells how to replace the
    // record instead.
    QTest::newRow("id that is not a UUID")
        << QByteArray("UPDATE Interaction SET id = 'not an id'")
        << call + QStringLiteral(": the ID in the data store can't be read, and "
                                 "“00000000-0000-0000-0000-000000000000” is shown in its place; an ID can't "
                                 "be corrected in Orvane: add the record again, delete this one and export "
                                 "again.");
    // With two tampered fields only the first is named, and students are written before
    // interactions.
    QTest::newRow("the student's before the interaction's, as the files are written")
        << QByteArray("UPDATE Interaction SET kind = 'Garbage'; UPDATE Student SET gpa = 'abc'")
        << unreadableExportMessage(ada, QStringLiteral("GPA"), u"0");
}

void TestUnreadableExport::backupNamesTheFirstUnreadableValue()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, message);

    TamperedStore store;
    QVERIFY(store.make());
    {
        const auto ctx = store.open();
        QVERIFY(ctx);
        // The untampered store exports, so any refusal below comes from the tamper alone.
        QCOMPARE(backupRefusal(*ctx), QString());
    }
    QVERIFY(store.tamper(sql.constData()));
    // The placeholder becomes the stored id of the one catalog course, read straight from the
    // data.
    message.replace(QStringLiteral("<the course's id>"),
                    QString::fromLatin1(store.stored("SELECT id FROM CatalogCourse")));
    // A new context, so the load reads the tampered values.
    const auto ctx = store.open();
    QVERIFY(ctx);
    QCOMPARE(backupRefusal(*ctx), message);
}

void TestUnreadableExport::studentListNamesOnlyWhatItWrites()
{
    TamperedStore store;
    QVERIFY(store.make());
    QVERIFY(store.tamper("UPDATE Student SET gpa = 'abc'"));
    {
        const auto ctx = store.open();
        QVERIFY(ctx);
        // The plain list, without local columns, still writes GPA and so refuses it.
        const auto list = exportStudentsCSV(ctx->fetchOrEmpty<Student>(), false);
        QVERIFY(!list);
        QCOMPARE(list.error(), unreadableExportMessage(ada, QStringLiteral("GPA"), u"0"));
    }
    // A field of the backup's own columns: the list goes, the backup does not.
    QVERIFY(store.tamper("UPDATE Student SET gpa = '3.5', catalogYear = CAST(X'3230FF' AS TEXT)"));
    const auto ctx = store.open();
    QVERIFY(ctx);
    // The list no longer writes any unreadable field, so it exports.
    QVERIFY(exportStudentsCSV(ctx->fetchOrEmpty<Student>(), false));
    QCOMPARE(backupRefusal(*ctx), unreadableExportMessage(ada, QStringLiteral("Orvane Catalog Year"),
                                                          QString::fromUtf8("20\xFF")));
}

void TestUnreadableExport::correctingTheFieldLetsTheExportThrough()
{
    TamperedStore store;
    QVERIFY(store.make());
    // Two fields in two records are spoiled; the backup names one at a time, the student's first.
    QVERIFY(store.tamper("UPDATE Student SET lastName = CAST(X'4C6F7680616365' AS TEXT);"
                         "UPDATE Interaction SET kind = 'Garbage'"));
    const auto ctx = store.open();
    QVERIFY(ctx);
    Student* student = ctx->fetchOrEmpty<Student>().value(0);
    Interaction* interaction = ctx->fetchOrEmpty<Interaction>().value(0);
    QVERIFY(student && interaction);
    const QString lastNameRefusal =
        unreadableExportMessage(QStringLiteral("Student “Ada Lov\uFFFDace”"), QStringLiteral("Last Name"),
                                QStringLiteral("Lov\uFFFDace"));

    // Another field of the record: still refused.
    student->setPreferredName(QStringLiteral("Ada"));
    QVERIFY(ctx->save());
    QCOMPARE(backupRefusal(*ctx), lastNameRefusal);

    student->setLastName(QStringLiteral("Lovelace"));
    QVERIFY(ctx->save());
    // Once the last name is corrected, the next refusal names the interaction's kind.
    QCOMPARE(backupRefusal(*ctx), unreadableExportMessage(call, QStringLiteral("Kind"), u"Meeting"));

    interaction->setKind(InteractionKind::call);
    QVERIFY(ctx->save());
    // With both fields corrected the backup exports, and the corrected values appear in the files.
    const auto files = BackupBundle::exportFiles(*ctx, exportTime, noCalendar);
    QVERIFY2(files, qPrintable(files ? QString() : files.error().text()));
    // The commas around the value match it as a whole cell of the students file.
    QVERIFY(files->value(BackupBundle::studentsFileName).contains(u",Lovelace,"));
    QVERIFY(files->value(QStringLiteral("interactions.csv")).contains(u",Call,"));
}

// Moments the load reads (within a day of the years 1 to 9999 in UTC, as an earlier version's
// editor gave them west or east of Greenwich) but that no file writes in its four-digit years:
// written at the nearest edge, a restore would bring back another moment.
void TestUnreadableExport::dateTheFilesCannotHoldIsRefused_data()
{
    QTest::addColumn<QByteArray>("sql");
    // Data columns: SQL storing a moment, the backup's refusal, and the student list's refusal.
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("list"); // the student list's refusal; empty when it exports

    // Builds the date refusal for a moment after the last year the files write or before the
    // first.
    const auto after = [](const QString& record, const char* field) {
        return unwritableDateExportMessage(record, QString::fromUtf8(field), OutsideYears::after, true);
    };
    const auto before = [](const QString& record, const char* field) {
        return unwritableDateExportMessage(record, QString::fromUtf8(field), OutsideYears::before, true);
    };
    // The interaction's label shows the day of the stored moment even though the files cannot
    // write it.
    QTest::newRow("Date, 12 hours into the year 10000")
        << QByteArray("UPDATE Interaction SET date = 253402344000000")
        << after(QStringLiteral("Interaction of student “Ada Lovelace” on Jan 1, 10000"), "Date")
        << QString();
    QTest::newRow("Opened, 12 hours before the year 1")
        << QByteArray("UPDATE AdvisingMatter SET openedDate = -62135640000000") << before(matter, "Opened")
        << QString();
    QTest::newRow("Resolved, an hour into the year 10000 (Dec 31, 9999 in New York)")
        << QByteArray("UPDATE AdvisingMatter SET resolvedDate = 253402304400000") << after(matter, "Resolved")
        << QString();
    // Only Expected Graduation Date is in the plain student list too; the other fields belong to
    // other records or to local columns, so the list exports.
    QTest::newRow("Expected Graduation Date, the last moment the load reads")
        << QByteArray("UPDATE Student SET expectedGraduationDate = 253402387199999")
        << after(ada, "Expected Graduation Date") << after(ada, "Expected Graduation Date");
    QTest::newRow("Orvane Created, a second before the year 1")
        << QByteArray("UPDATE Student SET localCreated = -62135596801000") << before(ada, "Orvane Created")
        << QString();
}

void TestUnreadableExport::dateTheFilesCannotHoldIsRefused()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, backup);
    QFETCH(QString, list);

    TamperedStore store;
    QVERIFY(store.make());
    QVERIFY(store.tamper(sql.constData()));
    const auto ctx = store.open();
    QVERIFY(ctx);
    // The load reads every one of these moments, so the refusal comes from writing the date, not
    // from reading it.
    QVERIFY(!ctx->hasUnreadableFields());
    QCOMPARE(backupRefusal(*ctx), backup);
    const auto written = exportStudentsCSV(ctx->fetchOrEmpty<Student>(), false);
    // A successful list export gives the empty string, which must equal the expected list refusal.
    QCOMPARE(written ? QString() : written.error(), list);
}

QTEST_GUILESS_MAIN(TestUnreadableExport)
#include "tst_unreadableexport.moc"
